// The view engine: construction, the frame, picks, extents, layout and the command manager's view interface.
#include "LibGL/GLView3d.h"

#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <cwctype>

#include "GLApi.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Base/Exception.h"
#include "Lib3d/Ge3d/Plane.h"
#include "Lib3d/Ge3d/Rect2d.h"
#include "Lib3d/Ge3d/Tolerance.h"
#include "LibGL/Config.h"
#include "LibGL/GLDrawFunctions.h"
#include "LibGL/GLGlobals.h"
#include "LibGL/GLInfo.h"
#include "LibGL/GLView3dImp.h"
#include "LibGL/GLViewPortIso.h"
#include "LibGL/GLViewPortParse.h"
#include "LibGL/VertexBuffer.h"

namespace GL3D {

// Shows models in a window divided into a tree of view ports, keeps an id buffer for picking and
// passes input to the current port. GLView3d is the outer interface; its Imp holds the state and
// answers the callbacks of ports, tools and drawing code. OnInitialUpdate comes first: it loads
// GL, builds the pick buffer and lays out the first port. OnDraw then paints the leaves twice, as
// a picture and as ids, and mouse moves read those ids. Before a port is deleted the snap records
// must be cleared, as they point at ports.
std::int64_t GetTickCountMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// ----- Imp -----

GLView3d::Imp::Imp(GLView3dIF* wnd) : m_pWnd(wnd) {
  // GetLeaves asserts that a tree exists, so there is one port from the start; DivideViewPort
  // replaces it later.
  m_viewPort = new GLViewPortParse(wnd, this, nullptr, GLViewPortNodeA::kLeaf, 0.0);
  m_toolModel = std::make_unique<Model>(&m_toolModelOwner);
  m_overlayA = std::make_unique<Model>(wnd);
  m_clippedModel = std::make_unique<Model>(wnd);
  m_overlayB = std::make_unique<Model>(wnd);
  m_draw = std::make_unique<DrawVbo>(this);
  m_toolMgr = std::make_unique<ToolMgr>(this);
  m_snapMgr = std::make_unique<SnapMgr>(this);
  m_clipPlaneMgr = std::make_unique<ClipPlaneMgr>(this);
}

// The copy of the last frame: a colour buffer of the client size, and what the frame showed.
struct GLView3d::Imp::LastFrame {
  GLuint fbo = 0;
  GLuint color = 0;
  int width = 0;
  int height = 0;
  std::vector<std::pair<const Model*, std::uint64_t>> models;  // with their revisions
  // Colour only: the kept frame is copied whole and not drawn into, so it needs no depth buffer.
  LastFrame(int w, int h) : width(w), height(h) {
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  ~LastFrame() {
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &color);
  }
  LastFrame(const LastFrame&) = delete;
  LastFrame& operator=(const LastFrame&) = delete;
};

GLView3d::Imp::~Imp() {
  // Snap records point at ports: they go before the ports do, so that no timer tick reaches a freed port.
  m_snapMgr->Clear();
  m_clipPlaneMgr.reset();
  m_draw.reset();
  delete m_viewPort;
  m_viewPort = nullptr;
  m_currentViewPort = nullptr;
  // The tools mark their part meshes deleted as they go: they go before the tool model.
  m_toolMgr.reset();
  m_toolModel.reset();
  m_overlayA.reset();
  m_clippedModel.reset();
  m_overlayB.reset();
  m_pickFbo.reset();
  m_lastFrame.reset();
  m_snapMgr.reset();
  for (RubberBandA* band : m_rubberBands) delete band;
  m_rubberBands.clear();
}

// Turns CheckSupport's exception into a plain answer for the input and drawing handlers. GLInfo
// caches a finished probe, so asking on every event costs little.
bool GLView3d::Imp::CapabilityOk() {
  try {
    GetGLInfo().CheckSupport();
    return true;
  } catch (...) {
    return false;
  }
}

// The group numbers are fixed: 0 the window's document model, 1 the clip planes, 2 the clipped
// model, 3 the two overlays. Loops over groups here run from 0 to 3, so a new group needs those
// bounds raised. The pointers are borrowed.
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
  // This small box around the origin keeps the extent usable when no model shows anything, and it
  // means the origin is part of the result.
  extent.Add(GE3D::Point3d(-0.001, -0.001, -0.001));
  extent.Add(GE3D::Point3d(0.001, 0.001, 0.001));
  // Each model keeps its box per change: a frame, a mouse move or another view of the model walks no mesh.
  for (int group = 0; group < 4; ++group) {
    for (Model* model : GLViewPortAIF_GetModels(group)) {
      if (const GE3D::Extent3d& shown = model->GetShownExtent(); shown.IsValid()) extent.Add(shown);
    }
  }
  return extent;
}

// Looks at facets only. With no selected facet that has a valid box, the extent of the whole scene
// is returned instead.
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
  // Set anew before drawing because ports of both kinds can stand side by side in one window. An
  // iso port gets 0.00001, a hundredth of the 0.001 used otherwise.
  if (dynamic_cast<GLViewPortIso*>(m_currentViewPort)) {
    m_draw->SetDepthRangeFace(0.00001, 1.0);
  } else {
    m_draw->SetDepthRangeFace(0.001, 1.0);
  }
}

