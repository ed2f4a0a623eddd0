// Navigation through the engine's mouse handlers in an orthographic port of 400 x 300 (one model unit one pixel
// from the port's centre): click and rectangle selection, rotation, pan, zoom window, right clicks; the view
// directions with and without animation (ticks delivered by hand); view animation; layouts and splitter drags.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "Lib3d/Base/Exception.h"
#include "Lib3d/Ge3d/Tolerance.h"
#include "Lib3d/Util/TimerService.h"
#include "LibGL/Config.h"
#include "LibGL/GLGlobals.h"
#include "LibGL/GLSelection.h"
#include "LibGL/GLTransform.h"
#include "LibGL/GLView3d.h"
#include "LibGL/GLView3dImp.h"
#include "LibGL/GLViewPortA.h"
#include "LibGL/GLViewPortIso.h"
#include "LibGL/GLViewPortParse.h"
#include "LibGL/Testing/GLTestSupport.h"
#include "LibGL/Testing/OffscreenViewWindow.h"
#include "LibGL/TimerMgr.h"
#include "LibGlobal/SysValHelper.h"
#include "NavTestSupport.h"

namespace {

using GE3D::Point3d;
using GL3D::ClientPoint;
using GL3D::TESTING::PixelNear;
using GL3D::TESTING::Rgba;

using GL3D::TESTING::NavTest;
using GL3D::TESTING::Square;
using GL3D::TESTING::ToView;

// ----- click and rectangle selection -----

struct ClickCase {
  // Pixels from the press to the release, along x only.
  int releaseDx;
  bool selected;
};

// NavTest is already a gtest Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base.
class NavClick : public NavTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(NavClick, ReleaseNearThePressSelectsThePickedMesh) {
  // Make has to come first: the window, the engine and the port are null until it has run.
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  GL3D::Facet* f = m_wnd->m_model->CreateFacetFromTriangles(Square(-50, -50, 50, 50, 0));
  Frame();
  // The press at client (200, 150) is the port's centre, model (0, 0). The facet covers client x
  // 150 to 250, so every release still lies on it and only the distance decides between click and
  // rectangle.
  Drag(0, {200, 150}, {200 + GetParam().releaseDx, 150});
  // 3 pixels make a rectangle inside the facet: no corner inside, no edge crossed.
  EXPECT_EQ(GetParam().selected, f->m_state == GL3D::MeshA::kStateSelected) << GetParam().releaseDx;
}

INSTANTIATE_TEST_SUITE_P(Distances, NavClick,
                         ::testing::Values(ClickCase{0, true}, ClickCase{2, true}, ClickCase{3, false}));

TEST_F(NavTest, ShiftClickDeselectsAndTheNextFrameShowsTheSelection) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  GL3D::Facet* f = m_wnd->m_model->CreateFacetFromTriangles(Square(-50, -50, 50, 50, 0));
  f->m_color = DRAWING::Color(1, 0, 0, 1);
  EXPECT_TRUE(PixelNear(Frame(), 200, 150, Rgba{255, 0, 0, 255}, 2, "red before"));
  Drag(0, {200, 150}, {201, 150});
  ASSERT_EQ(GL3D::MeshA::kStateSelected, f->m_state);
  // The selection colour, green at alpha 0.5, takes the place of the red and blends over the blue
  // background: green and blue become 0.5 x 255, about 128. The alpha is 0.5 x 0.5 + 0.5 x 1 =
  // 0.75, which is 191.
  EXPECT_TRUE(PixelNear(Frame(), 200, 150, Rgba{0, 128, 128, 191}, 2, "selection colour after the click"));
  // One pixel of movement is still a click, and with Shift it takes the picked mesh out of the
  // selection.
  Drag(0, {200, 150}, {201, 150}, GL3D::kFlagShift);
  EXPECT_EQ(GL3D::MeshA::kStateNormal, f->m_state);
}

TEST_F(NavTest, WindowLeftToRightCrossingRightToLeftAndStraightDown) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  // Left facet wholly inside the rectangle (client x 60 to 240), right one across its edge.
  GL3D::Facet* inside = m_wnd->m_model->CreateFacetFromTriangles(Square(-120, -20, -60, 20, 0));
  // This facet covers client x 220 to 280, so the rectangle's edge at 240 cuts through it. The
  // left one covers 80 to 140. Both lie in client y 130 to 170, well within 100 to 200.
  GL3D::Facet* across = m_wnd->m_model->CreateFacetFromTriangles(Square(20, -20, 80, 20, 0));
  Frame();
  Drag(0, {60, 100}, {240, 200});  // left to right: window
  EXPECT_EQ(GL3D::MeshA::kStateSelected, inside->m_state);
  EXPECT_EQ(GL3D::MeshA::kStateNormal, across->m_state);
  // The selection is dropped between the drags so that each one is judged by itself.
  m_engine->Cancel();
  Drag(0, {240, 100}, {60, 200});  // right to left: crossing
  EXPECT_EQ(GL3D::MeshA::kStateSelected, inside->m_state);
  EXPECT_EQ(GL3D::MeshA::kStateSelected, across->m_state);
  m_engine->Cancel();
  // Straight down through the right facet (x 240): crossing too.
  Drag(0, {240, 100}, {240, 200});
  // The drag has no width and stays at x 240, far from this facet, which ends at client x 140.
  EXPECT_EQ(GL3D::MeshA::kStateNormal, inside->m_state);
}

