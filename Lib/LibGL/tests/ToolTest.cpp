// The view's tools: the manager's list, broadcast and ownership, the drawing protocol and part colours; the
// handle geometry and mesh primitives as tables; drags of a handle in an orthographic and a perspective port
// through a test view interface; pixels of the axis gizmo and of user handles; the tool model's clean-up.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>

#include "Lib3d/Base/Exception.h"
#include "Lib3d/Ge3d/StepData.h"
#include "LibGL/Config.h"
#include "LibGL/GLGlobals.h"
#include "LibGL/GLTransform.h"
#include "LibGL/GLView3d.h"
#include "LibGL/GLView3dImp.h"
#include "LibGL/GLViewPortA.h"
#include "LibGL/GLViewPortIso.h"
#include "LibGL/GLViewPortParse.h"
#include "LibGL/Testing/GLTestSupport.h"
#include "LibGL/Testing/OffscreenViewWindow.h"
#include "LibGL/ToolFigMake.h"
#include "LibGL/ToolMgr.h"
#include "LibGlobal/SysValHelper.h"

namespace {

using GE3D::Point2d;
using GE3D::Point3d;
using GL3D::ClientPoint;
using GL3D::TESTING::Rgba;

const double kPi = std::numbers::pi;

template <class F>
CString AssertionOf(F&& f) {
  try {
    f();
  } catch (const EXCEPTION::ExceptionAssert& e) {
    return e.m_msg;
  }
  return L"(nothing thrown)";
}

// ----- geometry -----

class ToolGeometry : public ::testing::Test {
 protected:
  GL3D::Model m_model{nullptr};
  GL3D::TESTING::EngineGlobals m_globals;
  static std::map<int, DRAWING::Color> Colours() {
    std::map<int, DRAWING::Color> c;
    for (int part = 0; part <= 6; ++part) c[part] = DRAWING::Color(0.1f * part, 0.5f, 0.5f, 1.0f);
    return c;
  }
  static GL3D::ToolFigMake Scaled() {
    GL3D::ToolFigMake fig;
    fig.Scaling(1.5);
    return fig;
  }
};

// The placed corners of a mesh's triangles.
std::vector<Point3d> PlacedCorners(const GL3D::MeshA* mesh) {
  std::vector<Point3d> out;
  const auto* facet = dynamic_cast<const GL3D::Facet*>(mesh);
  if (!facet) return out;
  for (const GL3D::Triangle& t : facet->GetPlacedTriangles()) out.insert(out.end(), t.begin(), t.end());
  return out;
}

TEST_F(ToolGeometry, AHandleListsItsPartsInOrderWithTheirColours) {
  struct Case {
    bool rings;
    std::vector<int> parts;
  };
  for (const Case& c : {Case{false, {0, 1, 1, 2, 2, 3, 3}}, Case{true, {0, 1, 1, 2, 2, 3, 3, 4, 5, 6}}}) {
    const std::map<int, DRAWING::Color> colours = Colours();
    const auto entries = Scaled().CreateHandle(m_model, colours, true, c.rings);
    std::vector<int> parts;
    for (const auto& [part, mesh] : entries) {
      parts.push_back(part);
      ASSERT_NE(nullptr, mesh);
      EXPECT_TRUE(colours.at(part) == mesh->m_color) << part;
    }
    EXPECT_EQ(c.parts, parts) << c.rings;
  }
  // The cube: an axis-aligned box of edge 7.5 around the origin.
  const auto entries = Scaled().CreateHandle(m_model, Colours(), true, false);
  GE3D::Extent3d cube;
  for (const Point3d& p : PlacedCorners(entries[0].second)) cube.Add(p);
  EXPECT_NEAR(-3.75, cube.m_minX, 1e-9);
  EXPECT_NEAR(3.75, cube.m_maxY, 1e-9);
  EXPECT_NEAR(-3.75, cube.m_minZ, 1e-9);
  EXPECT_EQ(12u, dynamic_cast<GL3D::Facet*>(entries[0].second)->GetTriangles().size()) << "six closed faces";
  // Every face of the cube turned outward.
  for (const GL3D::Triangle& t : dynamic_cast<GL3D::Facet*>(entries[0].second)->GetPlacedTriangles()) {
    const GE3D::Vector3d n = (t[1] - t[0]).crossProduct(t[2] - t[0]);
    const GE3D::Vector3d out =
        ((t[0] - Point3d(0, 0, 0)) + (t[1] - Point3d(0, 0, 0)) + (t[2] - Point3d(0, 0, 0))) * (1.0 / 3);
    EXPECT_GT(n.dotProduct(out), 0.0);
  }
}

TEST_F(ToolGeometry, AnArrowIsFortySixAndAHalfUnitsLongAlongItsAxis) {
  const auto entries = Scaled().CreateHandle(m_model, Colours(), true, false);
  for (int axis = 0; axis < 3; ++axis) {
    GE3D::Extent3d arrow;
    for (int k = 0; k < 2; ++k) {
      for (const Point3d& p : PlacedCorners(entries[1 + 2 * axis + k].second)) arrow.Add(p);
    }
    const double max[3] = {arrow.m_maxX, arrow.m_maxY, arrow.m_maxZ};
    const double min[3] = {arrow.m_minX, arrow.m_minY, arrow.m_minZ};
    EXPECT_NEAR(46.5, max[axis], 1e-9) << axis;
    EXPECT_NEAR(0.0, min[axis], 1e-9) << axis;
    for (int other = 0; other < 3; ++other) {
      if (other != axis) {
        EXPECT_LE(max[other], 3.0 + 1e-9) << axis << " across " << other;
      }
    }
  }
}

TEST_F(ToolGeometry, ScalingTruncatesTheCountsAndLeavesTheRings) {
  GL3D::ToolFigMake fig;
  fig.Scaling(0.5);
  EXPECT_EQ(2, fig.m_sphereLatitudeDiv);
  EXPECT_EQ(2, fig.m_sphereLongitudeDiv);
  EXPECT_EQ(4, fig.m_arrowSides);
  EXPECT_DOUBLE_EQ(12.5, fig.m_shaftLength);
  EXPECT_DOUBLE_EQ(0.5, fig.m_shaftRadius);
  EXPECT_DOUBLE_EQ(3.0, fig.m_headLength);
  EXPECT_DOUBLE_EQ(1.0, fig.m_headBaseRadius);
  EXPECT_DOUBLE_EQ(0.0, fig.m_headTipRadius);
  EXPECT_DOUBLE_EQ(2.5, fig.m_cubeEdge);
  EXPECT_DOUBLE_EQ(1.5, fig.m_sphereRadius);
  EXPECT_DOUBLE_EQ(6.0, fig.m_ringTubeRadius);
  EXPECT_DOUBLE_EQ(50.0, fig.m_ringRadius);
  EXPECT_EQ(40u, fig.m_ringSections);
  EXPECT_NE(-1, AssertionOf([&] { fig.Scaling(0.0); }).Find(L"rate > 0.0"));
  EXPECT_EQ(4, fig.m_arrowSides) << "unchanged by the failed call";
}

TEST_F(ToolGeometry, RegularPolygonsRunCounterClockwiseFromX) {
  const std::vector<Point2d> p = GL3D::GLMeshPrimitive::_GetPolygon(1.0, 3);
  ASSERT_EQ(3u, p.size());
  const double h = std::sqrt(3.0) / 2;
  const double expected[3][2] = {{1, 0}, {-0.5, h}, {-0.5, -h}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(expected[i][0], p[i].x, 1e-12) << i;
    EXPECT_NEAR(expected[i][1], p[i].y, 1e-12) << i;
  }
  EXPECT_NE(-1, AssertionOf([] { GL3D::GLMeshPrimitive::_GetPolygon(1.0, 2); }).Find(L"iPolygonCnt > 2"));
}

TEST_F(ToolGeometry, AConeEndsInATinyTipAndUnusableSectionsGiveNoMesh) {
  GL3D::MeshA* cone = GL3D::GLMeshPrimitive::CreateFrustum(m_model, 3.0, 0.0, 9.0, 12, true);
  ASSERT_NE(nullptr, cone);
  double tip = 0;
  for (const Point3d& p : PlacedCorners(cone)) {
    if (std::fabs(p.z - 9.0) < 1e-12) tip = std::max(tip, std::hypot(p.x, p.y));
  }
  EXPECT_NEAR(0.01, tip, 1e-12);
  auto* lines = dynamic_cast<GL3D::LineSegs*>(GL3D::GLMeshPrimitive::CreateFrustum(m_model, 1, 1, 5, 6, false));
  EXPECT_NE(nullptr, lines) << "edges as one line mesh";
  EXPECT_EQ(nullptr, GL3D::GLMeshPrimitive::CreateFrustum(m_model, 1, 1, 5, 2, true));
}

TEST_F(ToolGeometry, SpheresEndEachBandInTwoFlatTrianglesAtTheNorthPole) {
  struct Case {
    std::size_t lat, lon;
    std::size_t triangles, flat;
  };
  // Per band 1 south, lat - 1 pairs, 1 north; the last pair and the closing triangle meet at the pole.
  for (const Case& c : {Case{2, 4, 16, 8}, Case{1, 4, 8, 8}, Case{3, 5, 30, 10}}) {
    GL3D::Facet* s = GL3D::GLMeshPrimitive::_CreateSphereSub(m_model, 2.0, c.lat, c.lon);
    ASSERT_EQ(c.triangles, s->GetTriangles().size()) << c.lat;
    std::size_t flat = 0;
    for (const GL3D::Triangle& t : s->GetTriangles()) {
      if ((t[1] - t[0]).crossProduct(t[2] - t[0]).length() < 1e-9) ++flat;
      for (const Point3d& p : t) EXPECT_NEAR(2.0, p.distanceTo(Point3d(0, 0, 0)), 1e-9);
    }
    EXPECT_EQ(c.flat, flat) << c.lat;
  }
  EXPECT_NE(-1,
            AssertionOf([&] { GL3D::GLMeshPrimitive::_CreateSphereSub(m_model, 1, 0, 4); }).Find(L"iLatitudeDiv > 0"));
  EXPECT_NE(-1,
            AssertionOf([&] { GL3D::GLMeshPrimitive::_CreateSphereSub(m_model, 1, 2, 2); }).Find(L"iLongitudeDiv > 2"));
}

TEST_F(ToolGeometry, RingsAreTubesOfAFourCornerSectionAndKeepTheStepLength) {
  const GE3D::ScopedStepData outer(3.0);
  const GL3D::ToolFigMake fig;
  const std::vector<std::vector<GL3D::Triangle>> rings = fig.GetRotationHandlePts();
  EXPECT_EQ(3.0, GE3D::StepData::kDefault.m_stepLength);
  ASSERT_EQ(3u, rings.size());
  for (int i = 0; i < 3; ++i) {
    // Four corners a section (five points, the last the first): two caps of two triangles, 40 x 4 quads.
    EXPECT_EQ(2u * 2u + 40u * 4u * 2u, rings[i].size()) << i;
    for (const GL3D::Triangle& t : rings[i]) {
      for (const Point3d& p : t) {
        const double across[3] = {p.z, p.x, p.y};  // the axis each ring turns about
        const double inPlane[3] = {std::hypot(p.x, p.y), std::hypot(p.y, p.z), std::hypot(p.z, p.x)};
        EXPECT_LE(std::fabs(across[i]), 6.0 + 1e-9) << i;
        EXPECT_NEAR(50.0, inPlane[i], 6.0 + 1e-9) << i;
      }
    }
  }
  // A tube that cannot be cut into sections fails, and the step length is still the caller's.
  GL3D::ToolFigMake thin;
  thin.m_ringTubeRadius = 0.0;
  EXPECT_ANY_THROW(thin.GetRotationHandlePts());
  EXPECT_EQ(3.0, GE3D::StepData::kDefault.m_stepLength);
}

TEST_F(ToolGeometry, EveryMissingColourIsNamed) {
  const wchar_t* names[] = {L"PART_HANDLE_CENTER", L"PART_HANDLE_X",  L"PART_HANDLE_Y", L"PART_HANDLE_Z",
                            L"PART_HANDLE_XY",     L"PART_HANDLE_YZ", L"PART_HANDLE_ZX"};
  for (int missing = 0; missing <= 6; ++missing) {
    std::map<int, DRAWING::Color> colours = Colours();
    colours.erase(missing);
    const CString text = CString(L"colors.find(") + names[missing] + L") != colors.end()";
    EXPECT_NE(-1, AssertionOf([&] { Scaled().CreateHandle(m_model, colours, true, true); }).Find(text)) << missing;
  }
  EXPECT_TRUE(m_model.GetMeshes().empty()) << "checked before any mesh is made";
}

// ----- the manager and tools over an engine -----

// Receives a tool's events and writes them into a shared log.
class Child : public EVENT::EventHandlerIF {
 public:
  Child(std::vector<CString>& log, const wchar_t* name) : m_log(log), m_name(name) {}
  void OnChanged() override { m_log.push_back(m_name + L".changed"); }
  void OnMouseWheel(unsigned, short, ClientPoint) override { m_log.push_back(m_name + L".wheel"); }
  void OnLButtonDown(unsigned, ClientPoint) override { m_log.push_back(m_name + L".ldown"); }
  void OnLButtonUp(unsigned, ClientPoint) override { m_log.push_back(m_name + L".lup"); }
  void OnRButtonDown(unsigned, ClientPoint) override { m_log.push_back(m_name + L".rdown"); }
  void OnRButtonUp(unsigned, ClientPoint) override { m_log.push_back(m_name + L".rup"); }
  void OnMButtonDown(unsigned, ClientPoint) override {}
  void OnMButtonUp(unsigned, ClientPoint) override {}
  void OnLButtonDblClk(unsigned, ClientPoint) override {}
  void OnRButtonDblClk(unsigned, ClientPoint) override {}
  void OnMouseMove(unsigned, ClientPoint) override { m_log.push_back(m_name + L".move"); }

