// Plan and elevation views of a small model (two storeys with a wall each; a grid without placement on the
// ground storey, a placed and turned one on the upper storey): the meshes a view copies or draws for itself are
// shown in that view only and go with it; a plan draws the storey's grids at its height; nothing of it is
// recorded for undo.
//
// The expected pictures are made again with
//   KESTREL_UPDATE_SCREENSHOTS=1 build/test/App/Shell/AppShellTests --gtest_filter='DerivedViews.*'
// (run from any folder, under scripts/test's environment and display; look at the pictures before committing them).
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <set>
#include <utility>

#include "App/CtIfcInstComboBox.h"
#include "App/DlgAddGrid.h"
#include "App/DlgAddPlan.h"
#include "App/DlgAddSection.h"
#include "App/TreeNodeView.h"
#include "App/TreeNodeViewGroup.h"
#include "App/VelaApp.h"
#include "App/VelaAux.h"
#include "App/VelaCommandViewCreate.h"
#include "App/VelaCommandViewView.h"
#include "App/VelaDbDatabaseA.h"
#include "App/VelaDbDatabaseIfc.h"
#include "App/VelaDbDocument.h"
#include "App/VelaException.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaMVDoc.h"
#include "App/VelaMVMainFrm.h"
#include "App/VelaMVView3D.h"
#include "App/VelaMVViewElevation.h"
#include "App/VelaMVViewPlan.h"
#include "App/VelaViewAccess.h"
#include "Lib3d/Base/Exception.h"
#include "Lib3d/Ge3d/Curve3d.h"
#include "Lib3d/Ge3d/Extent3d.h"
#include "Lib3d/Ge3d/TextOutline.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Util/DocUndoMgr.h"
#include "LibDlg/DlgCommon.h"
#include "LibGL/ClipPlaneMgr.h"
#include "LibGL/Config.h"
#include "LibGL/Facet.h"
#include "LibGL/GLTransform.h"
#include "LibGL/GLView3d.h"
#include "LibGL/GLView3dImp.h"
#include "LibGL/GLViewPortA.h"
#include "LibGL/GLViewPortIso.h"
#include "LibGL/GLViewPortParse.h"
#include "LibGL/LineSegs.h"
#include "LibGL/Model.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/SysValHelper.h"
#include "LibGlobal/SysValInt.h"
#include "LibMfc/MFCChildFrame.h"
#include "LibMfc/Testing/UiTesting.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/TextConv.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"
#include "LibUnitTest/Prerequisite.h"
#include "ShellTestSupport.h"
#include "Solid/FaceA.h"
#include "Solid/SolidA.h"

namespace SHELLTEST {
namespace {

// The fixture's instances.
constexpr int kGround = 20;
constexpr int kUpper = 30;
constexpr int kGrid = 60;        // no placement, on the ground storey
constexpr int kPlacedGrid = 70;  // at (1000, 2000, 3000) turned 30 degrees, on the upper storey
constexpr int kAxis1 = 53;       // U axis of the grid, (0, 0) to (0, 10000)
constexpr int kAxisP = 88;       // U axis of the placed grid, (0, 0) to (0, 5000) in the grid
constexpr int kAxisW = 76;       // W axis of the grid
constexpr int kAxisO = 77;       // an axis no grid holds, along axis 1
constexpr int kWall = 46;

GE3D::Matrix3d At(double z) {
  GE3D::Matrix3d frame;
  frame.setOrigin(GE3D::Point3d(0, 0, z));
  return frame;
}

std::string Expected(const char* name) {
  return (std::filesystem::path(KESTREL_TEST_DATA_DIR) / "screens" / name).string();
}

// A mesh of neither kind a view can copy.
class OtherMesh : public GL3D::MeshA {
 public:
  OtherMesh() : GL3D::MeshA(nullptr) {}
};

class DerivedViews : public AppWindowTest {
 protected:
  void SetUp() override {
    AppWindowTest::SetUp();
    m_info = GLOBAL::SysValHelper::GetBool(L"TextOpenGLInfoDisplay");
    GLOBAL::SysValHelper::SetBool(L"TextOpenGLInfoDisplay", false);
    m_doc = App().OnFileOpen(Model());
    ASSERT_NE(m_doc, nullptr);
    m_view = View3DOf(m_doc);
    ASSERT_NE(m_view, nullptr);
    ASSERT_TRUE(WaitForFrame(m_view));
  }
  // The model the test opens.
  virtual CString Model() { return Fixture("views.ifc"); }
  void TearDown() override {
    GLOBAL::SysValHelper::SetBool(L"TextOpenGLInfoDisplay", m_info);
    AppWindowTest::TearDown();
  }

  STPIF::Instance* InstanceById(int id) {
    auto* database = dynamic_cast<VelaDbDatabaseIfc*>(m_doc->m_velaDocument->FindDatabase());
    return database ? database->m_stp->FindInstanceById(id) : nullptr;
  }
  // The undeleted meshes of the display model whose source is the instance.
  std::vector<GL3D::MeshA*> MeshesOf(int id) {
    std::vector<GL3D::MeshA*> meshes;
    for (GL3D::MeshA* mesh : m_doc->GetModel()->GetMeshes()) {
      if (!mesh->IsDeleted() && mesh->m_parent == InstanceById(id)) meshes.push_back(mesh);
    }
    return meshes;
  }
  // A plan view as the plan command makes it: projection, work frame, clip frames, then the grids of the storey.
  VelaMVViewPlan* OpenPlan(const CString& title, double z, int storey, std::vector<GL3D::MeshA*>* copies = nullptr) {
    auto* plan = dynamic_cast<VelaMVViewPlan*>(CreateNewView(VelaApp::kTemplatePlan, title));
    EXPECT_NE(plan, nullptr);
    if (!plan) return nullptr;
    EXPECT_TRUE(WaitForFrame(plan));
    plan->SetProjection(1);
    plan->SetSectionMatrix(At(z));
    GE3D::Matrix3d lower = At(z - 200);
    lower.setCoordSystem(GE3D::Point3d(0, 0, z - 200), GE3D::Vector3d(1, 0, 0), GE3D::Vector3d(0, -1, 0),
                         GE3D::Vector3d(0, 0, -1));
    plan->SetClipPlanes({At(z + 1200), lower});
    std::vector<GL3D::MeshA*> made = plan->AddGridLines(storey);
    if (copies) *copies = made;
    return plan;
  }
  // An elevation view as the elevation command makes it, on the vertical plane through the point along the
  // direction, looking at the plane's front.
  VelaMVViewElevation* OpenElevation(const CString& title, GE3D::Point3d at, GE3D::Vector3d along, int axis) {
    auto* elevation = dynamic_cast<VelaMVViewElevation*>(CreateNewView(VelaApp::kTemplateElevation, title));
    EXPECT_NE(elevation, nullptr);
    if (!elevation) return nullptr;
    EXPECT_TRUE(WaitForFrame(elevation));
    along.normalize();
    GE3D::Matrix3d frame;
    frame.setCoordSystem(at, along, GE3D::Vector3d(0, 0, 1), GE3D::Vector3d(along.y, -along.x, 0));
    elevation->SetProjection(1);
    elevation->SetSectionMatrix(frame);
    elevation->SetClipPlanes({frame});
    elevation->VelaMVViewSectionIF_AddAids(axis);
    return elevation;
  }
  // The view's own line meshes.
  size_t OwnLineMeshes(const VelaMVView3D* view) {
    const auto it = m_doc->GetViewMeshLists().find(view);
    return it == m_doc->GetViewMeshLists().end() ? 0 : it->second.LineSegs.size();
  }
  // The document's one group of the class; null when there is not exactly one.
  template <class Group>
  UTIL::TreeNode* GroupOf() {
    std::vector<UTIL::TreeNode*> groups;
    CollectViewGroups<Group>(m_doc->m_velaDocument->GetDatabase()->GetRootNode(), groups);
    return groups.size() == 1 ? groups.front() : nullptr;
  }
  // The view nodes under the document's one group of the class (not those of closed views).
  template <class Group>
  std::vector<TreeNodeView*> NodesOf() {
    std::vector<TreeNodeView*> nodes;
    UTIL::TreeNode* group = GroupOf<Group>();
    if (!group) return nodes;
    for (UTIL::TreeNode* child : group->GetChildren()) {
      auto* node = dynamic_cast<TreeNodeView*>(child);
      if (node && !node->IsDeleted()) nodes.push_back(node);
    }
    return nodes;
  }
  // The text of the VelaException the call throws; empty when it throws none.
  static CString Refusal(const std::function<void()>& call) {
    try {
      call();
    } catch (const VelaException& error) {
      return error.GetMessage();
    }
    return CString();
  }
  void Close(VelaMVView3D* view) {
    wxWeakRef<wxWindow> frame = view->GetChildFrame();
    frame->Close(true);
    ASSERT_TRUE(MFCTESTING::PumpUntil([&] { return !frame; }));
  }

  // Whether every corner of every mesh the view shows (its model with its own aids, the caps, the labels) projects
  // into the view port: nothing the view draws is cut off.
  static ::testing::AssertionResult AllInSight(VelaMVView3D* view) {
    GL3D::GLView3d* engine = view->GetEngine();
    GL3D::GLViewPortA* port = engine->GetCurrentViewPort();
    if (!port || !view->GLView3dIF_MakeCurrent()) return ::testing::AssertionFailure() << "no view port";
    view->GLView3dIF_GetModel();  // the view's own meshes shown, as when it draws
    const GL3D::GLTransform transform(port);
    int x = 0, y = 0, w = 0, h = 0;
    port->GetDim(x, y, w, h);
    size_t corners = 0;
    for (int group = 0; group < 4; ++group) {
      for (GL3D::Model* model : engine->GetImp().GLViewPortAIF_GetModels(group)) {
        for (GL3D::MeshA* mesh : model->GetMeshes()) {
          if (!mesh->IsShown() || !mesh->m_extent.IsValid()) continue;
          for (const GE3D::Point3d& corner : mesh->m_extent.GetCornerPts()) {
            const GE3D::Point3d at = transform._ObjectToWindow(corner);
            ++corners;
            if (at.x < x - 2 || at.x > x + w + 2 || at.y < y - 2 || at.y > y + h + 2)
              return ::testing::AssertionFailure()
                     << "a corner at (" << at.x << ", " << at.y << ") outside the port " << w << " x " << h;
          }
        }
      }
    }
    if (corners == 0) return ::testing::AssertionFailure() << "nothing drawn";
    return ::testing::AssertionSuccess();
  }