TEST_F(NavTest, ASelectedFacetSelectsItsParentMeshAndDeselectingLeavesIt) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  // The parent lies away from the click, at client x 300 to 320, so it can become selected only
  // through m_parent.
  GL3D::Facet* parent = m_wnd->m_model->CreateFacetFromTriangles(Square(100, 100, 120, 120, 0));
  GL3D::Facet* f = m_wnd->m_model->CreateFacetFromTriangles(Square(-50, -50, 50, 50, 0));
  f->m_parent = parent;
  Frame();
  Drag(0, {200, 150}, {200, 150});
  EXPECT_EQ(GL3D::MeshA::kStateSelected, parent->m_state);
  // The way up to the parent is taken when selecting only. Deselecting the child leaves the parent
  // as it is.
  Drag(0, {200, 150}, {200, 150}, GL3D::kFlagShift);
  EXPECT_EQ(GL3D::MeshA::kStateNormal, f->m_state);
  EXPECT_EQ(GL3D::MeshA::kStateSelected, parent->m_state);
}

// Rectangle selection under the port's matrices: the rectangle from model (-20, -20) to (20, 20), window points
// (180, 130) to (220, 170).
class RectSelection : public NavTest {
 protected:
  // The corners are window points with y downward. A new GLSelection is built on each call, so no
  // case inherits anything from the one before.
  std::vector<GL3D::Facet*> Select(bool crossing, std::vector<GE3D::Plane> planes = {},
                                   GE3D::Point2d a = GE3D::Point2d(180, 130),
                                   GE3D::Point2d b = GE3D::Point2d(220, 170)) {
    GL3D::GLSelection selection({m_wnd->m_model.get()}, std::move(planes), m_port);
    return selection.SelectFacets(a, b, crossing);
  }
  GL3D::Facet* Tri(Point3d a, Point3d b, Point3d c) { return m_wnd->m_model->CreateFacetFromTriangles({{a, b, c}}); }
};

TEST_F(RectSelection, TheEdgeCases) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  using V = std::vector<GL3D::Facet*>;
  // A vertex on the border is not inside.
  GL3D::Facet* onBorder = Tri(Point3d(-20, 0, 0), Point3d(-10, -5, 0), Point3d(-10, 5, 0));
  // The vertex at x = -20 lies exactly on the left side and the other two lie inside. Window mode
  // asks for corners strictly inside, so the touching one rules the facet out.
  EXPECT_EQ(V{}, Select(false));
  // Each case hides its facet when done, so that the next expected list depends on the new facet
  // alone.
  onBorder->SetVisible(false);
  // The rectangle inside one triangle: no corner inside, no edge across.
  GL3D::Facet* around = Tri(Point3d(-100, -100, 0), Point3d(100, -100, 0), Point3d(0, 100, 0));
  // At y = 20 the triangle still reaches from x = -40 to 40, so the whole rectangle, 20 to each
  // side, lies within it. A facet that covers the rectangle completely is selected in neither
  // mode.
  EXPECT_EQ(V{}, Select(true));
  EXPECT_EQ(V{}, Select(false));
  around->SetVisible(false);
  // One vertex inside: crossing only.
  GL3D::Facet* one = Tri(Point3d(0, 0, 0), Point3d(-60, 10, 0), Point3d(-60, -10, 0));
  // The two long edges cross the left side at x = -20, where y is about 3.3 and -3.3.
  EXPECT_EQ(V{one}, Select(true));
  EXPECT_EQ(V{}, Select(false));
  one->SetVisible(false);
  // Two separate triangles of one facet, one wholly inside and one wholly outside: no edge crosses the outline
  // and not every corner is inside, so neither mode selects it.
  GL3D::Facet* two =
      m_wnd->m_model->CreateFacetFromTriangles({{Point3d(-5, -5, 0), Point3d(5, -5, 0), Point3d(0, 5, 0)},
                                                {Point3d(60, 60, 0), Point3d(70, 60, 0), Point3d(65, 70, 0)}});
  EXPECT_EQ(V{}, Select(true));
  EXPECT_EQ(V{}, Select(false));
  // Deleted and hidden facets take no part; a line mesh never does.
  GL3D::Facet* inside = Tri(Point3d(-5, -5, 1), Point3d(5, -5, 1), Point3d(0, 5, 1));
  m_wnd->m_model->CreateLineSegs({{Point3d(-5, 0, 0), Point3d(5, 0, 0)}});
  // No edge of this facet meets the outline either; crossing mode takes it because all its corners
  // are inside. The facet of two triangles is still visible here and is still left out.
  EXPECT_EQ(V{inside}, Select(true));
  two->SetVisible(false);
  inside->SetDeleted(true);
  EXPECT_EQ(V{}, Select(true));
  // The facet is brought back so that the empty result below comes from the rectangle without
  // size. The last check, with the normal rectangle, finds the facet again.
  inside->SetDeleted(false);
  // The same point twice selects nothing.
  EXPECT_EQ(V{}, Select(true, {}, GE3D::Point2d(200, 150), GE3D::Point2d(200, 150)));
  EXPECT_EQ(V{inside}, Select(false));
}

