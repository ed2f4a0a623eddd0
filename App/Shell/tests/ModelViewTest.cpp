// The sample house in the running program's 3D view: the picture of the default isometric overview against the
// committed expected picture, a click that selects an element and shows its attributes, and the right click that
// opens its menu (a drag opens none); a point query that snaps to the element under the cursor; meshes a view
// owns shown in that view only; Enter swallowed by the view; a deleted element's meshes and tree node gone, and the
// delete command on the selected wall undone in one step;
// closing another view of the model leaves its 3D view, and closing the 3D view closes the others and the model
// after one question about unsaved changes; section planes that follow a re-mesh and go all at once.
//
// A section view of whole models: duplex.ifc capped (a picture), AC20-FZK-Haus.ifc with its spaces labelled.
//
// The expected pictures are made again with
//   KESTREL_UPDATE_SCREENSHOTS=1 build/test/App/Shell/AppShellTests --gtest_filter='ModelView.*'
//   KESTREL_UPDATE_SCREENSHOTS=1 build/release/App/Shell/AppShellTests --gtest_filter='SectionOfAWholeModel.*'
// (run from any folder, under scripts/test's environment and display; look at the picture before committing it).
#include <unistd.h>
#include <wx/app.h>
#include <wx/aui/auibook.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "App/TakeOff.h"
#include "App/TreeNodeInst.h"
#include "App/VelaApp.h"
#include "App/VelaAppAccess.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaAux.h"
#include "App/VelaCommandA.h"
#include "App/VelaCommandFactory.h"
#include "App/VelaCommandMgr.h"
#include "App/VelaCommandViewView.h"
#include "App/VelaDbDatabaseIfc.h"
#include "App/VelaDbDocument.h"
#include "App/VelaGridAccess.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaMVDoc.h"
#include "App/VelaMVMainFrm.h"
#include "App/VelaMVView3D.h"
#include "App/VelaMVViewGrid2.h"
#include "App/VelaMVViewIF.h"
#include "App/VelaMVViewSection.h"
#include "App/VelaModelChange.h"
#include "App/VelaViewAccess.h"
#include "Lib3d/Base/Exception.h"
#include "Lib3d/Ge3d/Line3d.h"
#include "Lib3d/Pset/PropertyGeom.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "LibCommand/QueryKinds.h"
#include "LibCtrl/TreeItemsIF.h"
#include "LibGL/ClipPlaneMgr.h"
#include "LibGL/Facet.h"
#include "LibGL/GLView3dImp.h"
#include "LibGL/GLViewPortA.h"
#include "LibGL/GLViewPortIso.h"
#include "LibGL/MeshA.h"
#include "LibGL/Model.h"
#include "LibGL/SnapMgr.h"
#include "LibGlobal/SysValHelper.h"
#include "LibMfc/DocPaneTree.h"
#include "LibMfc/MFCChildFrame.h"
#include "LibMfc/MFCView.h"
#include "LibMfc/Testing/UiTesting.h"
#include "LibMfc/WxText.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/Prompt.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"
#include "LibUnitTest/Prerequisite.h"
#include "LibUnitTest/UnitTestConfig.h"
#include "ShellTestSupport.h"
#include "Solid/MkFace.h"
#include "Solid/MkPlaneSurface.h"
#include "Solid/MkSolid.h"
#include "Solid/SolidA.h"

namespace SHELLTEST {
namespace {

void SendMouse(wxWindow* window, wxEventType type, wxPoint position, bool leftDown = false, bool rightDown = false) {
  wxMouseEvent event(type);
  event.SetPosition(position);
  event.SetLeftDown(leftDown);
  event.SetRightDown(rightDown);
  event.SetEventObject(window);
  window->GetEventHandler()->ProcessEvent(event);
}

class ModelView : public AppWindowTest {
 protected:
  void SetUp() override {
    AppWindowTest::SetUp();
    OpenModel(SampleHouse());
  }
  // Opens the model and waits for its 3D view's first frame. The view's info text counts frames per second: it is
  // left out of the pictures.
  void OpenModel(const CString& path, const std::function<void()>& beforeOpen = {}) {
    m_info = GLOBAL::SysValHelper::GetBool(L"TextOpenGLInfoDisplay");
    GLOBAL::SysValHelper::SetBool(L"TextOpenGLInfoDisplay", false);
    if (beforeOpen) beforeOpen();
    m_doc = App().OnFileOpen(path);
    App().SetOpenMeshSampler(nullptr);
    ASSERT_NE(m_doc, nullptr);
    m_view = View3DOf(m_doc);
    ASSERT_NE(m_view, nullptr);
    ASSERT_TRUE(WaitForFrame(m_view));
    m_view->GLView3dIF_Redraw();
    MFCTESTING::Pump(300);
  }
  void TearDown() override {
    GLOBAL::SysValHelper::SetBool(L"TextOpenGLInfoDisplay", m_info);
    if (VelaMVMainFrm* frame = App().GetMainFrame()) {
      frame->SetMenuPopup([frame](wxMenu& menu) { return frame->GetPopupMenuSelectionFromUser(menu); });
    }
    AppWindowTest::TearDown();
  }

  // A left click at the point of the canvas: press, release, then the selection has gone round.
  void Click(wxPoint point) {
    wxWindow* canvas = m_view->GetCanvas();
    SendMouse(canvas, wxEVT_LEFT_DOWN, point, true);
    SendMouse(canvas, wxEVT_LEFT_UP, point);
    MFCTESTING::Pump(50);
  }
  void RightClick(wxPoint press, wxPoint release) {
    wxWindow* canvas = m_view->GetCanvas();
    SendMouse(canvas, wxEVT_RIGHT_DOWN, press, false, true);
    SendMouse(canvas, wxEVT_MOTION, release, false, true);
    SendMouse(canvas, wxEVT_RIGHT_UP, release);
    MFCTESTING::Pump(50);
  }

  // The first drawn pixel of the canvas (in steps of 16) at which the test holds, or (-1, -1).
  wxPoint FindDrawnPixel(const std::function<bool(wxPoint)>& holds) {
    const wxImage picture = MFCTESTING::CaptureWindow(m_view->GetCanvas());
    if (!picture.IsOk()) return wxPoint(-1, -1);
    const unsigned background = MFCTESTING::PixelAt(picture, picture.GetWidth() - 2, picture.GetHeight() - 2);
    for (int y = 8; y < picture.GetHeight(); y += 16) {
      for (int x = 8; x < picture.GetWidth(); x += 16) {
        if (MFCTESTING::ColoursNear(MFCTESTING::PixelAt(picture, x, y), background, 8)) continue;
        if (holds(wxPoint(x, y))) return wxPoint(x, y);
      }
    }
    return wxPoint(-1, -1);
  }

  STPIF::Instance* InstanceById(int id) {
    auto* database = dynamic_cast<VelaDbDatabaseIfc*>(m_doc->m_velaDocument->FindDatabase());
    return database ? database->m_stp->FindInstanceById(id) : nullptr;
  }

  // The height at the share of the way from the lowest to the highest shown corner of the model.
  double HeightAt(double share) {
    double low = 1e300;
    double high = -1e300;
    for (const auto& [facet, triangles] : m_doc->GetModel()->GetVisibleFacetTriangles()) {
      for (const GL3D::Triangle& triangle : triangles) {
        for (const GE3D::Point3d& corner : triangle) {
          low = std::min(low, corner.z);
          high = std::max(high, corner.z);
        }
      }
    }
    EXPECT_LT(low, high);
    return low + (high - low) * share;
  }
  // Half-way between the lowest and the highest shown corner of the model.
  double MidHeight() { return HeightAt(0.5); }

  // The facets of the document's model whose source is the instance.
  std::vector<GL3D::Facet*> FacetsOf(const STPIF::Instance* instance) {
    std::vector<GL3D::Facet*> facets;
    for (GL3D::Facet* facet : m_doc->GetModel()->m_facets) {
      if (facet->m_parent == instance) facets.push_back(facet);
    }
    return facets;
  }

  bool m_info = true;
  VelaMVDoc* m_doc = nullptr;
  VelaMVView3D* m_view = nullptr;
};

// The sample's wall and slab (their file ids).
constexpr int kWallId = 70;
constexpr int kSlabId = 87;
// Its storey, which contains both, and its building.
constexpr int kStoreyId = 45;
constexpr int kBuildingId = 43;

// What a command that asks for one point was answered: the point and the objects it was found on.
struct PickedPoint {
  int answered = 0;
  GE3D::Point3d point;
  std::vector<ABSTRUCT::OBJECT*> objects;
};

class PickPoint : public VelaCommandA {
 public:
  explicit PickPoint(PickedPoint& picked) : m_picked(picked), m_query(this, nullptr, L"Point:") {}
  COMMAND::Query* GetFirstQuery() override { return &m_query; }
  int SetQueryPoint3d(COMMAND::QueryPoint3d* query, const GE3D::Point3d& value,
                      const std::vector<ABSTRUCT::OBJECT*>& objects) override {
    m_picked.objects = objects;
    return VelaCommandA::SetQueryPoint3d(query, value, objects);
  }
  int QueryEnd() override {
    ++m_picked.answered;
    m_picked.point = m_query.GetValue();
    return 0;
  }