  VelaMVDoc* m_doc = nullptr;
  VelaMVView3D* m_view = nullptr;
  bool m_info = false;
};

// A copied facet and line mesh and a drawn polyline are the view's own: shown when it draws, hidden when another
// view draws, marked deleted when it closes; another kind of mesh is refused.
TEST_F(DerivedViews, AViewsOwnMeshesShowInItOnlyAndGoWithIt) {
  auto* plan = dynamic_cast<VelaMVViewPlan*>(CreateNewView(VelaApp::kTemplatePlan, L"Own meshes"));
  ASSERT_NE(plan, nullptr);
  ASSERT_TRUE(WaitForFrame(plan));
  GL3D::Facet* facet = m_doc->GetModel()->m_facets.front();
  GL3D::LineSegs* lines = m_doc->GetModel()->m_lineSegs.front();
  const size_t units = m_doc->GetUndoMgr()->GetUnits().size();
  std::vector<GL3D::MeshA*> own;
  {
    UTIL::DocUndoMgr::DisableScope noUndo(*m_doc->GetUndoMgr());
    own = {plan->CopyViewMesh(facet), plan->CopyViewMesh(lines),
           plan->AddViewPolyline({GE3D::Point3d(0, 0, 0), GE3D::Point3d(1000, 0, 0), GE3D::Point3d(1000, 1000, 0)})};
  }
  EXPECT_NE(dynamic_cast<GL3D::Facet*>(own[0]), nullptr);
  EXPECT_NE(dynamic_cast<GL3D::LineSegs*>(own[1]), nullptr);
  EXPECT_EQ(own[0]->m_parent, facet->m_parent) << "a copy keeps the source's fields";
  EXPECT_EQ(own[2]->m_extent.m_maxX, 1000.0);
  OtherMesh other;
  EXPECT_THROW(plan->CopyViewMesh(&other), EXCEPTION::ExceptionAssert);
  ASSERT_EQ(m_doc->GetViewMeshLists().count(plan), 1u);
  EXPECT_EQ(m_doc->GetViewMeshLists().at(plan).Facets.size(), 1u) << "nothing registered for the refused mesh";
  EXPECT_EQ(m_doc->GetViewMeshLists().at(plan).LineSegs.size(), 2u);

  m_view->ShowOwnMeshesOnly();
  for (const GL3D::MeshA* mesh : own) EXPECT_FALSE(mesh->IsVisible()) << "hidden when the 3D view draws";
  plan->ShowOwnMeshesOnly();
  for (const GL3D::MeshA* mesh : own) EXPECT_TRUE(mesh->IsVisible()) << "shown when the plan draws";
  Close(plan);
  for (const GL3D::MeshA* mesh : own) EXPECT_TRUE(mesh->IsDeleted()) << "gone with the view";
  EXPECT_FALSE(facet->IsDeleted());
  EXPECT_EQ(m_doc->GetUndoMgr()->GetUnits().size(), units);
}

// A plan draws its storey's grids at the plan height: copies of every undeleted mesh of the grid, moved up by the
// plan height less the grid's own height (their x and y stay), shown in the plan only and leading to a planar
// solid of the axis curves placed as the meshes are; nothing is recorded for undo and the model stays unmodified.
TEST_F(DerivedViews, APlanDrawsItsStoreysGridsAtThePlanHeight) {
  struct Case {
    const wchar_t* title;
    int storey;
    int grid;
    double z;            // the plan height
    double gridZ;        // the grid's own height
    GE3D::Point3d axis;  // where an axis end of the grid lies (in x and y)
  };
  const Case cases[] = {
      {L"Ground plan", kGround, kGrid, 1000.0, 0.0, GE3D::Point3d(0, 10000, 0)},
      {L"Upper plan", kUpper, kPlacedGrid, 4000.0, 3000.0,
       GE3D::Point3d(1000 - 5000 * 0.5, 2000 + 5000 * std::sqrt(3.0) / 2, 0)},
  };
  const size_t units = m_doc->GetUndoMgr()->GetUnits().size();
  for (const Case& c : cases) {
    SCOPED_TRACE(PLATFORM::WideToUtf8(c.title));
    const std::vector<GL3D::MeshA*> originals = MeshesOf(c.grid);
    ASSERT_FALSE(originals.empty());
    std::vector<GL3D::MeshA*> copies;
    VelaMVViewPlan* plan = OpenPlan(c.title, c.z, c.storey, &copies);
    ASSERT_NE(plan, nullptr);
    ASSERT_EQ(copies.size(), originals.size());
    ASSERT_NE(copies.front()->m_parent, nullptr) << "the grid's solid";
    auto* solid = dynamic_cast<LIBSOLIDIF::SolidA*>(copies.front()->m_parent);
    ASSERT_NE(solid, nullptr);
    const std::vector<ABSTRUCT::OBJECT*> guides = plan->GLView3dIF_GetGuideCurves();
    EXPECT_NE(std::find(guides.begin(), guides.end(), solid), guides.end()) << "offered to object snap";
    for (size_t i = 0; i < copies.size(); ++i) {
      const GL3D::MeshA* copy = copies[i];
      const GL3D::MeshA* original = originals[i];
      EXPECT_EQ(copy->m_parent, solid);
      EXPECT_NEAR(copy->m_extent.m_minZ, original->m_extent.m_minZ + c.z - c.gridZ, 1e-3);
      EXPECT_NEAR(copy->m_extent.m_minX, original->m_extent.m_minX, 1e-3);
      EXPECT_NEAR(copy->m_extent.m_maxY, original->m_extent.m_maxY, 1e-3);
      if (const auto* facet = dynamic_cast<const GL3D::Facet*>(copy)) {
        for (const GL3D::Triangle& triangle : facet->GetPlacedTriangles()) {
          for (const GE3D::Point3d& corner : triangle) EXPECT_NEAR(corner.z, c.z, 1e-3) << "placed at the plan height";
        }
      }
    }
    // The solid's curves lie where the grid's meshes are, at the plan height.
    bool axisFound = false;
    for (const LIBSOLIDIF::FaceA* face : solid->GetFaces()) {
      for (const GE3D::Curve3d* curve : face->GetCurves()) {
        std::vector<GE3D::Point3d> ends;
        curve->GetEndPt(ends);
        for (const GE3D::Point3d& end : ends) {
          EXPECT_NEAR(end.z, c.z, 1e-3);
          if (std::hypot(end.x - c.axis.x, end.y - c.axis.y) < 1e-3) axisFound = true;
        }
      }
    }
    EXPECT_TRUE(axisFound) << "an axis end of the solid where the grid draws it";

    m_view->ShowOwnMeshesOnly();
    for (const GL3D::MeshA* copy : copies) EXPECT_FALSE(copy->IsVisible()) << "not in the 3D view";
    plan->ShowOwnMeshesOnly();
    for (const GL3D::MeshA* copy : copies) EXPECT_TRUE(copy->IsVisible());
    for (const GL3D::MeshA* original : originals)
      EXPECT_FALSE(original->IsVisible()) << "the grid itself not in the plan";
  }
  EXPECT_EQ(m_doc->GetUndoMgr()->GetUnits().size(), units);
  EXPECT_FALSE(m_doc->IsModified());
}

// A model whose upper storey's grid is placed on the storey (its placement relative to the storey's) but contained
// in the building.
class DerivedViewsGridOnStorey : public DerivedViews {
 protected:
  CString Model() override { return Fixture("views_grid_on_storey.ifc"); }
};

// A plan draws the grids placed on its storey as well as those it holds: the upper plan at 4000 shows copies of
// the grid placed on the upper storey, lifted from the storey's 3000 to the plan height; the ground plan shows its
// own grid and that one too, which its building holds.
TEST_F(DerivedViewsGridOnStorey, APlanDrawsTheGridsPlacedOnItsStorey) {
  const std::vector<GL3D::MeshA*> originals = MeshesOf(kPlacedGrid);
  ASSERT_FALSE(originals.empty()) << "the grid is meshed (its 3D view shows it)";
  std::vector<GL3D::MeshA*> copies;
  ASSERT_NE(OpenPlan(L"Upper plan", 4000.0, kUpper, &copies), nullptr);
  ASSERT_EQ(copies.size(), originals.size());
  for (size_t i = 0; i < copies.size(); ++i) {
    EXPECT_NEAR(copies[i]->m_extent.m_minZ, originals[i]->m_extent.m_minZ + 1000.0, 1e-3);
    if (const auto* facet = dynamic_cast<const GL3D::Facet*>(copies[i])) {
      for (const GL3D::Triangle& triangle : facet->GetPlacedTriangles()) {
        for (const GE3D::Point3d& corner : triangle) EXPECT_NEAR(corner.z, 4000.0, 1e-3);
      }
    }
  }
  std::vector<GL3D::MeshA*> groundCopies;
  ASSERT_NE(OpenPlan(L"Ground plan", 1000.0, kGround, &groundCopies), nullptr);
  EXPECT_EQ(groundCopies.size(), MeshesOf(kGrid).size() + originals.size()) << "its own grid and the building's";
  EXPECT_FALSE(m_doc->IsModified());
}

class DerivedViewsGridInBuilding : public DerivedViews {
 protected:
  CString Model() override { return Fixture("views_grid_in_building.ifc"); }
};

// A grid the building holds, placed from the building's placement as the storeys are, is drawn in the plan of
// every storey of the building, at each plan's height (its own height is 0).
TEST_F(DerivedViewsGridInBuilding, EveryStoreysPlanDrawsTheBuildingsGridsAtItsHeight) {
  const std::vector<GL3D::MeshA*> originals = MeshesOf(kPlacedGrid);
  ASSERT_FALSE(originals.empty()) << "the grid is meshed (its 3D view shows it)";
  const struct {
    const wchar_t* title;
    int storey;
    double z;
    size_t own;  // the meshes of the storey's own grids
  } plans[] = {{L"Upper plan", kUpper, 4000.0, 0}, {L"Ground plan", kGround, 1000.0, MeshesOf(kGrid).size()}};
  for (const auto& plan : plans) {
    SCOPED_TRACE(PLATFORM::WideToUtf8(plan.title));
    std::vector<GL3D::MeshA*> copies;
    ASSERT_NE(OpenPlan(plan.title, plan.z, plan.storey, &copies), nullptr);
    ASSERT_EQ(copies.size(), plan.own + originals.size());
    size_t lifted = 0;
    for (const GL3D::MeshA* copy : copies) {
      const auto* facet = dynamic_cast<const GL3D::Facet*>(copy);
      if (!facet) continue;
      for (const GL3D::Triangle& triangle : facet->GetPlacedTriangles()) {
        for (const GE3D::Point3d& corner : triangle) EXPECT_NEAR(corner.z, plan.z, 1e-3);
      }
      ++lifted;
    }
    EXPECT_GT(lifted, 0u);
  }
  EXPECT_FALSE(m_doc->IsModified());
}

// A storey id that names nothing, or a storey without grids, adds nothing and raises nothing; a grid without solid
// still gets its copies, with no source; two plans of one storey each have their own copies.
TEST_F(DerivedViews, APlanOfNoStoreyOrAGridWithoutSolid) {
  std::vector<GL3D::MeshA*> copies;
  ASSERT_NE(OpenPlan(L"Nothing", 0.0, 999999, &copies), nullptr);
  EXPECT_TRUE(copies.empty());
  ASSERT_NE(OpenPlan(L"Not a storey", 0.0, 46, &copies), nullptr);
  EXPECT_TRUE(copies.empty());

  auto* rep = dynamic_cast<VelaAuxIfcRep*>(InstanceById(kGrid)->GetAuxData());
  ASSERT_NE(rep, nullptr);
  LIBSOLIDIF::SolidA* solid = rep->m_solid;
  rep->m_solid = nullptr;
  ASSERT_NE(OpenPlan(L"No solid", 0.0, kGround, &copies), nullptr);
  rep->m_solid = solid;
  ASSERT_FALSE(copies.empty());
  for (const GL3D::MeshA* copy : copies) EXPECT_EQ(copy->m_parent, nullptr);

  std::vector<GL3D::MeshA*> again;
  ASSERT_NE(OpenPlan(L"No solid", 0.0, kGround, &again), nullptr);
  ASSERT_EQ(again.size(), copies.size());
  EXPECT_NE(again.front(), copies.front());
}

// An elevation on the plane 500 beside axis 1 (x = 500, looking along -x): a level line per storey reaching 6000
// beyond the model, and a grid line per crossing V axis from 3500 above the model to 3500 below it, shortened by
// the tag radius 400 at each end, with two tag circles and two tags for a tagged axis, none for the untagged one,
// slanting for the slanting axis S; a facet over all of them whose solid snaps.
TEST_F(DerivedViews, AnElevationDrawsLevelLinesAndTheCrossingGridAxes) {
  const size_t units = m_doc->GetUndoMgr()->GetUnits().size();
  VelaMVViewElevation* elevation = OpenElevation(L"Axis 1", GE3D::Point3d(500, 0, 0), GE3D::Vector3d(0, 1, 0), kAxis1);
  ASSERT_NE(elevation, nullptr);
  const GE3D::Extent3d box = elevation->GetVisibleExtent();
  EXPECT_EQ(box.m_minZ, 0.0);
  EXPECT_EQ(box.m_maxZ, 6000.0) << "the walls only: the grids' own meshes are the 3D view's";
  const std::vector<GE3D::Line3d>& lines = elevation->GetLines();
  ASSERT_EQ(lines.size(), 5u) << "two level lines and three grid lines";
  struct Expected {
    GE3D::Point3d from;
    GE3D::Point3d to;
  };
  const double slant = 2000 / std::hypot(2000.0, 8000.0);  // the slanting axis' rise per unit along the plane
  const Expected expected[] = {
      {GE3D::Point3d(500, -6000, 0), GE3D::Point3d(500, 6200, 0)},
      {GE3D::Point3d(500, -6000, 3000), GE3D::Point3d(500, 6200, 3000)},
      {GE3D::Point3d(500, 1000, 9500), GE3D::Point3d(500, 1000, -3500)},
      {GE3D::Point3d(500, 8000, 9500), GE3D::Point3d(500, 8000, -3500)},
      {GE3D::Point3d(500, 4000 - slant * 3500, 6000 + 4 * slant * 3500),
       GE3D::Point3d(500, 6000 + slant * 3500, -4 * slant * 3500)},
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_LT(lines[i].m_pt1.distanceTo(expected[i].from), 1e-6);
    EXPECT_LT(lines[i].m_pt2.distanceTo(expected[i].to), 1e-6);
  }
  // Level lines 2, grid lines 3, circles and tags 2 each for A and S.
  EXPECT_EQ(OwnLineMeshes(elevation), 2u + 3u + 4u + 4u);
  EXPECT_FALSE(elevation->GetTexts().empty()) << "the storeys' names and levels";
  const GE3D::Extent2d& extent = elevation->GetPlaneExtent();
  EXPECT_NEAR(extent.m_minX, -6000, 1e-6);
  EXPECT_NEAR(extent.m_maxY, 9100, 1e-6) << "the shortened top of the grid lines";
  EXPECT_NEAR(extent.m_minY, -3100, 1e-6);
  ASSERT_NE(elevation->GetExtentFacet(), nullptr);
  auto* solid = dynamic_cast<LIBSOLIDIF::SolidA*>(elevation->GetExtentFacet()->m_parent);
  ASSERT_NE(solid, nullptr);
  const std::vector<ABSTRUCT::OBJECT*> guides = elevation->GLView3dIF_GetGuideCurves();
  EXPECT_NE(std::find(guides.begin(), guides.end(), solid), guides.end());
  ASSERT_EQ(solid->GetFaces().size(), 1u);
  EXPECT_EQ(solid->GetFaces().front()->GetCurves().size(), lines.size());

  m_view->ShowOwnMeshesOnly();
  EXPECT_FALSE(elevation->GetExtentFacet()->IsVisible());
  elevation->ShowOwnMeshesOnly();
  EXPECT_TRUE(elevation->GetExtentFacet()->IsVisible());
  EXPECT_EQ(m_doc->GetUndoMgr()->GetUnits().size(), units) << "no undo step";
  EXPECT_FALSE(m_doc->IsModified());
  GL3D::Facet* facet = elevation->GetExtentFacet();
  Close(elevation);
  EXPECT_TRUE(facet->IsDeleted());
}

// The aids in other settings: the placed, turned grid's crossing axis stands where the grid draws it; a W axis
// gets level lines only; two storeys at one level give two coincident level lines with their own labels; with
// every facet hidden nothing is drawn.
TEST_F(DerivedViews, AnElevationOfAPlacedGridAWAxisOneLevelOrNothingShown) {
  // Axis P runs from (1000, 2000) along (-sin 30, cos 30); Q crosses it 1000 along.
  const GE3D::Vector3d p(-0.5, std::sqrt(3.0) / 2, 0);
  VelaMVViewElevation* placed = OpenElevation(L"Axis P", GE3D::Point3d(1000, 2000, 0), p, kAxisP);
  ASSERT_NE(placed, nullptr);
  ASSERT_EQ(placed->GetLines().size(), 3u);
  const GE3D::Line3d& q = placed->GetLines().back();
  for (const GE3D::Point3d& end : {q.m_pt1, q.m_pt2}) {
    EXPECT_NEAR(end.x, 1000 + 1000 * p.x, 1e-6);
    EXPECT_NEAR(end.y, 2000 + 1000 * p.y, 1e-6);
  }

  VelaMVViewElevation* w = OpenElevation(L"Axis W", GE3D::Point3d(0, 0, 0), GE3D::Vector3d(6000, 10000, 0), kAxisW);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetLines().size(), 2u) << "the level lines only";
  EXPECT_NE(w->GetExtentFacet(), nullptr);