 private:
  std::vector<CString>& m_log;
  CString m_name;
};

// The engine's answers, and for what it leaves unsupported: the current port, its matrices for conversions,
// the client point as a window point; the pick answers what the test sets.
class TestToolView : public GL3D::ToolMgrIF {
 public:
  explicit TestToolView(GL3D::GLView3d& engine) : m_imp(engine.GetImp()) {}
  GL3D::Model* ToolMgrIF_GetToolModel() override { return m_imp.ToolMgrIF_GetToolModel(); }
  GE3D::Matrix3d* ToolMgrIF_GetViewMatrix() override { return m_imp.ToolMgrIF_GetViewMatrix(); }
  GE3D::Matrix3d* ToolMgrIF_GetDragStartMatrix() override { return m_imp.ToolMgrIF_GetDragStartMatrix(); }
  double ToolMgrIF_GetNear() override { return m_imp.ToolMgrIF_GetNear(); }
  GE3D::Matrix3d ToolMgrIF_GetBaseMatrix() override { return GE3D::Matrix3d(); }
  void ToolMgrIF_Set3DView() override {}
  GL3D::GLSelectionIF* ToolMgrIF_GetViewSelectionIF() override { return Port(); }
  GL3D::GLTransformIF* ToolMgrIF_GetViewGLTransformIF() override { return Port(); }
  void ToolMgrIF_SetProjection() override { m_imp.ToolMgrIF_SetProjection(); }
  GL3D::GLViewPortA* ToolMgrIF_GetCurrentViewPort() override { return Port(); }
  void ToolMgrIF_DrawToolModel(GL3D::Model* model, bool pickPass) override {
    m_imp.ToolMgrIF_DrawToolModel(model, pickPass);
  }
  Point2d ToolMgrIF_WinScreenToGLWindow2d(ClientPoint p) override {
    return Point2d(p.x, m_imp.m_pWnd->GLView3dIF_GetWnd()->GLWndIF_GetClientRect().Height() - p.y);
  }
  GL3D::MeshA* ToolMgrIF_GetMeshByPick(ClientPoint) override { return m_pick; }
  GL3D::GLViewPortA* Port() { return m_imp.m_currentViewPort; }

