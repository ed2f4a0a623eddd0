// The runner with scripted input: prompts, waits, parameters, selection, Escape, quit, failures and commands
// started while another waits; the manager's clean-up after every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Lib3d/Base/Exception.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "LibCommand/QueryKinds.h"
#include "LibCommand/QuerySelect.h"
#include "TestCommand.h"

namespace COMMAND {
namespace {

// Whole command runs are driven through CommandMgr here, with scripted steps in the place of a
// user. A test builds the query chain on the command with Add, queues the steps (typed lines,
// cursor moves, ends of picks, Escape, quit) and then calls Run, which hands the command over to
// the manager. What happened is read from the hosts' log, the input's counters and CommandOutcome,
// which outlives the command. Answers have to be copied out inside m_onQueryEnd, because the
// queries are destroyed with their command. The pointer test at the end builds a new fixture for
// each of its cases instead of sharing this one.
class Runner : public ::testing::Test {
 protected:
  // The order of these members matters: MakeCommand needs the manager in the fixture and a live
  // outcome, and a command that was never run still writes to the outcome from its destructor, so
  // both must be declared before it.
  CommandFixture fixture;
  CommandOutcome outcome;
  std::unique_ptr<TestCommand> command = fixture.MakeCommand(outcome);
  // A reference, not a copy, so that lines written during a run are seen through it afterwards.
  HostLog& log = fixture.hosts.log;

