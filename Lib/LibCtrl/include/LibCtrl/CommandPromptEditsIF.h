// The two edits of the command pane as its line logic works with them: the multi-line output above and the
// one-line input below. The widgets and a memory implementation for tests share it.
#pragma once

#include "LibPlatform/CString.h"

namespace CT {

class CommandPromptEditsIF {
 public:
  // The edits, named by their control ids.
  enum Edit { kNone = 0, kInput = 1, kOutput = 2 };

  virtual ~CommandPromptEditsIF() = default;

  // Appends text to the output (line breaks as "\n") and scrolls it so that its end is visible.
  virtual void AppendOutput(const CString& text) = 0;
  virtual CString GetInput() = 0;
  // Replaces the input's text without reporting it as an edit of the user.
  virtual void SetInput(const CString& text) = 0;
  // The edit that has the keyboard focus (kNone when neither has it), and moving the focus to one.
  virtual Edit GetFocusedEdit() = 0;
  virtual void SetFocusedEdit(Edit edit) = 0;
  // Selects every character of the edit and scrolls the caret into view.
  virtual void SelectAll(Edit edit) = 0;
  // Copies the edit's selection to the clipboard.
  virtual void Copy(Edit edit) = 0;
  // Pastes the clipboard into the input at its caret, and cuts the input's selection to the clipboard. Both
  // report the change as an edit of the user.
  virtual void PasteIntoInput() = 0;
  virtual void CutInput() = 0;
};

}  // namespace CT
