// The take-off tables computed over the fixture model, with quantity maps and display meshes set by the test and
// as the mesher makes them: captions and widths, rows keyed by STEP id and ordered by storey and name, the cells
// of every kind, the quantities that fall back to 0, door sizes from the item meshes' extents, and the storey of the
// parts of element assemblies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "App/TakeOff.h"
#include "App/VelaAppAccess.h"
#include "App/VelaDbDatabaseIfc.h"
#include "App/VelaDbDocument.h"
#include "App/VelaException.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaMVDoc.h"
#include "App/VelaTestContext.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Util/DocUndoMgr.h"
#include "Lib3d/Util/GlobalObjects.h"
#include "LibGL/Facet.h"
#include "LibGL/GLGlobals.h"
#include "LibGL/Model.h"
#include "LibGL/ModelIF.h"
#include "LibIFC/Building.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/TextConv.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"
#include "LibUnitTest/Prerequisite.h"

namespace {

CString Fixture(const char* name) {
  return PLATFORM::FromNativePath((std::filesystem::path(KESTREL_TEST_DATA_DIR) / name).string());
}

class NoUndoOwner : public GL3D::ModelIF {
 public:
  UTIL::DocUndoMgr* ModelIF_GetUndoMgr() override { return nullptr; }
};

// The table as texts: the captions with their widths, then each row's key and cell texts.
struct Texts {
  std::vector<std::pair<std::wstring, int>> header;
  std::vector<std::pair<std::int64_t, std::vector<std::wstring>>> rows;
};

Texts TextsOf(const TakeOffTable& table) {
  Texts t;
  for (const auto& [caption, width] : table.header) t.header.emplace_back(caption.GetString(), width);
  for (const GridRec* row : table.data->m_recs) {
    std::vector<std::wstring> cells;
    for (const PSET::Property* cell : row->m_recs) cells.emplace_back(GetGridCellText(cell).GetString());
    t.rows.emplace_back(row->m_key, cells);
  }
  return t;
}

class TakeOffTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(nullptr, m_context.OpenDocument(Fixture("takeoff.ifc")));
    m_stp = GetSTPHelper();
    m_db = GetCurrentDbDatabaseIfc();
    ASSERT_TRUE(m_db);
    for (auto& map : m_db->m_propertyMaps) map.clear();
    // The values the mesher measures for the fixture's items (volume, profile area, profile perimeter, sweep).
    struct Values {
      std::int64_t item;
      double volume, area, edges, sweep;  // negative: none
    } values[] = {
        {1002, 3, 1, 10.4, 3},       // wall 5 x 0.2 x 3
        {1006, 20, 80, 36, 0.25},    // slab 10 x 8 x 0.25
        {1010, 0.32, 0.08, 1.2, 4},  // beam 0.2 x 0.4 x 4
        {1040, 0.27, -1, -1, -1},    // column as a B-rep
        {1044, 50, 20, 18, 2.5},     // space 4 x 5 x 2.5
        {1074, 8, -1, -1, -1},       // space as a B-rep
        {1140, 8, -1, -1, -1},       // space as a surface model
        {1108, 0.2, 0.1, 2.2, 2},    // loose wall 1 x 0.1 x 2
        {1114, 0.1, 0.1, 2.2, 1},    // the good item of the wall of two items; #1112 has none
        {1121, -1, 1, 10.4, 3},      // the extrusion a clipping cuts: not meshed itself
        {1134, 2.48, -1, -1, -1},    // the clipping result: its net volume only
    };
    for (const Values& v : values) {
      STPIF::Instance* item = Find(v.item);
      ASSERT_TRUE(item) << v.item;
      const double all[4] = {v.volume, v.area, v.edges, v.sweep};
      for (int kind = 0; kind < 4; ++kind) {
        if (all[kind] >= 0) m_db->m_propertyMaps[static_cast<std::size_t>(kind)].emplace(item, all[kind]);
      }
    }
  }

  STPIF::Instance* Find(std::int64_t id) const {
    for (const auto& [sdai, instance] : m_stp->GetDataInstMgr()->GetInstances()) {
      if (instance && instance->GetId() == id) return instance;
    }
    return nullptr;
  }

  // A facet of the box (0..dx, 0..dy, 0..dz) hanging from the item.
  GL3D::Facet* BoxFacet(std::int64_t item, double dx, double dy, double dz) {
    const GE3D::Point3d a(0, 0, 0), b(dx, 0, 0), c(0, dy, 0), d(0, 0, dz);
    GL3D::Facet* facet = m_model.CreateFacetFromTriangles({{a, b, c}, {a, b, d}});
    facet->m_parent = Find(item);
    return facet;
  }

  VelaTestContext m_context;
  STPIF::STPHelper* m_stp = nullptr;
  VelaDbDatabaseIfc* m_db = nullptr;
  NoUndoOwner m_owner;
  GL3D::Model m_model{&m_owner};
};