  STPIF::Instance* upper = InstanceById(kUpper);
  STPIF::Instance* upperPlacement = upper->GetInstance(L"ObjectPlacement");
  upper->SetInstance(L"ObjectPlacement", InstanceById(kGround)->GetInstance(L"ObjectPlacement"));
  VelaMVViewElevation* level = OpenElevation(L"One level", GE3D::Point3d(500, 0, 0), GE3D::Vector3d(0, 1, 0), kAxis1);
  upper->SetInstance(L"ObjectPlacement", upperPlacement);
  ASSERT_NE(level, nullptr);
  ASSERT_EQ(level->GetLines().size(), 5u);
  EXPECT_LT(level->GetLines()[0].m_pt1.distanceTo(level->GetLines()[1].m_pt1), 1e-6);
  EXPECT_LT(level->GetLines()[0].m_pt2.distanceTo(level->GetLines()[1].m_pt2), 1e-6);
  EXPECT_EQ(level->GetTexts().size(), w->GetTexts().size()) << "each line its name and level";

  for (GL3D::Facet* facet : m_doc->GetModel()->m_facets) facet->SetVisible(false);
  VelaMVViewElevation* hidden = OpenElevation(L"Hidden", GE3D::Point3d(500, 0, 0), GE3D::Vector3d(0, 1, 0), kAxis1);
  ASSERT_NE(hidden, nullptr);
  EXPECT_TRUE(hidden->GetLines().empty());
  EXPECT_EQ(OwnLineMeshes(hidden), 0u);
  EXPECT_EQ(hidden->GetExtentFacet(), nullptr);
  EXPECT_TRUE(hidden->GetTexts().empty());
}

// The axes that cross an axis: a U axis' grid's V axes and a V axis' U axes; none for a W axis or an axis that no
// grid holds, whose elevation has its level lines only and its frame from the axis' own curve.
TEST_F(DerivedViews, TheAxesThatCrossAnAxisAreThoseOfTheOtherDirectionOfItsGrid) {
  struct Case {
    int axis;
    std::vector<int> crossing;
  };
  const Case cases[] = {
      {kAxis1, {64, 68, 74}}, {64, {kAxis1, 57}}, {kAxisP, {92}}, {92, {kAxisP}}, {kAxisW, {}}, {kAxisO, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.axis);
    std::vector<int> ids;
    for (const STPIF::Instance* axis : FindOtherGridAxes(c.axis)) ids.push_back(static_cast<int>(axis->GetId()));
    EXPECT_EQ(ids, c.crossing);
  }
  CreateElevationViewAndAddTreeNode elevations;
  const GE3D::Matrix3d frame = elevations.GetAxisFrame(kAxisO, 500.0, true, false);
  EXPECT_LT(frame.getOrigin().distanceTo(GE3D::Point3d(500, 0, 0)), 1e-9);
  elevations.DlgAddPlanIF_Execute(L"IfcGridAxis(#77) O", false, kAxisO, 0.0, kAxisO, 500.0, false, kAxisO, 0.0, false,
                                  true);
  ASSERT_EQ(NodesOf<TreeNodeViewGroupElevation>().size(), 1u);
  auto* orphan = dynamic_cast<VelaMVViewElevation*>(NodesOf<TreeNodeViewGroupElevation>().front()->GetView());
  ASSERT_NE(orphan, nullptr);
  EXPECT_EQ(orphan->GetLines().size(), 2u) << "the level lines only";
}

// An axis whose curve is not one curve fails "curves.size() == 1".
TEST_F(DerivedViews, AnElevationOnAnAxisOfTwoCurvesFails) {
  // A profile with a void (#107) converts to two curves.
  InstanceById(kAxis1)->SetInstance(L"AxisCurve", InstanceById(107));
  auto* elevation = dynamic_cast<VelaMVViewElevation*>(CreateNewView(VelaApp::kTemplateElevation, L"Two curves"));
  ASSERT_NE(elevation, nullptr);
  ASSERT_TRUE(WaitForFrame(elevation));
  EXPECT_THROW(elevation->VelaMVViewSectionIF_AddAids(kAxis1), EXCEPTION::ExceptionAssert);
  m_doc->Modify(false);
}

// One storey and no crossing axis: a level line without height to span a facet; the view has its line and
// labels and no extent facet.
TEST_F(DerivedViews, AnElevationOfOneStoreyWithoutCrossingAxesHasNoExtentFacet) {
  m_doc = App().OnFileOpen(Fixture("views_one_storey.ifc"));
  ASSERT_NE(m_doc, nullptr);
  m_view = View3DOf(m_doc);
  ASSERT_TRUE(WaitForFrame(m_view));
  VelaMVViewElevation* elevation =
      OpenElevation(L"One storey", GE3D::Point3d(500, 0, 0), GE3D::Vector3d(0, 1, 0), kAxis1);
  ASSERT_NE(elevation, nullptr);
  EXPECT_EQ(elevation->GetLines().size(), 1u);
  EXPECT_EQ(elevation->GetPlaneExtent().GetHeight(), 0.0);
  EXPECT_EQ(elevation->GetExtentFacet(), nullptr);
  EXPECT_FALSE(elevation->GetTexts().empty());
}

// The plan worker: the dialog's defaults on one storey make a view with the upper and the lower plane (facing
// down) and a node under the plans; an upper plane more than 1200 below the work plane is refused; without clip
// planes nothing is compared; two plans of one storey are two views and two nodes of one caption; a storey id
// that names nothing is refused. No undo step, the model unmodified.
TEST_F(DerivedViews, ThePlanWorkerChecksThePlanesOpensTheViewAndAddsItsNode) {
  CreatePlanViewAndAddTreeNode worker;
  const size_t units = m_doc->GetUndoMgr()->GetUnits().size();
  struct Case {
    const char* what;
    bool upperOn;
    int upper;
    int work;
    bool lowerOn;
    const wchar_t* refusal;  // null: the view opens
    size_t frames;
  };
  const Case cases[] = {
      {"defaults on one storey", true, kUpper, kUpper, true, nullptr, 2},
      {"upper 1800 below the work plane", true, kGround, kUpper, true,
       L"Upper clipping plane >= Work plane >= Lower clipping plane", 0},
      {"no clip planes", false, kGround, kUpper, false, nullptr, 0},
      {"the same storey again", true, kUpper, kUpper, true, nullptr, 2},
      {"no storey", true, kUpper, 999999, true, L"There's no IfcBuildingStorey(#999999).", 0},
  };
  size_t opened = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t views = m_doc->GetViewsVector().size();
    const CString refusal = Refusal([&] {
      worker.DlgAddPlanIF_Execute(L"IfcBuildingStorey(#30) Upper", c.upperOn, c.upper, 1200.0, c.work, 0.0, c.lowerOn,
                                  c.work, -200.0, false, true);
    });
    if (c.refusal) {
      EXPECT_EQ(refusal, CString(c.refusal));
      EXPECT_EQ(m_doc->GetViewsVector().size(), views) << "no view";
      continue;
    }
    EXPECT_EQ(refusal, CString());
    ++opened;
    ASSERT_EQ(NodesOf<TreeNodeViewGroupPlan>().size(), opened);
    TreeNodeView* node = NodesOf<TreeNodeViewGroupPlan>().back();
    EXPECT_EQ(node->m_name, CString(L"IfcBuildingStorey(#30) Upper"));
    auto* plan = dynamic_cast<VelaMVViewPlan*>(node->GetView());
    ASSERT_NE(plan, nullptr);
    EXPECT_NEAR(plan->GetPlanHeight(), 3000.0, 1e-9);
    const std::vector<GE3D::Matrix3d>& frames = plan->GetClipPlaneFrames();
    ASSERT_EQ(frames.size(), c.frames);
    if (c.frames == 2) {
      EXPECT_NEAR(frames[0].getOrigin().z, 4200.0, 1e-9);
      EXPECT_NEAR(frames[0].getZAxis().z, 1.0, 1e-9);
      EXPECT_NEAR(frames[1].getOrigin().z, 2800.0, 1e-9);
      EXPECT_NEAR(frames[1].getZAxis().z, -1.0, 1e-9) << "the lower plane faces down";
    }
    EXPECT_EQ(m_doc->GetViewMeshLists().count(plan), 1u) << "the grid copies";
  }
  EXPECT_EQ(m_doc->GetUndoMgr()->GetUnits().size(), units);
  EXPECT_FALSE(m_doc->IsModified());
  // An undo afterwards takes back nothing of the plans.
  App().GetMainFrame()->RunCommand(L"_CmdUndo");
  ASSERT_EQ(NodesOf<TreeNodeViewGroupPlan>().size(), opened);
  for (TreeNodeView* node : NodesOf<TreeNodeViewGroupPlan>()) {
    auto* plan = dynamic_cast<VelaMVView3D*>(node->GetView());
    ASSERT_NE(plan, nullptr);
    for (const GL3D::LineSegs* own : m_doc->GetViewMeshLists().at(plan).LineSegs) EXPECT_FALSE(own->IsDeleted());
  }
  EXPECT_FALSE(m_doc->IsModified());
  // Closing a plan removes its node only.
  VelaMVView3D* first = dynamic_cast<VelaMVView3D*>(NodesOf<TreeNodeViewGroupPlan>().front()->GetView());
  Close(first);
  EXPECT_EQ(NodesOf<TreeNodeViewGroupPlan>().size(), opened - 1);
  EXPECT_EQ(View3DOf(m_doc), m_view);
}

