// Circles and circular arcs: the circle's sub-curves, splits, polygons and intersections, and the arc's
// angles, evaluation along its run, lengths, feet, containment, transformation, dump and archive.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Lib3d/Ge3d/Angle.h"
#include "Lib3d/Ge3d/Arc2d.h"
#include "Lib3d/Ge3d/Circle2d.h"
#include "Lib3d/Ge3d/Line2d.h"
#include "Lib3d/Ge3d/StepData.h"
#include "ValueTestSupport.h"

namespace {

using GE3D::Arc2d;
using GE3D::BORDER_EXCLUDE;
using GE3D::BORDER_INCLUDE;
using GE3D::Circle2d;
using GE3D::k2Pi;
using GE3D::kPi;
using GE3D::Line2d;
using GE3D::ParamDomain;
using GE3D::Point2d;
using GE3DTEST::AssertExpression;
using GE3DTEST::ExpectPt;

// Checks circles and circular arcs in the plane against points, angles and lengths worked out by
// hand. A circle hands its pieces out as arcs, and an arc is a circle cut down to a run from a
// start to an end angle, clockwise or counter-clockwise by its sense. On construction the start is
// moved by whole turns to suit that sense, and the parameters, lengths, feet and intersections
// tested later all depend on these stored angles. Tables cover intersections, stored angles,
// containment and transformation; refused calls are recognised by the text of the failed
// condition.
const double kR2 = std::sqrt(2.0) / 2;

// Compares in order, so the sequence of the points is part of what is tested. The size assertion
// leaves only this helper, which keeps the loop from indexing past the shorter list; the calling
// test carries on.
void ExpectPts(const std::vector<Point2d>& pts, const std::vector<Point2d>& expected, double tol = 1e-12) {
  ASSERT_EQ(pts.size(), expected.size());
  for (std::size_t i = 0; i < pts.size(); ++i) ExpectPt(pts[i], expected[i].x, expected[i].y, tol);
}

// ---- circle ----------------------------------------------------------------------------------------------

TEST(Circle2d, DistanceFromTheCentreIsTheRadius) {
  // A pick ray along a cylinder's axis asks the circle for its distance from the centre.
  const Circle2d c(Point2d(1, 2), 3);
  EXPECT_EQ(c.GetDistanceTo(Point2d(1, 2)), 3);
  // 5e-9 off the centre still counts as the centre: the answer is exactly 3, not 3 - 5e-9.
  EXPECT_EQ(c.GetDistanceTo(Point2d(1 + 5e-9, 2)), 3);
  EXPECT_FALSE(c.IsOn(Point2d(1, 2)));
  EXPECT_NEAR(c.GetDistanceTo(Point2d(1, 3)), 2, 1e-15);
  // An arc of a full turn has to answer like the circle itself.
  const Arc2d fullTurn(Point2d(1, 2), 3, 0, k2Pi, true);
  EXPECT_EQ(fullTurn.GetDistanceTo(Point2d(1, 2)), 3);
  EXPECT_FALSE(fullTurn.IsOn(Point2d(1, 2)));
}

TEST(Circle2d, SplitSubCurveAndPolygonGoThroughArcs) {
  const Circle2d c(Point2d(0, 0), 2);
  // Split returns raw pointers that the caller owns, so the piece goes into a unique_ptr at once.
  const std::vector<GE3D::Curve2d*> pieces = c.Split(kPi / 2);
  ASSERT_EQ(pieces.size(), 1u);
  const std::unique_ptr<GE3D::Curve2d> piece(pieces[0]);
  const auto* arc = dynamic_cast<const Arc2d*>(piece.get());
  ASSERT_NE(arc, nullptr);
  EXPECT_EQ(arc->m_startAngle, kPi / 2);
  // A circle cut at one parameter stays one piece that runs a full turn from the cut back to it.
  EXPECT_EQ(arc->m_endAngle, kPi / 2 + k2Pi);
  EXPECT_TRUE(arc->m_bSense);
  // The clockwise domain from pi down to 0.5 already has its start above its end, so the arc
  // stores both angles unchanged.
  const std::unique_ptr<GE3D::Curve2d> sub(c.CreateSubCurve(ParamDomain(kPi, 0.5, false)));
  const auto* subArc = dynamic_cast<const Arc2d*>(sub.get());
  ASSERT_NE(subArc, nullptr);
  EXPECT_EQ(subArc->m_startAngle, kPi);
  EXPECT_EQ(subArc->m_endAngle, 0.5);
  EXPECT_FALSE(subArc->m_bSense);
  // From 0 to 7 is more than a turn of 6.283, so the domain is refused. The delete would free the
  // curve if the call did return one.
  EXPECT_EQ(AssertExpression([&] { delete c.CreateSubCurve(ParamDomain(0, 7, true)); }),
            "GetParamDomain().IsContain(pd, BORDER_INCLUDE)");
  // Steps of 1 / 2 radian from angle 0 once round.
  const std::vector<Point2d> polygon = c.GetVectorizedPt();
  // The parameters 0, 0.5, up to 6.0 make 13 points and the end at 2 pi adds the last, so the
  // first and last points coincide.
  ASSERT_EQ(polygon.size(), 14u);
  ExpectPt(polygon.front(), 2, 0);
  ExpectPt(polygon[1], 2 * std::cos(0.5), 2 * std::sin(0.5));
  ExpectPt(polygon.back(), 2, 0, 1e-15);
}

struct CircleIntCase {
  const char* name;
  // Shared, because GoogleTest copies the parameter values and the copies can then refer to the
  // same curve.
  std::shared_ptr<GE3D::Curve2d> other;
  std::vector<Point2d> pts;
};

class CircleIntersections : public ::testing::TestWithParam<CircleIntCase> {};

TEST_P(CircleIntersections, InTheOrderFound) {
  const Circle2d unit(Point2d(0, 0), 1);
  // The list starts with a stray point to show that GetIntPt replaces the content and does not
  // append.
  std::vector<Point2d> pts = {Point2d(9, 9)};
  unit.GetIntPt(GetParam().other.get(), pts);
  ExpectPts(pts, GetParam().pts, 1e-12);
}

// Height at which two unit circles with centres 1 apart cross: at x = 0.5, y squared is 1 - 0.25 =
// 0.75.
const double kS3 = std::sqrt(3.0) / 2;

// The order is not that of the other curve: the segment runs from x = -2 to 2, yet (1, 0) comes
// before (-1, 0). A tangent segment counts only if it reaches the touching point, so the one
// ending at x = -0.5 gives nothing. The two arcs share the angles 0 and pi; the sense alone
// decides whether the upper or the lower crossing remains. Tests are named by index because
// GoogleTest does not allow the spaces in the case names.
INSTANTIATE_TEST_SUITE_P(
    Cases, CircleIntersections,
    ::testing::Values(
        CircleIntCase{"segment across", std::make_shared<Line2d>(Point2d(-2, 0), Point2d(2, 0)),
                      {Point2d(1, 0), Point2d(-1, 0)}},
        CircleIntCase{"segment from the inside", std::make_shared<Line2d>(Point2d(0, 0), Point2d(2, 0)),
                      {Point2d(1, 0)}},
        CircleIntCase{"segment ending before the tangent point",
                      std::make_shared<Line2d>(Point2d(-2, 1), Point2d(-0.5, 1)), {}},
        CircleIntCase{"tangent segment", std::make_shared<Line2d>(Point2d(-2, 1), Point2d(2, 1)), {Point2d(0, 1)}},
        CircleIntCase{"touching circle", std::make_shared<Circle2d>(Point2d(2, 0), 1), {Point2d(1, 0)}},
        CircleIntCase{"crossing circle", std::make_shared<Circle2d>(Point2d(1, 0), 1),
                      {Point2d(0.5, kS3), Point2d(0.5, -kS3)}},
        CircleIntCase{"concentric circle", std::make_shared<Circle2d>(Point2d(0, 0), 2), {}},
        CircleIntCase{"circle inside", std::make_shared<Circle2d>(Point2d(0.2, 0), 0.3), {}},
        CircleIntCase{"upper arc", std::make_shared<Arc2d>(Point2d(1, 0), 1, 0, kPi, true), {Point2d(0.5, kS3)}},
        CircleIntCase{"clockwise lower arc", std::make_shared<Arc2d>(Point2d(1, 0), 1, 0, kPi, false),
                      {Point2d(0.5, -kS3)}}),
    [](const ::testing::TestParamInfo<CircleIntCase>& info) { return std::to_string(info.index); });

TEST(Circle2d, IntersectionWithItselfAndUnknownPartners) {
  const Circle2d unit(Point2d(0, 0), 1);
  std::vector<Point2d> pts;
  // The check compares addresses, not values, so only the very same object is refused.
  EXPECT_EQ(AssertExpression([&] { unit.GetIntPt(&unit, pts); }), "this != ptrOther");
  const Circle2d copy(unit);
  unit.GetIntPt(&copy, pts);  // an identical copy is allowed: concentric, no points
  EXPECT_TRUE(pts.empty());
}

// ---- arc -------------------------------------------------------------------------------------------------

struct NormCase {
  double start;
  double end;
  bool sense;
  // The start angle expected in the arc after construction; the end is stored as given.
  double storedStart;
};

class ArcAngles : public ::testing::TestWithParam<NormCase> {};

TEST_P(ArcAngles, StartMovesToTheRightSideOfTheEnd) {
  const NormCase& c = GetParam();
  const Arc2d arc(Point2d(0, 0), 1, c.start, c.end, c.sense);
  EXPECT_NEAR(arc.m_startAngle, c.storedStart, 1e-15);
  EXPECT_EQ(arc.m_endAngle, c.end);
}

// Counter-clockwise, 3 pi / 2 lies above the end pi / 2, so it drops a turn to -pi / 2. Clockwise,
// 0 lies below pi / 2 and rises to 2 pi. The pair 5 and 7 stays although 7 is more than a turn:
// angles are not forced into [0, 2 pi).
INSTANTIATE_TEST_SUITE_P(Cases, ArcAngles,
                         ::testing::Values(NormCase{3 * kPi / 2, kPi / 2, true, -kPi / 2},
                                           NormCase{0, kPi / 2, false, k2Pi}, NormCase{5, 7, true, 5},
                                           NormCase{-0.5, 0.5, true, -0.5}));

// From 0 to 3 pi the start is already on the right side and is not moved, which leaves a span
// longer than a turn. Equal ends fail with the same condition as in GetNormAngle, while a tiny
// radius and non-finite angles fail in SanityCheck.
TEST(Arc2d, ConstructionChecks) {
  EXPECT_EQ(AssertExpression([] { Arc2d(Point2d(0, 0), 1, 0, 3 * kPi, true); }),
            "SanityCheck(m_pt, m_rad, m_startAngle, m_endAngle, m_bSense)");
  EXPECT_EQ(AssertExpression([] { Arc2d(Point2d(0, 0), 1, 1, 1, true); }), "!_Equal(start, end)");
  EXPECT_EQ(AssertExpression([] { Arc2d(Point2d(0, 0), 5e-9, 0, 1, true); }),
            "SanityCheck(m_pt, m_rad, m_startAngle, m_endAngle, m_bSense)");
  EXPECT_EQ(AssertExpression([] { Arc2d(Point2d(0, 0), 1, std::nan(""), 1, true); }),
            "SanityCheck(m_pt, m_rad, m_startAngle, m_endAngle, m_bSense)");
  EXPECT_EQ(AssertExpression([] { Arc2d(Point2d(0, 0), 1, 0, INFINITY, true); }),
            "SanityCheck(m_pt, m_rad, m_startAngle, m_endAngle, m_bSense)");
}

TEST(Arc2d, DomainLengthAndParameters) {
  const Arc2d arc(Point2d(0, 0), 1, 3 * kPi / 2, kPi / 2, true);
  const ParamDomain d = arc.GetParamDomain();
  EXPECT_NEAR(d.m_min, -kPi / 2, 1e-15);
  EXPECT_EQ(d.m_max, kPi / 2);
  EXPECT_TRUE(d.m_bSense);
  EXPECT_NEAR(arc.GetLength(), kPi, 1e-15);
  // The point (0, -1) also lies at 3 pi / 2, but the parameter has to fall in the stored domain,
  // hence -pi / 2.
  EXPECT_NEAR(arc.GetParamByPt(Point2d(0, -1)), -kPi / 2, 1e-15);
  // Length is counted from the start: from -pi / 2 to 0 on radius 1 is pi / 2.
  EXPECT_NEAR(arc.GetLengthByPt(Point2d(1, 0)), kPi / 2, 1e-8);
  EXPECT_EQ(AssertExpression([&] { arc.GetParamByPt(Point2d(-1, 0)); }), "IsOn(pt)");
  EXPECT_EQ(AssertExpression([&] { arc.GetLengthByPt(Point2d(-1, 0)); }), "IsOn(pt)");
  EXPECT_FALSE(arc.IsPeriodic());
  EXPECT_FALSE(arc.IsClosed());
  EXPECT_EQ(arc.GetCurvature(0), 1);
  // 2 lies beyond the end pi / 2 = 1.571.
  EXPECT_EQ(AssertExpression([&] { arc.GetCurvature(2); }), "IsContainParam(t, BORDER_INCLUDE)");
}

// A quarter of radius 2 run from (0, 2) down to (2, 0). End points, lengths and derivatives follow
// the run, not the growing angle, so the length is 0 at (0, 2) and 2 * pi / 2 = pi at (2, 0).
TEST(Arc2d, ClockwiseArcRunsAlongItsSense) {
  const Arc2d arc(Point2d(0, 0), 2, kPi / 2, 0, false);
  std::vector<Point2d> ends;
  arc.GetEndPt(ends);
  ExpectPts(ends, {Point2d(0, 2), Point2d(2, 0)}, 1e-15);
  EXPECT_NEAR(arc.GetLengthByPt(Point2d(2, 0)), kPi, 1e-8);
  EXPECT_EQ(arc.GetLengthByPt(Point2d(0, 2)), 0);
  // Counter-clockwise the derivative here would be (-2, 0); the sense turns it round. Its length
  // is the radius, while the tangent below has length 1. Adding the vector to a default point lets
  // ExpectPt compare it.
  ExpectPt(Point2d() + arc.FirstDerivative(kPi / 2), 2, 0, 1e-15);
  ExpectPt(Point2d() + arc.GetTanByParam(kPi / 2), 1, 0, 1e-15);
  ExpectPt(Point2d() + arc.GetNormalByParam(kPi / 2), 0, -1, 1e-15);
  // A length of pi on radius 2 is an angle of pi / 2, taken off the start pi / 2 because the arc
  // runs clockwise.
  EXPECT_NEAR(arc.GetParamByLength(kPi), 0, 1e-15);
  ExpectPts(arc.GetVectorizedPt({kPi / 2, 0}), {Point2d(0, 2), Point2d(2, 0)}, 1e-15);
  EXPECT_EQ(AssertExpression([&] { arc.FirstDerivative(kPi); }), "IsContainParam(t, BORDER_INCLUDE)");
}

TEST(Arc2d, ParameterByLengthMovesByWholeTurns) {
  const Arc2d arc(Point2d(0, 0), 1, 0, kPi, true);
  EXPECT_NEAR(arc.GetParamByLength(2.5 * kPi), 0.5 * kPi, 1e-14);
  EXPECT_EQ(AssertExpression([&] { arc.GetParamByLength(1.5 * kPi); }), "(start-tol) < ang && ang < (end+tol)");
}

// Reversing swaps the angles and flips the sense together; either change alone would describe the
// other three quarters of the circle. The probes take both ends, the middle and two points off the
// arc.
TEST(Arc2d, ReverseKeepsThePointSet) {
  Arc2d arc(Point2d(0, 0), 1, 0, kPi / 2, true);
  const Arc2d before = arc;
  arc.Reverse();
  EXPECT_EQ(arc.m_startAngle, kPi / 2);
  EXPECT_EQ(arc.m_endAngle, 0);
  EXPECT_FALSE(arc.m_bSense);
  const std::vector<Point2d> probes = {Point2d(1, 0), Point2d(kR2, kR2), Point2d(0, 1), Point2d(-kR2, kR2),
                                      Point2d(0, -1)};
  for (const Point2d& pt : probes)
    EXPECT_EQ(arc.IsOn(pt), before.IsOn(pt)) << pt.x << "," << pt.y;
}

TEST(Arc2d, QuadrantPointsAndExtent) {
  const Arc2d upper(Point2d(0, 0), 1, kPi / 4, 3 * kPi / 4, true);
  // Between pi / 4 and 3 pi / 4 only pi / 2 is a quadrant angle. Both ends have y = 0.71, so
  // without this point the extent would stop short of the top at y = 1.
  ExpectPts(upper.GetQuadPts(), {Point2d(0, 1)});
  const GE3D::Extent2d e = upper.GetExtent();
  EXPECT_NEAR(e.m_minX, -kR2, 1e-15);
  EXPECT_NEAR(e.m_maxX, kR2, 1e-15);
  EXPECT_NEAR(e.m_minY, kR2, 1e-15);
  EXPECT_EQ(e.m_maxY, 1);
  const Arc2d narrow(Point2d(0, 0), 1, kPi / 8, 3 * kPi / 8, true);
  EXPECT_TRUE(narrow.GetQuadPts().empty());
  // The stray point shows that the list is emptied even when there is no quadrant point to add.
  std::vector<Point2d> quads = {Point2d(9, 9)};
  narrow.GetQuadPt(quads);
  EXPECT_TRUE(quads.empty());
  EXPECT_NEAR(narrow.GetExtent().m_maxX, std::cos(kPi / 8), 1e-15);
}

TEST(Arc2d, FullTurn) {
  const Arc2d full(Point2d(0, 0), 2, 0, k2Pi, true);
  EXPECT_TRUE(full.IsClosed());
  EXPECT_FALSE(full.IsPeriodic());
  // Closed does not mean periodic: 7 lies past 2 pi and is refused as a parameter instead of being
  // wrapped.
  EXPECT_FALSE(full.IsContainParam(7, BORDER_INCLUDE));
  EXPECT_TRUE(full.IsContain(Point2d(0.5, 0), BORDER_EXCLUDE));
  // (2, 0) is both the start and the end of the run; the start wins, so the length is 0 and not 4
  // pi.
  EXPECT_EQ(full.GetLengthByPt(Point2d(2, 0)), 0);
  EXPECT_NEAR(full.GetLength(), 4 * kPi, 1e-14);
  EXPECT_TRUE(full.IsOn(Point2d(-2, 0)));
}

struct ContainCase {
  Point2d pt;
  // Decides whether a point on the boundary itself counts as inside.
  int mode;
  bool inside;
};

class ArcContainment : public ::testing::TestWithParam<ContainCase> {};

TEST_P(ArcContainment, OnlyAFullTurnContains) {
  const Arc2d full(Point2d(0, 0), 1, 0, k2Pi, true);
  // Stops 0.283 short of a full turn, so it encloses nothing, not even its own centre.
  const Arc2d open(Point2d(0, 0), 1, 0, 6, true);
  EXPECT_EQ(full.IsContain(GetParam().pt, GetParam().mode), GetParam().inside);
  EXPECT_FALSE(open.IsContain(GetParam().pt, GetParam().mode));
}

INSTANTIATE_TEST_SUITE_P(Cases, ArcContainment,
                         ::testing::Values(ContainCase{Point2d(0, 0), BORDER_EXCLUDE, true},
                                           ContainCase{Point2d(0, 0), BORDER_INCLUDE, true},
                                           ContainCase{Point2d(0.5, 0.5), BORDER_EXCLUDE, true},
                                           ContainCase{Point2d(0, 1), BORDER_INCLUDE, true},
                                           ContainCase{Point2d(0, 1), BORDER_EXCLUDE, false},
                                           ContainCase{Point2d(1, 1), BORDER_INCLUDE, false}));

TEST(Arc2d, FeetTangentPointsAndDistances) {
  const Arc2d upper(Point2d(0, 0), 1, 0, kPi, true);
  std::vector<Point2d> pts;
  // The line through the centre meets the circle at (0, 1) and (0, -1); the second is not on the
  // upper half and is dropped.
  upper.GetPerpPt(Point2d(0, 2), pts);
  ExpectPts(pts, {Point2d(0, 1)});
  upper.GetPerpPt(Point2d(0, -2), pts);
  ExpectPts(pts, {Point2d(0, 1)});  // the far foot only
  // From distance 2 on radius 1 the touching points have x = 1 / 2 and y = 0.87 or -0.87; only the
  // upper one lies on the arc.
  upper.GetTanPt(Point2d(2, 0), pts);
  ExpectPts(pts, {Point2d(0.5, kS3)});
  // Beyond the ends no foot lies on the arc: the nearer end decides.
  const Arc2d quarter(Point2d(0, 0), 1, 0, kPi / 2, true);
  // The nearer end is (1, 0), at a distance of sqrt(1 + 1); the other end is 2.83 away.
  EXPECT_NEAR(quarter.GetDistanceTo(Point2d(2, -1)), std::sqrt(2.0), 1e-15);
  // Here only the far foot (0.71, 0.71) lies on the arc; it is the farthest point of the arc, and the ends
  // lie nearer.
  EXPECT_NEAR(quarter.GetDistanceTo(Point2d(-1, -1)), std::sqrt(5.0), 1e-15);
  EXPECT_EQ(quarter.GetDistanceTo(Point2d(0, 0)), 1);
  std::vector<Point2d> mid;
  quarter.GetMidPt(mid);
  ExpectPts(mid, {Point2d(kR2, kR2)});
}

TEST(Arc2d, IntersectionsLieOnTheArc) {
  const Arc2d upper(Point2d(0, 0), 1, 0, kPi, true);
  const Line2d across(Point2d(-2, 0.5), Point2d(2, 0.5));
  // At y = 0.5 the circle has x = 0.87 and -0.87, and the right one comes first although the line
  // runs from left to right.
  ExpectPts(upper.GetIntPts(&across), {Point2d(kS3, 0.5), Point2d(-kS3, 0.5)});
  const Line2d below(Point2d(-2, -0.5), Point2d(2, -0.5));
  EXPECT_TRUE(upper.GetIntPts(&below).empty());
  const Arc2d lower(Point2d(1, 0), 1, kPi, k2Pi, true);
  EXPECT_TRUE(upper.GetIntPts(&lower).empty());  // the circles cross at (0.5, -0.87) and (0.5, 0.87)
  // Seen from the centre (1, 0), the upper crossing lies at 2 pi / 3, between pi / 2 and pi.
  const Arc2d right(Point2d(1, 0), 1, kPi / 2, kPi, true);
  ExpectPts(upper.GetIntPts(&right), {Point2d(0.5, kS3)});
  std::vector<Point2d> pts;
  EXPECT_EQ(AssertExpression([&] { upper.GetIntPt(&upper, pts); }), "this != ptrOther");
}

TEST(Arc2d, SubCurvesAndRefusals) {
  const Arc2d arc(Point2d(0, 0), 1, 0, kPi, true);
  // A sub-curve may run against its arc: only the range has to lie inside the domain, and the
  // sense comes from the argument.
  const std::unique_ptr<Arc2d> sub(arc.CreateSubCurve(ParamDomain(2, 1, false)));
  EXPECT_EQ(sub->m_startAngle, 2);
  EXPECT_EQ(sub->m_endAngle, 1);
  EXPECT_FALSE(sub->m_bSense);
  EXPECT_EQ(AssertExpression([&] { delete arc.CreateSubCurve(ParamDomain(1, 4, true)); }),
            "GetParamDomain().IsContain(pd, BORDER_INCLUDE)");
  // A circle can be split at one parameter, an arc refuses it. Containment of a curve is likewise
  // refused for an arc that is not closed.
  EXPECT_EQ(AssertExpression([&] { arc.Split(1); }), "FALSE");
  EXPECT_EQ(AssertExpression([&] { arc.IsContain(&arc, BORDER_INCLUDE); }), "IsClosed()");
}

TEST(Arc2d, ParamSegmentsStepAlongTheSense) {
  const Arc2d arc(Point2d(0, 0), 2, 0, kPi, true);
  const std::vector<double> params = arc.GetParamSegments(arc.GetParamDomain());
  // With radius 2 the step is 0.5: 0 to 3.0 gives seven values and the end pi the eighth, so the
  // last step is only 0.14.
  ASSERT_EQ(params.size(), 8u);
  EXPECT_EQ(params[1], 0.5);
  EXPECT_EQ(params[6], 3.0);
  EXPECT_EQ(params[7], kPi);
  const Arc2d clockwise(Point2d(0, 0), 2, kPi, 0, false);
  const std::vector<double> down = clockwise.GetParamSegments(clockwise.GetParamDomain());
  ASSERT_EQ(down.size(), 8u);
  // Clockwise the parameters fall from pi to 0, so the polygon starts at (-2, 0).
  for (std::size_t i = 1; i < down.size(); ++i) EXPECT_LT(down[i], down[i - 1]);
  const std::vector<Point2d> polygon = clockwise.GetVectorizedPt();
  ExpectPt(polygon.front(), -2, 0, 1e-15);
  ExpectPt(polygon.back(), 2, 0, 1e-15);
  EXPECT_EQ(AssertExpression([&] { arc.GetParamSegments(ParamDomain(0, 4, true)); }),
            "GetParamDomain().IsContain(paramDomain, BORDER_INCLUDE)");
}

struct TransformCase {
  const char* name;
  // The four m values are the rotation or mirror part, tx and ty the shift; the fields after them
  // are the centre, angles and sense expected afterwards.
  double m00, m01, m10, m11, tx, ty;
  Point2d centre;
  double start, end;
  bool sense;
};

class ArcTransform : public ::testing::TestWithParam<TransformCase> {};

// The table is checked in two ways: the stored angles against the expected ones, and points of the
// old arc, moved by the same matrix, against the new arc. For the mirror in x the angles change
// sign and the sense flips, so 0.25 to pi / 2 counter-clockwise becomes -0.25 to -pi / 2
// clockwise.
TEST_P(ArcTransform, AnglesFollowThePlacement) {
  const TransformCase& c = GetParam();
  Arc2d arc(Point2d(1, 0), 1, 0.25, kPi / 2, true);
  // Taken before the transformation, since transformBy changes the arc itself.
  std::vector<Point2d> before = arc.GetVectorizedPt({0.25, 1.0, kPi / 2});
  GE3D::Matrix2d m;
  m.entry[0][0] = c.m00;
  m.entry[0][1] = c.m01;
  m.entry[1][0] = c.m10;
  m.entry[1][1] = c.m11;
  m.entry[0][2] = c.tx;
  m.entry[1][2] = c.ty;
  arc.transformBy(m);
  ExpectPt(arc.m_pt, c.centre.x, c.centre.y, 1e-15);
  EXPECT_NEAR(arc.m_startAngle, c.start, 1e-15) << c.name;
  EXPECT_NEAR(arc.m_endAngle, c.end, 1e-15) << c.name;
  EXPECT_EQ(arc.m_bSense, c.sense) << c.name;
  // The start, a middle and the end point of the old arc, moved, are those of the new one.
  for (Point2d& pt : before) pt.transformBy(m);
  ExpectPt(arc.GetPtAtStartAngle(), before[0].x, before[0].y, 1e-14);
  EXPECT_TRUE(arc.IsOn(before[1])) << c.name;
  ExpectPt(arc.GetPtAtEndAngle(), before[2].x, before[2].y, 1e-14);
}

// A translation leaves the angles exactly as they were; a rotation adds its angle to both, once.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArcTransform,
    ::testing::Values(TransformCase{"translation", 1, 0, 0, 1, 5, -3, Point2d(6, -3), 0.25, kPi / 2, true},
                      TransformCase{"quarter turn", 0, -1, 1, 0, 0, 0, Point2d(0, 1), 0.25 + kPi / 2, kPi, true},
                      TransformCase{"turn back", 0, 1, -1, 0, 0, 0, Point2d(0, -1), 0.25 - kPi / 2, 0, true},
                      TransformCase{"mirror in x", 1, 0, 0, -1, 0, 0, Point2d(1, 0), -0.25, -kPi / 2, false}),
    [](const ::testing::TestParamInfo<TransformCase>& info) { return std::to_string(info.index); });

