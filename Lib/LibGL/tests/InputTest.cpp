// The engine's view input: presses routed among ports and borders, pre-selection under the moving cursor, the
// keys (Enter, Escape, arrows with and without Ctrl and Shift, view-direction letters), and the snap manager's
// records, timer ids and clearing when ports go.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "Lib3d/Util/TimerService.h"
#include "LibGL/Config.h"
#include "LibGL/GLView3d.h"
#include "LibGL/GLView3dImp.h"
#include "LibGL/GLViewPortA.h"
#include "LibGL/SnapMgr.h"
#include "NavTestSupport.h"

namespace {

using GE3D::Point3d;
using GL3D::MeshA;
using GL3D::TESTING::NavTest;
using GL3D::TESTING::Square;

// Key codes as OnKeyDown receives them; letters are passed as their character codes.
constexpr unsigned kEnter = 13, kEscape = 27, kLeft = 37, kUp = 38, kDown = 40;

// NavTest supplies the window, the engine and its port m_port. With the default Make the port's
// centre is pixel (200, 150) and one model unit covers one pixel, from which the pixel positions
// in these tests are worked out.
class InputTest : public NavTest {
 protected:
  // Runs before a test calls Make, so the switches are already stored when the engine is built.
  void SetUp() override {
    // The key switches, off in the stored defaults, on for these tests.
    for (const wchar_t* name :
         {L"KeyDownFuncPan", L"KeyDownFuncRotate", L"KeyDownFuncZoom", L"KeyDownFuncViewDirection"}) {
      GLOBAL::SysValHelper::SetBool(name, true);
    }
  }
  // Two ports side by side in 800 x 600 (each 400 wide), the left one current.
  bool MakeTwo() {
    if (!Make(800, 600)) return false;
    const std::int64_t two = 2;
    m_engine->DivideViewPort(&two);
    return true;
  }
};

TEST_F(InputTest, APressInAnotherPortMakesItCurrentAndReachesIt) {
  KESTREL_REQUIRE(MakeTwo(), GL3D::TESTING::ContextError());
  const std::vector<GL3D::GLViewPortA*> leaves = m_engine->GetLeaves();
  ASSERT_EQ(leaves[0], m_engine->GetImp().m_currentViewPort);
  // x = 600 is in the right port while the left one is current.
  m_engine->OnMouseMove(0, {600, 300});
  m_engine->OnRButtonDown(0, {600, 300});
  EXPECT_EQ(leaves[1], m_engine->GetImp().m_currentViewPort);
  EXPECT_TRUE(leaves[1]->m_bDragging);
  EXPECT_FALSE(leaves[0]->m_bDragging);
  // Ends the drag in the right port, so that the middle press below starts from rest.
  m_engine->OnRButtonUp(0, {600, 300});
  // The middle button never changes the port.
  m_engine->OnMButtonDown(0, {200, 300});
  EXPECT_EQ(leaves[1], m_engine->GetImp().m_currentViewPort);
  m_engine->OnMButtonUp(0, {200, 300});
}

TEST_F(InputTest, APressOnABorderDragsTheSplitterAndTheSharedEdgeBelongsToTheFirstPort) {
  KESTREL_REQUIRE(MakeTwo(), GL3D::TESTING::ContextError());
  const std::vector<GL3D::GLViewPortA*> leaves = m_engine->GetLeaves();
  // Set by hand to the right port: with the left one already current, the choice made by the press
  // could not be seen.
  m_engine->GetImp().m_currentViewPort = leaves[1];
  // x = 400 is on the edge of both ports.
  m_engine->OnLButtonDown(0, {400, 300});
  EXPECT_TRUE(m_engine->GetImp().m_bSplitterDrag);
  EXPECT_EQ(leaves[0], m_engine->GetImp().m_currentViewPort) << "the first port in tree order";
  EXPECT_FALSE(leaves[0]->m_bDragging) << "the port gets nothing";
  m_engine->OnLButtonUp(0, {400, 300});
  EXPECT_FALSE(m_engine->GetImp().m_bSplitterDrag);
}

TEST_F(InputTest, APressBeforeTheFirstLayoutDoesNothing) {
  GL3D::OffscreenContext* context = GL3D::TESTING::GetContext(400, 300);
  KESTREL_REQUIRE(context != nullptr, GL3D::TESTING::ContextError());
  GL3D::OffscreenViewWindow wnd(context, 400, 300);
  GL3D::GLView3d engine(&wnd);
  // The engine has had no initial update, so there is no port to take the press; it must not
  // capture the mouse either.
  engine.OnLButtonDown(0, {10, 10});
  engine.OnMouseMove(0, {20, 10});
  engine.OnLButtonUp(0, {20, 10});
  engine.OnKeyDown(kLeft, GL3D::kFlagControl);
  EXPECT_EQ(0, wnd.m_captures);
  EXPECT_EQ(nullptr, engine.GetImp().m_currentViewPort);
}

TEST_F(InputTest, MovingPreSelectsTheFacetUnderTheCursorOnly) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  // In pixels a covers x 100 to 140 and b x 260 to 300, both about y = 150. The third square lies
  // above the centre, at client y 50 to 90, since y grows upwards in the model and downwards in
  // the window.
  GL3D::Facet* a = m_wnd->m_model->CreateFacetFromTriangles(Square(-100, -20, -60, 20, 0));
  GL3D::Facet* b = m_wnd->m_model->CreateFacetFromTriangles(Square(60, -20, 100, 20, 0));
  GL3D::Facet* selected = m_wnd->m_model->CreateFacetFromTriangles(Square(-20, 60, 20, 100, 0));
  selected->m_state = MeshA::kStateSelected;
  // Picks read the ids drawn into the pick buffer, so a frame has to be drawn before the cursor
  // can find anything.
  Frame();
  m_engine->OnMouseMove(0, {120, 150});
  EXPECT_EQ(MeshA::kStatePreSelected, a->m_state);
  m_engine->OnMouseMove(0, {280, 150});
  EXPECT_EQ(MeshA::kStateNormal, a->m_state);
  EXPECT_EQ(MeshA::kStatePreSelected, b->m_state);
  // Passing over a selected facet takes the pre-selection off b but leaves the selected state as
  // it is; replacing it would lose the selection as soon as the cursor moved on.
  m_engine->OnMouseMove(0, {200, 70});  // over the selected facet
  EXPECT_EQ(MeshA::kStateSelected, selected->m_state);
  EXPECT_EQ(MeshA::kStateNormal, b->m_state);
  m_engine->OnMouseMove(0, {200, 150});  // background
  EXPECT_EQ(MeshA::kStateNormal, a->m_state);
  EXPECT_EQ(MeshA::kStateNormal, b->m_state);
  EXPECT_EQ(MeshA::kStateSelected, selected->m_state);
}

