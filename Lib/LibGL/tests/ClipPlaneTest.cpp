// Section planes and their capping through GL3D::OffscreenViewWindow: numbering, GL clip slots, rebuilds, the
// placement's side, the capping of boxes, open and hollow sections, facets left for the window, chunks and
// progress, parallel against sequential, the hashed edge search against the reference, caps that record no
// undo and are freed when they retire, a failed plane that leaves nothing, and pixels of a capped cut.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>

#include "Lib3d/Base/Exception.h"
#include "Lib3d/Ge3d/Tolerance.h"
#include "Lib3d/Util/ProgressBar.h"
#include "Lib3d/Util/UndoUnit.h"
#include "LibGL/ClipPlaneMaker.h"
#include "LibGL/ClipPlaneMgr.h"
#include "LibGL/Config.h"
#include "LibGL/GLGlobals.h"
#include "LibGL/GLView3d.h"
#include "LibGL/GLView3dImp.h"
#include "LibGL/GLViewPortA.h"
#include "LibGL/LineSegs.h"
#include "LibGL/Testing/GLTestSupport.h"
#include "LibGL/Testing/OffscreenViewWindow.h"
#include "LibGL/ToolMgr.h"
#include "LibGlobal/SysValHelper.h"

namespace {

using GE3D::Point3d;
using GE3D::UnitVector3d;
using GL3D::Triangle;
using GL3D::TESTING::PixelNear;
using GL3D::TESTING::Rgba;

// Two triangles, counter-clockwise seen from the side the quad faces.
void Quad(std::vector<Triangle>& out, const Point3d& a, const Point3d& b, const Point3d& c, const Point3d& d) {
  out.push_back({a, b, c});
  out.push_back({a, c, d});
}

// The closed prism of a polygon (counter-clockwise seen from +z) and its holes (clockwise) from z0 to z1, every
// face wound outward.
std::vector<Triangle> Prism(const std::vector<std::vector<Point3d>>& loops, double z0, double z1) {
  std::vector<Triangle> out;
  std::vector<GE3D::Polygon3d> top;
  for (const std::vector<Point3d>& loop : loops) {
    std::vector<Point3d> atTop;
    for (size_t i = 0; i < loop.size(); ++i) {
      const Point3d& p = loop[i];
      const Point3d& q = loop[(i + 1) % loop.size()];
      Quad(out, Point3d(p.x, p.y, z0), Point3d(q.x, q.y, z0), Point3d(q.x, q.y, z1), Point3d(p.x, p.y, z1));
      atTop.emplace_back(p.x, p.y, z1);
    }
    top.emplace_back(atTop);
  }
  for (Triangle t : GL3D::Model::TesselateContours(top)) {
    if ((t[1] - t[0]).crossProduct(t[2] - t[0]).z < 0) std::swap(t[1], t[2]);
    out.push_back(t);
    std::swap(t[1], t[2]);
    for (Point3d& p : t) p.z = z0;
    out.push_back(t);
  }
  return out;
}

std::vector<Point3d> Rect(double x0, double y0, double x1, double y1) {
  return {Point3d(x0, y0, 0), Point3d(x1, y0, 0), Point3d(x1, y1, 0), Point3d(x0, y1, 0)};
}

std::vector<Triangle> Box(double x0, double y0, double z0, double x1, double y1, double z1) {
  return Prism({Rect(x0, y0, x1, y1)}, z0, z1);
}

void SetCapping(bool faces, bool edges) {
  GLOBAL::SysValHelper::SetBool(L"DisplayCappingFacesOfSectionPlane", faces);
  GLOBAL::SysValHelper::SetBool(L"DisplayCappingEdgesOfSectionPlane", edges);
  GL3D::Config::ReadSysVal();
}

void SetParallel(bool on) { GLOBAL::SysValHelper::SetBool(L"UseMultiProcesser", on); }

double Area(const std::vector<Triangle>& triangles) {
  double area = 0;
  for (const Triangle& t : triangles) area += (t[1] - t[0]).crossProduct(t[2] - t[0]).length() / 2;
  return area;
}

// Records the positions; its Cancel flag is set from question number m_flagAt on (never when negative), or by
// SetFlag, and it counts the questions.
class RecordingProgress : public UTIL::ProgressBarIF1 {
 public:
  void ProgressBarIF1_SetPos(double& fraction) override { m_positions.push_back(fraction); }
  void ProgressBarIF1_SetMessage(const CString&) override {}
  bool ProgressBarIF1_IsFlagSet() override {
    const long asked = m_asked++;
    return m_flagAt >= 0 && asked >= m_flagAt;
  }
  void ProgressBarIF1_SetFlag() override { m_flagAt = 0; }
  std::vector<double> m_positions;
  long m_flagAt = -1;
  long m_asked = 0;
};

// An engine over an offscreen window of 400 x 300 in an orthographic port whose scale makes one model unit one
// pixel from the port's centre, looking down -z; both capping settings on, one thread.
class ClipPlaneTest : public ::testing::Test {
 protected:
  bool Make() {
    m_context = GL3D::TESTING::GetContext(400, 300);
    if (!m_context) return false;
    GLOBAL::SysValHelper::SetInt(L"ColorBackground", 0x00FF0000);  // blue
    GLOBAL::SysValHelper::SetBool(L"DisplayViewportOutLine", false);
    GLOBAL::SysValHelper::SetBool(L"DisplayAxis", false);
    SetParallel(false);
    GL3D::GetConfig().m_pView->m_PROJ_ = 1;
    m_wnd = std::make_unique<GL3D::OffscreenViewWindow>(m_context, 400, 300);
    m_wnd->SetCursor({-100, -100});
    m_engine = std::make_unique<GL3D::GLView3d>(m_wnd.get());
    m_engine->OnInitialUpdate();
    SetCapping(true, true);
    m_port = m_engine->GetImp().m_currentViewPort;
    GE3D::Matrix3d view;
    view.entry[3][3] = 150.0;
    m_port->m_viewMatrix = view;
    return true;
  }
  void TearDown() override {
    m_engine.reset();
    m_wnd.reset();
  }
  GL3D::ClipPlaneMgr& Mgr() { return *m_engine->GetImp().m_clipPlaneMgr; }
  // The user handles among the view's tools (the axis gizmo besides them).
  size_t Handles() {
    const std::vector<GL3D::Tool*>& tools = m_engine->GetImp().m_toolMgr->m_tools;
    return static_cast<size_t>(std::count_if(
        tools.begin(), tools.end(), [](GL3D::Tool* t) { return dynamic_cast<GL3D::ToolUserHandle*>(t) != nullptr; }));
  }
  GL3D::Model& Caps() { return *Mgr().GetModel(); }
  GL3D::Facet* AddFacet(const std::vector<Triangle>& triangles, DRAWING::Color color = DRAWING::Color(1, 0, 0, 1)) {
    GL3D::Facet* f = m_wnd->m_model->CreateFacetFromTriangles(triangles);
    f->m_color = color;
    return f;
  }
  // A box across the plane z = 0 and a pyramid without its base whose apex touches it (left to the window's capping).
  void AddBoxAndOpenPyramid() {
    AddFacet(Box(-2, -1, -1, 2, 1, 1));
    AddFacet({{Point3d(4, -1, -2), Point3d(6, -1, -2), Point3d(5, 0, 0)},
              {Point3d(6, -1, -2), Point3d(6, 1, -2), Point3d(5, 0, 0)},
              {Point3d(6, 1, -2), Point3d(4, 1, -2), Point3d(5, 0, 0)},
              {Point3d(4, 1, -2), Point3d(4, -1, -2), Point3d(5, 0, 0)}});
  }
  GL3D::TESTING::Pixels Frame() {
    m_engine->OnDraw();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return GL3D::TESTING::ReadFramebuffer();
  }
  std::vector<int> Numbers() {
    std::vector<int> numbers;
    for (const GL3D::ClipPlane* p : Mgr().GetClipPlanes()) numbers.push_back(p->GetNumber());
    return numbers;
  }

