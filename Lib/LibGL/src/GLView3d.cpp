// The view engine: construction, the frame, picks, extents, layout and the command manager's view interface.
#include "LibGL/GLView3d.h"

#include <chrono>
#include <cmath>

#include "GLApi.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Base/Exception.h"
#include "Lib3d/Ge3d/Plane.h"
#include "LibGL/Config.h"
#include "LibGL/GLDrawFunctions.h"
#include "LibGL/GLGlobals.h"
#include "LibGL/GLInfo.h"
#include "LibGL/GLView3dImp.h"
#include "LibGL/GLViewPortIso.h"
#include "LibGL/GLViewPortParse.h"
#include "LibGL/VertexBuffer.h"

namespace GL3D {

std::int64_t GetTickCountMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// ----- Imp -----

GLView3d::Imp::Imp(GLView3dIF* wnd) : m_pWnd(wnd) {
  m_viewPort = new GLViewPortParse(wnd, this, nullptr, GLViewPortNodeA::kLeaf, 0.0);
  m_toolModel = std::make_unique<Model>(wnd);
  m_overlayA = std::make_unique<Model>(wnd);
  m_clippedModel = std::make_unique<Model>(wnd);
  m_overlayB = std::make_unique<Model>(wnd);
  m_draw = std::make_unique<DrawVbo>(this);
  m_toolMgr = std::make_unique<ToolMgr>(this);
  m_snapMgr = std::make_unique<SnapMgr>(this);
  m_clipPlaneMgr = std::make_unique<ClipPlaneMgr>(this);
}

GLView3d::Imp::~Imp() {
  // Snap records point at ports: they go before the ports do, so that no timer tick reaches a freed port.
  m_snapMgr->Clear();
  m_clipPlaneMgr.reset();
  m_draw.reset();
  delete m_viewPort;
  m_viewPort = nullptr;
  m_currentViewPort = nullptr;
  m_toolModel.reset();
  m_overlayA.reset();
  m_clippedModel.reset();
  m_overlayB.reset();
  m_pickFbo.reset();
  m_snapMgr.reset();
  m_toolMgr.reset();
  for (RubberBandA* band : m_rubberBands) delete band;
  m_rubberBands.clear();
}

bool GLView3d::Imp::CapabilityOk() {
  try {
    GetGLInfo().CheckSupport();
    return true;
  } catch (...) {
    return false;
  }
}

std::vector<Model*> GLView3d::Imp::GLViewPortAIF_GetModels(int group) {
  switch (group) {
    case 0: {
      Model* doc = m_pWnd->GLView3dIF_GetModel();
      return doc ? std::vector<Model*>{doc} : std::vector<Model*>{};
    }
    case 1:
      return {m_clipPlaneMgr->GetModel()};
    case 2:
      return {m_clippedModel.get()};
    case 3:
      return {m_overlayA.get(), m_overlayB.get()};
    default:
      return {};
  }
}

GE3D::Extent3d GLView3d::Imp::GLViewPortAIF_GetExtent() {
  GE3D::Extent3d extent;
  extent.Add(GE3D::Point3d(-0.001, -0.001, -0.001));
  extent.Add(GE3D::Point3d(0.001, 0.001, 0.001));
  for (int group = 0; group < 4; ++group) {
    for (Model* model : GLViewPortAIF_GetModels(group)) {
      for (MeshA* mesh : model->GetMeshes()) {
        if (mesh->IsShown() && mesh->m_extent.IsValid()) extent.Add(mesh->m_extent);
      }
    }
  }
  return extent;
}

GE3D::Extent3d GLView3d::Imp::GLViewPortAIF_GetSelectedExtent() {
  GE3D::Extent3d extent;
  for (int group = 0; group < 4; ++group) {
    for (Model* model : GLViewPortAIF_GetModels(group)) {
      for (Facet* f : model->m_facets) {
        if (f->m_state == MeshA::kStateSelected && f->m_extent.IsValid()) extent.Add(f->m_extent);
      }
    }
  }
  return extent.IsValid() ? extent : GLViewPortAIF_GetExtent();
}

void GLView3d::Imp::SetFaceDepthRange() {
  if (dynamic_cast<GLViewPortIso*>(m_currentViewPort)) {
    m_draw->SetDepthRangeFace(0.00001, 1.0);
  } else {
    m_draw->SetDepthRangeFace(0.001, 1.0);
  }
}

void GLView3d::Imp::GLViewPortAIF_DrawModel(Model* model, bool pickPass) {
  SetFaceDepthRange();
  m_draw->DrawModel(model, pickPass ? m_pickFbo.get() : nullptr);
}

void GLView3d::Imp::GLViewPortAIF_DrawModels(bool pickPass, int group) {
  SetFaceDepthRange();
  for (Model* model : GLViewPortAIF_GetModels(group)) m_draw->DrawModel(model, pickPass ? m_pickFbo.get() : nullptr);
}

void GLView3d::Imp::GLViewPortAIF_EnableClipPlanes() {
  const std::vector<int> names = GetPlaneNos();
  for (int name : names) glDisable(static_cast<GLenum>(name));
  const std::vector<GE3D::Matrix3d>& planes = m_clipPlaneMgr->GetPlanes();
  for (size_t i = 0; i < planes.size() && i < names.size(); ++i) {
    const GE3D::Plane plane(planes[i]);
    const GLdouble equation[4] = {plane.normal.x, plane.normal.y, plane.normal.z, plane.d + 0.5};
    glEnable(static_cast<GLenum>(names[i]));
    glClipPlane(static_cast<GLenum>(names[i]), equation);
  }
}

MeshA* GLView3d::Imp::GLViewPortAIF_GetMeshByPick(ClientPoint point) {
  if (!m_bInitialized || !m_pickFbo) return nullptr;  // no pick buffer (its rebuild failed): no mesh
  const CRect rect = m_pWnd->GLView3dIF_GetWnd()->GLWndIF_GetClientRect();
  const int id = m_pickFbo->ReadId(point.x, rect.Height() - point.y);
  if (id == 0) return nullptr;
  // Groups 0 to 2 in order, without building their lists: a pick runs on every mouse move. Group 3 never enters
  // the pick pass, so an id of it could only be a stale pixel.
  Model* const models[3] = {m_pWnd->GLView3dIF_GetModel(), m_clipPlaneMgr->GetModel(), m_clippedModel.get()};
  for (Model* model : models) {
    if (!model) continue;
    if (Facet* f = model->FindFacet(id)) return f;
  }
  return nullptr;
}

DRAWING::Color GLView3d::Imp::GLDrawIF_GetColor(const int* index) {
  const Config::ViewConfig& view = *GetConfig().m_pView;
  switch (*index) {
    case 0:
      return view.m_Color[Config::ViewConfig::kSelectedBeam];
    case 1:
      return view.m_Color[Config::ViewConfig::kSelectedShell];
    case 2:
    case 3:
      return view.m_Color[Config::ViewConfig::kPreSelect];
    default:
      GE3D_ASSERT_FALSE();
      return DRAWING::Color();
  }
}

int GLView3d::Imp::GLDrawIF_GetShadeMode() { return m_currentViewPort ? m_currentViewPort->m_shadeMode : 0; }

void GLView3d::Imp::GLSelectionIF_SetMatrices() {
  if (m_currentViewPort) m_currentViewPort->SetGLMatrix();
}

GE3D::Matrix3d* GLView3d::Imp::ToolMgrIF_GetViewMatrix() {
  return m_currentViewPort ? &m_currentViewPort->m_viewMatrix : nullptr;
}
GE3D::Matrix3d* GLView3d::Imp::ToolMgrIF_GetDragStartMatrix() {
  return m_currentViewPort ? &m_currentViewPort->m_dragStartMatrix : nullptr;
}
double GLView3d::Imp::ToolMgrIF_GetNear() { return m_currentViewPort ? m_currentViewPort->m_near : 0.0; }
void GLView3d::Imp::ToolMgrIF_Set3DView() { GE3D_ASSERT_FALSE(); }
GLSelectionIF* GLView3d::Imp::ToolMgrIF_GetViewSelectionIF() {
  GE3D_ASSERT_FALSE();
  return nullptr;
}
GLTransformIF* GLView3d::Imp::ToolMgrIF_GetViewGLTransformIF() {
  GE3D_ASSERT_FALSE();
  return nullptr;
}
void GLView3d::Imp::ToolMgrIF_SetProjection() {
  if (m_currentViewPort) m_currentViewPort->SetProjection();
}
void* GLView3d::Imp::ToolMgrIF_GetCurrentViewPort() {
  GE3D_ASSERT_FALSE();
  return nullptr;
}
GE3D::Point2d GLView3d::Imp::ToolMgrIF_WinScreenToGLWindow2d() {
  GE3D_ASSERT_FALSE();
  return GE3D::Point2d();
}

namespace {
// Colours from the engine, shade mode 0: tools are drawn shaded in every port.
class ToolModelGLDrawIF : public GLDrawIF {
 public:
  explicit ToolModelGLDrawIF(GLDrawIF* engine) : m_engine(engine) {}
  DRAWING::Color GLDrawIF_GetColor(const int* index) override { return m_engine->GLDrawIF_GetColor(index); }
  int GLDrawIF_GetShadeMode() override { return 0; }

