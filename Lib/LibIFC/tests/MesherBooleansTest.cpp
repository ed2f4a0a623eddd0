// The mesher's constructive geometry: half-space solids, boolean results through nested trees with missing,
// cyclic and unsupported operands, and the openings cut from walls (several, missed, placed, mapped, two body
// items, failed).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "MesherRecords.h"

namespace {

using LIBIFC::MesherIfcStepcode;
using LIBIFC::MesherIfcStepcodeResultInstance;
using LIBIFC::MesherIfcStepcodeResultProp;
using LIBIFCTEST::Id;
using LIBIFCTEST::MesherRecords;
using LIBIFCTEST::ShapeVolume;

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// The lines about the instance.
std::string LinesOf(const std::string& lines, std::int64_t id) {
  const std::string tag = "id=[" + std::to_string(id) + "]";
  std::string found;
  std::size_t start = 0;
  while (start < lines.size()) {
    const std::size_t end = lines.find('\n', start);
    const std::string line = lines.substr(start, end - start);
    if (line.find(tag) != std::string::npos) found += line + "\n";
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return found;
}

struct BooleanCase {
  std::int64_t id;
  const char* what;
  double volume;      // of the recorded shape; NaN: no shape
  const char* error;  // a part of the item's error line; empty: no line
};

void PrintTo(const BooleanCase& c, std::ostream* os) { *os << "#" << c.id << " " << c.what; }

class Booleans : public ::testing::TestWithParam<BooleanCase> {
 protected:
  LIBIFCTEST::MesherOnFixture m_fixture{"mesher_booleans.ifc"};
};

TEST_P(Booleans, ShapeAndLines) {
  const BooleanCase& c = GetParam();
  // The first pass over every item of the fixture, as a run makes it, then the item itself (once: a run says each
  // line once).
  for (const std::int64_t operand : {10, 11, 24, 25, 43, 50, 65, 68}) {
    if (operand != c.id) m_fixture.Build(operand);
  }
  const std::string operandLines = m_fixture.Lines();
  const TopoDS_Shape shape = m_fixture.Build(c.id);
  if (std::isnan(c.volume)) {
    EXPECT_TRUE(shape.IsNull());
  } else {
    ASSERT_FALSE(shape.IsNull());
    EXPECT_NEAR(c.volume, ShapeVolume(shape), 1e-6 * std::max(1.0, c.volume));
  }
  const std::string lines = LinesOf(m_fixture.Lines().substr(operandLines.size()), c.id);
  LIBIFCTEST::ExpectLine(lines, c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Booleans,
    ::testing::Values(
        // The box is 2 x 2 x 2 from z = 0; the planes lie at z = 0.5 and z = 1.5, their normals up.
        BooleanCase{30, "clipped by a half-space, AgreementFlag false: the part below kept", 2.0, ""},
        BooleanCase{31, "clipped by a half-space, AgreementFlag true: the part above kept", 6.0, ""},
        BooleanCase{32, "union of two boxes overlapping by half", 12.0, ""}, BooleanCase{33, "intersection", 4.0, ""},
        BooleanCase{34, "difference", 4.0, ""}, BooleanCase{35, "operator written Union", 12.0, ""},
        BooleanCase{44, "clipping of a clipping", 4.0, ""},
        BooleanCase{45, "union of one nested result with itself", 4.0, ""},
        BooleanCase{46, "difference of a tree holding one result twice", 2.0, ""},
        BooleanCase{66, "bounded half-space cuts as an unbounded one", 2.0, ""},
        // A difference keeps its first operand when the second has no shape; other missing operands fail.
        BooleanCase{51, "difference with an operand of no shape", 8.0,
                    "The second operand #50 IfcSphere has no shape. The first operand is kept."},
        BooleanCase{57, "difference with an unset second operand", 8.0,
                    "The second operand (unset) has no shape. The first operand is kept."},
        BooleanCase{52, "union with an operand of no shape", kNone, "The second operand #50 IfcSphere has no shape."},
        BooleanCase{53, "first operand without shape", kNone, "The first operand #50 IfcSphere has no shape."},
        BooleanCase{54, "two results leading back to each other", kNone,
                    "The boolean result #54 refers to itself through #55."},
        BooleanCase{56, "result containing itself", kNone, "The boolean result #56 refers to itself."},
        BooleanCase{68, "half-space on a bounded plane", kNone, "BaseSurface is no IfcPlane."},
        BooleanCase{69, "clipped by a half-space that failed", 8.0, "The first operand is kept."},
        BooleanCase{70, "half-space without BaseSurface", kNone, "BaseSurface is not set."}),
    [](const auto& info) { return "Item" + std::to_string(info.param.id); });

TEST(BooleanResultShapes, OwnTheirFacesAndLeaveTheOperandsAlone) {
  LIBIFCTEST::MesherOnFixture fixture("mesher_booleans.ifc");
  const TopoDS_Shape box = fixture.Build(10);
  fixture.Build(11);
  const TopoDS_Shape result = fixture.Build(34);
  ASSERT_FALSE(result.IsNull());
  // No face of the result is a face of an operand: other workers triangulate those.
  for (TopExp_Explorer r(result, TopAbs_FACE); r.More(); r.Next()) {
    for (TopExp_Explorer b(box, TopAbs_FACE); b.More(); b.Next()) EXPECT_FALSE(r.Current().IsSame(b.Current()));
  }
  EXPECT_NEAR(8.0, ShapeVolume(fixture.Imp().FindMapRepShape(Id(fixture.Model(), 10))), 1e-9);
}

// ---- Openings ----

struct OpeningCase {
  std::int64_t wall;
  const char* what;
  std::int64_t key;                  // the first relation: the key of the cut meshes and the instance record
  std::vector<std::int64_t> bodies;  // the body items, each measured after the cut
  std::vector<double> volumes;       // their volumes
  const char* error;                 // a part of the wall's error line; empty: no line
};

void PrintTo(const OpeningCase& c, std::ostream* os) { *os << "#" << c.wall << " " << c.what; }

class Openings : public ::testing::TestWithParam<OpeningCase> {
 protected:
  LIBIFCTEST::Definitions m_definitions;
  std::unique_ptr<STPIF::STPHelper> m_model = LIBIFCTEST::OpenFixture("mesher_openings.ifc");
};

TEST_P(Openings, BodiesCutAndMeasured) {
  const OpeningCase& c = GetParam();
  MesherIfcStepcode mesher(m_model.get(), false, nullptr, nullptr);
  const MesherRecords records(mesher.CreateMeshInstances({Id(*m_model, c.wall)}));
  // The wall's one instance record names the key; an opening has none.
  EXPECT_EQ((std::vector<std::pair<std::int64_t, std::int64_t>>{{c.wall, c.key}}), records.Instances());
  const auto meshes = records.MeshesOf(c.key);
  ASSERT_EQ(c.bodies.size(), meshes.size());
  for (const auto* mesh : meshes) EXPECT_FALSE(mesh->vertices.empty());
  for (std::size_t k = 0; k < c.bodies.size(); ++k) {
    SCOPED_TRACE(c.bodies[k]);
    const std::vector<double> volumes = records.Props(MesherIfcStepcodeResultProp::PROP_VOLUME, c.bodies[k]);
    ASSERT_EQ(1u, volumes.size());
    EXPECT_NEAR(c.volumes[k], volumes.front(), 1e-6);
  }
  std::string lines;
  for (const CString& line : mesher.m_imp->m_errorLines) {
    if (LIBIFCTEST::Narrow(line).find("id=[" + std::to_string(c.wall) + "]") != std::string::npos) {
      lines += LIBIFCTEST::Narrow(line) + "\n";
    }
  }
  LIBIFCTEST::ExpectLine(lines, c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Openings,
    ::testing::Values(
        // Each wall is 4 x 0.2 x 3 (2.4); a door takes 1 x 0.2 x 2 (0.4) of it.
        OpeningCase{100, "door cut through a wall", 105, {101}, {2.0}, ""},
        OpeningCase{120, "two doors", 126, {121}, {1.6}, ""},
        OpeningCase{140, "opening whose box misses the body", 145, {141}, {2.4}, ""},
        OpeningCase{160, "wall and opening placed away from the origin", 169, {164}, {2.0}, ""},
        OpeningCase{180, "mapped body item moved by its mapping", 192, {181}, {2.0}, ""},
        OpeningCase{200, "two body items, one opening through both", 205, {201, 202}, {1.8, 1.8}, ""},
        OpeningCase{220, "opening that cannot be cut", 225, {221}, {2.4}, "could not be cut from the body item #221"},
        OpeningCase{240, "opening without a shape", 245, {241}, {2.4}, ""}),
    [](const auto& info) { return "Wall" + std::to_string(info.param.wall); });

TEST_F(Openings, CutInTheProductsCoordinates) {
  MesherIfcStepcode mesher(m_model.get(), false, nullptr, nullptr);
  const MesherRecords records(mesher.CreateMeshInstances({Id(*m_model, 160)}));
  // The mesh lies in the wall's own coordinates; the instance record places it at (100, 50, 0).
  const auto meshes = records.MeshesOf(169);
  ASSERT_EQ(1u, meshes.size());
  float low = std::numeric_limits<float>::max();
  float high = std::numeric_limits<float>::lowest();
  for (std::size_t k = 0; k < meshes.front()->vertices.size(); k += 3) {
    low = std::min(low, meshes.front()->vertices[k]);
    high = std::max(high, meshes.front()->vertices[k]);
  }
  EXPECT_NEAR(0.0, low, 1e-4);
  EXPECT_NEAR(4.0, high, 1e-4);
  const auto instances = records.Of<MesherIfcStepcodeResultInstance>();
  ASSERT_EQ(1u, instances.size());
  EXPECT_DOUBLE_EQ(100.0, instances.front()->mat3d.entry[0][3]);
  EXPECT_DOUBLE_EQ(50.0, instances.front()->mat3d.entry[1][3]);
}

TEST_F(Openings, MappedWallTakesItsSourceItemsColour) {
  MesherIfcStepcode mesher(m_model.get(), false, nullptr, nullptr);
  const MesherRecords records(mesher.CreateMeshInstances({Id(*m_model, 180)}));
  const auto instances = records.Of<MesherIfcStepcodeResultInstance>();
  ASSERT_EQ(1u, instances.size());
  EXPECT_FLOAT_EQ(0.2f, instances.front()->rgba[0]);
  EXPECT_FLOAT_EQ(0.4f, instances.front()->rgba[1]);
  EXPECT_FLOAT_EQ(0.6f, instances.front()->rgba[2]);
}

TEST_F(Openings, WholeModelCutsEveryWallOnce) {
  MesherIfcStepcode mesher(m_model.get(), true, nullptr, nullptr);
  const MesherRecords records(mesher.CreateMeshInstances({}));
  // The bodies of walls with openings are meshed only cut, under their first relation.
  const std::set<std::int64_t> keys = records.MeshKeys();
  for (const std::int64_t body : {101, 121, 141, 164, 201, 202, 221, 241}) EXPECT_EQ(0u, keys.count(body)) << body;
  for (const std::int64_t key : {105, 126, 145, 169, 192, 205, 225, 245}) EXPECT_EQ(1u, keys.count(key)) << key;
  EXPECT_NEAR(1.6, records.Props(MesherIfcStepcodeResultProp::PROP_VOLUME, 121).at(0), 1e-6);
}

}  // namespace