 private:
  PickedPoint& m_picked;
  COMMAND::QueryPoint3d m_query;
};

std::string Expected(const char* name) {
  return (std::filesystem::path(KESTREL_TEST_DATA_DIR) / "screens" / name).string();
}

TEST_F(ModelView, TheSampleHouseInTheIsometricOverviewLooksAsExpected) {
  const wxImage picture = MFCTESTING::CaptureWindow(m_view->GetCanvas());
  ASSERT_TRUE(picture.IsOk());
  EXPECT_TRUE(MFCTESTING::MatchesScreenshot(picture, Expected("sample_house_3d.png")));
}

// Another view of the model, without a window, that records the selections it is given.
class RecordingView : public MFC::MFCView, public VelaMVViewIF {
 public:
  explicit RecordingView(VelaMVDoc* doc) { SetDocument(doc); }
  void VelaMVViewIF_SetSelectStateAll(int) override {}
  void VelaMVViewIF_SetSelectState(std::vector<STPIF::Instance*> instances, int state) override {
    m_selections.emplace_back(std::move(instances), state);
  }
  void VelaMVViewIF_ActivateFrame(bool) override {}
  std::vector<std::pair<std::vector<STPIF::Instance*>, int>> m_selections;
};

TEST_F(ModelView, AClickOnAnElementSelectsItShowsItsAttributesAndARightClickOpensItsMenu) {
  RecordingView other(m_doc);
  // The drawn pixels of the picture (the background is the corner's colour); the first that selects something is
  // the element's.
  const wxImage picture = MFCTESTING::CaptureWindow(m_view->GetCanvas());
  ASSERT_TRUE(picture.IsOk());
  const unsigned background = MFCTESTING::PixelAt(picture, picture.GetWidth() - 2, picture.GetHeight() - 2);
  wxPoint hit(-1, -1);
  std::vector<STPIF::Instance*> selected;
  for (int y = 8; y < picture.GetHeight() && selected.empty(); y += 16) {
    for (int x = 8; x < picture.GetWidth() && selected.empty(); x += 16) {
      if (MFCTESTING::ColoursNear(MFCTESTING::PixelAt(picture, x, y), background, 8)) continue;
      Click(wxPoint(x, y));
      selected = m_view->CollectSelectedInstances();
      if (!selected.empty()) hit = wxPoint(x, y);
    }
  }
  ASSERT_EQ(selected.size(), 1u) << "a click on a drawn pixel selects one element";
  STPIF::Instance* element = selected.front();
  EXPECT_TRUE(element->IsDerivedFrom(L"IfcWall") || element->IsDerivedFrom(L"IfcSlab"));
  VelaMVMainFrm* frame = App().GetMainFrame();
  EXPECT_EQ(frame->GetShownInstance(), element);
  ASSERT_FALSE(other.m_selections.empty()) << "the model's other views are told";
  EXPECT_EQ(other.m_selections.back(),
            std::make_pair(std::vector<STPIF::Instance*>{element}, static_cast<int>(GL3D::MeshA::kStateSelected)));

  // A right click on it opens the menu of its kind; a right drag of three pixels opens none.
  std::vector<CString> captions;
  int menus = 0;
  frame->SetMenuPopup([&](wxMenu& menu) {
    ++menus;
    for (wxMenuItem* item : menu.GetMenuItems()) captions.push_back(MFC::FromWx(item->GetItemLabel()));
    return static_cast<int>(wxID_NONE);
  });
  RightClick(hit, hit + wxPoint(3, 0));
  EXPECT_EQ(menus, 0);
  RightClick(hit, hit);
  EXPECT_EQ(menus, 1);
  std::vector<CString> expected;
  for (const auto& [caption, command] : frame->GetInstanceMenuItems(element)) expected.push_back(caption);
  EXPECT_EQ(captions, expected);
  EXPECT_FALSE(captions.empty());
}

// The view's own commands, sent to its frame as its menu ids: view ports one to four, five does nothing, the
// projections; other ids are not the view's.
TEST_F(ModelView, TheViewsCommandsDivideItAndChangeItsProjection) {
  wxWindow* frame = m_view->GetChildFrame();
  ASSERT_NE(frame, nullptr);
  auto send = [frame](int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(event);
  };
  const struct {
    int id;
    size_t ports;
  } cases[] = {{VelaMVView3D::kIdOneViewPort + 1, 2}, {VelaMVView3D::kIdOneViewPort + 3, 4},
               {VelaMVView3D::kIdFiveViewPorts, 4},   {VelaMVView3D::kIdOneViewPort + 2, 3},
               {VelaMVView3D::kIdOrthographic, 3},    {VelaMVView3D::kIdPerspective, 3},
               {VelaMVView3D::kIdOneViewPort, 1}};
  for (const auto& c : cases) {
    send(c.id);
    EXPECT_EQ(m_view->GetEngine()->GetLeaves().size(), c.ports) << c.id;
  }
  EXPECT_TRUE(m_view->RunViewCommand(VelaMVView3D::kIdOrthographic));
  EXPECT_FALSE(m_view->RunViewCommand(20014));
}

// The ribbon's view-direction box shows the direction the view looks from: "+Z" after the view was turned to the
// top, "Home" once a projection change has turned it back to the isometric overview (so that "+Z" can be chosen
// again, and turns the view), nothing after a turn to no named direction.
TEST_F(ModelView, TheViewDirectionBoxFollowsTheView) {
  VelaMVMainFrm* frame = App().GetMainFrame();
  wxChoice* box = nullptr;
  unsigned boxId = 0;
  for (const auto& [id, record] : frame->GetCommandMap()) {
    if (record.element && record.name == L"_CmdViewChange") {
      boxId = id;
      box = dynamic_cast<wxChoice*>(frame->FindWindow(static_cast<int>(id)));
    }
  }
  ASSERT_NE(box, nullptr);
  GL3D::GLView3d* engine = m_view->GetEngine();
  auto run = [frame](const CString& name, int value) {
    std::vector<PSET::Property*> params{new PSET::PropertyInt(nullptr, L"", value)};
    frame->RunCommand(name, params);
    delete params.front();
  };
  constexpr int kHome = 1, kTop = 6;
  run(L"_CmdViewChange", kTop);
  EXPECT_TRUE(MFCTESTING::PumpUntil([box] { return box->GetSelection() == kTop; }, 2000)) << box->GetSelection();
  run(L"_CmdProjChange", 1);
  EXPECT_TRUE(MFCTESTING::PumpUntil([box] { return box->GetSelection() == kHome; }, 2000)) << box->GetSelection();
  // "+Z" chosen in the box: the view turns to the top again.
  box->SetSelection(kTop);
  wxCommandEvent chosen(wxEVT_CHOICE, static_cast<int>(boxId));
  chosen.SetEventObject(box);
  chosen.SetInt(kTop);
  box->GetEventHandler()->ProcessEvent(chosen);
  EXPECT_TRUE(
      MFCTESTING::PumpUntil([engine] { return engine->GetCurrentViewPort()->GetViewDirection() == kTop; }, 2000));
  // A view turned by a quarter of a radian about z from the top looks from no named direction: the box shows none.
  GE3D::Matrix3d turned;
  turned.entry[0][0] = std::cos(0.25);
  turned.entry[0][1] = -std::sin(0.25);
  turned.entry[1][0] = std::sin(0.25);
  turned.entry[1][1] = std::cos(0.25);
  engine->SetViewMatrix(turned);
  EXPECT_TRUE(MFCTESTING::PumpUntil([box] { return box->GetSelection() == wxNOT_FOUND; }, 2000));
}

// Section planes: made anew after the model's meshes are (the caps cut from the new meshes, the per-view lists
// without deleted meshes), and all removed at once by the view's command 20015, caps with them, nothing recorded
// to undo.
TEST_F(ModelView, SectionPlanesFollowARemeshAndGoAllAtOnce) {
  GL3D::ClipPlaneMgr* planes = m_view->GetEngine()->GetImp().GLViewPortAIF_GetClipPlaneMgr();
  m_view->AddClipPlane(GE3D::Point3d(0, 0, MidHeight()), GE3D::Vector3d(0, 0, 1));
  ASSERT_EQ(planes->GetClipPlanes().size(), 1u);
  auto caps = [&] {
    return planes->GetClipPlanes().empty() ? std::vector<GL3D::MeshA*>{}
                                           : planes->GetClipPlanes().front()->GetCappingMeshes();
  };
  auto capsOfDeletedMeshes = [&] {
    const std::vector<GL3D::MeshA*> made = caps();
    return std::count_if(made.begin(), made.end(), [](const GL3D::MeshA* cap) {
      const auto* cut = dynamic_cast<const GL3D::MeshA*>(cap->m_parent);
      return !cut || cut->IsDeleted();
    });
  };
  ASSERT_FALSE(caps().empty());

  m_doc->AddViewFacet(m_view, FacetsOf(InstanceById(kWallId)).front());
  auto* database = dynamic_cast<VelaDbDatabaseIfc*>(m_doc->m_velaDocument->FindDatabase());
  ASSERT_NE(database, nullptr);
  database->CreateVisualData({});
  ASSERT_EQ(planes->GetClipPlanes().size(), 1u);
  EXPECT_FALSE(caps().empty());
  EXPECT_EQ(capsOfDeletedMeshes(), 0);
  for (const auto& [view, lists] : m_doc->GetViewMeshLists()) {
    for (const GL3D::Facet* facet : lists.Facets) EXPECT_FALSE(facet->IsDeleted());
  }

  const size_t units = m_doc->GetUndoMgr()->GetUnits().size();
  wxCommandEvent event(wxEVT_MENU, VelaMVView3D::kIdDeleteClipPlanes);
  event.SetEventObject(m_view->GetChildFrame());
  m_view->GetChildFrame()->GetEventHandler()->ProcessEvent(event);
  EXPECT_TRUE(planes->GetClipPlanes().empty());
  EXPECT_TRUE(planes->GetModel()->m_facets.empty());
  EXPECT_TRUE(planes->GetModel()->m_lineSegs.empty());
  EXPECT_EQ(m_doc->GetUndoMgr()->GetUnits().size(), units);
  EXPECT_TRUE(m_view->RunViewCommand(VelaMVView3D::kIdDeleteClipPlanes)) << "also without planes";
}

// Select-all selects what is shown: the hidden prototypes, whose sources are representation items, stay at 0 (a
// delete after it would take the items of the elements kept).
TEST_F(ModelView, SelectAllSelectsTheShownMeshesOnly) {
  App().GetMainFrame()->RunCommand(L"_CmdEditSelectAll");
  size_t shown = 0;
  size_t hidden = 0;
  for (const GL3D::MeshA* mesh : m_doc->GetModel()->GetMeshes()) {
    if (mesh->IsShown()) {
      ++shown;
      EXPECT_EQ(mesh->m_state, GL3D::MeshA::kStateSelected);
    } else {
      ++hidden;
      EXPECT_EQ(mesh->m_state, GL3D::MeshA::kStateNormal) << "a hidden prototype";
    }
  }
  EXPECT_GT(shown, 0u);
  EXPECT_GT(hidden, 0u);
}

// An edit with a section plane on, then undo and redo: each time the plane caps the meshes as they are, none of
// its caps cut from a deleted mesh.
TEST_F(ModelView, AfterUndoAndRedoTheSectionPlanesCapTheMeshesAsTheyAre) {
  GL3D::ClipPlaneMgr* planes = m_view->GetEngine()->GetImp().GLViewPortAIF_GetClipPlaneMgr();
  m_view->AddClipPlane(GE3D::Point3d(0, 0, MidHeight()), GE3D::Vector3d(0, 0, 1));
  ASSERT_EQ(planes->GetClipPlanes().size(), 1u);
  auto capsCutFromLiveMeshes = [&] {
    const std::vector<GL3D::MeshA*>& caps = planes->GetClipPlanes().front()->GetCappingMeshes();
    return !caps.empty() && std::all_of(caps.begin(), caps.end(), [](const GL3D::MeshA* cap) {
      const auto* cut = dynamic_cast<const GL3D::MeshA*>(cap->m_parent);
      return cut && !cut->IsDeleted();
    });
  };
  ASSERT_TRUE(capsCutFromLiveMeshes());
  STPIF::Instance* wallInstance = InstanceById(kWallId);
  ChangeModel({nullptr, [&] {
                 wallInstance->SetStr(L"Name", L"Wall A");
                 return std::vector<STPIF::Instance*>{wallInstance};
               }});
  EXPECT_TRUE(capsCutFromLiveMeshes()) << "after the edit";
  App().GetMainFrame()->RunCommand(L"_CmdUndo");
  EXPECT_NE(wallInstance->GetStr(L"Name"), CString(L"Wall A"));
  EXPECT_TRUE(capsCutFromLiveMeshes()) << "after undo";
  App().GetMainFrame()->RunCommand(L"_CmdRedo");
  EXPECT_TRUE(capsCutFromLiveMeshes()) << "after redo";
}

// The view commands typed with their answers act on the active 3D view: ports, projection without animation (the
// setting kept), a section plane from two points (equal points refused), zoom to instances by id, regeneration of
// a storey's elements, of a building, of nothing and of ids naming nothing.
TEST_F(ModelView, TheViewCommandsActOnTheActiveView) {
  GL3D::GLView3d* engine = m_view->GetEngine();
  VelaMVMainFrm* frame = App().GetMainFrame();
  auto run = [frame](const CString& name, std::vector<PSET::Property*> params) {
    std::vector<std::unique_ptr<PSET::Property>> owned(params.begin(), params.end());
    frame->RunCommand(name, params);
  };
  auto integer = [](int value) { return new PSET::PropertyInt(nullptr, L"", value); };
  auto point = [](double x, double y, double z) {
    return new PSET::PropertyPoint3d(nullptr, L"", GE3D::Point3d(x, y, z));
  };

  run(L"_CmdViewDiv", {integer(4)});
  EXPECT_EQ(engine->GetLeaves().size(), 4u);
  run(L"_CmdViewDiv", {integer(1)});
  EXPECT_EQ(engine->GetLeaves().size(), 1u);

  const bool animation = GLOBAL::SysValHelper::GetBool(L"DisplayAnimation");
  GLOBAL::SysValHelper::SetBool(L"DisplayAnimation", true);
  run(L"_CmdProjChange", {integer(1)});
  EXPECT_TRUE(GLOBAL::SysValHelper::GetBool(L"DisplayAnimation"));
  EXPECT_NE(dynamic_cast<GL3D::GLViewPortIso*>(engine->GetCurrentViewPort()), nullptr);
  GLOBAL::SysValHelper::SetBool(L"DisplayAnimation", animation);

  GL3D::ClipPlaneMgr* planes = engine->GetImp().GLViewPortAIF_GetClipPlaneMgr();
  run(L"_CmdClipPlaneAdd", {point(0, 0, 1000), point(0, 0, 0)});
  ASSERT_EQ(planes->GetPlanes().size(), 1u);
  const GE3D::Plane plane = planes->GetPlanes().front();
  EXPECT_NEAR(plane.GetOrigin().z, 1000.0, 1e-9);
  // The plane's z axis is the reverse of the normal given: the side the normal points to is cut away.
  EXPECT_NEAR(plane.normal.z, -1.0, 1e-9);
  // A second point on the origin is refused with a sentence and asked again (here ended by Escape): no plane, no
  // assertion.
  wxTheApp->CallAfter([frame] {
    wxKeyEvent escape(wxEVT_CHAR_HOOK);
    escape.m_keyCode = WXK_ESCAPE;
    escape.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(escape);
  });
  const size_t printedBefore = App().GetPrintedLines().size();
  EXPECT_NO_THROW(run(L"_CmdClipPlaneAdd", {point(0, 0, 0), point(0, 0, 0)}));
  EXPECT_EQ(planes->GetPlanes().size(), 1u);
  const std::vector<CString> printed = App().GetPrintedLines();
  EXPECT_TRUE(std::any_of(
      printed.begin() + static_cast<std::ptrdiff_t>(printedBefore), printed.end(),
      [](const CString& line) { return line.Find(L"The direction point must lie apart from the origin") != -1; }));
  EXPECT_TRUE(m_view->RunViewCommand(VelaMVView3D::kIdDeleteClipPlanes));

  run(L"_CmdZoom", {integer(kWallId)});
  EXPECT_EQ(m_view->CollectSelectedInstances(), std::vector<STPIF::Instance*>{InstanceById(kWallId)});

  // Regeneration: which shown facets are new afterwards.
  auto shown = [this] {
    std::vector<GL3D::Facet*> facets;
    for (GL3D::Facet* facet : m_doc->GetModel()->m_facets) {
      if (facet->IsShown()) facets.push_back(facet);
    }
    return facets;
  };
  auto remadeSources = [&](const std::function<void()>& regen) {
    const std::vector<GL3D::Facet*> before = shown();
    regen();
    std::set<const ABSTRUCT::OBJECT*> sources;
    for (GL3D::Facet* facet : shown()) {
      if (std::count(before.begin(), before.end(), facet) == 0) sources.insert(facet->m_parent);
    }
    return sources;
  };
  std::set<const ABSTRUCT::OBJECT*> all;
  for (GL3D::Facet* facet : shown()) all.insert(facet->m_parent);
  STPIF::Instance* storey = InstanceById(kStoreyId);
  ASSERT_NE(storey, nullptr);
  const std::set<const ABSTRUCT::OBJECT*> ofStorey = remadeSources([&] { RegenInstances({storey}); });
  EXPECT_EQ(ofStorey.count(InstanceById(kWallId)), 1u);
  EXPECT_EQ(ofStorey.count(InstanceById(kSlabId)), 1u);
  EXPECT_EQ(ofStorey.count(storey), 0u);
  EXPECT_EQ(remadeSources([&] { RegenInstances({InstanceById(kBuildingId)}); }), all);
  EXPECT_EQ(remadeSources([&] { RegenInstances({}); }), all);
  EXPECT_TRUE(remadeSources([&] { RegenInstancesByIds({999999}); }).empty());
  EXPECT_TRUE(remadeSources([&] { run(L"_CmdRegen", {integer(999999)}); }).empty());
  EXPECT_EQ(remadeSources([&] { run(L"_CmdRegen", {integer(kWallId)}); }),
            std::set<const ABSTRUCT::OBJECT*>{InstanceById(kWallId)});
}

// A section view as the section command makes it: the projection first, then the frames, two planes cut
// (the view along the first, orthographic); frames before any projection are refused; the planes follow a
// regeneration; closing it leaves the 3D view and the model, and a later undo brings nothing of it back.
TEST_F(ModelView, ASectionViewIsCutByItsFramesAndClosesAlone) {
  auto* section = dynamic_cast<VelaMVViewSection*>(CreateNewView(VelaApp::kTemplateSection, L"Section 1"));
  ASSERT_NE(section, nullptr);
  ASSERT_TRUE(WaitForFrame(section));
  GL3D::ClipPlaneMgr* planes = section->GetEngine()->GetImp().GLViewPortAIF_GetClipPlaneMgr();
  GE3D::Matrix3d level;
  level.setOrigin(GE3D::Point3d(0, 0, 1200));
  GE3D::Matrix3d across;
  across.setCoordSystem(GE3D::Point3d(2000, 0, 0), GE3D::Vector3d(0, 1, 0), GE3D::Vector3d(0, 0, 1),
                        GE3D::Vector3d(1, 0, 0));
  EXPECT_THROW(section->SetClipPlanes({level}), EXCEPTION::ExceptionAssert) << "no projection yet";
  EXPECT_TRUE(section->RunViewCommand(VelaMVView3D::kIdDeleteClipPlanes));

  section->SetProjection(1);
  section->SetClipPlanes({level, across});
  EXPECT_EQ(planes->GetClipPlanes().size(), 2u);
  EXPECT_EQ(section->VelaMVViewIF_GetClipPlaneFrames().size(), 2u);
  EXPECT_NE(dynamic_cast<GL3D::GLViewPortIso*>(section->GetEngine()->GetCurrentViewPort()), nullptr);
  EXPECT_TRUE(m_view->GetEngine()->GetImp().GLViewPortAIF_GetClipPlaneMgr()->GetClipPlanes().empty())
      << "the 3D view is not cut";
  EXPECT_FALSE(planes->GetModel()->m_facets.empty() && planes->GetModel()->m_lineSegs.empty()) << "capped";

  RecreateVisualDataAll();
  EXPECT_EQ(planes->GetClipPlanes().size(), 2u) << "the planes follow the regeneration";

  const size_t units = m_doc->GetUndoMgr()->GetUnits().size();
  wxWeakRef<wxWindow> frame = section->GetChildFrame();
  frame->Close(true);
  ASSERT_TRUE(MFCTESTING::PumpUntil([&] { return !frame; }));
  EXPECT_EQ(View3DOf(m_doc), m_view) << "the 3D view stays";
  EXPECT_EQ(m_doc->GetViewMeshLists().size(), m_doc->GetViewMeshLists().count(m_view));
  EXPECT_EQ(m_doc->GetUndoMgr()->GetUnits().size(), units);
}

// A section view labels the named spaces it cuts, one label per cap 100 off the plane at the cap's centre, and no
// unnamed one; labelling again replaces the labels; nothing of it is recorded for undo.
TEST_F(ModelView, ASectionViewLabelsTheNamedSpacesItCuts) {
  auto* section = dynamic_cast<VelaMVViewSection*>(CreateNewView(VelaApp::kTemplateSection, L"Section 2"));
  ASSERT_NE(section, nullptr);
  ASSERT_TRUE(WaitForFrame(section));
  auto* database = dynamic_cast<VelaDbDatabaseIfc*>(m_doc->m_velaDocument->FindDatabase());
  ASSERT_NE(database, nullptr);
  STPIF::Instance* named = database->m_stp->CreateInstance(L"IfcSpace");
  named->SetStr(L"Name", L"Kitchen");
  STPIF::Instance* unnamed = database->m_stp->CreateInstance(L"IfcSpace");
  // A cap of each space in the capping model, cut from a facet of the space, as the builders make them.
  GL3D::Model* caps = section->GetEngine()->GetImp().GLViewPortAIF_GetClipPlaneMgr()->GetModel();
  for (STPIF::Instance* space : {named, unnamed}) {
    GL3D::Facet* cut = m_doc->GetModel()->CreateFacetFromTriangles(
        {{GE3D::Point3d(0, 0, 0), GE3D::Point3d(1, 0, 0), GE3D::Point3d(0, 1, 0)}});
    cut->m_parent = space;
    cut->SetVisible(false);
    GL3D::Facet* cap = caps->CreateFacetFromTriangles(
        {{GE3D::Point3d(0, 0, 1200), GE3D::Point3d(900, 0, 1200), GE3D::Point3d(0, 900, 1200)}});
    cap->m_parent = cut;
  }
  GE3D::Matrix3d frame;
  frame.setOrigin(GE3D::Point3d(0, 0, 1200));
  const std::vector<VelaMVViewSection::SpaceLabel> labels = section->FindSpaceLabels(frame);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels.front().name, CString(L"Kitchen"));
  EXPECT_TRUE(labels.front().frame.getOrigin().isEqualTo(GE3D::Point3d(300, 300, 1300)));