// A model counted in metres.
class DerivedViewsInMetres : public DerivedViews {
 protected:
  CString Model() override { return Fixture("views_metres.ifc"); }
};

// The dialogs' offsets are millimetres whatever the model counts in: on a model in metres the plan's defaults put
// the upper plane 1.2 above the storey and the lower 0.2 below, an elevation 500 beside its axis stands 0.5 beside
// it, and a section's back plane at -1000 lies 1 behind its work plane.
TEST_F(DerivedViewsInMetres, TheWorkersTakeTheOffsetsInMillimetres) {
  CreatePlanViewAndAddTreeNode plans;
  plans.DlgAddPlanIF_Execute(L"IfcBuildingStorey(#30) Upper", true, kUpper, 1200.0, kUpper, 500.0, true, kUpper, -200.0,
                             false, true);
  ASSERT_EQ(NodesOf<TreeNodeViewGroupPlan>().size(), 1u);
  auto* plan = dynamic_cast<VelaMVViewPlan*>(NodesOf<TreeNodeViewGroupPlan>().front()->GetView());
  ASSERT_NE(plan, nullptr);
  EXPECT_NEAR(plan->GetPlanHeight(), 3.5, 1e-9);
  ASSERT_EQ(plan->GetClipPlaneFrames().size(), 2u);
  EXPECT_NEAR(plan->GetClipPlaneFrames()[0].getOrigin().z, 4.2, 1e-9);
  EXPECT_NEAR(plan->GetClipPlaneFrames()[1].getOrigin().z, 2.8, 1e-9);

  CreateElevationViewAndAddTreeNode elevations;
  elevations.DlgAddPlanIF_Execute(L"IfcGridAxis(#53) 1", true, kAxis1, 500.0, kAxis1, 500.0, false, kAxis1, 0.0, false,
                                  true);
  ASSERT_EQ(NodesOf<TreeNodeViewGroupElevation>().size(), 1u);
  auto* elevation = dynamic_cast<VelaMVViewSection*>(NodesOf<TreeNodeViewGroupElevation>().front()->GetView());
  ASSERT_NE(elevation, nullptr);
  EXPECT_LT(elevation->GetSectionMatrix().getOrigin().distanceTo(GE3D::Point3d(0.5, 0, 0)), 1e-9);

  AddSection sections;
  GE3D::Matrix3d work;
  work.setOrigin(GE3D::Point3d(0, 0, 1.5));
  sections.DlgAddSection_Execute(L"Section", true, 0.0, true, -1000.0, work, true, false);
  ASSERT_EQ(NodesOf<TreeNodeViewGroupSection>().size(), 1u);
  auto* section = dynamic_cast<VelaMVViewSection*>(NodesOf<TreeNodeViewGroupSection>().front()->GetView());
  ASSERT_NE(section, nullptr);
  ASSERT_EQ(section->GetClipPlaneFrames().size(), 2u);
  EXPECT_NEAR(section->GetClipPlaneFrames()[0].getOrigin().z, 1.5, 1e-9);
  EXPECT_NEAR(section->GetClipPlaneFrames()[1].getOrigin().z, 0.5, 1e-9);
  EXPECT_FALSE(m_doc->IsModified());
}

// The labels of the spaces a plan or section cuts are as high as the setting says in millimetres: 0.4 in a model in
// metres (not 400, which drew them as black polygons hundreds of metres across, far outside the building), 0.1 off
// the plane.
TEST_F(DerivedViewsInMetres, SpaceLabelsAreSizedInMillimetres) {
  auto* section = dynamic_cast<VelaMVViewSection*>(CreateNewView(VelaApp::kTemplateSection, L"Section"));
  ASSERT_NE(section, nullptr);
  ASSERT_TRUE(WaitForFrame(section));
  auto* database = dynamic_cast<VelaDbDatabaseIfc*>(m_doc->m_velaDocument->FindDatabase());
  ASSERT_NE(database, nullptr);
  STPIF::Instance* space = database->m_stp->CreateInstance(L"IfcSpace");
  space->SetStr(L"Name", L"Kitchen");
  GL3D::Facet* cut = m_doc->GetModel()->CreateFacetFromTriangles(
      {{GE3D::Point3d(0, 0, 0), GE3D::Point3d(1, 0, 0), GE3D::Point3d(0, 1, 0)}});
  cut->m_parent = space;
  cut->SetVisible(false);
  GL3D::Model* caps = section->GetEngine()->GetImp().GLViewPortAIF_GetClipPlaneMgr()->GetModel();
  GL3D::Facet* cap =
      caps->CreateFacetFromTriangles({{GE3D::Point3d(0, 0, 1.2), GE3D::Point3d(6, 0, 1.2), GE3D::Point3d(0, 6, 1.2)}});
  cap->m_parent = cut;
  const GE3D::Matrix3d frame = At(1.2);
  const std::vector<VelaMVViewSection::SpaceLabel> labels = section->FindSpaceLabels(frame);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_LT(labels.front().frame.getOrigin().distanceTo(GE3D::Point3d(2, 2, 1.3)), 1e-9);
  section->LabelIfcSpaces(frame);
  ASSERT_FALSE(section->GetLabels().empty());
  GE3D::Extent3d extent;
  for (const GL3D::MeshA* label : section->GetLabels()) extent.Add(label->m_extent);
  EXPECT_GT(extent.m_maxY - extent.m_minY, 0.2);
  EXPECT_LT(extent.m_maxY - extent.m_minY, 0.8) << "a label 0.4 high";
  m_doc->Modify(false);
}

// One small model counted in millimetres and in metres (elevation_millimetres.ifc, elevation_metres.ifc): two
// storeys at 0 and 2800 mm with a wall each, 200 mm thick along x, and a grid with U axis 1 and V axis A.
struct UnitCase {
  const char* name;
  const char* model;
  double millimetre;  // one millimetre in the model's length unit
  friend std::ostream& operator<<(std::ostream& out, const UnitCase& c) { return out << c.name; }
};

class ElevationsInUnits : public DerivedViews, public ::testing::WithParamInterface<UnitCase> {
 protected:
  CString Model() override { return Fixture(GetParam().model); }
};

// The box of the outlines of the text (the outline routine's, at the height) in the plane of its anchor.
GE3D::Extent2d TextBox(const CString& text, int anchor, double height) {
  GE3D::Extent2d box;
  for (const std::vector<GE3D::Point2d>& outline : ::CreateStrFromGDIPath(text, anchor, height, CString())) {
    for (const GE3D::Point2d& p : outline) box.Add(p);
  }
  return box;
}