// A null buffer tells the drawer to make an ordinary pass, so a pick pass makes sense only while
// m_pickFbo exists.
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
  // All plane names are switched off first; otherwise a plane that has since been deleted would go
  // on clipping.
  for (int name : names) glDisable(static_cast<GLenum>(name));
  const std::vector<GE3D::Plane> planes = m_clipPlaneMgr->GetPlanes();
  // Planes beyond the number of GL plane names are left out.
  for (size_t i = 0; i < planes.size() && i < names.size(); ++i) {
    const GE3D::Plane& plane = planes[i];
    // The added 0.5 moves the cut half a unit back, so geometry lying on the plane itself stays
    // visible: normal (0,0,1) with d = -10 keeps z from 9.5 upwards. glClipPlane applies the
    // current model view matrix, so the view must be loaded before this call.
    const GLdouble equation[4] = {plane.normal.x, plane.normal.y, plane.normal.z, plane.d + 0.5};
    glEnable(static_cast<GLenum>(names[i]));
    glClipPlane(static_cast<GLenum>(names[i]), equation);
  }
}

// Reads the id drawn by the last pick pass, so the answer is as old as that frame. Client y is
// flipped because the pick buffer counts rows from the bottom.
MeshA* GLView3d::Imp::GLViewPortAIF_GetMeshByPick(ClientPoint point) {
  if (!m_bInitialized || !m_pickFbo) return nullptr;  // no pick buffer (its rebuild failed): no mesh
  const CRect rect = m_pWnd->GLView3dIF_GetWnd()->GLWndIF_GetClientRect();
  const int id = m_pickFbo->ReadId(point.x, rect.Height() - point.y);
  if (id == 0) return nullptr;
  // Without building the groups' lists: a pick runs on every mouse move. Group 3 never enters the pick pass,
  // so an id of it could only be a stale pixel.
  return FindPickable(id);
}

// Drops perpendiculars from the point onto the node's outline and compares their lengths with the
// configured pixel distance. A foot exactly at that distance is not near.
bool GLView3d::Imp::IsNearOutline(const GLViewPortNodeA& node, const GE3D::Point2d& glPoint) const {
  int x, y, w, h;
  node.GetDim(x, y, w, h);
  const GE3D::Rect2d rect(GE3D::Point2d(x, y), GE3D::Point2d(x + w, y + h));
  std::vector<GE3D::Point2d> feet;
  rect.GetPerpPt(glPoint, feet);
  const double nearPix = GetConfig().m_pView->m_viewTol.m_nearInViewPortPix;
  for (const GE3D::Point2d& foot : feet) {
    if (foot.distanceTo(glPoint) < nearPix) return true;
  }
  return false;
}

// With a client height of 600, client y 100 becomes 500.
GE3D::Point2d GLView3d::Imp::ToGLPoint(ClientPoint point) const {
  const CRect rect = m_pWnd->GLView3dIF_GetWnd()->GLWndIF_GetClientRect();
  return GE3D::Point2d(point.x, rect.Height() - point.y);
}

bool GLView3d::Imp::GLViewPortAIF_IsOnViewPortBorder(ClientPoint point) {
  if (!m_viewPort || !m_viewPort->IsValid()) return false;
  const GE3D::Point2d p = ToGLPoint(point);
  // A port's edge that is also the window's outer edge is no border.
  if (IsNearOutline(*m_viewPort, p)) return false;
  bool onBorder = false;
  m_viewPort->Walk([&](GLViewPortNodeA& node) {
    // Only leaves are tested, since the outline of an inner node is made up of the outlines of its
    // leaves.
    if (node.GetChildren().empty() && IsNearOutline(node, p)) onBorder = true;
    return !onBorder;
  });
  return onBorder;
}

// Ids are kept instead of pointers, so a facet deleted since the last move is simply not found.
// One that became selected in the meantime keeps its state.
void GLView3d::Imp::ResetPreSelection() {
  for (const int id : m_preSelected) {
    if (Facet* f = FindPickable(id)) {
      if (f->m_state == MeshA::kStatePreSelected) f->m_state = MeshA::kStateNormal;
    }
  }
  m_preSelected.clear();
}

Facet* GLView3d::Imp::FindPickable(int id) {
  // Groups 0 to 2 in order: the models of the pick pass.
  Model* const models[3] = {m_pWnd->GLView3dIF_GetModel(), m_clipPlaneMgr->GetModel(), m_clippedModel.get()};
  // The first model that knows the id wins, so ids should be unique across these three.
  for (Model* model : models) {
    if (!model) continue;
    if (Facet* f = model->FindFacet(id)) return f;
  }
  return nullptr;
}

// Codes 2 and 3 share the pre-selection colour; a code outside 0 to 3 trips the assertion.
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
  // Before the first layout there is no current port, and the GL matrices stay as they are.
  if (m_currentViewPort) m_currentViewPort->SetGLMatrix();
}