  GL3D::GLView3d::Imp& m_imp;
  GL3D::MeshA* m_pick = nullptr;
};

// An engine over an offscreen window of 800 x 600 with one port of the kind (1 orthographic: one model unit a
// pixel; 0 perspective: the camera 500 units up z), looking down -z; grey background (every part colour differs
// from it), no outline.
class ToolTest : public ::testing::Test {
 protected:
  bool Make(int kind = 1, bool axis = true) {
    m_context = GL3D::TESTING::GetContext(800, 600);
    if (!m_context) return false;
    GLOBAL::SysValHelper::SetInt(L"ColorBackground", 0x00404040);
    GLOBAL::SysValHelper::SetBool(L"DisplayViewportOutLine", false);
    GLOBAL::SysValHelper::SetBool(L"DisplayAxis", axis);
    GLOBAL::SysValHelper::SetBool(L"TextOpenGLInfoDisplay", false);
    GL3D::GetConfig().m_pView->m_PROJ_ = kind;
    GL3D::Config::ReadSysVal();
    m_wnd = std::make_unique<GL3D::OffscreenViewWindow>(m_context, 800, 600);
    m_wnd->SetCursor({-100, -100});
    m_engine = std::make_unique<GL3D::GLView3d>(m_wnd.get());
    m_engine->OnInitialUpdate();
    m_view = std::make_unique<TestToolView>(*m_engine);
    m_mgr = std::make_unique<GL3D::ToolMgr>(m_view.get());
    GE3D::Matrix3d v;
    if (kind == 1) {
      v.entry[3][3] = 300.0;
    } else {
      v.entry[2][3] = -500.0;
    }
    Port()->m_viewMatrix = v;
    return true;
  }
  void TearDown() override {
    m_mgr.reset();
    m_view.reset();
    m_engine.reset();
    m_wnd.reset();
  }
  GL3D::GLViewPortA* Port() { return m_engine->GetImp().m_currentViewPort; }
  GL3D::Model& ToolModel() { return *m_engine->GetImp().m_toolModel; }
  GL3D::ToolMgr& EngineTools() { return *m_engine->GetImp().m_toolMgr; }
  GL3D::ToolUserHandle* AddHandle() { return dynamic_cast<GL3D::ToolUserHandle*>(m_mgr->AddTool(1)); }
  static GL3D::MeshA* PartMesh(const GL3D::Tool* tool, int part) {
    for (const auto& [p, mesh] : tool->m_parts) {
      if (p == part) return mesh;
    }
    return nullptr;
  }
  // The matrices of the port loaded, as a press or a move of the engine would find them.
  void LoadPort() { Port()->SetGLMatrix(); }
  GL3D::TESTING::Pixels Frame() {
    m_engine->OnDraw();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return GL3D::TESTING::ReadFramebuffer();
  }

