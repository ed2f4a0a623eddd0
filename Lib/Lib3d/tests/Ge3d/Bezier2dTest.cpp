// The cubic Bezier curve: evaluation, lengths and parameters, feet, intersections through the ray's line
// and the solver, containment, transformation, and the refused operations.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Lib3d/Ge3d/Angle.h"
#include "Lib3d/Ge3d/Bezier2d.h"
#include "Lib3d/Ge3d/Circle2d.h"
#include "Lib3d/Ge3d/Ellipse2d.h"
#include "Lib3d/Ge3d/Line2d.h"
#include "Lib3d/Ge3d/Ray2d.h"
#include "Lib3d/Pset/PropertySet.h"
#include "TestSupport.h"
#include "Lib3d/Base/Archive.h"

namespace {

using GE3D::Bezier2d;
using GE3D::Point2d;

// Tests the cubic plane curve against values that can be worked out by hand. Two curves serve most
// tests: Arch, which is symmetrical about x = 1.5, and Straight, on which length and parameter are
// proportional. Results are checked for evaluation, measuring, intersection, containment,
// transformation and archiving. Operations that the curve refuses are recognised by the text of
// the assertion that fails, as AssertExpression returns it.
void ExpectPt(const Point2d& actual, const Point2d& expected, double tol = 1e-9) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
}

// The control points are evenly spaced in x, so the curve is (3t, 3t(1 - t)). It starts at (0, 0),
// peaks at (1.5, 0.75) and ends at (3, 0).
Bezier2d Arch() { return Bezier2d({{0, 0}, {1, 1}, {2, 1}, {3, 0}}); }
// Runs along the x axis as (3t, 0), so t = 0.5 lies at length 1.5.
Bezier2d Straight() { return Bezier2d({{0, 0}, {1, 0}, {2, 0}, {3, 0}}); }

TEST(Bezier2d, WorkedValues) {
  const Bezier2d b = Arch();
  ExpectPt(b.GetPtByParam(0.5), {1.5, 0.75});
  std::vector<Point2d> pts;
  b.GetMidPt(pts);
  ASSERT_EQ(pts.size(), 1u);
  ExpectPt(pts[0], {1.5, 0.75});
  // At the start the derivative is three times the step from the first control point to the
  // second, 3 * (1, 1).
  const GE3D::Vector2d d = b.FirstDerivative(0);
  EXPECT_NEAR(d.x, 3, 1e-12);
  EXPECT_NEAR(d.y, 3, 1e-12);
  // Filled with points beforehand to show that GetEndPt replaces the contents of the list rather
  // than adding to them.
  pts.assign(5, Point2d(9, 9));
  b.GetEndPt(pts);
  ASSERT_EQ(pts.size(), 2u);
  ExpectPt(pts[0], {0, 0});
  ExpectPt(pts[1], {3, 0});
  // The box encloses the control points, not the curve itself: its top is 1, while the curve
  // reaches only 0.75.
  const GE3D::Extent2d box = b.GetExtent();
  EXPECT_EQ(box.m_minX, 0);
  EXPECT_EQ(box.m_maxX, 3);
  EXPECT_EQ(box.m_minY, 0);
  EXPECT_EQ(box.m_maxY, 1);
  pts.assign(3, Point2d(9, 9));
  // Adds nothing and does not clear the list either, so the three points put in before are still
  // there.
  b.GetQuadPt(pts);
  EXPECT_EQ(pts.size(), 3u);
}

TEST(Bezier2d, StraightCurveLengthsAndParameters) {
  const Bezier2d b = Straight();
  EXPECT_NEAR(b.GetLength(), 3, 1e-12);
  EXPECT_NEAR(b.GetParamByLength(1.5), 0.5, 1e-9);
  EXPECT_NEAR(b.GetLengthByPt({2, 0}), 2, 1e-9);
  EXPECT_NEAR(b.GetCurvature(0.3), 0, 1e-12);
  // The curve is 3 long, so no parameter belongs to a length of 4, and this is an assertion rather
  // than a clamp to the end.
  EXPECT_EQ(GE3DTEST::AssertExpression([&] { b.GetParamByLength(4); }), "params.size() > 0");
  // A curve 3 long is cut at thirds of the parameter with a step length of 1.
  const std::vector<double> params = b.GetParamSegments(b.GetParamDomain());
  // Both ends are included: 0, 1/3, 2/3 and 1.
  ASSERT_EQ(params.size(), 4u);
  EXPECT_NEAR(params[1], 1.0 / 3, 1e-12);
}

struct ControlCase {
  const char* name;
  std::vector<Point2d> pts;
  bool valid;
  friend void PrintTo(const ControlCase& c, std::ostream* os) { *os << c.name; }
};

class BezierControlPoints : public ::testing::TestWithParam<ControlCase> {};

// The static check and the constructor must agree. The string (none) is what AssertExpression
// returns when no assertion fails.
TEST_P(BezierControlPoints, AreChecked) {
  EXPECT_EQ(Bezier2d::SanityCheck(GetParam().pts), GetParam().valid) << GetParam().name;
  const std::string expression = GE3DTEST::AssertExpression([&] { Bezier2d b(GetParam().pts); });
  EXPECT_EQ(expression, GetParam().valid ? "(none)" : "SanityCheck(m_pts)") << GetParam().name;
}

