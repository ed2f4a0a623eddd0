// Command input from a script, for tests and batch runs: each wait takes the script's next steps (typed
// lines, cursor moves, picked points, ends of picks, Escape, quit) until the query is answered.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "Lib3d/Ge3d/Point3d.h"
#include "LibCommand/CommandInputIF.h"
#include "LibPlatform/CString.h"

namespace COMMAND {

// Thrown when a command waits and the script has no step left: a script that does not fit its command
// fails at once instead of blocking. Deliberately not one of the system's error classes, so that no
// user-level catch ladder swallows it.
class ScriptExhausted {
 public:
  explicit ScriptExhausted(CString prompt) : m_prompt(std::move(prompt)) {}
  const CString& GetPrompt() const { return m_prompt; }  // the prompt of the query that waited

 private:
  CString m_prompt;
};

class ScriptedInput : public CommandInputIF {
 public:
  // A line typed in the command pane: it answers the current query (CommandMgr::SetQueryValueFromText) or,
  // when the query does not take it, goes to the line handler as the frame runs such a line as a command.
  ScriptedInput& Type(const CString& line);
  // A cursor move in the view (CommandMgr::SetCursorPoint3d).
  ScriptedInput& Move(const GE3D::Point3d& cursor);
  // A point picked in the view, the cursor moved there first (CommandMgr::SetQueryPoint3d).
  ScriptedInput& Pick(const GE3D::Point3d& point);
  // The end of a pick in the view: Enter, a right click or a double click (CommandMgr::SetQuerySelectFromPick).
  ScriptedInput& EndPick();
  ScriptedInput& Escape();
  // The application is asked to quit; the request counts as posted again.
  ScriptedInput& Quit();

  // What becomes of a typed line that no query takes (the frame runs it as a command). Without a handler the
  // line is only kept in GetLinesNotTaken.
  void SetLineHandler(std::function<void(const CString&)> handler) { m_lineHandler = std::move(handler); }

  // Takes steps until the query is answered, Escape or quit; an answered query passes one round without
  // taking a step. The system's errors from a step are printed to the frame as an event handler reports them
  // and the wait goes on. Throws ScriptExhausted when a step is needed and none is left.
  WaitEnd WaitForAnswer(CommandMgr& commandMgr, Query& query) override;
  void Idle() override { ++m_idleCount; }

  size_t GetStepsLeft() const { return m_steps.size(); }
  int GetWaitCount() const { return m_waitCount; }         // waits begun
  int GetQuitPostedCount() const { return m_quitPosted; }  // quit requests posted again
  int GetIdleCount() const { return m_idleCount; }
  const std::vector<CString>& GetLinesNotTaken() const { return m_linesNotTaken; }
  const std::vector<CString>& GetErrors() const { return m_errors; }  // messages of the errors of steps

 private:
  struct Step {
    enum Kind { kType, kMove, kPick, kEndPick, kEscape, kQuit } kind;
    CString line;
    GE3D::Point3d point;
  };
  ScriptedInput& Add(Step step);
  // Carries out a step that is neither Escape nor quit.
  void Apply(CommandMgr& commandMgr, const Step& step);

  std::deque<Step> m_steps;
  std::function<void(const CString&)> m_lineHandler;
  std::vector<CString> m_linesNotTaken;
  std::vector<CString> m_errors;
  int m_waitCount = 0;
  int m_quitPosted = 0;
  int m_idleCount = 0;
};

}  // namespace COMMAND
