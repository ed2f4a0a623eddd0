// The line logic of the command pane, apart from its widgets: printing lines to the output, entering and
// cancelling the input line, the edit keys and which edit a key goes to, and the input's one-step undo.
#pragma once

#include "LibCtrl/CommandPromptEditsIF.h"
#include "LibPlatform/CString.h"

namespace CT {

class CommandPromptWndIF;

class CommandPromptLogic {
 public:
  // What happens to a key after the logic has seen it.
  enum class KeyResult {
    kPass,      // it goes on as usual (to the edit it was meant for, and the frame's handling)
    kConsumed,  // the logic handled it; nobody else sees it
    kRedirect,  // it belongs to the input line, which has the focus now: deliver it there
  };

  // The edits are not owned and must outlive the logic; the owner may be null (then lines are only printed).
  CommandPromptLogic(CommandPromptEditsIF& edits, CommandPromptWndIF* owner);

  void SetOwner(CommandPromptWndIF* owner) { m_pOwner = owner; }
  CommandPromptWndIF* GetOwner() const { return m_pOwner; }

  // Appends the text and one line break to the output and shows the end. "\r\n" and a lone "\r" in the
  // text become line breaks, so a text ending with "\r\n" leaves an empty line. Each line is shown as its caption
  // (PLATFORM::CaptionText: a long line, or a long run of combining marks, cut with an ellipsis).
  void Print(const CString& text);
  // Clears the input line and prints its text followed by the cancel message of the pane's definition
  // ("*Cancel*" in English), in the current language.
  void Cancel();
  // Takes the input's text, clears the input, prints the text and hands it to the owner. Nothing of the pane
  // is touched after the owner's call, which may run a nested event loop.
  void Enter();

  // A key went down (wxWidgets key codes) while the edit target had the focus. With Ctrl, the focused edit
  // is the target: Ctrl+A selects all of it, Ctrl+C copies from it, Ctrl+V pastes into the input, Ctrl+X cuts
  // from the input, Ctrl+Z undoes the input's last change; other keys, and every key while no edit has the
  // focus, pass. Without Ctrl, a key meant for the output moves the focus to the input and is redirected
  // there; Enter in the input enters the line (Enter or Escape redirected from the output does not enter).
  KeyResult OnKeyDown(int keyCode, bool ctrl, CommandPromptEditsIF::Edit target);

  // The user changed the input's text (typing, pasting, cutting): remembered for undo.
  void OnInputEdited(const CString& text);
  // Gives the input the text it had before its last change; a second undo gives back the change.
  void Undo();

 private:
  void SetInputSilently(const CString& text);

  CommandPromptEditsIF& m_edits;
  CommandPromptWndIF* m_pOwner;  // not owned
  CString m_inputText;           // the input's text as last seen
  CString m_undoText;            // the input's text before its last change
};

}  // namespace CT