TEST_F(InputTest, EscapeAfterARectangleSelectionClearsItAndRestoresTheLeftMode) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  GL3D::Facet* f = m_wnd->m_model->CreateFacetFromTriangles(Square(-20, -20, 20, 20, 0));
  Frame();
  // The facet covers pixels 180 to 220 across and 130 to 170 down, well inside this rectangle.
  Drag(0, {100, 50}, {300, 250});
  ASSERT_EQ(MeshA::kStateSelected, f->m_state);
  // Changed after the drag, which needs the selection mode, so that Escape has a mode to restore.
  m_engine->GetImp().m_modes[0] = GL3D::kMouseZoomWindow;
  m_engine->OnKeyDown(kEscape);
  EXPECT_EQ(MeshA::kStateNormal, f->m_state);
  EXPECT_EQ(GL3D::kMouseSelect, m_engine->GetImp().m_modes[0]);
  EXPECT_FALSE(m_port->m_bDragging);
}

TEST_F(InputTest, CtrlArrowsRotateAsARightDragOfAHundredPixels) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  Frame();
  m_engine->OnMouseMove(0, {200, 150});
  const GE3D::Matrix3d start = m_port->m_viewMatrix;
  // An eighth of a degree per pixel: 100 pixels to the left are -12.5 degrees, about -0.218
  // radians, so the entries below should be near 0.976 and -0.216.
  const double a = -100 * 0.125 * std::numbers::pi / 180.0;
  // Shift held together with Ctrl changes nothing: Ctrl decides, and the arrow still rotates
  // instead of zooming.
  for (unsigned flags : {GL3D::kFlagControl, GL3D::kFlagControl | GL3D::kFlagShift}) {
    // Each round starts from the same view, otherwise the second rotation would add to the first.
    m_port->m_viewMatrix = start;
    m_engine->OnKeyDown(kLeft, flags);
    EXPECT_NEAR(std::cos(a), m_port->m_viewMatrix.entry[0][0], 1e-9) << flags;
    EXPECT_NEAR(std::sin(a), m_port->m_viewMatrix.entry[0][2], 1e-9) << flags;
    // The last entry holds the view's scale, which a rotation must not touch.
    EXPECT_EQ(start.entry[3][3], m_port->m_viewMatrix.entry[3][3]) << flags;
  }
  // Without a modifier the arrows pan: the model moves 100 pixels left.
  m_port->m_viewMatrix = start;
  m_engine->OnMouseMove(0, {200, 150});
  m_engine->OnKeyDown(kLeft);
  // Dividing by the scale gives the shift in half port heights, and 150 pixels are one half
  // height: a pan of 100 pixels left is -100 / 150, about -0.667, and times 150 is -100 again.
  EXPECT_NEAR(-100.0, m_port->m_viewMatrix.entry[0][3] / m_port->m_viewMatrix.entry[3][3] * 150.0, 1e-6);
}

