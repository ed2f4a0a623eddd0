// Running commands by name through the application's command manager: the editing guard, the echo, the checks
// of the name, the factory's rows and the manager's state after every kind of end.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "App/VelaException.h"
#include "CommandsTestSupport.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "LibCommand/CommandMgrIFFrm.h"
#include "LibPlatform/TextConv.h"
#include "LibPlatform/Unattended.h"

namespace {

using Log = COMMAND::HostLog;

using VelaCommandMgrRun = CommandsTest;

TEST_F(VelaCommandMgrRun, EchoesTheNameFirstThenRunsTheCommand) {
  BuildTestCommand([](TestCommand& command) { command.Add<COMMAND::QueryPoint3d>(L"Input point."); });
  m_context.NewDocument();
  m_input.Type(L"1,2,3");
  m_mgr.RunCommand(L"Dist", {});
  // The echo shows the name as it was typed, while the factory is given the command name found for
  // it, _CmdViewDist.
  EXPECT_EQ(m_hosts.log,
            (Log{L"CommandPane Dist", L"OnCommandStart", L"OnQueryStart Input point.", L"PrintPrompt Input point.",
                 L"OnQueryEnd Input point.", L"SetRubberBands 0", L"OnCommandEnd", L"SetRubberBands 0"}));
  EXPECT_EQ(m_built, (std::vector<CString>{L"_CmdViewDist"}));
  ASSERT_EQ(m_outcome.points.size(), 1u);
  EXPECT_TRUE(m_outcome.points[0].isEqualTo(GE3D::Point3d(1, 2, 3)));
  EXPECT_EQ(m_outcome.destroyedCount, 1);
  EXPECT_TRUE(IsClean());
}

TEST_F(VelaCommandMgrRun, AnUnknownNameIsEchoedAndNotFound) {
  // The name fails at the alias lookup. A name that is known but has no row in the factory gets a
  // different sentence, with the full command name in quotes.
  EXPECT_EQ(Thrown<VelaNotFoundCommand>([&] { m_mgr.RunCommand(L"Foo", {}); }), L"There's no Foo.");
  EXPECT_EQ(m_hosts.log, Log{L"CommandPane Foo"});
}

TEST_F(VelaCommandMgrRun, ADocumentCommandNeedsAnOpenDocument) {
  BuildTestCommand();
  // No document has been opened in this test. The check comes after the echo but before the
  // factory, so the pane shows both names while nothing is built.
  EXPECT_EQ(Thrown<VelaCommandNotOpenDocument>([&] { m_mgr.RunCommand(L"ID", {}); }), L"Please open document.");
  EXPECT_EQ(Thrown<VelaCommandNotOpenDocument>([&] { m_mgr.RunCommand(L"_CmdUndo", {}); }), L"Please open document.");
  EXPECT_EQ(m_hosts.log, (Log{L"CommandPane ID", L"CommandPane _CmdUndo"}));
  EXPECT_TRUE(m_built.empty());
  // An application command runs without one.
  m_mgr.RunCommand(L"var", {});
  EXPECT_EQ(m_outcome.queryEndCount, 1);
}

TEST_F(VelaCommandMgrRun, ANameWithoutARowIsACommandThatDoesNotExist) {
  EXPECT_EQ(Thrown<VelaNotFoundCommand>([&] { m_mgr.RunCommand(L"FileNew", {}); }),
            L"There's no \"_CmdFileNew\" Command.");
  EXPECT_EQ(m_hosts.log, Log{L"CommandPane FileNew"});
}

TEST_F(VelaCommandMgrRun, TheFactoryComparesNamesIgnoringCase) {
  BuildTestCommand();
  m_context.NewDocument();
  m_mgr.RunCommand(L"_cmdundo", {});
  m_mgr.RunCommand(L"VAR", {});
  // A full command name reaches the factory in the case it was typed in, whereas the alias VAR is
  // replaced by the table's own spelling.
  EXPECT_EQ(m_built, (std::vector<CString>{L"_cmdundo", L"_CmdVarList"}));
  EXPECT_EQ(m_outcome.queryEndCount, 2);
}

TEST_F(VelaCommandMgrRun, WhileAPropertyIsEditedNothingRunsAndNothingIsEchoed) {
  BuildTestCommand();
  m_context.m_propertyBeingEdited = true;
  // Without the edit these four would end in four ways: var runs, Foo is unknown, ID needs a
  // document and FileNew has no row. Silence for all of them shows that the guard comes before
  // every other check.
  for (const wchar_t* name : {L"var", L"Foo", L"ID", L"FileNew"}) EXPECT_NO_THROW(m_mgr.RunCommand(name, {})) << name;
  EXPECT_TRUE(m_hosts.log.empty());
  EXPECT_TRUE(m_context.GetCommandPane().empty());
  EXPECT_TRUE(m_built.empty());
}

// A program's call meets the same guard but is refused, never answered as if its command had run: with a sentence
// that names the command and says why (the pane's own, naming the edit, when a value was typed into it).
TEST_F(VelaCommandMgrRun, WhileAPropertyIsEditedAProgramsCommandIsRefused) {
  BuildTestCommand();
  m_context.NewDocument();
  m_context.m_propertyBeingEdited = true;
  // With this object in scope the guard throws, where the test before sees the same state answered
  // by doing nothing.
  PLATFORM::UnattendedCall call;
  for (const wchar_t* name : {L"var", L"_CmdUndo", L"_CmdUndoMark"}) {
    SCOPED_TRACE(PLATFORM::WideToUtf8(name));
    const std::wstring refusal = Thrown<VelaException>([&] { m_mgr.RunCommand(name, {}); });
    // The refusal must contain the name exactly as the caller gave it, alias or full name.
    EXPECT_NE(refusal.find(name), std::wstring::npos) << PLATFORM::WideToUtf8(refusal);
    EXPECT_NE(refusal.find(L"is being edited"), std::wstring::npos) << PLATFORM::WideToUtf8(refusal);
  }
  EXPECT_TRUE(m_hosts.log.empty());
  EXPECT_TRUE(m_built.empty());
}

TEST_F(VelaCommandMgrRun, ARowThatActsAtOnceRunsNoCommand) {
  m_context.NewDocument();
  m_mgr.RunCommand(L"_CmdRegen", {});
  EXPECT_EQ(m_built, std::vector<CString>{L"_CmdRegen"});
  // There is no OnCommandStart or OnCommandEnd: the row does its work inside the factory and hands
  // the manager no command to run.
  EXPECT_EQ(m_hosts.log, Log{L"CommandPane _CmdRegen"});
  EXPECT_TRUE(IsClean());
}

TEST_F(VelaCommandMgrRun, ParametersOfTheCallerAndOfTheRowAnswerTheQueries) {
  PSET::PropertyInt given(nullptr, L"", 7);
  // Set directly instead of through BuildTestCommand, because this builder needs the call object
  // to add a parameter.
  m_build = [this](VelaCommandFactory::Call& call) {
    // As a row adds the id of the selected instance when none was given.
    call.AddParameter(std::make_unique<PSET::PropertyInt>(nullptr, L"", 42));
    auto command = std::make_unique<TestCommand>(m_outcome);
    command->Add<COMMAND::QueryInt>(L"First id.");
    command->Add<COMMAND::QueryInt>(L"Second id.");
    return command;
  };
  std::vector<PSET::Property*> parameters{&given};
  m_mgr.RunCommand(L"var", parameters);
  // The caller's 7 comes first and answers the first query; the row's 42 is appended after it and
  // answers the second.
  EXPECT_EQ(m_outcome.ints, (std::vector<int>{7, 42}));
  EXPECT_EQ(From(m_hosts.log, L"PrintPrompt"), Log{});  // answered without a prompt
  // The row's extra parameter is not added to the caller's list, and the caller's own property,
  // which lives on this stack, is left alone.
  EXPECT_EQ(parameters, std::vector<PSET::Property*>{&given});
  EXPECT_EQ(given.GetValue(), 7);
}

// However a run ends, the manager is clean, the rubber bands are cleared and the frame hears OnCommandEnd.
struct EndCase {
  const char* name;
  std::function<void(COMMAND::ScriptedInput&)> script;
  // Whether RunCommand lets an exception out, be it from the action or from the input.
  bool throws;
  // Counts the calls of QueryEnd, so an action that throws still counts as one.
  int queryEnds;
  int cancels;
};

class VelaCommandMgrEnd : public CommandsTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(VelaCommandMgrEnd, LeavesTheManagerClean) {
  const EndCase& c = GetParam();
  BuildTestCommand([](TestCommand& command) {
    command.Add<COMMAND::QueryPoint3d>(L"First point.");
    command.Add<COMMAND::QueryPoint3d>(L"Second point.");
    command.m_onQueryEnd = [] { throw std::runtime_error("action failed"); };
  });
  // The builder is wrapped to remove the throwing action again. It captures a copy of the old
  // m_build, because calling the member from inside its own replacement would recurse without end.
  // The cast holds since BuildTestCommand makes a TestCommand.
  if (!c.throws)
    m_build = [this, build = m_build](VelaCommandFactory::Call& call) {
      auto command = build(call);
      static_cast<TestCommand&>(*command).m_onQueryEnd = nullptr;
      return command;
    };
  c.script(m_input);
  if (c.throws) {
    // The kind of exception is left open, as a failing action and an exhausted script throw
    // different ones.
    EXPECT_ANY_THROW(m_mgr.RunCommand(L"var", {}));
  } else {
    EXPECT_NO_THROW(m_mgr.RunCommand(L"var", {}));
  }
  EXPECT_TRUE(IsClean());
  EXPECT_EQ(m_outcome.queryEndCount, c.queryEnds);
  EXPECT_EQ(m_outcome.cancelCount, c.cancels);
  // Exactly one destruction also on the throwing paths: the command is neither leaked nor deleted
  // twice.
  EXPECT_EQ(m_outcome.destroyedCount, 1);
  // The manager's clean-up, then the command's own clearing as it goes.
  EXPECT_EQ(From(m_hosts.log, L"OnCommandEnd"), (Log{L"OnCommandEnd", L"SetRubberBands 0"}));
  // The scripts move no cursor, so no band is ever drawn and the first entry found is already the
  // clearing at the end of the run.
  EXPECT_EQ(From(m_hosts.log, L"SetRubberBands"), (Log{L"SetRubberBands 0", L"OnCommandEnd", L"SetRubberBands 0"}));
}

// Escape and Quit both arrive as a cancel. When the script runs out, the exception passes through
// with neither QueryEnd nor OnCancel called, yet the clean-up must be the same.
INSTANTIATE_TEST_SUITE_P(
    Ends, VelaCommandMgrEnd,
    ::testing::Values(
        EndCase{"Answered", [](COMMAND::ScriptedInput& in) { in.Type(L"0,0").Type(L"1,1"); }, false, 1, 0},
        EndCase{"Escape", [](COMMAND::ScriptedInput& in) { in.Type(L"0,0").Escape(); }, false, 0, 1},
        EndCase{"Quit", [](COMMAND::ScriptedInput& in) { in.Quit(); }, false, 0, 1},
        EndCase{"ActionThrows", [](COMMAND::ScriptedInput& in) { in.Type(L"0,0").Type(L"1,1"); }, true, 1, 0},
        EndCase{"ScriptRunsOut", [](COMMAND::ScriptedInput& in) { in.Type(L"0,0"); }, true, 0, 0}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// Built without the fixture, so the names go through a plain VelaCommandMgr and no test command
// can take their place.
TEST(VelaCommandMgrApplication, NamesOfTheTableWithoutACommandDoNotExist) {
  COMMAND::RecordingHosts hosts;
  VelaTestContext context;
  VelaCommandMgr mgr(&hosts.frame, &hosts.document, &hosts.view);
  context.NewDocument();
  for (const wchar_t* name : {L"FileNew", L"_CmdFileSaveAs"}) {
    EXPECT_EQ(Thrown<VelaNotFoundCommand>([&] { mgr.RunCommand(name, {}); }),
              L"There's no \"" + mgr.GetNameFromAlias(name).Str() + L"\" Command.");
  }
  // Both names are echoed as typed before they are refused, so a failed command still leaves its
  // trace in the pane.
  EXPECT_EQ(context.GetCommandPaneText(), L"FileNew\n_CmdFileSaveAs");
}

}  // namespace
