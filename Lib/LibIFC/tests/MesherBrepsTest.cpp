// The mesher's boundary representations: faceted B-reps, face sets, face- and shell-based surface models and
// curve-bounded planes, with the bounds that make no face, holes stored either way round and several face sets.
#include <gtest/gtest.h>

#include <BRepGProp_Face.hxx>
#include <TopoDS.hxx>
#include <cmath>
#include <limits>
#include <string>

#include "MesherRecords.h"

namespace {

using LIBIFCTEST::CountOf;
using LIBIFCTEST::ShapeArea;

constexpr double kPi = 3.141592653589793;
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

struct BrepCase {
  std::int64_t id;
  const char* what;
  std::size_t faces;    // faces of the recorded shape; 0: no shape
  std::size_t wires;    // wires of the recorded shape (holes count)
  double area;          // of the recorded shape
  double firstNormalZ;  // z of the first face's outward normal at its centre; NaN: not checked
  const char* error;    // a part of the item's error line; empty: no line
};

void PrintTo(const BrepCase& c, std::ostream* os) { *os << "#" << c.id << " " << c.what; }

// The normal of the face, its orientation taken into account, at the middle of its parameter range (that point
// into at, when asked).
gp_Vec FaceNormal(const TopoDS_Face& face, gp_Pnt* at = nullptr) {
  BRepGProp_Face props(face);
  double u0, u1, v0, v1;
  props.Bounds(u0, u1, v0, v1);
  gp_Pnt point;
  gp_Vec normal;
  props.Normal((u0 + u1) / 2.0, (v0 + v1) / 2.0, point, normal);
  if (at != nullptr) *at = point;
  return normal.Normalized();
}

class Breps : public ::testing::TestWithParam<BrepCase> {
 protected:
  LIBIFCTEST::MesherOnFixture m_fixture{"mesher_breps.ifc"};
};

TEST_P(Breps, FacesAreaAndLines) {
  const BrepCase& c = GetParam();
  const TopoDS_Shape shape = m_fixture.Build(c.id);
  if (c.faces == 0) {
    EXPECT_TRUE(shape.IsNull());
  } else {
    ASSERT_FALSE(shape.IsNull());
    EXPECT_EQ(c.faces, CountOf(shape, TopAbs_FACE));
    EXPECT_EQ(c.wires, CountOf(shape, TopAbs_WIRE));
    EXPECT_NEAR(c.area, ShapeArea(shape), 1e-6 * std::max(1.0, c.area));
    if (!std::isnan(c.firstNormalZ)) {
      const TopExp_Explorer first(shape, TopAbs_FACE);
      ASSERT_TRUE(first.More());
      EXPECT_NEAR(c.firstNormalZ, FaceNormal(TopoDS::Face(first.Current())).Z(), 1e-9);
    }
  }
  const std::string lines = m_fixture.Lines();
  LIBIFCTEST::ExpectLine(lines, c.error);
  if (*c.error != '\0') {
    EXPECT_NE(std::string::npos, lines.find("id=[" + std::to_string(c.id) + "]")) << lines;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Breps,
    ::testing::Values(BrepCase{41, "cube: six faces", 6, 6, 6.0, -1.0, ""},
                      // A closed shell whose faces turn inwards is turned outwards; an open shell stays as stored.
                      BrepCase{71, "cube with every Orientation false: turned outwards", 6, 6, 6.0, -1.0, ""},
                      BrepCase{73, "that closed shell in a shell-based model: turned outwards", 6, 6, 6.0, -1.0, ""},
                      BrepCase{72, "those faces as an open shell: as stored", 6, 6, 6.0, 1.0, ""},
                      BrepCase{40, "closed shell as an item of its own", 6, 6, 6.0, -1.0, ""},
                      // Points on one line have no plane: that bound is skipped, the rest of the set stays.
                      BrepCase{84, "collinear triangle skipped", 1, 1, 1.0, kNone, ""},
                      BrepCase{89, "sliver of area 1e-7 dropped", 1, 1, 1.0, kNone, ""},
                      BrepCase{93, "loop of one point repeated skipped", 1, 1, 1.0, kNone, ""},
                      BrepCase{97, "loop repeating its first point at the end", 1, 1, 1.0, -1.0, ""},
                      BrepCase{98, "faceted B-rep without Outer", 0, 0, 0.0, kNone, "Outer is not set."},
                      // A bound beside the outer bound is a hole, whichever way its loop runs.
                      BrepCase{114, "hole running against the outline", 1, 2, 15.0, 1.0, ""},
                      BrepCase{117, "hole running with the outline", 1, 2, 15.0, 1.0, ""},
                      BrepCase{120, "hole listed first, its Orientation false", 1, 2, 15.0, 1.0, ""},
                      // A hole outside the outline, and a face without an outer bound: every bound a face of its own.
                      BrepCase{128, "hole outside the outline", 2, 2, 17.0, kNone, ""},
                      BrepCase{131, "two plain bounds", 2, 2, 17.0, kNone, ""},
                      BrepCase{147, "edge loop", 0, 0, 0.0, kNone, "The bound's loop is not a polygon of points"},
                      // Every face set and every shell of a surface model in one shape.
                      BrepCase{152, "face-based model of three face sets", 3, 3, 3.0, kNone, ""},
                      BrepCase{153, "shell-based model of two shells", 7, 7, 7.0, kNone, ""},
                      BrepCase{154, "face-based model of one face set", 1, 1, 1.0, kNone, ""},
                      BrepCase{170, "curve-bounded plane with a round hole", 1, 2, 16.0 - kPi, kNone, ""},
                      BrepCase{171, "curve-bounded plane without holes", 1, 1, 16.0, kNone, ""},
                      BrepCase{172, "connection surface", 0, 0, 0.0, kNone, "Items of this kind are not supported"}),
    [](const auto& info) { return "Item" + std::to_string(info.param.id); });

}  // namespace

namespace {

// Every face of a closed shell faces away from the solid's inside, whichever way the file stored it.
TEST(BrepOrientation, ClosedShellsFaceOutwards) {
  LIBIFCTEST::MesherOnFixture fixture("mesher_breps.ifc");
  const gp_Pnt centre(0.5, 0.5, 0.5);
  for (const std::int64_t id : {41, 71, 73}) {
    SCOPED_TRACE(id);
    const TopoDS_Shape shape = fixture.Build(id);
    ASSERT_FALSE(shape.IsNull());
    for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
      gp_Pnt point;
      const gp_Vec normal = FaceNormal(TopoDS::Face(faces.Current()), &point);
      EXPECT_GT(normal.Dot(gp_Vec(centre, point)), 0.0);
    }
  }
  EXPECT_EQ("", fixture.Lines());
}

TEST(BrepQuantities, CubeMeasuresOneWhicheverWayItsFacesTurn) {
  LIBIFCTEST::MesherOnFixture fixture("mesher_breps.ifc");
  for (const std::int64_t id : {41, 71}) {
    SCOPED_TRACE(id);
    fixture.Build(id);
    STPIF::Instance* item = LIBIFCTEST::Id(fixture.Model(), id);
    fixture.Imp().RunLogged(item, [&] { fixture.Imp().OccMeshItem(item); });
    const std::optional<double> volume = fixture.Prop(LIBIFC::MesherIfcStepcodeResultProp::PROP_VOLUME, id);
    ASSERT_TRUE(volume.has_value());
    EXPECT_NEAR(1.0, *volume, 1e-9);
  }
  EXPECT_EQ("", fixture.Lines());
}

}  // namespace