  GL3D::TESTING::EngineGlobals m_globals;
  GL3D::OffscreenContext* m_context = nullptr;
  std::unique_ptr<GL3D::OffscreenViewWindow> m_wnd;
  std::unique_ptr<GL3D::GLView3d> m_engine;
  GL3D::GLViewPortA* m_port = nullptr;
};

// ----- planes -----

TEST_F(ClipPlaneTest, PlanesAreNumberedInOrderAndTakeTheGLSlotOfTheirPlaceInTheList) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  EXPECT_TRUE(Mgr().GetPlanes().empty());
  for (int z = 0; z < 3; ++z) EXPECT_EQ(z, m_engine->AddClipPlane(Point3d(0, 0, z), UnitVector3d(0, 0, 1), false));
  Mgr().DeleteClipPlane(0);
  EXPECT_EQ(3, m_engine->AddClipPlane(Point3d(0, 0, 7), UnitVector3d(0, 0, 1), false));
  EXPECT_EQ((std::vector<int>{1, 2, 3}), Numbers());
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  m_engine->GetImp().GLViewPortAIF_EnableClipPlanes();
  EXPECT_TRUE(glIsEnabled(GL_CLIP_PLANE2));
  EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE3));
  GLdouble eq[4];
  glGetClipPlane(GL_CLIP_PLANE2, eq);
  // Visible: z < 7, and half a unit beyond.
  EXPECT_DOUBLE_EQ(0.0, eq[0]);
  EXPECT_DOUBLE_EQ(-1.0, eq[2]);
  EXPECT_DOUBLE_EQ(7.5, eq[3]);
  for (int name = GL_CLIP_PLANE0; name <= GL_CLIP_PLANE5; ++name) glDisable(static_cast<GLenum>(name));
  // Each plane has its handle in the view's tools, shown as asked.
  EXPECT_EQ(3u, Handles());
  EXPECT_FALSE(Mgr().GetClipPlanes()[0]->GetHandle()->m_bShown);
}

TEST_F(ClipPlaneTest, TheVisibleSideIsTheOneTheGivenNormalPointsAwayFrom) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  struct Case {
    Point3d origin;
    UnitVector3d normal;
  };
  for (const Case& c : {Case{Point3d(1, 2, 3), UnitVector3d(0, 0, 1)}, Case{Point3d(-4, 0, 5), UnitVector3d(1, 2, -2)},
                        Case{Point3d(0, 0, 0), UnitVector3d(0.001, 0, 1)}}) {
    m_engine->AddClipPlane(c.origin, c.normal, true);
    const GE3D::Matrix3d m = Mgr().GetClipPlanes().back()->GetMatrix();
    const double normal[3] = {c.normal.x, c.normal.y, c.normal.z};
    const double origin[3] = {c.origin.x, c.origin.y, c.origin.z};
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(-normal[i], m.entry[i][2], 1e-12);
      EXPECT_NEAR(origin[i], m.entry[i][3], 1e-12);
    }
    Mgr().DeleteAllClipPlanes();
  }
  EXPECT_TRUE(Mgr().GetClipPlanes().empty());
  EXPECT_EQ(0u, Handles());
}

