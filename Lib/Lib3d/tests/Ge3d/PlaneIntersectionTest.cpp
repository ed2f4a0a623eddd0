// The plane's intersections: a table of curves with the points they must give, helices through the
// solver, and the curves where the plane meets planes, spheres and cones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "Lib3d/Ge3d/Angle.h"
#include "Lib3d/Ge3d/Circle2d.h"
#include "Lib3d/Ge3d/CompositeCurve3d.h"
#include "Lib3d/Ge3d/ExtrusionSurface.h"
#include "Lib3d/Ge3d/Helix3d.h"
#include "Lib3d/Ge3d/Line2d.h"
#include "Lib3d/Ge3d/Line3d.h"
#include "Lib3d/Ge3d/LineSegments3d.h"
#include "Lib3d/Ge3d/PlaneCurveIntFunc.h"
#include "Lib3d/Ge3d/PlaneSurface.h"
#include "Lib3d/Ge3d/PlanerCurve3d.h"
#include "Lib3d/Ge3d/Ray2d.h"
#include "Lib3d/Ge3d/Ray3d.h"
#include "SurfaceSupport.h"
#include "TestSupport.h"

namespace {

using GE3D::Matrix3d;
using GE3D::Point3d;
using GE3D::Vector3d;
using GE3DTEST::AssertExpression;

// The plane x = 1, its own axes turned away from the model's.
GE3D::PlaneSurface PlaneX1() { return GE3D::PlaneSurface(GE3DTEST::Placement({1, 0, 0}, {1, 0, 0}, {0, 1, 1})); }

// The axes come in the order z, then x: the second argument is the plane's normal and the third
// its x direction. Swapping them turns the plane without an error.
Matrix3d At(const Point3d& origin, const Vector3d& z, const Vector3d& x) { return GE3DTEST::Placement(origin, z, x); }

// A curve and the crossings it must have with the plane x = 1. The factory's result belongs to the
// test that calls it.
struct CurveCase {
  const char* name;
  std::function<GE3D::Curve*()> make;
  std::vector<Point3d> expected;  // in any order, repeated points as often as they come
  friend void PrintTo(const CurveCase& c, std::ostream* os) { *os << c.name; }
};

class PlaneWithCurves : public ::testing::TestWithParam<CurveCase> {};

// Equal counts are asserted first. Each found point then uses up one expected point, so a point
// expected twice has to be found twice, and the order does not matter.
TEST_P(PlaneWithCurves, GiveTheirCrossings) {
  const GE3D::PlaneSurface plane = PlaneX1();
  const std::unique_ptr<GE3D::Curve> curve(GetParam().make());
  const std::vector<Point3d> pts = plane.Surface_GetInt(curve.get());
  ASSERT_EQ(pts.size(), GetParam().expected.size());
  std::vector<Point3d> left = GetParam().expected;
  for (const Point3d& pt : pts) {
    const auto match = std::find_if(left.begin(), left.end(), [&](const Point3d& e) { return e.isEqualTo(pt); });
    ASSERT_NE(match, left.end()) << pt.x << ", " << pt.y << ", " << pt.z;
    // Removing the match keeps one expected point from serving two results.
    left.erase(match);
  }
}

// The rows cover planar curves, straight lines and polylines. The empty lists matter as much as
// the others: a curve that misses the plane or lies in it is a normal result without points, not
// an error.
INSTANTIATE_TEST_SUITE_P(
    Curves, PlaneWithCurves,
    ::testing::Values(
        // A circle of radius 2 about the origin in z = 0 (a bare planar curve) and in a tilted plane.
        CurveCase{"Circle2d",
                  [] {
                    // At x = 1 the circle of radius 2 has y = plus or minus sqrt(4 - 1).
                    return new GE3D::Circle2d({0, 0}, 2);
                  },
                  {{1, -std::sqrt(3.0), 0}, {1, std::sqrt(3.0), 0}}},
        CurveCase{
            "PlanerCircle",
            [] {
              // The circle's plane has the y axis (0, 1, -1) / sqrt(2). The in-plane value sqrt(3)
              // becomes sqrt(1.5) in y and the opposite in z, counted from height 5.
              return new GE3D::PlanerCurve3d(new GE3D::Circle2d({0, 0}, 2), At({0, 0, 5}, {0, 1, 1}, {1, 0, 0}), 1);
            },
            {{1, -std::sqrt(1.5), 5 + std::sqrt(1.5)}, {1, std::sqrt(1.5), 5 - std::sqrt(1.5)}}},
        // A curve in a parallel plane, and one in this very plane.
        CurveCase{
            "ParallelPlane",
            [] {
              return new GE3D::PlanerCurve3d(new GE3D::Circle2d({0, 0}, 2), At({3, 0, 0}, {1, 0, 0}, {0, 1, 0}), 1);
            },
            {}},
        CurveCase{
            "SamePlane",
            [] {
              // The normal points the other way, which must not hide that the planes coincide. The
              // circle then lies wholly in the plane and gives no single points.
              return new GE3D::PlanerCurve3d(new GE3D::Circle2d({0, 0}, 2), At({1, 0, 0}, {-1, 0, 0}, {0, 0, 1}), 1);
            },
            {}},
        // A segment ending exactly on the plane, one stopping short, and a ray along the short one.
        CurveCase{"LineEndingOnThePlane",
                  [] {
                    // The end at x = 1 belongs to the segment and counts as a crossing.
                    return new GE3D::Line3d({-1, 2, 3}, {1, 2, 3});
                  },
                  {{1, 2, 3}}},
        CurveCase{"LineStoppingShort",
                  [] {
                    // The line's extension would meet the plane at x = 1, but the segment ends at
                    // 0.5.
                    return new GE3D::Line3d({-1, 2, 3}, {0.5, 2, 3});
                  },
                  {}},
        CurveCase{"RayBehindItsStart",
                  [] {
                    // The ray starts at x = 5 and points away from the plane. The crossing lies 4
                    // behind the start and is still reported, so a Ray3d acts here as a line
                    // without ends.
                    return new GE3D::Ray3d({5, 2, 3}, GE3D::UnitVector3d(1, 0, 0));
                  },
                  {{1, 2, 3}}},
        CurveCase{"RayInThePlane",
                  [] {
                    // Lying in the plane gives no points, as for the circle above.
                    return new GE3D::Ray3d({1, 2, 3}, GE3D::UnitVector3d(0, 1, 0));
                  },
                  {}},
        // A polyline crossing at a shared vertex: each segment reports it.
        CurveCase{"PolylineThroughAVertex",
                  [] {
                    // The first segment ends at (1, 1, 0) and the second starts there. The third
                    // runs from (2, 0, 0) to (0, -3, 0) and crosses halfway, at (1, -1.5, 0).
                    return new GE3D::LineSegments3d({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {0, -3, 0}});
                  },
                  {{1, 1, 0}, {1, 1, 0}, {1, -1.5, 0}}},
        CurveCase{"Line2dInZ0",
                  [] {
                    // A bare 2D curve is taken to lie in z = 0, so its middle (1, 0) becomes (1,
                    // 0, 0).
                    return new GE3D::Line2d({0, -1}, {2, 1});
                  },
                  {{1, 0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlaneWithCurves, HelixCrossingsByTheSolver) {
  // A helix of radius 2 about the z axis crosses x = 1 twice per turn.
  const GE3D::PlaneSurface plane = PlaneX1();
  // Two turns of radius 2, with x = 2 cos t. The value 1 is met at 60 and 300 degrees in each
  // turn.
  const GE3D::Helix3d helix(Matrix3d(), 2, 3, 0, 2 * GE3D::k2Pi);
  const std::vector<Point3d> pts = plane.Surface_GetInt(&helix);
  // The search is numerical, so the number is bounded and not fixed: three or four points pass,
  // and each must lie on both the plane and the helix.
  ASSERT_LE(pts.size(), 4u);
  ASSERT_GE(pts.size(), 3u);
  for (const Point3d& pt : pts) {
    EXPECT_NEAR(pt.x, 1, 1e-9);
    EXPECT_TRUE(helix.IsOn(pt));
  }
  // A helix of 0.2 radians gives the solver no start segment.
  const GE3D::Helix3d shortHelix(Matrix3d(), 2, 1, 0, 0.2);
  // Too short a span is an assertion and not an empty list, although this helix stays near x = 2
  // and has no crossing.
  EXPECT_EQ(AssertExpression([&] { plane.Surface_GetInt(&shortHelix); }), "m_iParamSegCnt > 0");
}

// The solver looks for zeros of this function. Its value is 1 - 2 cos t: -1 at the start, where x
// = 2 lies on the normal's side, and 3 after half a turn, where x = -2.
TEST(PlaneWithCurves, FunctionIsTheSignedDistanceBelowThePlane) {
  const GE3D::Helix3d helix(Matrix3d(), 2, 3, 0, GE3D::k2Pi);
  GE3D::PlaneCurveIntFunc func({1, 0, 0}, GE3D::UnitVector3d(1, 0, 0), &helix);
  EXPECT_NEAR(func.GetValue(0), -1, 1e-12);
  EXPECT_NEAR(func.GetValue(GE3D::kPi), 3, 1e-12);
}

// The composite holds a segment that crosses x = 1, so the kind of curve causes the refusal and
// not a lack of crossings.
TEST(PlaneWithCurves, OtherSpaceCurvesAreRefused) {
  const GE3D::PlaneSurface plane = PlaneX1();
  const GE3D::CompositeCurve3d composite({new GE3D::Line3d({0, 0, 0}, {2, 0, 0})});
  EXPECT_EQ(AssertExpression([&] { plane.Surface_GetInt(&composite); }), "FALSE");
}

using Curves = std::vector<std::unique_ptr<GE3D::Curve3d>>;

// Surface_GetInt returns raw pointers that the caller owns. They are wrapped at once, so the tests
// need no cleanup even when an assertion leaves early.
Curves Section(const GE3D::Surface& a, const GE3D::Surface& b) {
  const std::vector<GE3D::Curve3d*> curves = a.Surface_GetInt(&b);
  return Curves(curves.begin(), curves.end());
}

TEST(PlaneWithSurfaces, ParallelPlanesGiveNothingAndCrossingPlanesOneLine) {
  const GE3D::PlaneSurface plane = PlaneX1();
  // The plane x = 4 has its normal reversed, which still counts as parallel.
  EXPECT_TRUE(Section(plane, GE3D::PlaneSurface(At({4, 1, 1}, {-1, 0, 0}, {0, 0, 1}))).empty());
  EXPECT_TRUE(Section(plane, plane).empty());
  // The plane z = 2, so the common line is x = 1, z = 2.
  const GE3D::PlaneSurface other(At({0, 0, 2}, {0, 0, 1}, {1, 1, 0}));
  const Curves curves = Section(plane, other);
  ASSERT_EQ(curves.size(), 1u);
  const auto* line = dynamic_cast<const GE3D::PlanerCurve3d*>(curves[0].get());
  ASSERT_NE(line, nullptr);
  ASSERT_NE(dynamic_cast<const GE3D::Ray2d*>(line->GetCurve2d()), nullptr);
  // Large and negative parameters are tried because the line has to run without end in both
  // directions, though its 2D curve is a Ray2d.
  for (const double t : {-1e6, -3.0, 0.0, 7.5}) {
    const Point3d pt = line->GetPtByParam(t);
    EXPECT_TRUE(plane.Surface_IsOn(pt));
    EXPECT_TRUE(other.Surface_IsOn(pt));
  }
}

TEST(PlaneWithSurfaces, SphereGivesItsCircleOrNothing) {
  const GE3D::PlaneSurface plane = PlaneX1();
  // Through the centre: a great circle.
  auto sphere = GE3DTEST::MakeSphere(3, At({1, 2, 3}, {0, 1, 1}, {1, 0, 0}));
  Curves curves = Section(plane, *sphere);
  ASSERT_EQ(curves.size(), 1u);
  const auto* circle = dynamic_cast<const GE3D::PlanerCurve3d*>(curves[0].get());
  ASSERT_NE(circle, nullptr);
  // The plane goes through the centre, so the section has the sphere's full radius, and its
  // placement sits at the centre.
  EXPECT_NEAR(dynamic_cast<const GE3D::Circle2d*>(circle->GetCurve2d())->m_rad, 3, 1e-12);
  EXPECT_TRUE(circle->m_mat3d.getOrigin().isEqualTo(Point3d(1, 2, 3)));
  // Off the centre by 2: radius sqrt(5); the sphere hands the plane over to the plane.
  sphere = GE3DTEST::MakeSphere(3, At({3, 2, 3}, {0, 0, 1}, {1, 0, 0}));
  // Called on the sphere this time, so both call orders are covered. The points are checked
  // against both surfaces instead of against a known circle.
  curves = Section(*sphere, plane);
  ASSERT_EQ(curves.size(), 1u);
  for (const Point3d& pt : curves[0]->GetVectorizedPt()) {
    EXPECT_TRUE(plane.Surface_IsOn(pt));
    EXPECT_TRUE(sphere->Surface_IsOn(pt));
  }
  // Touching and missing spheres give nothing.
  EXPECT_TRUE(Section(plane, *GE3DTEST::MakeSphere(3, At({4, 0, 0}, {0, 0, 1}, {1, 0, 0}))).empty());
  // This centre is 6 from the plane, twice the radius. The sphere before it is exactly 3 away,
  // where the section would shrink to a single point and no curve is returned.
  EXPECT_TRUE(Section(plane, *GE3DTEST::MakeSphere(3, At({-5, 0, 0}, {0, 0, 1}, {1, 0, 0}))).empty());
}

// The plane z = 2 cuts straight across the cone's axis. Either call order must give one curve, and
// the two have to be equal, so a change to one path has to keep the other in step.
TEST(PlaneWithSurfaces, ConeBuildsItsOwnSection) {
  const auto cone = GE3DTEST::MakeCone(1, GE3D::kPi / 4);
  const GE3D::PlaneSurface plane(At({0, 0, 2}, {0, 0, 1}, {1, 0, 0}));
  const Curves fromPlane = Section(plane, *cone);
  const Curves fromCone = Section(*cone, plane);
  ASSERT_EQ(fromPlane.size(), 1u);
  ASSERT_EQ(fromCone.size(), 1u);
  EXPECT_TRUE(fromPlane[0]->isEqualTo(fromCone[0].get()));
}

// Unsupported pairs assert in both call orders. An empty result would be mistaken for surfaces
// that do not meet.
TEST(PlaneWithSurfaces, ExtrusionsAndToriAreRefused) {
  const GE3D::PlaneSurface plane = PlaneX1();
  const GE3D::ExtrusionSurface extrusion(new GE3D::PlanerCurve3d(new GE3D::Circle2d({0, 0}, 1), Matrix3d(), 1));
  const auto torus = GE3DTEST::MakeTorus(5, 1);
  EXPECT_EQ(AssertExpression([&] { Section(plane, extrusion); }), "FALSE");
  EXPECT_EQ(AssertExpression([&] { Section(extrusion, plane); }), "FALSE");
  EXPECT_EQ(AssertExpression([&] { Section(plane, *torus); }), "FALSE");
  EXPECT_EQ(AssertExpression([&] { Section(*torus, plane); }), "FALSE");
}

}  // namespace