  GL3D::TESTING::EngineGlobals m_globals;
  GL3D::OffscreenContext* m_context = nullptr;
  std::unique_ptr<GL3D::OffscreenViewWindow> m_wnd;
  std::unique_ptr<GL3D::GLView3d> m_engine;
  std::unique_ptr<TestToolView> m_view;
  std::unique_ptr<GL3D::ToolMgr> m_mgr;
};

TEST_F(ToolTest, HandlesComeBeforeTheGizmoAndUnknownKindsAddNothing) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  const size_t before = ToolModel().GetMeshes().size();
  GL3D::Tool* first = m_mgr->AddTool(1);
  GL3D::Tool* gizmo = m_mgr->AddTool(0);
  GL3D::Tool* second = m_mgr->AddTool(1);
  EXPECT_EQ((std::vector<GL3D::Tool*>{first, second, gizmo}), m_mgr->m_tools);
  EXPECT_NE(nullptr, dynamic_cast<GL3D::ToolMainAxis*>(gizmo));
  EXPECT_TRUE(static_cast<GL3D::ToolHandle*>(gizmo)->m_bDepthClear);
  EXPECT_FALSE(static_cast<GL3D::ToolHandle*>(first)->m_bDepthClear);
  EXPECT_EQ(10u, first->m_parts.size());
  EXPECT_EQ(7u, gizmo->m_parts.size()) << "no rings on the gizmo";
  EXPECT_EQ(before + 27, ToolModel().GetMeshes().size());
  EXPECT_NE(-1, AssertionOf([&] { m_mgr->AddTool(2); }).Find(L"FALSE"));
  EXPECT_EQ(3u, m_mgr->m_tools.size());
  EXPECT_EQ(before + 27, ToolModel().GetMeshes().size());
  GL3D::ToolMgr orphan(nullptr);
  EXPECT_NE(-1, AssertionOf([&] { orphan.GetToolMgrIF(); }).Find(L"m_IF"));
  EXPECT_NE(-1, AssertionOf([&] { orphan.AddTool(1); }).Find(L"m_IF"));
}

TEST_F(ToolTest, ABroadcastReachesEveryToolAndTheirChildrenInOrder) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  std::vector<CString> log;
  Child a1(log, L"a1"), a2(log, L"a2"), b1(log, L"b1");
  GL3D::ToolUserHandle* a = AddHandle();
  GL3D::ToolUserHandle* b = AddHandle();
  a->m_children = {&a1, &a2};
  b->m_children = {&b1};
  // The first handle is mid-drag: the release still reaches the second.
  a->m_bDragging = true;
  m_mgr->OnLButtonUp(0, {1, 1});
  m_mgr->OnRButtonUp(0, {1, 1});
  m_mgr->OnMouseWheel(0, 120, {1, 1});
  EXPECT_EQ((std::vector<CString>{L"a1.lup", L"a2.lup", L"b1.lup", L"a1.rup", L"a2.rup", L"b1.rup", L"a1.wheel",
                                  L"a2.wheel", L"b1.wheel"}),
            log);
  EXPECT_FALSE(a->m_bDragging);
  // Deleting the manager deletes the tools and frees their meshes; the children live on.
  const size_t before = ToolModel().GetMeshes().size();
  m_mgr.reset();
  EXPECT_EQ(before - 20, ToolModel().GetMeshes().size());
  a1.OnChanged();
  EXPECT_EQ(CString(L"a1.changed"), log.back());
}

