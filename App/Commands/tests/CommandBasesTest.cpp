// The application's command bases: bound to the context's command manager, the rubber band of a second point,
// and previews cleared when a command goes.
#include <gtest/gtest.h>

#include "App/VelaCommandAddInA.h"
#include "CommandsTestSupport.h"
#include "Lib3d/Base/Exception.h"
#include "Lib3d/Ge3d/Line3d.h"

namespace {

using Log = COMMAND::HostLog;

// The ends of the one rubber band the view shows.
std::vector<GE3D::Point3d> RubberBandEnds(const COMMAND::RecordingView& view) {
  // The result stays empty unless exactly one band is shown and it is a line, so a comparison with
  // two expected points then fails with a message instead of crashing.
  std::vector<GE3D::Point3d> ends;
  if (view.m_rubberBands.size() != 1) return ends;
  const auto* line = dynamic_cast<const GE3D::Line3d*>(view.m_rubberBands[0].get());
  if (line) line->GetEndPt(ends);
  return ends;
}

::testing::AssertionResult SamePoints(const std::vector<GE3D::Point3d>& actual,
                                      const std::vector<GE3D::Point3d>& expected) {
  // The sizes are compared first and the loop stops at the first difference, so expected is never
  // indexed past its end.
  bool same = actual.size() == expected.size();
  for (size_t i = 0; same && i < actual.size(); ++i) same = actual[i].isEqualTo(expected[i]);
  if (same) return ::testing::AssertionSuccess();
  auto failure = ::testing::AssertionFailure() << "points:";
  for (const GE3D::Point3d& p : actual) failure << " (" << p.x << ", " << p.y << ", " << p.z << ")";
  return failure;
}

// A command of an add-in: one point query, nothing else.
class AddInCommand : public VelaCommandAddInA {
 public:
  // The null argument is the place of the preceding query: this one is the first of its chain.
  AddInCommand() { m_point = std::make_unique<COMMAND::QueryPoint3d>(this, nullptr, L"Add-in point."); }
  COMMAND::Query* GetFirstQuery() override { return m_point.get(); }
  void OnCancel() override {}
  int QueryEnd() override { return 0; }

  std::unique_ptr<COMMAND::QueryPoint3d> m_point;
};

using VelaCommandBases = CommandsTest;

TEST_F(VelaCommandBases, ASecondPointDrawsALineFromTheFirstToTheCursor) {
  TestCommand command(m_outcome);
  auto* first = command.Add<COMMAND::QueryPoint3d>(L"First point.");
  auto* second = command.Add<COMMAND::QueryPoint3d>(L"Second point.");
  // The first point has nothing to draw from.
  first->SetCursor(GE3D::Point3d(5, 0, 0));
  // Called directly, without a run, so the log holds only what the preview itself sends to the
  // view.
  command.UpdatePreview(first);
  EXPECT_TRUE(m_hosts.log.empty());

  first->SetValue(GE3D::Point3d(1, 2, 3));
  second->SetCursor(GE3D::Point3d(4, 6, 3));
  command.UpdatePreview(second);
  EXPECT_EQ(m_hosts.log, Log{L"SetRubberBands 1"});
  EXPECT_TRUE(SamePoints(RubberBandEnds(m_hosts.view), {GE3D::Point3d(1, 2, 3), GE3D::Point3d(4, 6, 3)}));

  // On the first point, or closer to it than the point tolerance, the earlier line stays.
  const GE3D::Point3d nearFirst[] = {GE3D::Point3d(1, 2, 3), GE3D::Point3d(1, 2, 3 + 1e-9)};
  // Such a line would have no usable length. The log staying at one entry shows that the view is
  // not called at all, neither to draw nor to clear.
  for (const GE3D::Point3d& cursor : nearFirst) {
    second->SetCursor(cursor);
    command.UpdatePreview(second);
  }
  EXPECT_EQ(m_hosts.log, Log{L"SetRubberBands 1"});
  EXPECT_TRUE(SamePoints(RubberBandEnds(m_hosts.view), {GE3D::Point3d(1, 2, 3), GE3D::Point3d(4, 6, 3)}));
}

TEST_F(VelaCommandBases, CursorMovesDuringARunDrawOnlyForTheSecondPoint) {
  BuildTestCommand([](TestCommand& command) {
    command.Add<COMMAND::QueryPoint3d>(L"First point.");
    command.Add<COMMAND::QueryPoint3d>(L"Second point.");
  });
  // The first move comes while the first point is asked for and draws nothing. After 0,0 is typed,
  // the cursor at (0, 10, 0) draws the band and sets the direction. The single number 4 is then a
  // distance along it from the first point, which gives (0, 4, 0).
  m_input.Move(GE3D::Point3d(7, 7, 0)).Type(L"0,0").Move(GE3D::Point3d(0, 10, 0)).Type(L"4");
  m_mgr.RunCommand(L"var", {});
  // The bands are cleared twice: before OnCommandEnd when the run is cleaned up, and once more
  // when the command is destroyed.
  EXPECT_EQ(
      From(m_hosts.log, L"OnQueryEnd First point."),
      (Log{L"OnQueryEnd First point.", L"OnQueryStart Second point.", L"PrintPrompt Second point.", L"SetRubberBands 1",
           L"OnQueryEnd Second point.", L"SetRubberBands 0", L"OnCommandEnd", L"SetRubberBands 0"}));
  EXPECT_TRUE(SamePoints(m_outcome.points, {GE3D::Point3d(0, 0, 0), GE3D::Point3d(0, 4, 0)}));
}

TEST_F(VelaCommandBases, DestroyingACommandClearsTheRubberBands) {
  { TestCommand command(m_outcome); }
  { AddInCommand command; }
  // One entry for each command, although neither had drawn a band: the clearing does not depend on
  // what was shown.
  EXPECT_EQ(m_hosts.log, (Log{L"SetRubberBands 0", L"SetRubberBands 0"}));
}

TEST_F(VelaCommandBases, AnAddInCommandDrawsNoPreview) {
  AddInCommand command;
  auto* second = new COMMAND::QueryPoint3d(&command, command.m_point.get(), L"Second point.");  // the chain owns it
  // The same arrangement as for the second point above, a first value and a cursor well away from
  // it, so the empty log is due to the add-in base and not to a missing point.
  command.m_point->SetValue(GE3D::Point3d(0, 0, 0));
  second->SetCursor(GE3D::Point3d(1, 0, 0));
  command.UpdatePreview(second);
  EXPECT_TRUE(m_hosts.log.empty());
  EXPECT_EQ(command.GetCommandMgr(), &m_mgr);
}

TEST_F(VelaCommandBases, NeedTheApplicationsCommandManager) {
  // The manager is looked up when a command is constructed, so it has to be taken away before
  // that.
  m_context.m_commandMgr = nullptr;
  try {
    TestCommand command(m_outcome);
    ADD_FAILURE() << "built without a command manager";
  } catch (const EXCEPTION::ExceptionAssert& e) {
    // The assertion quotes the failed expression, which shows that it was the null manager and not
    // some other check that threw.
    EXPECT_NE(e.GetMessage().Find(L"Expression=[commandMgr]"), -1) << e.GetMessage().Str();
  }
}

}  // namespace
