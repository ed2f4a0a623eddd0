// The command pane's window: a one-page notebook with its tab at the bottom, labelled with the pane's caption,
// whose page is the prompt window: the multi-line output (control id 2) above the one-line input (control id
// 1). Lines entered in the input go to the owner; the pane prints the system's echoes, prompts and errors.
#pragma once

#include <wx/panel.h>

#include <memory>

#include "LibCtrl/CommandPromptEditsIF.h"
#include "LibPlatform/CString.h"

class wxFont;
class wxNotebook;
class wxTextCtrl;

namespace CT {

class CommandPromptLogic;
class CommandPromptWndIF;

class CommandPromptWnd : public wxPanel {
 public:
  // Control ids of the two edits.
  static constexpr int kInputId = CommandPromptEditsIF::kInput;
  static constexpr int kOutputId = CommandPromptEditsIF::kOutput;

  // The owner is not owned and may be null (lines are then only printed). The tab's label is the caption of
  // the GUI definition's dialog "CommandPromptWnd" in the current language.
  CommandPromptWnd(wxWindow* parent, wxWindowID id, CommandPromptWndIF* owner);
  ~CommandPromptWnd() override;

  // Appends one line to the output.
  void Print(const CString& text);
  // Clears the input line and echoes its text with the cancel message.
  void Cancel();
  // The font of both edits; the input line becomes as high as a line of it.
  void SetPromptFont(const wxFont& font);
  // The keyboard focus goes to the input line.
  void SetFocus() override;

  wxTextCtrl* GetOutputCtrl() const;
  wxTextCtrl* GetInputCtrl() const;
  wxNotebook* GetNotebook() const { return m_pNotebook; }
  CommandPromptLogic& GetLogic();

 private:
  class Prompt;
  wxNotebook* m_pNotebook;
  Prompt* m_pPrompt;  // the notebook's page
};

}  // namespace CT