TEST_F(ClipPlaneTest, RebuildNumbersFromZeroAndKeepsTheSides) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  for (int i = 0; i < 6; ++i) m_engine->AddClipPlane(Point3d(i, 1, 2), UnitVector3d(1, i, 3), i % 2 == 1);
  for (int number : {0, 1, 2, 4}) Mgr().DeleteClipPlane(number);
  ASSERT_EQ((std::vector<int>{3, 5}), Numbers());
  const std::vector<GE3D::Plane> before = Mgr().GetPlanes();
  m_engine->RebuildClipPlanes();
  EXPECT_EQ((std::vector<int>{0, 1}), Numbers());
  const std::vector<GE3D::Plane> after = Mgr().GetPlanes();
  ASSERT_EQ(2u, after.size());
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_NEAR(0.0, (before[i].normal - after[i].normal).length(), 1e-12);
    EXPECT_NEAR(before[i].d, after[i].d, 1e-9);
    EXPECT_TRUE(Mgr().GetClipPlanes()[i]->GetHandle()->m_bShown);
  }
  EXPECT_EQ(2u, Handles());
}

TEST_F(ClipPlaneTest, ASeventhPlaneAndAnUnknownNumberFailAndChangeNothing) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  AddFacet(Box(-1, -1, -1, 1, 1, 1));
  for (int i = 0; i < 6; ++i) m_engine->AddClipPlane(Point3d(0, 0, 0), UnitVector3d(0, 0, 1), true);
  const size_t meshes = Caps().GetMeshes().size();
  try {
    m_engine->AddClipPlane(Point3d(0, 0, 0), UnitVector3d(0, 0, 1), true);
    ADD_FAILURE() << "a seventh plane";
  } catch (const EXCEPTION::ExceptionAssert& e) {
    EXPECT_NE(std::wstring::npos,
              std::wstring(e.GetMessage().View()).find(L"m_ClipPlanes.size() < GetPlaneNos().size()"));
  }
  try {
    Mgr().DeleteClipPlane(17);
    ADD_FAILURE() << "an unknown number";
  } catch (const EXCEPTION::ExceptionAssert& e) {
    EXPECT_NE(std::wstring::npos, std::wstring(e.GetMessage().View()).find(L"clip != m_ClipPlanes.end()"));
  }
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5}), Numbers());
  EXPECT_EQ(6u, Handles());
  EXPECT_EQ(meshes, Caps().GetMeshes().size());
}

TEST_F(ClipPlaneTest, WithBothSettingsOffTheClipMovesAndNothingIsMade) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  AddFacet(Box(-10, -10, -10, 10, 10, 10));
  SetCapping(false, false);
  m_engine->AddClipPlane(Point3d(0, 0, 0), UnitVector3d(0, 0, 1), true);
  GL3D::ClipPlane* plane = Mgr().GetClipPlanes()[0];
  plane->GetHandle()->m_position = Point3d(0, 0, 3);
  plane->OnChanged();
  EXPECT_NEAR(-1.0, Mgr().GetPlanes()[0].normal.z, 1e-12);
  EXPECT_NEAR(3.0, Mgr().GetPlanes()[0].d, 1e-12);
  EXPECT_TRUE(Caps().GetMeshes().empty());
  EXPECT_TRUE(plane->GetCappingMeshes().empty());
}

TEST_F(ClipPlaneTest, AHandleMovedDuringItsDragRecapsThePlane) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  AddFacet(Box(-2, -1, -1, 2, 1, 1));
  m_engine->AddClipPlane(Point3d(0, 0, 0), UnitVector3d(0, 0, 1), true);
  GL3D::ClipPlane* plane = Mgr().GetClipPlanes()[0];
  GL3D::ToolUserHandle* handle = plane->GetHandle();
  const int capId = plane->GetCappingMeshes().back()->m_id;
  handle->m_position = Point3d(0, 0, 0.5);
  handle->OnMouseMove(0, {10, 10});  // no drag: the plane's caps stay where they were
  handle->OnLButtonUp(0, {10, 10});
  EXPECT_EQ(capId, plane->GetCappingMeshes().back()->m_id);
  handle->m_bDragging = true;
  plane->OnMouseMove(0, {10, 12});  // as the handle tells its children after a move of its drag
  ASSERT_EQ(2u, plane->GetCappingMeshes().size());
  EXPECT_NE(capId, plane->GetCappingMeshes().back()->m_id);
  for (const Triangle& t : dynamic_cast<GL3D::Facet*>(plane->GetCappingMeshes().back())->GetTriangles()) {
    for (const Point3d& p : t) EXPECT_NEAR(0.5, p.z, 1e-12);
  }
}

TEST_F(ClipPlaneTest, ARectangleSelectionSkipsFacetsOnTheRemovedSide) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  GL3D::Facet* kept = AddFacet(Box(-100, -50, -30, -10, 50, -20));
  GL3D::Facet* cutAway = AddFacet(Box(10, -50, 20, 100, 50, 30));
  m_engine->AddClipPlane(Point3d(0, 0, 0), UnitVector3d(0, 0, 1), false);
  Frame();
  // A crossing selection (dragged to the left) through both boxes: the planes decide.
  m_engine->OnMouseMove(0, {390, 160});
  m_engine->OnLButtonDown(0, {390, 160});
  m_engine->OnMouseMove(0, {10, 140});
  m_engine->OnLButtonUp(0, {10, 140});
  EXPECT_EQ(GL3D::MeshA::kStateSelected, kept->m_state);
  EXPECT_EQ(GL3D::MeshA::kStateNormal, cutAway->m_state);
}

// ----- capping -----

struct CapCase {
  const char* name;
  std::vector<Triangle> triangles;
  int polygons;      // outlines of the facet
  int pointsOfEach;  // points of each outline; 0: not checked
  bool left;         // handed to the window
  double faceArea;   // of the face mesh; 0: no face
};

