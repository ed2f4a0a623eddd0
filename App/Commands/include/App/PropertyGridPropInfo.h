// What a row of a property grid of STEP attributes stands for: the row, the property it was made from, and the
// STEP object behind that property seen as an instance, an attribute, a reference, a select or a list.
#pragma once

#include "App/VelaExport.h"

class wxPGProperty;

namespace PSET {
class Property;
}
namespace STPIF {
class Attr;
class AttrAggr;
class AttrInst;
class AttrSelect;
class Instance;
class OBJECT;
}  // namespace STPIF

struct VELA_EXPORT PropertyGridPropInfo {
  // Every view is null for a null row, a row without a property or a property of another kind of object.
  explicit PropertyGridPropInfo(wxPGProperty* row);

  // The STEP object a property of the STEP layer's property trees was made from; null for null.
  static STPIF::OBJECT* ObjectOf(const PSET::Property* property);

  // The instance the row stands for: the instance of an instance row, the instance a reference or a select
  // holds; null otherwise.
  STPIF::Instance* Referred() const;

  wxPGProperty* m_row = nullptr;
  PSET::Property* m_property = nullptr;
  STPIF::OBJECT* m_object = nullptr;      // what the property was made from
  STPIF::Instance* m_instance = nullptr;  // an instance row (the top row of an instance's attributes)
  STPIF::Attr* m_attr = nullptr;          // an attribute row
  STPIF::AttrInst* m_attrInst = nullptr;  // a reference to an instance
  STPIF::AttrSelect* m_attrSelect = nullptr;
  STPIF::AttrAggr* m_attrAggr = nullptr;  // a list
};
