// The windows that hold the program in a loop of their own until a person answers: the modal dialogs (a dialog
// shown with ShowModal, the file dialog) and the message boxes of the toolkit and of the system, whoever showed
// them.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "LibPlatform/CString.h"

class wxTopLevelWindow;

namespace MFC {

// The titles of the modal windows shown now, the oldest first.
std::vector<CString> ModalWindowTitles();
// Ends every modal window shown now as its Cancel (or its close, where it has no Cancel) ends it; each one's loop
// returns once the handler that called this has returned. The titles of those ended, the oldest first.
std::vector<CString> EndModalWindows();
// The window manager's close of the window (its title bar's close, Alt+F4 on it, the window manager's close) while
// a modal window of the program is shown, which the toolkit's own handler drops, is handed to take first, for the
// life of the window: take answers whether it took the close; one it did not take goes on to the toolkit as
// before. A modal window that holds the toolkit's grab keeps the close from every other window: it reaches take
// only while the grabs are released (ModalGrabsReleased).
void TakeCloseUnderModalWindow(wxTopLevelWindow& window, std::function<bool()> take);

// For the life of the object the modal windows shown now give up the toolkit's grab, which keeps the window
// manager's close from every other window, and take it again at the end (those still shown). The windows under
// them stay disabled as their modal loops disabled them: no click or key reaches them meanwhile. Given onClose, the
// window manager's close of one of those modal windows (its title bar's close, Alt+F4 on it), which the toolkit
// drops while the window is disabled for work, is handed to onClose instead.
class ModalGrabsReleased {
 public:
  explicit ModalGrabsReleased(std::function<void()> onClose = {});
  ~ModalGrabsReleased();
  ModalGrabsReleased(const ModalGrabsReleased&) = delete;
  ModalGrabsReleased& operator=(const ModalGrabsReleased&) = delete;

 private:
  std::vector<void*> m_released;                           // the toolkit's windows, each referenced until the end
  std::vector<std::pair<void*, unsigned long>> m_watched;  // the modal windows and their close handlers, referenced
  std::unique_ptr<std::function<void()>> m_onClose;
};

}  // namespace MFC