  const size_t units = m_doc->GetUndoMgr()->GetUnits().size();
  section->LabelIfcSpaces(frame);
  const std::vector<GL3D::MeshA*> first = section->GetLabels();
  ASSERT_FALSE(first.empty());
  section->LabelIfcSpaces(frame);
  for (const GL3D::MeshA* label : first) EXPECT_TRUE(label->IsDeleted()) << "the earlier labels go";
  EXPECT_FALSE(section->GetLabels().empty());
  for (const GL3D::MeshA* label : section->GetLabels()) EXPECT_FALSE(label->IsDeleted());
  EXPECT_EQ(m_doc->GetUndoMgr()->GetUnits().size(), units);
  m_doc->Modify(false);
}

// The section view's own solids: MakeSectionSolid makes a planar solid on the section matrix bounded by the curves
// it takes over, kept with the view (freed with it); the view offers them to object snap after the model's grids,
// and the model's 3D view offers the grids alone.
TEST_F(ModelView, ASectionViewOffersItsSectionSolidsAfterTheGridsAsGuides) {
  auto* section = dynamic_cast<VelaMVViewSection*>(CreateNewView(VelaApp::kTemplateSection, L"Section 3"));
  ASSERT_NE(section, nullptr);
  ASSERT_TRUE(WaitForFrame(section));
  auto* database = dynamic_cast<VelaDbDatabaseIfc*>(m_doc->m_velaDocument->FindDatabase());
  ASSERT_NE(database, nullptr);
  const auto square = [](double z) {
    const GE3D::Point3d a(0, 0, z), b(500, 0, z), c(500, 500, z), d(0, 500, z);
    return std::vector<GE3D::Curve3d*>{new GE3D::Line3d(a, b), new GE3D::Line3d(b, c), new GE3D::Line3d(c, d),
                                       new GE3D::Line3d(d, a)};
  };
  // A grid of the model with its solid, as meshing attaches it.
  STPIF::Instance* grid = database->m_stp->CreateInstance(L"IfcGrid");
  auto* rep = new VelaAuxIfcRep();
  rep->m_solid = new LIBSOLID::MkSolid({new LIBSOLID::MkFace(
      {new LIBSOLID::MkPlaneSurface(GE3D::Point3d(0, 0, 0), GE3D::UnitVector3d(0, 0, 1))}, square(0))});
  grid->SetAuxData(rep);
  const std::vector<ABSTRUCT::OBJECT*> grids{rep->m_solid};
  EXPECT_EQ(m_view->GLView3dIF_GetGuideCurves(), grids);
  EXPECT_EQ(section->GLView3dIF_GetGuideCurves(), grids) << "no section solid yet";

  GE3D::Matrix3d matrix;  // turned a quarter about z and raised: the solid follows the matrix, not the curves
  matrix.setCoordSystem(GE3D::Point3d(100, 200, 1200), GE3D::Vector3d(0, 1, 0), GE3D::Vector3d(-1, 0, 0),
                        GE3D::Vector3d(0, 0, 1));
  section->SetSectionMatrix(matrix);
  const std::vector<GE3D::Curve3d*> curves = square(1200);
  LIBSOLIDIF::SolidA* first = section->MakeSectionSolid(curves);
  LIBSOLIDIF::SolidA* second = section->MakeSectionSolid(square(1200));
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  ASSERT_EQ(first->GetFaces().size(), 1u);
  const LIBSOLIDIF::FaceA* face = first->GetFaces().front();
  EXPECT_EQ(face->GetCurves(), curves) << "the curves taken over as given";
  ASSERT_EQ(face->GetSurfaces().size(), 1u);
  const LIBSOLIDIF::SurfaceA* surface = face->GetSurfaces().front();
  const std::vector<GE3D::Point3d> foot = surface->GetClosestPoints(GE3D::Point3d(100, 200, 1200));
  ASSERT_EQ(foot.size(), 1u);
  EXPECT_TRUE(foot.front().isEqualTo(GE3D::Point3d(100, 200, 1200))) << "the plane holds the matrix's origin";
  EXPECT_NEAR(surface->GetNormal(GE3D::Point3d(0, 0, 1200)).dotProduct(GE3D::Vector3d(0, 0, 1)), 1.0, 1e-12);
  EXPECT_TRUE(first->GetIntWithPlane(GE3D::Matrix3d()).empty()) << "a planar solid has nothing to cut";

  EXPECT_EQ(section->GLView3dIF_GetGuideCurves(), (std::vector<ABSTRUCT::OBJECT*>{rep->m_solid, first, second}));
  EXPECT_EQ(m_view->GLView3dIF_GetGuideCurves(), grids) << "the section solids are the section view's own";

  wxWeakRef<wxWindow> frame = section->GetChildFrame();
  frame->Close(true);
  ASSERT_TRUE(MFCTESTING::PumpUntil([&] { return !frame; }));  // the solids go with the view
  m_doc->Modify(false);
}

// Automation: the operations that change what the user sees ask for "UseAsComExeServer"; the view matrix is read
// and set without it. Select takes the ids it finds and shows the one instance in the properties pane.
TEST_F(ModelView, AutomationAsksForTheServerSettingAndSelectsByFileId) {
  const bool serving = GLOBAL::SysValHelper::GetBool(L"UseAsComExeServer");
  GLOBAL::SysValHelper::SetBool(L"UseAsComExeServer", false);
  const std::function<void()> guarded[] = {
      [&] { m_view->CoComIF_Activate(); },
      [&] { m_view->CoComIF_Redraw(); },
      [&] { m_view->CoComIF_Vectorise({kWallId}); },
      [&] { m_view->CoComIF_Select({kWallId}); },
      [&] { m_view->CoComIF_SelectAll(); },
      [&] { m_view->CoComIF_Zoom({kWallId}); },
      [&] { m_view->CoComIF_ZoomAll(); },
  };
  for (size_t i = 0; i < std::size(guarded); ++i) {
    EXPECT_THROW(guarded[i](), EXCEPTION::ExceptionAssert) << "operation " << i;
  }
  GE3D::Matrix3d matrix = m_view->CoComIF_GetViewMatrix();
  matrix.entry[0][3] += 10.0;
  m_view->CoComIF_SetViewMatrix(matrix);
  EXPECT_EQ(m_view->CoComIF_GetViewMatrix().entry[0][3], matrix.entry[0][3]);

  GLOBAL::SysValHelper::SetBool(L"UseAsComExeServer", true);
  m_view->CoComIF_Select({kWallId, 999999, -1});
  EXPECT_EQ(m_view->CollectSelectedInstances(), std::vector<STPIF::Instance*>{InstanceById(kWallId)});
  EXPECT_EQ(App().GetMainFrame()->GetShownInstance(), InstanceById(kWallId));
  m_view->CoComIF_Select({});
  EXPECT_EQ(App().GetMainFrame()->GetShownInstance(), nullptr);
  // Select-all runs its command by name; a command the program does not have yet is refused to the caller after
  // its name was echoed.
  try {
    m_view->CoComIF_SelectAll();
  } catch (const GE3D::ExceptionNotFound&) {
  }
  EXPECT_TRUE(PrintedStartsWith(L"_CmdEditSelectAll"));
  // The zoom to the whole model asks nothing: it runs no command (the zoom command without ids would wait for a
  // pick in the view, and the client's call with it).
  m_view->CoComIF_ZoomAll();
  EXPECT_FALSE(PrintedStartsWith(L"_CmdZoom"));
  EXPECT_EQ(App().GetMainFrame()->GetCommandMgr()->GetCurrentCommand(), nullptr);
  // Made again: the shown meshes of the two instances with those ids, and no others.
  auto live = [this] {
    std::vector<GL3D::Facet*> facets;
    for (GL3D::Facet* facet : m_doc->GetModel()->m_facets) {
      if (facet->IsShown()) facets.push_back(facet);
    }
    return facets;
  };
  const std::vector<GL3D::Facet*> before = live();
  const std::vector<STPIF::Instance*> remade{InstanceById(kWallId), InstanceById(kSlabId)};
  m_view->CoComIF_Vectorise({kWallId, kSlabId, 999999});
  const std::vector<GL3D::Facet*> after = live();
  EXPECT_EQ(after.size(), before.size());
  for (const STPIF::Instance* instance : remade) {
    ASSERT_NE(instance, nullptr);
    const std::vector<GL3D::Facet*> facets = FacetsOf(instance);
    EXPECT_TRUE(
        std::any_of(facets.begin(), facets.end(), [](const GL3D::Facet* facet) { return !facet->IsDeleted(); }));
  }
  for (GL3D::Facet* facet : after) {
    const bool old = std::count(before.begin(), before.end(), facet) > 0;
    const bool ofRemade = std::count(remade.begin(), remade.end(), facet->m_parent) > 0;
    EXPECT_NE(old, ofRemade) << "only the two instances' shown facets are new";
  }
  m_view->CoComIF_Vectorise({-1});
  EXPECT_EQ(live(), after) << "ids that name nothing make nothing again";
  GLOBAL::SysValHelper::SetBool(L"UseAsComExeServer", serving);
}

// Select by automation adds to what is selected; ids of which none exists change no mesh and clear the
// properties pane.
TEST_F(ModelView, AutomationSelectAddsToTheSelection) {
  constexpr int kSlabId = 87;
  struct Serving {
    bool before = GLOBAL::SysValHelper::GetBool(L"UseAsComExeServer");
    Serving() { GLOBAL::SysValHelper::SetBool(L"UseAsComExeServer", true); }
    ~Serving() { GLOBAL::SysValHelper::SetBool(L"UseAsComExeServer", before); }
  } serving;
  m_view->CoComIF_Select({kWallId});
  m_view->CoComIF_Select({kSlabId});
  std::vector<STPIF::Instance*> selected = m_view->CollectSelectedInstances();
  std::sort(selected.begin(), selected.end());
  std::vector<STPIF::Instance*> both{InstanceById(kWallId), InstanceById(kSlabId)};
  std::sort(both.begin(), both.end());
  EXPECT_EQ(selected, both);
  m_view->CoComIF_Select({999999, -1});
  selected = m_view->CollectSelectedInstances();
  std::sort(selected.begin(), selected.end());
  EXPECT_EQ(selected, both);
  EXPECT_EQ(App().GetMainFrame()->GetShownInstance(), nullptr);
}

// Whole models in a section view (label "release": meshing them takes minutes under the sanitizers). The view is
// made as the section command makes it: the projection, then the frame; it looks along the plane at the caps.
class SectionOfAWholeModel : public ModelView {
 protected:
  void SetUp() override { AppWindowTest::SetUp(); }