std::vector<CapCase> CapCases() {
  std::vector<CapCase> cases;
  cases.push_back({"missed", Box(-1, -1, 5, 1, 1, 6), 0, 0, false, 0});
  std::vector<Triangle> quad;
  Quad(quad, Point3d(0, 0, -1), Point3d(2, 0, -1), Point3d(2, 0, 1), Point3d(0, 0, 1));
  cases.push_back({"touched once (a quad)", quad, 0, 0, false, 0});
  std::vector<Triangle> three = quad;
  three.push_back({Point3d(2, 0, -1), Point3d(3, 1, 0), Point3d(2, 0, 1)});
  cases.push_back({"touched twice (three triangles)", three, 0, 0, false, 0});
  cases.push_back({"a closed box through its middle", Box(-2, -1, -1, 2, 1, 1), 1, 8, false, 8.0});
  cases.push_back(
      {"a hollow section keeps its hole",
       Prism({Rect(-2, -2, 2, 2), {Point3d(-1, -1, 0), Point3d(-1, 1, 0), Point3d(1, 1, 0), Point3d(1, -1, 0)}}, -1, 1),
       2, 8, false, 12.0});
  // A pyramid whose apex lies on the plane: every lateral edge is cut at the apex.
  const Point3d apex(0, 0, 0);
  std::vector<Triangle> pyramid = {{Point3d(-1, -1, -2), Point3d(1, -1, -2), apex},
                                   {Point3d(1, -1, -2), Point3d(1, 1, -2), apex},
                                   {Point3d(1, 1, -2), Point3d(-1, 1, -2), apex},
                                   {Point3d(-1, 1, -2), Point3d(-1, -1, -2), apex}};
  Quad(pyramid, Point3d(-1, -1, -2), Point3d(-1, 1, -2), Point3d(1, 1, -2), Point3d(1, -1, -2));
  cases.push_back({"through a vertex where edges meet", pyramid, 0, 0, true, 0});
  // Three walls of a box, each quad's triangle at the border first: the chain starts at the border, runs into
  // the other border and closes from its last point back to its first.
  std::vector<Triangle> open;
  const Point3d corners[4] = {Point3d(0, 0, 0), Point3d(2, 0, 0), Point3d(2, 2, 0), Point3d(0, 2, 0)};
  for (int i = 0; i < 3; ++i) {
    const Point3d a0 = corners[i] + GE3D::Vector3d(0, 0, -1), b0 = corners[i + 1] + GE3D::Vector3d(0, 0, -1);
    const Point3d a1 = corners[i] + GE3D::Vector3d(0, 0, 1), b1 = corners[i + 1] + GE3D::Vector3d(0, 0, 1);
    open.push_back({a0, b1, a1});
    open.push_back({a0, b0, b1});
  }
  cases.push_back({"an open surface", open, 1, 5, false, 2.0});
  // One triangle of a side wound the other way: that side's diagonal and one vertical edge are not shared any
  // more, the chain breaks into pieces and only a piece of three or more points stays.
  std::vector<Triangle> flipped = Box(-2, -1, -1, 2, 1, 1);
  std::swap(flipped[0][1], flipped[0][2]);
  // The two lost cut points are the corner (2, -1) and (0, -1): the outline closes across them.
  cases.push_back({"inconsistent winding", flipped, 1, 6, false, 6.0});
  return cases;
}

class CapTable : public ClipPlaneTest, public ::testing::WithParamInterface<CapCase> {};

TEST_P(CapTable, CutsOneFacet) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  const CapCase& c = GetParam();
  GL3D::Facet* facet = AddFacet(c.triangles, DRAWING::Color(0.2f, 0.6f, 0.4f, 1));
  std::vector<GL3D::Facet*> handed;
  m_wnd->m_capping = [&](std::vector<GL3D::MeshA*>&, const std::vector<GL3D::Facet*>& uncapped, GL3D::Model* target,
                         const GE3D::Matrix3d&) {
    EXPECT_EQ(&Caps(), target);
    handed = uncapped;
  };
  m_engine->AddClipPlane(Point3d(0, 0, 0), UnitVector3d(0, 0, 1), true);
  const std::vector<GL3D::MeshA*>& caps = Mgr().GetClipPlanes()[0]->GetCappingMeshes();
  EXPECT_EQ(c.left ? std::vector<GL3D::Facet*>{facet} : std::vector<GL3D::Facet*>{}, handed);
  // Per facet its outlines, then the face.
  ASSERT_EQ(c.polygons == 0 ? 0 : c.polygons + 1, static_cast<int>(caps.size()));
  for (int i = 0; i < c.polygons; ++i) {
    auto* line = dynamic_cast<GL3D::LineSegs*>(caps[i]);
    ASSERT_NE(nullptr, line);
    ASSERT_EQ(1u, line->m_lengths.size());
    // A closed strip: the first point again at the end.
    if (c.pointsOfEach) {
      EXPECT_EQ(static_cast<uint64_t>(c.pointsOfEach + 1), line->m_lengths[0]);
    }
  }
  for (GL3D::MeshA* mesh : caps) {
    EXPECT_EQ(facet, mesh->m_parent);
    EXPECT_FLOAT_EQ(0.6f, mesh->m_color.m_green);
    EXPECT_EQ(&Caps(), mesh->m_model);
  }
  if (c.faceArea > 0) {
    auto* face = dynamic_cast<GL3D::Facet*>(caps.back());
    ASSERT_NE(nullptr, face);
    EXPECT_NEAR(c.faceArea, Area(face->GetTriangles()), 1e-9);
    for (const Triangle& t : face->GetTriangles()) {
      // The placement's z is (0, 0, -1): the cap faces +z, the removed side.
      EXPECT_GT((t[1] - t[0]).crossProduct(t[2] - t[0]).z, 0.0) << "faces away from the plane's normal";
      for (const Point3d& p : t) EXPECT_NEAR(0.0, p.z, 1e-12);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CapTable, ::testing::ValuesIn(CapCases()),
                         [](const ::testing::TestParamInfo<CapCase>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p) {
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           }
                           return name;
                         });

