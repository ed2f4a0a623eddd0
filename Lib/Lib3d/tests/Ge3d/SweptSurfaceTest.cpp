// The extrusion and revolution surfaces: evaluation, feet, parameters of points, seam adjustment, grids,
// placement, the lines that meet an extrusion, and a revolution surface left as it was by every call.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <thread>

#include "Lib3d/Ge3d/Angle.h"
#include "Lib3d/Ge3d/Arc2d.h"
#include "Lib3d/Ge3d/Circle2d.h"
#include "Lib3d/Ge3d/CompositeCurve2d.h"
#include "Lib3d/Ge3d/ExtrusionSurface.h"
#include "Lib3d/Ge3d/Helix3d.h"
#include "Lib3d/Ge3d/Line2d.h"
#include "Lib3d/Ge3d/Line3d.h"
#include "Lib3d/Ge3d/LineSegments2d.h"
#include "Lib3d/Ge3d/LineSegments3d.h"
#include "Lib3d/Ge3d/PlaneSurface.h"
#include "Lib3d/Ge3d/Ray3d.h"
#include "Lib3d/Ge3d/RevolveSurface.h"
#include "Lib3d/Ge3d/StepData.h"
#include "SurfaceSupport.h"
#include "TestSupport.h"

namespace {

using GE3D::Matrix3d;
using GE3D::Point2d;
using GE3D::Point3d;
using GE3D::Vector3d;
using GE3DTEST::AssertExpression;

// Swept surfaces are built here from planar profile curves and their results compared with
// positions worked out by hand. Extrude and Revolve put a 2D curve into a PlanerCurve3d, whose
// placement decides where the sweep lies: an extrusion runs along the placement's z axis, a
// revolution turns about the given axis. Points usually travel in a circle, from parameters to a
// point and back to parameters. Refused input is checked by comparing the condition text that
// AssertExpression returns, so rewording an assertion in the library breaks these tests.
GE3D::ExtrusionSurface Extrude(GE3D::Curve2d* curve, const Matrix3d& placement = Matrix3d()) {
  return GE3D::ExtrusionSurface(new GE3D::PlanerCurve3d(curve, placement, 1));
}

// A point of the extrusion is the profile point at u plus v times the unit direction d, so the
// derivative by v is d itself and the second derivative by v is exactly zero.
TEST(Extrusion, EvaluatesAlongTheProfileNormal) {
  const Matrix3d placement = GE3DTEST::TiltedPlacement();
  // The circle sits off the placement's origin and the placement is tilted, so mixing up local and
  // world axes would show in the results.
  const GE3D::ExtrusionSurface surface = Extrude(new GE3D::Circle2d({1, 0}, 2), placement);
  const Vector3d d = placement.getZAxis();
  const Point3d base = surface.GetProfile()->GetPtByParam(0.7);
  EXPECT_TRUE(surface.Surface_PointOn(0.7, -5.0).isEqualTo(base + d * -5.0));
  EXPECT_LT((surface.Surface_DeriveV(0.7, 3) - d).length(), 1e-15);
  EXPECT_EQ(surface.Surface_DeriveVV(0.7, 3).length(), 0);
  const GE3D::UnitVector3d n = surface.Surface_GetNormal(0.7, 3);
  // The surface contains the direction d at every point, so its normal must be perpendicular to d.
  EXPECT_NEAR(n.dotProduct(d), 0, 1e-12);
  EXPECT_TRUE(surface.IsClosedU());
  EXPECT_FALSE(surface.IsClosedV());
}

// The v parameter is a signed height along the extrusion direction. A plain distance from the
// profile would give 5 instead of -5.
TEST(Extrusion, ParametersBelowTheProfileAreNegative) {
  const GE3D::ExtrusionSurface surface = Extrude(new GE3D::Circle2d({1, 0}, 2), GE3DTEST::TiltedPlacement());
  for (const double v : {-5.0, 0.0, 2.5}) {
    const GE3D::Param2d uv = surface.Surface_GetParamByPt(surface.Surface_PointOn(1.3, v));
    EXPECT_NEAR(uv.m_u, 1.3, 1e-9);
    EXPECT_NEAR(uv.m_v, v, 1e-9);
  }
  // A point about 8.7 away from a surface point is off the cylinder, and the query must stop at
  // its precondition instead of returning the parameters of some nearby point.
  EXPECT_EQ(
      AssertExpression([&] { surface.Surface_GetParamByPt(surface.Surface_PointOn(1.3, 1) + Vector3d(5, 5, 5)); }),
      "Surface_IsOn(pt)");
}

// The foot keeps the height z = 7 of the point, and the rest is a problem in the profile's plane.
// From x = 5 the circle of radius 2 has feet at x = 2 and x = -2, at distances 3 and 7, and the
// nearer one is expected first.
TEST(Extrusion, FeetLieInThePlaneOfThePoint) {
  const GE3D::ExtrusionSurface surface = Extrude(new GE3D::Circle2d({0, 0}, 2));
  const std::vector<Point3d> feet = surface.Surface_GetPerp({5, 0, 7});
  ASSERT_EQ(feet.size(), 2u);
  EXPECT_TRUE(feet[0].isEqualTo(Point3d(2, 0, 7)));
  EXPECT_TRUE(feet[1].isEqualTo(Point3d(-2, 0, 7)));
}

TEST(Extrusion, LinesMeetItWhereTheyCrossTheProfile) {
  // The cylinder of radius 2 about the z axis.
  const GE3D::ExtrusionSurface surface = Extrude(new GE3D::Circle2d({0, 0}, 2));
  // Along the extrusion, on it or not: no single point.
  EXPECT_TRUE(surface.Surface_GetInt(std::make_unique<GE3D::Ray3d>(Point3d(2, 0, 0), GE3D::UnitVector3d(0, 0, 1)).get())
                  .empty());
  EXPECT_TRUE(
      surface.Surface_GetInt(std::make_unique<GE3D::Ray3d>(Point3d(5, 0, 0), GE3D::UnitVector3d(0, 0, -1)).get())
          .empty());
  // A skew ray: the points lie on the surface and on the line.
  const GE3D::Ray3d skew({5, 0.5, 1}, GE3D::UnitVector3d(-1, 0.1, 0.4));
  // Seen along z, the ray runs from (5, 0.5) in direction (-1, 0.1) and meets the circle at about
  // t = 3.18 and t = 6.63. Both are ahead of the start, hence two points, at heights of about 2.27
  // and 3.65.
  std::vector<Point3d> pts = surface.Surface_GetInt(&skew);
  ASSERT_EQ(pts.size(), 2u);
  for (const Point3d& pt : pts) {
    EXPECT_TRUE(surface.Surface_IsOn(pt));
    EXPECT_TRUE(skew.IsOn(pt));
  }
  // A ray that starts on the surface has its start among the results.
  const Point3d start = surface.Surface_PointOn(0.4, 3);
  // The direction leads into the cylinder, so the far side is hit as well. The test therefore
  // looks for the start among the results and does not rely on its position.
  pts = surface.Surface_GetInt(std::make_unique<GE3D::Ray3d>(start, GE3D::UnitVector3d(-1, 0.2, 0.3)).get());
  bool found = false;
  for (const Point3d& pt : pts) found = found || pt.isEqualTo(start);
  EXPECT_TRUE(found);
  // A line passing by gives nothing; a segment stopping short gives nothing although its ray would not.
  EXPECT_TRUE(
      surface.Surface_GetInt(std::make_unique<GE3D::Ray3d>(Point3d(5, 3, 0), GE3D::UnitVector3d(-1, 0, 0)).get())
          .empty());
  // Both ends lie outside the radius of 2, so the segment ends one unit before the wall.
  const GE3D::Line3d shortLine({5, 0, 1}, {3, 0, 1});
  EXPECT_TRUE(surface.Surface_GetInt(&shortLine).empty());
  // This segment ends on the axis: it passes the wall at x = 2 but never reaches x = -2, so one
  // point remains.
  const GE3D::Line3d through({5, 0, 1}, {0, 0, 1});
  pts = surface.Surface_GetInt(&through);
  ASSERT_EQ(pts.size(), 1u);
  EXPECT_TRUE(pts[0].isEqualTo(Point3d(2, 0, 1)));
  // A polyline segment by segment; a bare planar segment in z = 0.
  EXPECT_EQ(surface
                .Surface_GetInt(
                    std::make_unique<GE3D::LineSegments3d>(std::vector<Point3d>{{5, 0, 1}, {0, 0, 1}, {0, 5, 1}}).get())
                .size(),
            2u);
  // The segment crosses the whole circle and meets it at x = -2 and x = 2.
  EXPECT_EQ(surface.Surface_GetInt(std::make_unique<GE3D::Line2d>(Point2d(-5, 0), Point2d(5, 0)).get()).size(), 2u);
}

// An unsupported partner must fail loudly. An empty result would read as "no intersection".
TEST(Extrusion, HelicesAndSurfacesAreRefused) {
  const GE3D::ExtrusionSurface surface = Extrude(new GE3D::Circle2d({0, 0}, 2));
  const GE3D::Helix3d helix(Matrix3d(), 1, 2, 0, 3);
  EXPECT_EQ(AssertExpression([&] { surface.Surface_GetInt(&helix); }), "FALSE");
  const GE3D::PlaneSurface plane{Matrix3d()};
  // The cast fixes the argument's type as Surface, so the call goes to the overload for surfaces
  // and not to one for curves.
  EXPECT_EQ(AssertExpression([&] { surface.Surface_GetInt(static_cast<const GE3D::Surface*>(&plane)); }), "FALSE");
  const auto sphere = GE3DTEST::MakeSphere(1);
  EXPECT_EQ(AssertExpression([&] { surface.Surface_GetInt(static_cast<const GE3D::Surface*>(sphere.get())); }),
            "FALSE");
}

TEST(Extrusion, AdjustTakesTheSeamNextToTheReference) {
  // A closed polyline and a closed composite curve: the seam parameter goes to the nearer end.
  const GE3D::ExtrusionSurface polyline = Extrude(new GE3D::LineSegments2d({{0, 0}, {2, 0}, {2, 2}, {0, 0}}));
  const double end = polyline.GetMaxU();
  // On a closed profile u = 0 and u = end are the same point, and the reference decides which of
  // the two is returned.
  EXPECT_DOUBLE_EQ(polyline.Surface_AdjustParam({0, 1}, {end - 0.1, 1}).m_u, end);
  EXPECT_DOUBLE_EQ(polyline.Surface_AdjustParam({end, 1}, {0.1, 1}).m_u, 0);
  // A parameter inside the range names a single point, so it stays even if the reference is far
  // away.
  EXPECT_DOUBLE_EQ(polyline.Surface_AdjustParam({1.5, 1}, {end - 0.1, 1}).m_u, 1.5);
  const GE3D::ExtrusionSurface composite = Extrude(new GE3D::CompositeCurve2d(
      {new GE3D::Line2d({0, 0}, {2, 0}), new GE3D::Line2d({2, 0}, {2, 2}), new GE3D::Line2d({2, 2}, {0, 0})}));
  EXPECT_DOUBLE_EQ(composite.Surface_AdjustParam({composite.GetMinU(), 4}, {composite.GetMaxU(), 4}).m_u,
                   composite.GetMaxU());
  // Only u has a seam here; v passes through unchanged.
  EXPECT_EQ(composite.Surface_AdjustParam({composite.GetMinU(), 4}, {composite.GetMaxU(), 4}).m_v, 4);
  // A circle turns by a whole turn; an open profile never changes.
  const GE3D::ExtrusionSurface circle = Extrude(new GE3D::Circle2d({0, 0}, 1));
  // From 0.1 to 6.2 is 6.1, more than half a turn, while 0.1 + 2 pi = 6.383 is only 0.183 away.
  EXPECT_DOUBLE_EQ(circle.Surface_AdjustParam({0.1, 0}, {6.2, 0}).m_u, 0.1 + GE3D::k2Pi);
  const GE3D::ExtrusionSurface open = Extrude(new GE3D::Arc2d({0, 0}, 1, 0, 3, true));
  // The same numbers on an arc from 0 to 3 change nothing, because its ends do not meet.
  EXPECT_DOUBLE_EQ(open.Surface_AdjustParam({0.1, 0}, {6.2, 0}).m_u, 0.1);
}

// The surface is straight in v, so two rows describe it exactly however long the range is. Even
// 2e-9 still counts as a range with two distinct ends.
TEST(Extrusion, GridIsOneBandBetweenTheEndsOfTheRange) {
  const GE3D::ExtrusionSurface surface = Extrude(new GE3D::LineSegments2d({{0, 0}, {1, 0}, {1, 1}}));
  const GE3D::ParamDomain u(surface.GetMinU(), surface.GetMaxU(), true);
  EXPECT_EQ(surface.Surface_GetParamMesh(GE3D::ParamDomainUV(u, {-3, 5, true})).size(), 2u);
  EXPECT_EQ(surface.Surface_GetParamMesh(GE3D::ParamDomainUV(u, {0, 2e-9, true})).size(), 2u);
  // A range shorter than the scale tolerance gives one row, and the tessellation points without triangles.
  GE3D::ParamDomainUV thin(u, {0, 1, true});
  thin.m_domainV.m_max = 0.5e-9;
  const auto mesh = surface.Surface_GetParamMesh(thin);
  ASSERT_EQ(mesh.size(), 1u);
  // The row has one entry for each of the three profile vertices.
  EXPECT_EQ(mesh[0].size(), 3u);
  std::vector<Point3d> points;
  std::vector<std::uint64_t> indices;
  // A triangle needs corners from two rows, so a single row yields points but no indices.
  surface.Surface_GetTesselation(thin, points, indices);
  EXPECT_EQ(points.size(), 3u);
  EXPECT_TRUE(indices.empty());
}

TEST(Extrusion, TransformMovesTheProfile) {
  GE3D::ExtrusionSurface surface = Extrude(new GE3D::Circle2d({0, 0}, 1));
  Matrix3d move;
  move.setOrigin({0, 0, 4});
  surface.transformBy(move);
  EXPECT_TRUE(surface.GetProfile()->m_mat3d.getOrigin().isEqualTo(Point3d(0, 0, 4)));
  Matrix3d scaling;
  scaling.entry[0][0] = 3;
  // Stretching x by 3 is no rigid motion, and the profile's placement accepts only those.
  EXPECT_EQ(AssertExpression([&] { surface.transformBy(scaling); }), "LocalPlacement3d::SanityCheck(mat3d)");
}

TEST(Extrusion, NeedsAProfile) {
  EXPECT_EQ(AssertExpression([&] { GE3D::ExtrusionSurface surface(nullptr); }), "SanityCheck(c)");
}

// The segment from (s, 0, 0) to (3 s, 2, 0) turned about the y axis; its profile's origin lies at its start.
std::unique_ptr<GE3D::RevolveSurface> Revolve(double scale = 1) {
  // Scale changes x but not the height: with scale 2 the segment runs from (2, 0, 0) to (6, 2, 0),
  // and its greatest distance from the axis grows from 3 to 6.
  Matrix3d placement;
  placement.setOrigin({scale, 0, 0});
  return std::make_unique<GE3D::RevolveSurface>(
      new GE3D::PlanerCurve3d(new GE3D::Line2d({0, 0}, {2 * scale, 2}), placement, 1), Point3d(0, 0, 0),
      GE3D::UnitVector3d(0, 1, 0));
}

TEST(Revolve, ParametersComeBackAroundTheTurn) {
  const auto surface = Revolve();
  // The profile is measured by its length, so u ends at the square root of 2 * 2 + 2 * 2, about
  // 2.83.
  const double length = std::sqrt(8.0);
  for (const double u : {0.0, 0.5, length}) {
    for (const double v : {0.0, 1.0, 3.0, 6.2}) {
      const GE3D::Param2d uv = surface->Surface_GetParamByPt(surface->Surface_PointOn(u, v));
      EXPECT_NEAR(uv.m_u, u, 1e-9) << u << ", " << v;
      EXPECT_NEAR(uv.m_v, v, 1e-9) << u << ", " << v;
    }
  }
  // A full turn is the same point as no turn, and the answer is the lower end of the range, 0 and
  // not 2 pi.
  EXPECT_NEAR(surface->Surface_GetParamByPt(surface->Surface_PointOn(1, GE3D::k2Pi)).m_v, 0, 1e-9);
  // A quarter turn counter-clockwise about +y carries +x to -z.
  EXPECT_TRUE(surface->Surface_PointOn(0, GE3D::kPi / 2).isEqualTo(Point3d(0, 0, -1)));
  EXPECT_NEAR(surface->Surface_GetParamByPt(Point3d(0, 0, -1)).m_v, GE3D::kPi / 2, 1e-12);
}

TEST(Revolve, NearPointsAreOnItButHaveNoParameters) {
  const auto surface = Revolve();
  const Point3d on = surface->Surface_PointOn(1, 2);
  // The offset is turned by the same angle as the point, so it leads straight away from the axis.
  // The profile rises at 45 degrees, which leaves the point about 3.5e-9 from the surface: within
  // the tolerance of Surface_IsOn but outside the tighter one of Surface_GetParamByPt.
  const Point3d off = on + Vector3d(0.5e-8, 0, 0).rotateBy(2, Vector3d(0, 1, 0));
  EXPECT_TRUE(surface->Surface_IsOn(off));
  EXPECT_EQ(AssertExpression([&] { surface->Surface_GetParamByPt(off); }), "_Equal(dist, 0.)");
  // A point far away fails at another assertion than a near miss does.
  EXPECT_EQ(AssertExpression([&] { surface->Surface_GetParamByPt(Point3d(50, 50, 50)); }), "FALSE");
}

TEST(Revolve, FeetAtTheSameDistanceCountOnce) {
  // A straight polyline from x = 2 to x = 4 through a vertex at x = 3, turned about the y axis: from
  // (3, 1, 0) both segments end at the vertex, at the same distance.
  Matrix3d placement;
  placement.setOrigin({3, 0, 0});
  const GE3D::RevolveSurface surface(
      new GE3D::PlanerCurve3d(new GE3D::LineSegments2d({{-1, 0}, {0, 0}, {1, 0}}), placement, 1), Point3d(),
      GE3D::UnitVector3d(0, 1, 0));
  // The map is keyed by distance, so the two equal feet at the vertex share one entry.
  const std::map<double, GE3D::Param2d> feet = surface.GetDistPerp({3, 1, 0});
  ASSERT_EQ(feet.size(), 1u);
  EXPECT_NEAR(feet.begin()->first, 1, 1e-15);
  EXPECT_EQ(surface.Surface_GetPerp({3, 1, 0}).size(), feet.size());
  // A point of the surface is its own nearest foot.
  const Point3d on = surface.Surface_PointOn(0.5, 2);
  const std::vector<Point3d> own = surface.Surface_GetPerp(on);
  ASSERT_FALSE(own.empty());
  EXPECT_TRUE(own[0].isEqualTo(on));
}

TEST(Revolve, AdjustMovesOnlyTheAngle) {
  const auto surface = Revolve();
  // The u value 0 stays although the reference is close to the other end of the profile, because
  // the segment is open. The angle wraps and moves by a whole turn.
  const GE3D::Param2d uv = surface->Surface_AdjustParam({0, 0.1}, {2.8, 6.2});
  EXPECT_EQ(uv.m_u, 0);
  EXPECT_DOUBLE_EQ(uv.m_v, 0.1 + GE3D::k2Pi);
}

TEST(Revolve, AngularStepFollowsTheFarthestPoint) {
  GE3D::ScopedStepData step(1.0);
  const auto near = Revolve(1);
  const auto far = Revolve(2);
  EXPECT_NEAR(near->m_distFar, 3, 1e-12);
  EXPECT_NEAR(far->m_distFar, 6, 1e-12);
  const GE3D::ParamDomain v(0, GE3D::k2Pi, true);
  const auto nearMesh = near->Surface_GetParamMesh(GE3D::ParamDomainUV(near->Surface_GetDomainU(), v));
  const auto farMesh = far->Surface_GetParamMesh(GE3D::ParamDomainUV(far->Surface_GetDomainU(), v));
  // The angular step is the step length divided by the greatest distance from the axis, so the
  // farthest point moves by 1 per row: 1/3 radian at distance 3, 1/6 at distance 6.
  EXPECT_NEAR(nearMesh[1][0].y, 1.0 / 3, 1e-12);
  EXPECT_NEAR(farMesh[1][0].y, 1.0 / 6, 1e-12);
  EXPECT_EQ(AssertExpression([&] {
              // The angle may not go beyond one turn, and 7 is more than 2 pi, about 6.28.
              near->Surface_GetParamMesh(GE3D::ParamDomainUV(near->Surface_GetDomainU(), {0, 7, true}));
            }),
            "this->Surface_GetDomainUV().IsContain(domain, BORDER_INCLUDE)");
}

TEST(Revolve, DerivativeByUTurnsWithTheProfile) {
  const auto surface = Revolve();
  const Vector3d d0 = surface->GetProfile()->FirstDerivative(1);
  // Half a turn about the y axis reverses x and z and keeps y.
  const Vector3d dPi = surface->Surface_DeriveU(1, GE3D::kPi);
  EXPECT_NEAR(dPi.x, -d0.x, 1e-12);
  EXPECT_NEAR(dPi.y, d0.y, 1e-12);
  EXPECT_NEAR(dPi.z, -d0.z, 1e-12);
  for (const auto& call : std::vector<std::function<void()>>{
           [&] { surface->Surface_DeriveV(1, 1); }, [&] { surface->Surface_DeriveVV(1, 1); },
           [&] { surface->Surface_DeriveUV(1, 1); }, [&] { surface->Surface_GetNormal(1, 1); }})
    EXPECT_EQ(AssertExpression(call), "FALSE");
}

TEST(Revolve, CopyComputesItsOwnGreatestDistance) {
  // Loaded with a stored distance that its profile does not have.
  const auto surface = Revolve();
  // The true distance is 3. The false value 10 shows whether a distance was carried over or
  // computed afresh.
  surface->m_distFar = 10;
  const std::unique_ptr<GE3D::Object> loaded = GE3DTEST::LoadForm(GE3DTEST::Form(*surface));
  const auto* revolve = dynamic_cast<const GE3D::RevolveSurface*>(loaded.get());
  ASSERT_NE(revolve, nullptr);
  // Loading keeps the stored value as it is.
  EXPECT_EQ(revolve->m_distFar, 10);
  std::unique_ptr<GE3D::RevolveSurface> copy(revolve->Copy());
  EXPECT_NEAR(copy->m_distFar, 3, 1e-12);
  // The two objects hold distances of 3 and 10 and still count as equal, so the comparison does
  // not cover m_distFar.
  EXPECT_TRUE(copy->isEqualTo(revolve));
}

TEST(Revolve, StaysAsItWasAfterEveryCallAlsoFromSeveralThreads) {
  const auto surface = Revolve();
  // The placement is copied by value; a reference would follow any change and the comparisons
  // below could not fail.
  const GE3D::Matrix3d before = dynamic_cast<const GE3D::PlanerCurve3d*>(surface->GetProfile())->m_mat3d;
  // A point on the axis makes the step fail.
  EXPECT_NE(AssertExpression([&] { surface->Surface_GetPerp(Point3d(0, 5, 0)); }), "(none)");
  EXPECT_TRUE(dynamic_cast<const GE3D::PlanerCurve3d*>(surface->GetProfile())->m_mat3d.isEqualTo(before));
  std::vector<std::thread> threads;
  // Each thread counts in its own element and the vector is never resized while they run, so no
  // lock is needed.
  std::vector<int> good(4, 0);
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back([&, i] {
      for (int k = 0; k < 200; ++k) {
        // The threads work at separate angles, the first from 0.3 to 0.499 and the last from 1.2
        // to 1.399. If a call turned the shared profile for a moment, another thread would get a
        // wrong angle.
        const double v = 0.3 * (i + 1) + 0.001 * k;
        const GE3D::Param2d uv = surface->Surface_GetParamByPt(surface->Surface_PointOn(1, v));
        if (std::fabs(uv.m_v - v) < 1e-9) ++good[i];
      }
    });
  }
  // The counts may be read only after all threads have ended.
  for (std::thread& t : threads) t.join();
  for (const int count : good) EXPECT_EQ(count, 200);
  EXPECT_TRUE(dynamic_cast<const GE3D::PlanerCurve3d*>(surface->GetProfile())->m_mat3d.isEqualTo(before));
}

