// The routines that the surfaces share: the nearest turn of a periodic angle and the empty property set.
#include <gtest/gtest.h>

#include <memory>

#include "Lib3d/Ge3d/Angle.h"
#include "Lib3d/Ge3d/Line2d.h"
#include "Lib3d/Ge3d/PlanerCurve3d.h"
#include "Lib3d/Ge3d/RevolveSurface.h"
#include "Lib3d/Pset/PropertySet.h"

namespace {

struct NearestCase {
  double a;
  double b;
  double expected;
};

class NearestAngle : public ::testing::TestWithParam<NearestCase> {};

TEST_P(NearestAngle, TakesTheNearestTurn) {
  EXPECT_DOUBLE_EQ(GE3D::GetNearestAngle(GetParam().a, GetParam().b), GetParam().expected)
      << GetParam().a << " near " << GetParam().b;
}

INSTANTIATE_TEST_SUITE_P(Cases, NearestAngle,
                         ::testing::Values(NearestCase{0.1, 6.2, 0.1 + GE3D::k2Pi},
                                           NearestCase{6.2, 0.1, 6.2 - GE3D::k2Pi}, NearestCase{1, 1, 1},
                                           // a and a + 2 pi lie a half turn away on either side: the tie goes to a.
                                           NearestCase{0.0, GE3D::kPi, 0.0},
                                           // a - 2 pi ties with a: a wins, a - 2 pi only when strictly nearer.
                                           NearestCase{0.0, -GE3D::kPi, 0.0},
                                           // Only one turn is tried.
                                           NearestCase{0.0, 20.0, GE3D::k2Pi}, NearestCase{0.0, -20.0, -GE3D::k2Pi}));

TEST(SurfacePset, IsEmptyAndNamedAfterTheSurfaceRoot) {
  // The revolution surface lists the root's set as its only child.
  GE3D::RevolveSurface surface(new GE3D::PlanerCurve3d(new GE3D::Line2d({1, 0}, {2, 1}), GE3D::Matrix3d(), 1),
                               GE3D::Point3d(), GE3D::UnitVector3d(0, 1, 0));
  std::unique_ptr<PSET::PropertySet> first(surface.GetPset());
  std::unique_ptr<PSET::PropertySet> second(surface.GetPset());
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first->GetProperties().size(), 1u);
  const auto* root = dynamic_cast<const PSET::PropertySet*>(first->GetProperties()[0]);
  ASSERT_NE(root, nullptr);
  EXPECT_NE(root, second->GetProperties()[0]);
  EXPECT_EQ(root->GetName(), GE3D::GetPsetName<GE3D::Surface>());
  EXPECT_EQ(root->m_pParent, first.get());
  EXPECT_FALSE(root->IsNull());
  EXPECT_TRUE(root->GetProperties().empty());
}

}  // namespace
