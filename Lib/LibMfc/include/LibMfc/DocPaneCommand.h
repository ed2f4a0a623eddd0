// The command pane of the main frame, docked at the bottom: the command prompt window (output above, input
// line below) whose entered lines go to the owner, the frame.
#pragma once

#include "LibMfc/DockedPane.h"
#include "LibPlatform/CString.h"

namespace CT {
class CommandPromptWnd;
class CommandPromptWndIF;
}  // namespace CT

namespace MFC {

class MFCMainFrameMDI;

class DocPaneCommand : public DockedPane {
 public:
  // Control id of the pane window.
  static constexpr int kPaneId = 7010;

  // Docks the prompt window with the caption at the bottom of the frame and gives it the font of the system
  // variable "Font_ComamndPane". The owner (not owned) may be null: lines are then only printed.
  DocPaneCommand(CT::CommandPromptWndIF* owner, MFCMainFrameMDI* frame, const CString& caption);

  // Prints the text as one line of the command output.
  void Print(const CString& text);
  // Clears the input line and echoes it with the cancel text.
  void Cancel();
  // Reads the font of the system variable "Font_ComamndPane" and gives it to both edits.
  void SetFontFromSysVal();

  CT::CommandPromptWnd* GetPromptWnd() const;
};

}  // namespace MFC