// The elevation on axis 1 (500 mm beside it, looking along -x) is one drawing in millimetres whatever the model
// counts in, as the lengths set are millimetres: the level lines 6000 mm beyond the wall on each side, their labels
// 400 mm high with the level in millimetres ("2800", where a model in metres showed "3"), the grid line of A from
// 3500 mm above the walls to 3500 mm below them and stopping at its 400 mm tag circles, each circle of many points
// and the tag "A" 400 mm high. (Taken as model units, in metres the lines reached kilometres beyond the model, the
// labels stood 400 m high and the circles were 800 m wide.)
TEST_P(ElevationsInUnits, DrawTheSameElevationInMillimetres) {
  const double mm = GetParam().millimetre;
  VelaMVViewElevation* elevation =
      OpenElevation(L"Axis 1", GE3D::Point3d(500 * mm, 0, 0), GE3D::Vector3d(0, 1, 0), kAxis1);
  ASSERT_NE(elevation, nullptr);
  const auto inMillimetres = [mm](const GE3D::Point3d& p) { return GE3D::Point3d(p.x / mm, p.y / mm, p.z / mm); };
  // The walls' and the texts' points are floats: 5.6 m is 5599.99995 mm.
  constexpr double kTol = 0.01;
  const GE3D::Extent3d box = elevation->GetVisibleExtent();
  ASSERT_NEAR(box.m_maxZ / mm, 5600, kTol) << "the two walls";

  const std::vector<GE3D::Line3d>& lines = elevation->GetLines();
  const GE3D::Line3d expected[] = {
      {GE3D::Point3d(500, -6000, 0), GE3D::Point3d(500, 6200, 0)},
      {GE3D::Point3d(500, -6000, 2800), GE3D::Point3d(500, 6200, 2800)},
      {GE3D::Point3d(500, 1000, 9100), GE3D::Point3d(500, 1000, -3500)},
  };
  ASSERT_EQ(lines.size(), std::size(expected)) << "two level lines and the grid line of A";
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_LT(inMillimetres(lines[i].m_pt1).distanceTo(expected[i].m_pt1), kTol);
    EXPECT_LT(inMillimetres(lines[i].m_pt2).distanceTo(expected[i].m_pt2), kTol);
  }
  const GE3D::Extent2d& extent = elevation->GetPlaneExtent();
  EXPECT_NEAR(extent.m_minX / mm, -6000, kTol);
  EXPECT_NEAR(extent.m_maxX / mm, 6200, kTol);
  EXPECT_NEAR(extent.m_maxY / mm, 8700, kTol) << "the grid line stops at its tag circle";
  EXPECT_NEAR(extent.m_minY / mm, -3100, kTol);

  // The storeys' labels at the level lines' right ends (y 6200), filled: each the outlines of its text at 400
  // (millimetres), the name standing on the line, the level hanging below it.
  struct Label {
    const wchar_t* text;
    int anchor;
    double level;
  };
  const Label labels[] = {{L"Ground", 8, 0}, {L"0", 2, 0}, {L"Upper", 8, 2800}, {L"2800", 2, 2800}};
  const std::vector<GL3D::MeshA*>& texts = elevation->GetTexts();
  ASSERT_EQ(texts.size(), std::size(labels));
  for (size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(PLATFORM::WideToUtf8(labels[i].text));
    const GE3D::Extent2d text = TextBox(labels[i].text, labels[i].anchor, 400);
    const GE3D::Extent3d& drawn = texts[i]->m_extent;
    EXPECT_NEAR(drawn.m_minY / mm, 6200 + text.m_minX, kTol);
    EXPECT_NEAR(drawn.m_maxY / mm, 6200 + text.m_maxX, kTol);
    EXPECT_NEAR(drawn.m_minZ / mm, labels[i].level + text.m_minY, kTol);
    EXPECT_NEAR(drawn.m_maxZ / mm, labels[i].level + text.m_maxY, kTol);
  }

  // The view's own line meshes: the level lines, the grid line, then at the bottom end and at the top end the tag
  // circle and the tag.
  const auto own = m_doc->GetViewMeshLists().find(elevation);
  ASSERT_NE(own, m_doc->GetViewMeshLists().end());
  const std::vector<GL3D::LineSegs*>& meshes = own->second.LineSegs;
  ASSERT_EQ(meshes.size(), 2u + 1u + 4u);
  const GE3D::Extent2d tag = TextBox(L"A", 4, 400);
  for (const auto& [circle, centre] : {std::pair<size_t, double>{3, -3500}, {5, 9100}}) {
    SCOPED_TRACE(centre);
    const GE3D::Extent3d& round = meshes[circle]->m_extent;
    // The circle's points lie on it, not always at its extremes: within 1% of its 800 mm width.
    EXPECT_NEAR((round.m_maxY - round.m_minY) / mm, 800, 8);
    EXPECT_NEAR((round.m_maxZ - round.m_minZ) / mm, 800, 8);
    EXPECT_NEAR((round.m_minY + round.m_maxY) / 2 / mm, 1000, 8);
    EXPECT_NEAR((round.m_minZ + round.m_maxZ) / 2 / mm, centre, 8);
    ASSERT_EQ(meshes[circle]->m_lengths.size(), 1u);
    EXPECT_GE(meshes[circle]->m_lengths.front(), 25u) << "a point about every 100 mm of its 2513 mm";
    const GE3D::Extent3d& letter = meshes[circle + 1]->m_extent;
    EXPECT_NEAR(letter.m_minY / mm, 1000 + tag.m_minX, kTol);
    EXPECT_NEAR(letter.m_maxY / mm, 1000 + tag.m_maxX, kTol);
    EXPECT_NEAR(letter.m_minZ / mm, centre + tag.m_minY, kTol);
    EXPECT_NEAR(letter.m_maxZ / mm, centre + tag.m_maxY, kTol);
  }
  EXPECT_FALSE(m_doc->IsModified());
}

INSTANTIATE_TEST_SUITE_P(Units, ElevationsInUnits,
                         ::testing::Values(UnitCase{"Millimetres", "elevation_millimetres.ifc", 1.0},
                                           UnitCase{"Metres", "elevation_metres.ifc", 0.001}),
                         [](const ::testing::TestParamInfo<UnitCase>& info) { return info.param.name; });

// The elevation worker's frames: axis 1 from (0, 0) to (0, 10000) with offset 500 has its origin at (500, 0, 0),
// x along the axis and the normal (1, 0, 0); negated both turn; a back plane lies on the same side and faces the
// other way; the placed grid's axis P is framed where the grid draws it.
TEST_F(DerivedViews, TheElevationWorkerFramesTheAxesAsTheirGridsPlaceThem) {
  CreateElevationViewAndAddTreeNode worker;
  struct Case {
    const char* what;
    int axis;
    double offset;
    bool keep;
    bool negate;
    GE3D::Point3d origin;
    GE3D::Vector3d x;
    GE3D::Vector3d normal;
  };
  const double c30 = std::sqrt(3.0) / 2;
  const Case cases[] = {
      {"front", kAxis1, 500, true, false, GE3D::Point3d(500, 0, 0), GE3D::Vector3d(0, 1, 0), GE3D::Vector3d(1, 0, 0)},
      {"negated", kAxis1, 500, true, true, GE3D::Point3d(-500, 0, 0), GE3D::Vector3d(0, -1, 0),
       GE3D::Vector3d(-1, 0, 0)},
      {"back", kAxis1, 500, false, false, GE3D::Point3d(500, 0, 0), GE3D::Vector3d(0, -1, 0), GE3D::Vector3d(-1, 0, 0)},
      {"placed grid", kAxisP, 0, true, false, GE3D::Point3d(1000, 2000, 0), GE3D::Vector3d(-0.5, c30, 0),
       GE3D::Vector3d(c30, 0.5, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const GE3D::Matrix3d frame = worker.GetAxisFrame(c.axis, c.offset, c.keep, c.negate);
    GE3D::Point3d origin;
    GE3D::Vector3d x, y, z;
    frame.getCoordSystem(origin, x, y, z);
    EXPECT_LT(origin.distanceTo(c.origin), 1e-6);
    EXPECT_LT((x - c.x).length(), 1e-9);
    EXPECT_LT((y - GE3D::Vector3d(0, 0, 1)).length(), 1e-9);
    EXPECT_LT((z - c.normal).length(), 1e-9);
  }
  STPIF::Instance* axis = InstanceById(kAxisW);
  axis->SetInstance(L"AxisCurve", nullptr);
  EXPECT_EQ(Refusal([&] { worker.GetAxisFrame(kAxisW, 0, true, false); }),
            CString(L"There's no curve in the axisCurve of the IfcGridAxis"));
  m_doc->Modify(false);
}

// The elevation and section workers open their views with nodes under their groups, recording nothing for undo (an
// undo afterwards changes nothing, the model stays unmodified); the section's planes are checked first; a worker
// that fails after it opened its view leaves neither view nor node.
TEST_F(DerivedViews, TheElevationAndSectionWorkersOpenViewsWithNodesAndCloseThemOnFailure) {
  const size_t units = m_doc->GetUndoMgr()->GetUnits().size();
  CreateElevationViewAndAddTreeNode elevations;
  elevations.DlgAddPlanIF_Execute(L"IfcGridAxis(#53) 1", true, kAxis1, 500.0, kAxis1, 500.0, true, kAxis1, -500.0,
                                  false, true);
  ASSERT_EQ(NodesOf<TreeNodeViewGroupElevation>().size(), 1u);
  auto* elevation = dynamic_cast<VelaMVViewElevation*>(NodesOf<TreeNodeViewGroupElevation>().front()->GetView());
  ASSERT_NE(elevation, nullptr);
  EXPECT_EQ(elevation->GetClipPlaneFrames().size(), 2u);
  EXPECT_EQ(elevation->GetLines().size(), 5u);
  ASSERT_NE(elevation->GetExtentFacet(), nullptr);

  AddSection sections;
  GE3D::Matrix3d work;
  work.setOrigin(GE3D::Point3d(0, 0, 1500));
  struct Case {
    const char* what;
    bool backOn;
    double front;
    double back;
    const wchar_t* refusal;
    size_t frames;
  };
  const Case cases[] = {
      {"the dialog's defaults", true, 0, -1000, nullptr, 2},
      {"the back on the front", true, 0, 0, L"offsetFront > offsetBack", 0},
      {"no back plane", false, 0, 0, nullptr, 1},
  };
  size_t opened = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CString refusal = Refusal(
        [&] { sections.DlgAddSection_Execute(L"Section", true, c.front, c.backOn, c.back, work, true, false); });
    EXPECT_EQ(refusal, CString(c.refusal ? c.refusal : L""));
    if (c.refusal) continue;
    ++opened;
    ASSERT_EQ(NodesOf<TreeNodeViewGroupSection>().size(), opened);
    auto* section = dynamic_cast<VelaMVViewSection*>(NodesOf<TreeNodeViewGroupSection>().back()->GetView());
    ASSERT_NE(section, nullptr);
    const std::vector<GE3D::Matrix3d>& frames = section->GetClipPlaneFrames();
    ASSERT_EQ(frames.size(), c.frames);
    EXPECT_NEAR(frames[0].getZAxis().z, 1.0, 1e-9);
    if (c.frames == 2) {
      EXPECT_NEAR(frames[1].getOrigin().z, 500.0, 1e-9);
      EXPECT_NEAR(frames[1].getZAxis().z, -1.0, 1e-9) << "the back plane faces the other way";
    }
    EXPECT_TRUE(section->GetSectionMatrix().isEqualTo(GE3D::Matrix3d()));
  }
  EXPECT_EQ(m_doc->GetUndoMgr()->GetUnits().size(), units);
  EXPECT_FALSE(m_doc->IsModified());
  const size_t lines = OwnLineMeshes(elevation);
  App().GetMainFrame()->RunCommand(L"_CmdUndo");
  EXPECT_EQ(OwnLineMeshes(elevation), lines);
  for (const GL3D::LineSegs* own : m_doc->GetViewMeshLists().at(elevation).LineSegs) EXPECT_FALSE(own->IsDeleted());
  EXPECT_EQ(NodesOf<TreeNodeViewGroupElevation>().size(), 1u);
  EXPECT_FALSE(m_doc->IsModified());

  // An axis curve of two curves fails once the view is open: the view goes again, with no node.
  InstanceById(kAxis1)->SetInstance(L"AxisCurve", InstanceById(107));
  const size_t views = m_doc->GetViewsVector().size();
  EXPECT_THROW(
      elevations.DlgAddPlanIF_Execute(L"Two curves", false, kAxis1, 0, kAxis1, 0, false, kAxis1, 0, false, true),
      EXCEPTION::ExceptionAssert);
  EXPECT_TRUE(MFCTESTING::PumpUntil([&] { return m_doc->GetViewsVector().size() == views; }));
  EXPECT_EQ(NodesOf<TreeNodeViewGroupElevation>().size(), 1u);

  // Closing each view removes its node only: the model's other views stay.
  Close(dynamic_cast<VelaMVView3D*>(NodesOf<TreeNodeViewGroupSection>().front()->GetView()));
  EXPECT_EQ(NodesOf<TreeNodeViewGroupSection>().size(), opened - 1);
  Close(elevation);
  EXPECT_TRUE(NodesOf<TreeNodeViewGroupElevation>().empty());
  EXPECT_EQ(NodesOf<TreeNodeViewGroupSection>().size(), opened - 1);
  EXPECT_EQ(View3DOf(m_doc), m_view);
  m_doc->Modify(false);
}

// A storey without placement has no level: it is refused as a plan's storey, and an elevation draws no level line
// for it while its other aids stay.
TEST_F(DerivedViews, AStoreyWithoutPlacementIsNoPlanStoreyAndHasNoLevelLine) {
  InstanceById(kGround)->SetInstance(L"ObjectPlacement", nullptr);
  CreatePlanViewAndAddTreeNode plans;
  const size_t views = m_doc->GetViewsVector().size();
  EXPECT_EQ(Refusal([&] {
              plans.DlgAddPlanIF_Execute(L"Ground", false, kGround, 0.0, kGround, 0.0, false, kGround, 0.0, false,
                                         true);
            }),
            CString(L"IfcBuildingStorey(#20) has no ObjectPlacement."));
  EXPECT_EQ(m_doc->GetViewsVector().size(), views);
  EXPECT_TRUE(NodesOf<TreeNodeViewGroupPlan>().empty());

  VelaMVViewElevation* elevation = OpenElevation(L"Axis 1", GE3D::Point3d(500, 0, 0), GE3D::Vector3d(0, 1, 0), kAxis1);
  ASSERT_NE(elevation, nullptr);
  const std::vector<GE3D::Line3d>& lines = elevation->GetLines();
  ASSERT_EQ(lines.size(), 4u) << "the upper storey's level line and three grid lines";
  EXPECT_NEAR(lines.front().m_pt1.z, 3000.0, 1e-9);
  EXPECT_NEAR(lines.front().m_pt2.z, 3000.0, 1e-9);
  EXPECT_NE(elevation->GetExtentFacet(), nullptr);
  m_doc->Modify(false);
}

// The commands from the ribbon's buttons and from the "Add" entries of the tree's view groups, their dialogs
// answered with what they show first: each opens its view with a node under its group; a model without storeys
// or grid axes is told so before any dialog (the error goes on to the command line, which prints it).
TEST_F(DerivedViews, TheCommandsOpenTheViewsFromTheRibbonAndTheTreesViewGroups) {
  int shown = 0;
  const DLG::ModalAnswerScope answer([&](DLG::DlgCommon& dialog) -> int {
    ++shown;
    if (auto* plan = dynamic_cast<DlgAddPlan*>(&dialog)) plan->OnOK();
    if (auto* section = dynamic_cast<DlgAddSection*>(&dialog)) {
      // A section view needs a name: it labels the tab and the node.
      dynamic_cast<wxTextCtrl*>(section->FindWindow(DlgAddSection::kIdName))->ChangeValue("S1");
      section->OnOK();
    }
    return wxID_OK;
  });
  VelaMVMainFrm* frame = App().GetMainFrame();
  // The ribbon button's command id.
  auto ribbonId = [&](const CString& name) -> unsigned {
    for (const auto& [id, record] : frame->GetCommandMap()) {
      if (record.element && record.name == name) return static_cast<unsigned>(id);
    }
    return 0;
  };
  // The group's "Add" entry, chosen in its context menu.
  auto addFromGroup = [&](UTIL::TreeNode* group, const CString& name) {
    const auto& entries = group->m_menus;
    const auto add = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.second == name; });
    ASSERT_NE(add, entries.end()) << "no entry for the command in the group's menu";
    EXPECT_EQ(add->first, CString(L"Add(&A)"));
    frame->DocPaneTreeIF_OnCommand(add->second, group);
  };
  struct Case {
    const wchar_t* command;
    std::function<std::vector<TreeNodeView*>()> nodes;
    std::function<UTIL::TreeNode*()> group;
    VelaMVViewIF::SectionKind kind;
  };
  const Case cases[] = {
      {L"_CmdViewPlan", [&] { return NodesOf<TreeNodeViewGroupPlan>(); },
       [&] { return GroupOf<TreeNodeViewGroupPlan>(); }, VelaMVViewIF::SectionKind::kPlan},
      {L"_CmdViewElevation", [&] { return NodesOf<TreeNodeViewGroupElevation>(); },
       [&] { return GroupOf<TreeNodeViewGroupElevation>(); }, VelaMVViewIF::SectionKind::kElevation},
      {L"_CmdViewSection", [&] { return NodesOf<TreeNodeViewGroupSection>(); },
       [&] { return GroupOf<TreeNodeViewGroupSection>(); }, VelaMVViewIF::SectionKind::kSection},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(PLATFORM::WideToUtf8(c.command));
    const unsigned id = ribbonId(c.command);
    ASSERT_NE(id, 0u) << "a button of the ribbon";
    frame->RunCommandId(id);
    ASSERT_EQ(c.nodes().size(), 1u) << "from the ribbon";
    EXPECT_EQ(c.nodes().back()->GetView()->VelaMVViewIF_GetSectionKind(), c.kind);
    UTIL::TreeNode* group = c.group();
    ASSERT_NE(group, nullptr);
    addFromGroup(group, c.command);
    ASSERT_EQ(c.nodes().size(), 2u) << "from the tree";
    EXPECT_EQ(c.nodes().back()->GetView()->VelaMVViewIF_GetSectionKind(), c.kind);
    EXPECT_NE(c.nodes().front()->GetView(), c.nodes().back()->GetView());
  }
  EXPECT_EQ(shown, 6);
  auto* elevation = dynamic_cast<VelaMVViewElevation*>(NodesOf<TreeNodeViewGroupElevation>().front()->GetView());
  ASSERT_NE(elevation, nullptr);
  EXPECT_FALSE(elevation->GetLines().empty());
  EXPECT_FALSE(m_doc->IsModified());

  ASSERT_NE(App().OnFileOpen(Fixture("views_no_storey.ifc")), nullptr);
  EXPECT_EQ(Refusal([&] { frame->RunCommand(L"_CmdViewPlan"); }), CString(L"There's no IfcBuildingStorey."));
  EXPECT_EQ(Refusal([&] { frame->RunCommand(L"_CmdViewElevation"); }), CString(L"There's no IfcGridAxis."));
  EXPECT_EQ(shown, 6) << "no dialog";

  // Without a view (the runner refuses the command by name before, without a document) the section's action
  // says so, also before any dialog.
  for (wxDocument* document : App().GetDocManager()->GetDocumentsVector()) document->Modify(false);
  App().GetDocManager()->CloseDocuments(true);
  ASSERT_TRUE(MFCTESTING::PumpUntil([] { return GetActiveMVView() == nullptr; }));
  m_doc = nullptr;
  VelaCommandViewViewSection section;
  EXPECT_EQ(Refusal([&] { section.QueryEnd(); }), CString(L"Open a ifc file."));
  EXPECT_EQ(shown, 6) << "no dialog";
}