  void OpenShared(const char* name) {
    const std::filesystem::path model = SharedData() / "ifc" / name;
    KESTREL_REQUIRE(std::filesystem::exists(model), "the shared model " + model.string());
    OpenModel(PLATFORM::FromNativePath(model.string()));
  }
  // A section view cut by a level plane at the given share of the model's height.
  VelaMVViewSection* CutAt(double share, const wchar_t* title) {
    const double height = HeightAt(share);
    auto* section = dynamic_cast<VelaMVViewSection*>(CreateNewView(VelaApp::kTemplateSection, title));
    if (!section || !WaitForFrame(section)) return nullptr;
    GE3D::Matrix3d level;
    level.setOrigin(GE3D::Point3d(0, 0, height));
    section->SetProjection(1);
    section->SetClipPlanes({level});
    section->GLView3dIF_Redraw();
    MFCTESTING::Pump(300);
    return section;
  }
  static void Close(VelaMVViewSection* section) {
    wxWeakRef<wxWindow> frame = section->GetChildFrame();
    frame->Close(true);
    ASSERT_TRUE(MFCTESTING::PumpUntil([&] { return !frame; }));
  }
};

// duplex.ifc cut at two fifths of its height: walls and slabs capped where they are cut, seen from above, with the
// names of the spaces cut. Label heights are millimetres whatever the model counts in: labels 400 mm high, 0.4 in
// this model's metres.
TEST_F(SectionOfAWholeModel, TheDuplexCutThroughItsFirstStoreyLooksAsExpected) {
  const double height = GLOBAL::SysValHelper::GetReal(L"ViewIfcSpaceTextHeight");
  GLOBAL::SysValHelper::SetReal(L"ViewIfcSpaceTextHeight", 400.0);
  struct Restore {
    double height;
    ~Restore() { GLOBAL::SysValHelper::SetReal(L"ViewIfcSpaceTextHeight", height); }
  } restore{height};
  OpenShared("duplex.ifc");
  VelaMVViewSection* section = CutAt(0.4, L"Section 1");
  ASSERT_NE(section, nullptr);
  GL3D::ClipPlaneMgr* planes = section->GetEngine()->GetImp().GLViewPortAIF_GetClipPlaneMgr();
  EXPECT_GT(planes->GetModel()->m_facets.size(), 20u) << "the cut walls and slabs capped";
  // The labels' glyphs are a fraction of their 0.4 m, far more than a millimetre (1.5 mm labels were not to be seen).
  ASSERT_FALSE(section->GetLabels().empty());
  double tallest = 0.0;
  for (const GL3D::MeshA* glyph : section->GetLabels())
    tallest = std::max(tallest, glyph->m_extent.m_maxY - glyph->m_extent.m_minY);
  EXPECT_GT(tallest, 0.05);
  EXPECT_LT(tallest, 1.0);
  const wxImage picture = MFCTESTING::CaptureWindow(section->GetCanvas());
  ASSERT_TRUE(picture.IsOk());
  EXPECT_TRUE(MFCTESTING::MatchesScreenshot(picture, Expected("duplex_section.png")));
  Close(section);
}

// AC20-FZK-Haus.ifc cut through its ground floor: each space cut gets its name as a label, once.
TEST_F(SectionOfAWholeModel, TheSpacesOfAHouseCutThroughItsGroundFloorAreLabelled) {
  OpenShared("AC20-FZK-Haus.ifc");
  VelaMVViewSection* section = CutAt(0.2, L"Section 1");
  ASSERT_NE(section, nullptr);
  ASSERT_EQ(section->VelaMVViewIF_GetClipPlaneFrames().size(), 1u);
  std::vector<CString> names;
  for (const auto& label : section->FindSpaceLabels(section->VelaMVViewIF_GetClipPlaneFrames().front())) {
    names.push_back(label.name);
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<CString>{L"1", L"2", L"3", L"4", L"5", L"6"}));
  EXPECT_FALSE(section->GetLabels().empty()) << "drawn by the rebuild of the planes";
  Close(section);
}

}  // namespace
}  // namespace SHELLTEST

