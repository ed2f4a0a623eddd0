// The collision detection without windows: the clash test of box-shaped elements of a fixture in metres, as a
// table of type groups and the pairs they give, with the parallel loop on and off; the rule on hand-made meshes
// (touching, thin overlaps, containment, coincident copies); the groups and the tolerance of the length unit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "App/CollisionDetection.h"
#include "App/VelaException.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaTestContext.h"
#include "ExportTestSupport.h"
#include "LibGlobal/SysValHelper.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"

namespace {

using EXPORTTEST::Fixture;
using Pairs = std::vector<std::pair<std::int64_t, std::int64_t>>;

Pairs Sorted(const std::vector<Collision>& collisions) {
  Pairs pairs;
  for (const Collision& c : collisions) pairs.emplace_back(c.m_id1, c.m_id2);
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}

struct GroupCase {
  const char* name;
  std::vector<CString> types1;
  std::vector<CString> types2;
  Pairs expected;
};

// The fixture's elements (collision.ifc): 100/110 walls overlapping by 10 mm (110 an IfcWallStandardCase); 130 a
// wall standing on the slab 120; slabs 140 and 150 meeting at an edge; column 160 through beam 170 of the same
// width; column 190 inside slab 180; wall 200 and slab 210 apart; column 220 a mapped item placed twice, the
// second copy in slab 230; walls 240/250 overlapping by 0.5 mm; wall 260 without geometry.
const GroupCase kGroupCases[] = {
    {"WallsAgainstWalls", {L"IfcWall"}, {L"IfcWall"}, {{100, 110}}},
    {"ParentAndChildTypeGiveEachElementOnce", {L"IfcWall", L"IfcWallStandardCase"}, {L"IFCWALL"}, {{100, 110}}},
    {"WallsOnOrBesideSlabs", {L"IfcWall"}, {L"IfcSlab"}, {}},
    {"SlabsMeetingAtAnEdge", {L"IfcSlab"}, {L"IfcSlab"}, {}},
    {"ColumnsAgainstBeams", {L"IfcColumn"}, {L"IfcBeam"}, {{160, 170}}},
    {"SlabsAgainstColumns", {L"IfcSlab"}, {L"IfcColumn"}, {{180, 190}, {230, 220}}},
    {"ColumnsAgainstSlabs", {L"IfcColumn"}, {L"IfcSlab"}, {{190, 180}, {220, 230}}},
    {"EveryElementAgainstEveryElement",
     {L"IfcBuildingElement"},
     {L"IfcBuildingElement"},
     {{100, 110}, {160, 170}, {180, 190}, {220, 230}}},
    {"UnknownTypeAddsNothing", {L"IfcNoSuchType"}, {L"IfcWall"}, {}},
};

class CollisionDetectionTest : public ::testing::TestWithParam<GroupCase> {
 protected:
  void SetUp() override { ASSERT_NE(nullptr, m_context.OpenDocument(Fixture("collision.ifc"))); }
  void TearDown() override { GLOBAL::SysValHelper::SetBool(L"UseMultiProcesser", true); }

  VelaTestContext m_context;
};

TEST_P(CollisionDetectionTest, GivesThePairsOfTheGroupsWithAndWithoutTheParallelLoop) {
  const GroupCase& c = GetParam();
  for (const bool parallel : {true, false}) {
    SCOPED_TRACE(parallel ? "parallel" : "sequential");
    GLOBAL::SysValHelper::SetBool(L"UseMultiProcesser", parallel);
    EXPECT_EQ(c.expected, Sorted(CollisionDetection::Detect(c.types1, c.types2)));
  }
}

INSTANTIATE_TEST_SUITE_P(Fixture, CollisionDetectionTest, ::testing::ValuesIn(kGroupCases),
                         [](const ::testing::TestParamInfo<GroupCase>& info) { return std::string(info.param.name); });

TEST(CollisionDetectionGroups, AreTheLiveInstancesOfTheTypesEachOnce) {
  VelaTestContext context;
  ASSERT_NE(nullptr, context.OpenDocument(Fixture("collision.ifc")));
  CollisionDetection detection;
  std::vector<std::int64_t> ids;
  for (STPIF::Instance* instance : detection.GetInstances({L"IfcWallStandardCase", L"ifcwall"})) {
    ids.push_back(instance->GetId());
  }
  EXPECT_EQ((std::vector<std::int64_t>{100, 110, 130, 200, 240, 250, 260}), ids);
  EXPECT_TRUE(detection.GetInstances({}).empty());
  EXPECT_DOUBLE_EQ(0.001, CollisionTolerance(detection.m_stp));  // no unit assignment: metres
}

TEST(CollisionDetectionGroups, WithoutADocumentAsksForAnIfcFile) {
  VelaTestContext context;
  try {
    CollisionDetection::Detect({L"IfcWall"}, {L"IfcSlab"});
    FAIL() << "no exception";
  } catch (const VelaException& e) {
    EXPECT_EQ(CString(L"Open a ifc file."), e.GetMessage());
  }
}

TEST(CollisionTolerance, IsOneMillimetreInTheModelsLengthUnit) {
  VelaTestContext context;
  ASSERT_NE(nullptr, context.OpenDocument(Fixture("collision_mm.ifc")));
  EXPECT_DOUBLE_EQ(1.0, CollisionTolerance(GetSTPHelper()));
}

// A box of the corners as 12 triangles.
CLASH::Element Box(std::int64_t id, double x0, double y0, double z0, double x1, double y1, double z1) {
  const GE3D::Point3d p[8] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0},
                              {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}};
  const int faces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                            {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
  CLASH::Element element;
  element.id = id;
  for (const auto& f : faces) {
    for (int k : f) element.triangles.push_back(p[k]);
  }
  return element;
}