// A tool that notes, at each Draw, which meshes of the tool model are shown.
class RecordingTool : public GL3D::Tool {
 public:
  explicit RecordingTool(GL3D::ToolMgr* mgr) : Tool(mgr) {}
  bool IsPickable() const override { return false; }
  bool IsDragging() const override { return false; }
  void SetMatrices(GL3D::GLViewPortA*) override {}
  bool IsActive() const override { return false; }
  void Draw(GL3D::GLViewPortA* port, bool) override {
    std::vector<GL3D::MeshA*> shown;
    for (GL3D::MeshA* m : m_pModel->GetMeshes()) {
      if (m->IsShown()) shown.push_back(m);
    }
    m_draws.push_back(shown);
    m_ports.push_back(port);
  }
  std::vector<std::vector<GL3D::MeshA*>> m_draws;
  std::vector<GL3D::GLViewPortA*> m_ports;
};

TEST_F(ToolTest, EachToolIsDrawnWithOnlyItsOwnMeshesInEveryPort) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  const std::int64_t two = 2;
  m_engine->DivideViewPort(&two);
  GL3D::ToolMgr& tools = EngineTools();
  ASSERT_EQ(1u, tools.m_tools.size()) << "the gizmo of the first update";
  std::vector<RecordingTool*> recorders;
  for (int i = 0; i < 2; ++i) {
    auto* r = new RecordingTool(&tools);
    r->m_pModel = &ToolModel();
    r->m_order = -1;
    r->m_parts = {{0, ToolModel().CreateLineSegs({{Point3d(0, 0, 0), Point3d(1, 0, 0)}})}, {1, nullptr}};
    tools.m_tools.insert(tools.m_tools.begin(), r);
    recorders.push_back(r);
  }
  Frame();
  for (RecordingTool* r : recorders) {
    ASSERT_EQ(2u, r->m_draws.size()) << "once in each port";
    for (const auto& shown : r->m_draws) EXPECT_EQ(std::vector<GL3D::MeshA*>{r->m_parts[0].second}, shown);
    EXPECT_NE(r->m_ports[0], r->m_ports[1]);
  }
}

TEST_F(ToolTest, PartColoursAreTheViewColoursAtCreation) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  GL3D::Config::ViewConfig& view = *GL3D::GetConfig().m_pView;
  GL3D::ToolUserHandle* handle = AddHandle();
  const int expected[7] = {5, 2, 3, 4, 2, 3, 4};
  for (const auto& [part, mesh] : handle->m_parts) EXPECT_TRUE(view.m_Color[expected[part]] == mesh->m_color) << part;
  const DRAWING::Color red = view.m_Color[2];
  view.m_Color[2] = DRAWING::Color(0, 0, 0, 1);
  EXPECT_TRUE(red == PartMesh(handle, GL3D::PART_HANDLE_X)->m_color) << "copied, not followed";
  view.m_Color[2] = red;
}

// ----- drags, in both projections -----

class ToolDrag : public ToolTest, public ::testing::WithParamInterface<int> {};

TEST_P(ToolDrag, AnArrowOfATurnedHandleMovesItAlongItsOwnAxisOnly) {
  KESTREL_REQUIRE(Make(GetParam()), GL3D::TESTING::ContextError());
  LoadPort();
  std::vector<CString> log;
  Child child(log, L"c");
  GL3D::ToolUserHandle* h = AddHandle();
  h->m_children = {&child};
  h->m_orientation = GE3D::Quaternion(std::cos(kPi / 4), 0, 0, std::sin(kPi / 4));  // x turned onto y
  m_view->m_pick = PartMesh(h, GL3D::PART_HANDLE_X);
  h->OnLButtonDown(0, {400, 300});
  ASSERT_TRUE(h->IsDragging());
  EXPECT_EQ(GL3D::PART_HANDLE_X, h->m_pickedPart);
  EXPECT_EQ(GL3D::MeshA::kStateSelected, m_view->m_pick->m_state);
  h->OnMouseMove(0, {430, 260});  // right and up across the screen
  EXPECT_NEAR(0.0, h->m_position.x, 1e-9);
  EXPECT_NEAR(0.0, h->m_position.z, 1e-9);
  EXPECT_GT(h->m_position.y, 1.0);
  if (GetParam() == 1) {
    EXPECT_NEAR(40.0, h->m_position.y, 1e-6) << "one unit a pixel";
  }
  EXPECT_EQ((std::vector<CString>{L"c.ldown", L"c.move"}), log);
  h->OnMouseMove(0, {400, 300});
  EXPECT_NEAR(0.0, h->m_position.distanceTo(Point3d(0, 0, 0)), 1e-9) << "back at the press: the start pose";
}

TEST_P(ToolDrag, AQuarterTurnOfTheXyRingTurnsAboutZAndBack) {
  KESTREL_REQUIRE(Make(GetParam()), GL3D::TESTING::ContextError());
  LoadPort();
  GL3D::ToolUserHandle* h = AddHandle();
  h->m_position = Point3d(0, 0, 0);
  m_view->m_pick = PartMesh(h, GL3D::PART_HANDLE_XY);
  // From the +x side of the centre to the +y side: counter-clockwise seen from +z.
  h->OnLButtonDown(0, {450, 300});
  h->OnMouseMove(0, {400, 250});
  EXPECT_NEAR(std::cos(kPi / 4), h->m_orientation.w, 1e-9);
  EXPECT_NEAR(std::sin(kPi / 4), h->m_orientation.z, 1e-9);
  EXPECT_NEAR(0.0, h->m_position.distanceTo(Point3d(0, 0, 0)), 1e-9);
  const GE3D::Quaternion turned = h->m_orientation;
  h->OnMouseMove(0, {400, 300});  // the ring's centre: no direction, the pose stays
  EXPECT_DOUBLE_EQ(turned.w, h->m_orientation.w);
  EXPECT_DOUBLE_EQ(turned.z, h->m_orientation.z);
  h->OnMouseMove(0, {450, 300});
  EXPECT_NEAR(1.0, std::fabs(h->m_orientation.w), 1e-9) << "the start orientation again";
}