namespace SHELLTEST {
namespace {

TEST_F(ModelView, APointQuerySnapsToTheSolidsOfTheElementUnderTheCursorAndTheClickAnswersWithTheSnap) {
  PickedPoint command;
  VelaCommandFactory factory({{L"_CmdVarList", [&](VelaCommandFactory::Call&) -> std::unique_ptr<COMMAND::CommandA> {
                                 return std::make_unique<PickPoint>(command);
                               }}});
  VelaMVMainFrm* frame = App().GetMainFrame();
  frame->GetCommandMgr()->SetFactory(&factory);
  GL3D::SnapMgr* snaps = m_view->GetEngine()->GetImp().m_snapMgr.get();
  ASSERT_NE(snaps, nullptr);
  wxPoint at(-1, -1);
  const GL3D::SnapMgr::Snap* snap = nullptr;
  GE3D::Point3d snapped;
  std::vector<ABSTRUCT::OBJECT*> snapObjects;
  STPIF::Instance* element = nullptr;
  wxTheApp->CallAfter([&] {
    // Moves over the drawn elements until the cursor snaps.
    at = FindDrawnPixel([&](wxPoint point) {
      SendMouse(m_view->GetCanvas(), wxEVT_MOTION, point);
      snap = snaps->GetCurrent();
      return snap != nullptr;
    });
    if (snap) {
      snapped = snap->m_model;
      snapObjects = snap->m_objects;
      for (GL3D::Facet* facet : m_doc->GetModel()->m_facets) {
        if (facet->m_state == GL3D::MeshA::kStatePreSelected) element = VelaMVView3D::GetInstanceOfMesh(facet);
      }
      SendMouse(m_view->GetCanvas(), wxEVT_LEFT_DOWN, at, true);
      SendMouse(m_view->GetCanvas(), wxEVT_LEFT_UP, at);
    }
    // Without a snap the command ends all the same.
    if (!snap) frame->CommandPromptWndIF_OnEnter(L"0,0,0");
  });
  frame->RunCommand(L"_CmdVarList");
  frame->GetCommandMgr()->SetFactory(nullptr);
  ASSERT_NE(at, wxPoint(-1, -1)) << "a move over the drawn model snaps";
  ASSERT_NE(element, nullptr);
  auto* solids = dynamic_cast<VelaAuxIfcElement*>(element->GetAuxData());
  ASSERT_NE(solids, nullptr);
  ASSERT_FALSE(solids->m_solids.empty());
  ASSERT_FALSE(snapObjects.empty());
  EXPECT_NE(std::find(solids->m_solids.begin(), solids->m_solids.end(),
                      dynamic_cast<LIBSOLIDIF::SolidA*>(snapObjects.back())),
            solids->m_solids.end())
      << "the snap lies on a solid of the element under the cursor";
  // The view's geometry is offered only for a pre-selected or selected mesh that is shown.
  for (GL3D::Facet* facet : FacetsOf(element)) {
    const int state = facet->m_state;
    facet->m_state = GL3D::MeshA::kStateNormal;
    EXPECT_TRUE(m_view->GLView3dIF_GetSnapGeometry(facet).empty());
    facet->m_state = GL3D::MeshA::kStateSelected;
    EXPECT_EQ(m_view->GLView3dIF_GetSnapGeometry(facet).size(), solids->m_solids.size());
    facet->SetVisible(false);
    EXPECT_TRUE(m_view->GLView3dIF_GetSnapGeometry(facet).empty());
    facet->SetVisible(true);
    facet->m_state = state;
  }
  EXPECT_EQ(command.answered, 1);
  EXPECT_TRUE(command.point.isEqualTo(snapped)) << "the click answers with the snapped point";
  EXPECT_EQ(command.objects, snapObjects);
}

TEST_F(ModelView, MeshesAViewOwnsAreShownInThatViewOnly) {
  // A table view of the model stands for the other view.
  TakeOffElementType(L"Wall");
  MFCTESTING::Pump(50);
  wxView* other = nullptr;
  for (wxView* view : m_doc->GetViewsVector()) {
    if (dynamic_cast<VelaMVViewGrid2*>(view)) other = view;
  }
  ASSERT_NE(other, nullptr);
  const std::vector<GL3D::Facet*> wall = FacetsOf(InstanceById(kWallId));
  ASSERT_FALSE(wall.empty());
  for (GL3D::Facet* facet : wall) m_doc->AddViewFacet(other, facet);
  // One more frame drawn by the view.
  int paints = 0;
  const auto counted = [&](wxPaintEvent& event) {
    ++paints;
    event.Skip();
  };
  m_view->GetCanvas()->Bind(wxEVT_PAINT, counted);
  const auto drawn = [&] {
    m_view->VelaMVViewIF_ActivateFrame(false);  // a view behind another draws nothing
    const int before = paints;
    m_view->GetCanvas()->Refresh();
    m_view->GetCanvas()->Update();
    EXPECT_TRUE(MFCTESTING::PumpUntil([&] { return paints > before; }, 5000));
    MFCTESTING::Pump(20);
  };
  drawn();
  for (GL3D::Facet* facet : wall) EXPECT_FALSE(facet->IsVisible()) << "another view's mesh is hidden here";
  const std::vector<GL3D::Facet*> slab = [&] {
    std::vector<GL3D::Facet*> others;
    for (GL3D::Facet* facet : m_doc->GetModel()->m_facets) {
      if (facet->IsShown() && facet->m_parent != InstanceById(kWallId)) others.push_back(facet);
    }
    return others;
  }();
  ASSERT_FALSE(slab.empty()) << "meshes no view owns stay as they are";
  for (GL3D::Facet* facet : slab) {
    facet->SetVisible(false);
    m_doc->AddViewFacet(m_view, facet);
  }
  drawn();
  for (GL3D::Facet* facet : slab) EXPECT_TRUE(facet->IsVisible()) << "the view's own mesh is shown";
  for (GL3D::Facet* facet : wall) EXPECT_FALSE(facet->IsVisible());
  m_view->GetCanvas()->Unbind(wxEVT_PAINT, counted);
}

TEST_F(ModelView, EnterIsSwallowedByTheViewAndOtherCharactersGoOn) {
  const struct {
    int key;
    bool goesOn;
  } cases[] = {{WXK_RETURN, false}, {WXK_NUMPAD_ENTER, false}, {'a', true}, {WXK_ESCAPE, true}, {' ', true}};
  wxWindow* canvas = m_view->GetCanvas();
  for (const auto& c : cases) {
    wxKeyEvent event(wxEVT_CHAR);
    event.m_keyCode = c.key;
    event.SetEventObject(canvas);
    // An event no handler took goes on to the window's default processing.
    const bool taken = canvas->GetEventHandler()->ProcessEvent(event);
    EXPECT_EQ(!taken, c.goesOn) << c.key;
  }
}

// A table's row stands for its element: picking it selects the element's meshes in the 3D view, which draws them
// in the selection colour, and shows its properties.
TEST_F(ModelView, ATableRowSelectsItsElementInThe3DViewAndShowsItsProperties) {
  STPIF::Instance* wall = InstanceById(kWallId);
  ASSERT_NE(wall, nullptr);
  const GridData data({new GridRec({new PSET::PropertyStr(nullptr, L"", L"wall")}, kWallId)}, {});
  AddGrid(0, L"Walls", {{L"Name", 100}}, &data);
  MFCTESTING::Pump(50);
  VelaMVViewGrid2* table = nullptr;
  for (wxView* view : m_doc->GetViewsVector()) {
    if (auto* grid = dynamic_cast<VelaMVViewGrid2*>(view)) table = grid;
  }
  ASSERT_NE(table, nullptr);
  // The picture before the pick, taken once the 3D view is in front again with the table's tab beside it (a
  // second tab can change the canvas's size).
  m_view->VelaMVViewIF_ActivateFrame(false);
  m_view->GLView3dIF_Redraw();
  MFCTESTING::Pump(300);
  wxImage before;
  ASSERT_TRUE(m_view->GetPicture(before));
  table->SelectRow(0);
  EXPECT_EQ(App().GetMainFrame()->GetShownInstance(), wall);
  EXPECT_EQ(m_view->CollectSelectedInstances(), std::vector<STPIF::Instance*>{wall});
  m_view->VelaMVViewIF_ActivateFrame(false);
  m_view->GLView3dIF_Redraw();
  // The pixels that differ from the picture before; the view draws its next frame when the busy machine lets it.
  const auto changed = [&] {
    wxImage after;
    if (!m_view->GetPicture(after) || after.GetSize() != before.GetSize()) return -1;
    int count = 0;
    for (int y = 0; y < before.GetHeight(); y += 2) {
      for (int x = 0; x < before.GetWidth(); x += 2) {
        if (!MFCTESTING::ColoursNear(MFCTESTING::PixelAt(before, x, y), MFCTESTING::PixelAt(after, x, y), 24)) ++count;
      }
    }
    return count;
  };
  EXPECT_TRUE(MFCTESTING::PumpUntil([&] { return changed() > 50; }, 20000))
      << "the selected wall is drawn in another colour (" << changed() << " pixels differ)";
}

TEST_F(ModelView, ADeletedElementLosesItsMeshesAndItsTreeNode) {
  STPIF::Instance* wall = InstanceById(kWallId);
  ASSERT_NE(wall, nullptr);
  const std::vector<GL3D::Facet*> facets = FacetsOf(wall);
  ASSERT_FALSE(facets.empty());
  for (GL3D::Facet* facet : facets) EXPECT_TRUE(facet->IsShown());
  auto* database = dynamic_cast<VelaDbDatabaseIfc*>(m_doc->m_velaDocument->FindDatabase());
  TreeNodeInst* node = database->FindTreeNodeInst(wall);
  ASSERT_NE(node, nullptr);
  ASSERT_FALSE(node->IsDeleted());
  MFC::DocPaneTree* pane = App().GetMainFrame()->GetTreeWnd();
  ASSERT_NE(pane, nullptr);
  CT::TreeItemsIF* tree = pane->GetImp().GetCurrentTree();
  ASSERT_NE(tree, nullptr);
  const uintptr_t item = node->m_hItem;
  if (item != 0) {
    EXPECT_TRUE(tree->IsItem(item));
  }

  database->m_stp->DeleteInstances({wall});
  MFCTESTING::Pump(20);
  for (GL3D::Facet* facet : facets) EXPECT_TRUE(facet->IsDeleted()) << "the wall's meshes are gone";
  EXPECT_TRUE(node->IsDeleted()) << "its tree node is gone";
  EXPECT_EQ(database->FindTreeNodeInst(wall), nullptr);
  if (item != 0) {
    EXPECT_FALSE(tree->IsItem(item)) << "and its item in the tree pane";
  }
}

// The delete command on the selected wall: its meshes, its tree node and the properties pane go, the status bar
// says the command finished, the slab keeps its meshes (nothing else is meshed again); one undo brings it all back.
TEST_F(ModelView, TheDeleteCommandTakesTheSelectedWallAndOneUndoBringsItBack) {
  STPIF::Instance* wall = InstanceById(kWallId);
  ASSERT_NE(wall, nullptr);
  auto* database = dynamic_cast<VelaDbDatabaseIfc*>(m_doc->m_velaDocument->FindDatabase());
  const std::vector<GL3D::Facet*> wallFacets = FacetsOf(wall);
  const std::vector<GL3D::Facet*> slabFacets = FacetsOf(InstanceById(kSlabId));
  ASSERT_FALSE(wallFacets.empty());
  ASSERT_NE(database->FindTreeNodeInst(wall), nullptr);
  VelaMVMainFrm* frame = App().GetMainFrame();
  frame->ShowInstanceProperties(wall);

  RunCmdDelete({wall});
  MFCTESTING::Pump(20);
  EXPECT_TRUE(wall->IsDeleted());
  for (GL3D::Facet* facet : wallFacets) EXPECT_TRUE(facet->IsDeleted());
  EXPECT_TRUE(FacetsOf(wall).size() == wallFacets.size()) << "no new meshes of the wall";
  EXPECT_EQ(FacetsOf(InstanceById(kSlabId)), slabFacets) << "the slab is not meshed again";
  for (GL3D::Facet* facet : slabFacets) EXPECT_TRUE(facet->IsShown());
  EXPECT_EQ(database->FindTreeNodeInst(wall), nullptr);
  EXPECT_EQ(frame->GetShownInstance(), nullptr);
  // The delete's end: the status bar is ready for the next operation.
  EXPECT_EQ(MFC::FromWx(frame->GetStatusBar()->GetStatusText()), CString(L"Ready"));
  EXPECT_TRUE(m_doc->IsModified());

  frame->RunCommand(L"_CmdUndo");
  MFCTESTING::Pump(20);
  EXPECT_FALSE(wall->IsDeleted());
  for (GL3D::Facet* facet : wallFacets) EXPECT_TRUE(facet->IsShown());
  EXPECT_NE(database->FindTreeNodeInst(wall), nullptr) << "its tree node is back";
  EXPECT_FALSE(m_doc->IsModified());
}

// The delete from the storey's tree node asks first, as every delete of more than plain elements does, with the
// number of instances that go: No changes nothing. After Yes the storey and its node go, and with them the
// relation that contained the wall and the slab, which stay shown; one undo brings back the storey, its node and
// the relation.
TEST_F(ModelView, TheDeleteFromATreeNodeTakesTheStoreyAndOneUndoBringsItBack) {
  STPIF::Instance* storey = InstanceById(kStoreyId);
  ASSERT_NE(storey, nullptr);
  auto* database = dynamic_cast<VelaDbDatabaseIfc*>(m_doc->m_velaDocument->FindDatabase());
  std::vector<STPIF::Instance*> containing;
  for (const auto& [sdai, instance] : database->m_stp->GetDataInstMgr()->GetInstances())
    if (instance && instance->IsDerivedFrom(L"IfcRelContainedInSpatialStructure") &&
        instance->GetInstance(L"RelatingStructure") == storey)
      containing.push_back(instance);
  ASSERT_FALSE(containing.empty());
  TreeNodeInst* node = database->FindTreeNodeInst(storey);
  ASSERT_NE(node, nullptr);
  VelaMVMainFrm* frame = App().GetMainFrame();
  PLATFORM::ScriptedPrompt prompt;
  prompt.Answer(IDNO);
  prompt.Answer(IDYES);
  static_cast<MFC::DocPaneTreeIF*>(frame)->DocPaneTreeIF_OnCommand(L"_CmdDelete", node);
  MFCTESTING::Pump(20);
  ASSERT_EQ(prompt.GetAsked().size(), 1u);
  CString question;
  question.Format(L"Delete #%d (IfcBuildingStorey)? ", kStoreyId);
  EXPECT_EQ(prompt.GetAsked()[0].text.Find(question), 0) << PLATFORM::WideToUtf8(prompt.GetAsked()[0].text.View());
  EXPECT_NE(prompt.GetAsked()[0].text.Find(L" instances go in all."), -1);
  EXPECT_FALSE(storey->IsDeleted()) << "No keeps it";
  EXPECT_FALSE(m_doc->IsModified());
  static_cast<MFC::DocPaneTreeIF*>(frame)->DocPaneTreeIF_OnCommand(L"_CmdDelete", node);
  MFCTESTING::Pump(20);
  EXPECT_EQ(prompt.GetAsked().size(), 2u);
  EXPECT_TRUE(storey->IsDeleted());
  EXPECT_EQ(database->FindTreeNodeInst(storey), nullptr);
  for (STPIF::Instance* relation : containing) EXPECT_TRUE(relation->IsDeleted());
  for (int id : {kWallId, kSlabId}) {
    EXPECT_FALSE(InstanceById(id)->IsDeleted());
    const std::vector<GL3D::Facet*> facets = FacetsOf(InstanceById(id));
    EXPECT_TRUE(std::any_of(facets.begin(), facets.end(), [](GL3D::Facet* f) { return f->IsShown(); })) << id;
  }

  frame->RunCommand(L"_CmdUndo");
  MFCTESTING::Pump(20);
  EXPECT_FALSE(storey->IsDeleted());
  EXPECT_NE(database->FindTreeNodeInst(storey), nullptr) << "its tree node is back";
  for (STPIF::Instance* relation : containing) EXPECT_FALSE(relation->IsDeleted());
}

// The delete command's self-tests on a copy of their folder, opening and saving through the program's own file
// commands: all eight run (a failed check would end the run before the last copy is saved), and each saved copy
// reads back whole without what its test deleted, nor the relations and openings left without it.
TEST_F(ModelView, TheDeleteSelfTestsRunOnACopyOfTheirFolder) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(PLATFORM::ToNativePath(PLATFORM::GetTempFolder())) /
                        ("kestrel-delete-selftests-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::copy(fs::path(KESTREL_TEST_DATA_DIR) / ".." / ".." / ".." / ".." / "data" / "UnitTest", root,
           fs::copy_options::recursive);
  LIBUNITTEST::UnitTestConfig& config = LIBUNITTEST::GetUnitTestConfig();
  const CString dataFolder = config.m_dataFolder;
  config.m_dataFolder = PLATFORM::FromNativePath((root / "Projects" / "Data").string());
  // The program's own commands open and save the copies.
  VelaMVMainFrm* frame = App().GetMainFrame();
  try {
    frame->RunCommand(L"_CmdDeleteUnitTest");
  } catch (const EXCEPTION::ExceptionA& e) {
    ADD_FAILURE() << PLATFORM::WideToUtf8(e.GetMessage().View());
  }
  MFCTESTING::Pump(50);
  config.m_dataFolder = dataFolder;

