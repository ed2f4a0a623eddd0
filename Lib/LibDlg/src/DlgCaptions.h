// Captions of the library's dialogs from the GUI definition, in the current language.
#pragma once

#include "LibPlatform/CString.h"

class wxWindow;

namespace DLG {

// The dialog's title is the caption of the libraries' Dlg entry of that name; its OK and Cancel buttons (wxID_OK,
// wxID_CANCEL) take the captions of the Ctrl elements "OK" and "Cancel" of the entry "Common".
void SetCommonCaptions(wxWindow* dialog, const CString& dlgName);

}  // namespace DLG