// "_CmdViewChange 1" (isometric) turns a plan to the top view and an elevation square to its plane (here the
// right view, its normal along x), each keeping its place.
TEST_F(DerivedViews, TheIsometricViewCommandTurnsPlansAndElevationsToTheirOwnDirection) {
  const SysValBoolRestorer animation(L"DisplayAnimation");
  GLOBAL::SysValHelper::SetBool(L"DisplayAnimation", false);
  GL3D::Config::ReadSysVal();
  VelaMVViewPlan* plan = OpenPlan(L"Turned plan", 1000.0, kGround);
  ASSERT_NE(plan, nullptr);
  VelaMVViewElevation* elevation =
      OpenElevation(L"Turned elevation", GE3D::Point3d(500, 0, 0), GE3D::Vector3d(0, 1, 0), kAxis1);
  ASSERT_NE(elevation, nullptr);
  struct Case {
    VelaMVView3D* view;
    int direction;  // the engine's direction the command should take
  };
  for (const Case& c : {Case{plan, 6}, Case{elevation, 2}}) {
    SCOPED_TRACE(c.direction);
    c.view->VelaMVViewIF_ActivateFrame(false);
    MFCTESTING::Pump(100);
    ASSERT_EQ(GetActiveMVView(), c.view);
    GL3D::GLView3d* engine = c.view->GetEngine();
    const int iso = 1;
    engine->CheangeViewDirection(&iso);
    const GE3D::Matrix3d before = engine->GetCurrentViewPort()->m_viewMatrix;
    std::vector<PSET::Property*> params{new PSET::PropertyInt(nullptr, L"", 1)};
    App().GetMainFrame()->RunCommand(L"_CmdViewChange", params);
    delete params.front();
    const GE3D::Matrix3d turned = engine->GetCurrentViewPort()->m_viewMatrix;
    engine->CheangeViewDirection(&c.direction);
    const GE3D::Matrix3d expected = engine->GetCurrentViewPort()->m_viewMatrix;
    bool changed = false;
    for (int r = 0; r < 3; ++r) {
      for (int col = 0; col < 3; ++col) {
        EXPECT_NEAR(turned.entry[r][col], expected.entry[r][col], 1e-9);
        if (std::fabs(turned.entry[r][col] - before.entry[r][col]) > 1e-6) changed = true;
      }
    }
    EXPECT_TRUE(changed) << "not the isometric view";
  }
  GL3D::Config::ReadSysVal();
}

