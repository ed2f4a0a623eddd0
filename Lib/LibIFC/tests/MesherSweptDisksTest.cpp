// The mesher's sweeps through space: bars and tubes swept along polylines and arcs, and solids lofted through
// the sections of a spine, with the items they refuse.
#include <gtest/gtest.h>

#include <BRepCheck_Analyzer.hxx>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "MesherRecords.h"

namespace {

using LIBIFC::MesherIfcStepcodeResultProp;
using LIBIFCTEST::CountOf;
using LIBIFCTEST::ShapeVolume;

constexpr double kPi = 3.141592653589793;
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

struct DiskCase {
  std::int64_t id;
  const char* what;
  double volume;       // of the recorded shape; NaN: no shape
  double tolerance;    // relative
  std::size_t solids;  // solids of the recorded shape
  double sweep;        // the sweep-length quantity; NaN: none
  const char* error;   // a part of the item's error line; empty: no line
};

void PrintTo(const DiskCase& c, std::ostream* os) { *os << "#" << c.id << " " << c.what; }

class SweptDisks : public ::testing::TestWithParam<DiskCase> {
 protected:
  LIBIFCTEST::MesherOnFixture m_fixture{"mesher_disks.ifc"};
};

TEST_P(SweptDisks, ShapeLengthAndLines) {
  const DiskCase& c = GetParam();
  const TopoDS_Shape shape = m_fixture.Build(c.id);
  if (std::isnan(c.volume)) {
    EXPECT_TRUE(shape.IsNull());
  } else {
    ASSERT_FALSE(shape.IsNull());
    EXPECT_NEAR(c.volume, ShapeVolume(shape), c.tolerance * c.volume);
    EXPECT_EQ(c.solids, CountOf(shape, TopAbs_SOLID));
    EXPECT_TRUE(BRepCheck_Analyzer(shape).IsValid());
  }
  const std::optional<double> sweep = m_fixture.Prop(MesherIfcStepcodeResultProp::PROP_SWEEP_LENGTH, c.id);
  if (std::isnan(c.sweep)) {
    EXPECT_FALSE(sweep.has_value());
  } else {
    ASSERT_TRUE(sweep.has_value());
    EXPECT_NEAR(c.sweep, *sweep, 1e-6);
  }
  const std::string lines = m_fixture.Lines();
  LIBIFCTEST::ExpectLine(lines, c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SweptDisks,
    ::testing::Values(
        DiskCase{10, "disk of radius 0.1 along 5", kPi * 0.01 * 5.0, 1e-6, 1, 5.0, ""},
        DiskCase{11, "its tube, inner radius 0.05", kPi*(0.01 - 0.0025) * 5.0, 1e-6, 1, 5.0, ""},
        DiskCase{16, "inner radius 0: a bar", kPi * 0.01 * 5.0, 1e-6, 1, 5.0, ""},
        // Two legs of 2 joined by a round corner: one solid of about the legs' volume.
        DiskCase{15, "round corner", kPi * 0.01 * 4.0, 1e-2, 1, 4.0, ""},
        // The arc from 30 to 120 degrees on a circle of radius 2: the disk starts at 30 degrees, on the arc.
        DiskCase{23, "quarter arc from 30 degrees", kPi * 0.01 * kPi, 1e-4, 1, kPi, ""},
        DiskCase{12, "inner radius equal to the radius", kNone, 0.0, 0, kNone, "InnerRadius is not below Radius."},
        DiskCase{13, "radius 0", kNone, 0.0, 0, kNone, "Radius is not positive."},
        DiskCase{14, "no directrix", kNone, 0.0, 0, kNone, "Directrix is not set."},
        // Sections 2 x 2, 1 x 1 and 2 x 2 one apart: two frustums of 7/3 each.
        DiskCase{50, "loft of three sections", 14.0 / 3.0, 1e-6, 1, kNone, ""},
        DiskCase{51, "loft of three equal sections", 2.0, 1e-6, 1, kNone, ""},
        // Hollow sections give the outer loft less the inner one: a tube of radii 1 and 0.75 along 2, and on a
        // straight spine of 1 a hollow square of 2 (inner 1) flaring to 4 (inner 2), frustums of
        // h / 3 (A1 + A2 + sqrt(A1 A2)): 28/3 less 7/3; and that square unchanged, a prism of 4 - 1.
        DiskCase{54, "sections of hollow circles", 2.0 * kPi*(1.0 - 0.5625), 1e-3, 1, kNone, ""},
        DiskCase{59, "hollow squares flaring", 7.0, 1e-6, 1, kNone, ""},
        DiskCase{60, "hollow squares equal", 3.0, 1e-6, 1, kNone, ""},
        DiskCase{52, "two sections at three positions", kNone, 0.0, 0, kNone,
                 "CrossSections and CrossSectionPositions differ in count."},
        DiskCase{53, "one section", kNone, 0.0, 0, kNone, "The spine has fewer than two sections."},
        DiskCase{55, "a later section with fewer outlines", kNone, 0.0, 0, kNone,
                 "A section gives fewer outlines than the first."}),
    [](const auto& info) { return "Item" + std::to_string(info.param.id); });

TEST(SweptDiskPlaces, ArcDiskFollowsTheArc) {
  LIBIFCTEST::MesherOnFixture fixture("mesher_disks.ifc");
  const TopoDS_Shape shape = fixture.Build(23);
  ASSERT_FALSE(shape.IsNull());
  // The centre of a quarter ring of radius R = 2 and thickness r = 0.1 from 30 to 120 degrees lies at 75
  // degrees, (R + r^2 / 4R) sin(pi/4) / (pi/4) from the circle's centre.
  GProp_GProps props;
  BRepGProp::VolumeProperties(shape, props);
  const double distance = (2.0 + 0.01 / 8.0) * std::sin(kPi / 4.0) / (kPi / 4.0);
  const gp_Pnt centre = props.CentreOfMass();
  EXPECT_NEAR(distance * std::cos(75.0 * kPi / 180.0), centre.X(), 1e-3);
  EXPECT_NEAR(distance * std::sin(75.0 * kPi / 180.0), centre.Y(), 1e-3);
  EXPECT_NEAR(0.0, centre.Z(), 1e-3);
}

}  // namespace
