// The creators of the spatial structure commands on a small model (a project, a site, a building at 1000 above
// it, three storeys, the first holding a wall): what each writes, where it joins the existing relations, the
// parents it refuses, the grid's axes from the texts, and the grid dialog's storeys and OK over the model as it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <vector>

#include "App/CmdAddInstance.h"
#include "App/DlgAddGridLogic.h"
#include "App/VelaException.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaMVDoc.h"
#include "App/VelaTestContext.h"
#include "Lib3d/Util/DocUndoMgr.h"
#include "LibIFC/InstanceDeletion.h"
#include "LibIFC/LIBIFCCommon.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/TextConv.h"
#include "LibStepcode/AttrAggr.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"

namespace {

CString Fixture(const char* name) {
  return PLATFORM::FromNativePath((std::filesystem::path(KESTREL_TEST_DATA_DIR) / name).string());
}

std::vector<int> Ids(const std::vector<STPIF::Instance*>& instances) {
  std::vector<int> ids;
  for (const STPIF::Instance* instance : instances) ids.push_back(instance ? static_cast<int>(instance->GetId()) : 0);
  return ids;
}

std::vector<double> Coordinates(const STPIF::Instance* point) {
  return point->GetAttrAggr(L"Coordinates")->GetValuesAsReal();
}

// The location of a local placement's relative placement.
std::vector<double> LocationOf(const STPIF::Instance* localPlacement) {
  return Coordinates(localPlacement->GetInstance(L"RelativePlacement")->GetInstance(L"Location"));
}

// The message of the VelaException the call throws; "<none>" without one.
template <class Call>
CString ErrorOf(Call&& call) {
  try {
    call();
  } catch (const VelaException& e) {
    return e.GetMessage();
  }
  return L"<none>";
}

class SpatialCreators : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(m_context.OpenDocument(Fixture("spatial.ifc")), nullptr);
    m_model = GetSTPHelper();
  }
  STPIF::Instance* ById(int id) const { return m_model->FindInstanceById(id); }
  int LiveCount() const {
    int count = 0;
    for (const auto& [sdai, instance] : m_model->GetDataInstMgr()->GetInstances())
      if (instance && !instance->IsDeleted()) ++count;
    return count;
  }

  VelaTestContext m_context;
  STPIF::STPHelper* m_model = nullptr;
};

