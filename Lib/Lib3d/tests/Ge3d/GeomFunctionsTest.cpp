// Angles of directions, the sweep test, the arbitrary axis, the coordinate-system check, intersections of
// lines, circles and planes, and the on-line and on-segment tests.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Lib3d/Ge3d/Angle.h"
#include "Lib3d/Ge3d/Circle2d.h"
#include "Lib3d/Ge3d/GeomFunctions.h"
#include "Lib3d/Ge3d/Line2d.h"
#include "ValueTestSupport.h"

namespace {

using GE3D::Circle2d;
using GE3D::k2Pi;
using GE3D::kPi;
using GE3D::Line2d;
using GE3D::Point2d;
using GE3D::Point3d;
using GE3D::UnitVector2d;
using GE3D::UnitVector3d;
using GE3D::Vector2d;
using GE3D::Vector3d;
using GE3DTEST::AssertExpression;
using GE3DTEST::ExpectPt;

struct DirAngleCase {
  Vector2d dir;
  // Selects the range of the result: 0 gives angles from 0 up to a full turn, 1 gives angles from
  // -pi to pi with pi itself included.
  int mode;
  double expected;
};

class DirectionAngle : public ::testing::TestWithParam<DirAngleCase> {};

// The tolerance of 1e-15 leaves room for about one rounding step at the larger angles, so the
// expected values are written as the same fractions of pi.
TEST_P(DirectionAngle, InTheRangeOfTheMode) {
  const DirAngleCase& c = GetParam();
  EXPECT_NEAR(GE3D::GetAngle(c.dir, c.mode), c.expected, 1e-15) << c.dir.x << "," << c.dir.y << " mode " << c.mode;
}

// Directions below the x axis are where the modes part: (0, -1) is 3 pi / 2 in mode 0 and -pi / 2
// in mode 1. The case with y = -0.0 matters because atan2 gives -pi for a negative zero, while the
// expected result is pi, as for a plain zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, DirectionAngle,
    ::testing::Values(DirAngleCase{Vector2d(0, -1), 0, 3 * kPi / 2}, DirAngleCase{Vector2d(0, -1), 1, -kPi / 2},
                      DirAngleCase{Vector2d(-1, 0), 1, kPi}, DirAngleCase{Vector2d(-1, 0), 0, kPi},
                      DirAngleCase{Vector2d(-1, -0.0), 1, kPi}, DirAngleCase{Vector2d(1, 1), 0, kPi / 4},
                      DirAngleCase{Vector2d(1, -1), 0, 7 * kPi / 4}, DirAngleCase{Vector2d(1, -1), 1, -kPi / 4},
                      DirAngleCase{Vector2d(2, 0), 0, 0}));

TEST(GetAngle, ShortDirectionOrUnknownModeFails) {
  // The direction needs a length above the default point tolerance; 1e-9 is not zero but still too
  // short to carry an angle.
  EXPECT_EQ(AssertExpression([] { GE3D::GetAngle(Vector2d(1e-9, 0), 0); }),
            "targetdir.length() > GTOL::kDefault.GetPtTol()");
  // Any direction would do here; the unknown mode 2 is what ends in the failing FALSE assertion.
  EXPECT_EQ(AssertExpression([] { GE3D::GetAngle(Vector2d(1, 0), 2); }), "FALSE");
}

struct TwoVectorCase {
  Vector2d v1;
  Vector2d v2;
  int mode;
  double expected;
};

class TwoVectorAngle : public ::testing::TestWithParam<TwoVectorCase> {};

// The angle runs from v1 to v2, so swapping the vectors changes the result. Modes are those of the
// one-vector form.
TEST_P(TwoVectorAngle, CounterClockwisePositive) {
  const TwoVectorCase& c = GetParam();
  EXPECT_NEAR(GE3D::GetAngle(c.v1, c.v2, c.mode), c.expected, 1e-12);
}

