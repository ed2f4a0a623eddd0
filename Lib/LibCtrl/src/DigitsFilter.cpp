// The digits-only filter of edit fields.
#include "LibCtrl/DigitsFilter.h"

#include <wx/textctrl.h>

namespace CT {

void AllowDigitsOnly(wxTextCtrl* edit) {
  edit->Bind(wxEVT_CHAR, [](wxKeyEvent& event) {
    const int key = event.GetUnicodeKey();
    // Keys without a character (arrows, Delete) and control characters (Backspace, Tab, Ctrl+V) pass.
    if (key == WXK_NONE || key < WXK_SPACE || key == WXK_DELETE || event.HasAnyModifiers() ||
        (key >= '0' && key <= '9')) {
      event.Skip();
    }
  });
}

}  // namespace CT
