// What the views and the frame ask of the manager: the current query and command, picked points, cursor
// moves with their preview, and ends of picks for selection queries.
#include <gtest/gtest.h>

#include "LibCommand/QueryKinds.h"
#include "LibCommand/QuerySelect.h"
#include "TestCommand.h"

namespace COMMAND {
namespace {

// Notes activation and deactivation in the hosts' log.
class WatchedQuery : public QueryInt {
 public:
  WatchedQuery(CommandA* owner, Query* previous, const CString& prompt, HostLog& log)
      : QueryInt(owner, previous, prompt), m_log(log) {}
  void OnActivate() override { m_log.push_back(L"OnActivate " + GetPrompt().Str()); }
  void OnDeactivate() override { m_log.push_back(L"OnDeactivate " + GetPrompt().Str()); }

 private:
  HostLog& m_log;
};

// Notes the cursor positions its preview was asked for.
class PreviewCommand : public TestCommand {
 public:
  using TestCommand::TestCommand;
  void UpdatePreview(QueryPoint3d* query) override { m_previews.push_back(query->GetCursor()); }
  std::vector<GE3D::Point3d> m_previews;
};

class ManagerState : public ::testing::Test {
 protected:
  CommandFixture fixture;
  CommandOutcome outcome;
  CommandMgr& mgr = fixture.mgr;
  HostLog& log = fixture.hosts.log;
};

TEST_F(ManagerState, SettingTheCurrentQueryDeactivatesTheOldOneAndActivatesTheNew) {
  TestCommand command(&mgr, outcome);
  auto* first = command.Add<WatchedQuery>(L"A", log);
  auto* second = command.Add<WatchedQuery>(L"B", log);
  mgr.SetCurrentQuery(first);
  mgr.SetCurrentQuery(second);
  mgr.SetCurrentQuery(nullptr);
  EXPECT_EQ(log, (HostLog{L"OnActivate A", L"OnDeactivate A", L"OnActivate B", L"OnDeactivate B"}));
  EXPECT_EQ(mgr.GetCurrentQuery(), nullptr);
}

TEST_F(ManagerState, WithoutARunningCommandPointsCursorsAndPicksAreNotTaken) {
  TestCommand command(&mgr, outcome);
  auto* point = command.Add<QueryPoint3d>(L"Input point.");
  EXPECT_EQ(mgr.SetQueryPoint3d(GE3D::Point3d(1, 0, 0), {}), 0);
  mgr.SetCurrentQuery(point);
  EXPECT_EQ(mgr.SetQueryPoint3d(GE3D::Point3d(1, 0, 0), {}), 0);
  EXPECT_EQ(mgr.SetCursorPoint3d(GE3D::Point3d(1, 0, 0)), 0);
  EXPECT_EQ(mgr.SetQuerySelectFromPick(), 0);
  EXPECT_FALSE(point->IsAnswered());
  mgr.SetCurrentQuery(nullptr);
}

// The view's road while a point query waits: cursor moves update the preview and a pick answers through the
// current command.
TEST_F(ManagerState, APointQueryTakesCursorMovesAndAPick) {
  auto command = std::make_unique<PreviewCommand>(&mgr, outcome);
  PreviewCommand* raw = command.get();
  auto* point = raw->Add<QueryPoint3d>(L"Input point.");
  auto* number = raw->Add<QueryInt>(L"Number.");
  fixture.input.Move(GE3D::Point3d(4, 5, 6)).Pick(GE3D::Point3d(7, 8, 9)).Move(GE3D::Point3d(1, 1, 1)).Type(L"3");
  raw->m_onQueryEnd = [&] {
    ASSERT_EQ(raw->m_previews.size(), 2u);  // the move while the number was asked went nowhere
    EXPECT_EQ(raw->m_previews[0].x, 4.0);
    EXPECT_EQ(raw->m_previews[1].x, 7.0);
    EXPECT_EQ(point->GetCursor().y, 8.0);
    EXPECT_EQ(point->GetValue().z, 9.0);
    EXPECT_EQ(number->GetValue(), 3);
  };
  mgr.RunCommandObject(std::move(command), {});
  EXPECT_EQ(outcome.queryEndCount, 1);
}

TEST_F(ManagerState, AnEndOfPickWithNothingSelectedClearsTheAnsweredFlag) {
  auto command = std::make_unique<TestCommand>(&mgr, outcome);
  auto* select = command->Add<QuerySelect>(L"Select.");
  ABSTRUCT::OBJECT beam;
  int pickResult = -1;
  // While the selection query waits, something marks it answered although nothing is selected; the end of a
  // pick takes the flag back.
  fixture.input.SetLineHandler([&](const CString&) {
    select->SetAnswered(true);
    pickResult = mgr.SetQuerySelectFromPick();
    fixture.hosts.document.m_selection = {&beam};
  });
  fixture.input.Type(L"click").EndPick();
  mgr.RunCommandObject(std::move(command), {});
  EXPECT_EQ(pickResult, 0);
  EXPECT_EQ(outcome.queryEndCount, 1);
  EXPECT_EQ(fixture.input.GetStepsLeft(), 0u);
}

}  // namespace
}  // namespace COMMAND
