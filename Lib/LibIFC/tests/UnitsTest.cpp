// The units of a model: the conversion factor of its plane angle unit, and nothing else; a millimetre in its length
// unit.
#include <gtest/gtest.h>

#include "LibIFC/IfcGe3dInterop.h"
#include "LibIFC/LIBIFCCommon.h"
#include "LibIFC/ModelUnits.h"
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

struct LengthCase {
  const char* fixture;
  double millimetre;  // one millimetre in the model's length unit
};

class LengthUnit : public ::testing::TestWithParam<LengthCase> {};

TEST_P(LengthUnit, MillimetreInModelUnits) {
  const auto model = LIBIFCTEST::OpenFixture(GetParam().fixture);
  ASSERT_NE(model, nullptr);
  EXPECT_DOUBLE_EQ(LIBIFC::MillimetreInModelUnits(model.get()), GetParam().millimetre) << GetParam().fixture;
}

INSTANTIATE_TEST_SUITE_P(Cases, LengthUnit,
                         ::testing::Values(LengthCase{"units_degree.ifc", 1.0},  // millimetres
                                           LengthCase{"units_metre.ifc", 0.001},
                                           LengthCase{"units_centimetre.ifc", 0.1},
                                           LengthCase{"units_foot.ifc", 0.001 / 0.3048},
                                           // No unit assignment, or no project: IFC's metre.
                                           LengthCase{"units_none.ifc", 0.001}, LengthCase{"profiles.ifc", 0.001}));

TEST(LengthUnit, WithoutAModelIsTheMetres) { EXPECT_DOUBLE_EQ(LIBIFC::MillimetreInModelUnits(nullptr), 0.001); }

}  // namespace
