// The command pane's edits kept in memory, with a clipboard and a focus of their own: the edits of the line
// logic's tests, which need no display.
#pragma once

#include "LibCtrl/CommandPromptEditsIF.h"
#include "LibCtrl/CommandPromptLogic.h"

namespace CTTEST {

class CommandPromptEditsMemory : public CT::CommandPromptEditsIF {
 public:
  void AppendOutput(const CString& text) override {
    m_output += text;
    ++m_scrolls;
  }
  CString GetInput() override { return m_input; }
  void SetInput(const CString& text) override { m_input = text; }
  Edit GetFocusedEdit() override { return m_focus; }
  void SetFocusedEdit(Edit edit) override { m_focus = edit; }
  void SelectAll(Edit edit) override { m_selectedAll = edit; }
  void Copy(Edit edit) override { m_clipboard = edit == kInput ? m_input : m_output; }
  // Pasting appends the clipboard to the input, cutting moves the whole input to the clipboard; both tell
  // the logic, as the widget's change notice does.
  void PasteIntoInput() override { Edited(m_input + m_clipboard); }
  void CutInput() override {
    m_clipboard = m_input;
    Edited(CString());
  }

  // The user types into the input.
  void Type(const CString& text) { Edited(m_input + text); }

  CT::CommandPromptLogic* m_pLogic = nullptr;  // told of the user's changes
  CString m_output;
  CString m_input;
  CString m_clipboard;
  Edit m_focus = kInput;
  Edit m_selectedAll = kNone;
  int m_scrolls = 0;

 private:
  void Edited(const CString& text) {
    m_input = text;
    if (m_pLogic) m_pLogic->OnInputEdited(text);
  }
};

}  // namespace CTTEST
