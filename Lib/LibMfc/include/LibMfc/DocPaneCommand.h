// The command pane of the main frame, docked at the bottom. Until its prompt window is built it is a
// captioned, empty pane: printed lines and cancels are dropped.
#pragma once

#include "LibMfc/DockedPane.h"
#include "LibPlatform/CString.h"

namespace MFC {

class MFCMainFrameMDI;

class DocPaneCommand : public DockedPane {
 public:
  DocPaneCommand(MFCMainFrameMDI* frame, const CString& caption);

  // Prints the text as one line of the command output.
  void Print(const CString& text);
  // Clears the input line and echoes the cancel text.
  void Cancel();
};

}  // namespace MFC
