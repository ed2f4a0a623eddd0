// The mesher's prisms over polygons: extrusions of profiles with straight edges built from their corners give
// the solids, quantities and triangles of the general builder; openings through such prisms cut as polygon
// differences give the volumes and bounds of the general cut.
#include <gtest/gtest.h>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBndLib.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <Bnd_Box.hxx>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "LibIFC/LIBIFCCommon.h"
#include "LibIFC/MesherIfcStepcodeResult.h"
#include "LibOpenCascade/OccMesher.h"
#include "MesherIfcStepcode/MesherIfcStepcodeImp.h"
#include "MesherRecords.h"
#include "TestSupport.h"

namespace {

using LIBIFC::MesherIfcStepcode;
using LIBIFC::MesherIfcStepcodeResultProp;
using LIBIFCTEST::CountOf;
using LIBIFCTEST::Id;
using LIBIFCTEST::MesherOnFixture;
using LIBIFCTEST::MesherRecords;
using LIBIFCTEST::ShapeVolume;

// The corners of the shape's bounding box, not widened by its tolerances: x, y, z low, then high.
std::array<double, 6> BoxOf(const TopoDS_Shape& shape) {
  Bnd_Box box;
  // The two false flags keep any triangulation and the shape tolerances out of the box, so it
  // follows the exact geometry. That is what lets the tests compare two boxes to within 1e-9.
  BRepBndLib::AddOptimal(shape, box, Standard_False, Standard_False);
  std::array<double, 6> corners{};
  // Get throws on a void box, so a caller passes a shape that has geometry; the tests assert on
  // their shapes first.
  box.Get(corners[0], corners[1], corners[2], corners[3], corners[4], corners[5]);
  return corners;
}

// Each triangle writes its own three corners of x, y and z, nine floats in all and nothing shared:
// 108 floats are 12 triangles. Counts are comparable because both shapes are meshed with the same
// setting.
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

// googletest finds this overload by the argument's type and names the row in a failure instead of
// dumping its bytes.
void PrintTo(const ExtrusionCase& c, std::ostream* os) { *os << "#" << c.id << " " << c.what; }

class DirectPrisms : public ::testing::TestWithParam<ExtrusionCase> {};

// Builds the same item in two separate meshers, one with the prism roads switched off as the
// reference, and compares the results from coarse to fine: validity, volume, topology, triangles,
// box and recorded quantities.
TEST_P(DirectPrisms, GiveTheSolidOfTheGeneralBuilder) {
  const ExtrusionCase& c = GetParam();
  MesherOnFixture direct("mesher_prisms.ifc");
  MesherOnFixture general("mesher_prisms.ifc");
  // Has to be set before the first Build, or the reference could itself be built from the corners
  // and the comparison would prove nothing.
  general.Imp().m_prismRoads = false;
  const TopoDS_Shape shape = direct.Build(c.id);
  const TopoDS_Shape expected = general.Build(c.id);
  ASSERT_FALSE(shape.IsNull()) << direct.Lines();
  ASSERT_FALSE(expected.IsNull()) << general.Lines();
  // Pins which road was taken. Without it, an item that fell back to the general builder would
  // still pass every comparison below, as it would be compared with its like.
  EXPECT_EQ(c.direct, direct.Imp().FindItemPrism(LIBIFCTEST::Id(direct.Model(), c.id)) != nullptr);
  EXPECT_EQ("", direct.Lines());

  EXPECT_TRUE(BRepCheck_Analyzer(shape).IsValid());
  EXPECT_EQ(1u, CountOf(shape, TopAbs_SOLID));
  // The volume written in the row is held to 1e-6, the two builders to 1e-9 of each other. The
  // tolerance is relative above a volume of 1 and absolute below: 29.75 may be off by 2.975e-5,
  // while 0.0096 may be off by 1e-6.
  EXPECT_NEAR(c.volume, ShapeVolume(shape), 1e-6 * std::max(1.0, c.volume));
  EXPECT_NEAR(ShapeVolume(expected), ShapeVolume(shape), 1e-9 * std::max(1.0, c.volume));
  // Volume and box do not show how the boundary is divided: a side face split in two would leave
  // both unchanged, but not these counts.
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
    // Both values are asserted before they are dereferenced; a missing quantity ends the test
    // here, with the kind in the trace.
    ASSERT_TRUE(value.has_value());
    ASSERT_TRUE(expectedValue.has_value());
    EXPECT_NEAR(*expectedValue, *value, 1e-9 * std::max(1.0, *expectedValue));
  }
}

