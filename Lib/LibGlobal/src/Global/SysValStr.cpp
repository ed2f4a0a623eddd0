// Text system variables: Str, FilePath and FolderPath.
#include "LibGlobal/SysValStr.h"

#include "Lib3d/Base/Exception.h"
#include "Lib3d/Util/UtilComCommon.h"
#include "LibGlobal/Captions.h"
#include "LibGlobal/SysValDef.h"

namespace GLOBAL {

// Holds a text, and the file and folder path variables built on it. The default from the Value
// attribute passes through ResolveDefaultPath once, at construction; texts set later are stored as
// given, without that step. The path types reuse the checking and setting of the plain text.
SysValStr::SysValStr(const XMLIF::Element* elm)
    : SysVal(elm), m_value(ResolveDefaultPath(GetAttrOrEmpty(elm, L"Value"))) {}

bool SysValStr::CheckValue(const VARIANT& candidate, CString& message) {
  return ConvertsOrRefuses(candidate, message, UTIL::ConvAsStr);
}

void SysValStr::SetValue(VARIANT value) {
  const CString text = UTIL::ConvAsStr(value);
  SetValue(text.GetString());
}

// A null pointer is stored as an empty text, so callers need not test for it.
void SysValStr::SetValue(const wchar_t* value) { m_value = value ? CString(value) : CString(); }

VARIANT SysValStr::GetVariant() const { return UTIL::ConvStrToVariant(m_value); }

std::unique_ptr<SysVal> SysValStr::Clone() const { return std::make_unique<SysValStr>(*this); }

SysValFilePath::SysValFilePath(const XMLIF::Element* elm) : SysValStr(elm), m_filter(GetAttrOrEmpty(elm, L"Filter")) {}

// Each derived type makes a copy of itself; with the inherited Clone, the copy would be a plain
// SysValStr and lose the filter.
std::unique_ptr<SysVal> SysValFilePath::Clone() const { return std::make_unique<SysValFilePath>(*this); }

SysValFolderPath::SysValFolderPath(const XMLIF::Element* elm) : SysValStr(elm) {}

std::unique_ptr<SysVal> SysValFolderPath::Clone() const { return std::make_unique<SysValFolderPath>(*this); }

}  // namespace GLOBAL
