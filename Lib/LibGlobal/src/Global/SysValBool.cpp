// A switch system variable.
#include "LibGlobal/SysValBool.h"

#include "Lib3d/Base/Exception.h"
#include "Lib3d/Util/TextHelper.h"
#include "Lib3d/Util/UtilComCommon.h"
#include "LibGlobal/Captions.h"

namespace GLOBAL {

SysValBool::SysValBool(const XMLIF::Element* elm) : SysVal(elm) {
  const CString text = GetAttrOrEmpty(elm, L"Value");
  // A missing or empty Value means off; otherwise the leading number decides, and anything but 0
  // is on.
  m_value = !text.IsEmpty() && UTIL::ReadLeadingInt(text) != 0;
}

bool SysValBool::CheckValue(const VARIANT& candidate, CString& message) {
  // Tests with the same conversion that SetValue uses, so both judge a candidate alike.
  return ConvertsOrRefuses(candidate, message, UTIL::ConvAsBool);
}

void SysValBool::SetValue(VARIANT value) { SetValue(UTIL::ConvAsBool(value)); }

VARIANT SysValBool::GetVariant() const {
  VARIANT v;
  v.vt = VT_BOOL;
  // VARIANT_TRUE is -1, not 1, so the bool must not be assigned directly.
  v.boolVal = m_value ? VARIANT_TRUE : VARIANT_FALSE;
  return v;
}

std::unique_ptr<SysVal> SysValBool::Clone() const { return std::make_unique<SysValBool>(*this); }

}  // namespace GLOBAL