TEST(Arc2d, TransformRefusesScaling) {
  Arc2d arc(Point2d(1, 0), 1, 0, kPi / 2, true);
  GE3D::Matrix2d scale;
  // Doubling x alone would turn the circle into an ellipse, which a centre and one radius cannot
  // describe.
  scale.entry[0][0] = 2;
  EXPECT_EQ(AssertExpression([&] { arc.transformBy(scale); }), "LocalPlacement2d::SanityCheck(mat2d)");
}

TEST(Arc2d, EqualityDumpArchiveAndPropertySet) {
  Arc2d arc(Point2d(1, 2), 3, 0.5, 1.5, false);
  // Clockwise to 1.5 the start 0.5 is too low and gains a turn: 6.783185, the value that the dump
  // below shows.
  EXPECT_EQ(arc.m_startAngle, 0.5 + k2Pi);
  EXPECT_EQ(GE3DTEST::MaskIds(GE3DTEST::Narrow(arc.Debug())),
            "Arc2d[N] start\n    m_Org.x=1.000000, m_Org.y=2.000000, m_Radius=3.000000, m_startAngle=6.783185, "
            "m_endAngle=1.500000, m_bSense=0\n");
  const auto bytes = GE3DTEST::Store(arc);
  // Fixes the stored size at 53 bytes, so a change in what is written shows up here.
  EXPECT_EQ(bytes.size(), 4u + 20 + 8 + 4 + 8 + 8 + 1);
  const Arc2d loaded = GE3DTEST::LoadValue<Arc2d>(bytes);
  EXPECT_TRUE(loaded.isEqualTo(&arc));
  const std::unique_ptr<Arc2d> copy(arc.Copy());
  EXPECT_TRUE(copy->isEqualTo(&arc));
  const Circle2d circle(Point2d(1, 2), 3);
  // Equality depends on the side that asks: the arc refuses a plain circle with the same centre
  // and radius, while the circle accepts the arc.
  EXPECT_FALSE(arc.isEqualTo(&circle));
  EXPECT_TRUE(circle.isEqualTo(&arc));  // from the circle's side an arc is a circle
  // Angles compare as stored: a turn apart is not equal.
  const Arc2d first(Point2d(0, 0), 1, 0, 1, true);
  // The start 2 pi is already below the end 2 pi + 1, so construction leaves the turn in, and the
  // same points compare as unequal.
  const Arc2d turnLater(Point2d(0, 0), 1, k2Pi, k2Pi + 1, true);
  EXPECT_FALSE(first.isEqualTo(&turnLater));
  const std::unique_ptr<PSET::PropertySet> set(arc.GetPset());
  EXPECT_EQ(GE3DTEST::ChildNames(*set),
            (std::vector<std::string>{"GE3D::Circle2d const*", "startAngle", "endAngle", "Sense"}));
  EXPECT_EQ(GE3DTEST::Narrow(set->GetName()), "GE3D::Arc2d const*");
  EXPECT_EQ(arc.GetType(), 27);
}

}  // namespace