TEST_F(RectSelection, CrossingsBelowASectionPlaneDoNotCount) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  // Edges from (-60, 0) cross the rectangle's left side two thirds of the way along, at z -3.3: cut away.
  GL3D::Facet* below = Tri(Point3d(-60, 0, 10), Point3d(0, -5, -10), Point3d(0, 5, -10));
  const std::vector<GE3D::Plane> planes{GE3D::Plane(Point3d(0, 0, 0), GE3D::UnitVector3d(0, 0, 1))};
  EXPECT_EQ(std::vector<GL3D::Facet*>{below}, Select(true));
  // The two cut crossings decide alone: the third edge, from (0, -5) to (0, 5), stays inside the
  // rectangle and crosses nothing.
  EXPECT_EQ(std::vector<GL3D::Facet*>{}, Select(true, planes));
  below->SetVisible(false);
  // Mirrored in z the crossings lie at +3.3: kept.
  GL3D::Facet* above = Tri(Point3d(-60, 0, -10), Point3d(0, -5, 10), Point3d(0, 5, 10));
  // The vertex at z = -10 is below the plane, yet the facet counts. What matters is the height of
  // the crossing points, not that of the corners.
  EXPECT_EQ(std::vector<GL3D::Facet*>{above}, Select(true, planes));
}

// ----- rotation, pan, zoom window, right clicks -----

TEST_F(NavTest, RightDragsRotateAboutTheViewAxes) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  m_wnd->m_model->CreateFacetFromTriangles(Square(-50, -50, 50, 50, 0));
  Frame();
  // The 80 pixels of each drag make 10 degrees, an eighth of a degree per pixel.
  const double a = 10.0 * std::numbers::pi / 180.0;
  const GE3D::Matrix3d start = m_port->m_viewMatrix;
  Drag(1, {200, 150}, {280, 150});  // 80 pixels right: +10 degrees about the view's y axis
  // This is a reference to the port's live matrix, while start is a copy. Restoring start below
  // therefore also resets what m shows, and the checks after the second drag read the new rotation
  // through m.
  const GE3D::Matrix3d& m = m_port->m_viewMatrix;
  EXPECT_NEAR(std::cos(a), m.entry[0][0], 1e-9);
  EXPECT_NEAR(std::sin(a), m.entry[0][2], 1e-9);
  EXPECT_NEAR(-std::sin(a), m.entry[2][0], 1e-9);
  EXPECT_NEAR(1.0, m.entry[1][1], 1e-9);
  EXPECT_EQ(start.entry[3][3], m.entry[3][3]) << "the zoom stays";
  // Back to no rotation, so that the second drag is measured alone and not on top of the first.
  m_port->m_viewMatrix = start;
  Drag(1, {200, 150}, {200, 70});  // 80 pixels up: -10 degrees about the view's x axis
  // A turn by t about x has -sin(t) in row 1, column 2, so -10 degrees shows as a positive sine
  // there.
  EXPECT_NEAR(std::cos(a), m.entry[1][1], 1e-9);
  EXPECT_NEAR(std::sin(a), m.entry[1][2], 1e-9);
  EXPECT_NEAR(1.0, m.entry[0][0], 1e-9);
}

TEST_F(NavTest, RotationKeepsThePivotAndOverBackgroundTheEarlierOne) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  // A facet off the centre: the pivot is the point pressed on it, read back from the depth buffer.
  m_wnd->m_model->CreateFacetFromTriangles(Square(-100, -30, -40, 30, 0));
  Frame();
  // Client x 130 is model x 130 - 200 = -70, on the facet that spans -100 to -40. The wide
  // tolerance of 0.5 allows for the pixel and depth read that finds the point.
  Drag(1, {130, 150}, {210, 150});
  ASSERT_TRUE(m_port->m_bPivotValid);
  const Point3d pivot = m_port->m_pivot;
  EXPECT_NEAR(-70.0, pivot.x, 0.5);
  EXPECT_NEAR(0.0, pivot.y, 0.5);
  EXPECT_NEAR(0.0, pivot.z, 0.5);
  // The pivot is a model point. Seen through the rotated matrix it must still be at (-70, 0),
  // which means the rotation adjusted the translation as well.
  const Point3d v = ToView(m_port->m_viewMatrix, pivot);
  EXPECT_NEAR(-70.0, v.x, 0.5);
  EXPECT_NEAR(0.0, v.y, 1e-6);
  // A second drag pressed over background turns about the same point.
  Frame();
  const Point3d before = ToView(m_port->m_viewMatrix, pivot);
  // The press at (350, 40) lies above and to the right of the facet, over background, so no depth
  // is found there and m_pivot stays. The tolerance is tighter now because the pivot is known and
  // only the turn about it is tested.
  Drag(1, {350, 40}, {350, 120});
  const Point3d after = ToView(m_port->m_viewMatrix, pivot);
  EXPECT_TRUE(pivot.isEqualTo(m_port->m_pivot));
  EXPECT_NEAR(before.x, after.x, 1e-6);
  EXPECT_NEAR(before.y, after.y, 1e-6);
  EXPECT_NEAR(before.z, after.z, 1e-6);
}

