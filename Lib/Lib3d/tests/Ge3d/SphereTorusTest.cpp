// The sphere and the torus: evaluation, feet, parameters of points, seam adjustment, grids, placement and the
// intersections they refuse.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Lib3d/Ge3d/Angle.h"
#include "Lib3d/Ge3d/Line3d.h"
#include "Lib3d/Ge3d/SphereSurface.h"
#include "Lib3d/Ge3d/StepData.h"
#include "Lib3d/Ge3d/ToroidalSurface.h"
#include "SurfaceSupport.h"
#include "TestSupport.h"

namespace {

using GE3D::Matrix3d;
using GE3D::Point3d;
using GE3D::Vector3d;
using GE3DTEST::AssertExpression;

// Holds a sphere of radius 2 in a tilted placement, together with that placement's origin and
// axes, so that expected points are written in the sphere's own frame. Mixing up world and local
// axes would then show.
class Sphere : public ::testing::Test {
 protected:
  Sphere() : m_sphere(GE3DTEST::MakeSphere(2, GE3DTEST::TiltedPlacement())) {
    // Read once, before the test body runs. A test that transforms the sphere still has the old
    // frame here to compare with.
    m_sphere->m_mat3d.getCoordSystem(m_o, m_x, m_y, m_z);
  }
  std::unique_ptr<GE3D::SphereSurface> m_sphere;
  Point3d m_o;
  Vector3d m_x, m_y, m_z;
};

// A point is the centre plus 2 * (cos v * (x * sin u + y * cos u) + z * sin v). So u = 0 gives the
// y axis and u = 90 degrees the x axis. At v = 90 degrees u drops out, and every longitude gives
// the same pole.
TEST_F(Sphere, LongitudeFromYTowardsXAndLatitudeTowardsZ) {
  EXPECT_TRUE(m_sphere->Surface_PointOn(0, 0).isEqualTo(m_o + m_y * 2));
  EXPECT_TRUE(m_sphere->Surface_PointOn(GE3D::kPi / 2, 0).isEqualTo(m_o + m_x * 2));
  for (const double u : {0.0, 1.0, 4.0})
    EXPECT_TRUE(m_sphere->Surface_PointOn(u, GE3D::kPi / 2).isEqualTo(m_o + m_z * 2));
  const GE3D::UnitVector3d n = m_sphere->Surface_GetNormal(0.3, -0.4);
  // The normal must point away from the centre: an inward one would give -1.
  EXPECT_NEAR(n.dotProduct((m_sphere->Surface_PointOn(0.3, -0.4) - m_o).normalized()), 1, 1e-12);
}

TEST_F(Sphere, DerivativesMatchDifferences) {
  // Central differences have an error of the order of h², and rounding adds roughly 1e-10 at this
  // step, so the limit of 1e-6 leaves ample room.
  const double h = 1e-6;
  const double u = 0.9;
  const double v = -0.3;
  const auto p = [&](double a, double b) { return m_sphere->Surface_PointOn(a, b); };
  EXPECT_LT(((p(u + h, v) - p(u - h, v)) * (0.5 / h) - m_sphere->Surface_DeriveU(u, v)).length(), 1e-6);
  EXPECT_LT(((p(u, v + h) - p(u, v - h)) * (0.5 / h) - m_sphere->Surface_DeriveV(u, v)).length(), 1e-6);
  const auto du = [&](double a, double b) { return m_sphere->Surface_DeriveU(a, b); };
  const auto dv = [&](double a, double b) { return m_sphere->Surface_DeriveV(a, b); };
  // Second derivatives are checked by differencing the first ones. Differencing points twice would
  // divide by h² and drown in rounding error.
  EXPECT_LT(((du(u + h, v) - du(u - h, v)) * (0.5 / h) - m_sphere->Surface_DeriveUU(u, v)).length(), 1e-6);
  EXPECT_LT(((dv(u, v + h) - dv(u, v - h)) * (0.5 / h) - m_sphere->Surface_DeriveVV(u, v)).length(), 1e-6);
  EXPECT_LT(((du(u, v + h) - du(u, v - h)) * (0.5 / h) - m_sphere->Surface_DeriveUV(u, v)).length(), 1e-6);
}

// The latitudes stop at 1.5, just short of the poles at about 1.571, because u can only be
// recovered where it still has an effect.
TEST_F(Sphere, ParametersComeBackOverAGrid) {
  for (double u = 0; u < GE3D::k2Pi; u += 0.5) {
    for (double v = -1.5; v <= 1.5; v += 0.25) {
      const GE3D::Param2d uv = m_sphere->Surface_GetParamByPt(m_sphere->Surface_PointOn(u, v));
      EXPECT_NEAR(uv.m_u, u, 1e-9) << u << ", " << v;
      EXPECT_NEAR(uv.m_v, v, 1e-9) << u << ", " << v;
    }
  }
  // On the polar axis every longitude gives the pole: u is 0.
  const GE3D::Param2d pole = m_sphere->Surface_GetParamByPt(m_sphere->Surface_PointOn(2.0, -GE3D::kPi / 2));
  EXPECT_EQ(pole.m_u, 0);
  EXPECT_NEAR(pole.m_v, -GE3D::kPi / 2, 1e-7);
}

// Every point of the sphere is equally far from the centre, so no foot is singled out and the list
// is empty.
TEST_F(Sphere, CentreHasNoFoot) {
  EXPECT_TRUE(m_sphere->Surface_GetPerp(m_o).empty());
  EXPECT_FALSE(m_sphere->Surface_IsOn(m_o));
  // A sphere of radius 0 consists of its centre alone, and that point has no foot either, so it
  // does not count as being on the surface.
  const auto point = GE3DTEST::MakeSphere(0, GE3DTEST::TiltedPlacement());
  EXPECT_FALSE(point->Surface_IsOn(point->m_mat3d.getOrigin()));
  // Only the nearer of the two points on the line through the centre is returned, not the one on
  // the far side.
  const std::vector<Point3d> feet = m_sphere->Surface_GetPerp(m_o + m_x * 5);
  ASSERT_EQ(feet.size(), 1u);
  EXPECT_TRUE(feet[0].isEqualTo(m_o + m_x * 2));
}

// The second argument is the reference. 6.2 is far from 0.05, but 6.2 - 2 pi is about -0.083 and
// much closer, so a turn is subtracted. The result may lie outside the surface's domain. The
// latitude is handled in the same way.
TEST_F(Sphere, AdjustMovesBothAnglesByATurn) {
  const GE3D::Param2d uv = m_sphere->Surface_AdjustParam({6.2, 0.1}, {0.05, 0.1});
  EXPECT_DOUBLE_EQ(uv.m_u, 6.2 - GE3D::k2Pi);
  EXPECT_DOUBLE_EQ(uv.m_v, 0.1);
  EXPECT_DOUBLE_EQ(m_sphere->Surface_AdjustParam({0, 6}, {0, 0}).m_v, 6 - GE3D::k2Pi);
}

// The matrix is applied in the sphere's own frame: a move by (1, 2, 3) shifts the centre by 1
// along its x axis, 2 along y and 3 along z, not along the world axes.
TEST_F(Sphere, TranslationActsAlongItsOwnAxes) {
  Matrix3d move;
  move.setOrigin({1, 2, 3});
  m_sphere->transformBy(move);
  EXPECT_TRUE(m_sphere->m_mat3d.getOrigin().isEqualTo(m_o + m_x * 1 + m_y * 2 + m_z * 3));
  Matrix3d scaling;
  scaling.entry[0][0] = scaling.entry[1][1] = scaling.entry[2][2] = 2;
  const Matrix3d before = m_sphere->m_mat3d;
  // A scaling is refused before the placement is touched, as the comparison with the saved matrix
  // shows.
  EXPECT_EQ(AssertExpression([&] { m_sphere->transformBy(scaling); }), "LocalPlacement3d::SanityCheck(mat3d)");
  EXPECT_TRUE(m_sphere->m_mat3d.isEqualTo(before));
}

TEST_F(Sphere, GridStepsByTheArcAndStaysInItsDomain) {
  // Sets the step for the scope of this test. On radius 2 an arc of length 1 spans 0.5 radian, so
  // a range of 2 radians takes four steps and five values in each direction.
  GE3D::ScopedStepData step(1.0);
  const auto mesh = m_sphere->Surface_GetParamMesh(GE3D::ParamDomainUV({0, 2, true}, {-1, 1, true}));
  EXPECT_EQ(mesh.size(), 5u);
  EXPECT_EQ(mesh[0].size(), 5u);
  // The latitude 2 is beyond the pole at about 1.571, and a domain that reaches outside the
  // surface's own is refused.
  EXPECT_EQ(AssertExpression([&] {
              m_sphere->Surface_GetParamMesh(GE3D::ParamDomainUV({0, 1, true}, {0, 2, true}));
            }),
            "Surface_GetDomainUV().IsContain(domain, BORDER_INCLUDE)");
}

TEST_F(Sphere, RefusesCurvesAndSurfacesOtherThanPlanes) {
  // This line passes close to the sphere's region of space, but the refusal depends on the kind of
  // curve, not on whether the two meet.
  const GE3D::Line3d line({-5, 0, 0}, {5, 0, 0});
  EXPECT_EQ(AssertExpression([&] { m_sphere->Surface_GetInt(&line); }), "FALSE");
  const auto cone = GE3DTEST::MakeCone(1, 0.5);
  // The cast selects the overload that takes a surface.
  EXPECT_EQ(AssertExpression([&] { m_sphere->Surface_GetInt(static_cast<const GE3D::Surface*>(cone.get())); }),
            "FALSE");
}

// A torus with a centre circle of radius 5 and a tube of radius 1.5, again tilted, with its frame
// read once from the placement.
class Torus : public ::testing::Test {
 protected:
  Torus() : m_torus(GE3DTEST::MakeTorus(5, 1.5, GE3DTEST::TiltedPlacement())) {
    m_torus->m_matUCS.getCoordSystem(m_o, m_x, m_y, m_z);
  }
  // Removes the part of the offset that runs along the axis and measures the rest. This needs m_z
  // to have unit length.
  double AxisDistance(const Point3d& pt) const {
    const Vector3d d = pt - m_o;
    return (d - m_z * d.dotProduct(m_z)).length();
  }
  std::unique_ptr<GE3D::ToroidalSurface> m_torus;
  Point3d m_o;
  Vector3d m_x, m_y, m_z;
};

// With v = 0 the distance from the axis is 5 + 1.5 = 6.5, and with v = pi it is 5 - 1.5 = 3.5. At
// a quarter turn the point is 1.5 above the centre plane and the normal points along the axis.
TEST_F(Torus, OuterAndInnerEquatorsAndTheTop) {
  for (const double u : {0.0, 1.0, 3.5}) {
    EXPECT_NEAR(AxisDistance(m_torus->Surface_PointOn(u, 0)), 6.5, 1e-12);
    EXPECT_NEAR(AxisDistance(m_torus->Surface_PointOn(u, GE3D::kPi)), 3.5, 1e-12);
    EXPECT_NEAR((m_torus->Surface_PointOn(u, GE3D::kPi / 2) - m_o).dotProduct(m_z), 1.5, 1e-12);
  }
  EXPECT_NEAR(m_torus->Surface_GetNormal(0.4, GE3D::kPi / 2).dotProduct(m_z), 1, 1e-12);
}

TEST_F(Torus, DerivativesMatchDifferences) {
  const double h = 1e-6;
  const double u = 2.1;
  // This angle lies on the inner side of the tube, where the cosine is negative, so a wrong sign
  // there would be noticed.
  const double v = 4.0;
  const auto p = [&](double a, double b) { return m_torus->Surface_PointOn(a, b); };
  const auto du = [&](double a, double b) { return m_torus->Surface_DeriveU(a, b); };
  const auto dv = [&](double a, double b) { return m_torus->Surface_DeriveV(a, b); };
  EXPECT_LT(((p(u + h, v) - p(u - h, v)) * (0.5 / h) - du(u, v)).length(), 1e-6);
  EXPECT_LT(((p(u, v + h) - p(u, v - h)) * (0.5 / h) - dv(u, v)).length(), 1e-6);
  EXPECT_LT(((du(u + h, v) - du(u - h, v)) * (0.5 / h) - m_torus->Surface_DeriveUU(u, v)).length(), 1e-6);
  EXPECT_LT(((dv(u, v + h) - dv(u, v - h)) * (0.5 / h) - m_torus->Surface_DeriveVV(u, v)).length(), 1e-6);
  EXPECT_LT(((du(u, v + h) - du(u, v - h)) * (0.5 / h) - m_torus->Surface_DeriveUV(u, v)).length(), 1e-6);
}

// The grid starts on both seams. There the parameters must come back as 0, since 2 pi would
// describe the same point but fail the comparison.
TEST_F(Torus, ParametersComeBack) {
  for (double u = 0; u < GE3D::k2Pi; u += 0.7) {
    for (double v = 0; v < GE3D::k2Pi; v += 0.6) {
      const GE3D::Param2d uv = m_torus->Surface_GetParamByPt(m_torus->Surface_PointOn(u, v));
      EXPECT_NEAR(uv.m_u, u, 1e-9) << u << ", " << v;
      EXPECT_NEAR(uv.m_v, v, 1e-9) << u << ", " << v;
    }
  }
  // A point on the axis is off the surface, and the parameter query refuses it instead of
  // projecting it.
  EXPECT_EQ(AssertExpression([&] { m_torus->Surface_GetParamByPt(m_o + m_z * 2); }), "Surface_IsOn(pt)");
}

TEST_F(Torus, FeetFaceThePointOverBothSidesOfTheCentreCircle) {
  // From a point on the axis every point of the centre circle is equally far away, so there is no
  // distinct foot.
  EXPECT_TRUE(m_torus->Surface_GetPerp(m_o + m_z * 4).empty());
  const Point3d onTorus = m_torus->Surface_PointOn(1.2, 2.5);
  // Two feet are expected, and their order matters: for a point already on the torus the first
  // must be that point.
  const std::vector<Point3d> feet = m_torus->Surface_GetPerp(onTorus);
  ASSERT_EQ(feet.size(), 2u);
  EXPECT_TRUE(feet[0].isEqualTo(onTorus));
  EXPECT_TRUE(m_torus->Surface_IsOn(feet[1]));
}

// 0.1 is moved up to about 6.383 because that is nearer to the reference 6.2, while v stays at 3.
// The second call does the reverse, with v moving down and u unchanged.
TEST_F(Torus, AdjustMovesEachAngleOnItsOwn) {
  GE3D::Param2d uv = m_torus->Surface_AdjustParam({0.1, 3}, {6.2, 3});
  EXPECT_DOUBLE_EQ(uv.m_u, 0.1 + GE3D::k2Pi);
  EXPECT_DOUBLE_EQ(uv.m_v, 3);
  uv = m_torus->Surface_AdjustParam({3, 6.2}, {3, 0.1});
  EXPECT_DOUBLE_EQ(uv.m_u, 3);
  EXPECT_DOUBLE_EQ(uv.m_v, 6.2 - GE3D::k2Pi);
}

// The torus holds a centre circle besides its placement. Points, parameters and feet agree after a
// transform only if both have moved together.
TEST_F(Torus, OperationsFollowATransform) {
  Matrix3d turn = GE3DTEST::Placement({2, 0, -1}, {0, 1, 0}, {0, 0, 1});
  m_torus->transformBy(turn);
  const Point3d pt = m_torus->Surface_PointOn(0.5, 1.0);
  const GE3D::Param2d uv = m_torus->Surface_GetParamByPt(pt);
  EXPECT_NEAR(uv.m_u, 0.5, 1e-9);
  EXPECT_NEAR(uv.m_v, 1.0, 1e-9);
  const std::vector<Point3d> feet = m_torus->Surface_GetPerp(pt);
  ASSERT_FALSE(feet.empty());
  EXPECT_TRUE(feet[0].isEqualTo(pt));
}

TEST_F(Torus, GridRowsAndColumnsCloseAtTwoPi) {
  const auto torus = GE3DTEST::MakeTorus(10, 1);
  GE3D::ScopedStepData step(1.0);
  const auto mesh = torus->Surface_GetParamMesh(torus->Surface_GetDomainUV());
  // Rows 1 radian apart in v (0 to 6, then 2 pi), columns 0.1 radian apart in u (0 to 6.2, then 2 pi).
  ASSERT_EQ(mesh.size(), 8u);
  ASSERT_EQ(mesh[0].size(), 64u);
  // The first index runs over v and the second over u. In each entry x holds u and y holds v.
  EXPECT_DOUBLE_EQ(mesh[1][0].y, 1.0);
  // The last row lies exactly on the end of the domain, so the final step is shorter than the
  // others: about 0.283 instead of 1.
  EXPECT_DOUBLE_EQ(mesh[7][0].y, GE3D::k2Pi);
  EXPECT_NEAR(mesh[0][1].x, 0.1, 1e-15);
  EXPECT_DOUBLE_EQ(mesh[0][63].x, GE3D::k2Pi);
}

// The circle is held by pointer, and a copy must create its own. Sharing one would leave a copy
// dependent on the torus it came from.
TEST_F(Torus, CopiesOwnTheirCentreCircles) {
  std::unique_ptr<GE3D::ToroidalSurface> copy(m_torus->Copy());
  EXPECT_NE(copy->m_centerCircle.get(), m_torus->m_centerCircle.get());
  EXPECT_TRUE(copy->isEqualTo(m_torus.get()));
  // Destroyed in either order, each releases its own circle (the sanitizers watch).
  std::unique_ptr<GE3D::ToroidalSurface> second(copy->Copy());
  // The original goes first, then the copy from which the second was made. The second must still
  // evaluate and find its own point afterwards.
  m_torus.reset();
  copy.reset();
  EXPECT_TRUE(second->Surface_IsOn(second->Surface_PointOn(1, 1)));
}

// Both overloads refuse whatever they are given. Unlike the sphere test, this one leaves no
// exception for planes.
TEST_F(Torus, EveryIntersectionIsRefused) {
  const GE3D::Line3d line({-9, 0, 0}, {9, 0, 0});
  EXPECT_EQ(AssertExpression([&] { m_torus->Surface_GetInt(&line); }), "FALSE");
  const auto sphere = GE3DTEST::MakeSphere(1);
  EXPECT_EQ(AssertExpression([&] { m_torus->Surface_GetInt(static_cast<const GE3D::Surface*>(sphere.get())); }),
            "FALSE");
}

}  // namespace