using Row = std::pair<std::int64_t, std::vector<std::wstring>>;

// The structural tables of the fixture with its hand-computed quantities.
void ExpectStructuralTables(const TakeOffContext& context) {
  const Texts walls = TextsOf(context.BuildElementType(L"Wall"));
  const std::vector<std::pair<std::wstring, int>> header = {
      {L"Storey", 150}, {L"Name", 150},        {L"Height", 150}, {L"Profile Area", 150},
      {L"Volume", 150}, {L"Description", 150}, {L"#id", 100}};
  EXPECT_EQ(header, walls.header);
  // The wall in no storey first; the wall of two items keeps none of its quantities (one item lacks each: the cells
  // stay empty, never a 0 that was not measured); the clipped wall the height and profile of the extrusion it cuts,
  // and its own net volume.
  EXPECT_EQ((std::vector<Row>{
                {190, {L"", L"Loose wall", L"2.000000", L"0.100000", L"0.200000", L"", L"#190"}},
                {200, {L"EG", L"Clipped wall", L"3.000000", L"1.000000", L"2.480000", L"", L"#200"}},
                {195, {L"EG", L"Two items", L"", L"", L"", L"", L"#195"}},
                {100, {L"EG", L"Wall A", L"3.000000", L"1.000000", L"3.000000", L"", L"#100"}},
            }),
            walls.rows);
  const Texts slabs = TextsOf(context.BuildElementType(L"Slab"));
  EXPECT_EQ(L"Thickness", slabs.header[2].first);
  EXPECT_EQ((std::vector<Row>{{110, {L"EG", L"Slab", L"0.250000", L"80.000000", L"20.000000", L"", L"#110"}}}),
            slabs.rows);
  const Texts beams = TextsOf(context.BuildElementType(L"Beam"));
  EXPECT_EQ(L"Length", beams.header[2].first);
  EXPECT_EQ((std::vector<Row>{{120, {L"EG", L"Beam", L"4.000000", L"0.080000", L"0.320000", L"", L"#120"}}}),
            beams.rows);
  // A B-rep column: no sweep and no profile (empty, no 0 beside the volume), but its volume.
  EXPECT_EQ((std::vector<Row>{{130, {L"EG", L"Column", L"", L"", L"0.270000", L"", L"#130"}}}),
            TextsOf(context.BuildElementType(L"Column")).rows);
  const Texts footings = TextsOf(context.BuildElementType(L"Footing"));
  EXPECT_EQ(7u, footings.header.size());
  EXPECT_TRUE(footings.rows.empty());
}

// The space table of the fixture: the wall area is the floor perimeter times the height.
void ExpectSpaceTable(const TakeOffContext& context) {
  const Texts spaces = TextsOf(context.BuildSpace());
  std::vector<std::wstring> captions;
  for (const auto& [caption, width] : spaces.header) captions.push_back(caption);
  EXPECT_EQ((std::vector<std::wstring>{L"Storey", L"Name", L"Height", L"Wall area", L"Floor area", L"Cieling area",
                                       L"Floor perimeter", L"Volume", L"Description", L"#id"}),
            captions);
  EXPECT_EQ((std::vector<Row>{
                // A B-rep body: its volume, and no quantities of a sweep or profile it does not have (no 0 beside
                // the volume).
                {150, {L"EG", L"Box room", L"", L"", L"", L"", L"", L"8.000000", L"", L"#150"}},
                {140,
                 {L"EG", L"Room", L"2.500000", L"45.000000", L"20.000000", L"20.000000", L"18.000000", L"50.000000",
                  L"", L"#140"}},
                {155, {L"EG", L"Shell room", L"", L"", L"", L"", L"", L"8.000000", L"", L"#155"}},
            }),
            spaces.rows);
}

TEST_F(TakeOffTest, StructuralTablesHoldTheQuantitiesOfEachElement) {
  ExpectStructuralTables(TakeOffContext(m_stp, *m_db, nullptr));
}