TEST_F(NavTest, MiddleDragPansTheModelWithTheCursor) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  Frame();
  // Client y runs downward, so going from 150 to 110 is 40 pixels up and the model moves by +40 in
  // view y. At one unit per pixel the 30 pixels to the right are +30 in x.
  Drag(2, {200, 150}, {230, 110});
  const Point3d v = ToView(m_port->m_viewMatrix, Point3d(0, 0, 0));
  EXPECT_NEAR(30.0, v.x, 1e-6);
  EXPECT_NEAR(40.0, v.y, 1e-6);
}

TEST_F(NavTest, ZoomWindowFillsThePortWithTheRectanglesHeight) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  m_wnd->m_model->CreateFacetFromTriangles(Square(-100, -100, 100, 100, 0));
  Frame();
  // Entry 0 is the mode of the left button, so the next left drag zooms instead of selecting.
  m_engine->GetImp().m_modes[0] = GL3D::kMouseZoomWindow;
  Drag(0, {190, 140}, {210, 170});  // 20 x 30 pixels about (200, 155): taller than the port
  m_port->SetGLMatrix();
  const GL3D::GLTransform t(m_port);
  // Client y 170 and 140 are model y -20 and 10, the lower and upper sides of the rectangle. Their
  // 30 units must now span 300 pixels, a zoom by 10; fitting the width would zoom by 20 and cut
  // off the height.
  const Point3d low = t._ObjectToWindow(Point3d(0, -20, 0));
  const Point3d high = t._ObjectToWindow(Point3d(0, 10, 0));
  EXPECT_NEAR(300.0, high.y - low.y, 1.0) << "30 pixels of height fill the 300 of the port";
}

TEST_F(NavTest, ARightClickEndsTheSelectionQueryAndADragDoesNot) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  Frame();
  // Three pixels still count as a right click and four as a drag. The left button is stricter:
  // there three pixels already make a rectangle.
  Drag(1, {200, 150}, {203, 150});
  EXPECT_EQ(1, m_wnd->m_selectAnswers);
  Drag(1, {200, 150}, {204, 150});
  EXPECT_EQ(1, m_wnd->m_selectAnswers);
}

TEST_F(NavTest, APressWhileAnimatingStartsNothingButTraces) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  // Timers fire only by hand while this object lives. The animation started below gets no tick and
  // so cannot end before the press.
  UTIL::ManualTimerService timers;
  GLOBAL::SysValHelper::SetBool(L"DisplayAnimation", true);
  // The setting is written in both places: the engine acts on the config, and a frame would read
  // the stored value again.
  GL3D::GetConfig().m_pView->m_Displays[GL3D::Config::ViewConfig::kDisplayAnimation] = true;
  const int top = 6;
  m_engine->CheangeViewDirection(&top);
  ASSERT_TRUE(m_port->IsAnimating());
  // Counted before the move as well, so the one new entry below is the press's and the move has
  // written none.
  const size_t traces = m_wnd->m_trace.size();
  m_engine->OnMouseMove(0, {200, 150});
  m_engine->OnRButtonDown(0, {200, 150});
  EXPECT_FALSE(m_port->m_bDragging);
  ASSERT_EQ(traces + 1, m_wnd->m_trace.size());
  EXPECT_EQ(CString(L"GLViewPortA::OnRButtonDown(CPoint pt.x = 200 pt.y = 150)\r\n"), m_wnd->m_trace.back());
}

// ----- view directions -----

struct DirectionCase {
  int code;
  Point3d eye;  // the model direction toward the viewer (the view's +z)
  Point3d up;   // the model direction up the screen (the view's +y)
};

class NavDirection : public NavTest, public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(NavDirection, RotatesAndKeepsTranslationAndScale) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  const DirectionCase& c = GetParam();
  // Every kept entry gets a value of its own, so that a lost or swapped one would show. Entry
  // [3][3] is the zoom.
  m_port->m_viewMatrix.entry[0][3] = 5;
  m_port->m_viewMatrix.entry[1][3] = 6;
  m_port->m_viewMatrix.entry[2][3] = -7;
  m_port->m_viewMatrix.entry[3][3] = 40;
  const int redraws = m_wnd->m_redraws;
  m_engine->CheangeViewDirection(&c.code);
  const GE3D::Matrix3d& m = m_port->m_viewMatrix;
  for (int col = 0; col < 3; ++col) {
    // The comparisons with col pick one component of the vector for each column. Row 2 of the view
    // matrix is the model direction that points at the viewer and row 1 the one that points up the
    // screen.
    EXPECT_NEAR(c.eye.x * (col == 0) + c.eye.y * (col == 1) + c.eye.z * (col == 2), m.entry[2][col], 1e-12)
        << c.code << " eye " << col;
    EXPECT_NEAR(c.up.x * (col == 0) + c.up.y * (col == 1) + c.up.z * (col == 2), m.entry[1][col], 1e-12)
        << c.code << " up " << col;
  }
  // These are compared exactly: the direction change must carry the values over, not compute them
  // anew.
  EXPECT_EQ(5.0, m.entry[0][3]);
  EXPECT_EQ(6.0, m.entry[1][3]);
  EXPECT_EQ(-7.0, m.entry[2][3]);
  EXPECT_EQ(40.0, m.entry[3][3]);
  // Make turns animation off, so the direction is reached at once with a single redraw.
  EXPECT_EQ(redraws + 1, m_wnd->m_redraws);
}

