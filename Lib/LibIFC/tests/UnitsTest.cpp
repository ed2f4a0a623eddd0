// The units of a model: the conversion factor of its plane angle unit (and nothing else), and its length unit.
#include <gtest/gtest.h>

#include "LibIFC/IfcGe3dInterop.h"
#include "LibIFC/LIBIFCCommon.h"
#include "LibIFC/ModelLengthUnit.h"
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

namespace {

// The length unit of a model: sizes fixed in millimetres scaled into it, and its name for the captions.
struct LengthUnitCase {
  const char* fixture;
  double millimetres;
  const wchar_t* name;
};

class LengthUnits : public ::testing::TestWithParam<LengthUnitCase> {};

TEST_P(LengthUnits, ScaleFromMillimetresAndName) {
  const auto model = LIBIFCTEST::OpenFixture(GetParam().fixture);
  EXPECT_DOUBLE_EQ(LIBIFC::GetModelLengthUnit(model.get()).millimetres, GetParam().millimetres) << GetParam().fixture;
  EXPECT_DOUBLE_EQ(LIBIFC::LengthUnitScaleFromMillimetres(model.get()), 1.0 / GetParam().millimetres)
      << GetParam().fixture;
  EXPECT_EQ(LIBIFC::LengthUnitName(model.get()), CString(GetParam().name)) << GetParam().fixture;
}

INSTANTIATE_TEST_SUITE_P(Cases, LengthUnits,
                         ::testing::Values(LengthUnitCase{"units_degree.ifc", 1.0, L"mm"},
                                           LengthUnitCase{"units_metre.ifc", 1000.0, L"m"},
                                           LengthUnitCase{"units_centimetre.ifc", 10.0, L"cm"},
                                           // The first project's unit, conversion-based, over the metre.
                                           LengthUnitCase{"units_length.ifc", 304.8, L"ft"},
                                           // No unit assignment, or no project: IFC's default, the metre.
                                           LengthUnitCase{"units_none.ifc", 1000.0, L"m"},
                                           LengthUnitCase{"profiles.ifc", 1000.0, L"m"}));

TEST(LengthUnits, NoModelIsInMetres) {
  EXPECT_DOUBLE_EQ(LIBIFC::LengthUnitScaleFromMillimetres(nullptr), 0.001);
  EXPECT_DOUBLE_EQ(LIBIFC::GetModelLengthUnit(nullptr).FromMillimetres(4000.0), 4.0);
}

}  // namespace
