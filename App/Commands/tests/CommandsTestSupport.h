// Test support for the application's commands: a test context whose command pane shares the hosts' log, a
// manager over the program's command table with recording hosts and scripted input, commands for tests, and a
// manager over program rows and a model for the IFC edit commands.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "App/VelaCommandA.h"
#include "App/VelaCommandFactory.h"
#include "App/VelaCommandMgr.h"
#include "App/VelaErrorLadder.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaMVDoc.h"
#include "App/VelaTestContext.h"
#include "Lib3d/Util/DocUndoMgr.h"
#include "LibCommand/QueryKinds.h"
#include "LibCommand/RecordingHosts.h"
#include "LibCommand/ScriptedInput.h"
#include "LibPlatform/Environment.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"

// The command pane's lines join the hosts' log as "CommandPane <text>", so that the order of echo, prompts and
// notices can be read from one list.
class LoggingTestContext : public VelaTestContext {
 public:
  explicit LoggingTestContext(COMMAND::HostLog& log) : m_log(log) {}
  void PrintToCommandPane(const CString& text) override {
    VelaTestContext::PrintToCommandPane(text);
    m_log.push_back(L"CommandPane " + text.Str());
  }

 private:
  COMMAND::HostLog& m_log;
};

// The log from its first line that starts with the text; empty when no line does.
inline COMMAND::HostLog From(const COMMAND::HostLog& log, const std::wstring& start) {
  for (size_t i = 0; i < log.size(); ++i) {
    if (log[i].rfind(start, 0) == 0) return COMMAND::HostLog(log.begin() + static_cast<std::ptrdiff_t>(i), log.end());
  }
  return {};
}

// What the run threw: the message of the error of that class, or a note that nothing (or something else) was.
template <class E>
std::wstring Thrown(const std::function<void()>& run) {
  try {
    run();
  } catch (const E& e) {
    return e.GetMessage().Str();
  } catch (...) {
    return L"(another exception)";
  }
  return L"(nothing thrown)";
}

// What a test command saw.
struct TestOutcome {
  int queryEndCount = 0;
  int cancelCount = 0;
  int destroyedCount = 0;
  std::vector<GE3D::Point3d> points;  // the point answers QueryEnd read
  std::vector<int> ints;              // the integer answers QueryEnd read
};

// A built-in command for tests: the queries the test gives it, a note of its action, cancellation and
// destruction, and an optional extra action inside QueryEnd.
class TestCommand : public VelaCommandA {
 public:
  explicit TestCommand(TestOutcome& outcome) : m_outcome(outcome) {}
  ~TestCommand() override { ++m_outcome.destroyedCount; }

  // Adds a query of kind Q behind the last one (owned by the chain); returns it.
  template <class Q>
  Q* Add(const CString& prompt) {
    auto* query = new Q(this, m_pLast, prompt);
    if (!m_pHead) m_pHead.reset(query);
    m_pLast = query;
    return query;
  }

  COMMAND::Query* GetFirstQuery() override { return m_pHead.get(); }
  void OnCancel() override { ++m_outcome.cancelCount; }
  int QueryEnd() override {
    ++m_outcome.queryEndCount;
    for (COMMAND::Query* query = m_pHead.get(); query; query = query->GetNext()) {
      if (auto* point = dynamic_cast<COMMAND::QueryPoint3d*>(query)) m_outcome.points.push_back(point->GetValue());
      if (auto* number = dynamic_cast<COMMAND::QueryInt*>(query)) m_outcome.ints.push_back(number->GetValue());
    }
    if (m_onQueryEnd) m_onQueryEnd();
    return 0;
  }

  std::function<void()> m_onQueryEnd;

 private:
  TestOutcome& m_outcome;
  std::unique_ptr<COMMAND::Query> m_pHead;
  COMMAND::Query* m_pLast = nullptr;
};

// The application's context with a command manager over the program's table, recording hosts and a script.
// The factory has rows for a few names of the table; each row records the name it was called with and builds
// what the test's m_build gives (nothing: the row acted at once).
class CommandsTest : public ::testing::Test {
 protected:
  CommandsTest() : m_factory(Rows()), m_mgr(&m_hosts.frame, &m_hosts.document, &m_hosts.view, &m_factory) {
    m_mgr.SetCommandInput(&m_input);
    m_context.m_commandMgr = &m_mgr;
  }