// The direction to the right of the screen is up x eye. For code 4 that is (0, 0, 1) x (0, -1, 0)
// = (1, 0, 0), so x runs to the right, as it also does for 6 and 7.
INSTANTIATE_TEST_SUITE_P(Codes, NavDirection,
                         ::testing::Values(DirectionCase{2, Point3d(1, 0, 0), Point3d(0, 0, 1)},
                                           DirectionCase{3, Point3d(-1, 0, 0), Point3d(0, 0, 1)},
                                           DirectionCase{4, Point3d(0, -1, 0), Point3d(0, 0, 1)},
                                           DirectionCase{5, Point3d(0, 1, 0), Point3d(0, 0, 1)},
                                           DirectionCase{6, Point3d(0, 0, 1), Point3d(0, 1, 0)},
                                           DirectionCase{7, Point3d(0, 0, -1), Point3d(0, -1, 0)}));

TEST_F(NavTest, IsometricAndFitDirectionsFitTheExtent) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  // An empty document fits the box from -10 to 10.
  const int iso = 1;
  m_engine->CheangeViewDirection(&iso);
  const double s = std::sqrt(2.0);
  // The vector (-0.5, -0.5, 0.707) has length 1, as 0.25 + 0.25 + 0.5 = 1. A product of 1 with the
  // unit row 2 therefore means that the two are equal.
  EXPECT_NEAR(1.0,
              m_port->m_viewMatrix.entry[2][0] * -0.5 + m_port->m_viewMatrix.entry[2][1] * -0.5 +
                  m_port->m_viewMatrix.entry[2][2] * s / 2,
              1e-12);
  m_port->SetGLMatrix();
  {
    const GL3D::GLTransform t(m_port);
    const Point3d a = t._ObjectToWindow(Point3d(0, 0, 0));
    EXPECT_NEAR(200.0, a.x, 1e-3);
    EXPECT_NEAR(150.0, a.y, 1e-3);
  }
  // Code 0 without a selection fits everything with the rotation it has.
  m_wnd->m_model->CreateFacetFromTriangles(Square(100, 100, 140, 120, 0));
  const int top = 6;
  const int fit = 0;
  // The top view comes first so that the fit has a known rotation to keep.
  m_engine->CheangeViewDirection(&top);
  m_engine->CheangeViewDirection(&fit);
  EXPECT_NEAR(1.0, m_port->m_viewMatrix.entry[2][2], 1e-12);
  m_port->SetGLMatrix();
  const GL3D::GLTransform t(m_port);
  // With the origin counted in, the box runs from (0, 0) to (140, 120) and its middle is (70, 60),
  // not the facet's own middle at (120, 110).
  const Point3d c = t._ObjectToWindow(Point3d(70, 60, 0));  // the middle of the extent (the origin included)
  EXPECT_NEAR(200.0, c.x, 1.0);
  EXPECT_NEAR(150.0, c.y, 1.0);
}

// Fit after a change of view direction shows the whole model: every corner of its box lies in the view, not only
// the two corners of the box's diagonal (which leave a long box's other corners outside in most directions).
TEST_F(NavTest, FitAfterAChangeOfDirectionShowsEveryCornerOfTheModel) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  // A long, low slab on its side: 400 along x, 20 deep, 150 high.
  std::vector<GL3D::Triangle> sides = Square(0, 0, 400, 20, 0);
  for (const GL3D::Triangle& t : Square(0, 0, 400, 20, 150)) sides.push_back(t);
  sides.push_back({Point3d(0, 0, 0), Point3d(400, 0, 0), Point3d(400, 0, 150)});
  sides.push_back({Point3d(0, 20, 0), Point3d(400, 20, 150), Point3d(0, 20, 150)});
  m_wnd->m_model->CreateFacetFromTriangles(sides);
  const Point3d corners[8] = {Point3d(0, 0, 0),   Point3d(400, 0, 0),   Point3d(0, 20, 0),   Point3d(400, 20, 0),
                              Point3d(0, 0, 150), Point3d(400, 0, 150), Point3d(0, 20, 150), Point3d(400, 20, 150)};
  for (const int direction : {1, 2, 4, 6}) {
    SCOPED_TRACE(direction);
    m_engine->CheangeViewDirection(&direction);
    // Turned a little about the screen's vertical, as the user's orbit leaves it.
    GE3D::Matrix3d turn;
    turn.setCoordSystem(Point3d(0, 0, 0), GE3D::Vector3d(std::cos(0.6), 0, -std::sin(0.6)), GE3D::Vector3d(0, 1, 0),
                        GE3D::Vector3d(std::sin(0.6), 0, std::cos(0.6)));
    // The turn stands on the left, so it acts after the view, about the screen's vertical. On the
    // right it would turn about the model's y axis.
    m_port->m_viewMatrix = turn * m_port->m_viewMatrix;
    const int fit = 0;
    m_engine->CheangeViewDirection(&fit);
    m_port->SetGLMatrix();
    const GL3D::GLTransform t(m_port);
    for (const Point3d& corner : corners) {
      const Point3d at = t._ObjectToWindow(corner);
      // The port is 400 by 300 window pixels; half a pixel of slack absorbs rounding for corners
      // that land on its edge.
      EXPECT_TRUE(at.x >= -0.5 && at.x <= 400.5 && at.y >= -0.5 && at.y <= 300.5)
          << "corner (" << corner.x << ", " << corner.y << ", " << corner.z << ") at (" << at.x << ", " << at.y << ")";
    }
  }
}

