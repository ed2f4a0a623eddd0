// The measuring commands run by name with typed points: their messages in both languages with the numbers in the
// C locale under a German process locale, the rounding of the angle, a leg of no length refused, and the rubber
// bands while the points are picked.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "App/VelaCommandMeasure.h"
#include "App/VelaException.h"
#include "CommandsTestSupport.h"
#include "Lib3d/Ge3d/Line3d.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/SysValHelper.h"
#include "LibUnitTest/Prerequisite.h"

namespace {

using Log = COMMAND::HostLog;

// Points and cursor moves are queued in a scripted input, a command is run by name through a
// command manager, and the outcome is read from the shared host log or from the bands a recording
// view kept. The fixture holds the hosts, context, input and manager, and its Run covers the
// printed messages. The rubber band test builds its own view and manager for each case and lends
// that manager to the fixture's context. Input has to be queued before the command runs, and the
// locale and language are process-wide state that the tests put back.
class MeasureCommands : public ::testing::Test {
 protected:
  MeasureCommands() : m_mgr(&m_hosts.frame, &m_hosts.document, &m_hosts.view) {
    m_mgr.SetCommandInput(&m_input);
    m_context.m_commandMgr = &m_mgr;
    m_context.SetActiveDocument(m_context.NewDocument());
  }
  void SetUp() override {
    // A null locale only queries the current one. The returned text may be overwritten by the next
    // setlocale call, so it is copied into a string before the locale changes.
    m_locale = std::setlocale(LC_ALL, nullptr);
    // German writes a decimal comma, so a message formatted with the process locale would read
    // 1000,0000 instead of the expected 1000.0000.
    KESTREL_REQUIRE(std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr,
                    "the de_DE.UTF-8 locale (scripts/setup generates it)");
  }
  void TearDown() override { std::setlocale(LC_ALL, m_locale.c_str()); }

  // Runs the command with the typed points; the message it printed.
  std::wstring Run(const wchar_t* command, const std::vector<const wchar_t*>& points) {
    for (const wchar_t* point : points) m_input.Type(point);
    // The log is shared by all runs of a test; without clearing it, the search below would find
    // the message of an earlier command.
    m_hosts.log.clear();
    m_mgr.RunCommand(command, {});
    for (const std::wstring& line : m_hosts.log) {
      // Searching backwards from position 0 tests only the start of the line. The prefix with its
      // space is 13 characters long, so the rest is the message itself.
      if (line.rfind(L"PrintMessage ", 0) == 0) return line.substr(13);
    }
    // No expected message equals this text, so a silent command shows up as a plain mismatch.
    return L"(nothing printed)";
  }

