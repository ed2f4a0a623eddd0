// Pairs of polylines, circles and arcs with segments, rays and each other: intersections, containment of
// points and curves, and distances to rays.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "Lib3d/Ge3d/Angle.h"
#include "Lib3d/Ge3d/Arc2d.h"
#include "Lib3d/Ge3d/Circle2d.h"
#include "Lib3d/Ge3d/Line2d.h"
#include "Lib3d/Ge3d/LineSegments2d.h"
#include "Lib3d/Ge3d/Ray2d.h"
#include "ValueTestSupport.h"

namespace {

using GE3D::Arc2d;
using GE3D::BORDER_EXCLUDE;
using GE3D::BORDER_INCLUDE;
using GE3D::Circle2d;
using GE3D::Curve2d;
using GE3D::kPi;
using GE3D::Line2d;
using GE3D::LineSegments2d;
using GE3D::NEARFAR_FAR;
using GE3D::NEARFAR_NEAR;
using GE3D::Point2d;
using GE3D::Ray2d;
using GE3D::UnitVector2d;
using GE3DTEST::AssertExpression;
using GE3DTEST::ExpectPt;

using Make = std::function<Curve2d*()>;

// The square from (0, 0) to (4, 4), closed.
LineSegments2d* Square() {
  // The fifth point repeats the first, which adds the left edge and closes the outline. The edges
  // run bottom, right, top, left, and the expected lists below rely on that order. The caller owns
  // the returned polyline.
  return new LineSegments2d({Point2d(0, 0), Point2d(4, 0), Point2d(4, 4), Point2d(0, 4), Point2d(0, 0)});
}

// The curves come as factories, so a test run builds fresh ones and owns them. Which curve is
// first matters: GetIntPt is called on it with the second as argument, and the expected order of
// points belongs to that direction.
struct PairCase {
  const char* name;
  Make first;
  Make second;
  std::vector<Point2d> pts;  // first->GetIntPt(second), in order
};

class PairIntersections : public ::testing::TestWithParam<PairCase> {};

TEST_P(PairIntersections, PointsInOrder) {
  const std::unique_ptr<Curve2d> a(GetParam().first());
  const std::unique_ptr<Curve2d> b(GetParam().second());
  // The list starts with a point that no row expects. The size and order checks below therefore
  // also show that GetIntPt replaces the caller's list instead of appending to it.
  std::vector<Point2d> pts = {Point2d(99, 99)};
  a->GetIntPt(b.get(), pts);
  // This has to stop the test on a mismatch, because the loop indexes the expected list with the
  // size of the actual one.
  ASSERT_EQ(pts.size(), GetParam().pts.size()) << GetParam().name;
  for (std::size_t i = 0; i < pts.size(); ++i) ExpectPt(pts[i], GetParam().pts[i].x, GetParam().pts[i].y, 1e-12);
}

// Points follow the first curve's edges, then the second's: the two polylines give (4, 3) on the
// right edge, (1, 4) and (3, 4) on the top and (0, 3) on the left. A ray counts as a whole line,
// since the one starting at (10, 1) and pointing away still meets the square twice. The diagonal
// touches two edges at a corner but reports that corner once. Arcs drop points outside their sweep
// and keep their ends, so the quarter arc keeps (1, 0) and loses (-1, 0).
INSTANTIATE_TEST_SUITE_P(
    Rows, PairIntersections,
    ::testing::Values(
        PairCase{"polylineAndSegment", Square, [] { return new Line2d(Point2d(2, -1), Point2d(2, 5)); },
                 {Point2d(2, 0), Point2d(2, 4)}},
        PairCase{"polylineAndSegmentThroughAVertexOnce", Square,
                 [] { return new Line2d(Point2d(-1, -1), Point2d(5, 5)); }, {Point2d(0, 0), Point2d(4, 4)}},
        PairCase{"polylineAndRay", Square, [] { return new Ray2d(Point2d(10, 1), UnitVector2d(1, 0)); },
                 {Point2d(4, 1), Point2d(0, 1)}},
        PairCase{"polylineAndCircle", Square, [] { return new Circle2d(Point2d(4, 2), 1); },
                 {Point2d(4, 3), Point2d(4, 1)}},
        PairCase{"polylineAndArc", Square, [] { return new Arc2d(Point2d(4, 2), 1, 0, kPi, true); },
                 {Point2d(4, 3)}},
        PairCase{"polylineAndPolyline", Square,
                 [] { return new LineSegments2d({Point2d(-1, 2), Point2d(2, 5), Point2d(5, 2)}); },
                 {Point2d(4, 3), Point2d(1, 4), Point2d(3, 4), Point2d(0, 3)}},
        PairCase{"circleAndPolyline", [] { return new Circle2d(Point2d(4, 2), 1); }, Square,
                 {Point2d(4, 3), Point2d(4, 1)}},
        PairCase{"circleAndRay", [] { return new Circle2d(Point2d(0, 0), 1); },
                 [] { return new Ray2d(Point2d(5, 0), UnitVector2d(1, 0)); }, {Point2d(1, 0), Point2d(-1, 0)}},
        PairCase{"arcAndRay", [] { return new Arc2d(Point2d(0, 0), 1, 0, kPi / 2, true); },
                 [] { return new Ray2d(Point2d(5, 0), UnitVector2d(1, 0)); }, {Point2d(1, 0)}},
        PairCase{"segmentAndArc", [] { return new Line2d(Point2d(-2, 0.5), Point2d(2, 0.5)); },
                 [] { return new Arc2d(Point2d(0, 0), 1, 0, kPi / 2, true); }, {Point2d(std::sqrt(0.75), 0.5)}},
        PairCase{"arcAndPolylineAtItsEnds",
                 [] { return new Arc2d(Point2d(4, 2), 1, kPi / 2, 3 * kPi / 2, true); }, Square,
                 {Point2d(4, 3), Point2d(4, 1)}},
        PairCase{"arcOutsideThePolyline", [] { return new Arc2d(Point2d(4, 2), 1, -1, 1, true); }, Square, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The mode holds one of the BORDER_ constants and decides whether a point on an edge counts as
// inside.
struct PointInCase {
  Point2d pt;
  int mode;
  bool inside;
};

class PolylineContainsPoint : public ::testing::TestWithParam<PointInCase> {};

// A fresh square is built per row. The point is streamed into the message because these rows carry
// no name.
TEST_P(PolylineContainsPoint, ByRayParity) {
  const std::unique_ptr<LineSegments2d> square(Square());
  EXPECT_EQ(square->IsContain(GetParam().pt, GetParam().mode), GetParam().inside)
      << GetParam().pt.x << "," << GetParam().pt.y;
}

// The point (4, 2) lies on the right edge, so its answer follows the mode. Moving 1e-6 outward
// makes it outside even with the border included, and a point 1e-6 below the top edge is inside
// even with the border excluded, so the border tolerance has to stay below 1e-6. The point (-1, 0)
// is level with the whole bottom edge and must still be outside.
INSTANTIATE_TEST_SUITE_P(Cases, PolylineContainsPoint,
                         ::testing::Values(PointInCase{Point2d(2, 2), BORDER_EXCLUDE, true},
                                           PointInCase{Point2d(2, 2), BORDER_INCLUDE, true},
                                           PointInCase{Point2d(4, 2), BORDER_INCLUDE, true},
                                           PointInCase{Point2d(4, 2), BORDER_EXCLUDE, false},
                                           PointInCase{Point2d(4 + 1e-6, 2), BORDER_INCLUDE, false},
                                           PointInCase{Point2d(-1, 0), BORDER_INCLUDE, false},
                                           PointInCase{Point2d(2, 4 - 1e-6), BORDER_EXCLUDE, true}));

// An open outline is handled differently by the two overloads: the query for a point trips the
// closedness assertion, while the query for a curve returns false.
TEST(LineSegments2d, OpenPolylineContainsNothing) {
  const LineSegments2d open({Point2d(0, 0), Point2d(4, 0), Point2d(4, 4)});
  // With a closing edge from (4, 4) back to (0, 0), the point (3, 1) would be inside the triangle,
  // so it is the missing edge that decides here and not the position of the point.
  EXPECT_EQ(AssertExpression([&] { open.IsContain(Point2d(3, 1), BORDER_INCLUDE); }), "outer->IsClosed()");
  const Circle2d small(Point2d(2, 2), 0.5);
  EXPECT_FALSE(open.IsContain(&small, BORDER_INCLUDE));
}

// The outer curve is the one asked, and the inner one is passed to it. The mode says whether the
// inner curve may touch the outer one's border.
struct CurveInCase {
  const char* name;
  Make outer;
  Make inner;
  int mode;
  bool inside;
};

class CurveContainment : public ::testing::TestWithParam<CurveInCase> {};

// The call goes through the Curve2d base, so a row can pair different kinds of curve without a
// test of its own.
TEST_P(CurveContainment, WholeCurveInside) {
  const std::unique_ptr<Curve2d> outer(GetParam().outer());
  const std::unique_ptr<Curve2d> inner(GetParam().inner());
  EXPECT_EQ(outer->IsContain(inner.get(), GetParam().mode), GetParam().inside) << GetParam().name;
}

// The circle of radius 1 centred 1 from the centre reaches 2, inside radius 3; centred at 3 it
// reaches 4 and crosses. The square's corners are sqrt(8), about 2.83, from its centre, so radius
// 3 holds them and 2.5 does not. The circle of radius 2 touches the four sides, which passes with
// the border included and fails with it excluded. An arc of a full turn bounds an area like a
// circle, and a ray is not contained because it has no end.
INSTANTIATE_TEST_SUITE_P(
    Cases, CurveContainment,
    ::testing::Values(
        CurveInCase{"circleInCircle", [] { return new Circle2d(Point2d(0, 0), 3); },
                    [] { return new Circle2d(Point2d(1, 0), 1); }, BORDER_EXCLUDE, true},
        CurveInCase{"circleInCircleIncluded", [] { return new Circle2d(Point2d(0, 0), 3); },
                    [] { return new Circle2d(Point2d(1, 0), 1); }, BORDER_INCLUDE, true},
        CurveInCase{"circleCrossingCircle", [] { return new Circle2d(Point2d(0, 0), 3); },
                    [] { return new Circle2d(Point2d(3, 0), 1); }, BORDER_INCLUDE, false},
        CurveInCase{"circleCrossingCircleExcluded", [] { return new Circle2d(Point2d(0, 0), 3); },
                    [] { return new Circle2d(Point2d(3, 0), 1); }, BORDER_EXCLUDE, false},
        CurveInCase{"polylineInCircle", [] { return new Circle2d(Point2d(2, 2), 3); }, Square, BORDER_INCLUDE, true},
        CurveInCase{"polylineCornersOutsideCircle", [] { return new Circle2d(Point2d(2, 2), 2.5); }, Square,
                    BORDER_INCLUDE, false},
        CurveInCase{"circleInSquare", Square, [] { return new Circle2d(Point2d(2, 2), 1); }, BORDER_EXCLUDE, true},
        CurveInCase{"circleTouchingSquare", Square, [] { return new Circle2d(Point2d(2, 2), 2); }, BORDER_INCLUDE,
                    true},
        CurveInCase{"circleTouchingSquareExcluded", Square, [] { return new Circle2d(Point2d(2, 2), 2); },
                    BORDER_EXCLUDE, false},
        CurveInCase{"clockwiseArcInSquare", Square, [] { return new Arc2d(Point2d(2, 2), 1, 3, 1, false); },
                    BORDER_INCLUDE, true},
        CurveInCase{"segmentInFullTurnArc", [] { return new Arc2d(Point2d(0, 0), 2, 0, GE3D::k2Pi, true); },
                    [] { return new Line2d(Point2d(-1, 0), Point2d(1, 1)); }, BORDER_EXCLUDE, true},
        CurveInCase{"rayInCircle", [] { return new Circle2d(Point2d(0, 0), 2); },
                    [] { return new Ray2d(Point2d(0, 0), UnitVector2d(1, 0)); }, BORDER_INCLUDE, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The ray is stored by value, while the curve is made per test. Both distances are for the same
// pair, one for each selector.
struct RayDistanceCase {
  const char* name;
  Make curve;
  Ray2d ray;
  double nearDist;
  double farDist;
};

class DistanceToRay : public ::testing::TestWithParam<RayDistanceCase> {};

// Both selectors are asked of one curve object, so the first query must not disturb the second.
TEST_P(DistanceToRay, NearAndFar) {
  const std::unique_ptr<Curve2d> curve(GetParam().curve());
  EXPECT_NEAR(curve->GetDistanceToRay(GetParam().ray, NEARFAR_NEAR), GetParam().nearDist, 1e-12) << GetParam().name;
  EXPECT_NEAR(curve->GetDistanceToRay(GetParam().ray, NEARFAR_FAR), GetParam().farDist, 1e-12) << GetParam().name;
}

// The distance is measured to the ray's whole line: the circle gives 3 - 1 = 2 and 3 + 1 = 4
// whether the ray starts at x = 0 or starts at x = 5 and points away. The upper half arc has its
// top at 2 and its ends at 3, the lower half its ends at 3 and its bottom at 4. The circle and the
// arc that are crossed give 0 for both selectors, but the crossed square gives 0 and then 2, the
// distance to its farthest corners.
INSTANTIATE_TEST_SUITE_P(
    Cases, DistanceToRay,
    ::testing::Values(
        RayDistanceCase{"circleMissed", [] { return new Circle2d(Point2d(0, 0), 1); },
                        Ray2d(Point2d(0, 3), UnitVector2d(1, 0)), 2, 4},
        RayDistanceCase{"circleMissedPointingAway", [] { return new Circle2d(Point2d(0, 0), 1); },
                        Ray2d(Point2d(5, 3), UnitVector2d(1, 0)), 2, 4},
        RayDistanceCase{"circleCrossed", [] { return new Circle2d(Point2d(0, 0), 1); },
                        Ray2d(Point2d(0, 0.5), UnitVector2d(1, 0)), 0, 0},
        RayDistanceCase{"arcCrossed", [] { return new Arc2d(Point2d(0, 0), 1, 0, kPi, true); },
                        Ray2d(Point2d(0, 0.5), UnitVector2d(1, 0)), 0, 0},
        RayDistanceCase{"arcFacingTheRay", [] { return new Arc2d(Point2d(0, 0), 1, 0, kPi, true); },
                        Ray2d(Point2d(0, 3), UnitVector2d(1, 0)), 2, 3},
        RayDistanceCase{"arcTurnedAway", [] { return new Arc2d(Point2d(0, 0), 1, kPi, 2 * kPi, true); },
                        Ray2d(Point2d(0, 3), UnitVector2d(1, 0)), 3, 4},
        RayDistanceCase{"arcBesideALineThroughItsCentre",
                        [] { return new Arc2d(Point2d(0, 0), 1, 0.5, kPi - 0.5, true); },
                        Ray2d(Point2d(0, 0), UnitVector2d(1, 0)), std::sin(0.5), std::sin(0.5)},
        RayDistanceCase{"polylineApart", [] { return new LineSegments2d({Point2d(0, 1), Point2d(2, 3)}); },
                        Ray2d(Point2d(0, 0), UnitVector2d(1, 0)), 1, 3},
        RayDistanceCase{"polylineCrossed", Square, Ray2d(Point2d(0, 2), UnitVector2d(1, 0)), 0, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The value 2 stands for a selector that is neither near nor far. The ray passes 3 from the centre
// of curves of radius 1, so the crossing answer of 0 for both selectors does not apply and the
// selector has to be examined.
TEST(DistanceToRay, UnknownSelectorFails) {
  const Circle2d circle(Point2d(0, 0), 1);
  const Ray2d ray(Point2d(0, 3), UnitVector2d(1, 0));
  EXPECT_EQ(AssertExpression([&] { circle.GetDistanceToRay(ray, static_cast<GE3D::NEARFAR>(2)); }), "FALSE");
  const Arc2d arc(Point2d(0, 0), 1, 0, kPi, true);
  EXPECT_EQ(AssertExpression([&] { arc.GetDistanceToRay(ray, static_cast<GE3D::NEARFAR>(2)); }), "FALSE");
}

}  // namespace
