// The plane surface: its parameter bounds, evaluation, parameters of points, feet, grid, placement,
// equality, dump, property set and archive form.
#include <gtest/gtest.h>

#include <memory>

#include "Lib3d/Ge3d/PlaneSurface.h"
#include "Lib3d/Ge3d/SphereSurface.h"
#include "Lib3d/Ge3d/StepData.h"
#include "Lib3d/Pset/PropertySet.h"
#include "SurfaceSupport.h"
#include "TestSupport.h"

namespace {

using GE3D::Point3d;
using GE3DTEST::AssertExpression;

constexpr double kLimit = GE3D::Surface::kSurfaceParamLimit;

// The plane has no natural bounds, yet its parameters are limited. The limit itself is accepted
// with either sign, while 1e12 is already refused, for derivatives as well as for points.
TEST(PlaneSurface, AcceptsParametersUpToTheUnboundedLimit) {
  const GE3D::PlaneSurface plane{GE3D::Matrix3d()};
  EXPECT_TRUE(plane.Surface_PointOn(kLimit, -kLimit).isEqualTo(Point3d(kLimit, -kLimit, 0)));
  EXPECT_TRUE(plane.Surface_PointOn(-kLimit, kLimit).isEqualTo(Point3d(-kLimit, kLimit, 0)));
  for (const double big : {1e12, -1e12, 2e15}) {
    EXPECT_EQ(AssertExpression([&] { plane.Surface_PointOn(big, 0); }), "Surface_IsInParam(u, v, BORDER_INCLUDE)");
    EXPECT_EQ(AssertExpression([&] { plane.Surface_DeriveV(0, big); }), "Surface_IsInParam(u, v, BORDER_INCLUDE)");
  }
}

// The parameters are lengths along the placement's own axes: (2, -3) is the origin plus 2 x minus
// 3 y. The first derivatives are therefore those axes everywhere, and the second ones are exactly
// zero.
TEST(PlaneSurface, EvaluatesAlongItsPlacement) {
  const GE3D::Matrix3d placement = GE3DTEST::TiltedPlacement();
  const GE3D::PlaneSurface plane(placement);
  Point3d origin;
  GE3D::Vector3d x, y, z;
  placement.getCoordSystem(origin, x, y, z);
  EXPECT_TRUE(plane.Surface_PointOn(2, -3).isEqualTo(origin + x * 2 + y * -3));
  EXPECT_LT((plane.Surface_DeriveU(1, 1) - x).length(), 1e-15);
  EXPECT_LT((plane.Surface_DeriveV(1, 1) - y).length(), 1e-15);
  EXPECT_EQ(plane.Surface_DeriveUU(1, 1).length(), 0);
  EXPECT_EQ(plane.Surface_DeriveVV(1, 1).length(), 0);
  EXPECT_EQ(plane.Surface_DeriveUV(1, 1).length(), 0);
  // The normal does not look at the parameters.
  EXPECT_NEAR(plane.Surface_GetNormal(1e15, -1e15).dotProduct(z), 1.0, 1e-12);
}

// Goes from parameters to a point and back on a tilted plane, where each coordinate of the point
// mixes u and v.
TEST(PlaneSurface, ParametersOfItsPointsComeBack) {
  const GE3D::PlaneSurface plane(GE3DTEST::TiltedPlacement());
  for (const double u : {-1000.5, -1.0, 0.0, 0.25, 77.0}) {
    for (const double v : {-3.5, 0.0, 12.0}) {
      const GE3D::Param2d uv = plane.Surface_GetParamByPt(plane.Surface_PointOn(u, v));
      EXPECT_NEAR(uv.m_u, u, 1e-9);
      EXPECT_NEAR(uv.m_v, v, 1e-9);
    }
  }
  // The point is lifted off the plane by 1 along the model's z. It is refused and not projected
  // first; Surface_GetPerp is the call for points beside the plane.
  EXPECT_EQ(
      AssertExpression([&] { plane.Surface_GetParamByPt(plane.Surface_PointOn(1, 1) + GE3D::Vector3d(0, 0, 1)); }),
      "m_plane.IsOn(pt)");
}

// For the plane z = 2 the foot of (3, 4, 7) keeps x and y and takes z = 2. A point already on the
// plane is its own foot and still gives a list of one.
TEST(PlaneSurface, HasExactlyOneFoot) {
  const GE3D::PlaneSurface plane(GE3DTEST::Placement({0, 0, 2}, {0, 0, 1}, {1, 0, 0}));
  const std::vector<Point3d> feet = plane.Surface_GetPerp({3, 4, 7});
  ASSERT_EQ(feet.size(), 1u);
  EXPECT_TRUE(feet[0].isEqualTo(Point3d(3, 4, 2)));
  const std::vector<Point3d> on = plane.Surface_GetPerp({3, 4, 2});
  ASSERT_EQ(on.size(), 1u);
  EXPECT_TRUE(on[0].isEqualTo(Point3d(3, 4, 2)));
  EXPECT_TRUE(plane.Surface_IsOn({-50, 8, 2}));
  EXPECT_FALSE(plane.Surface_IsOn({-50, 8, 2.001}));
}

TEST(PlaneSurface, GridStepsByTheStepLengthInsideItsDomain) {
  const GE3D::PlaneSurface plane{GE3D::Matrix3d()};
  GE3D::ScopedStepData step(0.5);
  const auto mesh = plane.Surface_GetParamMesh(GE3D::ParamDomainUV({0, 1.2, true}, {-1, 0, true}));
  ASSERT_EQ(mesh.size(), 3u);
  ASSERT_EQ(mesh[0].size(), 4u);
  EXPECT_EQ(mesh[0][3].x, 1.2);
  EXPECT_EQ(mesh[2][0].y, 0);
  // The mesh domain has to fit the surface's own, and 2e12 exceeds it. The check comes first, so
  // no huge grid is built.
  EXPECT_EQ(AssertExpression([&] {
              plane.Surface_GetParamMesh(GE3D::ParamDomainUV({0, 2e12, true}, {0, 1, true}));
            }),
            "Surface_GetDomainUV().IsContain(domain, BORDER_INCLUDE)");
}

TEST(PlaneSurface, RefusesAPlacementThatIsNotRigid) {
  GE3D::Matrix3d scaled;
  // Doubling one entry gives an x axis of length 2, so parameters would no longer be lengths.
  scaled.entry[0][0] = 2;
  EXPECT_EQ(AssertExpression([&] { GE3D::PlaneSurface plane(scaled); }), "SanityCheck(mat3d)");
}

TEST(PlaneSurface, MovesByRigidPlacementsOnly) {
  GE3D::PlaneSurface plane(GE3DTEST::TiltedPlacement());
  const GE3D::Matrix3d before = plane.m_mat3d;
  GE3D::Matrix3d scaling;
  scaling.entry[1][1] = 3;
  EXPECT_EQ(AssertExpression([&] { plane.transformBy(scaling); }), "LocalPlacement3d::SanityCheck(mat3d)");
  // The refused move has left nothing behind: the matrix is checked before the placement is
  // changed.
  EXPECT_TRUE(plane.m_mat3d.isEqualTo(before));

  // A translation acts in model coordinates: the origin moves by it.
  GE3D::Matrix3d move;
  move.setOrigin({10, 20, 30});
  plane.transformBy(move);
  EXPECT_TRUE(plane.m_mat3d.getOrigin().isEqualTo(before.getOrigin() + GE3D::Vector3d(10, 20, 30)));
  // The placement and m_plane describe the same plane and must move together. The moved origin has
  // to lie on the surface, and a pure translation leaves the normal as it was.
  EXPECT_TRUE(plane.Surface_IsOn(before.getOrigin() + GE3D::Vector3d(10, 20, 30)));
  EXPECT_NEAR(plane.m_plane.normal.dotProduct(before.getZAxis()), 1.0, 1e-12);
}

// Equality needs the same class as well as the same placement, and it is asked from both sides for
// the cone.
TEST(PlaneSurface, NeverEqualsAnotherClassWithTheSamePlacement) {
  const GE3D::Matrix3d placement = GE3DTEST::TiltedPlacement();
  const GE3D::PlaneSurface plane(placement);
  const auto sphere = GE3DTEST::MakeSphere(1, placement);
  const auto cone = GE3DTEST::MakeCone(1, 0.3, placement);
  EXPECT_FALSE(plane.isEqualTo(sphere.get()));
  EXPECT_FALSE(plane.isEqualTo(cone.get()));
  EXPECT_FALSE(cone->isEqualTo(&plane));
  std::unique_ptr<GE3D::PlaneSurface> copy(plane.Copy());
  EXPECT_TRUE(plane.isEqualTo(copy.get()));
  GE3D::Matrix3d nudged = placement;
  // Shifts the origin's x by 2e-9, just enough to leave the tolerance for equal placements.
  nudged.entry[0][3] += 2e-9;
  // The temporary lives until the end of this statement, so the pointer from get() is valid during
  // the comparison.
  EXPECT_FALSE(plane.isEqualTo(std::make_unique<GE3D::PlaneSurface>(nudged).get()));
}

// A plane has no period. On an angular surface 0.1 could be moved a full turn, to about 6.38, to
// come near 6.2; here the second pair has no effect.
TEST(PlaneSurface, AdjustParamLeavesThePairAlone) {
  const GE3D::PlaneSurface plane{GE3D::Matrix3d()};
  const GE3D::Param2d uv = plane.Surface_AdjustParam({0.1, -6}, {6.2, 6});
  EXPECT_EQ(uv.m_u, 0.1);
  EXPECT_EQ(uv.m_v, -6);
}

}  // namespace