// The yz and zx rings turn the handle about its own x and y axes, composed onto the pose at the press. A handle
// turned so that the ring faces the camera turns a quarter as the cursor goes a quarter round the centre; a ring
// seen edge-on turns half round when the cursor crosses from one side of the centre to the other.
TEST_P(ToolDrag, TheYzAndZxRingsTurnTheHandleAboutItsOwnXAndY) {
  KESTREL_REQUIRE(Make(GetParam()), GL3D::TESTING::ContextError());
  LoadPort();
  const double h = std::sqrt(0.5);
  using GE3D::Vector3d;
  struct Case {
    const char* name;
    int part;
    GE3D::Quaternion start;
    Vector3d axis;      // the ring's axis in the handle's frame: it keeps its direction
    ClientPoint press;  // on the ring's side of the centre
    ClientPoint move;   // where the cursor goes
    Vector3d probe;     // another axis of the handle's frame ...
    Vector3d probeTo;   // ... and where it points afterwards
  };
  const Case cases[] = {
      {"yz ring, x turned onto +z",
       GL3D::PART_HANDLE_YZ,
       GE3D::Quaternion(h, 0, -h, 0),
       Vector3d(1, 0, 0),
       {450, 300},
       {400, 250},
       Vector3d(0, 1, 0),
       Vector3d(-1, 0, 0)},
      {"zx ring, y turned onto +z",
       GL3D::PART_HANDLE_ZX,
       GE3D::Quaternion(h, h, 0, 0),
       Vector3d(0, 1, 0),
       {450, 300},
       {400, 250},
       Vector3d(0, 0, 1),
       Vector3d(1, 0, 0)},
      {"yz ring edge-on",
       GL3D::PART_HANDLE_YZ,
       GE3D::Quaternion(1, 0, 0, 0),
       Vector3d(1, 0, 0),
       {400, 250},
       {400, 350},
       Vector3d(0, 1, 0),
       Vector3d(0, -1, 0)},
      {"zx ring edge-on",
       GL3D::PART_HANDLE_ZX,
       GE3D::Quaternion(1, 0, 0, 0),
       Vector3d(0, 1, 0),
       {450, 300},
       {350, 300},
       Vector3d(1, 0, 0),
       Vector3d(-1, 0, 0)},
  };
  const auto world = [](Vector3d v, const GE3D::Quaternion& q) { return v.rotateBy(q); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<CString> log;
    Child child(log, L"c");
    GL3D::ToolUserHandle* handle = AddHandle();
    handle->m_children = {&child};
    handle->m_orientation = c.start;
    m_view->m_pick = PartMesh(handle, c.part);
    handle->OnLButtonDown(0, c.press);
    ASSERT_TRUE(handle->IsDragging());
    EXPECT_EQ(c.part, handle->m_pickedPart);
    const Vector3d axisBefore = world(c.axis, handle->m_orientation);
    handle->OnMouseMove(0, c.move);
    EXPECT_NEAR(0.0, (world(c.axis, handle->m_orientation) - axisBefore).length(), 1e-9) << "about the ring's axis";
    EXPECT_NEAR(0.0, (world(c.probe, handle->m_orientation) - c.probeTo).length(), 1e-9);
    EXPECT_NEAR(0.0, handle->m_position.distanceTo(Point3d(0, 0, 0)), 1e-9) << "a turn does not move it";
    EXPECT_EQ((std::vector<CString>{L"c.ldown", L"c.move"}), log);
    handle->OnMouseMove(0, c.press);
    EXPECT_NEAR(0.0, (world(c.probe, handle->m_orientation) - world(c.probe, c.start)).length(), 1e-9)
        << "back at the press: the start pose";
    handle->OnLButtonUp(0, c.press);
    EXPECT_FALSE(handle->IsDragging());
    handle->m_children.clear();
  }
}

INSTANTIATE_TEST_SUITE_P(Projections, ToolDrag, ::testing::Values(1, 0),
                         [](const auto& info) { return std::string(info.param == 1 ? "Ortho" : "Perspective"); });

TEST_F(ToolTest, TheCentreFollowsTheCursorExactlyInAnOrthographicPort) {
  KESTREL_REQUIRE(Make(1), GL3D::TESTING::ContextError());
  LoadPort();
  GL3D::ToolUserHandle* h = AddHandle();
  h->m_position = Point3d(5, 5, 0);
  m_view->m_pick = PartMesh(h, GL3D::PART_HANDLE_CENTER);
  h->OnLButtonDown(0, {405, 295});
  h->OnMouseMove(0, {417, 288});
  EXPECT_NEAR(0.0, h->m_position.distanceTo(Point3d(17, 12, 0)), 1e-6);
}

