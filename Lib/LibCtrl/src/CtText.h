// Texts of the system (CString, wide) as wxWidgets texts, for the controls of this library.
#pragma once

#include <wx/string.h>

#include "LibPlatform/CString.h"
#include "LibPlatform/ValidUnicode.h"

namespace CT {

// As MFC::ToWx: what no encoder takes arrives as U+FFFD (PLATFORM::ValidUnicode).
inline wxString ToWxText(const CString& text) {
  const std::wstring_view view = text.View();
  if (PLATFORM::IsValidUnicode(view)) return wxString(view.data(), view.size());
  const std::wstring valid = PLATFORM::ValidUnicode(view);
  return wxString(valid.data(), valid.size());
}

}  // namespace CT