TEST_F(InputTest, ShiftUpAndDownZoomAtTheCursor) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  Frame();
  // At the port's centre, and given to the window itself, not to the engine through a mouse move.
  m_wnd->SetCursor({200, 150});
  const double s0 = m_port->m_viewMatrix.entry[3][3];
  m_engine->OnKeyDown(kUp, GL3D::kFlagShift);  // +120: closer
  // A smaller last entry means a closer view; one step divides it by 1.15. The tolerance is
  // relative to the starting scale.
  EXPECT_NEAR(s0 / 1.15, m_port->m_viewMatrix.entry[3][3], s0 * 1e-12);
  m_engine->OnKeyDown(kDown, GL3D::kFlagShift);
  m_engine->OnKeyDown(kDown, GL3D::kFlagShift);
  // One step in and two out leave a single step out: s0 / 1.15 * 1.15 * 1.15 = s0 * 1.15.
  EXPECT_NEAR(s0 * 1.15, m_port->m_viewMatrix.entry[3][3], s0 * 1e-12);
}

TEST_F(InputTest, LettersPickViewDirectionsUnlessSwitchedOff) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  m_engine->OnKeyDown('X');
  // The view starts from the top, where this entry is 1; an unknown letter has to leave it there.
  EXPECT_NEAR(1.0, m_port->m_viewMatrix.entry[2][2], 1e-12) << "no letter x: nothing";
  m_engine->OnKeyDown('H');  // direction 1, isometric
  // About 0.707, which tells the tilted view from the top view's 1.
  EXPECT_NEAR(std::sqrt(2.0) / 2, m_port->m_viewMatrix.entry[2][2], 1e-12);
  // Slot 6 belongs to the top view. The letter is stored as a capital and typed below in lower
  // case, so the match must not depend on case.
  GL3D::GetConfig().m_pView->m_ShortCuts[6] = L'X';
  m_engine->OnKeyDown('x');
  EXPECT_NEAR(1.0, m_port->m_viewMatrix.entry[2][2], 1e-12) << "a stored x: the top view";
  // Letters off: nothing; Enter and Escape still work.
  GLOBAL::SysValHelper::SetBool(L"KeyDownFuncViewDirection", false);
  // The configuration in use is changed along with the stored value. Index 3 is the view-direction
  // switch, in the same order as the names in SetUp.
  GL3D::GetConfig().m_pSystem->m_bKeydownFunc[3] = false;
  // With the switch on, H would bring the entry back to 0.707; it has to stay at 1.
  m_engine->OnKeyDown('H');
  EXPECT_NEAR(1.0, m_port->m_viewMatrix.entry[2][2], 1e-12);
  m_engine->OnKeyDown(kEnter);
  EXPECT_EQ(1, m_wnd->m_selectAnswers);
  m_engine->GetImp().m_modes[0] = GL3D::kMouseZoomWindow;
  m_engine->OnKeyDown(kEscape);
  EXPECT_EQ(GL3D::kMouseSelect, m_engine->GetImp().m_modes[0]);
}

// ----- the snap manager -----

using Snap = GL3D::SnapMgr::Snap;