  COMMAND::RecordingHosts m_hosts;
  LoggingTestContext m_context{m_hosts.log};
  COMMAND::ScriptedInput m_input;
  VelaCommandMgr m_mgr;
  std::string m_locale;
};

// The angle is measured at the second point: 1000,0,0 and 0,1000,0 seen from the origin give 90.
// The distance case is a 3-4-5 triangle, and -1.23456 shows the rounding to four decimals.
TEST_F(MeasureCommands, PrintTheirResultsInBothLanguages) {
  const struct {
    const wchar_t* command;
    std::vector<const wchar_t*> points;
    const wchar_t* english;
    const wchar_t* japanese;
  } cases[] = {
      {L"_CmdViewID", {L"1000,2000.5,0"}, L"ID = 1000.0000,2000.5000,0.0000", L"ID = 1000.0000,2000.5000,0.0000"},
      {L"ID", {L"-1.23456,0,7"}, L"ID = -1.2346,0.0000,7.0000", L"ID = -1.2346,0.0000,7.0000"},
      {L"_CmdViewDist",
       {L"0,0,0", L"3000,4000,0"},
       L"First point = 0.0000,0.0000,0.0000\r\nSecond Point = 3000.0000,4000.0000,0.0000\r\nDistance = 5000.0000",
       L"1点目 = 0.0000,0.0000,0.0000\r\n2点目 = 3000.0000,4000.0000,0.0000\r\n距離 = 5000.0000"},
      {L"Dist",
       {L"5,5,5", L"5,5,5"},
       L"First point = 5.0000,5.0000,5.0000\r\nSecond Point = 5.0000,5.0000,5.0000\r\nDistance = 0.0000",
       L"1点目 = 5.0000,5.0000,5.0000\r\n2点目 = 5.0000,5.0000,5.0000\r\n距離 = 0.0000"},
      {L"_CmdViewAngle",
       {L"1000,0,0", L"0,0,0", L"0,1000,0"},
       L"First point = 1000,0,0\r\nSecond point = 0,0,0\r\nThird point = 0,1000,0\r\nAngle = 90 (Degree)",
       L"1点目 = 1000,0,0\r\n2点目 = 0,0,0\r\n3点目 = 0,1000,0\r\n角度 = 90 (度)"},
      {L"Angle",
       {L"1000,0,0", L"0,0,0", L"-1000,0,0"},
       L"First point = 1000,0,0\r\nSecond point = 0,0,0\r\nThird point = -1000,0,0\r\nAngle = 180 (Degree)",
       L"1点目 = 1000,0,0\r\n2点目 = 0,0,0\r\n3点目 = -1000,0,0\r\n角度 = 180 (度)"},
      {L"Angle",
       {L"1000,0,0", L"0,0,0", L"2000,0,0"},
       L"First point = 1000,0,0\r\nSecond point = 0,0,0\r\nThird point = 2000,0,0\r\nAngle = 0 (Degree)",
       L"1点目 = 1000,0,0\r\n2点目 = 0,0,0\r\n3点目 = 2000,0,0\r\n角度 = 0 (度)"},
      // 44.6 degrees rounds to 45; the points print without decimals.
      {L"Angle",
       {L"1000,0,0", L"0,0,0", L"712.0260459909965,702.1530529951624,0"},
       L"First point = 1000,0,0\r\nSecond point = 0,0,0\r\nThird point = 712,702,0\r\nAngle = 45 (Degree)",
       L"1点目 = 1000,0,0\r\n2点目 = 0,0,0\r\n3点目 = 712,702,0\r\n角度 = 45 (度)"},
  };
  // Language 0 selects the English column of the table and 1 the Japanese one.
  for (int language : {0, 1}) {
    GLOBAL::SysValHelper::SetInt(L"Language", language);
    for (const auto& c : cases) {
      EXPECT_EQ(std::wstring(language == 0 ? c.english : c.japanese), Run(c.command, c.points)) << c.command;
      // The command must have ended, or the next case's points could go to a command still waiting
      // for input.
      EXPECT_EQ(nullptr, m_mgr.GetCurrentCommand());
    }
  }
  GLOBAL::SysValHelper::SetInt(L"Language", 0);
}

TEST_F(MeasureCommands, AnAngleWithALegOfNoLengthIsRefused) {
  const std::vector<std::vector<const wchar_t*>> cases = {
      {L"0,0,0", L"0,0,0", L"1000,0,0"},           // p1 = p2
      {L"1000,0,0", L"0,0,0", L"0,0,0.000000001"}  // p3 within the point tolerance of p2
  };
  for (const auto& points : cases) {
    try {
      Run(L"_CmdViewAngle", points);
      // Reached only when no exception came out of the run.
      ADD_FAILURE() << "an angle was measured";
    } catch (const VelaException& e) {
      EXPECT_EQ(CString(L"The points must differ."), e.m_msg);
    }
    // The manager must drop the command even when it ends by throwing.
    EXPECT_EQ(nullptr, m_mgr.GetCurrentCommand());
  }
  // Calls the calculation directly, without a manager, with both legs of zero length.
  EXPECT_THROW(MeasureAngle({0, 0, 0}, {0, 0, 0}, {0, 0, 0}), VelaException);
}

// A view that notes, after every preview change, the bands it shows and the command's base point.
class SnapshotView : public COMMAND::RecordingView {
 public:
  using RecordingView::RecordingView;
  void SetRubberBands(const std::vector<const GE3D::Curve3d*>& curves) override {
    // The base class goes first, because Note reads the stored bands and must see the new state.
    RecordingView::SetRubberBands(curves);
    Note();
  }
  void AddRubberBand(const GE3D::Curve3d* curve) override {
    RecordingView::AddRubberBand(curve);
    Note();
  }

  // Per change: the ends of each band, then the base point (none: empty).
  struct Snapshot {
    // A curve that is not a line leaves an empty list here, which then fails the check for two
    // ends.
    std::vector<std::vector<GE3D::Point3d>> bands;
    std::vector<GE3D::Point3d> base;
  };
  std::vector<Snapshot> m_seen;