TEST_F(SpatialCreators, SiteBuildingAndStoreyJoinTheirParentsAggregationAndStandOnTheirPlacements) {
  CmdAddSite siteCreator;
  STPIF::Instance* site = ById(siteCreator.DlgAddSiteIF_Execute(1, L"North"));
  ASSERT_NE(site, nullptr);
  EXPECT_EQ(site->GetStr(L"Name"), CString(L"North"));
  EXPECT_EQ(site->GetEnum(L"CompositionType"), CString(L"ELEMENT"));
  EXPECT_EQ(site->GetInstance(L"ObjectPlacement")->GetInstance(L"PlacementRelTo"), nullptr);
  EXPECT_EQ(LocationOf(site->GetInstance(L"ObjectPlacement")), (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(Ids(ById(13)->GetInstances(L"RelatedObjects")), (std::vector<int>{10, static_cast<int>(site->GetId())}))
      << "the second site joins the project's relation";
  EXPECT_NE(site->GetInstance(L"OwnerHistory"), nullptr);
  EXPECT_EQ(site->GetStr(L"GlobalId").GetLength(), 22);

  CmdAddBuilding buildingCreator;
  STPIF::Instance* building = ById(buildingCreator.DlgAddBuildingIF_Execute(10, L"Annex", 250.0));
  ASSERT_NE(building, nullptr);
  EXPECT_EQ(building->GetInstance(L"ObjectPlacement")->GetInstance(L"PlacementRelTo"), ById(11));
  EXPECT_EQ(LocationOf(building->GetInstance(L"ObjectPlacement")), (std::vector<double>{0, 0, 250}));
  EXPECT_EQ(building->GetReal(L"ElevationOfRefHeight"), 0.0);
  EXPECT_EQ(Ids(ById(24)->GetInstances(L"RelatedObjects")),
            (std::vector<int>{20, static_cast<int>(building->GetId())}));

  // A storey at 4000 under the building at 1000: 5000 above the site's placement.
  CmdAddStorey storeyCreator;
  STPIF::Instance* storey = ById(storeyCreator.DlgAddStoreyIF_Execute(20, 4000.0, L"Upper"));
  ASSERT_NE(storey, nullptr);
  STPIF::Instance* placement = storey->GetInstance(L"ObjectPlacement");
  EXPECT_EQ(placement->GetInstance(L"PlacementRelTo"), ById(21));
  EXPECT_EQ(LocationOf(placement)[2] + LocationOf(ById(21))[2], 5000.0);
  EXPECT_EQ(storey->GetEnum(L"CompositionType"), CString(L"ELEMENT"));
  EXPECT_EQ(storey->GetReal(L"Elevation"), 4000.0);
  EXPECT_EQ(storey->GetStr(L"Name"), CString(L"Upper"));
  EXPECT_NE(storey->GetInstance(L"OwnerHistory"), nullptr) << "mandatory in IFC2x3";
  EXPECT_EQ(Ids(ById(33)->GetInstances(L"RelatedObjects")),
            (std::vector<int>{30, 40, 50, static_cast<int>(storey->GetId())}));

  // The new building has no aggregation yet: its first storey makes one.
  STPIF::Instance* first = ById(storeyCreator.DlgAddStoreyIF_Execute(static_cast<int>(building->GetId()), 0.0, L"G"));
  const std::vector<STPIF::Instance*> relations = m_model->GetDataInstMgr()->FindInstances(L"IfcRelAggregates", true);
  ASSERT_EQ(relations.size(), 4u);
  EXPECT_EQ(relations.back()->GetInstance(L"RelatingObject"), building);
  EXPECT_EQ(relations.back()->GetInstances(L"RelatedObjects"), std::vector<STPIF::Instance*>{first});
}

TEST_F(SpatialCreators, AParentThatIsNoneOfItsKindIsRefusedBeforeAnythingIsWritten) {
  const int before = [&] {
    CmdAddSite warmUp;  // the owner history it adds is counted
    return LiveCount();
  }();
  struct Case {
    const char* name;
    std::function<void()> call;
    const wchar_t* message;
  };
  CmdAddSite site;
  CmdAddBuilding building;
  CmdAddStorey storey;
  const Case cases[] = {
      {"negative project", [&] { site.DlgAddSiteIF_Execute(-1, L"X"); }, L"There's no IfcProject."},
      {"a site as project", [&] { site.DlgAddSiteIF_Execute(10, L"X"); }, L"There's no IfcProject."},
      {"unknown site", [&] { building.DlgAddBuildingIF_Execute(999, L"X", 0.0); }, L"There's no IfcSite."},
      {"a storey as building", [&] { storey.DlgAddStoreyIF_Execute(30, 0.0, L"X"); }, L"There's no IfcBuilding."},
      {"negative building", [&] { storey.DlgAddStoreyIF_Execute(-5, 0.0, L"X"); }, L"There's no IfcBuilding."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorOf(c.call), CString(c.message)) << c.name;
    EXPECT_EQ(LiveCount(), before) << c.name;
  }
}

TEST_F(SpatialCreators, GridTextsAsTyped) {
  EXPECT_EQ(CmdAddGrid::ParsePositions(L"5000 0 -3000 0", L"X Direction"), (std::vector<double>{-3000, 0, 5000}));
  EXPECT_EQ(CmdAddGrid::ParsePositions(L" 1.5  2e3 ", L"X Direction"), (std::vector<double>{1.5, 2000}));
  EXPECT_EQ(CmdAddGrid::ParseLabels(L"A  B"), (std::vector<CString>{L"A", L"", L"B"}));
  const struct {
    const wchar_t* text;
    const wchar_t* message;
  } refused[] = {{L"0 5000 x", L"\"x\" is not a number."},
                 {L"0 12abc", L"\"12abc\" is not a number."},
                 {L"", L"There's no Y Direction."},
                 {L"   ", L"There's no Y Direction."}};
  for (const auto& r : refused)
    EXPECT_EQ(ErrorOf([&] { CmdAddGrid::ParsePositions(r.text, L"Y Direction"); }), CString(r.message));
}

// The end points of an axis's polyline.
std::vector<std::vector<double>> EndsOf(const STPIF::Instance* axis) {
  std::vector<std::vector<double>> ends;
  for (const STPIF::Instance* point : axis->GetInstance(L"AxisCurve")->GetInstances(L"Points"))
    ends.push_back(Coordinates(point));
  return ends;
}

TEST_F(SpatialCreators, AGridOnThreeStoreysWithTheTypedPositionsLabelsAndAngle) {
  CmdAddGrid creator;
  STPIF::Instance* grid =
      ById(creator.DlgAddGridIF_Execute({ById(30), ById(40), ById(50)}, GE3D::Point2d(0, 0), 0.0, L"5000 0 -3000 0",
                                        L"A  B", L"-6000 -3000 0 5000 10000 15000", L"1 2 3 4 5 6", L"G"));
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->GetStr(L"Name"), CString(L"G"));
  const std::vector<STPIF::Instance*> xAxes = grid->GetInstances(L"VAxes");
  const std::vector<STPIF::Instance*> yAxes = grid->GetInstances(L"UAxes");
  ASSERT_EQ(xAxes.size(), 3u);
  ASSERT_EQ(yAxes.size(), 6u);
  const wchar_t* tags[] = {L"A", L"", L"B"};
  const double xs[] = {-3000, 0, 5000};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(xAxes[i]->GetStr(L"AxisTag"), CString(tags[i])) << i;
    EXPECT_EQ(EndsOf(xAxes[i]), (std::vector<std::vector<double>>{{xs[i], -6500}, {xs[i], 15500}})) << i;
  }
  EXPECT_EQ(EndsOf(yAxes[0]), (std::vector<std::vector<double>>{{-3500, -6000}, {5500, -6000}}));
  EXPECT_EQ(yAxes[5]->GetStr(L"AxisTag"), CString(L"6"));
  // One spatial container: the first storey's containment takes the grid beside its wall; the other two storeys
  // refer to it, each through a relation of its own.
  EXPECT_EQ(Ids(ById(61)->GetInstances(L"RelatedElements")), (std::vector<int>{60, static_cast<int>(grid->GetId())}));
  const auto relating = [&](const wchar_t* type) {
    std::vector<int> structures;
    for (STPIF::Instance* relation : m_model->GetDataInstMgr()->FindInstances(type, true)) {
      const std::vector<STPIF::Instance*> elements = relation->GetInstances(L"RelatedElements");
      if (std::find(elements.begin(), elements.end(), grid) == elements.end()) continue;
      structures.push_back(static_cast<int>(relation->GetInstance(L"RelatingStructure")->GetId()));
      EXPECT_EQ(elements.size(), relation->GetId() == 61 ? 2u : 1u);
      if (relation->GetId() == 61) continue;  // the fixture's own
      EXPECT_EQ(relation->GetStr(L"GlobalId").GetLength(), 22);
      EXPECT_NE(relation->GetInstance(L"OwnerHistory"), nullptr);
    }
    return structures;
  };
  EXPECT_EQ(relating(L"IfcRelContainedInSpatialStructure"), (std::vector<int>{30}));
  EXPECT_EQ(relating(L"IfcRelReferencedInSpatialStructure"), (std::vector<int>{40, 50}));
  // A second grid over the last two storeys: contained in the second, referred to by the third's relation.
  STPIF::Instance* second =
      ById(creator.DlgAddGridIF_Execute({ById(40), ById(50)}, GE3D::Point2d(0, 0), 0.0, L"0", L"", L"0", L"", L"H"));
  ASSERT_NE(second, nullptr);
  std::vector<std::vector<int>> referred;
  for (STPIF::Instance* relation :
       m_model->GetDataInstMgr()->FindInstances(L"IfcRelReferencedInSpatialStructure", true))
    referred.push_back(Ids(relation->GetInstances(L"RelatedElements")));
  EXPECT_EQ(referred,
            (std::vector<std::vector<int>>{{static_cast<int>(grid->GetId())},
                                           {static_cast<int>(grid->GetId()), static_cast<int>(second->GetId())}}));
}