// Lengths play no part: (0, 2) to (-3, 0) is a plain quarter turn. From (1, 1) to (1, 0) the turn
// is 45 degrees clockwise, hence -pi / 4 in mode 1. Opposite vectors give pi in both modes.
INSTANTIATE_TEST_SUITE_P(Cases, TwoVectorAngle,
                         ::testing::Values(TwoVectorCase{Vector2d(1, 0), Vector2d(0, -1), 0, 3 * kPi / 2},
                                           TwoVectorCase{Vector2d(1, 0), Vector2d(0, -1), 1, -kPi / 2},
                                           TwoVectorCase{Vector2d(1, 0), Vector2d(-1, 0), 0, kPi},
                                           TwoVectorCase{Vector2d(1, 0), Vector2d(-1, 0), 1, kPi},
                                           TwoVectorCase{Vector2d(1, 0), Vector2d(1, 0), 0, 0},
                                           TwoVectorCase{Vector2d(0, 2), Vector2d(-3, 0), 0, kPi / 2},
                                           TwoVectorCase{Vector2d(1, 1), Vector2d(1, 0), 1, -kPi / 4}));

TEST(GetAngle, AboutAnAxis) {
  const UnitVector3d x(1, 0, 0);
  const UnitVector3d y(0, 1, 0);
  // The axis decides which turn is positive. Seen against +z, x to y is a quarter turn; flipping
  // the axis makes the same pair a clockwise turn, reported as 3 pi / 2 in mode 0 and -pi / 2 in
  // mode 1.
  EXPECT_NEAR(GE3D::GetAngle(UnitVector3d(0, 0, 1), x, y, 0), kPi / 2, 1e-15);
  EXPECT_NEAR(GE3D::GetAngle(UnitVector3d(0, 0, -1), x, y, 0), 3 * kPi / 2, 1e-15);
  EXPECT_NEAR(GE3D::GetAngle(UnitVector3d(0, 0, -1), x, y, 1), -kPi / 2, 1e-15);
  // The mode is read only for a clockwise turn.
  EXPECT_EQ(AssertExpression([&] { GE3D::GetAngle(UnitVector3d(0, 0, -1), x, y, 5); }), "FALSE");
  // A counter-clockwise turn is the same in both modes, so even the unknown mode 5 passes
  // unnoticed.
  EXPECT_EQ(AssertExpression([&] { GE3D::GetAngle(UnitVector3d(0, 0, 1), x, y, 5); }), "(none)");
  // The vectors are normalised first, and a zero vector has no direction, so the failure comes
  // from that step.
  EXPECT_EQ(AssertExpression([] { GE3D::GetAngle(Vector2d(0, 0), Vector2d(1, 0), 0); }), "!IsNan()");
}

// The sweep starts at v1 and turns counter-clockwise to v2; v is the direction under test.
// Exchanging v1 and v2 asks about the other part of the circle.
struct SweepCase {
  Vector2d v1;
  Vector2d v;
  Vector2d v2;
  bool inside;
};

class InsideOfTwoVector : public ::testing::TestWithParam<SweepCase> {};

TEST_P(InsideOfTwoVector, CounterClockwiseSweep) {
  const SweepCase& c = GetParam();
  // Normalising here lets the table hold directions of any length, such as (-1, -0.1).
  EXPECT_EQ(GE3D::IsInsideOfTwoVector(UnitVector2d(c.v1), UnitVector2d(c.v), UnitVector2d(c.v2)), c.inside);
}

// The start belongs to the sweep, as the case with v equal to v1 shows. With the end at (0, -1)
// the sweep covers 270 degrees: (-1, -0.1) at about 186 degrees is inside and (1, -1) at 315
// degrees is outside. Such sweeps cannot be settled by asking only whether v lies left of v1 and
// right of v2.
INSTANTIATE_TEST_SUITE_P(Cases, InsideOfTwoVector,
                         ::testing::Values(SweepCase{Vector2d(1, 0), Vector2d(0, 1), Vector2d(-1, 0), true},
                                           SweepCase{Vector2d(1, 0), Vector2d(0, -1), Vector2d(-1, 0), false},
                                           SweepCase{Vector2d(1, 0), Vector2d(1, 0), Vector2d(-1, 0), true},
                                           SweepCase{Vector2d(1, 0), Vector2d(-1, 0), Vector2d(0, 1), false},
                                           // Sweeps longer than half a turn.
                                           SweepCase{Vector2d(1, 0), Vector2d(-1, -0.1), Vector2d(0, -1), true},
                                           SweepCase{Vector2d(1, 0), Vector2d(-0.1, 1), Vector2d(0, -1), true},
                                           SweepCase{Vector2d(1, 0), Vector2d(1, -1), Vector2d(0, -1), false}));

