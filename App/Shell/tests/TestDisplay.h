// The test display as a window manager sees it, for tests that drive the program in a process of its own: its
// main window found by the process id, resized and closed as a window manager does. Xlib stays in the source
// file: its macros (None, Bool, Status) would clash with the toolkit's names.
#pragma once

#include <wx/gdicmn.h>

#include <chrono>
#include <string>

namespace SHELLTEST {

class TestDisplay {
 public:
  // Connects to $DISPLAY, or to the display named; IsOpen tells whether that worked.
  TestDisplay();
  explicit TestDisplay(const std::string& name);
  ~TestDisplay();
  TestDisplay(const TestDisplay&) = delete;
  TestDisplay& operator=(const TestDisplay&) = delete;

  bool IsOpen() const { return m_display != nullptr; }
  // Whether a window manager has taken the screen (it names its check window on the root, as EWMH asks).
  bool HasWindowManager() const;
  // Of the process's mapped top-level windows (the window manager's clients when one runs), the largest; 0 when it
  // has none.
  unsigned long MainWindowOf(int pid) const;
  // The least size the window asks of a window manager (WM_NORMAL_HINTS), 1 x 1 when it asks none.
  wxSize LeastSizeOf(unsigned long window) const;
  // The window's new size, no less than its least size as a window manager keeps it, applied by the server before
  // this returns.
  void Resize(unsigned long window, int width, int height) const;
  // Asks the window to close (WM_DELETE_WINDOW), as a window manager's close does.
  void Close(unsigned long window) const;
  // Whether the window's program answers a ping (_NET_WM_PING, as a window manager asks whether a program hangs)
  // within the budget. Its toolkit answers from its event loop, in the order the events came: an answer says the
  // program has taken every event sent to the window before (a resize, keys), and its loop has come round.
  bool Answers(unsigned long window, std::chrono::seconds budget) const;

 private:
  void* m_display = nullptr;  // Display*
};

}  // namespace SHELLTEST
