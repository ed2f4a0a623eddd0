// What the command manager asks of the main frame: notices of commands and queries starting and ending,
// and lines for the command pane.
#pragma once

#include "LibPlatform/CString.h"

namespace COMMAND {

class CommandA;
class Query;

class CommandMgrIFFrm {
 public:
  virtual void OnCommandStart(CommandA* command) = 0;
  // The frame blanks its message bar.
  virtual void OnCommandEnd(CommandA* command) = 0;
  // The frame shows the query's prompt in its message bar.
  virtual void OnQueryStart(Query* query) = 0;
  virtual void OnQueryEnd(Query* query) = 0;
  // A line in the command pane; an empty text prints nothing.
  virtual void PrintMessage(const CString& text) = 0;
  // A prompt line in the command pane.
  virtual void PrintPrompt(const CString& text) = 0;
  virtual ~CommandMgrIFFrm() = default;
};

}  // namespace COMMAND
