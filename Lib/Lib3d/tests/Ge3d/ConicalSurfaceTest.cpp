// The cone: evaluation, normal, feet, parameters of points above and below the apex, seam adjustment, grid,
// checks of loaded values, equality and placement.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Lib3d/Ge3d/Angle.h"
#include "Lib3d/Ge3d/ConicalSurface.h"
#include "Lib3d/Ge3d/PlaneSurface.h"
#include "Lib3d/Ge3d/StepData.h"
#include "SurfaceSupport.h"
#include "TestSupport.h"

namespace {

using GE3D::Point3d;
using GE3D::Vector3d;
using GE3DTEST::AssertExpression;

constexpr double kR = 2.0;
constexpr double kAlpha = 0.4;

// Each test gets a freshly built fixture, so a test may move the cone without affecting the
// others. The placement is tilted so that mixing up the cone's axes with those of space shows up.
class Cone : public ::testing::Test {
 protected:
  // The axes are read in the body because m_origin and the vectors are declared after m_cone and
  // exist only once the initializers are done.
  Cone() : m_cone(GE3DTEST::MakeCone(kR, kAlpha, GE3DTEST::TiltedPlacement())) {
    m_cone->m_matUCS.getCoordSystem(m_origin, m_x, m_y, m_z);
  }
  // Growth of the radius per unit of height: at height v the signed radius is kR + v * t(), which
  // is negative below the apex.
  double t() const { return std::tan(kAlpha); }
  // The height where the radius becomes 0: -2 / 0.4228, about -4.73.
  double ApexHeight() const { return -kR / t(); }

