// The main frame's keys and its message bar: the accelerators (editing keys stay a focused text field's), and the
// one line under the ribbon that shows the prompt of the running command.
#pragma once

// wx/event.h before wx/weakref.h, which uses std::is_base_of without including <type_traits> itself.
#include <wx/event.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "LibPlatform/CString.h"

class VelaMVMainFrm;
class wxPanel;
class wxStaticText;

class VelaFrameKeys {
 public:
  explicit VelaFrameKeys(VelaMVMainFrm& frame) : m_frame(frame) {}

  // The bar's window as a fixed pane under the ribbon, with its button, picture, tips and first text.
  void CreateMessageBar();
  // See VelaMVMainFrm: SetMessageBarText, GetMessageBarText, IsMessageBarShown, ToggleMessageBar.
  void SetMessageBarText(const CString& text);
  CString GetMessageBarText() const;
  bool IsMessageBarShown() const;
  void ToggleMessageBar();
  // The keys of the frame, which hold inside a running command's wait too, in every pane: Ctrl+N, O, S, P, Q, Z,
  // Y and the editing keys. Every key press of the window passes FrameKeyCommand first.
  void BindKeys();
  // The command of the frame's key table that the key press runs, or 0.
  int FrameKeyCommand(const wxKeyEvent& event);
  // At idle: remembers the window of the frame that has the keyboard focus, and gives it the focus back when the
  // active frame has none (no window has it), the active view's window when that one has gone or none had it yet:
  // keys such as Escape then always reach the program.
  void KeepKeyboardFocus();

 private:
  VelaMVMainFrm& m_frame;
  wxPanel* m_pMessageBar = nullptr;        // a child window of the frame
  wxStaticText* m_pMessageText = nullptr;  // a child of the message bar
  CString m_messageText;                   // the message bar's whole text; the bar shows its caption
  wxWeakRef<wxWindow> m_lastFocus;         // the frame's window that had the keyboard focus last
};