// The axes reach 500 millimetres beyond the outermost crossing axes in the model's length unit (here the
// decimetre: 5); the typed positions are the model's lengths.
TEST_F(SpatialCreators, TheGridsOverhangIsInTheModelsLengthUnit) {
  m_model->FindInstanceById(81)->SetEnum(L"Prefix", L"DECI");
  CmdAddGrid creator;
  STPIF::Instance* grid =
      ById(creator.DlgAddGridIF_Execute({ById(30)}, GE3D::Point2d(0, 0), 0.0, L"0 40", L"A B", L"0 30", L"1 2", L"G"));
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(EndsOf(grid->GetInstances(L"VAxes")[1]), (std::vector<std::vector<double>>{{40, -5}, {40, 35}}));
}

TEST_F(SpatialCreators, TheGridAngleIsInDegreesAndABadTextWritesNothing) {
  CmdAddGrid creator;
  STPIF::Instance* grid =
      ById(creator.DlgAddGridIF_Execute({ById(40)}, GE3D::Point2d(100, 0), 90.0, L"1000", L"A", L"0", L"1", L"G"));
  ASSERT_NE(grid, nullptr);
  const std::vector<std::vector<double>> ends = EndsOf(grid->GetInstances(L"VAxes").front());
  // x = 1000 from y = -500 to 500, turned by 90 degrees about the origin (100, 0): x' = 100 - y, y' = 1000.
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_NEAR(ends[0][0], 600.0, 1e-9);
  EXPECT_NEAR(ends[0][1], 1000.0, 1e-9);
  EXPECT_NEAR(ends[1][0], -400.0, 1e-9);
  EXPECT_NEAR(ends[1][1], 1000.0, 1e-9);

  const int before = LiveCount();
  EXPECT_EQ(ErrorOf([&] {
              creator.DlgAddGridIF_Execute({ById(40)}, GE3D::Point2d(0, 0), 0.0, L"0 5000", L"A B", L"0 x", L"", L"G");
            }),
            CString(L"\"x\" is not a number."));
  EXPECT_EQ(LiveCount(), before);
}

}  // namespace