// The last two rows expect the fallback to the general builder. Test names are made from the id,
// so an id can stand in one row only.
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

// ---- Openings ----

struct OpeningCase {
  std::int64_t product;
  const char* what;
  std::int64_t body;
  std::int64_t key;  // the first relation
  double volume;     // of the body after the cut
  bool prisms;       // cut as a polygon difference; false: by the general cut
  // Solids left after the cut. It is compared only in rows with prisms set, as the test returns
  // before that for the others.
  std::size_t pieces;
};

void PrintTo(const OpeningCase& c, std::ostream* os) { *os << "#" << c.product << " " << c.what; }

class PrismOpenings : public ::testing::TestWithParam<OpeningCase> {};

// The bounds of the mesh's corners.
std::array<double, 6> BoundsOf(const std::vector<float>& vertices) {
  // The bounds start inverted, so the first corner replaces all six; an empty mesh leaves them
  // inverted.
  std::array<double, 6> bounds{1e300, 1e300, 1e300, -1e300, -1e300, -1e300};
  // Adding 2 to k, rather than subtracting it from the unsigned size, keeps an empty array from
  // wrapping around.
  for (std::size_t k = 0; k + 2 < vertices.size(); k += 3) {
    for (std::size_t axis = 0; axis < 3; ++axis) {
      bounds[axis] = std::min<double>(bounds[axis], vertices[k + axis]);
      bounds[axis + 3] = std::max<double>(bounds[axis + 3], vertices[k + axis]);
    }
  }
  return bounds;
}