  const struct {
    const char* file;
    std::vector<const wchar_t*> gone;  // no live instance of these is left
    std::vector<const wchar_t*> kept;  // one live instance of each is left
  } cases[] = {
      {"cmdDelete_column.ifc", {L"IfcColumn", L"IfcRelContainedInSpatialStructure"}, {L"IfcBuildingStorey"}},
      {"cmdDelete_window.ifc",
       {L"IfcOpeningElement", L"IfcWindow", L"IfcRelVoidsElement", L"IfcRelFillsElement"},
       {L"IfcWallStandardCase", L"IfcRelContainedInSpatialStructure"}},
      {"cmdDelete_door.ifc",
       {L"IfcOpeningElement", L"IfcDoor", L"IfcRelVoidsElement", L"IfcRelFillsElement"},
       {L"IfcWallStandardCase"}},
      {"cmdDelete_wall.ifc",
       {L"IfcBuildingStorey", L"IfcRelContainedInSpatialStructure"},
       {L"IfcWallStandardCase", L"IfcBuilding", L"IfcRelAssociatesMaterial"}},
      {"cmdDelete_beam.ifc", {L"IfcBeam", L"IfcRelContainedInSpatialStructure"}, {L"IfcBuildingStorey"}},
      {"cmdDelete_beam2.ifc", {L"IfcBeam", L"IfcBuildingStorey"}, {L"IfcBuilding"}},
      {"cmdDelete_beam3.ifc", {L"IfcBeam", L"IfcBuildingStorey"}, {L"IfcBuilding"}},
      {"cmdDelete_many_columns.ifc", {L"IfcColumn"}, {L"IfcBuildingStorey"}},
  };
  // The copies, saved with their backups, lie in the self-tests' own folder; beside the models nothing is added.
  const fs::path folder = root / "Projects" / "Data" / "IFC" / "TestData" / "SelfTestCopies";
  for (const fs::directory_entry& entry : fs::directory_iterator(folder.parent_path())) {
    EXPECT_TRUE(entry.path() == folder ||
                fs::exists(fs::path(KESTREL_TEST_DATA_DIR) / ".." / ".." / ".." / ".." / "data" / "UnitTest" /
                           "Projects" / "Data" / "IFC" / "TestData" / entry.path().filename()))
        << entry.path();
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_TRUE(fs::exists(folder / c.file));
    const std::unique_ptr<STPIF::STPHelper> saved(
        STPIF::STPHelper::Open(PLATFORM::FromNativePath((folder / c.file).string()), nullptr, nullptr, nullptr));
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->GetReadMessages().empty()) << PLATFORM::WideToUtf8(saved->GetReadMessages().front().View());
    const auto live = [&](const wchar_t* entity) {
      int count = 0;
      for (const auto& [sdai, instance] : saved->GetDataInstMgr()->GetInstances())
        if (instance && !instance->IsDeleted() && instance->IsDerivedFrom(entity)) ++count;
      return count;
    };
    for (const wchar_t* entity : c.gone) EXPECT_EQ(live(entity), 0) << PLATFORM::WideToUtf8(entity);
    for (const wchar_t* entity : c.kept) EXPECT_EQ(live(entity), 1) << PLATFORM::WideToUtf8(entity);
  }
  fs::remove_all(root);
}

