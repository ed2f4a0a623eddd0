// A stored text (a model's) in a one-line edit: shown as its caption, and never written back cut.
#pragma once

#include <wx/textctrl.h>

#include "LibMfc/WxText.h"
#include "LibPlatform/CString.h"

namespace MFC {

// Shows the text in the edit without reporting a change (ChangeValue). A text that is not its own caption (longer
// than a line shows, or with a long run of combining marks) is shown as its caption (ToWxCaption) in an edit made
// read-only: an edit of the caption would write the cut text back over the whole one. Any other text is shown as
// it stands in an edit that can be edited.
inline void ShowInOneLineEdit(wxTextCtrl& edit, const CString& text) {
  const bool whole = PLATFORM::IsItsOwnCaption(text.View());
  edit.ChangeValue(whole ? ToWx(text) : ToWxCaption(text));
  edit.SetEditable(whole);
}

// What the edit that ShowInOneLineEdit gave the text holds now: the text itself while the edit shows its caption
// (read-only), else what is typed there.
inline CString ReadOneLineEdit(const wxTextCtrl& edit, const CString& shown) {
  if (!edit.IsEditable() && !PLATFORM::IsItsOwnCaption(shown.View())) return shown;
  return FromWx(edit.GetValue());
}

}  // namespace MFC