// A new plan, elevation or section opens with everything it draws in sight, its grid lines and tags included, and
// so does the Fit command after a zoom to one element, also when another view drew last.
TEST_F(DerivedViews, NewViewsAndTheFitCommandShowEverythingTheViewDraws) {
  const SysValBoolRestorer animation(L"DisplayAnimation");
  GLOBAL::SysValHelper::SetBool(L"DisplayAnimation", false);
  GL3D::Config::ReadSysVal();
  CreatePlanViewAndAddTreeNode plans;
  CreateElevationViewAndAddTreeNode elevations;
  AddSection sections;
  const GE3D::Matrix3d level = At(1500);
  const auto allInSight = [](VelaMVView3D* view) { return AllInSight(view); };
  const struct {
    const char* what;
    std::function<void()> open;
    std::function<std::vector<TreeNodeView*>()> nodes;
    bool aids;  // drawing aids that reach past the wall
  } cases[] = {
      {"plan with its grid",
       [&] {
         plans.DlgAddPlanIF_Execute(L"Ground plan", true, kGround, 1200.0, kGround, 0.0, true, kGround, -200.0, false,
                                    true);
       },
       [&] { return NodesOf<TreeNodeViewGroupPlan>(); }, true},
      {"elevation with its levels and tags",
       [&] {
         elevations.DlgAddPlanIF_Execute(L"Elevation 1", true, kAxis1, -500.0, kAxis1, -500.0, false, kAxis1, 0.0,
                                         false, true);
       },
       [&] { return NodesOf<TreeNodeViewGroupElevation>(); }, true},
      {"section", [&] { sections.DlgAddSection_Execute(L"Section", true, 0.0, false, 0.0, level, true, false); },
       [&] { return NodesOf<TreeNodeViewGroupSection>(); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.open();
    ASSERT_FALSE(c.nodes().empty());
    auto* view = dynamic_cast<VelaMVViewSection*>(c.nodes().back()->GetView());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(WaitForFrame(view));
    MFCTESTING::Pump(200);
    EXPECT_TRUE(allInSight(view)) << "opened";
    // Zoomed to the wall, nothing selected then, the main 3D view drawn last; then the Fit command with the view in
    // front.
    view->VelaMVViewIF_ActivateFrame(false);
    ASSERT_TRUE(MFCTESTING::PumpUntil([view] { return GetActiveMVView() == view; }));
    std::vector<PSET::Property*> wall{new PSET::PropertyInt(nullptr, L"", kWall)};
    App().GetMainFrame()->RunCommand(L"_CmdZoom", wall);
    delete wall.front();
    view->VelaMVViewIF_SetSelectStateAll(GL3D::MeshA::kStateNormal);
    m_view->GetCanvas()->Refresh();
    MFCTESTING::Pump(100);
    if (c.aids) {
      EXPECT_FALSE(allInSight(view)) << "zoomed to the wall, the aids beyond it";
    }
    std::vector<PSET::Property*> params{new PSET::PropertyInt(nullptr, L"", 0)};
    App().GetMainFrame()->RunCommand(L"_CmdViewChange", params);
    delete params.front();
    EXPECT_TRUE(allInSight(view)) << "fitted";
  }
  GL3D::Config::ReadSysVal();
}

// The model's 3D view in four ports: "+Z" and each other standard direction from the command in the current port
// shows the whole model there, also after a pan (the turn alone kept the centre and zoom it found, off-centre and
// cut off).
TEST_F(DerivedViews, EveryStandardDirectionInANewPortOfFourShowsTheWholeModel) {
  m_view->VelaMVViewIF_ActivateFrame(false);
  ASSERT_TRUE(MFCTESTING::PumpUntil([this] { return GetActiveMVView() == m_view; }));
  const std::int64_t four = 4;
  m_view->GetEngine()->DivideViewPort(&four);
  ASSERT_TRUE(WaitForFrame(m_view));
  for (const int direction : {6, 2, 3, 4, 5, 7}) {
    SCOPED_TRACE(direction);
    // The port panned far to one side first, as a user leaves it.
    GL3D::GLViewPortA* port = m_view->GetEngine()->GetCurrentViewPort();
    port->m_viewMatrix.entry[0][3] += 100000.0;
    std::vector<PSET::Property*> params{new PSET::PropertyInt(nullptr, L"", direction)};
    App().GetMainFrame()->RunCommand(L"_CmdViewChange", params);
    delete params.front();
    EXPECT_TRUE(AllInSight(m_view));
  }
}

// "_CmdZoom" fits the view in front to the instances: a plan or an elevation in front zooms, the main 3D view
// behind it stays as it was.
TEST_F(DerivedViews, TheZoomCommandFitsTheViewInFront) {
  const SysValBoolRestorer animation(L"DisplayAnimation");
  GLOBAL::SysValHelper::SetBool(L"DisplayAnimation", false);
  GL3D::Config::ReadSysVal();
  VelaMVViewPlan* plan = OpenPlan(L"Zoomed plan", 1000.0, kGround);
  ASSERT_NE(plan, nullptr);
  VelaMVViewElevation* elevation =
      OpenElevation(L"Zoomed elevation", GE3D::Point3d(500, 0, 0), GE3D::Vector3d(0, 1, 0), kAxis1);
  ASSERT_NE(elevation, nullptr);
  auto same = [](const GE3D::Matrix3d& a, const GE3D::Matrix3d& b) {
    for (int r = 0; r < 4; ++r) {
      for (int c = 0; c < 4; ++c) {
        if (std::fabs(a.entry[r][c] - b.entry[r][c]) > 1e-6 * std::max(1.0, std::fabs(a.entry[r][c]))) return false;
      }
    }
    return true;
  };
  const GE3D::Matrix3d main = m_view->GetEngine()->GetCurrentViewPort()->m_viewMatrix;
  for (VelaMVView3D* view : {static_cast<VelaMVView3D*>(plan), static_cast<VelaMVView3D*>(elevation)}) {
    SCOPED_TRACE(view == plan ? "plan" : "elevation");
    view->VelaMVViewIF_ActivateFrame(false);
    ASSERT_TRUE(MFCTESTING::PumpUntil([view] { return GetActiveMVView() == view; }));
    GL3D::GLViewPortA* port = view->GetEngine()->GetCurrentViewPort();
    const GE3D::Matrix3d before = port->m_viewMatrix;
    std::vector<PSET::Property*> params{new PSET::PropertyInt(nullptr, L"", kWall)};
    App().GetMainFrame()->RunCommand(L"_CmdZoom", params);
    delete params.front();
    const GE3D::Matrix3d zoomed = port->m_viewMatrix;
    EXPECT_FALSE(same(zoomed, before)) << "the view in front zoomed";
    // Fitted to the wall: fitting the selection once more changes nothing.
    const int fit = 0;
    view->GetEngine()->CheangeViewDirection(&fit);
    EXPECT_TRUE(same(port->m_viewMatrix, zoomed));
    EXPECT_TRUE(same(m_view->GetEngine()->GetCurrentViewPort()->m_viewMatrix, main)) << "the main 3D view stayed";
  }
  GL3D::Config::ReadSysVal();
}

// The commands feed a view as soon as it is made; its window first draws when the event loop next runs, which the
// capping's progress lets it do now and then while the planes are added, or only after the feeding. Either way the
// view opens in the projection asked, looking along its first plane (a plan from the top, an elevation square to
// its plane; with its clipping planes off a plan still from the top, an elevation square to its work plane): the view
// port made at the first draw takes what was given before it. Each kind is opened by its worker, and once more fed with
// its drawing held until it is fed (the first draw surely after the feeding). With "DisplayAnimation" on (as a new user
// has it) the view is there at once: it does not move there (a picture or a command right after the opening would
// otherwise catch it on its way, as far as from the plane's end).
TEST_F(DerivedViews, AViewOpenedByItsWorkerLooksAlongItsPlaneInItsProjectionWhenItFirstDraws) {
  const SysValBoolRestorer animation(L"DisplayAnimation");
  GLOBAL::SysValHelper::SetBool(L"DisplayAnimation", true);
  GL3D::Config::ReadSysVal();
  CreatePlanViewAndAddTreeNode plans;
  CreateElevationViewAndAddTreeNode elevations;
  AddSection sections;
  const GE3D::Matrix3d level = At(1500);
  // The plane of axis 1 moved 500 to its left: x along the axis, y up, the normal along x.
  GE3D::Matrix3d beside;
  beside.setCoordSystem(GE3D::Point3d(-500, 0, 0), GE3D::Vector3d(0, 1, 0), GE3D::Vector3d(0, 0, 1),
                        GE3D::Vector3d(1, 0, 0));
  struct Case {
    const char* what;
    std::function<void()> open;
    std::function<std::vector<TreeNodeView*>()> nodes;
    int key;               // the view's template
    GE3D::Matrix3d plane;  // its first plane (and work plane)
    int aids;              // the instance of its drawing aids
    bool orthographic;
    GE3D::Vector3d rows[3];  // the view's rotation: the screen's x, y and the direction towards the viewer
    bool clipped = true;     // whether its clipping planes are on (the view looks along its work plane all the same)
  };
  const Case cases[] = {
      {"plan",
       [&] {
         plans.DlgAddPlanIF_Execute(L"Ground plan", true, kGround, 1200.0, kGround, 0.0, true, kGround, -200.0, false,
                                    true);
       },
       [&] { return NodesOf<TreeNodeViewGroupPlan>(); },
       VelaApp::kTemplatePlan,
       At(1200),
       kGround,
       true,
       {GE3D::Vector3d(1, 0, 0), GE3D::Vector3d(0, 1, 0), GE3D::Vector3d(0, 0, 1)}},
      {"elevation",
       [&] {
         elevations.DlgAddPlanIF_Execute(L"Elevation 1", true, kAxis1, -500.0, kAxis1, -500.0, false, kAxis1, 0.0,
                                         false, true);
       },
       [&] { return NodesOf<TreeNodeViewGroupElevation>(); },
       VelaApp::kTemplateElevation,
       beside,
       kAxis1,
       true,
       {GE3D::Vector3d(0, 1, 0), GE3D::Vector3d(0, 0, 1), GE3D::Vector3d(1, 0, 0)}},
      {"plan without clipping planes",
       [&] {
         plans.DlgAddPlanIF_Execute(L"Ground plan", false, kGround, 1200.0, kGround, 0.0, false, kGround, -200.0, false,
                                    true);
       },
       [&] { return NodesOf<TreeNodeViewGroupPlan>(); },
       VelaApp::kTemplatePlan,
       At(0),
       kGround,
       true,
       {GE3D::Vector3d(1, 0, 0), GE3D::Vector3d(0, 1, 0), GE3D::Vector3d(0, 0, 1)},
       false},
      {"elevation without clipping planes",
       [&] {
         elevations.DlgAddPlanIF_Execute(L"Elevation 1", false, kAxis1, -500.0, kAxis1, -500.0, false, kAxis1, 0.0,
                                         false, true);
       },
       [&] { return NodesOf<TreeNodeViewGroupElevation>(); },
       VelaApp::kTemplateElevation,
       beside,
       kAxis1,
       true,
       {GE3D::Vector3d(0, 1, 0), GE3D::Vector3d(0, 0, 1), GE3D::Vector3d(1, 0, 0)},
       false},
      {"section in perspective",
       [&] { sections.DlgAddSection_Execute(L"Section", true, 0.0, false, 0.0, level, false, false); },
       [&] { return NodesOf<TreeNodeViewGroupSection>(); },
       VelaApp::kTemplateSection,
       level,
       0,
       false,
       {GE3D::Vector3d(1, 0, 0), GE3D::Vector3d(0, 1, 0), GE3D::Vector3d(0, 0, 1)}},
  };
  auto expectLooking = [](VelaMVViewSection* view, const Case& c) {
    ASSERT_TRUE(WaitForFrame(view));
    GL3D::GLViewPortA* port = view->GetEngine()->GetCurrentViewPort();
    ASSERT_NE(port, nullptr);
    if (c.orthographic) {
      EXPECT_NE(dynamic_cast<GL3D::GLViewPortIso*>(port), nullptr);
    } else {
      EXPECT_NE(dynamic_cast<GL3D::GLViewPortParse*>(port), nullptr);
    }
    for (int r = 0; r < 3; ++r) {
      const GE3D::Vector3d row(port->m_viewMatrix.entry[r][0], port->m_viewMatrix.entry[r][1],
                               port->m_viewMatrix.entry[r][2]);
      EXPECT_LT((row - c.rows[r]).length(), 1e-9) << "row " << r;
    }
    EXPECT_FALSE(port->IsAnimating()) << "the view moves to its place";
    EXPECT_TRUE(GLOBAL::SysValHelper::GetBool(L"DisplayAnimation"));
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      SCOPED_TRACE("opened by its worker");
      const size_t before = c.nodes().size();
      c.open();
      ASSERT_EQ(c.nodes().size(), before + 1);
      auto* view = dynamic_cast<VelaMVViewSection*>(c.nodes().back()->GetView());
      ASSERT_NE(view, nullptr);
      expectLooking(view, c);
    }
    {
      SCOPED_TRACE("fed before it first draws");
      auto* view = dynamic_cast<VelaMVViewSection*>(CreateNewView(c.key, c.what));
      ASSERT_NE(view, nullptr);
      view->HoldDrawing(true);
      ASSERT_FALSE(view->GetEngine()->IsInitialized()) << "making the view runs no event loop";
      VelaMVViewSectionIF& fed = *view;
      fed.VelaMVViewSectionIF_SetProjection(c.orthographic ? 1 : 0);
      fed.VelaMVViewSectionIF_SetSectionMatrix(c.plane);
      fed.VelaMVViewSectionIF_SetClipPlanes(c.clipped ? std::vector<GE3D::Matrix3d>{c.plane}
                                                      : std::vector<GE3D::Matrix3d>());
      if (c.aids) fed.VelaMVViewSectionIF_AddAids(c.aids);
      MFCTESTING::Pump(50);
      ASSERT_FALSE(view->GetEngine()->IsInitialized());
      view->HoldDrawing(false);
      expectLooking(view, c);
    }
  }
  EXPECT_FALSE(m_doc->IsModified());
}

// duplex.ifc (in metres) with a grid added by the grid command over the house, as a user makes its views: a plan of
// each storey, an elevation and a section, each from the "Add" entry of its group of the tree with the dialog
// answered; the plans show the grid at their height, the elevation its level lines and tagged axes, the section its
// caps; no view is an undo step. Label "release": meshing the model takes minutes under the sanitizers.
class ViewsOfAWholeModel : public DerivedViews {
 protected:
  // The elevation's level lines 3 m beyond the model (their labels at their ends within the picture, which is
  // zoomed to the house), grid lines 2 m above and below it; the lengths are millimetres whatever the model counts
  // in.
  static constexpr std::pair<const wchar_t*, double> kElevationSettings[] = {
      {L"ViewElevationExtendLengthForElevationLines", 3000.0},
      {L"ViewElevationExtendLengthForGridLines", 2000.0},
  };
  void SetUp() override {
    KESTREL_REQUIRE(std::filesystem::exists(Duplex()), "the shared model " + Duplex().string());
    DerivedViews::SetUp();
    for (const auto& [name, value] : kElevationSettings) {
      m_settings.push_back(GLOBAL::SysValHelper::GetReal(name));
      GLOBAL::SysValHelper::SetReal(name, value);
    }
  }
  void TearDown() override {
    DerivedViews::TearDown();
    for (size_t i = 0; i < m_settings.size(); ++i)
      GLOBAL::SysValHelper::SetReal(kElevationSettings[i].first, m_settings[i]);
  }
  static std::filesystem::path Duplex() { return SharedData() / "ifc" / "duplex.ifc"; }
  CString Model() override { return PLATFORM::FromNativePath(Duplex().string()); }
  // The box of the model's shown facets.
  GE3D::Extent3d ModelBox() {
    GE3D::Extent3d box;
    for (const auto& [facet, triangles] : m_doc->GetModel()->GetVisibleFacetTriangles()) {
      for (const GL3D::Triangle& triangle : triangles) {
        for (const GE3D::Point3d& corner : triangle) box.Add(corner);
      }
    }
    return box;
  }
  // Chooses the instance of the file id in the dialog's work chooser (interlocked: in all three).
  static void ChooseWork(DlgAddPlan& dialog, int id) {
    CtIfcInstComboBox& chooser = dialog.GetLogic().m_choosers[1];
    for (int row = 0; row < static_cast<int>(chooser.GetItems().size()); ++row) {
      chooser.SetSelection(row);
      if (chooser.GetSelectedId() == id) break;
    }
    EXPECT_EQ(chooser.GetSelectedId(), id);
    dialog.GetLogic().ChooserChanged(1);
  }
  static void Type(wxWindow* dialog, int id, const CString& text) {
    auto* edit = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id));
    ASSERT_NE(edit, nullptr) << id;
    edit->ChangeValue(wxString(text.GetString()));
  }
  // Chooses the "Add" entry of the group's context menu.
  void AddFromGroup(UTIL::TreeNode* group) {
    ASSERT_NE(group, nullptr);
    const auto add = std::find_if(group->m_menus.begin(), group->m_menus.end(),
                                  [](const auto& entry) { return entry.first == CString(L"Add(&A)"); });
    ASSERT_NE(add, group->m_menus.end());
    App().GetMainFrame()->DocPaneTreeIF_OnCommand(add->second, group);
  }
  void Capture(VelaMVView3D* view, const char* expected) {
    // The view in front (the views opened later cover it: it may not have drawn yet), then its own frame drawn
    // apart from the screen.
    view->VelaMVViewIF_ActivateFrame(false);
    ASSERT_TRUE(MFCTESTING::PumpUntil([view] { return view->GetCanvas()->IsShownOnScreen(); }));
    ASSERT_TRUE(WaitForFrame(view));
    ASSERT_EQ(GetActiveMVView(), view);
    // Zoomed to the house's elements: the elevation's level lines and grid lines reach beyond it.
    std::vector<std::unique_ptr<PSET::Property>> ids;
    std::vector<PSET::Property*> params;
    for (const STPIF::Instance* element :
         GetSTPHelper()->GetDataInstMgr()->FindInstances(L"IfcBuildingElement", true)) {
      ids.push_back(std::make_unique<PSET::PropertyInt>(nullptr, L"", static_cast<int>(element->GetId())));
      params.push_back(ids.back().get());
    }
    App().GetMainFrame()->RunCommand(L"_CmdZoom", params);
    // "DisplayAnimation" is on, as a new user has it: the view moves to the elements; the picture once it is there.
    GL3D::GLViewPortA* port = view->GetEngine()->GetCurrentViewPort();
    ASSERT_TRUE(MFCTESTING::PumpUntil([port] { return !port->IsAnimating(); }));
    wxImage picture;
    ASSERT_TRUE(view->GetPicture(picture));
    ASSERT_TRUE(picture.IsOk());
    EXPECT_TRUE(MFCTESTING::MatchesScreenshot(picture, Expected(expected)));
  }

  std::vector<double> m_settings;
};

