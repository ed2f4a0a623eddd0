// What a row of a property grid of STEP attributes stands for.
#include "App/PropertyGridPropInfo.h"

#include "Lib3d/Pset/Property.h"
#include "LibMfc/MfcPropertyGridProperty.h"
#include "LibStepcode/AttrAggr.h"
#include "LibStepcode/AttrScalar.h"
#include "LibStepcode/AttrSelect.h"
#include "LibStepcode/Instance.h"

STPIF::OBJECT* PropertyGridPropInfo::ObjectOf(const PSET::Property* property) {
  // The STEP layer's property trees point at instance and attribute wrappers, whose first base is the STEP
  // object.
  return property ? static_cast<STPIF::OBJECT*>(property->GetData()) : nullptr;
}

PropertyGridPropInfo::PropertyGridPropInfo(wxPGProperty* row) : m_row(row) {
  m_property = row ? MFC::GetPsetProperty(row) : nullptr;
  m_object = ObjectOf(m_property);
  if (!m_object) return;
  m_instance = dynamic_cast<STPIF::Instance*>(m_object);
  m_attr = dynamic_cast<STPIF::Attr*>(m_object);
  m_attrInst = dynamic_cast<STPIF::AttrInst*>(m_attr);
  m_attrSelect = dynamic_cast<STPIF::AttrSelect*>(m_attr);
  m_attrAggr = dynamic_cast<STPIF::AttrAggr*>(m_attr);
}

STPIF::Instance* PropertyGridPropInfo::Referred() const {
  if (m_instance) return m_instance;
  if (m_attrInst) return m_attrInst->IsNull() ? nullptr : m_attrInst->GetValue();
  if (m_attrSelect && !m_attrSelect->IsNull() && m_attrSelect->GetCurrentSelectType() == STPIF::ATTRTYPE_INST)
    return m_attrSelect->GetValueAsInst();
  return nullptr;
}