TEST_F(ClipPlaneTest, TheWindowsCapsComeAfterTheEnginesAndAPreSelectedFacetsCapStartsNormal) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  GL3D::Facet* box = AddFacet(Box(-2, -1, -1, 2, 1, 1));
  box->m_state = GL3D::MeshA::kStatePreSelected;
  std::vector<Triangle> pyramid = {{Point3d(4, -1, -2), Point3d(6, -1, -2), Point3d(5, 0, 0)},
                                   {Point3d(6, -1, -2), Point3d(6, 1, -2), Point3d(5, 0, 0)},
                                   {Point3d(6, 1, -2), Point3d(4, 1, -2), Point3d(5, 0, 0)},
                                   {Point3d(4, 1, -2), Point3d(4, -1, -2), Point3d(5, 0, 0)}};
  GL3D::Facet* apex = AddFacet(pyramid);
  GL3D::MeshA* answered = nullptr;
  m_wnd->m_capping = [&](std::vector<GL3D::MeshA*>& out, const std::vector<GL3D::Facet*>& uncapped, GL3D::Model* target,
                         const GE3D::Matrix3d& plane) {
    ASSERT_EQ(std::vector<GL3D::Facet*>{apex}, uncapped);
    EXPECT_TRUE(plane.isEqualTo(GE3D::Matrix3d::kIdentity));
    answered = target->CreateFacetFromTriangles({{Point3d(4, 0, 0), Point3d(6, 0, 0), Point3d(5, 1, 0)}});
    out.push_back(answered);
  };
  m_engine->AddClipPlane(Point3d(0, 0, 0), UnitVector3d(0, 0, -1), true);
  const std::vector<GL3D::MeshA*>& caps = Mgr().GetClipPlanes()[0]->GetCappingMeshes();
  ASSERT_EQ(3u, caps.size());
  EXPECT_NE(nullptr, dynamic_cast<GL3D::LineSegs*>(caps[0]));
  EXPECT_NE(nullptr, dynamic_cast<GL3D::Facet*>(caps[1]));
  EXPECT_EQ(answered, caps[2]);
  EXPECT_EQ(GL3D::MeshA::kStateNormal, caps[0]->m_state);
  EXPECT_EQ(GL3D::MeshA::kStateNormal, caps[1]->m_state);
}

struct ChunkCase {
  int items;
  std::vector<size_t> sizes;
};

class ChunkTable : public ClipPlaneTest, public ::testing::WithParamInterface<ChunkCase> {};

TEST_P(ChunkTable, EightChunksReportProgressAndTheResetAndKeepTheWorkListOrder) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  const ChunkCase& c = GetParam();
  std::vector<size_t> sizes;
  std::vector<size_t> indices(c.items);
  for (const std::vector<size_t>& chunk : UTIL::Parallel<size_t>::SplitIntoChunks(indices))
    sizes.push_back(chunk.size());
  EXPECT_EQ(c.sizes, sizes);
  std::vector<GL3D::Facet*> facets;
  for (int i = 0; i < c.items; ++i) facets.push_back(AddFacet(Box(i * 3, 0, -1, i * 3 + 1, 1, 1)));
  RecordingProgress progress;
  m_wnd->m_pProgress = &progress;
  for (bool parallel : {false, true}) {
    SetParallel(parallel);
    progress.m_positions.clear();
    const int number = m_engine->AddClipPlane(Point3d(0, 0, 0), UnitVector3d(0, 0, 1), false);
    EXPECT_EQ((std::vector<double>{0, 0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875, 0}), progress.m_positions);
    const std::vector<GL3D::MeshA*>& caps = Mgr().GetClipPlanes().back()->GetCappingMeshes();
    ASSERT_EQ(facets.size() * 2, caps.size());
    for (size_t i = 0; i < facets.size(); ++i) EXPECT_EQ(facets[i], caps[2 * i + 1]->m_parent) << parallel;
    Mgr().DeleteClipPlane(number);
  }
  EXPECT_TRUE(Caps().GetMeshes().empty()) << "a deleted plane's caps are freed";
}

INSTANTIATE_TEST_SUITE_P(Items, ChunkTable,
                         ::testing::Values(ChunkCase{12, {2, 2, 2, 2, 1, 1, 1, 1}},
                                           ChunkCase{3, {1, 1, 1, 0, 0, 0, 0, 0}}));

// The meshes' points in order, to compare two cappings.
std::vector<std::vector<float>> Contents(const std::vector<GL3D::MeshA*>& meshes) {
  std::vector<std::vector<float>> out;
  for (GL3D::MeshA* mesh : meshes) {
    std::vector<float> values{static_cast<float>(mesh->m_color.m_red), static_cast<float>(mesh->m_color.m_green)};
    if (auto* f = dynamic_cast<GL3D::Facet*>(mesh)) {
      for (const Triangle& t : f->GetTriangles()) {
        for (const Point3d& p : t) values.insert(values.end(), {float(p.x), float(p.y), float(p.z)});
      }
    } else if (auto* l = dynamic_cast<GL3D::LineSegs*>(mesh)) {
      values.push_back(static_cast<float>(l->m_lengths.size()));
      for (uint64_t n : l->m_lengths) values.push_back(static_cast<float>(n));
      values.push_back(-1);
    }
    out.push_back(values);
  }
  return out;
}

