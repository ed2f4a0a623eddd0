// The mesher's prisms over polygons: extrusions of profiles with straight edges built from their corners give
// the solids, quantities and triangles of the general builder.
#include <gtest/gtest.h>

#include <BRepBndLib.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <Bnd_Box.hxx>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "LibIFC/MesherIfcStepcodeResult.h"
#include "LibOpenCascade/OccMesher.h"
#include "MesherIfcStepcode/MesherIfcStepcodeImp.h"
#include "MesherRecords.h"
#include "TestSupport.h"

namespace {

using LIBIFC::MesherIfcStepcodeResultProp;
using LIBIFCTEST::CountOf;
using LIBIFCTEST::MesherOnFixture;
using LIBIFCTEST::ShapeVolume;

// The corners of the shape's bounding box: x, y, z low, then high.
std::array<double, 6> BoxOf(const TopoDS_Shape& shape) {
  Bnd_Box box;
  BRepBndLib::Add(shape, box);
  std::array<double, 6> corners{};
  box.Get(corners[0], corners[1], corners[2], corners[3], corners[4], corners[5]);
  return corners;
}

std::size_t TrianglesOf(const TopoDS_Shape& shape) {
  std::vector<float> vertices;
  std::vector<float> normals;
  LIBOPENCASCADE::OccMesher(1.0).Mesh(shape, vertices, normals);
  return vertices.size() / 9;
}

struct ExtrusionCase {
  std::int64_t id;
  const char* what;
  double volume;
  bool direct;  // built from the corners; false: by the general builder
};

void PrintTo(const ExtrusionCase& c, std::ostream* os) { *os << "#" << c.id << " " << c.what; }

class DirectPrisms : public ::testing::TestWithParam<ExtrusionCase> {};

TEST_P(DirectPrisms, GiveTheSolidOfTheGeneralBuilder) {
  const ExtrusionCase& c = GetParam();
  MesherOnFixture direct("mesher_prisms.ifc");
  MesherOnFixture general("mesher_prisms.ifc");
  general.Imp().m_prismRoads = false;
  const TopoDS_Shape shape = direct.Build(c.id);
  const TopoDS_Shape expected = general.Build(c.id);
  ASSERT_FALSE(shape.IsNull()) << direct.Lines();
  ASSERT_FALSE(expected.IsNull()) << general.Lines();
  EXPECT_EQ(c.direct, direct.Imp().FindItemPrism(LIBIFCTEST::Id(direct.Model(), c.id)) != nullptr);
  EXPECT_EQ("", direct.Lines());

  EXPECT_TRUE(BRepCheck_Analyzer(shape).IsValid());
  EXPECT_EQ(1u, CountOf(shape, TopAbs_SOLID));
  EXPECT_NEAR(c.volume, ShapeVolume(shape), 1e-6 * std::max(1.0, c.volume));
  EXPECT_NEAR(ShapeVolume(expected), ShapeVolume(shape), 1e-9 * std::max(1.0, c.volume));
  EXPECT_EQ(CountOf(expected, TopAbs_FACE), CountOf(shape, TopAbs_FACE));
  EXPECT_EQ(CountOf(expected, TopAbs_EDGE), CountOf(shape, TopAbs_EDGE));
  EXPECT_EQ(CountOf(expected, TopAbs_VERTEX), CountOf(shape, TopAbs_VERTEX));
  EXPECT_EQ(TrianglesOf(expected), TrianglesOf(shape));
  const std::array<double, 6> box = BoxOf(shape);
  const std::array<double, 6> expectedBox = BoxOf(expected);
  for (std::size_t k = 0; k < box.size(); ++k) EXPECT_NEAR(expectedBox[k], box[k], 1e-9) << k;
  for (const std::int32_t kind :
       {MesherIfcStepcodeResultProp::PROP_SWEEP_LENGTH, MesherIfcStepcodeResultProp::PROP_AREA,
        MesherIfcStepcodeResultProp::PROP_EDGE_LENGTH}) {
    SCOPED_TRACE(kind);
    const auto value = direct.Prop(kind, c.id);
    const auto expectedValue = general.Prop(kind, c.id);
    ASSERT_TRUE(value.has_value());
    ASSERT_TRUE(expectedValue.has_value());
    EXPECT_NEAR(*expectedValue, *value, 1e-9 * std::max(1.0, *expectedValue));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DirectPrisms,
                         ::testing::Values(ExtrusionCase{11, "rectangle 2 x 1 up by 3", 6.0, true},
                                           ExtrusionCase{12, "rectangle slanted along (0, 0.6, 0.8)", 3.2, true},
                                           ExtrusionCase{14, "rectangle down by 1.5", 3.0, true},
                                           ExtrusionCase{28, "L polyline stored clockwise", 3.0, true},
                                           ExtrusionCase{44, "square with two voids", 29.75, true},
                                           ExtrusionCase{46, "I profile without fillets", 0.058, true},
                                           ExtrusionCase{48, "L profile without fillets", 0.0096, true},
                                           ExtrusionCase{53, "placed away and turned", 4.5, true},
                                           ExtrusionCase{61, "circle", 0.25 * 3.141592653589793, false},
                                           ExtrusionCase{63, "hollow rectangle with its slit", 0.5598, false}),
                         [](const auto& info) { return "Item" + std::to_string(info.param.id); });

}  // namespace