namespace {

// The grid dialog over the grid's creator lists the storeys of the model as it is now, whatever road deleted one (the
// STEP layer's mark alone, as a program's write leaves it in the building's aggregation, or the deletion routine),
// and its OK goes through the schema's check of a write: a storey deleted after it was listed is refused with the
// check's sentence, and what the creator wrote before is taken back (no grid, no axis, no relation, nothing to undo).
TEST_F(SpatialCreators, TheGridDialogListsTheStoreysAsTheModelIsNowAndItsOkRefusesOneDeletedSince) {
  const struct {
    const char* road;
    int storey;
    std::function<void(STPIF::Instance*)> remove;
    std::vector<int> listed;
  } roads[] = {
      {"the STEP layer's mark alone", 40, [](STPIF::Instance* storey) { storey->Delete(); }, {30, 50}},
      {"the deletion routine", 50, [&](STPIF::Instance* storey) { LIBIFC::DeleteInstances(m_model, {storey}); }, {30}},
  };
  CmdAddGrid creator;
  for (const auto& road : roads) {
    SCOPED_TRACE(road.road);
    road.remove(ById(road.storey));
    DlgAddGridLogic logic(&creator, 20);
    logic.FillBuildings();
    EXPECT_EQ(Ids(logic.m_storeys), road.listed);
    EXPECT_EQ(Ids(LIBIFC::LIBIFCCommon(m_model).GetBuildingStoreys(ById(20))), road.listed);
  }

  // Listed while it was live, deleted before OK: refused, nothing of the grid written.
  DlgAddGridLogic logic(&creator, 20);
  logic.ReadRemembered();
  logic.FillBuildings();
  ASSERT_EQ(Ids(logic.m_storeys), std::vector<int>{30});
  ById(30)->Delete();
  const int live = LiveCount();
  UTIL::DocUndoMgr* undo = GetActiveVelaMVDoc()->GetUndoMgr();
  const int position = undo->GetCurrent();
  EXPECT_FALSE(logic.Ok());
  ASSERT_FALSE(m_context.GetCommandPane().empty());
  const CString said = m_context.GetCommandPane().back();
  EXPECT_NE(said.Find(L"#30 (IfcBuildingStorey), which was deleted: nothing was written."), -1)
      << PLATFORM::WideToUtf8(said.View());
  EXPECT_EQ(LiveCount(), live);
  EXPECT_TRUE(m_model->GetDataInstMgr()->FindInstances(L"IfcGrid", true).empty());
  EXPECT_EQ(undo->GetCurrent(), position) << "what the creator wrote is taken back";
}

}  // namespace