TEST_F(ClipPlaneTest, ParallelMakesWhatSequentialMakesOnManyBoxes) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  std::mt19937 random(7);
  std::uniform_real_distribution<double> size(0.5, 3.0);
  for (int i = 0; i < 1500; ++i) {
    const double x = (i % 40) * 4.0, y = (i / 40) * 4.0;
    AddFacet(Box(x, y, -size(random), x + size(random), y + size(random), size(random)),
             DRAWING::Color(float(i % 7) / 7, float(i % 11) / 11, 0.5f, 1));
  }
  const GE3D::Matrix3d placement = GE3D::Matrix3d::kIdentity;
  std::vector<std::vector<float>> results[2];
  int threads[2] = {0, 0};
  for (int parallel = 0; parallel < 2; ++parallel) {
    SetParallel(parallel == 1);
    GL3D::ClipPlaneMakerSimple maker(&Caps(), &m_engine->GetImp(), placement, true, true);
    std::vector<GL3D::MeshA*> made;
    std::vector<GL3D::Facet*> left;
    maker.Make(made, m_wnd->m_model.get(), left);
    EXPECT_TRUE(left.empty());
    EXPECT_EQ(3000u, made.size());
    results[parallel] = Contents(made);
    threads[parallel] = maker.ThreadsSeen();
    Caps().Free(made);
  }
  EXPECT_TRUE(results[0] == results[1]);
  EXPECT_EQ(1, threads[0]);
  if (std::thread::hardware_concurrency() > 1) {
    EXPECT_GT(threads[1], 1);
  }
}

// The capping loop breaks off at the sink's Cancel flag, in sequence between two facets and in parallel around a
// chunk: it asks no more once it has seen the flag, cuts no facet after it and makes nothing. Forty boxes, eight
// chunks of five.
struct StopCase {
  const char* name;
  bool parallel;
  long flagAt;      // the sink's question that finds the flag
  std::size_t cut;  // the facets taken up before
};

class CappingStops : public ClipPlaneTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(CappingStops, AtTheQuestionThatFindsTheFlag) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  const StopCase& c = GetParam();
  for (int i = 0; i < 40; ++i) AddFacet(Box(i * 3, 0, -1, i * 3 + 1, 1, 1));
  SetParallel(c.parallel);
  RecordingProgress sink;
  sink.m_flagAt = c.flagAt;
  m_wnd->m_pProgress = &sink;
  GL3D::ClipPlaneMakerSimple maker(&Caps(), &m_engine->GetImp(), GE3D::Matrix3d::kIdentity, true, true);
  std::vector<GL3D::MeshA*> made;
  std::vector<GL3D::Facet*> left;
  maker.Make(made, m_wnd->m_model.get(), left);
  EXPECT_TRUE(maker.WasStopped());
  EXPECT_EQ(c.flagAt + 1, sink.m_asked) << "no question after the one that found the flag";
  EXPECT_EQ(c.cut, maker.FacetsCut());
  EXPECT_TRUE(made.empty());
  EXPECT_TRUE(left.empty());
  EXPECT_TRUE(Caps().GetMeshes().empty());

  // The section plane of a view: no caps while the flag is set, all of them at its next update once it is not.
  sink.m_asked = 0;
  const int number = m_engine->AddClipPlane(Point3d(0, 0, 0), UnitVector3d(0, 0, 1), false);
  GL3D::ClipPlane* plane = Mgr().GetClipPlanes().back();
  EXPECT_TRUE(plane->GetCappingMeshes().empty());
  EXPECT_TRUE(Caps().GetMeshes().empty());
  sink.m_flagAt = -1;
  plane->Update();
  EXPECT_EQ(80u, plane->GetCappingMeshes().size());
  Mgr().DeleteClipPlane(number);
  EXPECT_TRUE(Caps().GetMeshes().empty());
}

INSTANTIATE_TEST_SUITE_P(Loops, CappingStops,
                         ::testing::Values(StopCase{"SequentialFlagBefore", false, 0, 0},
                                           StopCase{"SequentialAtTheThirdFacet", false, 3, 2},
                                           StopCase{"ParallelFlagBefore", true, 0, 0},
                                           StopCase{"ParallelAfterTheSecondChunk", true, 3, 10}),
                         [](const ::testing::TestParamInfo<StopCase>& info) { return info.param.name; });

// The window's capping of the facets left to it breaks off at the same flag (the view's cut of the elements' solids
// does when Cancel is pressed meanwhile): the plane keeps none of the caps made before, the engine's included.
TEST_F(ClipPlaneTest, AWindowCappingThatMeetsTheFlagLeavesNoCap) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  AddBoxAndOpenPyramid();
  RecordingProgress sink;
  m_wnd->m_pProgress = &sink;
  m_wnd->m_capping = [&sink](std::vector<GL3D::MeshA*>& out, const std::vector<GL3D::Facet*>&, GL3D::Model* target,
                             const GE3D::Matrix3d&) {
    out.push_back(target->CreateFacetFromTriangles({{Point3d(4, 0, 0), Point3d(6, 0, 0), Point3d(5, 1, 0)}}));
    sink.ProgressBarIF1_SetFlag();
  };
  m_engine->AddClipPlane(Point3d(0, 0, 0), UnitVector3d(0, 0, 1), true);
  ASSERT_EQ(1u, Mgr().GetClipPlanes().size());
  EXPECT_TRUE(Mgr().GetClipPlanes()[0]->GetCappingMeshes().empty());
  EXPECT_TRUE(Caps().GetMeshes().empty());
  Frame();  // nothing left that a frame could trip over
}

// Triangles over a small pool of corners, some moved within the tolerance and some just beyond it.
std::vector<Triangle> Soup(std::mt19937& random, int count) {
  const double tol = GTOL::kDefault.GetPtTol();
  std::vector<Point3d> pool;
  std::uniform_real_distribution<double> coordinate(-3, 3);
  for (int i = 0; i < 40; ++i) pool.emplace_back(coordinate(random), coordinate(random), coordinate(random));
  std::uniform_int_distribution<size_t> pick(0, pool.size() - 1);
  std::uniform_int_distribution<int> jitter(0, 5);
  std::vector<Triangle> soup;
  while (static_cast<int>(soup.size()) < count) {
    Triangle t{pool[pick(random)], pool[pick(random)], pool[pick(random)]};
    if (t[0].isEqualTo(t[1]) || t[1].isEqualTo(t[2]) || t[0].isEqualTo(t[2])) continue;
    for (Point3d& p : t) {
      const int j = jitter(random);
      if (j == 1) p.x += tol * 0.4;   // within
      if (j == 2) p.y -= tol * 1.5;   // just beyond
      if (j == 3) p.z += tol * 0.99;  // within, near the limit
    }
    soup.push_back(t);
  }
  return soup;
}