TEST(Revolve, RefusesProfilesOtherThanPlanarCurvesAndProfilesOnTheAxis) {
  EXPECT_EQ(
      AssertExpression([&] {
        // This line keeps clear of the axis, so it is refused for its curve type alone.
        GE3D::RevolveSurface surface(new GE3D::Line3d({1, 0, 0}, {2, 0, 0}), Point3d(), GE3D::UnitVector3d(0, 1, 0));
      }),
      "SanityCheck(m_profile.get(), axisPt, axisV)");
  EXPECT_EQ(AssertExpression([&] {
              // The segment lies on the y axis itself, so its greatest distance is 0 and turning
              // it would give no surface.
              GE3D::RevolveSurface surface(new GE3D::PlanerCurve3d(new GE3D::Line2d({0, 0}, {0, 2}), Matrix3d(), 1),
                                           Point3d(), GE3D::UnitVector3d(0, 1, 0));
            }),
            "m_distFar > 0.");
}

TEST(Revolve, TransformMovesAxisAndProfileButNotTheDistance) {
  const auto surface = Revolve();
  Matrix3d move;
  move.setOrigin({0, 0, 10});
  surface->transformBy(move);
  EXPECT_TRUE(surface->GetAxis()->m_pt.isEqualTo(Point3d(0, 0, 10)));
  // The profile's start moves from (1, 0, 0) along with the axis, so all distances between them,
  // and with them m_distFar, stay as they were.
  EXPECT_TRUE(surface->Surface_PointOn(0, 0).isEqualTo(Point3d(1, 0, 10)));
  EXPECT_NEAR(surface->m_distFar, 3, 1e-12);
}

}  // namespace
