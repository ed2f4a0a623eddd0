// The quantity take-off: per kind of element (doors, windows, the structural types, spaces) a table of every
// element of the current model with its storey, name, dimensions or quantities and description, shown as a table
// view under the document's Quantities group. The quantities come from the values the mesher measured per
// representation item (the database's quantity maps), the door and window sizes from the extents of the item
// meshes of the main 3D view's display model.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "App/GridData.h"
#include "App/VelaExport.h"
#include "Lib3d/Ge3d/Extent3d.h"
#include "LibPlatform/CString.h"

namespace ABSTRUCT {
class OBJECT;
}
namespace GL3D {
class Model;
class Facet;
}  // namespace GL3D
namespace LIBIFC {
class LIBIFCCommon;
class StoreyProduct;
class Building;
}  // namespace LIBIFC
namespace PSET {
class Property;
}
namespace STPIF {
class Instance;
class STPHelper;
}  // namespace STPIF

class VelaDbDatabaseIfc;

// "Beam", "Column", "Footing", "Slab", "Wall", in ordinal order; built before first use.
VELA_EXPORT const std::set<CString>& TakeOffElementTypes();

// The table builders of the current document. A table that exists already only comes forward (restored), even
// after the model changed. Without a document: VelaException "Open a ifc file."; a document without an IFC model:
// "This document is not a IFC file.".
VELA_EXPORT void TakeOffWindow();
VELA_EXPORT void TakeOffDoor();
VELA_EXPORT void TakeOffDoorWindow(const CString& tableName, const CString& entityName);
VELA_EXPORT void TakeOffElementType(const CString& typeWord);
VELA_EXPORT void TakeOffSpace();
// The table "ReinforcingBar": every bar with its attributes and the properties of its bending property sets.
VELA_EXPORT void TakeOffReinforcingBar();

// Property sets by related object: for every relation that defines properties, in model order, whose property
// set's name contains the text (letter case counts), one entry per related object in the relation's order.
using PropertySetsOf = std::multimap<const STPIF::Instance*, STPIF::Instance*>;
VELA_EXPORT PropertySetsOf GetPropertySetsByName(STPIF::STPHelper* stp, const CString& text);
// A property set's values by property name: the "name" and "nominalvalue" texts of each nested property (names
// compared without regard to case, an absent one empty); a name met again keeps its first value.
using NominalValues = std::map<CString, CString>;
VELA_EXPORT NominalValues GetNominalValues(STPIF::STPHelper* stp, STPIF::Instance* propertySet);
// For every instance that an aggregate attribute of the instance refers to, its attributes as (name, text) pairs.
VELA_EXPORT std::vector<std::vector<std::pair<CString, CString>>> GetNestedPropertyTexts(STPIF::STPHelper* stp,
                                                                                         STPIF::Instance* instance);
// A value as a property text: as a table cell shows it, except booleans "true"/"false" and reals with four
// decimals; a null value is empty.
VELA_EXPORT CString PropertyToText(const PSET::Property* property);
// Adds the source's entries whose names the target does not hold yet.
VELA_EXPORT void MergeNominalValues(NominalValues& target, const NominalValues& source);

// A computed table, ready for a table view.
struct VELA_EXPORT TakeOffTable {
  CString name;
  GridHeader header;
  std::unique_ptr<GridData> data;
};

// What the builders look things up in, indexed once per table: the query object, each element's first storey
// (building order, then storey order), each item's facet meshes, and the quantity maps.
class VELA_EXPORT TakeOffContext {
 public:
  // Over the model, its database's quantity maps and the display model (may be null: no facets then).
  TakeOffContext(STPIF::STPHelper* stp, const VelaDbDatabaseIfc& database, const GL3D::Model* display);
  ~TakeOffContext();
  TakeOffContext(const TakeOffContext&) = delete;
  TakeOffContext& operator=(const TakeOffContext&) = delete;

  // The live instances that are or derive from the entity, in model order.
  std::vector<STPIF::Instance*> CollectElements(const CString& entityName) const;
  // The items of the product with mapped items replaced; none: VelaNotFound("RepresentationItemsWithMappedItems").
  std::vector<STPIF::Instance*> GetItems(const STPIF::Instance* product) const;
  // Sum of every item's values in the volume (area, edge-length) map; an item without one: VelaNotFound("Property").
  // The area, edge length and sweep length of a boolean result are those of its first operand (the extrusion a
  // clipping cuts), followed through nested results; its volume is its own, the net volume of the cut body.
  double GetProductVolume(const STPIF::Instance* product) const;
  double GetProductArea(const STPIF::Instance* product) const;
  double GetProductPerimeter(const STPIF::Instance* product) const;
  // The largest sweep length over the items; an item without one: VelaNotFound("SpineLength").
  double GetProductSpineLength(const STPIF::Instance* product) const;
  // The union of the extents of the facet meshes whose source is one of the product's items (hidden ones too,
  // deleted ones not); empty when there is none.
  GE3D::Extent3d GetProductExtent(const STPIF::Instance* product) const;
  // The first storey record that holds the element, or the whole it is a part of (IfcRelAggregates from an
  // element, an element assembly's parts, at any depth), or null.
  const LIBIFC::StoreyProduct* FindProductStorey(const STPIF::Instance* element) const;

  // The tables: captions, widths, rows keyed by STEP id, ordered by storey and name.
  TakeOffTable BuildDoorWindow(const CString& tableName, const CString& entityName) const;
  TakeOffTable BuildElementType(const CString& typeWord) const;
  TakeOffTable BuildSpace() const;
  // Every reinforcing bar in model order, with one column per property of the bending property sets.
  TakeOffTable BuildReinforcingBar() const;

 private:
  // A range of the database's quantity map (VelaDbDatabaseIfc::PropertyMap).
  using ValueIterator = std::unordered_multimap<STPIF::Instance*, double>::const_iterator;
  using ValueRange = std::pair<ValueIterator, ValueIterator>;
  // The item's values of the kind, for a boolean result without any those of its first operand.
  ValueRange ValuesOf(const STPIF::Instance* item, int kind) const;
  double SumOf(const STPIF::Instance* product, int kind) const;

  STPIF::STPHelper* m_stp;
  const VelaDbDatabaseIfc& m_database;
  std::unique_ptr<LIBIFC::LIBIFCCommon> m_common;
  std::vector<std::unique_ptr<LIBIFC::Building>> m_buildings;
  std::unordered_map<const STPIF::Instance*, const LIBIFC::StoreyProduct*> m_storeyOf;
  std::unordered_multimap<const ABSTRUCT::OBJECT*, const GL3D::Facet*> m_facetsOf;
};