TEST(ClipPlaneCut, TheFastSearchEqualsTheReferenceOnTriangleSoups) {
  std::mt19937 random(11);
  // Corners too far out to count in cells, or not finite, are searched the reference way.
  for (const double far : {1e25, std::numeric_limits<double>::infinity()}) {
    std::vector<Triangle> soup = Soup(random, 40);
    soup[3][1].x = far;
    EXPECT_EQ(GL3D::FindSharedEdges(soup).size(), GL3D::FindSharedEdgesHashed(soup).size());
  }
  for (int round = 0; round < 40; ++round) {
    const std::vector<Triangle> soup = Soup(random, 30 + round * 5);
    const std::vector<GL3D::CutEdge> reference = GL3D::FindSharedEdges(soup);
    const std::vector<GL3D::CutEdge> hashed = GL3D::FindSharedEdgesHashed(soup);
    ASSERT_EQ(reference.size(), hashed.size()) << round;
    for (size_t i = 0; i < reference.size(); ++i) {
      EXPECT_EQ(reference[i].m_first, hashed[i].m_first);
      EXPECT_EQ(reference[i].m_second, hashed[i].m_second);
      EXPECT_TRUE(reference[i].m_start.distanceTo(hashed[i].m_start) == 0.0 &&
                  reference[i].m_end.distanceTo(hashed[i].m_end) == 0.0);
    }
    const GE3D::Plane plane(Point3d(0, 0, 0.1 * (round % 7)), UnitVector3d(round % 3, 1, 2));
    std::vector<GE3D::Polygon3d> slow, fast;
    int slowPoints = 0, fastPoints = 0;
    GL3D::CutTriangles(plane, soup, slow, slowPoints, false);
    GL3D::CutTriangles(plane, soup, fast, fastPoints, true);
    EXPECT_EQ(slowPoints, fastPoints) << round;
    ASSERT_EQ(slow.size(), fast.size()) << round;
    for (size_t i = 0; i < slow.size(); ++i) {
      ASSERT_EQ(slow[i].m_pts.size(), fast[i].m_pts.size()) << round;
      for (size_t k = 0; k < slow[i].m_pts.size(); ++k) EXPECT_EQ(0.0, slow[i].m_pts[k].distanceTo(fast[i].m_pts[k]));
    }
  }
}

// ----- mends -----

TEST_F(ClipPlaneTest, APlaneWhosePlacementIsTheIdentityIsCapped) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  AddFacet(Box(-2, -1, -1, 2, 1, 1));
  m_engine->AddClipPlane(Point3d(0, 0, 0), UnitVector3d(0, 0, -1), true);
  EXPECT_TRUE(Mgr().GetClipPlanes()[0]->GetMatrix().isEqualTo(GE3D::Matrix3d::kIdentity));
  EXPECT_EQ(2u, Mgr().GetClipPlanes()[0]->GetCappingMeshes().size());
  m_engine->RebuildClipPlanes();
  EXPECT_EQ(2u, Mgr().GetClipPlanes()[0]->GetCappingMeshes().size());
}

TEST_F(ClipPlaneTest, PlanesRecordNoUndoLeaveTheModifiedFlagAndKeepTheRedoHistory) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  AddFacet(Box(-2, -1, -1, 2, 1, 1));
  m_wnd->m_undo.Add(new UTIL::UndoUnitMark());
  GL3D::Facet* later = AddFacet(Box(3, -1, -1, 4, 1, 1));
  m_wnd->m_undo.Undo();  // the later box's creation: a redo is waiting
  ASSERT_TRUE(later->IsDeleted());
  m_wnd->m_modified = false;
  const size_t units = m_wnd->m_undo.GetUnits().size();
  const int current = m_wnd->m_undo.GetCurrent();
  const int number = m_engine->AddClipPlane(Point3d(0, 0, 0), UnitVector3d(0, 0, 1), true);
  ASSERT_FALSE(Mgr().GetClipPlanes()[0]->GetCappingMeshes().empty());
  GL3D::ClipPlane* plane = Mgr().GetClipPlanes()[0];
  plane->GetHandle()->m_position = Point3d(0, 0, 0.5);
  plane->OnChanged();
  m_engine->RebuildClipPlanes();
  Mgr().DeleteClipPlane(Mgr().GetClipPlanes()[0]->GetNumber());
  EXPECT_EQ(0, number);
  EXPECT_EQ(units, m_wnd->m_undo.GetUnits().size());
  EXPECT_EQ(current, m_wnd->m_undo.GetCurrent());
  EXPECT_FALSE(m_wnd->m_modified);
  m_wnd->m_undo.Redo();
  EXPECT_FALSE(later->IsDeleted());
}

// Present only when AddressSanitizer is linked in.
extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

// Live heap bytes under AddressSanitizer (its quarantine keeps freed memory resident), else the resident size.
long ResidentKb() {
  if (&__sanitizer_get_current_allocated_bytes != nullptr)
    return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
  std::ifstream status("/proc/self/status");
  std::string word;
  while (status >> word) {
    if (word == "VmRSS:") {
      long kb = 0;
      status >> kb;
      return kb;
    }
  }
  return 0;
}