TEST_F(ToolTest, PressesOnOtherMeshesAndReleasesAndRightPresses) {
  KESTREL_REQUIRE(Make(1), GL3D::TESTING::ContextError());
  LoadPort();
  std::vector<CString> log;
  Child child(log, L"c");
  GL3D::ToolUserHandle* h = AddHandle();
  GL3D::ToolUserHandle* other = AddHandle();
  h->m_children = {&child};
  // Another tool's mesh, the document's mesh, no mesh: idle and untold.
  GL3D::Facet* doc = m_wnd->m_model->CreateFacetFromTriangles({{Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(0, 1, 0)}});
  for (GL3D::MeshA* pick :
       {PartMesh(other, GL3D::PART_HANDLE_X), static_cast<GL3D::MeshA*>(doc), static_cast<GL3D::MeshA*>(nullptr)}) {
    m_view->m_pick = pick;
    h->OnLButtonDown(0, {400, 300});
    EXPECT_FALSE(h->IsDragging());
  }
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(GL3D::MeshA::kStateSelected, PartMesh(other, GL3D::PART_HANDLE_X)->m_state);
  // A release resets the state of every tool's meshes.
  h->OnLButtonUp(0, {400, 300});
  EXPECT_EQ(GL3D::MeshA::kStateNormal, PartMesh(other, GL3D::PART_HANDLE_X)->m_state);
  // A right press after the z arrow or a ring changes nothing; after the x arrow z turns onto x.
  for (int part : {GL3D::PART_HANDLE_Z, GL3D::PART_HANDLE_XY, GL3D::PART_HANDLE_ZX}) {
    log.clear();
    h->m_pickedPart = part;
    h->OnRButtonDown(0, {400, 300});
    EXPECT_DOUBLE_EQ(1.0, h->m_orientation.w) << part;
    EXPECT_TRUE(log.empty()) << part;
  }
  log.clear();
  h->m_pickedPart = -1;
  h->OnRButtonDown(0, {400, 300});
  EXPECT_TRUE(log.empty()) << "before any press";
  h->m_pickedPart = GL3D::PART_HANDLE_X;
  h->OnRButtonDown(0, {400, 300});
  const GE3D::Matrix3d r = h->m_orientation.getMatrix3d();
  EXPECT_NEAR(1.0, r.entry[0][2], 1e-9) << "the handle's z along its old x";
  EXPECT_EQ(std::vector<CString>{L"c.changed"}, log);
  // A mesh listed twice in the part map.
  h->m_parts.push_back(h->m_parts[0]);
  m_view->m_pick = h->m_parts[0].second;
  EXPECT_NE(-1, AssertionOf([&] { h->OnLButtonDown(0, {400, 300}); }).Find(L"vec.size() == 1"));
}

TEST_F(ToolTest, NullMeshesInAPartMapAreSkippedEverywhere) {
  KESTREL_REQUIRE(Make(1), GL3D::TESTING::ContextError());
  // Arrows of two sides cannot be swept: their entries are null.
  GL3D::ToolFigMake fig;
  fig.m_arrowSides = 2;
  std::map<int, DRAWING::Color> colours;
  for (int part = 0; part <= 6; ++part) colours[part] = DRAWING::Color(1, 1, 0, 1);
  GL3D::ToolUserHandle* h = AddHandle();
  const size_t before = ToolModel().GetMeshes().size();
  h->m_parts = fig.CreateHandle(ToolModel(), colours, true, false);
  ASSERT_EQ(7u, h->m_parts.size());
  EXPECT_EQ(nullptr, h->m_parts[1].second);
  EXPECT_EQ(before + 1, ToolModel().GetMeshes().size()) << "the cube alone";
  // Drawn (the drawing protocol walks the map), pressed, released and deleted.
  m_mgr->m_tools.clear();
  h->m_pMgr = &EngineTools();
  EngineTools().m_tools.insert(EngineTools().m_tools.begin(), h);
  Frame();
  h->m_pMgr = m_mgr.get();
  LoadPort();
  m_view->m_pick = h->m_parts[0].second;
  h->OnLButtonDown(0, {400, 300});
  EXPECT_TRUE(h->IsDragging());
  h->OnLButtonUp(0, {400, 300});
  std::erase(EngineTools().m_tools, h);
  delete h;
}

// ----- pixels -----

bool IsBackground(const GL3D::TESTING::Pixels& p, int x, int y) {
  const Rgba c = p.At(x, y);
  return std::abs(c.r - 64) < 12 && std::abs(c.g - 64) < 12 && std::abs(c.b - 64) < 12;
}

// The pixels that are not background inside a rectangle.
GE3D::Extent2d InkBox(const GL3D::TESTING::Pixels& p, int x0, int y0, int x1, int y1) {
  GE3D::Extent2d box;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (!IsBackground(p, x, y)) box.Add(Point2d(x, y));
    }
  }
  return box;
}

TEST_F(ToolTest, TheGizmoSitsFortyPixelsInFromEveryPortsLowerLeftCorner) {
  KESTREL_REQUIRE(Make(1), GL3D::TESTING::ContextError());
  GL3D::TESTING::Pixels p = Frame();
  // Looking down -z: x to the right, y up, z at the viewer.
  EXPECT_FALSE(IsBackground(p, 40, 40)) << "the cube";
  const Rgba tip = p.At(84, 40);
  EXPECT_GT(tip.r, 100) << "the red x arrow";
  EXPECT_LT(tip.b, 100);
  EXPECT_TRUE(IsBackground(p, 88, 40)) << "46.5 pixels long";
  EXPECT_FALSE(IsBackground(p, 40, 84)) << "the green y arrow";
  EXPECT_TRUE(IsBackground(p, 40, 88));
  // Panning and zooming leave it; turning the view a quarter about z turns it.
  const GE3D::Extent2d still = InkBox(p, 0, 0, 120, 120);
  GE3D::Matrix3d v = Port()->m_viewMatrix;
  v.entry[0][3] = 120;
  v.entry[3][3] = 900;
  Port()->m_viewMatrix = v;
  p = Frame();
  const GE3D::Extent2d moved = InkBox(p, 0, 0, 120, 120);
  EXPECT_EQ(still.m_minX, moved.m_minX);
  EXPECT_EQ(still.m_maxY, moved.m_maxY);
  GE3D::Matrix3d turned;
  turned.entry[0][0] = 0;
  turned.entry[0][1] = -1;
  turned.entry[1][0] = 1;
  turned.entry[1][1] = 0;
  turned.entry[3][3] = 300;
  Port()->m_viewMatrix = turned;
  p = Frame();
  EXPECT_GT(p.At(40, 84).r, 100) << "x now points up";
  EXPECT_TRUE(IsBackground(p, 84, 40) || p.At(84, 40).r < 100);
  // Four ports: one gizmo in each corner.
  const std::int64_t four = 4;
  m_engine->DivideViewPort(&four);
  p = Frame();
  for (GL3D::GLViewPortA* port : m_engine->GetLeaves()) {
    int x, y, w, h;
    port->GetDim(x, y, w, h);
    EXPECT_FALSE(IsBackground(p, x + 40, y + 40)) << x << "," << y;
  }
  // "DisplayAxis" off: no gizmo.
  GLOBAL::SysValHelper::SetBool(L"DisplayAxis", false);
  p = Frame();
  EXPECT_FALSE(InkBox(p, 0, 0, 120, 120).IsValid());
}