// With equal ends the sweep could be nothing or a full turn, so the function refuses them. It
// compares the dot product with 1.
TEST(IsInsideOfTwoVector, EqualEndsFail) {
  EXPECT_EQ(
      AssertExpression([] { GE3D::IsInsideOfTwoVector(UnitVector2d(1, 0), UnitVector2d(0, 1), UnitVector2d(1, 0)); }),
      "!_Equal(v1.dotProduct(v2), 1.0)");
}

TEST(GetArbitraryAxis, CompletesTheNormal) {
  Vector3d x;
  Vector3d y;
  // The two vectors are outputs and are overwritten by each call, which is why the test can reuse
  // them.
  GE3D::GetArbitraryAxis(UnitVector3d(0, 0, 1), x, y);
  ExpectPt(Point3d(x.x, x.y, x.z), 1, 0, 0);
  ExpectPt(Point3d(y.x, y.y, y.z), 0, 1, 0);
  GE3D::GetArbitraryAxis(UnitVector3d(1, 0, 0), x, y);
  ExpectPt(Point3d(x.x, x.y, x.z), 0, 1, 0);
  ExpectPt(Point3d(y.x, y.y, y.z), 0, 0, 1);
  // An oblique normal has no handy axes to compare with, so the test checks the properties
  // instead: x and y are perpendicular to what they should be, and together they lead back to the
  // normal.
  const UnitVector3d n(0.3, -0.5, 0.8);
  GE3D::GetArbitraryAxis(n, x, y);
  EXPECT_NEAR(x.dotProduct(n), 0, 1e-15);
  EXPECT_NEAR(y.dotProduct(x), 0, 1e-15);
  // The order counts: y cross x would give the opposite of the normal.
  const Vector3d z = x.crossProduct(y);  // right-handed
  ExpectPt(Point3d(z.x, z.y, z.z), n.x, n.y, n.z);
}

// Turns the outcome of the check into text so that the tests can compare it. Only the matrix
// exception is caught; anything else leaves the function and fails the test.
std::string CheckText(const GE3D::Matrix3d& m) {
  try {
    GE3D::CheckCoordSystem(m);
  } catch (const GE3D::ExceptioMatrix3d& e) {
    return GE3DTEST::Narrow(e.m_detail);
  }
  return "(passed)";
}

TEST(CheckCoordSystem, NamesTheFault) {
  EXPECT_EQ(CheckText(GE3D::Matrix3d()), "(passed)");
  GE3D::Matrix3d m;
  // Axes are the columns of the matrix, so this stretches x to length 2 and leaves it
  // perpendicular to the others.
  m.entry[0][0] = 2;
  EXPECT_EQ(CheckText(m), "The length of the axis x is not 1. x.length()=2.000000");
  m = GE3D::Matrix3d();
  m.entry[2][2] = 0.5;
  EXPECT_EQ(CheckText(m), "The length of the axis z is not 1. z.length()=0.500000");
  // Columns 0 and 1 at 89 degrees.
  m = GE3D::Matrix3d();
  const double a = 89.0 / GE3D::kRadToDeg;
  // The new y column is (cos 89, sin 89, 0), still of length 1. It passes the length check, so the
  // angle is what gets reported.
  m.entry[0][1] = std::cos(a);
  m.entry[1][1] = std::sin(a);
  EXPECT_EQ(CheckText(m), "The axis x and axis y are not orthogonal. ang=89.000000");
  m = GE3D::Matrix3d();
  m.entry[1][2] = std::sin(0.1);
  m.entry[2][2] = std::cos(0.1);
  // Finding the text at position 0 means the message starts with it. The angle itself, a little
  // over 84 degrees, is left out of the comparison.
  EXPECT_EQ(CheckText(m).rfind("The axis y and axis z are not orthogonal. ang=", 0), 0u);
  // The translation and the last row are not examined.
  m = GE3D::Matrix3d();
  m.entry[0][3] = 100;
  m.entry[3][3] = 7;
  EXPECT_EQ(CheckText(m), "(passed)");
}

