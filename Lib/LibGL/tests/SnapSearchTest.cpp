// The object-snap search over hand-made solids in the offscreen engine: when it looks at all, the precedence of
// kinds and the snap distance, surface kinds, polar and object tracking, intersections of curves and of guides,
// centres, the master switch, and acquisition of a rested-on end point by the snap manager's timer.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "Lib3d/Ge3d/Tolerance.h"
#include "Lib3d/Util/TimerService.h"
#include "LibGL/SnapSearch.h"
#include "NavTestSupport.h"
#include "SnapFixtures.h"

namespace {

using GE3D::Point3d;
using GL3D::ClientPoint;
using GL3D::TESTING::MakeBox;
using Snap = GL3D::SnapMgr::Snap;

// The orthographic port of NavTest: client (200 + x, 150 - y) shows the model point (x, y, z).
ClientPoint At(double x, double y) {
  return ClientPoint{static_cast<int>(std::lround(200 + x)), static_cast<int>(std::lround(150 - y))};
}

class SnapSearch : public GL3D::TESTING::NavTest {
 protected:
  // The engine with a facet under the whole port (so that every cursor finds a mesh), the solid as the snap
  // geometry of every mesh, a frame drawn, a point query running, and only the listed kinds and functions on.
  bool Make(LIBSOLIDIF::SolidA* solid, std::initializer_list<int> kinds, std::initializer_list<int> funcs = {0}) {
    if (!NavTest::Make()) return false;
    m_wnd->m_model->CreateFacetFromTriangles(GL3D::TESTING::Square(-190, -140, 190, 140, -20));
    m_wnd->m_snapGeometry = {solid};
    m_wnd->m_bQueryPoint3d = true;
    Frame();  // the frame reads the settings: set them afterwards
    GL3D::Config::SnapConfig& snap = *GL3D::GetConfig().m_pSnap;
    for (bool& on : snap.m_bSnaps) on = false;
    for (bool& on : snap.m_bSnapFuncs) on = false;
    for (int k : kinds) snap.m_bSnaps[k] = true;
    for (int f : funcs) snap.m_bSnapFuncs[f] = true;
    snap.m_SnapDist = 15;
    snap.m_pPolar->m_angle = std::numbers::pi / 2;
    GL3D::GetConfig().m_pUCS->m_matUCS = GE3D::Matrix3d::kIdentity;
    return true;
  }
  // The search at the cursor, which the engine also keeps as the last moved-to point (the timer searches there).
  std::unique_ptr<Snap> Search(double x, double y) {
    m_wnd->SetCursor(At(x, y));
    m_engine->GetImp().m_cursor = At(x, y);
    return std::unique_ptr<Snap>(GL3D::MakeSnap(m_port, At(x, y)));
  }
  // The candidates of the solid's first face for a hit at p (on the plane z = 0).
  std::vector<std::unique_ptr<Snap>> Candidates(LIBSOLIDIF::SolidA& solid, const Point3d& p) {
    std::vector<Snap*> raw;
    GE3D::Matrix3d plane;
    plane.setCoordSystem(p, GE3D::Vector3d(1, 0, 0), GE3D::Vector3d(0, 1, 0), GE3D::Vector3d(0, 0, 1));
    GL3D::MakeSnapSub(m_port, raw, solid.GetFaces()[0], GE3D::Ray3d(p, GE3D::UnitVector3d(0, 0, -1)), plane, p);
    std::vector<std::unique_ptr<Snap>> out;
    for (Snap* s : raw) out.emplace_back(s);
    return out;
  }
  static int Count(const std::vector<std::unique_ptr<Snap>>& list, int kind) {
    return static_cast<int>(
        std::count_if(list.begin(), list.end(), [kind](const auto& s) { return s->m_kind == kind; }));
  }
  GL3D::SnapMgr& Mgr() { return *m_engine->GetImp().GLViewPortAIF_GetSnapMgr(); }
};

void ExpectSnap(const Snap* s, int kind, const Point3d& at, const char* what) {
  ASSERT_NE(nullptr, s) << what;
  EXPECT_EQ(kind, s->m_kind) << what;
  EXPECT_NEAR(0.0, s->m_model.distanceTo(at), 1e-6) << what << ": at " << s->m_model.x << ", " << s->m_model.y;
}

TEST_F(SnapSearch, NoPointQueryOrACursorOutsideThePortGivesNothingWithoutAskingForGeometry) {
  auto box = MakeBox(-50, -50, 50, 50, -10, 0);
  KESTREL_REQUIRE(Make(box.get(), {GL3D::kSnapEnd, GL3D::kSnapNear}), GL3D::TESTING::ContextError());
  m_wnd->m_bQueryPoint3d = false;
  EXPECT_EQ(nullptr, Search(45, 45));
  m_wnd->m_bQueryPoint3d = true;
  EXPECT_EQ(nullptr, std::unique_ptr<Snap>(GL3D::MakeSnap(m_port, ClientPoint{401, 150})));
  EXPECT_EQ(nullptr, std::unique_ptr<Snap>(GL3D::MakeSnap(m_port, ClientPoint{200, -1})));
  EXPECT_EQ(0, m_wnd->m_snapGeometryCalls);
  EXPECT_EQ(0, box->m_rayQueries);
  // The outline counts as inside.
  EXPECT_NE(nullptr, std::unique_ptr<Snap>(GL3D::MakeSnap(m_port, At(50, 50))));
}

TEST_F(SnapSearch, OverBackgroundNothingSnapsNotEvenAGuide) {
  auto box = MakeBox(-50, -50, 50, 50, -10, 0);
  auto guide = MakeBox(-150, -5, 150, 5, -10, 0);
  KESTREL_REQUIRE(NavTest::Make(), GL3D::TESTING::ContextError());
  m_wnd->m_snapGeometry = {box.get()};
  m_wnd->m_guides = {guide.get()};
  m_wnd->m_bQueryPoint3d = true;
  Frame();  // no mesh at all: every cursor is over background
  EXPECT_EQ(nullptr, Search(0, 0));
  EXPECT_EQ(nullptr, Search(149, 5)) << "the guide's corner";
  EXPECT_EQ(0, m_wnd->m_snapGeometryCalls);
}

// Kind precedence against distance: (cursor, expected kind, expected point).
struct PrecedenceCase {
  const char* what;
  double x, y;
  int kind;
  Point3d at;
};

TEST_F(SnapSearch, AnEndPointWithinTheSnapDistanceBeatsANearerNearPoint) {
  auto box = MakeBox(-50, -50, 50, 50, -10, 0);
  KESTREL_REQUIRE(Make(box.get(), {GL3D::kSnapEnd, GL3D::kSnapNear}), GL3D::TESTING::ContextError());
  const PrecedenceCase cases[] = {
      PrecedenceCase{"end 12 px away", 38, 50, GL3D::kSnapEnd, Point3d(50, 50, 0)},
      PrecedenceCase{"end 15 px away", 35, 50, GL3D::kSnapEnd, Point3d(50, 50, 0)},
      PrecedenceCase{"end 16 px away: the near point under the cursor", 34, 50, GL3D::kSnapNear, Point3d(34, 50, 0)},
      PrecedenceCase{"inside the face, an edge 10 px away", 0, 40, GL3D::kSnapNear, Point3d(0, 50, 0)},
  };
  for (const PrecedenceCase& c : cases) {
    ExpectSnap(Search(c.x, c.y).get(), c.kind, c.at, c.what);
  }
  EXPECT_EQ(nullptr, Search(0, 0)) << "no edge within reach, no surface kind on";
  const std::unique_ptr<Snap> s = Search(38, 50);
  ASSERT_NE(nullptr, s);
  EXPECT_EQ(m_port, s->m_pViewPort);
  ASSERT_EQ(1u, s->m_objects.size());
  EXPECT_EQ(box.get(), s->m_objects[0]) << "the snap lists the object it was found on";
}

TEST_F(SnapSearch, OfEqualEndPointsTheFirstMetWins) {
  auto box = MakeBox(-10, -10, 10, 10, -10, 0);
  KESTREL_REQUIRE(Make(box.get(), {GL3D::kSnapEnd}), GL3D::TESTING::ContextError());
  // (10, 10) and (-10, 10) are 10 px away; the right edge, which ends at (10, 10), comes before the top edge.
  ExpectSnap(Search(0, 10).get(), GL3D::kSnapEnd, Point3d(10, 10, 0), "the first met");
}

TEST_F(SnapSearch, SurfaceKindsComeOnlyAfterEveryCurveKind) {
  auto box = MakeBox(-100, -100, 100, 100, -10, 0);
  KESTREL_REQUIRE(Make(box.get(), {GL3D::kSnapEnd, GL3D::kSnapSurfaceOn, GL3D::kSnapSurfaceCen}),
                  GL3D::TESTING::ContextError());
  ExpectSnap(Search(5, 5).get(), GL3D::kSnapSurfaceOn, Point3d(5, 5, 0), "the cursor's point on the face");
  ExpectSnap(Search(95, 95).get(), GL3D::kSnapEnd, Point3d(100, 100, 0), "a curve kind first");
  GL3D::GetConfig().m_pSnap->m_bSnaps[GL3D::kSnapSurfaceOn] = false;
  ExpectSnap(Search(5, 5).get(), GL3D::kSnapSurfaceCen, Point3d(0, 0, 0), "the surface's centre within reach");
  EXPECT_EQ(nullptr, Search(40, 0)) << "the centre beyond reach";
}

TEST_F(SnapSearch, PolarRaysRunFromTheBaseInStepsOfTheAngle) {
  auto box = MakeBox(-100, -100, 100, 100, -10, 0);
  KESTREL_REQUIRE(Make(box.get(), {}, {1}), GL3D::TESTING::ContextError());
  m_wnd->m_basePoint = Point3d(0, 0, 0);
  struct Case {
    double x, y;
    Point3d at;
    double angle;
  };
  const Case cases[] = {Case{30, 5, Point3d(30, 0, 0), 0.0}, Case{4, 30, Point3d(0, 30, 0), std::numbers::pi / 2},
                        Case{-30, -5, Point3d(-30, 0, 0), std::numbers::pi},
                        Case{3, -60, Point3d(0, -60, 0), 3 * std::numbers::pi / 2}};
  for (const Case& c : cases) {
    const std::unique_ptr<Snap> s = Search(c.x, c.y);
    ExpectSnap(s.get(), GL3D::kSnapPolar, c.at, "the nearest ray's foot");
    if (!s) continue;
    EXPECT_DOUBLE_EQ(c.angle, s->m_angle);
    EXPECT_NEAR(0.0, s->m_model2.distanceTo(Point3d(0, 0, 0)), 1e-9) << "the base";
  }
  EXPECT_EQ(nullptr, Search(30, 20)) << "the foot on the 0 degree ray is 20 px away";
  // Feet behind the base count for no ray: the cursor left of the base and below it gets the 180 degree ray,
  // not the 0 degree ray whose line passes just as near.
  const std::unique_ptr<Snap> behind = Search(-40, 3);
  ExpectSnap(behind.get(), GL3D::kSnapPolar, Point3d(-40, 0, 0), "no foot behind the base");
  if (behind) {
    EXPECT_DOUBLE_EQ(std::numbers::pi, behind->m_angle) << "the 180 degree ray, not the 0 degree one";
  }
  m_wnd->m_basePoint = Point3d(0, 0, 5);
  EXPECT_EQ(nullptr, Search(30, 5)) << "a base off the face's plane";
  m_wnd->m_basePoint.reset();
  EXPECT_EQ(nullptr, Search(30, 5)) << "no base";
}

TEST_F(SnapSearch, TrackingNeedsAnAcquiredPointAndSnapsToTheLineOfTheNearestRay) {
  UTIL::ManualTimerService timers;  // before the engine makes the snap timer's window
  auto box = MakeBox(-180, -130, 180, 130, -10, 0);
  KESTREL_REQUIRE(Make(box.get(), {GL3D::kSnapEnd}, {0, 2}), GL3D::TESTING::ContextError());
  EXPECT_EQ(nullptr, Search(50, 126)) << "nothing acquired";
  // Rest on the corner: the timer acquires it.
  Mgr().SetSnap(Search(178, 128).release());
  ASSERT_EQ(1, timers.Fire());
  ASSERT_EQ(1u, Mgr().GetTrackingPoints().size());
  const Snap* corner = Mgr().GetTrackingPoints()[0];
  // 4 px under the horizontal line through the corner, far from it: the foot on that line. The 0 and 180
  // degree rays share the line; the first, whose foot lies behind the corner, wins.
  const std::unique_ptr<Snap> s = Search(50, 126);
  ExpectSnap(s.get(), GL3D::kSnapOTrack, Point3d(50, 130, 0), "on the line of the nearest ray");
  if (s) {
    EXPECT_EQ(corner, s->m_pLink1);
    EXPECT_NEAR(0.0, s->m_model2.distanceTo(Point3d(180, 130, 0)), 1e-9) << "the tracked point";
    EXPECT_EQ(0.0, s->m_angle);
  }
  ExpectSnap(Search(176, 0).get(), GL3D::kSnapOTrack, Point3d(180, 0, 0), "the vertical line");
  EXPECT_EQ(nullptr, Search(0, 0)) << "far from both lines";
  Mgr().Clear();
  EXPECT_EQ(nullptr, Search(50, 126)) << "cleared: nothing to track";
}

TEST_F(SnapSearch, RestingOnAnEndPointAcquiresItOnceAndOnANearPointNever) {
  UTIL::ManualTimerService timers;
  auto box = MakeBox(-50, -50, 50, 50, -10, 0);
  KESTREL_REQUIRE(Make(box.get(), {GL3D::kSnapEnd, GL3D::kSnapNear, GL3D::kSnapSurfaceOn}),
                  GL3D::TESTING::ContextError());
  for (int round = 0; round < 2; ++round) {
    Mgr().SetSnap(Search(45, 45).release());
    ASSERT_EQ(1, timers.Fire());
  }
  ASSERT_EQ(1u, Mgr().GetTrackingPoints().size()) << "acquired once";
  EXPECT_TRUE(Mgr().GetTrackingPoints()[0]->m_bTrackingPoint);
  Mgr().Clear();
  Mgr().SetSnap(Search(0, 45).release());
  ASSERT_EQ(GL3D::kSnapNear, Mgr().GetCurrent()->m_kind);
  timers.Fire();
  Mgr().SetSnap(Search(0, 0).release());
  ASSERT_EQ(GL3D::kSnapSurfaceOn, Mgr().GetCurrent()->m_kind);
  timers.Fire();
  EXPECT_TRUE(Mgr().GetTrackingPoints().empty()) << "near and surface points are never acquired";
  // Moved away before the tick: the search finds another point, nothing is acquired.
  Mgr().SetSnap(Search(45, 45).release());
  m_engine->GetImp().m_cursor = At(0, 45);
  timers.Fire();
  EXPECT_TRUE(Mgr().GetTrackingPoints().empty());
}

TEST_F(SnapSearch, CurveIntersectionsComeFromTheTwoNearestCurvesOnly) {
  auto box = MakeBox(-50, -50, 50, 50, -10, 0);
  KESTREL_REQUIRE(Make(box.get(), {GL3D::kSnapIntCurves}), GL3D::TESTING::ContextError());
  const auto near = Candidates(*box, Point3d(45, 42, 0));
  ASSERT_EQ(1, Count(near, GL3D::kSnapIntCurves)) << "the right and top edges only";
  EXPECT_TRUE(near[0]->m_model.isEqualTo(Point3d(50, 50, 0)));
  ExpectSnap(Search(45, 42).get(), GL3D::kSnapIntCurves, Point3d(50, 50, 0), "through the search");
  // A disc has one boundary curve: nothing to intersect.
  auto disc = GL3D::TESTING::MakeDisc(0, 0, 30);
  EXPECT_EQ(0, Count(Candidates(*disc, Point3d(29, 0, 0)), GL3D::kSnapIntCurves));
}

TEST_F(SnapSearch, TwoGuideSnapsWhoseLinesCrossGiveOneCandidateForEachOrder) {
  auto box = MakeBox(-100, -100, 100, 100, -10, 0);
  KESTREL_REQUIRE(Make(box.get(), {GL3D::kSnapIntGuides}), GL3D::TESTING::ContextError());
  // A polar snap from (0, 0) along x and a tracking snap through (40, -30) along y: their lines cross at (40, 0).
  Mgr().SetSnap(new Snap(GL3D::kSnapPolar, Point3d(20, 0, 0), m_port, Point3d(0, 0, 0)));
  Snap* polar = Mgr().GetCurrent();
  Mgr().SetSnap(new Snap(GL3D::kSnapOTrack, Point3d(40, -10, 0), m_port, Point3d(40, -30, 0)));
  Snap* track = Mgr().GetCurrent();
  const double ptTol = GTOL::kDefault.GetPtTol();
  const double sclTol = GTOL::kDefault.GetSclTol();
  const auto list = Candidates(*box, Point3d(38, 3, 0));
  EXPECT_EQ(ptTol, GTOL::kDefault.GetPtTol());
  EXPECT_EQ(sclTol, GTOL::kDefault.GetSclTol()) << "the tolerances come back after the guide rays";
  ASSERT_EQ(2, Count(list, GL3D::kSnapIntGuides));
  EXPECT_TRUE(list[0]->m_model.isEqualTo(Point3d(40, 0, 0)));
  EXPECT_EQ(polar, list[0]->m_pLink1);
  EXPECT_EQ(track, list[0]->m_pLink2);
  EXPECT_EQ(track, list[1]->m_pLink1);
  EXPECT_EQ(polar, list[1]->m_pLink2);
  ExpectSnap(Search(38, 3).get(), GL3D::kSnapIntGuides, Point3d(40, 0, 0), "through the search");
}

TEST_F(SnapSearch, TheMasterSwitchOffLeavesIntersectionsPolarAndTracking) {
  UTIL::ManualTimerService timers;
  auto box = MakeBox(-50, -50, 50, 50, -10, 0);
  KESTREL_REQUIRE(Make(box.get(), {0, 1, 2, 4, 6, 7, 8, 9, 10, 11, 12}, {0, 1, 2}), GL3D::TESTING::ContextError());
  m_wnd->m_basePoint = Point3d(0, 0, 0);
  Mgr().SetSnap(Search(48, 48).release());
  ASSERT_EQ(1, timers.Fire());
  ASSERT_EQ(1u, Mgr().GetTrackingPoints().size());
  Mgr().SetSnap(new Snap(GL3D::kSnapPolar, Point3d(20, 0, 0), m_port, Point3d(0, 0, 0)));
  Mgr().SetSnap(new Snap(GL3D::kSnapOTrack, Point3d(40, -10, 0), m_port, Point3d(40, -30, 0)));
  GL3D::GetConfig().m_pSnap->m_bSnapFuncs[0] = false;
  for (const auto& s : Candidates(*box, Point3d(45, 42, 0))) {
    EXPECT_TRUE(s->m_kind == GL3D::kSnapIntCurves || s->m_kind == GL3D::kSnapIntGuides ||
                s->m_kind == GL3D::kSnapPolar || s->m_kind == GL3D::kSnapOTrack)
        << "kind " << s->m_kind;
  }
  const auto list = Candidates(*box, Point3d(45, 42, 0));
  EXPECT_EQ(1, Count(list, GL3D::kSnapIntCurves));
  EXPECT_EQ(2, Count(list, GL3D::kSnapIntGuides));
  EXPECT_EQ(1, Count(list, GL3D::kSnapPolar));
  EXPECT_EQ(1, Count(list, GL3D::kSnapOTrack));
}

TEST_F(SnapSearch, CentresOfCirclesAlsoInsideAPlanarCompositeCurve) {
  auto disc = GL3D::TESTING::MakeDisc(20, 10, 12);
  KESTREL_REQUIRE(Make(disc.get(), {GL3D::kSnapCen}), GL3D::TESTING::ContextError());
  ExpectSnap(Search(25, 12).get(), GL3D::kSnapCen, Point3d(20, 10, 0), "the disc's centre");
  auto half = GL3D::TESTING::MakeHalfDisc(-30, -20, 14);
  m_wnd->m_snapGeometry = {half.get()};
  ExpectSnap(Search(-27, -15).get(), GL3D::kSnapCen, Point3d(-30, -20, 0), "the arc's centre in the chain");
  std::vector<Point3d> centres;
  GL3D::GetCenterPts(half->GetFaces()[0]->GetCurves()[0], centres);
  ASSERT_EQ(1u, centres.size()) << "the segment of the chain has none";
  std::vector<Point3d> none;
  GL3D::GetCenterPts(MakeBox(0, 0, 1, 1, 0, 1)->GetFaces()[0]->GetCurves()[0], none);
  EXPECT_TRUE(none.empty()) << "a segment of space";
}

// The search as the drawn program runs it: a move over the drawn facet near the box's corner (12.8 px away,
// an edge 8 px away) snaps to the corner, the END marker is drawn there and not at the cursor, and the click
// answers the query with the corner, not with the cursor's point. The frames read the program's own settings
// (every kind on, "SnapDist" 15), as a running program's moves meet them.
TEST_F(SnapSearch, AMoveNearACornerDrawsTheEndMarkerThereAndTheClickAnswersWithTheCorner) {
  using GL3D::TESTING::AnyPixelNear;
  auto box = MakeBox(-50, -50, 50, 50, -10, 0);
  KESTREL_REQUIRE(Make(box.get(), {GL3D::kSnapEnd}), GL3D::TESTING::ContextError());
  const GL3D::Config::MarkerConfig& marker = *GL3D::GetConfig().m_pSnap->m_pMarker;
  const DRAWING::Color endColour = marker.m_ColorMarkers[GL3D::kSnapEnd];
  const int half = static_cast<int>(marker.m_MarkerBBoxSize / 2);
  const ClientPoint cursor = At(40, 42);
  // GL window pixels (bottom-up) of the corner (client 250, 100) and of the cursor (client 240, 108).
  const int cornerX = 250, cornerY = 200, cursorX = 240, cursorY = 192;
  const auto squareAt = [&](const GL3D::TESTING::Pixels& p, int x, int y) {
    return AnyPixelNear(p, x - half - 1, y - 2, x - half + 1, y + 2, endColour) &&
           AnyPixelNear(p, x + half - 1, y - 2, x + half + 1, y + 2, endColour);
  };

  m_wnd->m_bQueryPoint3d = false;
  m_engine->OnMouseMove(0, cursor);
  GL3D::TESTING::Pixels p = Frame();
  EXPECT_FALSE(squareAt(p, cornerX, cornerY)) << "no point query: no marker";

  m_wnd->m_bQueryPoint3d = true;
  m_engine->OnMouseMove(0, cursor);
  const Snap* snap = Mgr().GetCurrent();
  ExpectSnap(snap, GL3D::kSnapEnd, Point3d(50, 50, 0), "the move's snap");
  p = Frame();
  EXPECT_TRUE(squareAt(p, cornerX, cornerY)) << "the END square's sides about the corner";
  EXPECT_FALSE(AnyPixelNear(p, cursorX - half - 1, cursorY - 2, cursorX - half + 1, cursorY + 2, endColour))
      << "no square about the cursor";
  const int sx = cornerX + static_cast<int>(marker.m_StringPt.x);
  const int sy = cornerY + static_cast<int>(marker.m_StringPt.y);
  EXPECT_TRUE(AnyPixelNear(p, sx, sy - 4, sx + 60, sy + 14, marker.m_ColorString)) << "the caption";

  m_engine->OnLButtonDown(0, cursor);
  m_engine->OnLButtonUp(0, cursor);
  ASSERT_EQ(1u, m_wnd->m_answers.size());
  EXPECT_NEAR(0.0, m_wnd->m_answers[0].distanceTo(Point3d(50, 50, 0)), 1e-6)
      << "answered " << m_wnd->m_answers[0].x << ", " << m_wnd->m_answers[0].y << ", " << m_wnd->m_answers[0].z;
  ASSERT_EQ(1u, m_wnd->m_answerObjects.size());
  EXPECT_EQ((std::vector<ABSTRUCT::OBJECT*>{box.get()}), m_wnd->m_answerObjects[0]) << "with the box it lies on";
}

TEST(SnapGrouping, KindsAscendWithTheOrderMetWithinAKind) {
  Snap a(9, Point3d(1, 0, 0), nullptr), b(0, Point3d(2, 0, 0), nullptr), c(9, Point3d(3, 0, 0), nullptr),
      d(4, Point3d(4, 0, 0), nullptr), e(0, Point3d(5, 0, 0), nullptr);
  const std::vector<std::vector<Snap*>> groups = GL3D::GroupSnapsByKind({&a, &b, &c, &d, &e});
  ASSERT_EQ(3u, groups.size());
  EXPECT_EQ((std::vector<Snap*>{&b, &e}), groups[0]);
  EXPECT_EQ((std::vector<Snap*>{&d}), groups[1]);
  EXPECT_EQ((std::vector<Snap*>{&a, &c}), groups[2]);
  EXPECT_TRUE(GL3D::GroupSnapsByKind({}).empty());
}

TEST(SnapWorkPlane, TheUserSystemWhenTheNormalIsItsZAxisElseTheNormalAsZ) {
  const GE3D::Matrix3d flat = GL3D::SnapWorkPlane(GE3D::Matrix3d::kIdentity, Point3d(1, 2, 3), GE3D::Vector3d(0, 0, 1));
  EXPECT_TRUE(flat.getOrigin().isEqualTo(Point3d(1, 2, 3)));
  EXPECT_NEAR(1.0, flat.entry[0][0], 1e-12);
  EXPECT_NEAR(1.0, flat.entry[1][1], 1e-12);
  const GE3D::Matrix3d wall = GL3D::SnapWorkPlane(GE3D::Matrix3d::kIdentity, Point3d(0, 0, 0), GE3D::Vector3d(1, 0, 0));
  // x = n x z = (0, -1, 0), y = n x x = (0, 0, -1), z = n.
  EXPECT_NEAR(-1.0, wall.entry[1][0], 1e-12);
  EXPECT_NEAR(-1.0, wall.entry[2][1], 1e-12);
  EXPECT_NEAR(1.0, wall.entry[0][2], 1e-12);
}

}  // namespace