  std::vector<VelaCommandFactory::Row> Rows() {
    std::vector<VelaCommandFactory::Row> rows;
    for (const wchar_t* name : {L"_CmdViewDist", L"_CmdUndo", L"_CmdVarList", L"_CmdRegen"}) {
      rows.push_back({name, [this](VelaCommandFactory::Call& call) -> std::unique_ptr<COMMAND::CommandA> {
                        m_built.push_back(call.GetName());
                        return m_build ? m_build(call) : nullptr;
                      }});
    }
    return rows;
  }

  // Has the rows build a test command with the queries that addQueries gives it.
  void BuildTestCommand(std::function<void(TestCommand&)> addQueries = {}) {
    m_build = [this, addQueries](VelaCommandFactory::Call&) {
      auto command = std::make_unique<TestCommand>(m_outcome);
      if (addQueries) addQueries(*command);
      return command;
    };
  }

  // The manager holds no command and no query.
  ::testing::AssertionResult IsClean() const {
    if (m_mgr.GetCurrentCommand() || m_mgr.GetCurrentQuery()) {
      return ::testing::AssertionFailure() << "the manager still holds a command or a query";
    }
    return ::testing::AssertionSuccess();
  }

  COMMAND::RecordingHosts m_hosts;
  LoggingTestContext m_context{m_hosts.log};
  COMMAND::ScriptedInput m_input;
  std::function<std::unique_ptr<COMMAND::CommandA>(VelaCommandFactory::Call&)> m_build;
  std::vector<CString> m_built;  // the names the rows were called with
  TestOutcome m_outcome;
  VelaCommandFactory m_factory;
  VelaCommandMgr m_mgr;
};

// The application's context with a command manager over the program's rows of the given names and the test's
// own rows, running what the access functions run through that manager, over a model of the tests' data folder.
class IfcCommandsTest : public ::testing::Test {
 protected:
  IfcCommandsTest(const std::vector<const wchar_t*>& programRows, std::vector<VelaCommandFactory::Row> ownRows = {})
      : m_factory(Rows(programRows, std::move(ownRows))),
        m_mgr(&m_hosts.frame, &m_hosts.document, &m_hosts.view, &m_factory) {
    m_mgr.SetCommandInput(&m_input);
    m_context.m_commandMgr = &m_mgr;
    m_context.m_commandHandler = [this](const CString& name, std::vector<PSET::Property*>& params) {
      m_mgr.RunCommand(name, params);
    };
  }

  // Opens the model of the tests' data folder as the active document.
  void Open(const char* fixture) {
    const auto path = std::filesystem::path(KESTREL_TEST_DATA_DIR) / fixture;
    ASSERT_NE(m_context.OpenDocument(PLATFORM::FromNativePath(path.string())), nullptr);
    m_model = GetSTPHelper();
    m_doc = GetActiveVelaMVDoc();
    ASSERT_NE(m_doc, nullptr);
  }

  // Runs the command as the frame does: what it throws is reported.
  void Run(const CString& name, std::vector<PSET::Property*> params = {}) {
    RunReportingErrors([&] { m_mgr.RunCommand(name, params); });
  }
  // The live instances of the type and its subtypes (all without a type).
  int Live(const wchar_t* type = nullptr) const {
    int count = 0;
    for (const auto& [sdai, instance] : m_model->GetDataInstMgr()->GetInstances())
      if (instance && !instance->IsDeleted() && (!type || instance->IsDerivedFrom(type))) ++count;
    return count;
  }
  std::size_t Units() const { return m_doc->GetUndoMgr()->GetUnits().size(); }

  COMMAND::RecordingHosts m_hosts;
  LoggingTestContext m_context{m_hosts.log};
  COMMAND::ScriptedInput m_input;
  VelaCommandFactory m_factory;
  VelaCommandMgr m_mgr;
  STPIF::STPHelper* m_model = nullptr;
  VelaMVDoc* m_doc = nullptr;

 private:
  static std::vector<VelaCommandFactory::Row> Rows(const std::vector<const wchar_t*>& names,
                                                   std::vector<VelaCommandFactory::Row> own) {
    for (const wchar_t* name : names) own.push_back(*GetVelaCommandFactory().Find(name));
    return own;
  }
};
