// The windows that hold the program in a loop of their own until a person answers: the modal dialogs (a dialog
// shown with ShowModal, the file dialog) and the message boxes of the toolkit and of the system, whoever showed
// them.
#pragma once

#include <functional>
#include <vector>

#include "LibPlatform/CString.h"

class wxTopLevelWindow;

namespace MFC {

// The titles of the modal windows shown now, the oldest first.
std::vector<CString> ModalWindowTitles();
// Ends every modal window shown now as its Cancel (or its close, where it has no Cancel) ends it; each one's loop
// returns once the handler that called this has returned. The titles of those ended, the oldest first.
std::vector<CString> EndModalWindows();
// The window manager's close of the window (its title bar's close, Alt+F4 on it, the window manager's close),
// which the toolkit drops while a modal window of the program is shown, is handed to take first, for the life of the
// window: take answers whether it took the close; one it did not take goes on to the toolkit as before.
void TakeCloseUnderModalWindow(wxTopLevelWindow& window, std::function<bool()> take);

}  // namespace MFC