TEST(GetIntPtLineAndLine, SegmentsInThePlane) {
  Point2d hit;
  double t = 0;
  // The first argument chooses between segments (false) and infinite lines (true). The last output
  // is the position along the first line as a fraction of its length: the hit at x = 1 on a
  // segment of length 2 gives 0.5.
  EXPECT_TRUE(GE3D::GetIntPtLineAndLine(false, Point2d(0, 0), Point2d(2, 0), Point2d(1, -1), Point2d(1, 1), hit, t));
  ExpectPt(hit, 1, 0, 0);
  EXPECT_EQ(t, 0.5);
  // The lines cross at x = 2, beyond the end of the first segment, so the answer is false.
  EXPECT_FALSE(GE3D::GetIntPtLineAndLine(false, Point2d(0, 0), Point2d(1, 0), Point2d(2, -1), Point2d(2, 1), hit, t));
  ExpectPt(hit, 2, 0, 0);  // filled all the same
  EXPECT_TRUE(GE3D::GetIntPtLineAndLine(true, Point2d(0, 0), Point2d(1, 0), Point2d(2, -1), Point2d(2, 1), hit, t));
  // The same crossing is accepted once the lines are infinite, at twice the length of the first
  // one.
  EXPECT_EQ(t, 2);
  // Parallel lines leave the outputs untouched.
  hit = Point2d(9, 9);
  t = 9;
  // False alone does not tell a parallel pair from a crossing outside the segments. Only in the
  // second case are the outputs written, so their old values must not be taken for a result.
  EXPECT_FALSE(GE3D::GetIntPtLineAndLine(true, Point2d(0, 0), Point2d(1, 0), Point2d(0, 1), Point2d(3, 1), hit, t));
  ExpectPt(hit, 9, 9, 0);
  EXPECT_EQ(t, 9);
}

TEST(GetIntPtLineAndLine, LinesInSpace) {
  Point3d hit;
  double t1 = 0;
  double t2 = 0;
  EXPECT_TRUE(GE3D::GetIntPtLineAndLine(Point3d(0, 0, 0), UnitVector3d(1, 0, 0), Point3d(2, -3, 0),
                                        UnitVector3d(0, 1, 0), hit, t1, t2));
  ExpectPt(hit, 2, 0, 0);
  // Both directions have length 1, so the parameters are distances: 2 along x from the origin, and
  // 3 along y from (2, -3, 0).
  EXPECT_NEAR(t1, 2, 1e-15);
  EXPECT_NEAR(t2, 3, 1e-15);
  // Skew lines: the closest point on the first, false.
  EXPECT_FALSE(GE3D::GetIntPtLineAndLine(Point3d(0, 0, 0), UnitVector3d(1, 0, 0), Point3d(2, -3, 1),
                                         UnitVector3d(0, 1, 0), hit, t1, t2));
  // The second line passes one unit above, so the point is on the first line but not on the
  // second.
  ExpectPt(hit, 2, 0, 0);
  // Opposite directions are parallel too, and give no point.
  EXPECT_FALSE(GE3D::GetIntPtLineAndLine(Point3d(0, 0, 0), UnitVector3d(1, 0, 0), Point3d(0, 1, 0),
                                         UnitVector3d(-1, 0, 0), hit, t1, t2));
}

TEST(GetIntPtLineAndPlane, CrossingParallelAndInThePlane) {
  Point3d hit;
  const UnitVector3d up(0, 0, 1);
  // The plane comes first as a point and a normal, then the line as a point and a direction. Going
  // straight down from z = 5 meets z = 2 below the starting point.
  EXPECT_TRUE(GE3D::GetIntPtLineAndPlane(Point3d(0, 0, 2), up, Point3d(1, 1, 5), UnitVector3d(0, 0, -1), hit));
  ExpectPt(hit, 1, 1, 2);
  // The line is infinite both ways.
  EXPECT_TRUE(GE3D::GetIntPtLineAndPlane(Point3d(0, 0, 2), up, Point3d(1, 1, 5), UnitVector3d(1, 0, 1), hit));
  // Reaching z = 2 from z = 5 along (1, 0, 1) means going back 3 units in x and z, so x = 1 - 3 =
  // -2.
  ExpectPt(hit, -2, 1, 2);
  EXPECT_FALSE(GE3D::GetIntPtLineAndPlane(Point3d(0, 0, 2), up, Point3d(1, 1, 5), UnitVector3d(1, 0, 0), hit));
  // A line lying in the plane meets it everywhere, so there is no single point to report and the
  // result is false, as for a parallel line outside it.
  EXPECT_FALSE(GE3D::GetIntPtLineAndPlane(Point3d(0, 0, 2), up, Point3d(1, 1, 2), UnitVector3d(1, 0, 0), hit));
  // Starting in the plane is fine as long as the direction leaves it; the starting point is then
  // the hit.
  EXPECT_TRUE(GE3D::GetIntPtLineAndPlane(Point3d(0, 0, 2), up, Point3d(1, 1, 2), UnitVector3d(1, 0, 1), hit));
  ExpectPt(hit, 1, 1, 2);
}