TEST_F(ClipPlaneTest, RetiredCapsAreFreedOverAHundredRebuilds) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  for (int i = 0; i < 200; ++i) AddFacet(Box(i * 3, 0, -1, i * 3 + 2, 2, 1));
  m_engine->AddClipPlane(Point3d(0, 0, 0), UnitVector3d(0, 0, 1), true);
  Frame();
  const size_t meshes = Caps().GetMeshes().size();
  ASSERT_EQ(400u, meshes);
  // The cursor pre-selects a cap between the rebuilds; it is freed all the same.
  GL3D::Facet* cap = dynamic_cast<GL3D::Facet*>(Mgr().GetClipPlanes()[0]->GetCappingMeshes()[1]);
  ASSERT_NE(nullptr, cap);
  const int capId = cap->m_id;
  m_engine->RebuildClipPlanes();
  // Retired caps that were kept would make the heap grow in both halves; memory a thread or the pick takes once
  // (a pool worker's first share of a rebuild, late on a busy machine) makes it grow in one half only.
  long grown[2] = {};
  for (int half = 0; half < 2; ++half) {
    const long resident = ResidentKb();
    if (half == 1) {
      Frame();
      m_engine->OnMouseMove(0, {201, 151});
    }
    for (int i = 0; i < 50; ++i) m_engine->RebuildClipPlanes();
    grown[half] = ResidentKb() - resident;
  }
  Frame();
  EXPECT_EQ(meshes, Caps().GetMeshes().size());
  EXPECT_EQ(nullptr, Caps().FindFacet(capId));
  EXPECT_LT(std::min(grown[0], grown[1]), 4 * 1024)
      << "memory grew by " << grown[0] << " and " << grown[1] << " KB over two times fifty rebuilds";
  GL3D::ClipPlane* plane = Mgr().GetClipPlanes()[0];
  plane->GetHandle()->m_position = Point3d(0, 0, 0.25);
  plane->OnChanged();
  EXPECT_EQ(meshes, Caps().GetMeshes().size()) << "a moved plane retires its caps at once";
}

TEST_F(ClipPlaneTest, AWindowThatThrowsLeavesNoHandleAndNoCap) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  AddBoxAndOpenPyramid();
  m_wnd->m_capping = [](std::vector<GL3D::MeshA*>& out, const std::vector<GL3D::Facet*>&, GL3D::Model* target,
                        const GE3D::Matrix3d&) {
    out.push_back(target->CreateFacetFromTriangles({{Point3d(4, 0, 0), Point3d(6, 0, 0), Point3d(5, 1, 0)}}));
    throw GE3D::Exception(L"the solid cannot be cut");
  };
  EXPECT_THROW(m_engine->AddClipPlane(Point3d(0, 0, 0), UnitVector3d(0, 0, 1), true), GE3D::Exception);
  EXPECT_TRUE(Mgr().GetClipPlanes().empty());
  EXPECT_EQ(0u, Handles());
  EXPECT_TRUE(Caps().GetMeshes().empty());
  Frame();  // nothing left that a frame could trip over
}

// ----- pixels -----

const Rgba kBlue{0, 0, 255, 255};
const Rgba kRed{255, 0, 0, 255};

TEST_F(ClipPlaneTest, ABoxCutThroughItsMiddleShowsItsCapFromTheRemovedSide) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  AddFacet(Box(-50, -50, -50, 50, 50, 50));
  // The viewer looks down from +z: the upper half goes, the cap at z = 0 faces the viewer.
  m_engine->AddClipPlane(Point3d(0, 0, 0), UnitVector3d(0, 0, 1), false);
  GL3D::TESTING::Pixels p = Frame();
  EXPECT_TRUE(PixelNear(p, 200, 150, kRed, 2, "the cap in the box's lit colour"));
  EXPECT_TRUE(PixelNear(p, 100, 150, kBlue, 2, "background beside the box"));
  GL3D::MeshA* face = Mgr().GetClipPlanes()[0]->GetCappingMeshes().back();
  EXPECT_EQ(face, m_engine->GetImp().GLViewPortAIF_GetMeshByPick({200, 150}));
  // The outline alone: the cut's border, the open box behind it (back faces culled).
  Mgr().DeleteAllClipPlanes();
  SetCapping(false, true);
  m_engine->AddClipPlane(Point3d(0, 0, 0), UnitVector3d(0, 0, 1), false);
  p = Frame();
  EXPECT_TRUE(PixelNear(p, 200, 150, kBlue, 2, "background through the open box"));
  // Lines take the drawer's current colour: the outline is whatever is not the background.
  bool outline = false;
  for (int x = 247; x <= 252; ++x) {
    const Rgba c = p.At(x, 150);
    outline = outline || c.r > 60 || c.g > 60 || c.b < 200;
  }
  EXPECT_TRUE(outline) << "the cap's outline at x = 50";
  // No capping: the open box shows the background, and nothing beyond the plane's margin is drawn when seen
  // from the side.
  Mgr().DeleteAllClipPlanes();
  SetCapping(false, false);
  m_engine->AddClipPlane(Point3d(0, 0, 0), UnitVector3d(0, 0, 1), false);
  p = Frame();
  EXPECT_TRUE(PixelNear(p, 200, 150, kBlue, 2, "without capping the background shows through"));
  GE3D::Matrix3d side;  // the viewer at -y: model z is the window's y
  side.entry[1][1] = 0;
  side.entry[1][2] = 1;
  side.entry[2][1] = -1;
  side.entry[2][2] = 0;
  side.entry[3][3] = 150.0;
  m_port->m_viewMatrix = side;
  p = Frame();
  EXPECT_TRUE(PixelNear(p, 200, 140, kRed, 2, "the kept half"));
  EXPECT_TRUE(PixelNear(p, 200, 155, kBlue, 2, "beyond the plane's margin"));
}

}  // namespace
