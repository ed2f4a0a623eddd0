// The planar segment with other curves: intersections through the ray laid along it, distance to a ray,
// splitting and its space twin.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "Lib3d/Ge3d/Circle2d.h"
#include "Lib3d/Ge3d/Line2d.h"
#include "Lib3d/Ge3d/Line3d.h"
#include "Lib3d/Ge3d/Ray2d.h"
#include "Lib3d/Ge3d/Rect2d.h"
#include "ValueTestSupport.h"

namespace {

using GE3D::Circle2d;
using GE3D::Curve2d;
using GE3D::Line2d;
using GE3D::NEARFAR_FAR;
using GE3D::NEARFAR_NEAR;
using GE3D::Point2d;
using GE3D::Ray2d;
using GE3D::UnitVector2d;
using GE3DTEST::AssertExpression;
using GE3DTEST::ExpectPt;

// The segment starts at the origin and runs along the x axis, so a parameter on it equals the x
// coordinate. The expected values below rely on this: a hit at x = 4 is inside, one at x = 12 is
// past the end.
const Line2d kSegment(Point2d(0, 0), Point2d(10, 0));

// One row holds a factory instead of a curve, because the curves differ in class and the test
// needs a fresh object that it can own.
struct IntCase {
  const char* name;
  std::function<Curve2d*()> make;
  std::vector<Point2d> expected;
};

class Line2dIntPt : public ::testing::TestWithParam<IntCase> {};

TEST_P(Line2dIntPt, GivesThePointsOnBothCurves) {
  // The factory returns a raw pointer from new, so the unique_ptr has to take it before an
  // assertion can leave the test.
  const std::unique_ptr<Curve2d> other(GetParam().make());
  std::vector<Point2d> pts = {Point2d(99, 99)};  // cleared first
  kSegment.GetIntPt(other.get(), pts);
  // This must be ASSERT and not EXPECT: the loop below indexes the expected list with the index of
  // the result. The order counts too, so circleTwice wants (6, 0) before (4, 0).
  ASSERT_EQ(pts.size(), GetParam().expected.size()) << GetParam().name;
  for (std::size_t i = 0; i < pts.size(); ++i) ExpectPt(pts[i], GetParam().expected[i].x, GetParam().expected[i].y);
}

// A segment partner is limited by its own ends, while a ray partner counts as a whole line:
// rayCrossing starts at (3, 7) and points up, yet the hit at (3, 0) behind it is expected.
// Parallel and overlapping partners give no point, and a shared end point does count.
INSTANTIATE_TEST_SUITE_P(
    Rows, Line2dIntPt,
    ::testing::Values(
        IntCase{"crossing", [] { return new Line2d(Point2d(4, -1), Point2d(4, 3)); }, {Point2d(4, 0)}},
        IntCase{"crossingOffThisSegment", [] { return new Line2d(Point2d(12, -1), Point2d(12, 1)); }, {}},
        IntCase{"crossingOffTheOther", [] { return new Line2d(Point2d(4, 1), Point2d(4, 3)); }, {}},
        IntCase{"collinearOverlap", [] { return new Line2d(Point2d(2, 0), Point2d(20, 0)); }, {}},
        IntCase{"parallel", [] { return new Line2d(Point2d(2, 1), Point2d(20, 1)); }, {}},
        IntCase{"touchingAtAnEnd", [] { return new Line2d(Point2d(10, 0), Point2d(12, 5)); }, {Point2d(10, 0)}},
        IntCase{"rayCrossing", [] { return new Ray2d(Point2d(3, 7), UnitVector2d(0, 1)); }, {Point2d(3, 0)}},
        IntCase{"rayMissing", [] { return new Ray2d(Point2d(13, 7), UnitVector2d(0, 1)); }, {}},
        IntCase{"circleTwice", [] { return new Circle2d(Point2d(5, 0), 1); }, {Point2d(6, 0), Point2d(4, 0)}},
        IntCase{"circleOnceInside", [] { return new Circle2d(Point2d(10, 0), 1); }, {Point2d(9, 0)}},
        IntCase{"circleTouching", [] { return new Circle2d(Point2d(5, -1), 1); }, {Point2d(5, 0)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Line2d, IntersectionWithItselfFailsAndWithACopyRuns) {
  // The result is compared with the text of the failed condition, so rewording that condition in
  // the library breaks this test. The check compares addresses, which is why a copy with equal
  // values passes it.
  EXPECT_EQ(AssertExpression([] { kSegment.GetIntPts(&kSegment); }), "this != ptrOther");
  const Line2d copy = kSegment;
  EXPECT_TRUE(kSegment.GetIntPts(&copy).empty());  // collinear: parallel lines give no point
  // Centred on the origin, 4 wide and 2 high, the rectangle has its upright sides at x = -2 and x
  // = 2. The segment starts at x = 0, so it meets just the right one, at (2, 0).
  const GE3D::Rect2d rect(Point2d(0, 0), 0.0, 4.0, 2.0);
  const std::vector<Point2d> pts = kSegment.GetIntPts(&rect);  // through the rectangle's polyline
  ASSERT_EQ(pts.size(), 1u);
  ExpectPt(pts[0], 2, 0);
}

struct RayDistCase {
  const char* name;
  Ray2d ray;
  double nearDist;
  double farDist;
};

class Line2dDistanceToRay : public ::testing::TestWithParam<RayDistCase> {};

// When the line of the ray crosses the segment, both selectors give 0. Otherwise the near and far
// values are the smaller and larger distance of the segment's ends from that line.
TEST_P(Line2dDistanceToRay, NearAndFar) {
  EXPECT_DOUBLE_EQ(kSegment.GetDistanceToRay(GetParam().ray, NEARFAR_NEAR), GetParam().nearDist) << GetParam().name;
  EXPECT_DOUBLE_EQ(kSegment.GetDistanceToRay(GetParam().ray, NEARFAR_FAR), GetParam().farDist) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Line2dDistanceToRay,
    ::testing::Values(RayDistCase{"crossing", Ray2d(Point2d(5, -5), UnitVector2d(0, 1)), 0, 0},
                      RayDistCase{"crossingBehindTheOrigin", Ray2d(Point2d(5, 5), UnitVector2d(0, 1)), 0, 0},
                      RayDistCase{"parallel", Ray2d(Point2d(0, 3), UnitVector2d(-1, 0)), 3, 3},
                      // The line x = 12 + y turned away: the ends lie 12/sqrt2 and 2/sqrt2 from it.
                      RayDistCase{"pointingAway", Ray2d(Point2d(12, 0), UnitVector2d(1, 1)), 2 / std::sqrt(2.0),
                                  12 / std::sqrt(2.0)}),
    [](const auto& info) { return std::string(info.param.name); });

// The cast produces a value that is neither of the two selectors, which must end in the assertion
// instead of a distance.
TEST(Line2d, DistanceToRayRefusesOtherSelectors) {
  EXPECT_EQ(AssertExpression([] {
              kSegment.GetDistanceToRay(Ray2d(Point2d(0, 3), UnitVector2d(1, 0)), static_cast<GE3D::NEARFAR>(2));
            }),
            "FALSE");
}

struct SplitCase {
  double param;
  std::vector<double> lengths;
};

class Line2dSplit : public ::testing::TestWithParam<SplitCase> {};

// The pieces come back as raw pointers that the caller must delete, and they follow the segment
// from its start. For param 4 they are 4 and 6 long and begin at x = 0 and x = 4.
TEST_P(Line2dSplit, PiecesInTheOrderOfTravel) {
  const std::vector<Curve2d*> pieces = kSegment.Split(GetParam().param);
  ASSERT_EQ(pieces.size(), GetParam().lengths.size());
  double start = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const std::unique_ptr<Curve2d> piece(pieces[i]);
    EXPECT_DOUBLE_EQ(piece->GetLength(), GetParam().lengths[i]);
    ExpectPt(piece->GetPtByParam(0), start, 0);
    start += GetParam().lengths[i];
  }
}

// A parameter at an end, or within 5e-10 of it, gives the whole segment as a single piece and not
// an additional empty one.
INSTANTIATE_TEST_SUITE_P(Cases, Line2dSplit,
                         ::testing::Values(SplitCase{0, {10}}, SplitCase{10, {10}}, SplitCase{5e-10, {10}},
                                           SplitCase{4, {4, 6}}));

TEST(Line2d, SplitRefusesParametersOutsideAndTinyPieces) {
  EXPECT_EQ(AssertExpression([] { kSegment.Split(11); }), "pd.IsContain(param, BORDER_INCLUDE)");
  // 5e-9 is too far from the end to count as the end, yet the first piece would be shorter than
  // two points may lie apart, so building it fails.
  EXPECT_EQ(AssertExpression([] { kSegment.Split(5e-9); }), "SanityCheck(pt1, pt2)");
}

TEST(Line2d, SpaceTwin) {
  const std::unique_ptr<GE3D::Line3d> space(Line2d(Point2d(1, 2), Point2d(3, 4)).ToLine3d());
  ExpectPt(space->m_pt1, 1, 2, 0);
  ExpectPt(space->m_pt2, 3, 4, 0);
}

}  // namespace
