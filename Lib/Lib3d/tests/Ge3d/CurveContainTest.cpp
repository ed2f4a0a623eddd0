// Containment in closed planar curves: the parity test for points, the test by the inner curve's class,
// and the solver-based test of curved inner curves with and without the border.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "Lib3d/Ge3d/Angle.h"
#include "Lib3d/Ge3d/Circle2d.h"
#include "Lib3d/Ge3d/CurveContain.h"
#include "Lib3d/Ge3d/Line2d.h"
#include "Lib3d/Ge3d/Ray2d.h"
#include "Lib3d/Ge3d/Rect2d.h"
#include "TestCurves2d.h"
#include "ValueTestSupport.h"

namespace {

using GE3D::BORDER_EXCLUDE;
using GE3D::BORDER_INCLUDE;
using GE3D::Circle2d;
using GE3D::FuncIsContain;
using GE3D::IsContainByPoly;
using GE3D::Line2d;
using GE3D::Point2d;
using GE3DTEST::AssertExpression;
using GE3DTEST::TestArc2d;
using GE3DTEST::TestPolygon2d;

// The closed outline of the rectangle of centre (0, 0), width 4 and height 2.
const TestPolygon2d kBox({Point2d(-2, -1), Point2d(2, -1), Point2d(2, 1), Point2d(-2, 1)});
const TestPolygon2d kDiamond({Point2d(1, 0), Point2d(0, 1), Point2d(-1, 0), Point2d(0, -1)});
// A U open to the top: the notch spans x from -1 to 1 above y = 0.
const TestPolygon2d kU({Point2d(-3, -2), Point2d(3, -2), Point2d(3, 3), Point2d(1, 3), Point2d(1, 0), Point2d(-1, 0),
                        Point2d(-1, 3), Point2d(-3, 3)});

struct PointCase {
  const char* name;
  const TestPolygon2d* outer;
  Point2d pt;
  bool include;
  bool exclude;
};

class ContainPoint : public ::testing::TestWithParam<PointCase> {};

TEST_P(ContainPoint, ByRayParity) {
  EXPECT_EQ(IsContainByPoly(GetParam().outer, GetParam().pt, BORDER_INCLUDE), GetParam().include) << GetParam().name;
  EXPECT_EQ(IsContainByPoly(GetParam().outer, GetParam().pt, BORDER_EXCLUDE), GetParam().exclude) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContainPoint,
    ::testing::Values(PointCase{"centre", &kBox, Point2d(0, 0), true, true},
                      PointCase{"onAnEdge", &kBox, Point2d(2, 0), true, false},
                      PointCase{"onACorner", &kBox, Point2d(-2, 1), true, false},
                      PointCase{"justOutsideAnEdge", &kBox, Point2d(2 + 1e-6, 0), false, false},
                      PointCase{"leftOfTheBox", &kBox, Point2d(-5, 0), false, false},
                      // The ray runs through both side vertices, each reported by two sides.
                      PointCase{"leftOfTheDiamond", &kDiamond, Point2d(-2, 0), false, false},
                      PointCase{"insideTheDiamondLevelWithAVertex", &kDiamond, Point2d(-0.5, 0), true, true},
                      PointCase{"inTheNotch", &kU, Point2d(0, 1), false, false},
                      PointCase{"inTheLeftArm", &kU, Point2d(-2, 2), true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContainPoint, OuterCurveMustBeClosed) {
  const Line2d line(Point2d(0, 0), Point2d(1, 0));
  EXPECT_EQ(AssertExpression([&] { IsContainByPoly(&line, Point2d(0, 1), BORDER_INCLUDE); }), "outer->IsClosed()");
}

TEST(ContainCurve, SegmentsAreTestedAtTheirEnds) {
  // Both ends lie in the arms of the U: contained, although the segment crosses the notch.
  const Line2d across(Point2d(-2, 2), Point2d(2, 2));
  EXPECT_TRUE(kU.IsContain(&across, BORDER_INCLUDE));
  const Line2d leaving(Point2d(0, -1), Point2d(0, 5));
  EXPECT_FALSE(kU.IsContain(&leaving, BORDER_INCLUDE));
  const Line2d onTheBorder(Point2d(-2, -1), Point2d(2, -1));
  EXPECT_TRUE(kBox.IsContain(&onTheBorder, BORDER_INCLUDE));
  EXPECT_FALSE(kBox.IsContain(&onTheBorder, BORDER_EXCLUDE));
  const GE3D::Rect2d small(Point2d(0, 0), 0.0, 1.0, 1.0);
  EXPECT_TRUE(kBox.IsContain(&small, BORDER_EXCLUDE));
  const GE3D::Rect2d turned(Point2d(0, 0), GE3D::kPi / 4, 2.0, 2.0);
  EXPECT_FALSE(kBox.IsContain(&turned, BORDER_INCLUDE));
}

struct CircleCase {
  const char* name;
  Circle2d inner;
  bool include;
  bool exclude;
};

class ContainCircle : public ::testing::TestWithParam<CircleCase> {};

TEST_P(ContainCircle, InTheBox) {
  EXPECT_EQ(kBox.IsContain(&GetParam().inner, BORDER_INCLUDE), GetParam().include) << GetParam().name;
  EXPECT_EQ(kBox.IsContain(&GetParam().inner, BORDER_EXCLUDE), GetParam().exclude) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ContainCircle,
                         ::testing::Values(CircleCase{"inside", Circle2d(Point2d(0, 0), 0.5), true, true},
                                           CircleCase{"touchingFromInside", Circle2d(Point2d(0, 0), 1), true, false},
                                           CircleCase{"crossing", Circle2d(Point2d(2, 0), 0.5), false, false},
                                           CircleCase{"outside", Circle2d(Point2d(5, 0), 0.5), false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ContainCurve, CircleInCircle) {
  const Circle2d outer(Point2d(0, 0), 5);
  const Circle2d inside(Point2d(1, 1), 2);
  const Circle2d crossing(Point2d(4, 0), 2);
  EXPECT_TRUE(outer.IsContain(&inside, BORDER_INCLUDE));
  EXPECT_FALSE(outer.IsContain(&crossing, BORDER_INCLUDE));
  EXPECT_FALSE(kBox.IsContain(&inside, BORDER_INCLUDE));
}

TEST(ContainCurve, ClockwiseArcIsSearchedOverItsWholeDomain) {
  // The upper half of the circle of radius 1.5 about the origin leaves the box above y = 1; run either way.
  const TestArc2d counterClockwise(Point2d(0, 0), 1.5, 0, GE3D::kPi);
  const TestArc2d clockwise(Point2d(0, 0), 1.5, GE3D::kPi, 0);
  EXPECT_FALSE(FuncIsContain::Execute(&counterClockwise, &kBox, BORDER_INCLUDE));
  EXPECT_FALSE(FuncIsContain::Execute(&clockwise, &kBox, BORDER_INCLUDE));
  // Clockwise from 7 pi/4 to 5 pi/4 with radius 1.2: both ends inside, the middle below y = -1.
  const TestArc2d dipping(Point2d(0, 0), 1.2, 7 * GE3D::kPi / 4, 5 * GE3D::kPi / 4);
  EXPECT_FALSE(FuncIsContain::Execute(&dipping, &kBox, BORDER_INCLUDE));
  const TestArc2d small(Point2d(0, 0), 0.9, 7 * GE3D::kPi / 4, 5 * GE3D::kPi / 4);
  EXPECT_TRUE(FuncIsContain::Execute(&small, &kBox, BORDER_INCLUDE));
}

TEST(ContainCurve, RaysOpenOutersAndUnknownClasses) {
  const GE3D::Ray2d ray(Point2d(0, 0), GE3D::UnitVector2d(1, 0));
  EXPECT_FALSE(kBox.IsContain(&ray, BORDER_INCLUDE));
  const Line2d open(Point2d(0, 0), Point2d(1, 0));
  const Circle2d circle(Point2d(0, 0), 0.5);
  EXPECT_FALSE(GE3D::IsContain(&circle, &open, BORDER_INCLUDE));
  const TestArc2d arc(Point2d(0, 0), 0.5, 0, 1);
  EXPECT_EQ(AssertExpression([&] { kBox.IsContain(&arc, BORDER_INCLUDE); }), "FALSE");
  EXPECT_EQ(AssertExpression([&] { FuncIsContain::Execute(&circle, &kBox, 2); }), "FALSE");
}

}  // namespace