  // Moves the command away, so this member is null afterwards and a test can run it only once. A
  // test that needs the command's address must take it before the call. Exceptions of the run pass
  // through to the test.
  int Run(const std::vector<PSET::Property*>& parameters = {}) {
    return fixture.mgr.RunCommandObject(std::move(command), parameters);
  }
  // The manager holds nothing after a run, and the command is gone.
  void ExpectCleanedUp() {
    EXPECT_EQ(fixture.mgr.GetCurrentCommand(), nullptr);
    EXPECT_EQ(fixture.mgr.GetCurrentQuery(), nullptr);
    EXPECT_TRUE(outcome.destroyed);
    // Guards the index below: size() is unsigned, so size() - 2 on a shorter log would wrap round
    // to a huge number. A failure here leaves only this helper, not the test that called it.
    ASSERT_GE(log.size(), 2u);
    // The order is part of the check: the rubber bands are switched off before the frame hears
    // that the command has ended.
    EXPECT_EQ(log[log.size() - 2], L"SetRubberBands 0");
    EXPECT_EQ(log.back(), L"OnCommandEnd");
  }
  // Counts entries equal to the whole line, so the event name and the full prompt must both be
  // given.
  size_t Count(const std::wstring& line) const { return static_cast<size_t>(std::count(log.begin(), log.end(), line)); }
};

TEST_F(Runner, WithoutQueriesGoesStraightToTheAction) {
  Run();
  EXPECT_EQ(outcome.queryEndCount, 1);
  EXPECT_EQ(log, (HostLog{L"OnCommandStart", L"SetRubberBands 0", L"OnCommandEnd"}));
  EXPECT_EQ(fixture.input.GetWaitCount(), 0);
  // One idle pass is expected for the run although nothing was waited for.
  EXPECT_EQ(fixture.input.GetIdleCount(), 1);
  ExpectCleanedUp();
}

TEST_F(Runner, ParametersThatAnswerEveryQueryNeedNoPromptAndNoWait) {
  auto* width = command->Add<QueryReal>(L"Width.");
  auto* name = command->Add<QueryStr>(L"Name.");
  double widthSeen = 0;
  CString nameSeen;
  // Runs while the chain still exists; after Run the pointers width and name would dangle.
  command->m_onQueryEnd = [&] {
    widthSeen = width->GetValue();
    nameSeen = name->GetValue();
  };
  PSET::PropertyReal w(nullptr, L"", 2.5);
  PSET::PropertyStr n(nullptr, L"", L"Slab");
  Run({&w, &n});
  EXPECT_EQ(outcome.queryEndCount, 1);
  EXPECT_EQ(widthSeen, 2.5);
  EXPECT_EQ(nameSeen, CString(L"Slab"));
  // The log is compared as a whole, so a stray OnQueryStart or PrintPrompt for either query would
  // fail here.
  EXPECT_EQ(log, (HostLog{L"OnCommandStart", L"SetRubberBands 0", L"OnCommandEnd"}));
  EXPECT_EQ(fixture.input.GetWaitCount(), 0);
}

TEST_F(Runner, APromptForEachQueryWhenOnlyTheSecondOfThreeIsGiven) {
  command->Add<QueryInt>(L"One.");
  command->Add<QueryInt>(L"Two.");
  auto* three = command->Add<QueryInt>(L"Three.");
  int threeSeen = 0;
  command->m_onQueryEnd = [&] { threeSeen = three->GetValue(); };
  // Only two lines for three queries: "1" answers the first and "3" the third, since the parameter
  // 2 answers the second. Had the second taken a line, the third would have found the script
  // empty.
  fixture.input.Type(L"1").Type(L"3");
  // A real does not answer the integer query in its place: the first query is still asked, and the
  // integer behind it still reaches the second query.
  PSET::PropertyReal wrong(nullptr, L"", 0.5);
  PSET::PropertyInt two(nullptr, L"", 2);
  Run({&wrong, &two});
  EXPECT_EQ(outcome.queryEndCount, 1);
  EXPECT_EQ(threeSeen, 3);
  EXPECT_EQ(log, (HostLog{L"OnCommandStart", L"OnQueryStart One.", L"PrintPrompt One.", L"OnQueryEnd One.",
                          L"OnQueryStart Two.", L"PrintPrompt Two.", L"OnQueryEnd Two.", L"OnQueryStart Three.",
                          L"PrintPrompt Three.", L"OnQueryEnd Three.", L"SetRubberBands 0", L"OnCommandEnd"}));
  EXPECT_EQ(fixture.input.GetWaitCount(), 3);  // the second passed one round without a step
  EXPECT_EQ(fixture.input.GetStepsLeft(), 0u);
}

// What is chosen already is not asked for: no prompt, no wait.
TEST_F(Runner, ASelectionQueryIsAnsweredAtOnceFromTheDocumentSelectionWithoutItsPrompt) {
  ABSTRUCT::OBJECT wall;
  // Set before the run starts, so the query finds its answer without any step; the script is
  // empty, and a wait would throw.
  fixture.hosts.document.m_selection = {&wall};
  auto* select = command->Add<QuerySelect>(L"Select the object to delete in the view.");
  std::vector<ABSTRUCT::OBJECT*> seen;
  command->m_onQueryEnd = [&] { seen = select->GetObjects(); };
  Run();
  EXPECT_EQ(seen, std::vector<ABSTRUCT::OBJECT*>{&wall});
  EXPECT_EQ(Count(L"PrintPrompt Select the object to delete in the view."), 0u);
  EXPECT_EQ(Count(L"OnQueryStart Select the object to delete in the view."), 0u);
  EXPECT_EQ(fixture.input.GetWaitCount(), 0);
}

TEST_F(Runner, ASelectionQueryWithNothingSelectedWaitsForTheEndOfAPick) {
  ABSTRUCT::OBJECT column;
  auto* select = command->Add<QuerySelect>(L"Select.");
  // The typed line stands for the user clicking an object: no query takes it.
  fixture.input.SetLineHandler([&](const CString&) { fixture.hosts.document.m_selection = {&column}; });
  // The first EndPick comes with an empty selection and must not answer the query. The typed line
  // then fills the selection through the handler, and the second EndPick finishes the query. No
  // step left over proves that the first one did not end the run early.
  fixture.input.EndPick().Type(L"click").EndPick();
  std::vector<ABSTRUCT::OBJECT*> seen;
  command->m_onQueryEnd = [&] { seen = select->GetObjects(); };
  Run();
  EXPECT_EQ(seen, std::vector<ABSTRUCT::OBJECT*>{&column});
  EXPECT_EQ(fixture.input.GetStepsLeft(), 0u);
}

TEST_F(Runner, EscapeCancelsWithoutTheAction) {
  command->Add<QueryPoint3d>(L"Input point.");
  command->Add<QueryPoint3d>(L"Input point.");
  // The point answers the first query, so Escape arrives while the second one waits. Both share
  // one prompt text, which is why two prompts are counted below.
  fixture.input.Type(L"0,0,0").Escape();
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(outcome.cancelCount, 1);
  EXPECT_EQ(outcome.queryEndCount, 0);
  EXPECT_EQ(Count(L"PrintPrompt Input point."), 2u);
  ExpectCleanedUp();
  // The manager tells the cancelled run from one that ended, whose result may be 1 as well.
  EXPECT_TRUE(fixture.mgr.IsLastRunCancelled());
  CommandOutcome next;
  std::unique_ptr<TestCommand> ending = fixture.MakeCommand(next);
  ending->Add<QueryPoint3d>(L"Input point.");
  // A second run on the same manager: its ordinary end has to clear the cancelled state that the
  // Escape left behind.
  fixture.input.Type(L"0,0,0");
  fixture.mgr.RunCommandObject(std::move(ending), {});
  EXPECT_EQ(next.queryEndCount, 1);
  EXPECT_FALSE(fixture.mgr.IsLastRunCancelled());
}

TEST_F(Runner, QuitCancelsAndIsPostedAgain) {
  command->Add<QueryInt>(L"One.");
  command->Add<QueryInt>(L"Two.");
  // Quit comes at the first wait, so the second query must never be prompted. The wait uses the
  // quit up, hence the count of one posted again, which keeps it available outside the run.
  fixture.input.Quit();
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(outcome.cancelCount, 1);
  EXPECT_EQ(outcome.queryEndCount, 0);
  EXPECT_EQ(fixture.input.GetQuitPostedCount(), 1);
  EXPECT_EQ(Count(L"PrintPrompt Two."), 0u);
  ExpectCleanedUp();
  EXPECT_TRUE(fixture.mgr.IsLastRunCancelled());
}

TEST_F(Runner, AFailingActionIsCleanedUpAndRethrown) {
  command->Add<QueryInt>(L"One.");
  // Thrown from inside QueryEnd, so the exception has to pass through the manager, which must
  // clean up on the way out and let it go on to the caller.
  command->m_onQueryEnd = [] { throw GE3D::Exception(L"broken"); };
  fixture.input.Type(L"1");
  try {
    Run();
    // Reached only when Run returns normally. The failure is recorded and the test left; nothing
    // is thrown that the handler below could catch.
    FAIL() << "no exception";
  } catch (const GE3D::Exception& e) {
    EXPECT_EQ(e.GetMessage(), CString(L"broken"));
  }
  ExpectCleanedUp();
  // The idle pass takes place even though the action threw.
  EXPECT_EQ(fixture.input.GetIdleCount(), 1);
}

TEST_F(Runner, AnEmptyScriptFailsInsteadOfBlocking) {
  command->Add<QueryInt>(L"One.");
  // With no step left, the scripted input throws where a real one would go on waiting, so a script
  // that is too short shows up as a failure and not as a hang. The clean-up holds for this way out
  // too.
  EXPECT_THROW(Run(), ScriptExhausted);
  ExpectCleanedUp();
}

TEST_F(Runner, AnErrorOfAStepIsPrintedAndTheWaitGoesOn) {
  command->Add<QueryPoint3d>(L"First.")->SetValue(GE3D::Point3d(1, 1, 1));
  auto* second = command->Add<QueryPoint3d>(L"Second.");
  // The first query was answered in advance; the second gets a distance while the cursor is on the first point.
  fixture.input.Move(GE3D::Point3d(1, 1, 1)).Type(L"10").Move(GE3D::Point3d(1, 1, 3)).Type(L"10");
  double zSeen = 0;
  command->m_onQueryEnd = [&] { zSeen = second->GetValue().z; };
  Run();
  EXPECT_EQ(fixture.input.GetErrors().size(), 1u);
  EXPECT_EQ(zSeen, 11.0);
  EXPECT_EQ(outcome.queryEndCount, 1);
}

TEST_F(Runner, ACommandStartedWhileAnotherWaitsGivesTheFloorBack) {
  auto* outerPoint = command->Add<QueryPoint3d>(L"Outer point.");
  // Taken before Run moves the command away; it is only compared later, never used to reach the
  // object.
  TestCommand* outer = command.get();
  CommandOutcome innerOutcome;
  Query* currentAfterInner = nullptr;
  CommandA* commandAfterInner = nullptr;
  // A typed line that the point query refuses is run as a command, as the frame does.
  int innerDepth = -1;
  fixture.input.SetLineHandler([&](const CString&) {
    auto inner = fixture.MakeCommand(innerOutcome);
    inner->Add<QueryInt>(L"Inner value.");
    // Read inside the inner action, the only moment at which the inner command counts towards the
    // depth.
    inner->m_onQueryEnd = [&] { innerDepth = fixture.mgr.GetActionDepth(); };
    // This nested run takes its own steps from the same script and returns before the outer wait
    // goes on, so the two reads below see what the manager restored.
    fixture.mgr.RunCommandObject(std::move(inner), {});
    currentAfterInner = fixture.mgr.GetCurrentQuery();
    commandAfterInner = fixture.mgr.GetCurrentCommand();
  });
  // The outer point query refuses "inner", which starts the inner command from the handler; "5" is
  // taken by the inner query during the nested run; "1,2,3" then answers the outer query, giving z
  // = 3.
  fixture.input.Type(L"inner").Type(L"5").Type(L"1,2,3");
  double outerZ = 0;
  command->m_onQueryEnd = [&] { outerZ = outerPoint->GetValue().z; };
  Run();
  EXPECT_EQ(innerOutcome.queryEndCount, 1);
  EXPECT_TRUE(innerOutcome.destroyed);
  EXPECT_EQ(currentAfterInner, outerPoint);
  EXPECT_EQ(commandAfterInner, outer);
  EXPECT_EQ(outcome.queryEndCount, 1);
  EXPECT_EQ(outerZ, 3.0);
  EXPECT_EQ(innerDepth, 1) << "a command typed during a wait is not run by the waiting command's action";
  // The outer prompt is shown again once the inner command has ended.
  const auto innerEnd = std::find(log.begin(), log.end(), L"OnQueryEnd Inner value.");
  // Without a match the search and the subtraction below would start from the end of the log and
  // mean nothing.
  ASSERT_NE(innerEnd, log.end());
  // Searching from the inner end skips the first showing of the outer prompt. The distance is 3
  // because the inner command's SetRubberBands 0 and OnCommandEnd come between, at 1 and 2.
  EXPECT_EQ(std::find(innerEnd, log.end(), L"OnQueryStart Outer point.") - innerEnd, 3);
  ExpectCleanedUp();
}

// A command's action that lets the user start operations of his own (a modal window's) runs them in a
// UserOperations scope: each counts as started from outside any action, and the depth is the action's again after.
TEST_F(Runner, UserOperationsStartedInAnActionRunAsOutermostCommands) {
  CommandOutcome innerOutcome;
  CommandOutcome innermostOutcome;
  std::vector<int> depths;  // outer, inner, innermost, outer again
  command->m_onQueryEnd = [&] {
    depths.push_back(fixture.mgr.GetActionDepth());
    {
      // The scope lasts until the closing brace, so the object needs a name: an unnamed temporary
      // would end at once, before the inner command runs.
      const CommandMgr::UserOperations operations(fixture.mgr);
      auto inner = fixture.MakeCommand(innerOutcome);
      inner->m_onQueryEnd = [&] {
        depths.push_back(fixture.mgr.GetActionDepth());
        auto innermost = fixture.MakeCommand(innermostOutcome);
        innermost->m_onQueryEnd = [&] { depths.push_back(fixture.mgr.GetActionDepth()); };
        fixture.mgr.RunCommandObject(std::move(innermost), {});
      };
      fixture.mgr.RunCommandObject(std::move(inner), {});
    }
    // Read after the scope has closed, to show that the outer action's own depth is back.
    depths.push_back(fixture.mgr.GetActionDepth());
  };
  Run();
  EXPECT_EQ(innerOutcome.queryEndCount, 1);
  EXPECT_EQ(innermostOutcome.queryEndCount, 1);
  // The outer action runs at 1. Within the scope counting starts afresh, so the inner command is
  // at 1 again, and the innermost, started from the inner action without a scope of its own, is at
  // 2.
  EXPECT_EQ(depths, (std::vector<int>{1, 1, 2, 1}));
  EXPECT_EQ(fixture.mgr.GetActionDepth(), 0);
  ExpectCleanedUp();
}

TEST_F(Runner, ACommandRunFromAnActionLeavesTheOuterCommandCurrent) {
  CommandOutcome innerOutcome;
  CommandOutcome innermostOutcome;
  CommandA* currentAfterInner = nullptr;
  std::vector<int> depths;  // outer, inner, innermost, outer again
  command->m_onQueryEnd = [&] {
    depths.push_back(fixture.mgr.GetActionDepth());
    auto inner = fixture.MakeCommand(innerOutcome);
    inner->m_onQueryEnd = [&] {
      depths.push_back(fixture.mgr.GetActionDepth());
      auto innermost = fixture.MakeCommand(innermostOutcome);
      innermost->m_onQueryEnd = [&] { depths.push_back(fixture.mgr.GetActionDepth()); };
      fixture.mgr.RunCommandObject(std::move(innermost), {});
    };
    fixture.mgr.RunCommandObject(std::move(inner), {});
    // Read while the outer action still runs: the end of the inner command must make the outer one
    // current again, not leave the manager with none.
    currentAfterInner = fixture.mgr.GetCurrentCommand();
    depths.push_back(fixture.mgr.GetActionDepth());
  };
  TestCommand* outer = command.get();
  EXPECT_EQ(fixture.mgr.GetActionDepth(), 0);
  Run();
  EXPECT_EQ(innerOutcome.queryEndCount, 1);
  EXPECT_EQ(currentAfterInner, outer);
  // The same nesting as in the test before but without the scope, so each command started from an
  // action adds one: 1, 2, 3, then 1 again in the outer action.
  EXPECT_EQ(depths, (std::vector<int>{1, 2, 3, 1}));
  EXPECT_EQ(fixture.mgr.GetActionDepth(), 0);
  ExpectCleanedUp();
}

// A pointer query is never asked (nobody can type an address): given by a parameter it is answered; not given, it
// is answered null when its command allows that, else the command is refused before any prompt or wait.
TEST(RunnerPointers, APointerNobodyGaveIsNullWhereAllowedElseTheCommandIsRefusedAtOnce) {
  struct Case {
    const char* name;
    bool given;
    bool nullAllowed;
    bool refused;
  };
  const Case cases[] = {
      {"given", true, false, false},
      {"not given, null allowed", false, true, false},
      {"not given, needed", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandFixture fixture;
    CommandOutcome outcome;
    std::unique_ptr<TestCommand> command = fixture.MakeCommand(outcome);
    // Answered by a parameter in all cases, so the pointer query alone decides whether the command
    // may run.
    command->Add<QueryBool>(L"Expand?");
    auto* window = command->Add<QueryPtr>(L"Window?");
    if (c.nullAllowed) window->AllowNull();
    // Starts as an address that is neither null nor the target, so a null seen afterwards can only
    // have been written by the action.
    void* seen = &fixture;
    command->m_onQueryEnd = [&] { seen = window->GetValue(); };
    int target = 0;
    PSET::PropertyBool expand(nullptr, L"", true);
    PSET::PropertyPtr pointer(nullptr, L"", &target);
    std::vector<PSET::Property*> parameters{&expand};
    if (c.given) parameters.push_back(&pointer);
    if (c.refused) {
      try {
        fixture.mgr.RunCommandObject(std::move(command), parameters);
        // Records the failure without leaving the test, so the checks after the branch still run
        // for this case.
        ADD_FAILURE() << "not refused";
      } catch (const GE3D::Exception& e) {
        // The message names the query by its prompt, which tells the user what was not given.
        EXPECT_EQ(e.GetMessage(),
                  CString(L"The command is not run: it needs \"Window?\", an object that only the menu or program "
                          L"starting it can give, and was not given it. Start it from its menu."));
      }
      EXPECT_EQ(outcome.queryEndCount, 0);
    } else {
      fixture.mgr.RunCommandObject(std::move(command), parameters);
      EXPECT_EQ(outcome.queryEndCount, 1);
      EXPECT_EQ(seen, c.given ? static_cast<void*>(&target) : nullptr);
    }
    // Holds for the refused case as well: the refusal comes before the first wait.
    EXPECT_EQ(fixture.input.GetWaitCount(), 0) << "nothing waits for a person";
    EXPECT_TRUE(outcome.destroyed);
    EXPECT_EQ(fixture.mgr.GetCurrentCommand(), nullptr);
  }
}

}  // namespace
}  // namespace COMMAND