// ZoomAll fits every model in the present direction whatever is selected, where code 0 fits the selection.
TEST_F(NavTest, ZoomAllFitsEverythingWhateverIsSelected) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  m_wnd->m_model->CreateFacetFromTriangles(Square(100, 100, 140, 120, 0));
  GL3D::Facet* picked = m_wnd->m_model->CreateFacetFromTriangles(Square(-140, -120, -100, -100, 0));
  // The state is set directly in place of a click; it is what code 0 goes by.
  picked->m_state = GL3D::MeshA::kStateSelected;
  const int top = 6;
  m_engine->CheangeViewDirection(&top);
  // The view changes between the calls, so each one sets the matrices and builds a new transform
  // before it projects the point.
  const auto middleAt = [&](const Point3d& point) {
    m_port->SetGLMatrix();
    const GL3D::GLTransform t(m_port);
    const Point3d at = t._ObjectToWindow(point);
    return std::abs(at.x - 200.0) < 1.0 && std::abs(at.y - 150.0) < 1.0;
  };
  const int fit = 0;
  m_engine->CheangeViewDirection(&fit);
  // The middle of the picked facet, -140 to -100 by -120 to -100. The origin is not counted in
  // when a selection is fitted.
  EXPECT_TRUE(middleAt(Point3d(-120, -110, 0)));
  m_engine->ZoomAll();
  // Both facets together span -140 to 140 and -120 to 120, so the middle of everything is the
  // origin.
  EXPECT_TRUE(middleAt(Point3d(0, 0, 0)));
  EXPECT_NEAR(1.0, m_port->m_viewMatrix.entry[2][2], 1e-12);  // still from the top
  EXPECT_EQ(GL3D::MeshA::kStateSelected, picked->m_state);
}

TEST_F(NavTest, UnknownDirectionCodesFail) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  for (int code : {9, -1}) {
    const GE3D::Matrix3d before = m_port->m_viewMatrix;
    try {
      m_engine->CheangeViewDirection(&code);
      ADD_FAILURE() << code;
    } catch (const EXCEPTION::ExceptionAssert& e) {
      // The text of the failed condition tells this refusal from another assertion that might fail
      // on the way.
      EXPECT_NE(-1, e.m_msg.Find(L"FALSE")) << code;
    }
    // A refused code must leave the view as it was, without a half-made change.
    EXPECT_TRUE(before.isEqualTo(m_port->m_viewMatrix));
  }
}

// ----- view animation -----

TEST_F(NavTest, AnimationStepsToTheTargetAndStopsAfterTheLastStep) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  UTIL::ManualTimerService timers;
  GLOBAL::SysValHelper::SetBool(L"DisplayAnimation", true);
  GL3D::GetConfig().m_pView->m_Displays[GL3D::Config::ViewConfig::kDisplayAnimation] = true;
  // Seven steps, and with them eight ticks: the last one only ends the animation.
  GL3D::GetConfig().m_pView->m_pTimer->m_evenCnt = 7;
  // A translation other than zero shows that the steps carry it along unchanged while the rotation
  // moves.
  m_port->m_viewMatrix.entry[0][3] = 70;
  const int front = 4;
  m_engine->CheangeViewDirection(&front);
  ASSERT_TRUE(m_port->IsAnimating());
  EXPECT_EQ(70.0, m_port->m_viewMatrix.entry[0][3]) << "nothing moves before the first tick";
  for (int k = 1; k <= 7; ++k) {
    // Fire returns how many timers ran: 1 for each tick here and 0 once the animation has stopped.
    ASSERT_EQ(1, timers.Fire()) << k;
    // The translation stays (a direction keeps it); the rotation turns by k/7 of 90 degrees about x.
    const double a = -std::numbers::pi / 2 * k / 7;
    // The angle grows evenly. At k = 7 it is the full 90 degrees and the cosine is 0, so the
    // target is reached one tick before the timer stops.
    EXPECT_NEAR(std::cos(a), m_port->m_viewMatrix.entry[1][1], 1e-9) << k;
    EXPECT_NEAR(70.0, m_port->m_viewMatrix.entry[0][3], 1e-9) << k;
  }
  EXPECT_TRUE(m_port->IsAnimating()) << "the eighth tick stops it";
  EXPECT_EQ(1, timers.Fire());
  EXPECT_FALSE(m_port->IsAnimating());
  EXPECT_EQ(0, timers.Fire());
  EXPECT_NEAR(1.0, m_port->m_viewMatrix.entry[2][1] * -1.0, 1e-12) << "front: the viewer at -y";
}

TEST_F(NavTest, AnimationOfZeroStepsChangesNothingAndOneStepArrivesAtOnce) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  UTIL::ManualTimerService timers;
  GLOBAL::SysValHelper::SetBool(L"DisplayAnimation", true);
  GL3D::GetConfig().m_pView->m_Displays[GL3D::Config::ViewConfig::kDisplayAnimation] = true;
  // With no steps the target is never applied. The animation still has to end by itself, which the
  // loop below checks by firing until no timer is left.
  GL3D::GetConfig().m_pView->m_pTimer->m_evenCnt = 0;
  const GE3D::Matrix3d before = m_port->m_viewMatrix;
  const int front = 4;
  m_engine->CheangeViewDirection(&front);
  while (timers.Fire() > 0) {
  }
  EXPECT_TRUE(before.isEqualTo(m_port->m_viewMatrix));
  EXPECT_FALSE(m_port->IsAnimating());
  GL3D::GetConfig().m_pView->m_pTimer->m_evenCnt = 1;
  m_engine->CheangeViewDirection(&front);
  // With one step the first tick already goes all the way to the front view.
  EXPECT_EQ(1, timers.Fire());
  EXPECT_NEAR(-1.0, m_port->m_viewMatrix.entry[2][1], 1e-12);
}