TEST_F(InputTest, ARepeatedSnapReusesItsRecordAndAPolarSnapFromTheSameBaseOverwritesIt) {
  UTIL::ManualTimerService timers;  // before the engine makes the snap timer's window
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  GL3D::SnapMgr& mgr = *m_engine->GetImp().GLViewPortAIF_GetSnapMgr();
  mgr.SetSnap(new Snap(GL3D::kSnapEnd, Point3d(1, 2, 3), m_port));
  // The record is taken from GetCurrent and not from the pointer passed in, because SetSnap may
  // keep an earlier record in place of the new one.
  Snap* first = mgr.GetCurrent();
  first->m_bTrackingPoint = true;
  // Same kind, point and port as the first, but a new object: the flag set above shows whether the
  // old record was kept.
  mgr.SetSnap(new Snap(GL3D::kSnapEnd, Point3d(1, 2, 3), m_port));
  EXPECT_EQ(first, mgr.GetCurrent());
  EXPECT_TRUE(first->m_bTrackingPoint) << "the listed record, flag and all";
  ASSERT_EQ(1u, mgr.GetSnaps().size());
  // Polar snaps from one base: the second replaces the first's angle and point, and clears its flag.
  mgr.SetSnap(new Snap(GL3D::kSnapPolar, Point3d(5, 0, 0), m_port, Point3d(0, 0, 0), 0.0));
  Snap* polar = mgr.GetCurrent();
  polar->m_bTrackingPoint = true;
  // The same base with another point and angle, now 90 degrees. The record is reused, so the list
  // stays at two, one end snap and one polar snap.
  mgr.SetSnap(new Snap(GL3D::kSnapPolar, Point3d(0, 5, 0), m_port, Point3d(0, 0, 0), std::numbers::pi / 2));
  EXPECT_EQ(polar, mgr.GetCurrent());
  EXPECT_EQ(2u, mgr.GetSnaps().size());
  EXPECT_TRUE(polar->m_model.isEqualTo(Point3d(0, 5, 0)));
  EXPECT_DOUBLE_EQ(std::numbers::pi / 2, polar->m_angle);
  // The flag belonged to the old point, so it must not pass to the new one as it does for an exact
  // repeat.
  EXPECT_FALSE(polar->m_bTrackingPoint);
  EXPECT_EQ(2u, mgr.GetSnapsOfKinds(GL3D::kSnapPolar, GL3D::kSnapEnd).size());
  // The polar record comes first although the end snap was set before it.
  EXPECT_EQ(polar, mgr.GetSnapsOfKinds(GL3D::kSnapPolar, GL3D::kSnapEnd)[0]);
  mgr.Clear();
  EXPECT_TRUE(mgr.GetSnaps().empty());
  EXPECT_TRUE(mgr.GetTrackingPoints().empty());
  EXPECT_EQ(nullptr, mgr.GetCurrent());
}

TEST_F(InputTest, TheSnapTimerTakesTheSharedIdsAndATickWithoutASnapDoesNothing) {
  UTIL::ManualTimerService timers;  // before the engine makes the snap timer's window
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  GL3D::SnapMgr& mgr = *m_engine->GetImp().GLViewPortAIF_GetSnapMgr();
  mgr.SetSnap(new Snap(GL3D::kSnapEnd, Point3d(1, 2, 3), m_port));
  EXPECT_EQ(1234u, mgr.m_eventId);
  // A different point and kind, so this is a new snap that starts the timer again and takes the
  // next id.
  mgr.SetSnap(new Snap(GL3D::kSnapMid, Point3d(1, 2, 4), m_port));
  EXPECT_EQ(1235u, mgr.m_eventId);
  mgr.SetSnap(nullptr);
  // Two starts leave a single timer to fire, as the later one replaces the earlier. With the
  // current snap set to null the tick has nothing to turn into a tracking point.
  EXPECT_EQ(1, timers.Fire());
  EXPECT_TRUE(mgr.GetTrackingPoints().empty());
  EXPECT_EQ(0, timers.Fire()) << "once per start";
}

