// The angle unit of a model: the conversion factor of its plane angle unit, and nothing else.
#include <gtest/gtest.h>

#include "LibIFC/IfcGe3dInterop.h"
#include "LibIFC/LIBIFCCommon.h"
#include "TestSupport.h"

namespace {

struct UnitCase {
  const char* fixture;
  double angleFactor;
  bool hasUnits;
};

class Units : public ::testing::TestWithParam<UnitCase> {};

TEST_P(Units, AngleFactor) {
  const auto model = LIBIFCTEST::OpenFixture(GetParam().fixture);
  LIBIFC::LIBIFCCommon common(model.get());
  LIBIFC::IfcGe3dInterop interop(&common);
  EXPECT_EQ(interop.GetAngleFactor(), 1.0);
  interop.ReadUnits();
  EXPECT_DOUBLE_EQ(interop.GetAngleFactor(), GetParam().angleFactor) << GetParam().fixture;
  EXPECT_EQ(interop.GetUnitsInContext() != nullptr, GetParam().hasUnits) << GetParam().fixture;
}

constexpr double kRadiansPerDegree = 0.017453292519943295;

INSTANTIATE_TEST_SUITE_P(Cases, Units,
                         ::testing::Values(UnitCase{"units_degree.ifc", kRadiansPerDegree, true},
                                           // A time unit converted after the degree leaves angles alone.
                                           UnitCase{"units_degree_year.ifc", kRadiansPerDegree, true},
                                           UnitCase{"units_radian.ifc", 1.0, true},
                                           UnitCase{"units_none.ifc", 1.0, false},
                                           // Two projects: the first is read, and nothing fails.
                                           UnitCase{"units_two_projects.ifc", kRadiansPerDegree, true},
                                           // No project at all.
                                           UnitCase{"profiles.ifc", 1.0, false}));

}  // namespace
