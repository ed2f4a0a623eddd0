// The query object over one open IFC model: its buildings, storeys and their products, the body
// representation items of a product, the surface style of an item and the colour a product or item is drawn in.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "Lib3d/Util/Color.h"
#include "LibIFC/Building.h"
#include "LibPlatform/CString.h"
#include "LibStepcode/LibStepcodeCommon.h"

namespace STPIF {
class Instance;
class STPHelper;
}  // namespace STPIF

namespace LIBIFC {

// Scans walk the model's instance list in its order (file order, then creation order) and skip deleted
// instances; "derives from" means the entity or a subtype of it, names compared without regard to case. The
// model is only read. The colour map is read by the constructor, the map of styled items on its first use (once,
// also when several threads ask at once); neither changes afterwards, so GetColorForFace,
// GetBodyRepresentationItems and GetRepresentationItemsWithMappedItems may be called from several threads at
// once (while the model does not change); the other queries run on one thread at a time.
class LIBIFCCommon : public STPIF::LibStepcodeCommon {
 public:
  // The model must outlive this object. Reads the colour system variables "IFCFileColor_<type>" of the current
  // definitions object (none when there is no such object); the styled items of the model are read when a
  // style is first looked for.
  explicit LIBIFCCommon(STPIF::STPHelper* stpHelper);
  ~LIBIFCCommon() override;

  STPIF::STPHelper* GetSTPHelper() const { return m_stpHelper; }

  // One record per IfcRelAggregates whose relating object is a building (also when it names no storey), each
  // with one StoreyProduct per storey it aggregates, in the relation's order. A storey's products are the
  // elements of its containment relations, then the spaces of its aggregations (relations taken in the order
  // of the storeys' elevations, equal ones in model order), sorted by entity name (stable). The buildings are
  // sorted by Name (character codes, stable; unset reads as empty). A storey placement that cannot be
  // computed lets its exception through. The model as it is now: a deleted building, storey or product is left
  // out (also where a relation's list still names it).
  std::vector<std::unique_ptr<Building>> GetBuildings() const;
  // The products of the last record of GetBuildings for that storey; empty when none.
  std::vector<STPIF::Instance*> GetStoreyProducts(const STPIF::Instance* storey) const;
  // The live storeys that the building's aggregations name, in relation and element order, repeats kept (a
  // deleted storey left out, also where a relation's list still names it).
  std::vector<STPIF::Instance*> GetBuildingStoreys(const STPIF::Instance* building) const;

  // The items of the product's representations whose identifier is the given one (any case); empty when the
  // product has no Representation. A product that is no IfcProduct fails the assertion.
  std::vector<STPIF::Instance*> GetRepresentationItems(const STPIF::Instance* product, const CString& identifier) const;
  // The items of "Body", then those of "BodyEx".
  std::vector<STPIF::Instance*> GetBodyRepresentationItems(const STPIF::Instance* product) const;
  // The body items with every mapped item replaced in place by the items of its mapped representation, through
  // mapped items within those, without the mappings' transformations. A mapping that leads back into itself or
  // nests more than 100 deep throws IfcGe3dInterop::Error naming it.
  std::vector<STPIF::Instance*> GetRepresentationItemsWithMappedItems(const STPIF::Instance* product) const;

  // The IfcSurfaceStyle that applies to the item, or null. A boolean result takes its first operand's style,
  // else its second's; operands that lead back to a boolean result on the way throw IfcGe3dInterop::Error
  // naming it. A styled item's styles are searched in order: each presentation style assignment's styles
  // for an IfcSurfaceStyle, and an IfcSurfaceStyle named directly (the IFC4 form) is that style.
  STPIF::Instance* FindIfcSurfaceStyle(const STPIF::Instance* item) const;
  // The colour of the item's surface style when it has one with a rendering (DiffuseColour as a factor
  // scales the surface colour, Transparency gives the alpha); a style without a rendering leaves colour as it
  // was passed. Without an item or a style: the colour variable of the first type name (in name order) that
  // the product derives from, alpha 0.2 for IfcWindow and IfcSpace, else the "Other" colour; without an
  // "Other" variable GE3D::Exception "Other color not found.".
  void GetColorForFace(const STPIF::Instance* product, const STPIF::Instance* item, DRAWING::Color& color) const;

  // The entity type names with their colours (0x00BBGGRR) read at construction.
  const std::map<CString, int>& GetTypeColors() const { return m_mapIfcTypeColor; }

 private:
  class Walk;
  const std::unordered_map<const STPIF::Instance*, STPIF::Instance*>& StyledItems() const;
  void ReadStyledItems() const;
  void ReadIfcFileColors();
  STPIF::Instance* FindIfcSurfaceStyle(const STPIF::Instance* item, std::vector<const STPIF::Instance*>& path) const;
  void SetTypeColor(const STPIF::Instance* product, DRAWING::Color& color) const;

  mutable std::unordered_map<const STPIF::Instance*, STPIF::Instance*> m_mapIfcRepresentationItem_IfcStyledItem;
  mutable std::once_flag m_styledItemsRead;
  std::map<CString, int> m_mapIfcTypeColor;
  STPIF::STPHelper* m_stpHelper;  // not owned
};

}  // namespace LIBIFC
