// How a running command waits in the program: a nested event loop that runs until the command's current query
// is answered, Escape is pressed or the application is asked to exit.
#pragma once

#include <functional>
#include <vector>

#include "LibCommand/CommandInputIF.h"

class CommandInputWx : public COMMAND::CommandInputIF {
 public:
  CommandInputWx();
  ~CommandInputWx() override;
  CommandInputWx(const CommandInputWx&) = delete;
  CommandInputWx& operator=(const CommandInputWx&) = delete;

  // Runs a nested event loop until the query is answered: windows, timers, typed lines, picks and commands
  // started meanwhile all run inside it. Each round handles the events that are waiting, then the idle work,
  // then sleeps until the next event, so an answered query ends the wait after one round. Escape pressed in any
  // window of the application ends the wait after the window with the focus has handled the key; Escape inside
  // a loop nested in this one (a modal dialog, a command started meanwhile) belongs to that loop. An exit request
  // taken while the command waits (TakeExitRequest) ends the wait as quit and is posted to the application again.
  WaitEnd WaitForAnswer(COMMAND::CommandMgr& commandMgr, COMMAND::Query& query) override;
  // The application's idle work, one round.
  void Idle() override;

  // For the application's exit request (its ExitMainLoop): while a command waits, the innermost wait takes the
  // request and true is returned; the request is made again once that wait has ended, so the application still
  // exits, after the command was cancelled. False when no command waits: the application exits as usual.
  bool TakeExitRequest();
  // The same for any request that must wait for the command's end (closing the main window): while a command
  // waits, the innermost wait ends as quit and true is returned; again runs once that wait has ended, however it
  // ended (an Escape or an answer that came first), and requests taken one after another all run, in order.
  bool TakeRequest(std::function<void()> again);
  // True while a command waits in this input.
  bool IsWaiting() const { return !m_waits.empty(); }

 private:
  class Wait;
  WaitEnd Pump(Wait& wait, COMMAND::Query& query);

  std::vector<Wait*> m_waits;  // the waits in progress, the innermost last; not owned
};