TEST_F(InputTest, ALayoutChangeClearsTheSnapsBeforeItsPortsGo) {
  UTIL::ManualTimerService timers;  // before the engine makes the snap timer's window
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  GL3D::SnapMgr& mgr = *m_engine->GetImp().GLViewPortAIF_GetSnapMgr();
  // The record holds a pointer to m_port, which the new layout is about to replace.
  mgr.SetSnap(new Snap(GL3D::kSnapEnd, Point3d(1, 2, 3), m_port));
  const std::int64_t two = 2;
  m_engine->DivideViewPort(&two);
  EXPECT_EQ(nullptr, mgr.GetCurrent());
  EXPECT_TRUE(mgr.GetSnaps().empty());
  timers.Fire();  // under the sanitizers: no freed port is read
  // The port is asked for anew, since m_port may not have survived the change of layout.
  mgr.SetSnap(new Snap(GL3D::kSnapEnd, Point3d(1, 2, 3), m_engine->GetImp().m_currentViewPort));
  const int perspective = 0;
  // A change of projection has to clear the snaps as well, though it keeps the number of ports.
  m_engine->ChangeProjection(&perspective);
  EXPECT_TRUE(mgr.GetSnaps().empty());
  timers.Fire();
}

}  // namespace

namespace {

using Snap = GL3D::SnapMgr::Snap;

using GL3D::TESTING::AnyPixelNear;

// A fixture of its own, without the key switches that InputTest stores.
class SnapDrawing : public GL3D::TESTING::NavTest {};

TEST_F(SnapDrawing, DuringAPointQueryTheSnapIsDrawnAndAClickAnswersWithItsPoint) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  GL3D::Config::MarkerConfig& marker = *GL3D::GetConfig().m_pSnap->m_pMarker;
  GL3D::SnapMgr& mgr = *m_engine->GetImp().GLViewPortAIF_GetSnapMgr();
  // An end point at the port's centre, then a tracking snap 50 pixels to its right, guided from it.
  mgr.SetSnap(new Snap(GL3D::kSnapEnd, GE3D::Point3d(0, 0, 0), m_port));
  Snap* end = mgr.GetCurrent();
  GL3D::TESTING::Pixels p = Frame();
  const DRAWING::Color endColour = marker.m_ColorMarkers[GL3D::kSnapEnd];
  // The marker is a square about the snap's pixel, so its sides are half a box away from the
  // centre, at x = 200 + half and 200 - half. The checks search a band one pixel to either side of
  // each.
  const int half = static_cast<int>(marker.m_MarkerBBoxSize / 2);
  EXPECT_FALSE(AnyPixelNear(p, 200 + half - 1, 148, 200 + half + 1, 152, endColour)) << "no point query: no marker";
  // The markers depend on the window's having an open point query; the snap itself is the same as
  // in the frame before.
  m_wnd->m_bQueryPoint3d = true;
  p = Frame();
  EXPECT_TRUE(AnyPixelNear(p, 200 + half - 1, 148, 200 + half + 1, 152, endColour)) << "the square's right side";
  EXPECT_TRUE(AnyPixelNear(p, 200 - half - 1, 148, 200 - half + 1, 152, endColour)) << "its left side";
  // The caption's place is a configured offset in pixels from the snap's own pixel, (200, 150).
  const int sx = 200 + static_cast<int>(marker.m_StringPt.x);
  const int sy = 150 + static_cast<int>(marker.m_StringPt.y);
  EXPECT_TRUE(AnyPixelNear(p, sx, sy - 4, sx + 60, sy + 14, marker.m_ColorString)) << "the caption";
  // The tracking snap has the origin as its base, angle 0, and the end snap as the one it is
  // guided from, so a line should run between the two.
  mgr.SetSnap(new Snap(GL3D::kSnapOTrack, GE3D::Point3d(50, 0, 0), m_port, GE3D::Point3d(0, 0, 0), 0.0, end));
  p = Frame();
  // x = 225 is halfway between the snaps at 200 and 250.
  EXPECT_TRUE(AnyPixelNear(p, 224, 148, 226, 152, marker.m_ColorGuideLine)) << "the guide line between the two";
  // A click answers the query with the current snap's point (no move between: a move searches again).
  m_engine->OnLButtonDown(0, {250, 150});
  m_engine->OnLButtonUp(0, {250, 150});
  // The press and the release together give one answer, not two.
  ASSERT_EQ(1u, m_wnd->m_answers.size());
  EXPECT_TRUE(m_wnd->m_answers[0].isEqualTo(GE3D::Point3d(50, 0, 0)));
}

}  // namespace