TEST_F(NavTest, QueuedTargetsFollowEachOtherWithTheNextIds) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  UTIL::ManualTimerService timers;
  // A manager of the test's own, with the port as its owner, so that its list and ids can be read
  // directly.
  GL3D::TimerMgr mgr(m_port);
  GE3D::Transform3d first = GL3D::GLViewPortA::ViewTransform(m_port->m_viewMatrix);
  first.pt = Point3d(10, 0, 0);
  GE3D::Transform3d second = first;
  // The second target keeps x at 10 and adds y = 20, so each of the two movements shows in one
  // coordinate only.
  second.pt = Point3d(10, 20, 0);
  mgr.StartAnimation(m_port, {first, second}, 60, 2);
  ASSERT_EQ(1u, mgr.m_animations.size());
  GL3D::TimerObjectForAnimation& a = *mgr.m_animations[0];
  const uintptr_t id = a.m_eventId;
  EXPECT_EQ(1234u, id) << "the first id of a fresh counter";
  // Only the second target waits in the queue, under the id that follows; the first is already the
  // running one.
  ASSERT_EQ(1u, a.m_keyFrames.size());
  EXPECT_EQ(static_cast<std::int64_t>(id + 1), a.m_keyFrames[0].m_eventId);
  a.OnTimer(id + 7);  // a foreign id
  EXPECT_EQ(0.0, m_port->m_viewMatrix.entry[0][3]);
  timers.Fire();
  // Two steps per target: 5 is half of the way to 10.
  EXPECT_NEAR(5.0, m_port->m_viewMatrix.entry[0][3], 1e-12);
  timers.Fire();
  EXPECT_NEAR(10.0, m_port->m_viewMatrix.entry[0][3], 1e-12);
  timers.Fire();  // the end of the first: the second starts from here
  EXPECT_EQ(id + 1, a.m_eventId);
  timers.Fire();
  // The second movement starts from where the first ended, so x stays at 10 and y goes half of the
  // way to 20. Both targets together take six ticks, two steps and a closing one each.
  EXPECT_NEAR(10.0, m_port->m_viewMatrix.entry[0][3], 1e-12);
  EXPECT_NEAR(10.0, m_port->m_viewMatrix.entry[1][3], 1e-12);
  timers.Fire();
  EXPECT_NEAR(20.0, m_port->m_viewMatrix.entry[1][3], 1e-12);
  timers.Fire();
  EXPECT_FALSE(mgr.IsAnimating());
}

// A port whose transform setter throws: the animation stops where it is and the tolerances come back.
class ThrowingOwner : public GL3D::TimerMgrIF {
 public:
  GE3D::Transform3d TimerMgrIF_GetTransform3d() override { return GE3D::Transform3d(); }
  void TimerMgrIF_SetTransform3d(GL3D::GLViewPortA*, const GE3D::Transform3d&) override {
    // Checked in the middle of a step: while the transform is being set, the shared default point
    // tolerance is 0.1. This is the value that has to be put back even when the setter throws.
    EXPECT_EQ(0.1, GTOL::kDefault.GetPtTol());
    throw GE3D::Exception(L"a broken view");
  }
  void TimerMgrIF_Redraw() override {}
};

TEST(Animation, AThrowingStepStopsTheAnimationAndRestoresTheTolerances) {
  GL3D::TESTING::EngineGlobals globals;
  UTIL::ManualTimerService timers;
  const double pt = GTOL::kDefault.GetPtTol();
  ThrowingOwner owner;
  GL3D::TimerMgr mgr(&owner);
  GE3D::Transform3d target;
  target.pt = Point3d(1, 2, 3);
  // Three steps and a second target leave work undone when the first step throws, so the checks
  // show that the remaining steps and the queue are both dropped. The port may be null because
  // this owner ignores it.
  mgr.StartAnimation(nullptr, {target, target}, 60, 3);
  EXPECT_TRUE(mgr.IsAnimating());
  // The tick returns normally, so the exception does not leave the timer callback.
  EXPECT_EQ(1, timers.Fire());
  EXPECT_FALSE(mgr.IsAnimating());
  EXPECT_TRUE(mgr.m_animations[0]->m_keyFrames.empty());
  EXPECT_EQ(pt, GTOL::kDefault.GetPtTol());
  EXPECT_EQ(0, timers.Fire());
}

// ----- layouts and splitter drags -----