struct CircleLineCase {
  const char* name;
  Line2d line;
  bool infinite;
  int count;
  Point2d p1;
  Point2d p2;
};

class CircleAndLine : public ::testing::TestWithParam<CircleLineCase> {};

// The count comes first because it says how many of the outputs mean anything. Points beyond the
// count are not compared, so the table fills them with default points.
TEST_P(CircleAndLine, PointsInOrder) {
  const CircleLineCase& c = GetParam();
  const Circle2d circle(Point2d(0, 0), 1);
  Point2d p1(99, 99);
  Point2d p2(99, 99);
  ASSERT_EQ(GE3D::GetIntPtCircleAndLine(c.infinite, circle, c.line, p1, p2), c.count);
  if (c.count >= 1) ExpectPt(p1, c.p1.x, c.p1.y);
  if (c.count == 2) ExpectPt(p2, c.p2.x, c.p2.y);
}

// With two hits, the one farther along the line's direction comes first: going from x = -2 to 2
// gives (1, 0) and then (-1, 0). A segment drops the hits beyond its ends, so one that starts or
// ends at the centre keeps one and one wholly inside keeps none. A tangent counts as a single
// point.
INSTANTIATE_TEST_SUITE_P(
    Cases, CircleAndLine,
    ::testing::Values(
        CircleLineCase{"through", Line2d(Point2d(-2, 0), Point2d(2, 0)), false, 2, Point2d(1, 0), Point2d(-1, 0)},
        CircleLineCase{"fromCentre", Line2d(Point2d(0, 0), Point2d(2, 0)), false, 1, Point2d(1, 0), Point2d()},
        CircleLineCase{"intoCentre", Line2d(Point2d(2, 0), Point2d(0, 0)), false, 1, Point2d(1, 0), Point2d()},
        CircleLineCase{"tangent", Line2d(Point2d(-2, 1), Point2d(2, 1)), false, 1, Point2d(0, 1), Point2d()},
        CircleLineCase{"tangentOff", Line2d(Point2d(1, 1), Point2d(2, 1)), false, 0, Point2d(), Point2d()},
        CircleLineCase{"tangentOffInfinite", Line2d(Point2d(1, 1), Point2d(2, 1)), true, 1, Point2d(0, 1), Point2d()},
        CircleLineCase{"short", Line2d(Point2d(0.1, 0), Point2d(0.2, 0)), false, 0, Point2d(), Point2d()},
        CircleLineCase{"shortInfinite", Line2d(Point2d(0.1, 0), Point2d(0.2, 0)), true, 2, Point2d(1, 0),
                       Point2d(-1, 0)},
        CircleLineCase{"miss", Line2d(Point2d(-2, 2), Point2d(2, 2)), true, 0, Point2d(), Point2d()}),
    [](const auto& info) { return std::string(info.param.name); });

struct CircleCircleCase {
  const char* name;
  Circle2d c1;
  Circle2d c2;
  int count;
  Point2d p1;
  Point2d p2;
};

class CircleAndCircle : public ::testing::TestWithParam<CircleCircleCase> {};

TEST_P(CircleAndCircle, Points) {
  const CircleCircleCase& c = GetParam();
  Point2d p1;
  Point2d p2;
  // Stops the test on a wrong count, since the points below are judged by it.
  ASSERT_EQ(GE3D::GetIntPtCircleAndCircle(c.c1, c.c2, p1, p2), c.count);
  if (c.count >= 1) ExpectPt(p1, c.p1.x, c.p1.y, 1e-9);
  if (c.count == 2) ExpectPt(p2, c.p2.x, c.p2.y, 1e-9);
}

