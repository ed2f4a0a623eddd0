// The command manager: the current command and query, answers from picks and cursor moves, and the run of a
// command object with a clean-up on every exit.
#include "LibCommand/CommandMgr.h"

#include <exception>

#include "Lib3d/Base/Assert.h"
#include "LibCommand/CommandA.h"
#include "LibCommand/CommandInputIF.h"
#include "LibCommand/CommandMgrIFFrm.h"
#include "LibCommand/CommandMgrIFView.h"
#include "LibCommand/QueryKinds.h"
#include "LibCommand/QuerySelect.h"

namespace COMMAND {

CommandMgr::CommandMgr(std::unique_ptr<XMLIF::Element> table, CommandMgrIFFrm* frame, CommandMgrIFDoc* document,
                       CommandMgrIFView* view)
    : m_table(std::move(table)), m_pFrame(frame), m_pDocument(document), m_pView(view) {
  GE3D_ASSERT(frame != nullptr && document != nullptr && view != nullptr);
  if (m_table) m_defs = ReadCommandDefs(m_table->FindElement(L"CommandMgr"));
}

CommandMgr::~CommandMgr() = default;

void CommandMgr::SetCurrentQuery(Query* query) {
  if (m_pCurrentQuery != nullptr) m_pCurrentQuery->OnDeactivate();
  m_pCurrentQuery = query;
  if (query == nullptr) return;
  if (dynamic_cast<QuerySelect*>(query) != nullptr) SetQuerySelectFromPick();
  query->OnActivate();
}

int CommandMgr::SetQueryPoint3d(const GE3D::Point3d& point, const std::vector<ABSTRUCT::OBJECT*>& picked) {
  auto* query = dynamic_cast<QueryPoint3d*>(m_pCurrentQuery);
  if (query == nullptr || m_pCurrentCommand == nullptr) return 0;
  return m_pCurrentCommand->SetQueryPoint3d(query, point, picked);
}

int CommandMgr::SetQuerySelectFromPick() {
  auto* query = dynamic_cast<QuerySelect*>(m_pCurrentQuery);
  if (query == nullptr || m_pCurrentCommand == nullptr) return 0;
  const int result = m_pCurrentCommand->SetQuerySelect(query);
  if (result == 0) query->SetAnswered(false);
  return result;
}

int CommandMgr::SetCursorPoint3d(const GE3D::Point3d& cursor) {
  auto* query = dynamic_cast<QueryPoint3d*>(m_pCurrentQuery);
  if (query == nullptr || m_pCurrentCommand == nullptr) return 0;
  query->SetCursor(cursor);
  m_pCurrentCommand->UpdatePreview(query);
  return 1;
}

int CommandMgr::RunCommandObject(std::unique_ptr<CommandA> command, const std::vector<PSET::Property*>& parameters) {
  GE3D_ASSERT(command != nullptr && command->GetCommandMgr() == this);
  // A command started inside another's wait: the waiting one gets the floor back when this run ends.
  CommandA* const outerCommand = m_pCurrentCommand;
  Query* const outerQuery = m_pCurrentQuery;
  const int outerDepth = m_actionDepth;
  // Started by the outer command's action (it waits for no answer) or from outside any action.
  m_actionDepth = outerCommand != nullptr && outerQuery == nullptr ? outerDepth + 1 : 1;
  m_pCurrentCommand = command.get();
  int result = 0;
  try {
    result = command->Run(parameters);
  } catch (...) {
    // The run's own exception goes on to the caller; a failure of the clean-up must not replace it.
    try {
      EndRun(std::move(command), outerCommand, outerQuery, outerDepth);
    } catch (...) {
    }
    throw;
  }
  const bool cancelled = command->IsCancelled();
  EndRun(std::move(command), outerCommand, outerQuery, outerDepth);
  m_lastRunCancelled = cancelled;
  return result;
}

void CommandMgr::EndRun(std::unique_ptr<CommandA> command, CommandA* outerCommand, Query* outerQuery, int outerDepth) {
  if (m_pCurrentQuery != nullptr) m_pCurrentQuery->OnDeactivate();
  m_pCurrentQuery = nullptr;
  m_pCurrentCommand = nullptr;
  m_actionDepth = outerDepth;
  // The remaining steps run even when one of them throws; the first failure is passed on afterwards.
  std::exception_ptr failure;
  const auto step = [&failure](auto&& action) {
    try {
      action();
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  };
  step([this] { m_pView->SetRubberBands({}); });
  step([this, &command] { m_pFrame->OnCommandEnd(command.get()); });
  step([this] {
    if (m_pInput != nullptr) m_pInput->Idle();
  });
  command.reset();
  if (outerCommand != nullptr) {
    m_pCurrentCommand = outerCommand;
    m_pCurrentQuery = outerQuery;
    if (outerQuery != nullptr) {
      step([outerQuery] { outerQuery->OnActivate(); });
      step([this, outerQuery] { m_pFrame->OnQueryStart(outerQuery); });
    }
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace COMMAND
