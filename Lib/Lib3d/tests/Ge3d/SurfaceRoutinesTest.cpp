// The routines that the surfaces share: the nearest turn of a periodic angle and the empty property set.
#include <gtest/gtest.h>

#include <memory>

#include "Lib3d/Ge3d/Angle.h"
#include "Lib3d/Ge3d/Surface.h"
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

INSTANTIATE_TEST_SUITE_P(
    Cases, NearestAngle,
    ::testing::Values(NearestCase{0.1, 6.2, 0.1 + GE3D::k2Pi}, NearestCase{6.2, 0.1, 6.2 - GE3D::k2Pi},
                      NearestCase{1, 1, 1},
                      // a and a + 2 pi lie a half turn away on either side: the tie goes to a.
                      NearestCase{0.0, GE3D::kPi, 0.0},
                      // a - 2 pi ties with a: a wins, a - 2 pi only when strictly nearer.
                      NearestCase{0.0, -GE3D::kPi, 0.0},
                      // Only one turn is tried.
                      NearestCase{0.0, 20.0, GE3D::k2Pi}, NearestCase{0.0, -20.0, -GE3D::k2Pi}));

// A surface with nothing of its own, to reach the base's property set.
class BareSurface : public GE3D::Surface {
 public:
  CString Debug() const override { return {}; }
  void Serialize(CArchive&) override {}
  std::int32_t GetType() const override { return GE3D::kTypePlaneSurface; }
  BareSurface* Copy() const override { return new BareSurface; }
  bool isEqualTo(const GE3D::Entity*) const override { return false; }
};

TEST(SurfacePset, IsEmptyAndNamedAfterTheSurfaceRoot) {
  BareSurface surface;
  std::unique_ptr<PSET::PropertySet> first(surface.GetPset());
  std::unique_ptr<PSET::PropertySet> second(surface.GetPset());
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(first->GetName(), GE3D::GetPsetName<GE3D::Surface>());
  EXPECT_EQ(first->GetName(), second->GetName());
  EXPECT_FALSE(first->IsNull());
  EXPECT_TRUE(first->GetProperties().empty());
}

}  // namespace
