// New models of both schemas made by the creators as the creation commands make them (project, site, building,
// storey, a wall with a body contained in the storey, a grid of two U axes and one V axis): written, read back
// with the same instances and attribute texts, and answering the model queries and the conversions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Lib3d/Ge3d/Curve2d.h"
#include "LibIFC/IFCAddInstance.h"
#include "LibIFC/IfcGe3dInterop.h"
#include "LibIFC/LIBIFCCommon.h"
#include "LibStepcode/AttrAggr.h"
#include "TestSupport.h"

namespace {

using GE3D::Point2d;
using LIBIFC::IFCAddInstance;
using LIBIFCTEST::Narrow;
using STPIF::Instance;

// A placement at (x, y, z) relative to another (null: to the world), axes as the world's.
Instance* PlacementAt(IFCAddInstance& c, Instance* relativeTo, double x, double y, double z) {
  return c.AddIfcLocalPlacement(relativeTo, c.AddIfcAxis2Placement3D(x, y, z, 0, 0, 1, 1, 0, 0));
}

// The spatial structure with a wall and a grid, made through the creators and the STEP layer's setters.
void BuildModel(STPIF::STPHelper* model) {
  IFCAddInstance c(model);
  Instance* context = c.GetContext();

  Instance* millimetre = c.AddInstance(L"IfcSIUnit");
  millimetre->SetEnum(L"UnitType", L"LENGTHUNIT");
  millimetre->SetEnum(L"Prefix", L"MILLI");
  millimetre->SetEnum(L"Name", L"METRE");
  Instance* units = c.AddInstance(L"IfcUnitAssignment");
  units->GetAttrAggr(L"Units")->AddSelectValueAsInst(0, millimetre);
  Instance* project = c.AddInstance(L"IfcProject");
  project->SetStr(L"Name", L"Project");
  project->GetAttrAggr(L"RepresentationContexts")->AddValueAsInst(context);
  project->SetInstance(L"UnitsInContext", units);

  Instance* sitePlacement = PlacementAt(c, nullptr, 0, 0, 0);
  Instance* site = c.AddIfcSite(L"Site", sitePlacement);
  Instance* buildingPlacement = PlacementAt(c, sitePlacement, 0, 0, 0);
  Instance* building = c.AddIfcBuilding(L"", L"Building", L"", buildingPlacement, 0.0);
  Instance* storeyPlacement = PlacementAt(c, buildingPlacement, 0, 0, 3000);
  Instance* storey = c.AddInstance(L"IfcBuildingStorey");
  storey->SetStr(L"Name", L"Level 1");
  storey->SetInstance(L"ObjectPlacement", storeyPlacement);
  storey->SetEnum(L"CompositionType", L"ELEMENT");
  storey->SetReal(L"Elevation", 3000.0);
  c.AddIfcRelAggregates(project, {site});
  c.AddIfcRelAggregates(site, {building});
  c.AddIfcRelAggregates(building, {storey});

  // A wall of 5000 x 200 x 3000 as a rectangle extruded upwards.
  Instance* profilePlacement = c.AddInstance(L"IfcAxis2Placement2D");
  profilePlacement->SetInstance(L"Location", c.AddIfcCartesianPoint2d(2500, 100));
  Instance* profile = c.AddInstance(L"IfcRectangleProfileDef");
  profile->SetEnum(L"ProfileType", L"AREA");
  profile->SetInstance(L"Position", profilePlacement);
  profile->SetReal(L"XDim", 5000.0);
  profile->SetReal(L"YDim", 200.0);
  Instance* solid = c.AddInstance(L"IfcExtrudedAreaSolid");
  solid->SetInstance(L"SweptArea", profile);
  solid->SetInstance(L"Position", c.AddIfcAxis2Placement3D(0, 0, 0, 0, 0, 1, 1, 0, 0));
  solid->SetInstance(L"ExtrudedDirection", c.AddIfcDirection3d(0, 0, 1));
  solid->SetReal(L"Depth", 3000.0);
  Instance* body = c.AddInstance(L"IfcShapeRepresentation");
  body->SetInstance(L"ContextOfItems", context);
  body->SetStr(L"RepresentationIdentifier", L"Body");
  body->SetStr(L"RepresentationType", L"SweptSolid");
  body->GetAttrAggr(L"Items")->AddValueAsInst(solid);
  Instance* shape = c.AddInstance(L"IfcProductDefinitionShape");
  shape->GetAttrAggr(L"Representations")->AddValueAsInst(body);
  Instance* wall = c.AddInstance(L"IfcWall");
  wall->SetStr(L"Name", L"Wall");
  wall->SetInstance(L"ObjectPlacement", PlacementAt(c, storeyPlacement, 1000, 0, 0));
  wall->SetInstance(L"Representation", shape);

  Instance* a = c.AddIfcGridAxis(L"A", c.AddIfcPolylineSegment(Point2d(0, 0), Point2d(10000, 0)));
  Instance* b = c.AddIfcGridAxis(L"B", c.AddIfcPolylineSegment(Point2d(0, 5000), Point2d(10000, 5000)));
  Instance* one = c.AddIfcGridAxis(L"1", c.AddIfcPolylineSegment(Point2d(0, 0), Point2d(0, 5000)));
  Instance* grid = c.AddIfcGrid(L"Grid", {a, b}, {one});

  Instance* contents = c.AddIfcRelContainedInSpatialStructure(L"Level 1 elements", {wall, grid});
  contents->SetInstance(L"RelatingStructure", storey);
}

// The live instances by id in exchange-file form.
std::map<std::int64_t, std::string> LinesById(const STPIF::STPHelper& model) {
  std::map<std::int64_t, std::string> lines;
  for (const auto& [library, instance] : model.GetDataInstMgr()->GetInstances()) {
    if (!instance->IsDeleted()) lines.emplace(instance->GetId(), library->STEPwrite());
  }
  return lines;
}

struct PeerCase {
  const char* label;
  int schema;
  bool ownerHistoryFirst;  // the model has an owner history before the creators run
};

class PeerModels : public ::testing::TestWithParam<PeerCase> {};

TEST_P(PeerModels, WrittenReadBackAndQueried) {
  const PeerCase& c = GetParam();
  std::unique_ptr<STPIF::STPHelper> model(STPIF::STPHelper::CreateNew(c.schema, nullptr, nullptr, nullptr));
  if (c.ownerHistoryFirst) {
    Instance* person = model->CreateInstance(L"IfcPerson");
    person->SetStr(L"FamilyName", L"Architect");
    Instance* organization = model->CreateInstance(L"IfcOrganization");
    organization->SetStr(L"Name", L"Office");
    Instance* user = model->CreateInstance(L"IfcPersonAndOrganization");
    user->SetInstance(L"ThePerson", person);
    user->SetInstance(L"TheOrganization", organization);
    Instance* application = model->CreateInstance(L"IfcApplication");
    application->SetInstance(L"ApplicationDeveloper", organization);
    for (const wchar_t* text : {L"Version", L"ApplicationFullName", L"ApplicationIdentifier"}) {
      application->SetStr(text, L"Template");
    }
    Instance* history = model->CreateInstance(L"IfcOwnerHistory");
    history->SetInstance(L"OwningUser", user);
    history->SetInstance(L"OwningApplication", application);
    history->SetEnum(L"ChangeAction", L"NOCHANGE");
    history->SetInt(L"CreationDate", 1700000000);
  }
  BuildModel(model.get());
  const std::map<std::int64_t, std::string> written = LinesById(*model);

  const LIBUNITTEST::TempXdg folder("peer");
  const std::filesystem::path path = folder.Dir() / (std::string(c.label) + ".ifc");
  model->Write(CString(path.string()).GetString(), true);
  // For checks by hand with other readers: KESTREL_PEER_FILES names a folder that keeps a copy.
  if (const char* keep = std::getenv("KESTREL_PEER_FILES")) {
    std::filesystem::copy_file(path, std::filesystem::path(keep) / path.filename(),
                               std::filesystem::copy_options::overwrite_existing);
  }

  const auto reread = LIBIFCTEST::Open(path);
  EXPECT_EQ(reread->GetReadSeverity(), 3)
      << Narrow(reread->GetReadMessages().empty() ? CString() : reread->GetReadMessages()[0]);
  EXPECT_EQ(LinesById(*reread), written);
  // Every instance that refers to an owner history refers to one history.
  EXPECT_EQ(reread->GetDataInstMgr()->FindInstances(L"IfcOwnerHistory", false).size(), 1u);

  LIBIFC::LIBIFCCommon common(reread.get());
  const auto buildings = common.GetBuildings();
  ASSERT_EQ(buildings.size(), 1u);
  ASSERT_EQ(buildings[0]->m_storeyProducts.size(), 1u);
  std::vector<std::string> products;
  for (const Instance* product : buildings[0]->m_storeyProducts[0]->m_products) {
    products.push_back(Narrow(product->GetEntName()) + " " + Narrow(product->GetStr(L"Name")));
  }
  EXPECT_EQ(products, (std::vector<std::string>{"IfcGrid Grid", "IfcWall Wall"}));
  const Instance* wall = buildings[0]->m_storeyProducts[0]->m_products[1];
  const std::vector<Instance*> items = common.GetBodyRepresentationItems(wall);
  ASSERT_EQ(items.size(), 1u);
  // The wall stands 1000 along x on the storey at 3000.
  const GE3D::Matrix3d placement = common.GetMatrix3d(wall->GetInstance(L"ObjectPlacement"));
  EXPECT_DOUBLE_EQ(placement.entry[0][3], 1000.0);
  EXPECT_DOUBLE_EQ(placement.entry[2][3], 3000.0);
  const LIBIFC::IfcGe3dInterop interop(&common);
  const std::vector<GE3D::Curve2d*> outline = interop.GetGeometory2d(items[0]->GetInstance(L"SweptArea"));
  EXPECT_EQ(outline.size(), 1u);
  for (GE3D::Curve2d* curve : outline) delete curve;
}

INSTANTIATE_TEST_SUITE_P(Cases, PeerModels,
                         ::testing::Values(PeerCase{"ifc2x3", 1, true}, PeerCase{"ifc4_without_history", 2, false}),
                         [](const ::testing::TestParamInfo<PeerCase>& info) { return std::string(info.param.label); });

}  // namespace
