// Text between the system's CString and wxWidgets' wxString (both wide on this platform).
#pragma once

#include <wx/string.h>

#include "LibPlatform/CString.h"
#include "LibPlatform/Caption.h"
#include "LibPlatform/ValidUnicode.h"

namespace MFC {

// Every text for the toolkit goes through here: what no encoder takes (a lone surrogate, a value beyond U+10FFFF)
// arrives as U+FFFD (PLATFORM::ValidUnicode), never as an assertion of the toolkit's conversion to UTF-8.
inline wxString ToWx(const CString& text) {
  const std::wstring_view view = text.View();
  if (PLATFORM::IsValidUnicode(view)) return wxString(view.data(), view.size());
  const std::wstring valid = PLATFORM::ValidUnicode(view);
  return wxString(valid.data(), valid.size());
}
inline CString FromWx(const wxString& text) { return CString(text.ToStdWstring()); }

// Every text the program puts into a one-line place of the window (a status line, the message bar, a line of the
// command pane, a one-line edit) goes through here: its caption (PLATFORM::CaptionText: at most
// PLATFORM::kMaxCaptionLength characters and no long run of combining marks, cut with an ellipsis), so that the
// toolkit never lays out more than a line shows. The whole text stays where the caller keeps it.
inline wxString ToWxCaption(const CString& text) {
  if (PLATFORM::IsItsOwnCaption(text.View())) return ToWx(text);
  return ToWx(CString(PLATFORM::CaptionText(text.View())));
}

}  // namespace MFC