TEST_P(PrismOpenings, CutAsTheGeneralCut) {
  const OpeningCase& c = GetParam();
  // The whole run, with the prism roads and without.
  LIBIFCTEST::Definitions definitions;
  const auto model = LIBIFCTEST::OpenFixture("mesher_prisms.ifc");
  MesherIfcStepcode prisms(model.get(), false, nullptr, nullptr);
  MesherIfcStepcode general(model.get(), false, nullptr, nullptr);
  general.m_imp->m_prismRoads = false;
  const MesherRecords cut(prisms.CreateMeshInstances({Id(*model, c.product)}));
  const MesherRecords expected(general.CreateMeshInstances({Id(*model, c.product)}));
  // The counter goes up once for the product's cut, not once per opening: the row with a door and
  // a window also expects 1.
  EXPECT_EQ(c.prisms ? 1u : 0u, prisms.m_imp->m_prismCuts.load());
  EXPECT_EQ(0u, general.m_imp->m_prismCuts.load());
  EXPECT_TRUE(prisms.m_imp->m_errorLines.empty());
  EXPECT_EQ(expected.Instances(), cut.Instances());
  // The volume is recorded under the body item, while the mesh of the cut body is found under the
  // first relation. For product 200 the volume is 2.4 - 0.42 = 1.98.
  const std::vector<double> volumes = cut.Props(MesherIfcStepcodeResultProp::PROP_VOLUME, c.body);
  const std::vector<double> expectedVolumes = expected.Props(MesherIfcStepcodeResultProp::PROP_VOLUME, c.body);
  ASSERT_EQ(1u, volumes.size());
  ASSERT_EQ(1u, expectedVolumes.size());
  EXPECT_NEAR(c.volume, volumes.front(), 1e-9);
  EXPECT_NEAR(expectedVolumes.front(), volumes.front(), 1e-9);
  const auto meshes = cut.MeshesOf(c.key);
  const auto expectedMeshes = expected.MeshesOf(c.key);
  ASSERT_EQ(1u, meshes.size());
  ASSERT_EQ(1u, expectedMeshes.size());
  const std::array<double, 6> bounds = BoundsOf(meshes.front()->vertices);
  const std::array<double, 6> expectedBounds = BoundsOf(expectedMeshes.front()->vertices);
  // Mesh corners are floats, hence 1e-5 here against 1e-9 for the boxes of the exact shapes below.
  for (std::size_t k = 0; k < bounds.size(); ++k) EXPECT_NEAR(expectedBounds[k], bounds[k], 1e-5) << k;

  // The cut itself beside the general cut of the same shapes.
  MesherOnFixture fixture("mesher_prisms.ifc");
  MesherIfcStepcode::Imp& imp = fixture.Imp();
  // No whole run is made on this fixture, so its steps are done by hand: relations collected,
  // items built, shapes placed, then cut.
  imp.CollectRelVoidsElements();
  STPIF::Instance* product = Id(fixture.Model(), c.product);
  // Brings everything into the product's own frame, which is why the body is placed with the
  // identity below. With a wall at x = 10 and its opening at x = 12, both unturned, the opening
  // lands at x = 2.
  const GE3D::Matrix3d toProduct = imp.m_common->GetMatrix3d(product->GetInstance(L"ObjectPlacement")).inverse();
  // The returned shape is dropped; the call is made for what it leaves in the mesher, which
  // GetPlacedOccShapes draws on.
  fixture.Build(c.body);
  std::vector<MesherIfcStepcode::Imp::PlacedShape> openings;
  for (STPIF::Instance* relation : imp.GetRelVoidsElements(product)) {
    STPIF::Instance* element = relation->GetInstance(L"RelatedOpeningElement");
    for (STPIF::Instance* item : imp.m_common->GetBodyRepresentationItems(element)) fixture.Build(item->GetId());
    const GE3D::Matrix3d matrix = toProduct * imp.m_common->GetMatrix3d(element->GetInstance(L"ObjectPlacement"));
    for (const auto& placed : imp.GetPlacedOccShapes(element, matrix)) openings.push_back(placed);
  }
  const std::vector<MesherIfcStepcode::Imp::PlacedShape> bodies = imp.GetPlacedOccShapes(product, GE3D::Matrix3d());
  ASSERT_EQ(1u, bodies.size());
  std::vector<const MesherIfcStepcode::Imp::PlacedShape*> tools;
  // The pointers go into the openings vector, so they are taken only once it is full: a later
  // push_back could move its elements.
  for (const auto& opening : openings) tools.push_back(&opening);
  TopoDS_Shape shape;
  // The return value tells whether the polygon difference applied. Where it is false, as for the
  // niche and the mitred wall, there is no shape to compare and the test ends.
  ASSERT_EQ(c.prisms, imp.CutPrismOpenings(bodies.front(), tools, shape));
  if (!c.prisms) return;
  BRepAlgoAPI_Cut generalCut;
  TopTools_ListOfShape arguments;
  arguments.Append(bodies.front().shape);
  // All openings go into one operation as tools, matching CutPrismOpenings, which also receives
  // them together.
  TopTools_ListOfShape toolShapes;
  for (const auto& opening : openings) toolShapes.Append(opening.shape);
  generalCut.SetArguments(arguments);
  generalCut.SetTools(toolShapes);
  generalCut.Build();
  ASSERT_TRUE(generalCut.IsDone());
  const TopoDS_Shape generalShape = generalCut.Shape();
  EXPECT_TRUE(BRepCheck_Analyzer(shape).IsValid());
  EXPECT_EQ(c.pieces, CountOf(shape, TopAbs_SOLID));
  EXPECT_EQ(CountOf(generalShape, TopAbs_SOLID), CountOf(shape, TopAbs_SOLID));
  EXPECT_EQ(CountOf(generalShape, TopAbs_FACE), CountOf(shape, TopAbs_FACE));
  EXPECT_NEAR(ShapeVolume(generalShape), ShapeVolume(shape), 1e-9);
  const std::array<double, 6> box = BoxOf(shape);
  const std::array<double, 6> generalBox = BoxOf(generalShape);
  for (std::size_t k = 0; k < box.size(); ++k) EXPECT_NEAR(generalBox[k], box[k], 1e-9) << k;
}

// Each volume is written as the body less what the opening removes from it. The opening taller
// than the wall takes 0.6 of 2.4 and leaves 1.8 in two pieces; the turned wall expects the same
// 1.98 as the plain one, since placement must not change the cut.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrismOpenings,
    ::testing::Values(OpeningCase{200, "door through a wall", 201, 205, 2.4 - 0.42, true, 1},
                      OpeningCase{210, "window through a wall", 211, 215, 2.4 - 0.2, true, 1},
                      OpeningCase{220, "door and a window touching it", 221, 225, 2.4 - 0.42 - 0.2, true, 1},
                      OpeningCase{230, "opening taller than the wall", 231, 235, 2.4 - 0.6, true, 2},
                      OpeningCase{240, "niche half way into the wall", 241, 245, 2.4 - 0.1, false, 1},
                      OpeningCase{250, "door drawn as its footprint extruded up", 251, 255, 2.4 - 0.4, true, 1},
                      OpeningCase{260, "wall with mitred ends", 261, 265, 2.28 - 0.42, false, 1},
                      OpeningCase{270, "wall and door placed away and turned", 271, 275, 2.4 - 0.42, true, 1},
                      OpeningCase{300, "shaft through an L-shaped slab along its extrusion", 301, 305, 2.25 - 0.0625,
                                  true, 1}),
    [](const auto& info) { return "Product" + std::to_string(info.param.product); });

}  // namespace