TEST_F(TakeOffTest, SpaceTableDerivesWallAreaFromPerimeterAndHeight) {
  ExpectSpaceTable(TakeOffContext(m_stp, *m_db, nullptr));
}

// The door and window tables of the fixture: the door is 0.9 wide and 2.1 high however it is turned.
void ExpectDoorAndWindowTables(const TakeOffContext& context) {
  const Texts doors = TextsOf(context.BuildDoorWindow(L"Door", L"IfcDoor"));
  const std::vector<std::pair<std::wstring, int>> header = {{L"Storey", 100}, {L"Name", 100},        {L"Width", 100},
                                                            {L"Height", 100}, {L"Description", 100}, {L"#id", 100}};
  EXPECT_EQ(header, doors.header);
  // Equal names keep the model's order (#176 stands before #172 in the file); doors without meshes are 0 x 0.
  EXPECT_EQ((std::vector<Row>{
                {160, {L"EG", L"Door", L"0.900000", L"2.100000", L"", L"#160"}},
                {176, {L"EG", L"Twin", L"0.000000", L"0.000000", L"first in the file", L"#176"}},
                {172, {L"EG", L"Twin", L"0.000000", L"0.000000", L"second in the file", L"#172"}},
            }),
            doors.rows);
  EXPECT_EQ((std::vector<Row>{{180, {L"EG", L"Window", L"0.000000", L"0.000000", L"", L"#180"}}}),
            TextsOf(context.BuildDoorWindow(L"Window", L"IfcWindow")).rows);
}

TEST_F(TakeOffTest, DoorSizesComeFromTheItemMeshesLeavingDeletedOnesOut) {
  BoxFacet(1104, 0.9, 0.1, 2.1)->SetVisible(false);  // hidden prototypes count
  GL3D::Facet* stale = BoxFacet(1104, 5, 5, 5);
  stale->SetDeleted(true);  // an old prototype of a regeneration does not
  ExpectDoorAndWindowTables(TakeOffContext(m_stp, *m_db, &m_model));
}

TEST_F(TakeOffTest, LookupsAnswerAsTheFirstMatch) {
  const TakeOffContext context(m_stp, *m_db, nullptr);
  EXPECT_EQ(nullptr, context.FindProductStorey(Find(190)));
  ASSERT_TRUE(context.FindProductStorey(Find(140)));
  EXPECT_EQ(Find(12), context.FindProductStorey(Find(140))->m_storey);
  EXPECT_THROW(context.GetProductVolume(Find(180)), VelaNotFound);  // no representation
  EXPECT_THROW(context.GetProductVolume(Find(195)), VelaNotFound);  // one item without a volume
  EXPECT_DOUBLE_EQ(3.0, context.GetProductVolume(Find(100)));
  const GE3D::Extent3d none = context.GetProductExtent(Find(100));
  EXPECT_FALSE(none.m_minX <= none.m_maxX);
}

// The fixture opened and meshed as the application does it: the mesher's own measures and item meshes give the
// hand-computed tables. The display engine's process-wide objects live while the document has meshes.
class TakeOffMeshedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GL3D::JoinGlobalObjects(m_displayObjects);
    m_displayObjects.Build();
    VelaDbDocument* document = m_context.OpenDocument(Fixture("takeoff.ifc"));
    ASSERT_NE(nullptr, document);
    document->GetVelaDoc()->m_velaDocument = document;
    m_db = GetCurrentDbDatabaseIfc();
    ASSERT_TRUE(m_db);
    m_db->CreateVisualData({});
    m_model = document->GetVelaDoc()->GetModel();
    ASSERT_TRUE(m_model);
  }
  void TearDown() override { m_displayObjects.Release(); }

  VelaTestContext m_context;
  UTIL::GlobalObjects m_displayObjects;
  VelaDbDatabaseIfc* m_db = nullptr;
  const GL3D::Model* m_model = nullptr;
};

TEST_F(TakeOffMeshedTest, TablesHoldTheHandComputedValues) {
  const TakeOffContext context(GetSTPHelper(), *m_db, m_model);
  ExpectStructuralTables(context);
  ExpectSpaceTable(context);
  ExpectDoorAndWindowTables(context);
  // The item that cannot be built is reported, and is why the wall of two items shows no quantities.
  EXPECT_NE(std::string::npos, PLATFORM::WideToUtf8(m_context.GetCommandPaneText().View()).find("#1112"));
}

