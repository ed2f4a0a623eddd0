// The cone's intersections: plane sections of every kind (generators, circles on both nappes, ellipses, the
// apex alone, the refused open conics) and the points where straight lines meet it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Lib3d/Ge3d/Angle.h"
#include "Lib3d/Ge3d/Circle2d.h"
#include "Lib3d/Ge3d/ConicalSurface.h"
#include "Lib3d/Ge3d/Ellipse2d.h"
#include "Lib3d/Ge3d/Helix3d.h"
#include "Lib3d/Ge3d/Line2d.h"
#include "Lib3d/Ge3d/Line3d.h"
#include "Lib3d/Ge3d/LineSegments3d.h"
#include "Lib3d/Ge3d/PlaneSurface.h"
#include "Lib3d/Ge3d/PlanerCurve3d.h"
#include "Lib3d/Ge3d/Ray2d.h"
#include "Lib3d/Ge3d/Ray3d.h"
#include "SurfaceSupport.h"
#include "TestSupport.h"

namespace {

using GE3D::Point3d;
using GE3D::Vector3d;
using GE3DTEST::AssertExpression;

// The cone of radius 1 about the z axis with the semi-angle 45 degrees: radius 1 + z, apex at z = -1.
std::unique_ptr<GE3D::ConicalSurface> UnitCone() { return GE3DTEST::MakeCone(1, GE3D::kPi / 4); }

// The plane through pt with the normal n.
GE3D::PlaneSurface PlaneAt(const Point3d& pt, const Vector3d& n) {
  const Vector3d hint = std::fabs(n.normalized().x) < 0.9 ? Vector3d(1, 0, 0) : Vector3d(0, 1, 0);
  return GE3D::PlaneSurface(GE3DTEST::Placement(pt, n, hint));
}

using Curves = std::vector<std::unique_ptr<GE3D::Curve3d>>;

Curves Section(const GE3D::ConicalSurface& cone, const GE3D::PlaneSurface& plane) {
  const std::vector<GE3D::Curve3d*> curves = cone.Surface_GetInt(&plane);
  return Curves(curves.begin(), curves.end());
}

// Every point of the curve lies on the cone and on the plane.
void ExpectOnBoth(const GE3D::Curve3d& curve, const GE3D::Surface& a, const GE3D::Surface& b) {
  for (const Point3d& pt : curve.GetVectorizedPt()) {
    EXPECT_TRUE(a.Surface_IsOn(pt)) << pt.x << ", " << pt.y << ", " << pt.z;
    EXPECT_TRUE(b.Surface_IsOn(pt)) << pt.x << ", " << pt.y << ", " << pt.z;
  }
}

TEST(ConeSection, PerpendicularPlaneGivesTheCircleOfItsHeight) {
  // A tilted cone: the circle keeps the cone's axes.
  const auto cone = GE3DTEST::MakeCone(2, 0.4, GE3DTEST::TiltedPlacement());
  const GE3D::Matrix3d& m = cone->m_matUCS;
  for (const double h : {-1.5, 0.0, 3.0}) {
    const GE3D::PlaneSurface plane = PlaneAt(m.getOrigin() + m.getZAxis() * h, m.getZAxis());
    const Curves curves = Section(*cone, plane);
    ASSERT_EQ(curves.size(), 1u);
    const auto* planer = dynamic_cast<const GE3D::PlanerCurve3d*>(curves[0].get());
    ASSERT_NE(planer, nullptr);
    const auto* circle = dynamic_cast<const GE3D::Circle2d*>(planer->GetCurve2d());
    ASSERT_NE(circle, nullptr);
    EXPECT_NEAR(circle->m_rad, 2 + h * std::tan(0.4), 1e-9);
    EXPECT_TRUE(planer->m_mat3d.getOrigin().isEqualTo(m.getOrigin() + m.getZAxis() * h));
    for (int col = 0; col < 3; ++col)
      for (int row = 0; row < 3; ++row) EXPECT_NEAR(planer->m_mat3d.entry[row][col], m.entry[row][col], 1e-12);
    ExpectOnBoth(*planer, *cone, plane);
  }
}

TEST(ConeSection, PerpendicularPlaneBeyondTheApexGivesTheOtherNappesCircle) {
  const auto cone = UnitCone();
  const GE3D::PlaneSurface plane = PlaneAt({0, 0, -3}, {0, 0, 1});
  const Curves curves = Section(*cone, plane);
  ASSERT_EQ(curves.size(), 1u);
  const auto* planer = dynamic_cast<const GE3D::PlanerCurve3d*>(curves[0].get());
  EXPECT_NEAR(dynamic_cast<const GE3D::Circle2d*>(planer->GetCurve2d())->m_rad, 2, 1e-9);
  ExpectOnBoth(*planer, *cone, plane);
}

TEST(ConeSection, PlanesThroughTheApexAloneGiveNothing) {
  const auto cone = UnitCone();
  EXPECT_TRUE(Section(*cone, PlaneAt({0, 0, -1}, {0, 0, 1})).empty());
  // Steeper against the axis than the generators: it would cut an ellipse elsewhere.
  EXPECT_EQ(cone->GetSectionTypeWithPlane(PlaneAt({0, 0, -1}, {0.3, 0, 1}).m_plane),
            GE3D::ConicalSurface::kSectionApex);
  EXPECT_TRUE(Section(*cone, PlaneAt({0, 0, -1}, {0.3, 0, 1})).empty());
}

TEST(ConeSection, PlaneThroughTheAxisGivesBothGeneratorsFromTheApex) {
  const auto cone = GE3DTEST::MakeCone(2, 0.4, GE3DTEST::TiltedPlacement());
  const GE3D::Matrix3d& m = cone->m_matUCS;
  const GE3D::Vector3d z = m.getZAxis();
  const GE3D::PlaneSurface plane(
      GE3DTEST::Placement(m.getOrigin(), Vector3d(m.entry[0][1], m.entry[1][1], m.entry[2][1]), z));
  const Curves curves = Section(*cone, plane);
  ASSERT_EQ(curves.size(), 2u);
  const GE3D::UnitVector3d n(plane.m_mat3d.getZAxis());
  for (std::size_t i = 0; i < 2; ++i) {
    const auto* ray = dynamic_cast<const GE3D::Ray3d*>(curves[i].get());
    ASSERT_NE(ray, nullptr);
    EXPECT_TRUE(ray->m_pt.isEqualTo(cone->GetApex()));
    EXPECT_NEAR(ray->m_dir.dotProduct(z), std::cos(0.4), 1e-12);
    // The first is the axis turned by +alpha about the plane's normal.
    const double sense = z.crossProduct(ray->m_dir).dotProduct(n);
    EXPECT_NEAR(sense, i == 0 ? std::sin(0.4) : -std::sin(0.4), 1e-12);
    EXPECT_TRUE(cone->Surface_IsOn(ray->GetPtByParam(5)));
    EXPECT_TRUE(cone->Surface_IsOn(ray->GetPtByParam(-5)));
  }
}

TEST(ConeSection, ObliquePlaneGivesTheEllipseOnTheCone) {
  const auto cone = UnitCone();
  // Through the reference circle's centre, tilted by 30 degrees: in the plane the section is
  // (s + 1)^2 / 3 + w^2 / 1.5 = 1, s down the slope and w across it.
  const double tilt = GE3D::kPi / 6;
  const GE3D::PlaneSurface plane = PlaneAt({0, 0, 0}, {std::sin(tilt), 0, std::cos(tilt)});
  EXPECT_EQ(cone->GetSectionTypeWithPlane(plane.m_plane), GE3D::ConicalSurface::kSectionEllipse);
  const Curves curves = Section(*cone, plane);
  ASSERT_EQ(curves.size(), 1u);
  const auto* planer = dynamic_cast<const GE3D::PlanerCurve3d*>(curves[0].get());
  ASSERT_NE(planer, nullptr);
  const auto* ellipse = dynamic_cast<const GE3D::Ellipse2d*>(planer->GetCurve2d());
  ASSERT_NE(ellipse, nullptr);
  ExpectOnBoth(*planer, *cone, plane);
  // The major axis runs down the steepest slope of the plane, the minor one horizontally.
  const Vector3d major = planer->ToSpace(ellipse->m_AxisMajor);
  const Vector3d minor = planer->ToSpace(ellipse->m_AxisMinor);
  EXPECT_NEAR(major.length(), std::sqrt(3.0), 1e-9);
  EXPECT_NEAR(minor.length(), std::sqrt(1.5), 1e-9);
  EXPECT_NEAR(minor.z, 0, 1e-12);
  EXPECT_NEAR(std::fabs(major.normalized().dotProduct(Vector3d(std::cos(tilt), 0, -std::sin(tilt)))), 1, 1e-12);
  const Point3d centre = planer->ToSpace(ellipse->m_Org);
  EXPECT_TRUE(centre.isEqualTo(Point3d(-std::cos(tilt), 0, std::sin(tilt))));
}

TEST(ConeSection, OpenConicsAndGeneratorParallelPlanesAreRefused) {
  const auto cone = UnitCone();
  // Parallel to the axis without holding it: a hyperbola.
  const GE3D::PlaneSurface parallel = PlaneAt({3, 0, 0}, {1, 0, 0});
  EXPECT_EQ(cone->GetSectionTypeWithPlane(parallel.m_plane), GE3D::ConicalSurface::kSectionHyperbola);
  EXPECT_EQ(AssertExpression([&] { Section(*cone, parallel); }), "FALSE");
  // Shallower against the axis than the generators.
  const GE3D::PlaneSurface open = PlaneAt({0, 0, 0}, {1, 0, 0.3});
  EXPECT_EQ(cone->GetSectionTypeWithPlane(open.m_plane), GE3D::ConicalSurface::kSectionOpenConic);
  EXPECT_EQ(AssertExpression([&] { Section(*cone, open); }), "FALSE");
  // Parallel to a generator: on the border between the two kinds.
  const GE3D::PlaneSurface parabola = PlaneAt({0, 0, 0}, {1, 0, 1});
  EXPECT_EQ(AssertExpression([&] { cone->GetSectionTypeWithPlane(parabola.m_plane); }), "FALSE");
}

std::vector<Point3d> Hits(const GE3D::ConicalSurface& cone, const GE3D::Curve& curve) {
  return cone.Surface_GetInt(&curve);
}

TEST(ConeRays, MeetTheConeWhereTheLineDoes) {
  const auto cone = UnitCone();
  // Across the axis at height 0: the reference circle, in the ray's direction.
  auto pts = Hits(*cone, GE3D::Ray3d({3, 0, 0}, GE3D::UnitVector3d(-1, 0, 0)));
  ASSERT_EQ(pts.size(), 2u);
  EXPECT_TRUE(pts[0].isEqualTo(Point3d(1, 0, 0)));
  EXPECT_TRUE(pts[1].isEqualTo(Point3d(-1, 0, 0)));
  // Off the axis and skew: the points lie on the cone and on the line.
  const GE3D::Ray3d skew({3, 0.5, 0.2}, GE3D::UnitVector3d(-1, 0.1, 0.3));
  pts = Hits(*cone, skew);
  ASSERT_EQ(pts.size(), 2u);
  for (const Point3d& pt : pts) {
    EXPECT_TRUE(cone->Surface_IsOn(pt));
    EXPECT_TRUE(skew.IsOn(pt));
  }
  // A line that passes by gives nothing.
  EXPECT_TRUE(Hits(*cone, GE3D::Ray3d({3, 5, 0}, GE3D::UnitVector3d(-1, 0, 0))).empty());
}

TEST(ConeRays, AlongAndFromTheAxis) {
  const auto cone = UnitCone();
  // The axis itself meets the cone at the apex only.
  auto pts = Hits(*cone, GE3D::Ray3d({0, 0, 4}, GE3D::UnitVector3d(0, 0, 1)));
  ASSERT_EQ(pts.size(), 1u);
  EXPECT_TRUE(pts[0].isEqualTo(Point3d(0, 0, -1)));
  // A line parallel to the axis meets each nappe once.
  pts = Hits(*cone, GE3D::Ray3d({2, 0, 0}, GE3D::UnitVector3d(0, 0, 1)));
  ASSERT_EQ(pts.size(), 2u);
  EXPECT_TRUE(pts[0].isEqualTo(Point3d(2, 0, -3)));
  EXPECT_TRUE(pts[1].isEqualTo(Point3d(2, 0, 1)));
  // From a point of the axis across it.
  pts = Hits(*cone, GE3D::Ray3d({0, 0, 1}, GE3D::UnitVector3d(0, 1, 0)));
  ASSERT_EQ(pts.size(), 2u);
  EXPECT_TRUE(pts[0].isEqualTo(Point3d(0, -2, 1)));
  EXPECT_TRUE(pts[1].isEqualTo(Point3d(0, 2, 1)));
  // Along a generator the line lies on the cone: no single point.
  EXPECT_TRUE(Hits(*cone, GE3D::Ray3d({0, 0, -1}, GE3D::UnitVector3d(1, 0, 1))).empty());
}

TEST(ConeRays, StartOnTheConeIsAmongTheResults) {
  const auto cone = UnitCone();
  const Point3d start = cone->Surface_PointOn(1.0, 0.5);
  const auto pts = Hits(*cone, GE3D::Ray3d(start, GE3D::UnitVector3d(0.2, -1, 0.1)));
  bool found = false;
  for (const Point3d& pt : pts) found = found || pt.isEqualTo(start);
  EXPECT_TRUE(found);
}

TEST(ConeRays, SegmentsKeepThePointsOnThem) {
  const auto cone = UnitCone();
  EXPECT_EQ(Hits(*cone, GE3D::Line3d({3, 0, 0}, {0, 0, 0})).size(), 1u);
  // Its line meets the cone, the segment stops short.
  EXPECT_TRUE(Hits(*cone, GE3D::Line3d({3, 0, 0}, {2, 0, 0})).empty());
  // A polyline segment by segment, in order.
  const auto pts = Hits(*cone, GE3D::LineSegments3d({{3, 0, 0}, {0, 0, 0}, {0, 3, 0}}));
  ASSERT_EQ(pts.size(), 2u);
  EXPECT_TRUE(pts[0].isEqualTo(Point3d(1, 0, 0)));
  EXPECT_TRUE(pts[1].isEqualTo(Point3d(0, 1, 0)));
}

TEST(ConeRays, PlanarCurvesLieInTheirPlane) {
  const auto cone = UnitCone();
  // A bare segment lies in z = 0, the plane of the reference circle.
  auto pts = Hits(*cone, GE3D::Line2d({-3, 0}, {3, 0}));
  ASSERT_EQ(pts.size(), 2u);
  EXPECT_TRUE(pts[0].isEqualTo(Point3d(-1, 0, 0)));
  // A ray placed at height 1 meets the circle of radius 2.
  GE3D::Matrix3d up;
  up.setOrigin({0, 0, 1});
  pts = Hits(*cone, GE3D::PlanerCurve3d(new GE3D::Ray2d({0, 5}, GE3D::UnitVector2d(0, -1)), up, 1));
  ASSERT_EQ(pts.size(), 2u);
  EXPECT_TRUE(pts[0].isEqualTo(Point3d(0, 2, 1)));
  // Other planar curves, helices and other space curves are refused.
  EXPECT_EQ(AssertExpression([&] { Hits(*cone, GE3D::Circle2d({0, 0}, 1)); }), "FALSE");
  EXPECT_EQ(AssertExpression([&] { Hits(*cone, GE3D::Helix3d(GE3D::Matrix3d(), 1, 2, 0, 3)); }), "FALSE");
}

TEST(ConeSection, OtherSurfacesAreRefused) {
  const auto cone = UnitCone();
  const auto other = UnitCone();
  EXPECT_EQ(AssertExpression([&] { cone->Surface_GetInt(static_cast<const GE3D::Surface*>(other.get())); }), "FALSE");
}

}  // namespace
