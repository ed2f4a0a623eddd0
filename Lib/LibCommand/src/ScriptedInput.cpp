// Command input from a script of steps.
#include "LibCommand/ScriptedInput.h"

#include "Lib3d/Base/Exception.h"
#include "LibCommand/CommandMgr.h"
#include "LibCommand/CommandMgrIFFrm.h"
#include "LibCommand/Query.h"

namespace COMMAND {

ScriptedInput& ScriptedInput::Add(Step step) {
  m_steps.push_back(std::move(step));
  return *this;
}

ScriptedInput& ScriptedInput::Type(const CString& line) { return Add({Step::kType, line, {}}); }
ScriptedInput& ScriptedInput::Move(const GE3D::Point3d& cursor) { return Add({Step::kMove, {}, cursor}); }
ScriptedInput& ScriptedInput::Pick(const GE3D::Point3d& point) { return Add({Step::kPick, {}, point}); }
ScriptedInput& ScriptedInput::EndPick() { return Add({Step::kEndPick, {}, {}}); }
ScriptedInput& ScriptedInput::Escape() { return Add({Step::kEscape, {}, {}}); }
ScriptedInput& ScriptedInput::Quit() { return Add({Step::kQuit, {}, {}}); }

// Uses up steps until the query is answered; a query answered beforehand takes none. Steps behind
// the one that answers stay queued for the next wait.
CommandInputIF::WaitEnd ScriptedInput::WaitForAnswer(CommandMgr& commandMgr, Query& query) {
  ++m_waitCount;
  while (!query.IsAnswered()) {
    // Thrown outside the try block below, so a script that runs dry ends the wait instead of being
    // noted in m_errors.
    if (m_steps.empty()) throw ScriptExhausted(query.GetPrompt());
    // Copied, because pop_front destroys the element that front refers to while Apply still needs
    // the step.
    const Step step = m_steps.front();
    m_steps.pop_front();
    if (step.kind == Step::kEscape) return kEscape;
    if (step.kind == Step::kQuit) {
      ++m_quitPosted;
      return kQuit;
    }
    try {
      Apply(commandMgr, step);
    } catch (const EXCEPTION::ExceptionA& e) {
      // As an event handler of the frame reports it: a line in the command pane; the wait goes on.
      m_errors.push_back(e.GetMessage());
      commandMgr.GetFrame()->PrintMessage(e.GetMessage());
    }
  }
  return kAnswered;
}

void ScriptedInput::Apply(CommandMgr& commandMgr, const Step& step) {
  switch (step.kind) {
    case Step::kType:
      // A result of 0 means that the query did not take the line; it then goes to the line handler
      // or, without one, is kept in m_linesNotTaken.
      if (commandMgr.SetQueryValueFromText(step.line) != 0) return;
      if (m_lineHandler) {
        m_lineHandler(step.line);
      } else {
        m_linesNotTaken.push_back(step.line);
      }
      return;
    case Step::kMove:
      commandMgr.SetCursorPoint3d(step.point);
      return;
    case Step::kPick:
      // The cursor goes to the point before the answer does, so the preview and the query's cursor
      // already hold the picked point when the query is answered.
      commandMgr.SetCursorPoint3d(step.point);
      commandMgr.SetQueryPoint3d(step.point, {});
      return;
    case Step::kEndPick:
      commandMgr.SetQuerySelectFromPick();
      return;
    case Step::kEscape:
    case Step::kQuit:
      return;  // handled by the wait
  }
}

}  // namespace COMMAND