// Beams contained in their storeys through element assemblies: each part in the storey of its assembly, at any
// depth; a part contained in a storey of its own stays there; a beam in no storey and in no assembly has none.
TEST(TakeOffAssemblies, APartIsInTheStoreyOfItsAssembly) {
  VelaTestContext context;
  ASSERT_NE(nullptr, context.OpenDocument(Fixture("takeoff_assembly.ifc")));
  VelaDbDatabaseIfc* db = GetCurrentDbDatabaseIfc();
  ASSERT_TRUE(db);
  const Texts beams = TextsOf(TakeOffContext(GetSTPHelper(), *db, nullptr).BuildElementType(L"Beam"));
  std::vector<std::pair<std::int64_t, std::wstring>> storeys;
  for (const auto& [key, cells] : beams.rows) storeys.emplace_back(key, cells.at(0));
  std::sort(storeys.begin(), storeys.end());
  EXPECT_EQ((std::vector<std::pair<std::int64_t, std::wstring>>{
                {110, L"EG"}, {122, L"EG"}, {130, L"OG"}, {140, L""}, {200, L"OG"}}),
            storeys);
}

// The AC20 house's upper walls are clipped under its roof, each twice: their height and profile are those of the
// extrusion the clippings cut (3.5 high over trapezoids 0.3 deep), the volume the clipped body's own.
TEST(TakeOffSharedModel, ClippedWallsOfTheAc20HouseShowTheirExtrusion) {
  const std::filesystem::path path =
      LIBUNITTEST::SharedDataFolder(KESTREL_SHARED_DATA_DIR) / "ifc" / "AC20-FZK-Haus.ifc";
  KESTREL_REQUIRE(std::filesystem::exists(path), "the shared model " << path.string());
  UTIL::GlobalObjects displayObjects;
  GL3D::JoinGlobalObjects(displayObjects);
  displayObjects.Build();
  {
    VelaTestContext context;
    VelaDbDocument* document = context.OpenDocument(PLATFORM::FromNativePath(path.string()));
    ASSERT_NE(nullptr, document);
    document->GetVelaDoc()->m_velaDocument = document;
    VelaDbDatabaseIfc* db = GetCurrentDbDatabaseIfc();
    ASSERT_TRUE(db);
    // The upper walls only: a whole-model meshing is not needed for them.
    const std::map<std::wstring, std::wstring> areas = {{L"Wand-Ext-OG-1", L"2.910000"},
                                                        {L"Wand-Ext-OG-2", L"3.510000"},
                                                        {L"Wand-Ext-OG-3", L"2.910000"},
                                                        {L"Wand-Ext-OG-4", L"3.510000"}};
    std::vector<STPIF::Instance*> walls;
    for (const auto& [sdai, instance] : GetSTPHelper()->GetDataInstMgr()->GetInstances()) {
      if (instance && instance->IsDerivedFrom(L"IfcWall") && areas.count(instance->GetStr(L"name").GetString()) != 0) {
        walls.push_back(instance);
      }
    }
    ASSERT_EQ(4u, walls.size());
    db->CreateVisualData(walls);
    const Texts table =
        TextsOf(TakeOffContext(GetSTPHelper(), *db, document->GetVelaDoc()->GetModel()).BuildElementType(L"Wall"));
    std::size_t seen = 0;
    for (const auto& [key, cells] : table.rows) {
      const auto area = areas.find(cells[1]);
      if (area == areas.end()) continue;
      SCOPED_TRACE(PLATFORM::WideToUtf8(cells[1]));
      ++seen;
      EXPECT_EQ(L"3.500000", cells[2]);
      EXPECT_EQ(area->second, cells[3]);
      const double volume = std::stod(cells[4]);
      EXPECT_GT(volume, 0.0);
      EXPECT_LT(volume, 3.5 * std::stod(area->second));
    }
    EXPECT_EQ(4u, seen);
  }
  displayObjects.Release();
}

TEST(TakeOffTypes, AreTheFiveStructuralWordsInOrdinalOrder) {
  EXPECT_EQ((std::vector<CString>{L"Beam", L"Column", L"Footing", L"Slab", L"Wall"}),
            std::vector<CString>(TakeOffElementTypes().begin(), TakeOffElementTypes().end()));
}

}  // namespace
