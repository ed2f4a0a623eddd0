// Undo, redo and the undo mark through the command manager: whole groups undone and redone with the views (their
// section planes made anew) and the properties pane refreshed after each; one undo step per command, also when the
// command runs another command that asks for a mark of its own.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "App/VelaCommandAppEditUndoRedo.h"
#include "App/VelaMVDoc.h"
#include "App/VelaMVViewIF.h"
#include "CommandsTestSupport.h"
#include "Lib3d/Util/UndoUnit.h"
#include "LibMfc/MFCView.h"

namespace {

// A change that notes its undo and redo.
class LoggedUnit : public UTIL::UndoUnit {
 public:
  LoggedUnit(std::vector<std::wstring>& log, std::wstring name) : m_log(log), m_name(std::move(name)) {}
  void Undo() override { m_log.push_back(L"undo " + m_name); }
  void Redo() override { m_log.push_back(L"redo " + m_name); }

 private:
  std::vector<std::wstring>& m_log;
  std::wstring m_name;
};

// A view of the document that counts how often it was told to make its section planes anew.
class PlaneCountingView : public MFC::MFCView, public VelaMVViewIF {
 public:
  explicit PlaneCountingView(VelaMVDoc* doc) { SetDocument(doc); }
  void VelaMVViewIF_SetSelectStateAll(int) override {}
  void VelaMVViewIF_SetSelectState(std::vector<STPIF::Instance*>, int) override {}
  void VelaMVViewIF_ActivateFrame(bool) override {}
  void VelaMVViewIF_RebuildClipPlanes() override { ++m_rebuilds; }
  int m_rebuilds = 0;
};

// The context counts the properties pane's refreshes.
class PaneCountingContext : public LoggingTestContext {
 public:
  using LoggingTestContext::LoggingTestContext;
  void UpdatePropertiesPane() override { ++m_paneUpdates; }
  int m_paneUpdates = 0;
};

class UndoCommands : public ::testing::Test {
 protected:
  UndoCommands() : m_factory(Rows()), m_mgr(&m_hosts.frame, &m_hosts.document, &m_hosts.view, &m_factory) {
    m_mgr.SetCommandInput(&m_input);
    m_context.m_commandMgr = &m_mgr;
    // What the application's access functions run goes through the manager, as in the program.
    m_context.m_commandHandler = [this](const CString& name, std::vector<PSET::Property*>& params) {
      m_mgr.RunCommand(name, params);
    };
    m_doc = m_context.NewDocument();
    m_context.SetActiveDocument(m_doc);
    m_view = std::make_unique<PlaneCountingView>(m_doc);
  }
  ~UndoCommands() override { m_view.reset(); }

  // The program's undo rows, and two names of the table that build commands running the test's actions.
  std::vector<VelaCommandFactory::Row> Rows() {
    std::vector<VelaCommandFactory::Row> rows;
    for (const wchar_t* name : {L"_CmdUndo", L"_CmdRedo", L"_CmdUndoMark"})
      rows.push_back(*GetVelaCommandFactory().Find(name));
    for (const wchar_t* name : {L"_CmdViewDist", L"_CmdVarList"}) {
      rows.push_back({name, [this, name](VelaCommandFactory::Call&) -> std::unique_ptr<COMMAND::CommandA> {
                        auto command = std::make_unique<TestCommand>(m_outcome);
                        command->m_onQueryEnd = m_actions[name];
                        return command;
                      }});
    }
    return rows;
  }

  void Change(const std::wstring& name) { m_doc->GetUndoMgr()->Add(new LoggedUnit(m_log, name)); }
  void Run(const CString& name) { m_mgr.RunCommand(name, {}); }
  int Current() const { return m_doc->GetUndoMgr()->GetCurrent(); }

  COMMAND::RecordingHosts m_hosts;
  PaneCountingContext m_context{m_hosts.log};
  COMMAND::ScriptedInput m_input;
  TestOutcome m_outcome;
  std::map<std::wstring, std::function<void()>> m_actions;
  VelaCommandFactory m_factory;
  VelaCommandMgr m_mgr;
  VelaMVDoc* m_doc = nullptr;
  std::unique_ptr<PlaneCountingView> m_view;
  std::vector<std::wstring> m_log;
};

// Units A, mark M1, B, C, mark M2, D: each undo takes one group back with its mark, each redo makes one group again
// up to the next mark; every undo and redo, also one with nothing to do, refreshes the views (section planes made
// anew) and the properties pane.
TEST_F(UndoCommands, StepOverWholeGroupsAndRefreshTheViewsAndThePane) {
  Change(L"A");
  Run(L"_CmdUndoMark");
  Change(L"B");
  Change(L"C");
  Run(L"_CmdUndoMark");
  Change(L"D");
  ASSERT_EQ(m_doc->GetUndoMgr()->GetUnits().size(), 6u);

  const struct {
    const wchar_t* command;
    std::vector<std::wstring> replayed;
    int current;
  } steps[] = {
      {L"_CmdUndo", {L"undo D"}, 3},
      {L"_CmdUndo", {L"undo C", L"undo B"}, 0},
      {L"_CmdRedo", {L"redo B", L"redo C"}, 3},
      {L"_CmdRedo", {L"redo D"}, 5},
      {L"_CmdRedo", {}, 5},
  };
  int refreshes = 0;
  for (const auto& step : steps) {
    m_log.clear();
    Run(step.command);
    ++refreshes;
    EXPECT_EQ(m_log, step.replayed) << step.command << " to " << step.current;
    EXPECT_EQ(Current(), step.current) << step.command;
    EXPECT_EQ(m_view->m_rebuilds, refreshes) << "the views' section planes follow the replay";
    EXPECT_EQ(m_context.m_paneUpdates, refreshes);
  }
  // A mark after an undo drops what could be redone.
  Run(L"_CmdUndo");
  Run(L"_CmdUndoMark");
  m_log.clear();
  Run(L"_CmdRedo");
  EXPECT_TRUE(m_log.empty());
}

// A command whose action marks, changes, and runs another command that marks and changes in its turn is one step:
// one undo takes both changes back, the earlier change stays.
TEST_F(UndoCommands, ACommandRunByAnotherCommandSetsNoMarkOfItsOwn) {
  Change(L"before");
  m_actions[L"_CmdVarList"] = [this] {
    Run(L"_CmdUndoMark");
    Change(L"inner");
  };
  m_actions[L"_CmdViewDist"] = [this] {
    Run(L"_CmdUndoMark");
    Change(L"outer");
    Run(L"_CmdVarList");
  };
  Run(L"_CmdViewDist");
  ASSERT_EQ(m_doc->GetUndoMgr()->GetUnits().size(), 4u) << "before, one mark, outer, inner";
  m_log.clear();
  Run(L"_CmdUndo");
  EXPECT_EQ(m_log, (std::vector<std::wstring>{L"undo inner", L"undo outer"}));
  EXPECT_EQ(Current(), 0);

  // Run by itself, the inner command marks as any command does.
  Run(L"_CmdVarList");
  EXPECT_EQ(m_doc->GetUndoMgr()->GetUnits().size(), 3u) << "before, a mark, inner";
  m_log.clear();
  Run(L"_CmdUndo");
  EXPECT_EQ(m_log, std::vector<std::wstring>{L"undo inner"});
}

}  // namespace