// The model listener follows the model that changed, not the active one: with a second model active, a wall deleted
// in the first loses its meshes in the first model's views, and the active model's meshes stay.
TEST_F(ModelView, AChangeToAModelThatIsNotActiveIsFollowedByItsOwnViewsOnly) {
  VelaMVDoc* first = m_doc;
  STPIF::Instance* wall = InstanceById(kWallId);
  ASSERT_NE(wall, nullptr);
  const std::vector<GL3D::Facet*> facets = FacetsOf(wall);
  ASSERT_FALSE(facets.empty());
  OpenModel(Fixture("house_psets.ifc"));
  ASSERT_NE(m_doc, first);
  ASSERT_EQ(GetActiveVelaMVDoc(), m_doc);
  const std::vector<GL3D::Facet*> activeFacets = FacetsOf(InstanceById(kWallId));
  ASSERT_FALSE(activeFacets.empty());

  wall->GetSTPHelper()->DeleteInstances({wall});
  MFCTESTING::Pump(20);
  for (GL3D::Facet* facet : facets) EXPECT_TRUE(facet->IsDeleted()) << "the changed model's views follow";
  for (GL3D::Facet* facet : activeFacets) EXPECT_FALSE(facet->IsDeleted()) << "the active model's views do not";
  EXPECT_EQ(GetActiveVelaMVDoc(), m_doc);
}

TEST_F(ModelView, ClosingAnotherViewOfTheModelClosesOnlyThatView) {
  TakeOffElementType(L"Wall");
  MFCTESTING::Pump(50);
  const auto tables = [&] {
    size_t count = 0;
    for (wxView* view : m_doc->GetViewsVector()) count += dynamic_cast<VelaMVViewGrid2*>(view) ? 1 : 0;
    return count;
  };
  ASSERT_EQ(tables(), 1u);
  for (wxView* view : m_doc->GetViewsVector()) {
    if (dynamic_cast<VelaMVViewGrid2*>(view)) view->GetFrame()->Close(true);
  }
  ASSERT_TRUE(MFCTESTING::PumpUntil([&] { return tables() == 0; }));
  MFCTESTING::Pump(20);
  ASSERT_EQ(ModelDocs().size(), 1u);
  EXPECT_EQ(View3DOf(m_doc), m_view) << "the 3D view stays";
}

// The model's question about unsaved changes comes once, when its 3D view closes, and its answer holds for every
// view: "Cancel" keeps them all (the 3D view's close is refused), "No" and an unmodified model close them all.
TEST_F(ModelView, ClosingThe3DViewClosesTheOtherViewsAndTheModel) {
  struct Case {
    const char* name;
    bool modified;
    int answer;  // 0: no question expected
    bool closes;
  };
  const Case cases[] = {
      {"unmodified", false, 0, true},
      {"modified, the changes dropped", true, IDNO, true},
      {"modified, the close cancelled", true, IDCANCEL, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (ModelDocs().empty()) OpenModel(SampleHouse());
    ASSERT_EQ(ModelDocs().size(), 1u);
    TakeOffElementType(L"Wall");
    MFCTESTING::Pump(50);
    ASSERT_EQ(m_doc->GetViewsVector().size(), 2u);
    m_doc->Modify(c.modified);
    std::vector<wxWeakRef<wxWindow>> frames;
    for (wxView* view : m_doc->GetViewsVector()) frames.emplace_back(view->GetFrame());
    PLATFORM::ScriptedPrompt prompt;
    if (c.answer) prompt.Answer(c.answer);
    EXPECT_EQ(m_view->GetFrame()->Close(), c.closes) << "the close box of the 3D view's tab";
    EXPECT_EQ(prompt.GetAsked().size(), c.answer ? 1u : 0u) << "asked once";
    if (c.closes) {
      ASSERT_TRUE(MFCTESTING::PumpUntil([&] { return ModelDocs().empty(); })) << "the model's document is closed";
      MFCTESTING::Pump(20);
      for (const wxWeakRef<wxWindow>& frame : frames) EXPECT_FALSE(frame) << "no frame of the model stays";
      EXPECT_EQ(App().GetMainFrame()->GetClientWindow()->GetPageCount(), 0u) << "no page of the model stays";
    } else {
      MFCTESTING::Pump(50);
      ASSERT_EQ(ModelDocs().size(), 1u);
      EXPECT_EQ(m_doc->GetViewsVector().size(), 2u) << "every view stays";
      EXPECT_EQ(View3DOf(m_doc), m_view);
      EXPECT_TRUE(m_doc->IsModified());
      m_doc->Modify(false);
    }
    EXPECT_EQ(prompt.Pending(), 0u);
  }
}

// Select-all, then delete, on the whole duplex model (label "release"): the delete is handed the products of the
// shown meshes only, never a representation item of a hidden prototype; every one of them goes, the result passes
// the validated save and reads back without a message, and one undo brings every instance and shown mesh back.
using DeleteOfAWholeModel = SectionOfAWholeModel;

TEST_F(DeleteOfAWholeModel, SelectAllThenDeleteOnTheDuplexTakesTheShownProductsOnly) {
  OpenShared("duplex.ifc");
  STPIF::STPHelper* model = GetSTPHelper();
  ASSERT_NE(model, nullptr);
  const auto live = [&] {
    size_t count = 0;
    for (const auto& [sdai, instance] : model->GetDataInstMgr()->GetInstances())
      if (instance && !instance->IsDeleted()) ++count;
    return count;
  };
  const auto shownMeshes = [&] {
    size_t count = 0;
    for (const GL3D::MeshA* mesh : m_doc->GetModel()->GetMeshes()) count += mesh->IsShown();
    return count;
  };
  const size_t before = live();
  const size_t shownBefore = shownMeshes();

  App().GetMainFrame()->RunCommand(L"_CmdEditSelectAll");
  std::vector<STPIF::Instance*> selected;
  for (ABSTRUCT::OBJECT* object : m_doc->GetSelection(0, 0, COMMAND::CommandMgrIFDoc::kSelectionMainView)) {
    auto* instance = dynamic_cast<STPIF::Instance*>(object);
    ASSERT_NE(instance, nullptr);
    selected.push_back(instance);
  }
  ASSERT_GT(selected.size(), 100u);
  for (const STPIF::Instance* instance : selected) {
    EXPECT_TRUE(instance->IsDerivedFrom(L"IfcProduct")) << PLATFORM::WideToUtf8(instance->GetEntName().View());
    EXPECT_FALSE(instance->IsDerivedFrom(L"IfcRepresentationItem"))
        << PLATFORM::WideToUtf8(instance->GetEntName().View());
  }

  // The selection holds spaces, which take what they contain along: the delete asks first, with the count.
  PLATFORM::ScriptedPrompt prompt;
  prompt.Answer(IDYES);
  App().GetMainFrame()->RunCommand(L"_CmdDelete");
  MFCTESTING::Pump(100);
  ASSERT_EQ(prompt.GetAsked().size(), 1u);
  EXPECT_NE(prompt.GetAsked()[0].text.Find(L" instances go in all."), -1)
      << PLATFORM::WideToUtf8(prompt.GetAsked()[0].text.View());
  for (const STPIF::Instance* instance : selected) EXPECT_TRUE(instance->IsDeleted()) << instance->GetId();
  EXPECT_LT(live(), before);
  EXPECT_EQ(shownMeshes(), 0u);

  const std::filesystem::path saved =
      std::filesystem::temp_directory_path() / ("kestrel-delete-all-" + std::to_string(::getpid()) + ".ifc");
  const bool validation = GLOBAL::SysValHelper::GetBool(L"ValidationAsWritingAIFCFile");
  GLOBAL::SysValHelper::SetBool(L"ValidationAsWritingAIFCFile", true);
  m_doc->m_velaDocument->SaveAs(PLATFORM::FromNativePath(saved.string()));
  GLOBAL::SysValHelper::SetBool(L"ValidationAsWritingAIFCFile", validation);
  const std::unique_ptr<STPIF::STPHelper> reread(
      STPIF::STPHelper::Open(PLATFORM::FromNativePath(saved.string()), nullptr, nullptr, nullptr));
  ASSERT_NE(reread, nullptr);
  EXPECT_TRUE(reread->GetReadMessages().empty()) << PLATFORM::WideToUtf8(reread->GetReadMessages().front().View());
  std::filesystem::remove(saved);

  App().GetMainFrame()->RunCommand(L"_CmdUndo");
  MFCTESTING::Pump(100);
  EXPECT_EQ(live(), before);
  EXPECT_EQ(shownMeshes(), shownBefore);
  m_doc->Modify(false);
}

}  // namespace
}  // namespace SHELLTEST

