// How a running command waits for its answers: a nested event loop in the program, a script in tests.
#pragma once

namespace COMMAND {

class CommandMgr;
class Query;

class CommandInputIF {
 public:
  // How a wait ended.
  enum WaitEnd : int {
    kAnswered = 0,  // the query is answered
    kEscape = 1,    // the user pressed Escape
    kQuit = 2,      // the application was asked to quit; the request has been posted again for its own loop
  };

  // Lets the application run (window events, typed lines, picks, commands started meanwhile) until the
  // manager's current query is answered, Escape is pressed or quit is requested. A query that is already
  // answered ends the wait after one round of the events that are waiting.
  virtual WaitEnd WaitForAnswer(CommandMgr& commandMgr, Query& query) = 0;
  // Lets the application do its idle work once (its idle handler until that wants no more).
  virtual void Idle() = 0;
  virtual ~CommandInputIF() = default;
};

}  // namespace COMMAND
