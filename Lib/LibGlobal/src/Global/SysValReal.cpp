// A real-number system variable with an optional range.
#include "LibGlobal/SysValReal.h"

#include "Lib3d/Base/Exception.h"
#include "LibGlobal/SysValDef.h"
#include "Lib3d/XmlIFXml/Element.h"

namespace GLOBAL {

// Holds a real number with its limits in m_range, read in the newer form if the definition has a
// Range attribute and in the older form otherwise. Values arriving as VARIANTs are converted by
// ConvAsReal and then take the same ranged path as plain doubles.
SysValReal::SysValReal(const XMLIF::Element* elm)
    : SysVal(elm), m_range(elm->HasAttr(L"Range") ? _GetRangeValueNew<double>(elm) : _GetRangeValueOld<double>(elm)) {}

// Integers are refused, not widened: a VT_I4 of 5 throws, while a VT_R4 is widened to double.
double SysValReal::ConvAsReal(const VARIANT& v) {
  if (v.vt == VT_R4) return v.fltVal;
  if (v.vt == VT_R8) return v.dblVal;
  throw GE3D::Exception(L"The input variant parameter is not of real type.");
}

bool SysValReal::CheckValue(const VARIANT& candidate, CString& message) {
  return ConvertsIntoRange(candidate, message, m_range, ConvAsReal);
}

void SysValReal::SetValue(VARIANT value) { SetValue(ConvAsReal(value)); }

void SysValReal::SetValue(double value) { SetRangedValue(m_range, value); }

VARIANT SysValReal::GetVariant() const {
  VARIANT v;
  v.vt = VT_R8;
  v.dblVal = m_range.value;
  return v;
}

std::unique_ptr<SysVal> SysValReal::Clone() const { return std::make_unique<SysValReal>(*this); }

}  // namespace GLOBAL