namespace SHELLTEST {
namespace {

// A door of a real model whose body is two faceted breps, so two facets; it alone is meshed.
class SeveralFacets : public ModelView {
 protected:
  static constexpr int kDoorId = 17468;
  void SetUp() override {
    AppWindowTest::SetUp();
    std::filesystem::path house;
    for (const std::filesystem::path& model : SharedFiles("ifc")) {
      if (model.filename() == "AC20-FZK-Haus.ifc") house = model;
    }
    KESTREL_REQUIRE(!house.empty(), "AC20-FZK-Haus.ifc of the shared models");
    OpenModel(PLATFORM::FromNativePath(house.string()), [this] {
      App().SetOpenMeshSampler([](STPIF::STPHelper& stp) {
        std::vector<STPIF::Instance*> door;
        if (STPIF::Instance* instance = stp.FindInstanceById(kDoorId)) door.push_back(instance);
        return door;
      });
    });
  }
};

TEST_F(SeveralFacets, ASelectedDoorKeepsItsMenuAndItsPropertiesAndARectangleAroundItKeepsThem) {
  STPIF::Instance* door = InstanceById(kDoorId);
  ASSERT_NE(door, nullptr);
  ASSERT_TRUE(door->IsDerivedFrom(L"IfcDoor"));
  const std::vector<GL3D::Facet*> facets = FacetsOf(door);
  ASSERT_GE(facets.size(), 2u);
  const auto selectedFacets = [&] {
    size_t count = 0;
    for (const GL3D::Facet* facet : facets) count += facet->m_state == GL3D::MeshA::kStateSelected ? 1 : 0;
    return count;
  };
  VelaMVMainFrm* frame = App().GetMainFrame();

  const wxPoint hit = FindDrawnPixel([&](wxPoint point) {
    Click(point);
    return !m_view->CollectSelectedInstances().empty();
  });
  ASSERT_NE(hit, wxPoint(-1, -1)) << "a click on the drawn door selects it";
  EXPECT_EQ(m_view->CollectSelectedInstances(), std::vector<STPIF::Instance*>{door});
  EXPECT_EQ(selectedFacets(), facets.size()) << "every facet of the door is selected";
  EXPECT_EQ(frame->GetShownInstance(), door);

  int menus = 0;
  frame->SetMenuPopup([&](wxMenu&) {
    ++menus;
    return static_cast<int>(wxID_NONE);
  });
  RightClick(hit, hit);
  EXPECT_EQ(menus, 1) << "the selected door has its menu";

  // A rectangle round the whole view.
  const wxSize size = m_view->GetCanvas()->GetClientSize();
  wxWindow* canvas = m_view->GetCanvas();
  SendMouse(canvas, wxEVT_LEFT_DOWN, wxPoint(2, 2), true);
  SendMouse(canvas, wxEVT_MOTION, wxPoint(size.x / 2, size.y / 2), true);
  SendMouse(canvas, wxEVT_MOTION, wxPoint(size.x - 3, size.y - 3), true);
  SendMouse(canvas, wxEVT_LEFT_UP, wxPoint(size.x - 3, size.y - 3));
  MFCTESTING::Pump(50);
  EXPECT_EQ(selectedFacets(), facets.size());
  EXPECT_EQ(m_view->CollectSelectedInstances(), std::vector<STPIF::Instance*>{door});
  EXPECT_EQ(frame->GetShownInstance(), door) << "the properties pane keeps the door";
}

TEST_F(ModelView, TabbedGroupsListTheWindowsAndNameTheActiveModelInTheTitle) {
  ASSERT_EQ(ModelDocs().size(), 1u);
  TakeOffElementType(L"Wall");
  MFCTESTING::Pump(50);
  VelaMVMainFrm* frame = App().GetMainFrame();
  struct PlainTabsAfterwards {
    VelaMVMainFrm* frame;
    ~PlainTabsAfterwards() { frame->ApplyWindowStyle(1); }
  } plainTabsAfterwards{frame};
  wxAuiNotebook* tabs = frame->GetNotebook();
  ASSERT_EQ(tabs->GetPageCount(), 2u);
  const wxString program = MFC::ToWx(App().GetMainFrameTitle());
  const wxString file = m_doc->GetUserReadableName();
  std::vector<wxString> listed;
  int pick = 0;
  frame->SetMenuPopup([&](wxMenu& menu) {
    listed.clear();
    for (const wxMenuItem* item : menu.GetMenuItems()) listed.push_back(item->GetItemLabelText());
    return pick;
  });

  EXPECT_EQ(frame->GetWindowStyle(), 1) << "the default";
  EXPECT_FALSE(tabs->HasFlag(wxAUI_NB_WINDOWLIST_BUTTON));
  EXPECT_EQ(frame->GetTitle(), file + " - " + program) << "the plain tabs name the active model too";
  frame->ShowWindowList();
  EXPECT_EQ(listed.size(), 2u) << "the plain tabs list the windows too";
  // A right click on a tab offers the list.
  int offered = 0;
  frame->SetMenuPopup([&](wxMenu& menu) {
    offered += menu.FindItem(VelaMVMainFrm::kIdWindowList) ? 1 : 0;
    return static_cast<int>(wxID_NONE);
  });
  wxAuiNotebookEvent rightClick(wxEVT_AUINOTEBOOK_TAB_RIGHT_UP, tabs->GetId());
  rightClick.SetEventObject(tabs);
  rightClick.SetSelection(0);
  tabs->GetEventHandler()->ProcessEvent(rightClick);
  EXPECT_EQ(offered, 1);
  frame->SetMenuPopup([&](wxMenu& menu) {
    listed.clear();
    for (const wxMenuItem* item : menu.GetMenuItems()) listed.push_back(item->GetItemLabelText());
    return pick;
  });

  frame->ApplyWindowStyle(2);
  EXPECT_TRUE(tabs->HasFlag(wxAUI_NB_WINDOWLIST_BUTTON));
  EXPECT_TRUE(tabs->HasFlag(wxAUI_NB_CLOSE_ON_ACTIVE_TAB));
  EXPECT_TRUE(tabs->HasFlag(wxAUI_NB_TAB_SPLIT)) << "tabs may be dragged into groups";
  EXPECT_EQ(frame->GetTitle(), file + " - " + program) << "the document before the program";
  // The list names every window; the one chosen becomes active.
  const int before = tabs->GetSelection();
  const int other = before == 0 ? 1 : 0;
  pick = 1 + other;
  wxCommandEvent command(wxEVT_MENU, VelaMVMainFrm::kIdWindowList);
  frame->GetEventHandler()->ProcessEvent(command);
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0], tabs->GetPageText(0));
  EXPECT_EQ(listed[1], tabs->GetPageText(1));
  EXPECT_EQ(tabs->GetSelection(), other);
  pick = wxID_NONE;
  frame->ShowWindowList();
  EXPECT_EQ(tabs->GetSelection(), other) << "a dismissed list changes nothing";

  frame->ApplyWindowStyle(1);
  EXPECT_FALSE(tabs->HasFlag(wxAUI_NB_WINDOWLIST_BUTTON));
  EXPECT_EQ(frame->GetTitle(), m_doc->GetUserReadableName() + " - " + program);
}

// An edited model is marked in every window of it and in the main window's title; each tab keeps its view's name
// (the table's too) with the mark after it; a save or undo back to unmodified takes the marks away.
TEST_F(ModelView, AModifiedModelIsMarkedInItsTabsAndTheTitle) {
  TakeOffElementType(L"Wall");
  MFCTESTING::Pump(50);
  VelaMVMainFrm* frame = App().GetMainFrame();
  wxAuiNotebook* tabs = frame->GetNotebook();
  ASSERT_EQ(tabs->GetPageCount(), 2u);
  const wxString program = MFC::ToWx(App().GetMainFrameTitle());
  std::vector<wxString> before;
  for (size_t page = 0; page < tabs->GetPageCount(); ++page) before.push_back(tabs->GetPageText(page));
  for (const wxString& text : before) {
    EXPECT_TRUE(text.EndsWith("]")) << text << ": a view's name, no mark";
  }
  m_doc->Modify(true);
  for (size_t page = 0; page < tabs->GetPageCount(); ++page) {
    EXPECT_EQ(tabs->GetPageText(page), before[page] + " *") << "the view's name kept, the mark after it";
  }
  EXPECT_TRUE(frame->GetTitle().StartsWith(m_doc->GetUserReadableName())) << frame->GetTitle();
  EXPECT_TRUE(m_doc->GetUserReadableName().EndsWith(" *"));
  EXPECT_TRUE(frame->GetTitle().EndsWith(" - " + program));
  m_doc->Modify(false);
  for (size_t page = 0; page < tabs->GetPageCount(); ++page) EXPECT_EQ(tabs->GetPageText(page), before[page]);
  EXPECT_FALSE(frame->GetTitle().Contains("*")) << frame->GetTitle();
}

}  // namespace
}  // namespace SHELLTEST
