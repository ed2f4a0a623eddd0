// A command for the tests: its chain is built by the test, and it notes whether its action or its
// cancellation ran, with the answers its action saw.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>

#include "LibCommand/CommandA.h"
#include "LibCommand/CommandInputIF.h"
#include "LibCommand/CommandMgr.h"
#include "LibCommand/Query.h"
#include "LibCommand/RecordingHosts.h"
#include "LibCommand/ScriptedInput.h"

namespace COMMAND {

struct CommandOutcome {
  int queryEndCount = 0;
  int cancelCount = 0;
  bool destroyed = false;
};

class TestCommand : public CommandA {
 public:
  TestCommand(CommandMgr* mgr, CommandOutcome& outcome) : CommandA(mgr), m_outcome(outcome) {}
  ~TestCommand() override { m_outcome.destroyed = true; }

  // Adds a query of kind Q behind the last one; returns it (owned by the chain).
  template <class Q, class... Args>
  Q* Add(const CString& prompt, Args&&... args) {
    auto* query = new Q(this, m_pLast, prompt, std::forward<Args>(args)...);
    if (!m_pHead) m_pHead.reset(query);
    m_pLast = query;
    return query;
  }

  Query* GetFirstQuery() override { return m_pHead.get(); }
  void OnCancel() override { ++m_outcome.cancelCount; }
  int QueryEnd() override {
    ++m_outcome.queryEndCount;
    if (m_onQueryEnd) m_onQueryEnd();
    return 0;
  }

  std::function<void()> m_onQueryEnd;  // runs inside QueryEnd (to throw, or to run another command)

 private:
  CommandOutcome& m_outcome;
  std::unique_ptr<Query> m_pHead;
  Query* m_pLast = nullptr;
};

// A manager over recording hosts with a scripted input, without a command table.
struct CommandFixture {
  RecordingHosts hosts;
  ScriptedInput input;
  CommandMgr mgr{nullptr, &hosts.frame, &hosts.document, &hosts.view};
  CommandFixture() { mgr.SetCommandInput(&input); }

  std::unique_ptr<TestCommand> MakeCommand(CommandOutcome& outcome) {
    return std::make_unique<TestCommand>(&mgr, outcome);
  }
};

}  // namespace COMMAND