// Exactly four points are needed, and neither the first two nor the last two may coincide. First
// and last may be equal, which makes a closed curve.
INSTANTIATE_TEST_SUITE_P(
    Cases, BezierControlPoints,
    ::testing::Values(ControlCase{"three", {{0, 0}, {1, 1}, {2, 0}}, false},
                      ControlCase{"five", {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}}, false},
                      ControlCase{"first pair equal", {{0, 0}, {0, 0}, {2, 0}, {3, 1}}, false},
                      ControlCase{"last pair equal", {{0, 0}, {1, 1}, {3, 1}, {3, 1}}, false},
                      ControlCase{"closed", {{0, 0}, {1, 1}, {2, 1}, {0, 0}}, true}));

TEST(Bezier2d, ClosedWhenTheEndsMeet) {
  EXPECT_TRUE(Bezier2d({{0, 0}, {1, 1}, {-1, 1}, {0, 0}}).IsClosed());
  EXPECT_FALSE(Arch().IsClosed());
}

TEST(Bezier2d, ReverseRunsTheOtherWay) {
  Bezier2d b = Arch();
  b.Reverse();
  // For t = 0.2 the reversed curve gives the old point at 0.8, (2.4, 0.48). Arch is built anew for
  // the comparison, since b itself has changed.
  for (double t : {0.0, 0.2, 0.7, 1.0}) ExpectPt(b.GetPtByParam(t), Arch().GetPtByParam(1 - t));
  b.Reverse();
  const Bezier2d original = Arch();
  EXPECT_TRUE(b.isEqualTo(&original));
}

TEST(Bezier2d, RayStandsForItsWholeLine) {
  const Bezier2d b = Straight();
  // The ray points upwards. From (1, -1) it meets the curve ahead, but from (1, 1) the crossing at
  // (1, 0) lies behind its origin and is reported all the same. Callers that need the half line
  // have to filter the points.
  for (const Point2d& origin : std::vector<Point2d>{{1, -1}, {1, 1}}) {
    const GE3D::Ray2d ray(origin, GE3D::UnitVector2d(0, 1));
    std::vector<Point2d> pts;
    b.GetIntPt(&ray, pts);
    ASSERT_EQ(pts.size(), 1u) << origin.y;
    ExpectPt(pts[0], {1, 0}, 1e-9);
  }
}

TEST(Bezier2d, SegmentKeepsOnlyItsOwnPoints) {
  const Bezier2d b = Arch();
  // Setting 3t(1 - t) = 0.5 gives t of about 0.211 and 0.789, so the crossings lie near x = 0.634
  // and x = 2.366.
  const GE3D::Line2d across({0, 0.5}, {3, 0.5});
  std::vector<Point2d> pts;
  b.GetIntPt(&across, pts);
  EXPECT_EQ(pts.size(), 2u);
  for (const Point2d& p : pts) EXPECT_NEAR(p.y, 0.5, 1e-9);
  // Stops at x = 1.5 and so keeps the first crossing alone. The list still holds two points from
  // the call before, and the size of 1 shows that GetIntPt starts afresh.
  const GE3D::Line2d half({0, 0.5}, {1.5, 0.5});
  b.GetIntPt(&half, pts);
  ASSERT_EQ(pts.size(), 1u);
  EXPECT_LT(pts[0].x, 1.5);
}

TEST(Bezier2d, CurvedPartnersBySolver) {
  const Bezier2d b = Arch();
  // The point of the curve nearest to this centre is its peak, 0.75 away. The radius of 0.5 stays
  // below it, while 1.2 lies between 0.75 and the 1.5 of the two ends and so cuts both flanks.
  const GE3D::Circle2d circle({1.5, 0}, 0.5);
  std::vector<Point2d> pts;
  b.GetIntPt(&circle, pts);
  EXPECT_TRUE(pts.empty());
  const GE3D::Circle2d big({1.5, 0}, 1.2);
  b.GetIntPt(&big, pts);
  ASSERT_EQ(pts.size(), 2u);
  for (const Point2d& p : pts) EXPECT_NEAR(p.distanceTo({1.5, 0}), 1.2, 1e-7);
  // The half axes are 2 and 0.5. The ends of the curve lie inside the ellipse and its peak
  // outside, which gives one crossing on each side.
  const GE3D::Ellipse2d ellipse({1.5, 0}, {2, 0}, {0, 0.5});
  b.GetIntPt(&ellipse, pts);
  EXPECT_EQ(pts.size(), 2u);
  for (const Point2d& p : pts) EXPECT_TRUE(ellipse.IsOn(p));
  // The arch reflected in the line y = 0.5, so the two curves meet where both have that height.
  const Bezier2d mirrored({{0, 1}, {1, 0}, {2, 0}, {3, 1}});
  b.GetIntPt(&mirrored, pts);
  EXPECT_GE(pts.size(), 2u);
  for (const Point2d& p : pts) EXPECT_NEAR(p.y, 0.5, 1e-6);
  // A curve has no isolated intersections with itself, and the same object as partner is refused
  // by comparing pointers.
  EXPECT_EQ(GE3DTEST::AssertExpression([&] { b.GetIntPt(&b, pts); }), "this != ptrOther");
}