// Unit circles one apart cross midway at x = 0.5, where y is the square root of 1 - 0.25, or half
// the root of 3.
const double kHalfRoot3 = std::sqrt(3.0) / 2;

// A count of 2 does not promise two different points: circles touching from inside report (2, 0)
// twice, while those touching from outside report one point. Circles with a common centre give 0,
// and so does a small circle well within a large one.
INSTANTIATE_TEST_SUITE_P(
    Cases, CircleAndCircle,
    ::testing::Values(
        CircleCircleCase{"touching", Circle2d(Point2d(0, 0), 1), Circle2d(Point2d(2, 0), 1), 1, Point2d(1, 0),
                         Point2d()},
        CircleCircleCase{"crossing", Circle2d(Point2d(0, 0), 1), Circle2d(Point2d(1, 0), 1), 2,
                         Point2d(0.5, kHalfRoot3), Point2d(0.5, -kHalfRoot3)},
        CircleCircleCase{"concentric", Circle2d(Point2d(0, 0), 1), Circle2d(Point2d(0, 0), 2), 0, Point2d(), Point2d()},
        CircleCircleCase{"apart", Circle2d(Point2d(0, 0), 1), Circle2d(Point2d(3, 0), 1), 0, Point2d(), Point2d()},
        CircleCircleCase{"insideApart", Circle2d(Point2d(0, 0), 3), Circle2d(Point2d(0.5, 0), 1), 0, Point2d(),
                         Point2d()},
        CircleCircleCase{"touchingInside", Circle2d(Point2d(0, 0), 2), Circle2d(Point2d(1, 0), 1), 2, Point2d(2, 0),
                         Point2d(2, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IsOnSegment, EndsAndInterior) {
  EXPECT_FALSE(GE3D::IsOnSegment(Point2d(0, 0), Point2d(2, 0), Point2d(3, 0)));
  // The tolerance lies between the two offsets tried: 5e-9 beside the segment is accepted and 2e-8
  // is not.
  EXPECT_TRUE(GE3D::IsOnSegment(Point2d(0, 0), Point2d(2, 0), Point2d(1, 5e-9)));
  EXPECT_FALSE(GE3D::IsOnSegment(Point2d(0, 0), Point2d(2, 0), Point2d(1, 2e-8)));
  // The same tolerance extends the segment past its end.
  EXPECT_TRUE(GE3D::IsOnSegment(Point2d(0, 0), Point2d(2, 0), Point2d(2 + 5e-9, 0)));
  EXPECT_TRUE(GE3D::IsOnSegment(Point3d(0, 0, 0), Point3d(0, 0, 4), Point3d(0, 0, 1)));
  EXPECT_FALSE(GE3D::IsOnSegment(Point3d(0, 0, 0), Point3d(0, 0, 4), Point3d(0, 0, -1)));
  // The line has no ends, so a point behind the given origin is on it.
  EXPECT_TRUE(GE3D::IsOnLine(Point2d(0, 0), UnitVector2d(1, 1), Point2d(-3, -3)));
  EXPECT_FALSE(GE3D::IsOnLine(Point3d(0, 0, 0), UnitVector3d(1, 0, 0), Point3d(5, 1e-7, 0)));
}

TEST(CreatePtsByDelta, RunningSumsLessTheReferenceTransformed) {
  GE3D::Matrix2d m;
  m.setToRotation(kPi / 2);
  // The third column holds the translation, applied after the turn.
  m.entry[0][2] = 10;
  // The sums are (1, 0), (2, 0) and (2, 2); less the reference (1, 0) they become (0, 0), (1, 0)
  // and (1, 2). A quarter turn sends the last to (-2, 1), and the shift of 10 in x to (8, 1).
  const auto pts = GE3D::CreatePtsByDelta({Vector2d(1, 0), Vector2d(1, 0), Vector2d(0, 2)}, Point2d(1, 0), m);
  ASSERT_EQ(pts.size(), 3u);
  ExpectPt(pts[0], 10, 0);  // (0, 0) turned and moved
  ExpectPt(pts[1], 10, 1);  // (1, 0)
  ExpectPt(pts[2], 8, 1);   // (1, 2)
}

}  // namespace