 private:
  void Note() {
    Snapshot snapshot;
    for (const auto& curve : m_rubberBands) {
      std::vector<GE3D::Point3d> ends;
      if (const auto* line = dynamic_cast<const GE3D::Line3d*>(curve.get())) line->GetEndPt(ends);
      snapshot.bands.push_back(ends);
    }
    COMMAND::CommandA* command = m_mgr ? m_mgr->GetCurrentCommand() : nullptr;
    // The point is copied, since the snapshot is read after the command has ended.
    if (const GE3D::Point3d* base = command ? command->GetBasePoint() : nullptr) snapshot.base = {*base};
    // Changes that leave no band are skipped, so clearing the preview at the end does not hide the
    // last visible state.
    if (!snapshot.bands.empty()) m_seen.push_back(snapshot);
  }

 public:
  // Set after construction, because the manager itself needs the view's address first; while null,
  // snapshots have no base point.
  VelaCommandMgr* m_mgr = nullptr;
};

TEST_F(MeasureCommands, RubberBandsFollowTheCursorFromThePointsPicked) {
  using P = GE3D::Point3d;
  using Bands = std::vector<std::vector<P>>;
  const struct {
    const char* what;
    const wchar_t* command;
    std::vector<const wchar_t*> points;  // typed before the cursor moves
    P cursor;
    // Order matters: the band to the cursor comes first, each from its fixed end. An empty list
    // means that no band was ever shown.
    Bands bands;  // what the view shows after the move
    std::vector<P> base;
  } cases[] = {
      {"distance: from the first point", L"Dist", {L"1,2,3"}, P(4, 6, 3), {{P(1, 2, 3), P(4, 6, 3)}}, {P(1, 2, 3)}},
      {"distance: no band within the point tolerance", L"Dist", {L"1,2,3"}, P(1, 2, 3 + 1e-9), {}, {}},
      {"angle: the second leg to the cursor and the first leg",
       L"Angle",
       {L"1000,0,0", L"0,0,0"},
       P(0, 500, 0),
       {{P(0, 0, 0), P(0, 500, 0)}, {P(0, 0, 0), P(1000, 0, 0)}},
       {P(0, 0, 0)}},
      {"angle: no first leg within the point tolerance",
       L"Angle",
       {L"0,0,0", L"0,0,0.000000001"},
       P(0, 500, 0),
       {{P(0, 0, 1e-9), P(0, 500, 0)}},
       {P(0, 0, 1e-9)}},
      {"angle: while the second point is asked, a band from the first",
       L"Angle",
       {L"7,0,0"},
       P(7, 1, 0),
       {{P(7, 0, 0), P(7, 1, 0)}},
       {P(7, 0, 0)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SnapshotView view(m_hosts.log);
    VelaCommandMgr mgr(&m_hosts.frame, &m_hosts.document, &view);
    view.m_mgr = &mgr;
    COMMAND::ScriptedInput input;
    mgr.SetCommandInput(&input);
    // The context points to this case's manager only during the run; it is set back below because
    // the local manager dies with the iteration.
    m_context.m_commandMgr = &mgr;
    for (const wchar_t* point : c.points) input.Type(point);
    // Escape ends the command while it still waits for a point, so the preview is tested without
    // completing a measurement.
    input.Move(c.cursor).Escape();
    mgr.RunCommand(c.command, {});
    m_context.m_commandMgr = &m_mgr;
    const std::vector<SnapshotView::Snapshot>& seen = view.m_seen;
    if (c.bands.empty()) {
      EXPECT_TRUE(seen.empty());
      continue;
    }
    ASSERT_FALSE(seen.empty());
    const SnapshotView::Snapshot& last = seen.back();
    // Asserted before the loop, which indexes both lists by the expected count.
    ASSERT_EQ(c.bands.size(), last.bands.size());
    for (std::size_t i = 0; i < c.bands.size(); ++i) {
      ASSERT_EQ(2u, last.bands[i].size());
      EXPECT_TRUE(last.bands[i][0].isEqualTo(c.bands[i][0]) && last.bands[i][1].isEqualTo(c.bands[i][1])) << i;
    }
    ASSERT_EQ(c.base.size(), last.base.size());
    if (!c.base.empty()) {
      EXPECT_TRUE(last.base[0].isEqualTo(c.base[0]));
    }
  }
}

}  // namespace