TEST_F(NavTest, ThreePortsLayOutLeftAndTwoRightWithTheLeftCurrent) {
  KESTREL_REQUIRE(Make(800, 600), GL3D::TESTING::ContextError());
  const std::int64_t three = 3;
  m_engine->DivideViewPort(&three);
  const std::vector<GL3D::GLViewPortA*> leaves = m_engine->GetLeaves();
  ASSERT_EQ(3u, leaves.size());
  // Each row is x, y, width and height: the left port takes half the width and the full height,
  // and the right half is split into two of 300.
  const int expected[3][4] = {{0, 0, 400, 600}, {400, 0, 400, 300}, {400, 300, 400, 300}};
  for (size_t i = 0; i < 3; ++i) {
    int x, y, w, h;
    leaves[i]->GetDim(x, y, w, h);
    EXPECT_EQ(expected[i][0], x) << i;
    EXPECT_EQ(expected[i][1], y) << i;
    EXPECT_EQ(expected[i][2], w) << i;
    EXPECT_EQ(expected[i][3], h) << i;
  }
  EXPECT_EQ(leaves[0], m_engine->GetImp().m_currentViewPort);
  // Five ports are refused and the layout stays.
  const std::int64_t five = 5;
  EXPECT_THROW(m_engine->DivideViewPort(&five), EXCEPTION::ExceptionAssert);
  // The comparison is of pointers: the same three ports are still there, not new ones in the same
  // places.
  EXPECT_EQ(leaves, m_engine->GetLeaves());
}

TEST_F(NavTest, SplitterDragMovesTheRatioWithinItsClamps) {
  KESTREL_REQUIRE(Make(800, 600), GL3D::TESTING::ContextError());
  const std::int64_t four = 4;
  m_engine->DivideViewPort(&four);
  GL3D::GLView3d::Imp& imp = m_engine->GetImp();
  EXPECT_FALSE(imp.GLViewPortAIF_IsOnViewPortBorder({5, 300})) << "near the outer edge";
  EXPECT_TRUE(imp.GLViewPortAIF_IsOnViewPortBorder({395, 150})) << "near an inner border";
  // The ratio is x over the width of 800. 200 gives 0.25, while 3 and 799 would give 0.00375 and
  // 0.99875 and are held at 0.01 and 0.99, so neither side can shrink to nothing.
  const struct {
    int x;
    double ratio;
  } moves[] = {{200, 0.25}, {3, 0.01}, {799, 0.99}};
  for (const auto& move : moves) {
    // At a ratio of 0.5 the vertical splitter is at x = 400, so the press takes hold of it and
    // starts no selection.
    m_engine->OnLButtonDown(0, {400, 150});
    EXPECT_TRUE(imp.m_bSplitterDrag);
    m_engine->OnMouseMove(0, {move.x, 150});
    m_engine->OnLButtonUp(0, {move.x, 150});
    EXPECT_FALSE(imp.m_bSplitterDrag);
    EXPECT_DOUBLE_EQ(move.ratio, imp.m_viewPort->m_ratio) << move.x;
    imp.m_viewPort->m_ratio = 0.5;
    // The ratio alone does not move the ports. They are laid out again so that the next press at x
    // = 400 meets the splitter.
    imp.m_viewPort->SetDimAll(0, 0, 800, 600);
  }
}

TEST_F(NavTest, ChangeProjectionKeepsThePortsPlaceAndShadeMode) {
  KESTREL_REQUIRE(Make(800, 600), GL3D::TESTING::ContextError());
  const std::int64_t two = 2;
  m_engine->DivideViewPort(&two);
  // Resizing after the split gives the port a place that is not the one it was made with, so the
  // new port must take over the current one.
  m_engine->OnSize(0, 600, 400);
  GL3D::GLViewPortA* second = m_engine->GetLeaves()[1];
  m_engine->GetImp().m_currentViewPort = second;
  second->m_shadeMode = 2;
  int x0, y0, w0, h0;
  // The place is noted before the change, because the port that second points to is about to be
  // replaced.
  second->GetDim(x0, y0, w0, h0);
  const int perspective = 0;
  m_engine->ChangeProjection(&perspective);
  const std::vector<GL3D::GLViewPortA*> leaves = m_engine->GetLeaves();
  ASSERT_EQ(2u, leaves.size());
  // The projection is a matter of the port's class, so the change puts another object into the
  // layout. The current port has to follow to it, or it would point to the old one.
  auto* replaced = dynamic_cast<GL3D::GLViewPortParse*>(leaves[1]);
  ASSERT_NE(nullptr, replaced);
  EXPECT_EQ(replaced, m_engine->GetImp().m_currentViewPort);
  int x, y, w, h;
  replaced->GetDim(x, y, w, h);
  EXPECT_EQ(x0, x);
  EXPECT_EQ(y0, y);
  EXPECT_EQ(w0, w);
  EXPECT_EQ(h0, h);
  EXPECT_EQ(2, replaced->m_shadeMode);
}

TEST_F(NavTest, NoLayoutChangeWhileAPortAnimates) {
  KESTREL_REQUIRE(Make(800, 600), GL3D::TESTING::ContextError());
  UTIL::ManualTimerService timers;
  GLOBAL::SysValHelper::SetBool(L"DisplayAnimation", true);
  GL3D::GetConfig().m_pView->m_Displays[GL3D::Config::ViewConfig::kDisplayAnimation] = true;
  const int top = 6;
  m_engine->CheangeViewDirection(&top);
  const std::int64_t two = 2;
  // Unlike a wrong number of ports, which throws, this request is passed over silently: no tick
  // has been fired, the port still animates and the single leaf remains.
  m_engine->DivideViewPort(&two);
  EXPECT_EQ(1u, m_engine->GetLeaves().size());
}

}  // namespace