 private:
  GLDrawIF* m_engine;
};
}  // namespace

void GLView3d::Imp::ToolMgrIF_DrawToolModel(Model* model, bool pickPass) {
  ToolModelGLDrawIF colors(this);
  GLDrawIF* previous = m_draw->m_pColors;
  m_draw->m_pColors = &colors;
  try {
    GLViewPortAIF_DrawModel(model, pickPass);
  } catch (...) {
    m_draw->m_pColors = previous;
    throw;
  }
  m_draw->m_pColors = previous;
}

void GLView3d::Imp::ClipPlaneMgrIF_DeleteTool(Tool* tool) {
  std::erase(m_toolMgr->m_tools, tool);
  delete tool;
}

void GLView3d::Imp::RebuildPickBuffer() {
  m_pickFbo.reset();
  m_bPickFboReported = false;
  try {
    GetGLInfo().CheckSupport();
    const CRect rect = m_pWnd->GLView3dIF_GetWnd()->GLWndIF_GetClientRect();
    m_pickFbo = std::make_unique<GLColorPickFBO>(rect.Width(), rect.Height());
  } catch (...) {
    m_pickFbo.reset();  // the view runs without picking until the next resize
  }
}

CString GLView3d::Imp::MakeInfoText(int elapsedMs) const {
  const double fps = 1000.0 / static_cast<double>(elapsedMs);
  CString text;
  if (std::isfinite(fps)) {
    text.Format(L"FPS=[%.1f]\n", fps);
  } else {
    text = L"FPS=[60.0]\n";
  }
  int facets = 0;
  std::uint64_t faces = 0;
  std::uint64_t lines = 0;
  if (Model* doc = m_pWnd->GLView3dIF_GetModel()) {
    for (Facet* f : doc->m_facets) {
      if (!f->IsShown()) continue;
      ++facets;
      faces += f->m_nVertexCount / 3;
    }
    for (LineSegs* l : doc->m_lineSegs) {
      if (l->IsShown()) lines += l->m_lengths.size();
    }
  }
  CString counts;
  counts.Format(L"#Facets=[%d]\n#Faces=[%d]\n#Lines=[%d]\n", facets, static_cast<int>(faces), static_cast<int>(lines));
  return text + counts;
}

// ----- GLView3d -----

GLView3d::GLView3d(GLView3dIF* wnd) : m_imp(new Imp(wnd)) {}

GLView3d::~GLView3d() { delete m_imp; }

void GLView3d::SetRubberBands(const std::vector<const GE3D::Curve3d*>& curves) {
  for (RubberBandA* band : m_imp->m_rubberBands) delete band;
  m_imp->m_rubberBands.clear();
  for (const GE3D::Curve3d* curve : curves) {
    if (curve) m_imp->m_rubberBands.push_back(new RubberBandCurve2d(*curve));
  }
  m_imp->m_pWnd->GLView3dIF_Redraw();
}

void GLView3d::AddRubberBand(const GE3D::Curve3d* curve) {
  if (curve) m_imp->m_rubberBands.push_back(new RubberBandCurve2d(*curve));
}

void GLView3d::ZoomToPoints(const GE3D::Point3d& pt1, const GE3D::Point3d& pt2) {
  if (m_imp->m_currentViewPort) m_imp->m_currentViewPort->ZoomToPoints(pt1, pt2);
}

bool GLView3d::IsWindowRect(const GE3D::Point3d& pt1, const GE3D::Point3d& pt2) {
  return m_imp->m_currentViewPort && m_imp->m_currentViewPort->IsWindowRect(pt1, pt2);
}

void GLView3d::OnInitialUpdate() {
  Config::ReadSysVal();
  m_imp->m_pWnd->GLView3dIF_OpenGLInitPixelFormat();
  m_imp->m_pWnd->GLView3dIF_MakeCurrent();
  // Debian's GLEW is built for GLX: under EGL or Wayland it answers 4 (no GLX display) after loading the entry
  // points.
  const GLenum glew = glewInit();
  if (glew != GLEW_OK && glew != 4) GE3D_ASSERT_FALSE();
  GetGLInfo().CheckSupport();  // not caught: the window learns that this machine cannot draw
  m_imp->RebuildPickBuffer();
  const std::int64_t one = 1;
  DivideViewPort(&one);
  m_imp->m_toolMgr->AddTool(0);
  m_imp->m_bInitialized = true;
}

void GLView3d::OnDraw() {
  const std::int64_t start = GetTickCountMs();
  Imp& m = *m_imp;
  if (!m.m_bInitialized || !m.m_currentViewPort) return;
  if (!Imp::CapabilityOk()) return;
  Config::ReadSysVal();
  m.m_pWnd->GLView3dIF_MakeCurrent();
  ReleaseVertexBuffers();  // names of buffers whose meshes went
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  const DRAWING::Color& bg = GetConfig().m_pView->m_Color[Config::ViewConfig::kBackground];
  glClearColor(bg.m_red, bg.m_green, bg.m_blue, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const std::vector<GLViewPortA*> leaves = GetLeaves();
  for (GLViewPortA* leaf : leaves) leaf->Draw(leaf == m.m_currentViewPort, false);

  bool reportPickFbo = false;
  if (m.m_pickFbo) {
    glUseProgram(GetColorPickShader().m_program);
    glBindFramebuffer(GL_FRAMEBUFFER, m.m_pickFbo->m_fbo);
    CString status;
    if (CheckFBOStatus(status)) {
      glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      for (GLViewPortA* leaf : leaves) leaf->Draw(leaf == m.m_currentViewPort, true);
    } else {
      // Reported once; the frame is still presented, and picks answer no mesh until the next resize.
      m.m_pickFbo.reset();
      reportPickFbo = !m.m_bPickFboReported;
      m.m_bPickFboReported = true;
    }
    glUseProgram(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  m.m_pWnd->GLView3dIF_SwapBuffers();
  glFinish();
  const int elapsed = static_cast<int>(GetTickCountMs() - start);
  m.m_infoText = m.MakeInfoText(elapsed);
  if (reportPickFbo) throw GE3D::Exception(L"System Error");
}

void GLView3d::OnSize(unsigned type, int cx, int cy) {
  if (!Imp::CapabilityOk()) return;
  if (cx < 10 || cy < 10 || !m_imp->m_bInitialized) return;
  m_imp->RebuildPickBuffer();
  m_imp->m_viewPort->SetDimAll(0, 0, cx, cy);
  for (GLViewPortA* leaf : GetLeaves()) {
    int x, y, w, h;
    leaf->GetDim(x, y, w, h);
    leaf->OnSize(type, w, h);
  }
  m_imp->m_pWnd->GLView3dIF_Redraw();
}

void GLView3d::OnMouseMove(unsigned flags, ClientPoint point) {
  if (!Imp::CapabilityOk()) return;
  m_imp->m_cursor = point;
  if (m_imp->m_currentViewPort) m_imp->m_currentViewPort->OnMouseMove(flags, point);
}

BOOL GLView3d::OnMouseWheel(unsigned flags, short delta, ClientPoint point) {
  if (!Imp::CapabilityOk()) return TRUE;
  if (m_imp->m_currentViewPort) m_imp->m_currentViewPort->OnMouseWheel(flags, delta, point);
  return TRUE;
}

void GLView3d::DivideViewPort(const std::int64_t* count) {
  for (GLViewPortA* leaf : GetLeaves()) {
    if (leaf->IsAnimating()) return;
  }
  if (!Imp::CapabilityOk()) return;
  Imp& m = *m_imp;
  double cx;
  double cy;
  if (!m.m_viewPort->IsValid()) {
    const CRect rect = m.m_pWnd->GLView3dIF_GetWnd()->GLWndIF_GetClientRect();
    cx = rect.Width();
    cy = rect.Height();
  } else {
    int x, y, w, h;
    m.m_viewPort->GetDim(x, y, w, h);
    cx = w;
    cy = h;
  }
  GE3D_ASSERT(cx != INT_MAX && cy != INT_MAX);
  if (*count != 1) GE3D_ASSERT_FALSE();  // two to four ports come with the layouts
  delete m.m_viewPort;
  m.m_viewPort = nullptr;
  m.m_currentViewPort = nullptr;
  GLViewPortA* port;
  switch (GetConfig().m_pView->m_PROJ_) {
    case 0:
      port = new GLViewPortParse(m.m_pWnd, &m, nullptr, GLViewPortNodeA::kLeaf, 0.0);
      break;
    case 1:
      port = new GLViewPortIso(m.m_pWnd, &m, nullptr, GLViewPortNodeA::kLeaf, 0.0);
      break;
    default:
      GE3D_ASSERT_FALSE();
      return;
  }
  m.m_viewPort = port;
  m.m_currentViewPort = port;
  m.m_viewPort->SetDimAll(0, 0, cx, cy);
  for (GLViewPortA* leaf : GetLeaves()) leaf->InitView();
  m.m_pWnd->GLView3dIF_Redraw();
}

void GLView3d::CheangeViewDirection(const int* code) {
  if (!Imp::CapabilityOk() || !m_imp->m_currentViewPort) return;
  m_imp->m_currentViewPort->CheangeViewDirection(code, false);
}

void GLView3d::SetViewMatrix(const GE3D::Matrix3d& matrix) {
  if (!Imp::CapabilityOk() || !m_imp->m_currentViewPort) return;
  m_imp->m_currentViewPort->SetViewMatrix(matrix);
}

void GLView3d::SetShadeMode(const int* mode) {
  if (!Imp::CapabilityOk() || !m_imp->m_currentViewPort) return;
  m_imp->m_currentViewPort->SetShadeMode(mode);
}

void GLView3d::DeleteMeshes(const std::vector<ABSTRUCT::OBJECT*>& sources) {
  for (int group = 0; group < 4; ++group) {
    for (Model* model : m_imp->GLViewPortAIF_GetModels(group)) model->DeleteMeshes(sources);
  }
}

std::vector<GLViewPortA*> GLView3d::GetLeaves() {
  AssertOrThrow(m_imp->m_viewPort != nullptr, L"m_viewPort", L"", L"GetLeaves", CString(__FILE__), __LINE__,
                CString(__DATE__), CString(__TIME__));
  std::vector<GLViewPortA*> leaves;
  m_imp->m_viewPort->Walk([&](GLViewPortNodeA& node) {
    if (node.GetChildren().empty()) {
      auto* ptr = dynamic_cast<GLViewPortA*>(&node);
      GE3D_ASSERT(ptr);
      leaves.push_back(ptr);
    }
    return true;
  });
  return leaves;
}

}  // namespace GL3D