TEST_F(ViewsOfAWholeModel, TheDuplexWithAGridGetsPlansAnElevationAndASectionFromTheTree) {
  STPIF::STPHelper* model = GetSTPHelper();
  const std::vector<STPIF::Instance*> buildings = model->GetDataInstMgr()->FindInstances(L"IfcBuilding", true);
  ASSERT_EQ(buildings.size(), 1u);
  const int building = static_cast<int>(buildings.front()->GetId());
  const std::vector<STPIF::Instance*> storeys = DlgAddGridLogic::StoreysOf(building);
  ASSERT_GE(storeys.size(), 2u);
  const GE3D::Extent3d box = ModelBox();
  ASSERT_LT(box.m_minX, box.m_maxX);

  // A grid of three axes each way over the house, on every storey.
  {
    CString across, along;
    across.Format(L"%.3f %.3f %.3f", box.m_minX, (box.m_minX + box.m_maxX) / 2, box.m_maxX);
    along.Format(L"%.3f %.3f %.3f", box.m_minY, (box.m_minY + box.m_maxY) / 2, box.m_maxY);
    const DLG::ModalAnswerScope answer([&](DLG::DlgCommon& dialog) {
      Type(&dialog, DlgAddGrid::kIdXDirections, across);
      Type(&dialog, DlgAddGrid::kIdXLabels, L"1 2 3");
      Type(&dialog, DlgAddGrid::kIdYDirections, along);
      Type(&dialog, DlgAddGrid::kIdYLabels, L"A B C");
      return dialog.PressButton(wxID_OK);
    });
    PSET::PropertyInt id(nullptr, L"", building);
    std::vector<PSET::Property*> params{&id};
    App().GetMainFrame()->RunCommand(L"_CmdCreateIfcGrid", params);
  }
  const std::vector<STPIF::Instance*> grids = model->GetDataInstMgr()->FindInstances(L"IfcGrid", true);
  ASSERT_EQ(grids.size(), 1u) << "the grid command made the grid";
  const std::vector<STPIF::Instance*> axes = grids.front()->GetInstances(L"UAxes");
  ASSERT_EQ(axes.size(), 3u);
  // Every storey ticked (the dialog's default): the first contains the grid, the others refer to it.
  const auto holding = [&](const wchar_t* type) {
    std::vector<STPIF::Instance*> structures;
    for (STPIF::Instance* relation : model->GetDataInstMgr()->FindInstances(type, true)) {
      const std::vector<STPIF::Instance*> elements = relation->GetInstances(L"RelatedElements");
      if (std::find(elements.begin(), elements.end(), grids.front()) != elements.end())
        structures.push_back(relation->GetInstance(L"RelatingStructure"));
    }
    return structures;
  };
  EXPECT_EQ(holding(L"IfcRelContainedInSpatialStructure"), std::vector<STPIF::Instance*>{storeys.front()});
  EXPECT_EQ(holding(L"IfcRelReferencedInSpatialStructure"),
            std::vector<STPIF::Instance*>(storeys.begin() + 1, storeys.end()));
  const size_t units = m_doc->GetUndoMgr()->GetUnits().size();

  // A plan of each storey: cut 1.2 above its floor, down to 0.2 below it.
  for (STPIF::Instance* storey : storeys) {
    SCOPED_TRACE(PLATFORM::WideToUtf8(storey->GetStr(L"Name").View()));
    const DLG::ModalAnswerScope answer([&](DLG::DlgCommon& dialog) {
      auto& plan = dynamic_cast<DlgAddPlan&>(dialog);
      ChooseWork(plan, static_cast<int>(storey->GetId()));
      Type(&dialog, DlgAddPlan::kIdEdit[0], L"1200.0");  // millimetres
      Type(&dialog, DlgAddPlan::kIdEdit[1], L"0.0");
      Type(&dialog, DlgAddPlan::kIdEdit[2], L"-200.0");
      return dialog.PressButton(wxID_OK);
    });
    AddFromGroup(GroupOf<TreeNodeViewGroupPlan>());
  }
  const std::vector<TreeNodeView*> plans = NodesOf<TreeNodeViewGroupPlan>();
  ASSERT_EQ(plans.size(), storeys.size());
  for (TreeNodeView* node : plans) {
    auto* plan = dynamic_cast<VelaMVViewPlan*>(node->GetView());
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->GetClipPlaneFrames().size(), 2u);
    EXPECT_GT(OwnLineMeshes(plan), 0u) << "the grid drawn at the plan's height";
    // The axes reach 500 mm beyond the outer ones, their 400 mm tag circles 800 mm further: all within 2 m of the
    // house (in model units the circles were 800 m wide, their chords crossing the plan).
    for (const GL3D::LineSegs* lines : m_doc->GetViewMeshLists().find(plan)->second.LineSegs) {
      EXPECT_GT(lines->m_extent.m_minX, box.m_minX - 2.0);
      EXPECT_LT(lines->m_extent.m_maxX, box.m_maxX + 2.0);
      EXPECT_GT(lines->m_extent.m_minY, box.m_minY - 2.0);
      EXPECT_LT(lines->m_extent.m_maxY, box.m_maxY + 2.0);
    }
  }

  // An elevation on the middle axis across the house, cut there.
  const DLG::ModalAnswerScope elevationAnswer([&](DLG::DlgCommon& dialog) {
    auto& elevation = dynamic_cast<DlgAddPlan&>(dialog);
    ChooseWork(elevation, static_cast<int>(axes[1]->GetId()));
    auto* lowerOn = dynamic_cast<wxCheckBox*>(dialog.FindWindow(DlgAddPlan::kIdLowerOn));
    lowerOn->SetValue(false);
    Type(&dialog, DlgAddPlan::kIdEdit[0], L"0.0");
    Type(&dialog, DlgAddPlan::kIdEdit[1], L"0.0");
    return dialog.PressButton(wxID_OK);
  });
  AddFromGroup(GroupOf<TreeNodeViewGroupElevation>());
  ASSERT_EQ(NodesOf<TreeNodeViewGroupElevation>().size(), 1u);
  auto* elevation = dynamic_cast<VelaMVViewElevation*>(NodesOf<TreeNodeViewGroupElevation>().front()->GetView());
  ASSERT_NE(elevation, nullptr);
  EXPECT_GE(elevation->GetLines().size(), storeys.size() + 3) << "a level line per storey, a line per crossing axis";
  EXPECT_NE(elevation->GetExtentFacet(), nullptr);

  // A section through the first storey, level, with its front plane only.
  const double cut = box.m_minZ + (box.m_maxZ - box.m_minZ) * 0.4;
  const DLG::ModalAnswerScope sectionAnswer([&](DLG::DlgCommon& dialog) {
    CString height;
    height.Format(L"%.3f", cut);
    Type(&dialog, DlgAddSection::kIdMatrixEdit[2][3], height);
    Type(&dialog, DlgAddSection::kIdName, L"S1");
    dynamic_cast<wxCheckBox*>(dialog.FindWindow(DlgAddSection::kIdBackOn))->SetValue(false);
    return dialog.PressButton(wxID_OK);
  });
  AddFromGroup(GroupOf<TreeNodeViewGroupSection>());
  ASSERT_EQ(NodesOf<TreeNodeViewGroupSection>().size(), 1u);
  auto* section = dynamic_cast<VelaMVViewSection*>(NodesOf<TreeNodeViewGroupSection>().front()->GetView());
  ASSERT_NE(section, nullptr);
  ASSERT_EQ(section->GetClipPlaneFrames().size(), 1u);
  EXPECT_NEAR(section->GetClipPlaneFrames().front().getOrigin().z, cut, 1e-3);
  EXPECT_GT(section->GetEngine()->GetImp().GLViewPortAIF_GetClipPlaneMgr()->GetModel()->m_facets.size(), 20u)
      << "the cut walls and slabs capped";

  EXPECT_EQ(m_doc->GetUndoMgr()->GetUnits().size(), units) << "no view is an undo step";
  Capture(dynamic_cast<VelaMVView3D*>(plans.front()->GetView()), "duplex_plan.png");
  Capture(elevation, "duplex_elevation.png");
  m_doc->Modify(false);
}

}  // namespace
}  // namespace SHELLTEST
