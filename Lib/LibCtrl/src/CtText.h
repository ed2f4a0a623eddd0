// Texts of the system (CString, wide) as wxWidgets texts, for the controls of this library.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <string_view>

#include "LibPlatform/CString.h"
#include "LibPlatform/ValidUnicode.h"

namespace CT {

// As MFC::ToWx: what no encoder takes arrives as U+FFFD (PLATFORM::ValidUnicode).
inline wxString ToWxText(std::wstring_view view) {
  if (PLATFORM::IsValidUnicode(view)) return wxString(view.data(), view.size());
  const std::wstring valid = PLATFORM::ValidUnicode(view);
  return wxString(valid.data(), valid.size());
}
inline wxString ToWxText(const CString& text) { return ToWxText(text.View()); }

// The most characters a one-line caption (a tree item's text) shows: a longer text (a client may name an element
// with megabytes) is cut there and ends with an ellipsis, so that the toolkit never lays out more than a line
// can show. The item keeps its whole text.
constexpr std::size_t kMaxCaptionLength = 1000;
inline wxString ToWxCaption(const CString& text) {
  const std::wstring_view view = text.View();
  if (view.size() <= kMaxCaptionLength) return ToWxText(view);
  return ToWxText(view.substr(0, kMaxCaptionLength - 1)) + wxString(L"\u2026");
}

}  // namespace CT