// While a port is being drawn, tools must follow that port and not the current one, since the
// frame goes through every leaf. Outside drawing the current port answers, and with neither the
// result is null.
GLViewPortA* GLView3d::Imp::ToolPort() const {
  GLViewPortA* drawing = m_toolMgr ? m_toolMgr->m_pDrawingPort : nullptr;
  return drawing ? drawing : m_currentViewPort;
}
GE3D::Matrix3d* GLView3d::Imp::ToolMgrIF_GetViewMatrix() {
  GLViewPortA* port = ToolPort();
  return port ? &port->m_viewMatrix : nullptr;
}
GE3D::Matrix3d* GLView3d::Imp::ToolMgrIF_GetDragStartMatrix() {
  GLViewPortA* port = ToolPort();
  return port ? &port->m_dragStartMatrix : nullptr;
}
double GLView3d::Imp::ToolMgrIF_GetNear() {
  GLViewPortA* port = ToolPort();
  return port ? port->m_near : 0.0;
}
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
  if (GLViewPortA* port = ToolPort()) port->SetProjection();
}
GLViewPortA* GLView3d::Imp::ToolMgrIF_GetCurrentViewPort() {
  GE3D_ASSERT_FALSE();
  return nullptr;
}
GE3D::Point2d GLView3d::Imp::ToolMgrIF_WinScreenToGLWindow2d(ClientPoint) {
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
  // The drawer points at a local object from here on, so the former source must be restored on the
  // normal path and when drawing throws.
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
  // The tool leaves the manager's list before it is deleted, so the list holds no dangling
  // pointer.
  std::erase(m_toolMgr->m_tools, tool);
  delete tool;
}