TEST(Bezier2d, FeetAndParameterByPoint) {
  const Bezier2d b = Arch();
  const Point2d on = b.GetPtByParam(0.3);
  EXPECT_NEAR(b.GetParamByPt(on), 0.3, 1e-9);
  EXPECT_TRUE(b.IsOn(on));
  // Lies straight above the peak (1.5, 0.75) at a distance of 1. It has no parameter on the curve,
  // so GetParamByPt fails, while the distance is still defined.
  const Point2d off(1.5, 1.75);
  EXPECT_FALSE(b.IsOn(off));
  EXPECT_EQ(GE3DTEST::AssertExpression([&] { b.GetParamByPt(off); }), "FALSE");
  EXPECT_NEAR(b.GetDistanceTo(off), 1.0, 1e-9);
}

TEST(Bezier2d, ContainmentNeedsAClosedCurve) {
  // This loop reaches its top at (0, 1.5), so (0, 1) is inside and (0, 3) above it.
  const Bezier2d loop({{0, 0}, {2, 2}, {-2, 2}, {0, 0}});
  EXPECT_TRUE(loop.IsContain(Point2d(0, 1), GE3D::BORDER_EXCLUDE));
  EXPECT_FALSE(loop.IsContain(Point2d(0, 3), GE3D::BORDER_INCLUDE));
  EXPECT_EQ(GE3DTEST::AssertExpression([] { Arch().IsContain(Point2d(1, 0.1), GE3D::BORDER_INCLUDE); }),
            "outer->IsClosed()");
  const GE3D::Line2d inner({1, 0.2}, {2, 0.2});
  // An open curve is treated differently by the two overloads: asking about a point fails an
  // assertion, asking about another curve simply gives false.
  EXPECT_FALSE(Arch().IsContain(&inner, GE3D::BORDER_INCLUDE));
}

TEST(Bezier2d, TransformationMovesTheControlPoints) {
  Bezier2d b = Arch();
  GE3D::Matrix2d turn;
  turn.setToRotation(GE3D::kPi / 2);
  b.transformBy(turn);
  // A quarter turn takes the last control point from (3, 0) to (0, 3).
  ExpectPt(b.m_pts[3], {0, 3});
  GE3D::Matrix2d scale;
  // Stretching y alone is no rigid motion, so the matrix is rejected.
  scale.entry[1][1] = 3;
  EXPECT_EQ(GE3DTEST::AssertExpression([&] { b.transformBy(scale); }), "LocalPlacement2d::SanityCheck(mat2d)");
}

TEST(Bezier2d, RefusedOperations) {
  Bezier2d b = Arch();
  EXPECT_EQ(GE3DTEST::AssertExpression([&] { delete b.GetPset(); }), "FALSE");
  EXPECT_EQ(GE3DTEST::AssertExpression([&] { delete b.CreateSubCurve(b.GetParamDomain()); }), "FALSE");
  EXPECT_EQ(GE3DTEST::AssertExpression([&] { b.OffSet(1, true); }), "FALSE");
  EXPECT_EQ(GE3DTEST::AssertExpression([&] { b.Split(0.5); }), "FALSE");
  // The parameter runs from 0 to 1, and 1.1 is refused instead of being extrapolated.
  EXPECT_EQ(GE3DTEST::AssertExpression([&] { b.SecondDerivative(1.1); }), "IsContainParam(t, BORDER_INCLUDE)");
}

TEST(Bezier2d, ArchiveBodyAndALoadOfAnotherCount) {
  Bezier2d b = Arch();
  CArchive out;
  b.Serialize(out);
  // Version 4, count 8 and four point bodies of 20 bytes, 92 in all.
  EXPECT_EQ(out.GetBytes().size(), 4u + 8 + 4 * 20);
  CArchive in{std::vector<std::uint8_t>(out.GetBytes())};
  const Bezier2d loaded(in);
  EXPECT_TRUE(loaded.isEqualTo(&b));
  // Three points: every operation reads four, so the body is refused instead of read past later.
  Bezier2d three = Arch();
  // Shortens the public list directly and so bypasses the constructor's check. Storing writes the
  // three points without complaint; it is the loading side that refuses them.
  three.m_pts.pop_back();
  CArchive shortOut;
  three.Serialize(shortOut);
  CArchive shortIn{std::vector<std::uint8_t>(shortOut.GetBytes())};
  EXPECT_EQ(GE3DTEST::AssertExpression([&] { Bezier2d bad(shortIn); }), "pts.size() == 4");
}

TEST(Bezier2d, DumpIsThePolylineOfTheControlPoints) {
  const std::string text = GE3DTEST::Narrow(Arch().Debug());
  // Searching backwards from position 0 can match at the very start and nowhere else, so this
  // tests the beginning of the text.
  EXPECT_EQ(text.rfind("_POLYLINE3D\n", 0), 0u) << text;
}

}  // namespace