TEST_F(ToolTest, AUserHandleKeepsItsSizeOnScreenWhileAnOrthographicPortZooms) {
  KESTREL_REQUIRE(Make(1, false), GL3D::TESTING::ContextError());
  auto* h = dynamic_cast<GL3D::ToolUserHandle*>(EngineTools().AddTool(1));
  h->m_position = Point3d(0.5, 0, 0);
  GE3D::Extent2d boxes[2];
  for (int i = 0; i < 2; ++i) {
    GE3D::Matrix3d v;
    v.entry[3][3] = i == 0 ? 300.0 : 75.0;  // four times nearer
    Port()->m_viewMatrix = v;
    boxes[i] = InkBox(Frame(), 0, 0, 800, 600);
    ASSERT_TRUE(boxes[i].IsValid()) << i;
  }
  EXPECT_NEAR(boxes[0].m_maxX - boxes[0].m_minX, boxes[1].m_maxX - boxes[1].m_minX, 2.0);
  EXPECT_NEAR(boxes[0].m_maxY - boxes[0].m_minY, boxes[1].m_maxY - boxes[1].m_minY, 2.0);
  // On its model point: 0.5 units right of the centre, half a pixel, then two.
  EXPECT_NEAR(400.5, (boxes[0].m_minX + boxes[0].m_maxX) / 2, 1.5);
  EXPECT_NEAR(402.0, (boxes[1].m_minX + boxes[1].m_maxX) / 2, 1.5);
  h->m_bShown = false;
  EXPECT_FALSE(InkBox(Frame(), 0, 0, 800, 600).IsValid()) << "not shown";
}

TEST_F(ToolTest, AUserHandleKeepsItsSizeOnScreenWhileAPerspectiveCameraMoves) {
  KESTREL_REQUIRE(Make(0, false), GL3D::TESTING::ContextError());
  // A document triangle out of sight that sets the near plane (2 units: a hundredth of the extent's least side).
  m_wnd->m_model->CreateFacetFromTriangles(
      {{Point3d(10000, -100, -5000), Point3d(10200, -100, -5000), Point3d(10100, 100, -4900)}});
  auto* h = dynamic_cast<GL3D::ToolUserHandle*>(EngineTools().AddTool(1));
  double widths[2];
  for (int i = 0; i < 2; ++i) {
    GE3D::Matrix3d v;
    v.entry[2][3] = i == 0 ? -300.0 : -900.0;
    Port()->m_viewMatrix = v;
    const GE3D::Extent2d box = InkBox(Frame(), 0, 0, 800, 600);
    ASSERT_TRUE(box.IsValid()) << i;
    widths[i] = box.m_maxX - box.m_minX;
    EXPECT_NEAR(400.0, (box.m_minX + box.m_maxX) / 2, 2.0) << i;
  }
  EXPECT_NEAR(widths[0], widths[1], 2.0);
  // Behind the eye, or nearer than the near distance: not drawn.
  GE3D::Matrix3d v;
  v.entry[2][3] = -300.0;
  Port()->m_viewMatrix = v;
  for (const Point3d& at : std::vector<Point3d>{Point3d(0, 0, 400), Point3d(0, 0, 300 - 0.001)}) {
    h->m_position = at;
    EXPECT_FALSE(InkBox(Frame(), 0, 0, 800, 600).IsValid()) << at.z;
  }
}

// ----- the mends -----

TEST_F(ToolTest, ToolsRecordNoUndoAndRemovedHandlesLeaveTheToolModel) {
  KESTREL_REQUIRE(Make(1), GL3D::TESTING::ContextError());
  const size_t undo = m_wnd->m_undo.GetUnits().size();
  const size_t meshes = ToolModel().GetMeshes().size();
  for (int i = 0; i < 100; ++i) {
    m_engine->GetImp().ClipPlaneMgrIF_DeleteTool(m_engine->GetImp().ClipPlaneMgrIF_AddUserHandle());
  }
  EXPECT_EQ(meshes, ToolModel().GetMeshes().size());
  EXPECT_EQ(undo, m_wnd->m_undo.GetUnits().size());
  EXPECT_FALSE(m_wnd->m_modified);
  // A view with the gizmo and two shown handles closes cleanly (the sanitizers watch).
  m_engine->AddClipPlane(Point3d(0, 0, 0), GE3D::UnitVector3d(0, 0, 1), true);
  m_engine->AddClipPlane(Point3d(0, 0, 1), GE3D::UnitVector3d(0, 1, 0), true);
  Frame();
  EXPECT_EQ(undo, m_wnd->m_undo.GetUnits().size());
  m_mgr.reset();
  m_engine.reset();
}

}  // namespace
