// The windows that hold the program in a loop of their own until a person answers: the modal dialogs (a dialog
// shown with ShowModal, the file dialog) and the message boxes of the toolkit and of the system, whoever showed
// them.
#pragma once

#include <vector>

#include "LibPlatform/CString.h"

namespace MFC {

// The titles of the modal windows shown now, the oldest first.
std::vector<CString> ModalWindowTitles();
// Ends every modal window shown now as its Cancel (or its close, where it has no Cancel) ends it; each one's loop
// returns once the handler that called this has returned. The titles of those ended, the oldest first.
std::vector<CString> EndModalWindows();

}  // namespace MFC
