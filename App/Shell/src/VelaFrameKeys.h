// The main frame's keys and its message bar: the accelerators (editing keys stay a focused text field's), and the
// one line under the ribbon that shows the prompt of the running command.
#pragma once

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
  // The keys of the frame, which hold inside a running command's wait too.
  void BindKeys();

 private:
  VelaMVMainFrm& m_frame;
  wxPanel* m_pMessageBar = nullptr;        // a child window of the frame
  wxStaticText* m_pMessageText = nullptr;  // a child of the message bar
};