  std::unique_ptr<GE3D::ConicalSurface> m_cone;
  Point3d m_origin;
  Vector3d m_x, m_y, m_z;
};

TEST_F(Cone, IsStraightAlongV) {
  // The heights include the apex and a point far beyond it, since the generators run straight
  // through to the other nappe.
  for (const double u : {0.0, 1.0, 4.0})
    for (const double v : {-20.0, ApexHeight(), 0.0, 3.0}) EXPECT_EQ(m_cone->Surface_DeriveVV(u, v).length(), 0);
}

TEST_F(Cone, ReferenceCircleAndApex) {
  for (const double u : {0.0, 0.7, 2.0, 5.5}) {
    EXPECT_NEAR(m_cone->Surface_PointOn(u, 0).distanceTo(m_origin), kR, 1e-12);
    EXPECT_TRUE(m_cone->Surface_PointOn(u, ApexHeight()).isEqualTo(m_cone->GetApex()));
  }
  EXPECT_TRUE(m_cone->Surface_PointOn(0, 0).isEqualTo(m_origin + m_x * kR));
  // A quarter turn leads to the y axis; at height 1 the radius is 2 + 0.4228.
  EXPECT_TRUE(m_cone->Surface_PointOn(GE3D::kPi / 2, 1).isEqualTo(m_origin + m_y * (kR + t()) + m_z));
}

TEST_F(Cone, DerivativesMatchDifferences) {
  const double h = 1e-6;
  // One height on each nappe: at -9 the signed radius is about -1.8, so a derivative that took its
  // absolute value would fail.
  for (const double v : {-9.0, 1.5}) {
    const double u = 1.1;
    const Vector3d du = (m_cone->Surface_PointOn(u + h, v) - m_cone->Surface_PointOn(u - h, v)) * (0.5 / h);
    const Vector3d dv = (m_cone->Surface_PointOn(u, v + h) - m_cone->Surface_PointOn(u, v - h)) * (0.5 / h);
    EXPECT_LT((du - m_cone->Surface_DeriveU(u, v)).length(), 1e-6);
    EXPECT_LT((dv - m_cone->Surface_DeriveV(u, v)).length(), 1e-6);
    const Vector3d duu = m_cone->Surface_DeriveUU(u, v);
    // The second derivative by the angle is the vector from the axis to the point, negated, so the
    // two must add up to nothing.
    EXPECT_LT((duu + (m_cone->Surface_PointOn(u, v) - (m_origin + m_z * v))).length(), 1e-9);
    const Vector3d duv = (m_cone->Surface_DeriveU(u, v + h) - m_cone->Surface_DeriveU(u, v - h)) * (0.5 / h);
    EXPECT_LT((duv - m_cone->Surface_DeriveUV(u, v)).length(), 1e-6);
  }
}

TEST_F(Cone, NormalPointsAwayFromTheAxisOnBothNappes) {
  // The heights 1e-6 from the apex still have a radius of about 4e-7, well above the tolerance at
  // which the normal is refused.
  for (const double v : {ApexHeight() - 3, ApexHeight() - 1e-6, ApexHeight() + 1e-6, 0.0, 4.0}) {
    const double u = 2.3;
    const GE3D::UnitVector3d n = m_cone->Surface_GetNormal(u, v);
    // Below the apex the negative radius flips this product, but it also puts the point on the
    // opposite side of the axis, so the product points outwards on both nappes.
    const GE3D::UnitVector3d cross(m_cone->Surface_DeriveU(u, v).crossProduct(m_cone->Surface_DeriveV(u, v)));
    EXPECT_NEAR(n.dotProduct(cross), 1.0, 1e-9) << v;
    const Point3d pt = m_cone->Surface_PointOn(u, v);
    const Point3d foot = m_origin + m_z * (pt - m_origin).dotProduct(m_z);
    EXPECT_GT(n.dotProduct(pt - foot), 0) << v;
  }
  // At the apex height, also within the scale tolerance of it, the normal is undefined.
  for (const double dv : {0.0, 0.3e-9, -0.3e-9})
    EXPECT_EQ(AssertExpression([&] { m_cone->Surface_GetNormal(1, ApexHeight() + dv / t()); }), "!_Equal(rho, 0)");
}

TEST_F(Cone, ParametersOfPointsComeBackOnBothNappes) {
  for (const double u : {0.0, 0.5, 3.0, 6.0}) {
    for (const double v : {ApexHeight() - 5, ApexHeight() - 0.5, ApexHeight() + 0.5, -1.0, 0.0, 7.0}) {
      const Point3d pt = m_cone->Surface_PointOn(u, v);
      // Below the apex the point lies opposite to the direction of u. The angle must come back as
      // u itself, not half a turn away.
      const GE3D::Param2d uv = m_cone->Surface_GetParamByPt(pt);
      EXPECT_NEAR(uv.m_u, u, 1e-9) << u << ", " << v;
      EXPECT_NEAR(uv.m_v, v, 1e-9) << u << ", " << v;
      EXPECT_TRUE(m_cone->Surface_PointOn(uv.m_u, uv.m_v).isEqualTo(pt));
    }
  }
  EXPECT_LT(m_cone->Surface_GetParamByPt(m_cone->Surface_PointOn(1, -0.25)).m_v, 0);
  // The apex belongs to every angle, so it has no parameters of its own and is refused with the
  // same assertion as a point off the cone.
  EXPECT_EQ(AssertExpression([&] { m_cone->Surface_GetParamByPt(m_cone->GetApex()); }), "Surface_IsOn(pt)");
  EXPECT_EQ(AssertExpression([&] { m_cone->Surface_GetParamByPt(m_origin); }), "Surface_IsOn(pt)");
}

TEST_F(Cone, FeetLieOnBothGenerators) {
  // From a point on the axis all generators are equally far away, so no particular pair of feet
  // can be named.
  EXPECT_TRUE(m_cone->Surface_GetPerp(m_origin + m_z * 3).empty());
  EXPECT_TRUE(m_cone->Surface_GetPerp(m_cone->GetApex()).empty());
  for (const double v : {ApexHeight() - 2, 1.0}) {
    const Point3d onCone = m_cone->Surface_PointOn(0.8, v);
    const std::vector<Point3d> feet = m_cone->Surface_GetPerp(onCone);
    // In the plane through the point and the axis the cone is two straight lines, and each has one
    // foot. A point on the cone is its own foot on one of them.
    ASSERT_EQ(feet.size(), 2u);
    EXPECT_TRUE(feet[0].isEqualTo(onCone) || feet[1].isEqualTo(onCone));
  }
  // From a point outside, the first foot lies on the generator on its side of the axis.
  const Point3d outside = m_origin + m_x * 10 + m_z * 2;
  const std::vector<Point3d> feet = m_cone->Surface_GetPerp(outside);
  ASSERT_EQ(feet.size(), 2u);
  EXPECT_GT((feet[0] - m_origin).dotProduct(m_x), 0);
  for (const Point3d& foot : feet) {
    EXPECT_TRUE(m_cone->Surface_IsOn(foot));
    // The line from the point to its foot is normal to the cone.
    const GE3D::Param2d uv = m_cone->Surface_GetParamByPt(foot);
    // The product of two parallel unit vectors vanishes whichever way they point, so this holds
    // for feet on either side.
    EXPECT_LT((outside - foot).normalized().crossProduct(m_cone->Surface_GetNormal(uv.m_u, uv.m_v)).length(), 1e-9);
  }
}

TEST_F(Cone, AdjustMovesOnlyTheAngle) {
  const GE3D::Param2d uv = m_cone->Surface_AdjustParam({0.1, -3}, {6.2, 5});
  // The angle moves by a full turn to come near the second argument: 0.1 becomes about 6.38, only
  // 0.18 from 6.2. The result may leave the range from 0 to 2 pi, as the negative angle below also
  // shows.
  EXPECT_DOUBLE_EQ(uv.m_u, 0.1 + GE3D::k2Pi);
  EXPECT_EQ(uv.m_v, -3);
  EXPECT_DOUBLE_EQ(m_cone->Surface_AdjustParam({6.2, 1}, {0.1, 1}).m_u, 6.2 - GE3D::k2Pi);
}

TEST_F(Cone, GridStepsTheAngleByTheReferenceCircle) {
  GE3D::ScopedStepData step(1.0);
  const auto mesh = m_cone->Surface_GetParamMesh(GE3D::ParamDomainUV({0, GE3D::k2Pi, true}, {-1, 1.5, true}));
  // The outer index steps through the heights -1, 0, 1 and the border 1.5; within a row x holds
  // the angle and y the height.
  ASSERT_EQ(mesh.size(), 4u);
  // Steps of 1 / r = 0.5 radian up to 6, then 2 pi.
  ASSERT_EQ(mesh[0].size(), 14u);
  EXPECT_DOUBLE_EQ(mesh[0][1].x, 0.5);
  EXPECT_DOUBLE_EQ(mesh[0][13].x, GE3D::k2Pi);
  EXPECT_DOUBLE_EQ(mesh[3][0].y, 1.5);
  EXPECT_EQ(AssertExpression([&] {
              m_cone->Surface_GetParamMesh(GE3D::ParamDomainUV({-1, 1, true}, {0, 1, true}));
            }),
            "Surface_GetDomainUV().IsContain(domain, BORDER_INCLUDE)");
}

TEST_F(Cone, TransformActsInItsOwnAxes) {
  GE3D::Matrix3d lift;
  lift.setOrigin({0, 0, 2});
  m_cone->transformBy(lift);
  // The lift along z follows the cone's tilted axis m_z, not the z axis of space.
  EXPECT_TRUE(m_cone->m_matUCS.getOrigin().isEqualTo(m_origin + m_z * 2));
  GE3D::Matrix3d skew;
  skew.entry[0][1] = 0.1;
  const GE3D::Matrix3d before = m_cone->m_matUCS;
  EXPECT_EQ(AssertExpression([&] { m_cone->transformBy(skew); }), "LocalPlacement3d::SanityCheck(mat3d)");
  // The placement is checked before anything is changed, so a refused transformation leaves the
  // cone as it was.
  EXPECT_TRUE(m_cone->m_matUCS.isEqualTo(before));
}

TEST_F(Cone, EqualWithinTheScaleTolerance) {
  // Both values are off by half the tolerance of 1e-9; the radius of the next cone is off by twice
  // the tolerance.
  const auto near = GE3DTEST::MakeCone(kR + 0.5e-9, kAlpha - 0.5e-9, GE3DTEST::TiltedPlacement());
  const auto far = GE3DTEST::MakeCone(kR + 2e-9, kAlpha, GE3DTEST::TiltedPlacement());
  EXPECT_TRUE(m_cone->isEqualTo(near.get()));
  EXPECT_FALSE(m_cone->isEqualTo(far.get()));
  EXPECT_FALSE(m_cone->isEqualTo(std::make_unique<GE3D::PlaneSurface>(GE3DTEST::TiltedPlacement()).get()));
  std::unique_ptr<GE3D::ConicalSurface> copy(m_cone->Copy());
  EXPECT_TRUE(copy->isEqualTo(m_cone.get()));
}

struct BadCone {
  double r;
  double semiAngle;
  // GoogleTest finds this function by its argument type and prints the two values when a case
  // fails.
  friend void PrintTo(const BadCone& c, std::ostream* os) { *os << c.r << ", " << c.semiAngle; }
};

class BadCones : public ::testing::TestWithParam<BadCone> {};

TEST_P(BadCones, FailTheirCheckWhenLoaded) {
  EXPECT_EQ(AssertExpression([&] { GE3DTEST::MakeCone(GetParam().r, GetParam().semiAngle); }),
            "SanityCheck(m_r, m_semi_angle, m_matUCS)");
}

// The semi-angle must lie strictly between 0 and a right angle, and the radius must be positive
// and finite. NaN is tried for both because every ordered comparison with it is false, so a check
// that only looks for bad values would let it through.
INSTANTIATE_TEST_SUITE_P(Values, BadCones,
                         ::testing::Values(BadCone{1, 0}, BadCone{1, GE3D::kPi / 2}, BadCone{1, 2}, BadCone{1, -0.2},
                                           BadCone{0, 0.5}, BadCone{-1, 0.5}, BadCone{NAN, 0.5}, BadCone{INFINITY, 0.5},
                                           BadCone{1, NAN}));

TEST(ConeLoading, RefusesAPlacementThatIsNotRigid) {
  GE3D::Matrix3d scaled;
  // Makes the z axis 2 long, so the placement alone fails the check while radius and angle are
  // valid.
  scaled.entry[2][2] = 2;
  EXPECT_EQ(AssertExpression([&] { GE3DTEST::MakeCone(1, 0.5, scaled); }), "SanityCheck(m_r, m_semi_angle, m_matUCS)");
}

}  // namespace
