// Texts of the system (CString, wide) as wxWidgets texts, for the controls of this library.
#pragma once

#include <wx/string.h>

#include <string_view>

#include "LibPlatform/CString.h"
#include "LibPlatform/Caption.h"
#include "LibPlatform/ValidUnicode.h"

namespace CT {

// As MFC::ToWx: what no encoder takes arrives as U+FFFD (PLATFORM::ValidUnicode).
inline wxString ToWxText(std::wstring_view view) {
  if (PLATFORM::IsValidUnicode(view)) return wxString(view.data(), view.size());
  const std::wstring valid = PLATFORM::ValidUnicode(view);
  return wxString(valid.data(), valid.size());
}
inline wxString ToWxText(const CString& text) { return ToWxText(text.View()); }

// A one-line caption (a tree item's text) as the widget shows it: PLATFORM::CaptionText, at most
// PLATFORM::kMaxCaptionLength characters and no long run of combining marks. The item keeps its whole text.
inline wxString ToWxCaption(const CString& text) {
  if (PLATFORM::IsItsOwnCaption(text.View())) return ToWxText(text.View());
  return ToWxText(std::wstring_view(PLATFORM::CaptionText(text.View())));
}

}  // namespace CT
