// A system variable: a named, typed setting made from one SysVal element of a definition document.
#include "LibGlobal/SysVal.h"

#include "Lib3d/Base/Assert.h"
#include "LibGlobal/Captions.h"
#include "LibGlobal/SysValDef.h"

namespace GLOBAL {

// Keeps a pointer to the definition element, not a copy, and reads captions and explanations from
// it later. The document must therefore outlive the variable, which is why GlobalSysValContainer
// keeps the roots of removed definitions.
SysVal::SysVal(const XMLIF::Element* elm)
    : m_elm(elm), m_name(GetAttrOrEmpty(elm, L"Name")), m_command(GetAttrOrEmpty(elm, L"Command")) {
  const CString range = GetAttrOrEmpty(elm, L"ExistenceRange");
  // A missing attribute means the same as "System". The words are matched exactly, and an unknown
  // one is an error in the definition.
  if (range.IsEmpty() || range == L"System") {
    m_existenceRange = enmExistenceSystem;
  } else if (range == L"File") {
    m_existenceRange = enmExistenceFile;
  } else if (range == L"Session") {
    m_existenceRange = enmExistenceSession;
  } else {
    GE3D_ASSERT_IMPL(false, L"FALSE", L"Error Sysval range");
  }
}

SysVal::~SysVal() = default;

CString SysVal::GetDescription() const {
  CString text = CString(L"Name=[") + m_name + L"]\r\n";
  const CString explanation = GetExplanationAttr(m_elm);
  // The line is left out when the definition has no explanation.
  if (!explanation.IsEmpty()) text += CString(L"Desc=[") + explanation + L"]\r\n";
  return text;
}

CString SysVal::OutOfRangeText(const RangedValue<int>& range) { return _GetRangeErrorStr(range); }
CString SysVal::OutOfRangeText(const RangedValue<double>& range) { return _GetRangeErrorStr(range); }

// Puts the variable's caption in brackets on a line of its own, above the reason.
CString SysVal::RefusalText(const CString& why) const { return CString(L"[") + GetCaptionAttr(m_elm) + L"]\r\n" + why; }

}  // namespace GLOBAL
