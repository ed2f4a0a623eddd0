// The mesher's swept area solids: extrusions of every profile kind, surfaces of linear extrusion, revolutions,
// their quantities, and the items they refuse with an error line.
#include <gtest/gtest.h>

#include <BRepBndLib.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <Bnd_Box.hxx>
#include <TopExp_Explorer.hxx>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "LibIFC/MesherIfcStepcode.h"
#include "LibIFC/MesherIfcStepcodeResult.h"
#include "MesherIfcStepcode/MesherIfcStepcodeImp.h"
#include "MesherRecords.h"
#include "TestSupport.h"

namespace {

using LIBIFC::MesherIfcStepcode;
using LIBIFC::MesherIfcStepcodeResultProp;
using LIBIFCTEST::Id;
using LIBIFCTEST::Narrow;

constexpr double kPi = 3.141592653589793;
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

struct SweepCase {
  std::int64_t id;
  const char* what;
  double volume;      // of the recorded shape; NaN: no shape
  double sweep;       // the sweep-length quantity; NaN: none
  double area;        // the area quantity; NaN: none
  const char* error;  // a part of the item's error line; empty: no line
};

void PrintTo(const SweepCase& c, std::ostream* os) { *os << "#" << c.id << " " << c.what; }

class SweptSolids : public ::testing::TestWithParam<SweepCase> {
 protected:
  LIBIFCTEST::Definitions m_definitions;
  std::unique_ptr<STPIF::STPHelper> m_model = LIBIFCTEST::OpenFixture("mesher_sweeps.ifc");
};

TEST_P(SweptSolids, ShapeQuantitiesAndLines) {
  const SweepCase& c = GetParam();
  MesherIfcStepcode mesher(m_model.get(), false, nullptr, nullptr);
  MesherIfcStepcode::Imp& imp = *mesher.m_imp;
  STPIF::Instance* item = Id(*m_model, c.id);
  ASSERT_NE(nullptr, item);
  imp.RunLogged(item, [&] { imp.CreateOccShapes(item); });

  const TopoDS_Shape shape = imp.FindMapRepShape(item);
  if (std::isnan(c.volume)) {
    EXPECT_TRUE(shape.IsNull());
  } else {
    ASSERT_FALSE(shape.IsNull());
    EXPECT_NEAR(c.volume, LIBIFCTEST::ShapeVolume(shape), 1e-6 * std::max(1.0, c.volume));
    if (c.volume > 0) {
      EXPECT_TRUE(BRepCheck_Analyzer(shape).IsValid());
    }
  }
  std::optional<double> sweep;
  std::optional<double> area;
  for (LIBIFC::MesherIfcStepcodeResultA* record : imp.m_results) {
    const auto* prop = dynamic_cast<const MesherIfcStepcodeResultProp*>(record);
    ASSERT_NE(nullptr, prop);
    EXPECT_EQ(item, prop->IfcShapeRepresentationItem);
    if (prop->kind == MesherIfcStepcodeResultProp::PROP_SWEEP_LENGTH) sweep = prop->value;
    if (prop->kind == MesherIfcStepcodeResultProp::PROP_AREA) area = prop->value;
  }
  if (std::isnan(c.sweep)) {
    EXPECT_FALSE(sweep.has_value());
  } else {
    ASSERT_TRUE(sweep.has_value());
    EXPECT_NEAR(c.sweep, *sweep, 1e-9);
  }
  if (std::isnan(c.area)) {
    EXPECT_FALSE(area.has_value());
  } else {
    ASSERT_TRUE(area.has_value());
    EXPECT_NEAR(c.area, *area, 1e-6);
  }
  std::string lines;
  for (const CString& line : imp.m_errorLines) lines += Narrow(line) + "\n";
  LIBIFCTEST::ExpectLine(lines, c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SweptSolids,
    ::testing::Values(
        SweepCase{11, "rectangle 2 x 1 extruded by 3", 6.0, 3.0, 2.0, ""},
        // A direction has no length: (0, 0, 2) extrudes by Depth all the same.
        SweepCase{12, "direction stored as (0, 0, 2)", 6.0, 3.0, 2.0, ""},
        SweepCase{21, "hollow circle: the tube of the ring", 2.0 * kPi * 0.4375, 2.0, kPi * 0.4375, ""},
        // The outline's slit is 0.0001 wide.
        SweepCase{23, "hollow rectangle: one outline with its slit", 0.5598, 1.0, 0.5598, ""},
        SweepCase{33, "surface of an open polyline: only the sweep length", 0.0, 3.0, kNone, ""},
        SweepCase{44, "360 counts as degrees: a full turn", 4.0 * kPi, kNone, 1.0, ""},
        SweepCase{45, "90 counts as degrees: a quarter turn", kPi, kNone, 1.0, ""},
        SweepCase{46, "1.5 radians with the angle factor 1", 3.0, kNone, 1.0, ""},
        SweepCase{47, "6.283185307 within the tolerance of a full turn", 4.0 * kPi, kNone, 1.0, ""},
        SweepCase{53, "derived profile turned by 90 degrees", 2.0, 1.0, 2.0, ""},
        SweepCase{56, "derived profile scaled by 2", 8.0, 1.0, 8.0, ""},
        SweepCase{60, "derived profile mirrored", 1.0, 1.0, 1.0, ""},
        SweepCase{62, "centre line 4 long, 0.2 thick, round ends", 0.8 + kPi * 0.01, 1.0, 0.8 + kPi * 0.01, ""},
        SweepCase{76, "closed polyline off the plane z = 0: a 3D wire", 1.0, 1.0, std::sqrt(1.25), ""},
        SweepCase{81, "composite profile: both members swept as one", 3.0, 1.0, 3.0, ""},
        SweepCase{82, "composite profile turned: both members", 12.0 * kPi, kNone, 2.0, ""},
        SweepCase{88, "composite with a hollow member: its void cut from it alone", 0.4375 * kPi + 1.0, 1.0,
                  0.4375 * kPi + 1.0, ""},
        SweepCase{90, "unset SweptArea", kNone, 1.0, kNone, "SweptArea is not set."},
        SweepCase{92, "unsupported profile: no outline", kNone, 1.0, kNone, "The profile gives no outline."},
        SweepCase{94, "zero direction", kNone, kNone, kNone, "ExtrudedDirection is zero or not finite."},
        SweepCase{95, "revolution without SweptArea", kNone, kNone, kNone, "SweptArea is not set."},
        SweepCase{96, "placed at x = 100", 6.0, 3.0, 2.0, ""}),
    [](const auto& info) { return "Item" + std::to_string(info.param.id); });

class SweptSolidDetails : public ::testing::Test {
 protected:
  LIBIFCTEST::MesherOnFixture m_fixture{"mesher_sweeps.ifc"};
  MesherIfcStepcode::Imp& m_imp = m_fixture.Imp();

  TopoDS_Shape Build(std::int64_t id) { return m_fixture.Build(id); }
  std::string Lines() const { return m_fixture.Lines(); }
  STPIF::Instance* Item(std::int64_t id) { return Id(m_fixture.Model(), id); }
};

TEST_F(SweptSolidDetails, PlacementAndRotatedProfileBounds) {
  Bnd_Box box;
  BRepBndLib::Add(Build(96), box);
  double x0, y0, z0, x1, y1, z1;
  box.Get(x0, y0, z0, x1, y1, z1);
  // Boxes are widened by the shape's tolerance.
  EXPECT_NEAR(99.0, x0, 2e-3);
  EXPECT_NEAR(101.0, x1, 2e-3);
  EXPECT_NEAR(3.0, z1, 2e-3);
  Bnd_Box rotated;
  BRepBndLib::Add(Build(53), rotated);
  rotated.Get(x0, y0, z0, x1, y1, z1);
  EXPECT_NEAR(1.0, x1 - x0, 4e-3);  // the 2 x 1 rectangle turned by 90 degrees
  EXPECT_NEAR(2.0, y1 - y0, 4e-3);
}

TEST_F(SweptSolidDetails, ThreeDimensionalOutlineKeepsItsHeights) {
  const std::vector<TopoDS_Wire> wires = m_imp.CreateOccWires(Item(75));
  ASSERT_EQ(1u, wires.size());
  Bnd_Box box;
  BRepBndLib::Add(wires.front(), box);
  double x0, y0, z0, x1, y1, z1;
  box.Get(x0, y0, z0, x1, y1, z1);
  EXPECT_NEAR(0.5, z1 - z0, 2e-3);
  EXPECT_EQ(2u, m_imp.CreateOccWires(Item(20)).size());  // a hollow circle: outer and inner
  EXPECT_EQ(1u, m_imp.CreateOccWires(Item(22)).size());  // a hollow rectangle: one outline
}

TEST_F(SweptSolidDetails, AxisWithoutDirectionTurnsAboutZ) {
  // The profile lies in the plane of the axis then: the turn is flat, but the missing direction is no failure.
  Build(49);
  EXPECT_EQ(std::string::npos, Lines().find("Axis")) << Lines();
}

TEST_F(SweptSolidDetails, NumbersThatAreNotFiniteAreRefusedBeforeOpenCascade) {
  // The STEP layer neither reads nor writes a number that is not finite (a NaN is an unset value): the library's
  // storage written directly stands for a model that holds one anyway.
  STPIF::Instance* extrusion = Item(11);
  LIBIFCTEST::PutRealBehindTheStepLayer(extrusion, L"Depth", -std::numeric_limits<double>::infinity());
  EXPECT_TRUE(Build(11).IsNull());
  STPIF::Instance* revolution = Item(46);
  LIBIFCTEST::PutRealBehindTheStepLayer(revolution, L"Angle", std::numeric_limits<double>::infinity());
  EXPECT_TRUE(Build(46).IsNull());
  const std::string lines = Lines();
  EXPECT_NE(std::string::npos, lines.find("id=[11]")) << lines;
  EXPECT_NE(std::string::npos, lines.find("Depth is not a finite number.")) << lines;
  EXPECT_NE(std::string::npos, lines.find("Angle is not a finite number.")) << lines;
}

}  // namespace