struct MeshCase {
  const char* name;
  CLASH::Element a;
  CLASH::Element b;
  bool collide;
};

// In millimetres, tolerance 1.
const MeshCase kMeshCases[] = {
    {"CoincidentCopies", Box(1, 0, 0, 0, 100, 100, 100), Box(2, 0, 0, 0, 100, 100, 100), true},
    {"TouchingFaces", Box(1, 0, 0, 0, 100, 100, 100), Box(2, 100, 0, 0, 200, 100, 100), false},
    {"TouchingCorners", Box(1, 0, 0, 0, 100, 100, 100), Box(2, 100, 100, 100, 200, 200, 200), false},
    {"FaceOnALargerFace", Box(1, 0, 0, 0, 1000, 1000, 100), Box(2, 200, 200, 100, 300, 300, 400), false},
    {"OverlapOfTwoMillimetres", Box(1, 0, 0, 0, 100, 100, 100), Box(2, 98, 0, 0, 200, 100, 100), true},
    {"OverlapOfHalfAMillimetre", Box(1, 0, 0, 0, 100, 100, 100), Box(2, 99.5, 0, 0, 200, 100, 100), false},
    {"ThinSlabOfOverlapSideBySide", Box(1, 0, 0, 0, 1000, 100, 100), Box(2, 0, 99.5, 0, 1000, 300, 100), false},
    {"CrossOfTwoBarsOfOneWidth", Box(1, -500, -50, 0, 500, 50, 100), Box(2, -50, -500, 0, 50, 500, 100), true},
    {"InsideTouchingOneFace", Box(1, 0, 0, 0, 1000, 1000, 1000), Box(2, 0, 400, 400, 200, 600, 600), true},
    {"ThinPlateInside", Box(1, 0, 0, 0, 1000, 1000, 1000), Box(2, 100, 100, 500, 900, 900, 500.5), true},
    {"Apart", Box(1, 0, 0, 0, 100, 100, 100), Box(2, 300, 0, 0, 400, 100, 100), false},
};

class ClashRule : public ::testing::TestWithParam<MeshCase> {};

TEST_P(ClashRule, OverlapsDeeperThanTheToleranceCollideEitherWayRound) {
  const MeshCase& c = GetParam();
  EXPECT_EQ(c.collide, CLASH::Collide(c.a, c.b, 1.0));
  EXPECT_EQ(c.collide, CLASH::Collide(c.b, c.a, 1.0));
}

INSTANTIATE_TEST_SUITE_P(Boxes, ClashRule, ::testing::ValuesIn(kMeshCases),
                         [](const ::testing::TestParamInfo<MeshCase>& info) { return std::string(info.param.name); });

TEST(ClashSweep, FindsEveryOverlapOfMany) {
  // A row of boxes 100 wide every 99, each overlapping its neighbours by 1 (deeper than the tolerance 0.5); every
  // third one copied into the other group at the same place.
  std::vector<CLASH::Element> group1, group2;
  for (int i = 0; i < 60; ++i) {
    group1.push_back(Box(i + 1, i * 99.0, 0, 0, i * 99.0 + 100, 100, 100));
    if (i % 3 == 0) group2.push_back(Box(1000 + i, i * 99.0, 0, 0, i * 99.0 + 100, 100, 100));
  }
  CLASH::Figures figures;
  const std::vector<Collision> found = CLASH::FindCollisions(group1, group2, 0.5, true, &figures);
  Pairs expected;
  for (int i = 0; i < 60; i += 3) {
    if (i > 0) expected.emplace_back(i, 1000 + i);  // the neighbour before
    expected.emplace_back(i + 1, 1000 + i);
    if (i < 59) expected.emplace_back(i + 2, 1000 + i);  // the neighbour after
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(expected, Sorted(found));
  EXPECT_EQ(expected.size(), figures.candidatePairs);  // only neighbours are candidates
  EXPECT_EQ(Sorted(found), Sorted(CLASH::FindCollisions(group1, group2, 0.5, false)));
}

TEST(ClashSweep, ElementsInBothGroupsGiveOnePairAndNeverThemselves) {
  const std::vector<CLASH::Element> both = {Box(7, 0, 0, 0, 100, 100, 100), Box(3, 50, 0, 0, 150, 100, 100)};
  EXPECT_EQ((Pairs{{3, 7}}), Sorted(CLASH::FindCollisions(both, both, 1.0, false)));
  // An element only in group 1 meets one in both groups: the pair as the groups give it.
  const std::vector<CLASH::Element> only = {Box(9, 60, 0, 0, 160, 100, 100)};
  EXPECT_EQ((Pairs{{9, 3}, {9, 7}}), Sorted(CLASH::FindCollisions(only, both, 1.0, false)));
  EXPECT_TRUE(CLASH::FindCollisions({CLASH::Element{5, {}}}, both, 1.0, false).empty());
}

}  // namespace
