// What the command pane asks of its owner (the application's main frame): a line the user entered.
#pragma once

#include "LibPlatform/CString.h"

namespace CT {

class CommandPromptWndIF {
 public:
  // A line the user entered with Enter (possibly empty). The call may run a command that waits for further
  // input in a nested event loop, so the pane is entered again from inside it.
  virtual void CommandPromptWndIF_OnEnter(const CString& line) = 0;

 protected:
  ~CommandPromptWndIF() = default;
};

}  // namespace CT