// A failure is swallowed and leaves no buffer, so picks then answer no mesh. The reported flag is
// cleared because a new buffer may report its own failure once.
void GLView3d::Imp::RebuildPickBuffer() {
  ++m_pickBuilds;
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

void GLView3d::Imp::RebuildPickBufferIfResized() {
  const CRect rect = m_pWnd->GLView3dIF_GetWnd()->GLWndIF_GetClientRect();
  // A missing buffer also leads to a rebuild, which gives a failed one another try at the next
  // size message.
  if (m_pickFbo && m_pickFbo->m_width == rect.Width() && m_pickFbo->m_height == rect.Height()) return;
  RebuildPickBuffer();
}

// The rate comes from one frame's time: 20 ms gives 1000 / 20 = 50.0.
CString GLView3d::Imp::MakeInfoText(int elapsedMs) const {
  const double fps = 1000.0 / static_cast<double>(elapsedMs);
  CString text;
  // A frame of 0 ms divides to infinity, and the fixed text below stands in for it.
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
      // Three vertices make one face: 36 vertices count as 12. Hidden facets are left out of both
      // counts.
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

// Replaces the bands: the old ones are deleted, null curves are skipped, and a redraw is
// requested. AddRubberBand only appends and leaves the redraw to its caller.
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

int GLView3d::AddClipPlane(const GE3D::Point3d& point, const GE3D::UnitVector3d& normal, bool showHandle) {
  return m_imp->m_clipPlaneMgr->AddClipPlane(point, normal, showHandle);
}

void GLView3d::RebuildClipPlanes() { m_imp->m_clipPlaneMgr->RebuildClipPlanes(); }

void GLView3d::DeleteAllClipPlanes() { m_imp->m_clipPlaneMgr->DeleteAllClipPlanes(); }

// The order matters: the pixel format and the current context come before glewInit, and glewInit
// before CheckSupport, which reads the entry points it loads. m_bInitialized is set last, so paint
// and size messages that arrive earlier are ignored.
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

// The ports share one framebuffer, so it is cleared once before the first leaf draws. The list is
// returned so that OnDraw can run its pick pass over the same leaves.
std::vector<GLViewPortA*> GLView3d::DrawLeavesInto(unsigned int framebuffer) {
  Imp& m = *m_imp;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  const DRAWING::Color& bg = GetConfig().m_pView->m_Color[Config::ViewConfig::kBackground];
  glClearColor(bg.m_red, bg.m_green, bg.m_blue, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  std::vector<GLViewPortA*> leaves = GetLeaves();
  for (GLViewPortA* leaf : leaves) leaf->Draw(leaf == m.m_currentViewPort, false);
  return leaves;
}

namespace {

// A framebuffer with an RGBA8 colour and a 24-bit depth renderbuffer; deleted, and framebuffer 0 bound again,
// when it goes.
struct PictureFramebuffer {
  GLuint fbo = 0;
  GLuint color = 0;
  GLuint depth = 0;
  // The framebuffer stays bound on return, which is why DrawPicture can check its status straight
  // away.
  PictureFramebuffer(int width, int height) {
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  }
  ~PictureFramebuffer() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &color);
    glDeleteRenderbuffers(1, &depth);
  }
  PictureFramebuffer(const PictureFramebuffer&) = delete;
  PictureFramebuffer& operator=(const PictureFramebuffer&) = delete;
};

}  // namespace

// Draws the current scene offscreen at client size and returns RGB rows without padding, the top
// row first. On false the pixels are not touched, though width and height may already be set.
bool GLView3d::DrawPicture(int& width, int& height, std::vector<unsigned char>& rgb) {
  Imp& m = *m_imp;
  if (!m.m_bInitialized || !m.m_currentViewPort) return false;
  if (!Imp::CapabilityOk()) return false;
  double left = 0, top = 0, w = 0, h = 0;
  m.m_pWnd->GLView3dIF_GetClientRect(left, top, w, h);
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  if (width <= 0 || height <= 0) return false;
  Config::ReadSysVal();
  if (!m.m_pWnd->GLView3dIF_MakeCurrent()) return false;
  // Deleting buffer names needs a current context, so this follows MakeCurrent.
  ReleaseVertexBuffers();
  const PictureFramebuffer target(width, height);
  CString status;
  if (!CheckFBOStatus(status)) return false;
  DrawLeavesInto(target.fbo);
  std::vector<unsigned char> bottomUp(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  // GL pads rows to 4 bytes by default: a width of 5 would take 16 bytes per row instead of 15 and
  // overrun the array.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
  const std::size_t row = static_cast<std::size_t>(width) * 3;
  rgb.resize(bottomUp.size());
  // GL returns the bottom row first. With a height of 3, output row 0 is copied from row 2.
  for (int y = 0; y < height; ++y) {
    std::memcpy(rgb.data() + static_cast<std::size_t>(y) * row,
                bottomUp.data() + static_cast<std::size_t>(height - 1 - y) * row, row);
  }
  return true;
}

// Paints the visible frame, keeps a copy, redraws the leaves as ids, and only then swaps. Without
// a successful initialisation or a current port it does nothing.
void GLView3d::OnDraw() {
  const std::int64_t start = GetTickCountMs();
  Imp& m = *m_imp;
  if (!m.m_bInitialized || !m.m_currentViewPort) return;
  if (!Imp::CapabilityOk()) return;
  Config::ReadSysVal();
  m.m_pWnd->GLView3dIF_MakeCurrent();
  ReleaseVertexBuffers();  // names of buffers whose meshes went
  const std::vector<GLViewPortA*> leaves = DrawLeavesInto(0);
  // Must come before the swap: the contents of the back buffer are undefined afterwards.
  m.KeepFrame();

  bool reportPickFbo = false;
  if (m.m_pickFbo) {
    // The program stays in use for the whole pass, so that the leaves' fragments come out in the
    // id colour.
    glUseProgram(GetColorPickShader().m_program);
    glBindFramebuffer(GL_FRAMEBUFFER, m.m_pickFbo->m_fbo);
    CString status;
    if (CheckFBOStatus(status)) {
      // Opaque black decodes to id 0, so pixels that no mesh covers answer no mesh.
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
  // Waits for the GPU, so the measured time includes the drawing itself and not just the issuing
  // of commands.
  glFinish();
  const int elapsed = static_cast<int>(GetTickCountMs() - start);
  m.m_lastFrameMs = elapsed;
  m.m_infoText = m.MakeInfoText(elapsed);
  // Thrown last, when the frame is already shown, the GL bindings are back to 0 and the timing is
  // stored.
  if (reportPickFbo) throw GE3D::Exception(L"System Error");
}

// Pairs each model with its revision in group order. A model that was added, removed or changed
// therefore makes the list differ from the kept one.
std::vector<std::pair<const Model*, std::uint64_t>> GLView3d::Imp::FrameModels() {
  std::vector<std::pair<const Model*, std::uint64_t>> models;
  for (int group = 0; group < 4; ++group) {
    for (Model* model : GLViewPortAIF_GetModels(group)) models.emplace_back(model, model->GetRevision());
  }
  return models;
}

// Copies the finished back buffer into m_lastFrame. The copy's storage is made again only when the
// client size changes, and an empty client area drops it.
void GLView3d::Imp::KeepFrame() {
  double left = 0, top = 0, w = 0, h = 0;
  m_pWnd->GLView3dIF_GetClientRect(left, top, w, h);
  const int width = static_cast<int>(w);
  const int height = static_cast<int>(h);
  if (width <= 0 || height <= 0) {
    m_lastFrame.reset();
    return;
  }
  if (!m_lastFrame || m_lastFrame->width != width || m_lastFrame->height != height)
    m_lastFrame = std::make_unique<LastFrame>(width, height);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_lastFrame->fbo);
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  m_lastFrame->models = FrameModels();
}

// Shows the kept frame again without drawing the scene. False tells the caller that a full OnDraw
// is needed.
bool GLView3d::PresentLastFrame() {
  Imp& m = *m_imp;
  if (!m.m_lastFrame || !m.m_bInitialized || !Imp::CapabilityOk()) return false;
  double left = 0, top = 0, w = 0, h = 0;
  m.m_pWnd->GLView3dIF_GetClientRect(left, top, w, h);
  const int width = static_cast<int>(w);
  const int height = static_cast<int>(h);
  if (width != m.m_lastFrame->width || height != m.m_lastFrame->height) return false;
  // Size, models and revisions are what is compared here. A moved camera does not show in them, so
  // the caller must not rely on this after a change of view.
  if (m.FrameModels() != m.m_lastFrame->models) return false;
  if (!m.m_pWnd->GLView3dIF_MakeCurrent()) return false;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, m.m_lastFrame->fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  m.m_pWnd->GLView3dIF_SwapBuffers();
  ++m.m_presents;
  return true;
}

int GLView3d::GetPresentCount() const { return m_imp->m_presents; }

void GLView3d::OnSize(unsigned type, int cx, int cy) {
  if (!Imp::CapabilityOk()) return;
  // Tiny sizes are ignored, so the ports keep the last usable layout.
  if (cx < 10 || cy < 10 || !m_imp->m_bInitialized) return;
  // The window sends its size again after the first paint: the buffer of that size is kept.
  m_imp->RebuildPickBufferIfResized();
  // The tree deals out the new size first; each leaf is then told its own share, not the size of
  // the window.
  m_imp->m_viewPort->SetDimAll(0, 0, cx, cy);
  for (GLViewPortA* leaf : GetLeaves()) {
    int x, y, w, h;
    leaf->GetDim(x, y, w, h);
    leaf->OnSize(type, w, h);
  }
  m_imp->m_pWnd->GLView3dIF_Redraw();
}

// ----- input -----

bool GLView3d::ButtonDownSub(ClientPoint point) {
  Imp& m = *m_imp;
  const GE3D::Point2d p = m.ToGLPoint(point);
  GLViewPortA* pressed = nullptr;
  for (GLViewPortA* leaf : GetLeaves()) {
    int x, y, w, h;
    leaf->GetDim(x, y, w, h);
    GE3D_ASSERT_AT(w >= 0 && h >= 0, L"Rect2d::SanityCheck(viewport[0], viewport[1], viewport[2], viewport[3])", L"",
                   L"ButtonDownSub");
    // The rectangle is built from its centre and size: x = 100 with w = 200 gives a centre at x =
    // 200.
    const GE3D::Rect2d rect(GE3D::Point2d(x + w / 2.0, y + h / 2.0), 0.0, w, h);
    if (rect.IsContain(p, GE3D::BORDER_INCLUDE)) {  // the outline counts: a shared edge goes to the first port
      pressed = leaf;
      break;
    }
  }
  if (!pressed) return false;
  m.m_currentViewPort = pressed;
  if (!m.GLViewPortAIF_IsOnViewPortBorder(point)) return false;
  // A splitter drag of the border pressed.
  m.m_bSplitterDrag = true;
  m.m_pressPoint = GLViewPortPoint2d(*pressed, point);
  const GE3D::Line2d edge = pressed->GetNearestBorderLine(p);
  // The cross product of the edge with the x axis, which is zero for a horizontal edge: direction
  // (50, 0) gives 0 and true, (0, 50) gives 50 and false.
  m.m_bBorderHorizontal =
      std::fabs((edge.m_pt2.y - edge.m_pt1.y) * 1.0 - (edge.m_pt2.x - edge.m_pt1.x) * 0.0) < GTOL::kDefault.GetSclTol();
  return true;
}

void GLView3d::OnLButtonDown(unsigned flags, ClientPoint point) {
  if (!Imp::CapabilityOk() || !m_imp->m_currentViewPort) return;
  // Capture lets the window go on receiving moves and the release when the pointer leaves it
  // during a drag.
  m_imp->m_pWnd->GLView3dIF_SetCapture();
  if (!ButtonDownSub(point)) m_imp->m_currentViewPort->OnLButtonDown(flags, point);
}

void GLView3d::OnRButtonDown(unsigned flags, ClientPoint point) {
  if (!Imp::CapabilityOk() || !m_imp->m_currentViewPort) return;
  if (!ButtonDownSub(point)) m_imp->m_currentViewPort->OnRButtonDown(flags, point);
}

void GLView3d::OnMButtonDown(unsigned flags, ClientPoint point) {
  if (!Imp::CapabilityOk() || !m_imp->m_currentViewPort) return;
  m_imp->m_currentViewPort->OnMButtonDown(flags, point);  // never changes the port, never drags a border
}

// The three releases share this path: 0 is left, 1 right, anything else middle. Any release ends a
// splitter drag, whichever button began it.
void GLView3d::ButtonUp(int button, unsigned flags, ClientPoint point) {
  if (!Imp::CapabilityOk() || !m_imp->m_currentViewPort) return;
  GLViewPortA& port = *m_imp->m_currentViewPort;
  if (button == 0) {
    port.OnLButtonUp(flags, point);
  } else if (button == 1) {
    port.OnRButtonUp(flags, point);
  } else {
    port.OnMButtonUp(flags, point);
  }
  m_imp->m_bSplitterDrag = false;
  m_imp->m_pWnd->GLView3dIF_Redraw();
}

void GLView3d::OnLButtonUp(unsigned flags, ClientPoint point) { ButtonUp(0, flags, point); }
void GLView3d::OnRButtonUp(unsigned flags, ClientPoint point) { ButtonUp(1, flags, point); }
void GLView3d::OnMButtonUp(unsigned flags, ClientPoint point) { ButtonUp(2, flags, point); }

void GLView3d::OnLButtonDblClk(unsigned flags, ClientPoint point) {
  if (!Imp::CapabilityOk() || !m_imp->m_currentViewPort) return;
  m_imp->m_currentViewPort->OnLButtonDblClk(flags, point);
  m_imp->m_pWnd->GLView3dIF_Redraw();
}

void GLView3d::OnRButtonDblClk(unsigned flags, ClientPoint point) {
  if (!Imp::CapabilityOk() || !m_imp->m_currentViewPort) return;
  m_imp->m_currentViewPort->OnRButtonDblClk(flags, point);
  m_imp->m_pWnd->GLView3dIF_Redraw();
}

// The cursor is stored before the port test because the arrow keys start from it. A splitter drag
// moves only the border; otherwise the order is pre-selection, snap, then the port's own move.
void GLView3d::OnMouseMove(unsigned flags, ClientPoint point) {
  if (!Imp::CapabilityOk()) return;
  Imp& m = *m_imp;
  m.m_cursor = point;
  if (!m.m_currentViewPort) return;
  if (m.m_bSplitterDrag) {
    MoveViewPortRectSub(point);
  } else {
    // Only the facets this engine pre-selected go back, not every facet of the four groups: a move must stay
    // cheap on large models.
    m.ResetPreSelection();
    if (auto* f = dynamic_cast<Facet*>(m.GLViewPortAIF_GetMeshByPick(point))) {
      // A selected facet keeps its state and is not recorded, so ResetPreSelection has only the
      // facets changed here to put back.
      if (f->m_state == MeshA::kStateNormal) {
        f->m_state = MeshA::kStatePreSelected;
        m.m_preSelected.push_back(f->m_id);
      }
    }
    SnapMgr::Snap* snap = nullptr;
    try {
      snap = MakeSnap(m.m_currentViewPort, point);
    } catch (...) {
      snap = nullptr;  // geometry that cannot answer (a solid's kernel error among them) gives no snap
    }
    m.m_snapMgr->SetSnap(snap);
    m.m_currentViewPort->OnMouseMove(flags, point);
  }
  m.m_pWnd->GLView3dIF_SetCursorKind(m.m_modes[0] == kMouseZoomWindow ? 2 : 0);
  m.m_pWnd->GLView3dIF_Redraw();
}

BOOL GLView3d::OnMouseWheel(unsigned flags, short delta, ClientPoint point) {
  if (!Imp::CapabilityOk()) return TRUE;
  if (m_imp->m_currentViewPort) {
    m_imp->m_currentViewPort->OnMouseWheel(flags, delta, point);
    m_imp->m_pWnd->GLView3dIF_Redraw();
  }
  return TRUE;
}

// Keys are tried in the order Escape, Enter, arrows, view letters. An arrow is replayed as a mouse
// action: a middle drag when plain, a right drag with Control, a wheel step with Shift. Each of
// these, and the letters, has its own switch in m_bKeydownFunc.
void GLView3d::OnKeyDown(unsigned key, unsigned flags) {
  Imp& m = *m_imp;
  constexpr unsigned kEnter = 13, kEscape = 27, kLeft = 37, kUp = 38, kRight = 39, kDown = 40;
  // Escape before the capability check and the ports: see Cancel.
  if (key == kEscape) {
    m.m_modes[0] = kMouseSelect;
    Cancel();
    return;
  }
  if (!Imp::CapabilityOk()) return;
  if (!m.m_currentViewPort) return;
  const Config::SystemConfig& keys = *GetConfig().m_pSystem;
  if (key == kEnter) {
    m.m_currentViewPort->m_pWnd->GLView3dIF_SetQuerySelectFromPick();
    return;
  }
  if (key >= kLeft && key <= kDown) {
    // A copy, because the simulated move overwrites m_cursor. From (300, 200) the left arrow drags
    // to (200, 200), and the next press starts from there.
    const ClientPoint c = m.m_cursor;
    ClientPoint moved = c;
    if (key == kLeft) moved.x -= 100;
    if (key == kRight) moved.x += 100;
    if (key == kUp) moved.y -= 100;
    if (key == kDown) moved.y += 100;
    if (flags & kFlagControl) {
      if (!keys.m_bKeydownFunc[1]) return;
      OnRButtonDown(0, c);
      OnMouseMove(0, moved);
      OnRButtonUp(0, moved);
    } else if (flags & kFlagShift) {
      if (!keys.m_bKeydownFunc[2]) return;
      GLWndIF* wnd = m.m_pWnd->GLView3dIF_GetWnd();
      // 120 is one standard wheel notch; left and up give a positive step, right and down a
      // negative one.
      const short delta = (key == kLeft || key == kUp) ? 120 : -120;
      OnMouseWheel(0, delta, wnd->GLWndIF_GetCursorPos());
    } else {
      if (!keys.m_bKeydownFunc[0]) return;
      OnMButtonDown(0, c);
      OnMouseMove(0, moved);
      OnMButtonUp(0, moved);
    }
    return;
  }
  if (!keys.m_bKeydownFunc[3]) return;
  const wchar_t* letters = GetConfig().m_pView->m_ShortCuts;
  // The position of the letter is the direction code: a match at index 2 calls
  // CheangeViewDirection with 2. Upper and lower case count as equal, and the first match wins.
  for (int i = 0; i < 9; ++i) {
    if (std::towupper(static_cast<wint_t>(letters[i])) == std::towupper(static_cast<wint_t>(key))) {
      CheangeViewDirection(&i);
      return;
    }
  }
}

void GLView3d::Cancel() {
  Imp& m = *m_imp;
  // The selection and the pre-selection are states of the models' facets, which need neither ports nor drawing:
  // they are cleared before the first frame too. The engine gets its ports when its window is first painted, and
  // the capability answer needs a current context; a window not painted yet (a model just opened, a busy
  // machine) kept the selection that the tree and the properties pane show, and Escape cleared nothing.
  for (int group = 0; group < 4; ++group) {
    for (Model* model : m.GLViewPortAIF_GetModels(group)) {
      for (Facet* f : model->m_facets) f->m_state = MeshA::kStateNormal;
    }
  }
  m.m_preSelected.clear();
  m.m_snapMgr->Clear();
  if (GLViewPortA* port = m.m_currentViewPort) {
    port->ReleaseCapture();
    port->m_bDragging = false;
  }
  // Slot 3 holds the mode the left button returns to; SetMouseMode accepts only slots 0 to 2.
  m.m_modes[0] = m.m_modes[3];
  m.m_pWnd->GLView3dIF_Redraw();
}

// ----- layouts -----

GLViewPortA* GLView3d::CreateDefaultView3d(GLViewPortNodeA* parent) {
  return m_imp->CreatePort(GetConfig().m_pView->m_PROJ_, parent, GLViewPortNodeA::kLeaf, 0.0);
}

// Kind 0 makes a GLViewPortParse and kind 1 a GLViewPortIso. The caller still has to give the port
// its dimensions and call InitView.
GLViewPortA* GLView3d::Imp::CreatePort(int kind, GLViewPortNodeA* parent, int splitKind, double ratio) {
  switch (kind) {
    case 0:
      return new GLViewPortParse(m_pWnd, this, parent, splitKind, ratio);
    case 1:
      return new GLViewPortIso(m_pWnd, this, parent, splitKind, ratio);
    default:
      GE3D_ASSERT_FALSE();
      return nullptr;
  }
}

// Climbs from start to the first node that is split in the right direction and whose own outline
// is not near the point. With four ports, a press on the middle vertical border lies on the
// outline of the left node, so the search goes on to the root. A press on the horizontal border
// inside the left half stops at the left node. Null means that no split owns the border.
GLViewPortNodeA* GLView3d::MoveViewPortRectSubFindTarget(ClientPoint point, GLViewPortNodeA* start, bool horizontal) {
  const GE3D::Point2d p = m_imp->ToGLPoint(point);
  for (GLViewPortNodeA* node = start;; node = node->GetParent()) {
    if (!node) return nullptr;
    // A node whose outline passes near the point owns that border only as part of an outer split.
    const int kind = node->m_splitKind;
    const bool fits = horizontal ? kind != GLViewPortNodeA::kSplitX : kind != GLViewPortNodeA::kSplitY;
    if (!m_imp->IsNearOutline(*node, p) && fits) return node;
  }
}

void GLView3d::MoveViewPortRectSub(ClientPoint point) {
  Imp& m = *m_imp;
  GLViewPortA* port = m.m_currentViewPort;
  // A port without a parent fills the window and has no border to move.
  if (!port || !port->GetParent()) return;
  // The split is the one under the press: near the window's outer edge the cursor itself lies near every
  // node's outline, and the border would stop short of the clamp.
  GLViewPortNodeA* target =
      MoveViewPortRectSubFindTarget(m.m_pressPoint.m_client, port->GetParent(), m.m_bBorderHorizontal);
  if (!target) return;
  int x, y, w, h;
  target->GetDim(x, y, w, h);
  const double clientHeight = m.m_pWnd->GLView3dIF_GetWnd()->GLWndIF_GetClientRect().Height();
  double ratio = 0;
  // Every split across x starts at the window's left edge and every split across y at its bottom edge, so the
  // point's own coordinate is the distance from the node's start.
  switch (target->m_splitKind) {
    case GLViewPortNodeA::kSplitX:
      // With a node 800 wide, x = 200 gives 0.25.
      ratio = static_cast<double>(point.x) / w;
      break;
    case GLViewPortNodeA::kSplitY:
      // Client y is turned round to count from the bottom: height 600 and y = 150 give 450 / 600 =
      // 0.75.
      ratio = (clientHeight - point.y) / h;
      break;
    default:
      GE3D_ASSERT_FALSE();
  }
  // Both sides keep at least one hundredth, so a drag past the edge, where the ratio would be
  // negative or above 1, cannot make a port vanish.
  ratio = std::max(ratio, 0.01);
  ratio = std::min(ratio, 0.99);
  target->m_ratio = ratio;
  int rx, ry, rw, rh;
  // The outer size is the same as before; setting it again makes the tree pass the new ratio down
  // to its ports.
  m.m_viewPort->GetDim(rx, ry, rw, rh);
  m.m_viewPort->SetDimAll(rx, ry, rw, rh);
}

// Throws the whole port tree away and builds one with one to four leaves. The views start afresh
// through InitView, so earlier view directions and zooms are lost. The request is dropped while a
// port is animating.
void GLView3d::DivideViewPort(const std::int64_t* count) {
  for (GLViewPortA* leaf : GetLeaves()) {
    if (leaf->IsAnimating()) return;
  }
  if (!Imp::CapabilityOk()) return;
  Imp& m = *m_imp;
  double cx;
  double cy;
  // The size must be read before the old tree is deleted. A tree that has not been laid out yet
  // has no size, so the window's client area is used.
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
  if (*count < 1 || *count > 4) GE3D_ASSERT_FALSE();
  // Snap records point at the ports about to go.
  m.m_snapMgr->Clear();
  delete m.m_viewPort;
  m.m_viewPort = nullptr;
  m.m_currentViewPort = nullptr;
  // Makes an inner node that shares its space equally between two children.
  const auto node = [](GLViewPortNodeA* parent, int kind) {
    auto* n = new GLViewPortNodeA(parent, GLViewPortNodeA::kLeaf, 0.0);
    n->m_splitKind = kind;
    n->m_ratio = 0.5;
    return n;
  };
  GLViewPortA* first = nullptr;
  switch (*count) {
    case 1:
      first = CreateDefaultView3d(nullptr);
      m.m_viewPort = first;
      break;
    case 2: {
      m.m_viewPort = node(nullptr, GLViewPortNodeA::kSplitX);
      first = CreateDefaultView3d(m.m_viewPort);
      CreateDefaultView3d(m.m_viewPort);
      break;
    }
    case 3: {
      // One port takes the left half; the right half is split again, across y.
      m.m_viewPort = node(nullptr, GLViewPortNodeA::kSplitX);
      first = CreateDefaultView3d(m.m_viewPort);
      GLViewPortNodeA* right = node(m.m_viewPort, GLViewPortNodeA::kSplitY);
      CreateDefaultView3d(right);
      CreateDefaultView3d(right);
      break;
    }
    default: {
      // Two columns, each split across y. The first port made in the left column becomes the
      // current one.
      m.m_viewPort = node(nullptr, GLViewPortNodeA::kSplitX);
      GLViewPortNodeA* left = node(m.m_viewPort, GLViewPortNodeA::kSplitY);
      first = CreateDefaultView3d(left);
      CreateDefaultView3d(left);
      GLViewPortNodeA* right = node(m.m_viewPort, GLViewPortNodeA::kSplitY);
      CreateDefaultView3d(right);
      CreateDefaultView3d(right);
      break;
    }
  }
  m.m_currentViewPort = first;
  // Dimensions come before InitView, so that each view is set up with the size it will be drawn
  // at.
  m.m_viewPort->SetDimAll(0, 0, cx, cy);
  for (GLViewPortA* leaf : GetLeaves()) leaf->InitView();
  m.m_pWnd->GLView3dIF_Redraw();
}

// Replaces the current port by one of the other projection, or a new one of the same kind. The
// position, size, split data and shade mode carry over; the view itself is set up again by
// InitView.
void GLView3d::ChangeProjection(const int* kind) {
  if (!Imp::CapabilityOk()) return;
  Imp& m = *m_imp;
  GLViewPortA* old = m.m_currentViewPort;
  if (!old) return;
  if (*kind != 0 && *kind != 1) GE3D_ASSERT_FALSE();
  // Made without a parent, then put in the old port's place, so that the layout's order stays.
  GLViewPortA* port = m.CreatePort(*kind, nullptr, old->m_splitKind, old->m_ratio);
  port->m_x = old->m_x;
  port->m_y = old->m_y;
  port->m_width = old->m_width;
  port->m_height = old->m_height;
  port->m_shadeMode = old->m_shadeMode;
  m.m_snapMgr->Clear();  // snap records point at the port about to go
  if (GLViewPortNodeA* parent = old->GetParent()) {
    parent->ReplaceChild(old, port);
  } else {
    m.m_viewPort = port;
  }
  m.m_currentViewPort = port;
  // Deleted only when neither the tree nor m_currentViewPort refers to it any longer.
  delete old;
  try {
    // The new port is already in place at this point, so the window is redrawn even when its setup
    // throws.
    port->InitView();
  } catch (...) {
    m.m_pWnd->GLView3dIF_Redraw();
    throw;
  }
  m.m_pWnd->GLView3dIF_Redraw();
}

void GLView3d::CheangeViewDirection(const int* code) {
  if (!Imp::CapabilityOk() || !m_imp->m_currentViewPort) return;
  m_imp->m_currentViewPort->CheangeViewDirection(code, false);
}

void GLView3d::ZoomAll() {
  if (!Imp::CapabilityOk() || !m_imp->m_currentViewPort) return;
  m_imp->m_currentViewPort->FitAll(false);
}

void GLView3d::SetViewMatrix(const GE3D::Matrix3d& matrix) {
  if (!Imp::CapabilityOk() || !m_imp->m_currentViewPort) return;
  m_imp->m_currentViewPort->SetViewMatrix(matrix);
}

void GLView3d::SetShadeMode(const int* mode) {
  if (!Imp::CapabilityOk() || !m_imp->m_currentViewPort) return;
  m_imp->m_currentViewPort->SetShadeMode(mode);
}

// Goes through all four groups because clipped and overlay models can hold meshes of the same
// sources. No redraw is requested here.
void GLView3d::DeleteMeshes(const std::vector<ABSTRUCT::OBJECT*>& sources) {
  for (int group = 0; group < 4; ++group) {
    for (Model* model : m_imp->GLViewPortAIF_GetModels(group)) model->DeleteMeshes(sources);
  }
}

GLViewPortA* GLView3d::GetCurrentViewPort() const { return m_imp->m_currentViewPort; }

bool GLView3d::IsInitialized() const { return m_imp->m_bInitialized; }

void GLView3d::SetMouseMode(int button, MouseMode mode) {
  GE3D_ASSERT(0 <= button && button < 3);
  m_imp->m_modes[button] = mode;
}

// Collects the childless nodes in the order of Walk. The order matters to ButtonDownSub, which
// gives a shared edge to the first leaf containing the point. Inner nodes are plain
// GLViewPortNodeA objects, so an inner node left without children would trip the assertion.
std::vector<GLViewPortA*> GLView3d::GetLeaves() {
  GE3D_ASSERT_AT(m_imp->m_viewPort != nullptr, L"m_viewPort", L"", L"GetLeaves");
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
