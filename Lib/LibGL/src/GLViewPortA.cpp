// The view port's shared operations: forwarding to the window, matrices, lights and the frame of one port.
#include "LibGL/GLViewPortA.h"

#include <cmath>

#include "GLApi.h"
#include "Lib3d/Base/Assert.h"
#include "LibGL/Config.h"
#include "LibGL/GLDrawFunctions.h"
#include "LibGL/GLGlobals.h"
#include "LibGL/GLTransform.h"
#include "LibGL/GLView3dIF.h"
#include "LibGL/GLViewPortAIF.h"
#include "LibGL/RubberBand.h"

namespace GL3D {

GLViewPortA::GLViewPortA(GLView3dIF* wnd, GLViewPortAIF* engine, GLViewPortNodeA* parent, int splitKind, double ratio)
    : GLViewPortNodeA(parent, splitKind, ratio), m_pWnd(wnd), m_pEngine(engine) {}

GLViewPortA::~GLViewPortA() = default;

GLWndIF* GLViewPortA::GetWnd() { return m_pWnd->GLView3dIF_GetWnd(); }
GLWndIF* GLViewPortA::GetViewWnd() { return m_pWnd->GLView3dIF_GetWnd(); }
Model* GLViewPortA::GetModel() { return m_pWnd->GLView3dIF_GetModel(); }
void GLViewPortA::SetCapture() { m_pWnd->GLView3dIF_SetCapture(); }
void GLViewPortA::ReleaseCapture() { m_pWnd->GLView3dIF_ReleaseCapture(); }
CRect GLViewPortA::GetClientRect() { return GetWnd()->GLWndIF_GetClientRect(); }
void GLViewPortA::OpenGLInitPixelFormat() { m_pWnd->GLView3dIF_OpenGLInitPixelFormat(); }
void GLViewPortA::MakeCurrent() { m_pWnd->GLView3dIF_MakeCurrent(); }
void GLViewPortA::SwapBuffers() { m_pWnd->GLView3dIF_SwapBuffers(); }
void GLViewPortA::Rotate(ClientPoint) {}

void GLViewPortA::SetViewMatrix(const GE3D::Matrix3d& matrix) {
  m_viewMatrix = matrix;
  m_pWnd->GLView3dIF_Redraw();
}

void GLViewPortA::CheangeViewDirection(const int*, bool) {}

void GLViewPortA::SetShadeMode(const int* mode) {
  m_shadeMode = *mode;
  m_pWnd->GLView3dIF_Redraw();
}

void GLViewPortA::SetLights() {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  const GLfloat position[4] = {0.0f, 0.0f, 1.0f, 0.0f};
  const GLfloat ambient[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  const GLfloat diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  const GLfloat specular[4] = {0.5f, 0.5f, 0.5f, 1.0f};
  glLightfv(GL_LIGHT0, GL_POSITION, position);
  glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
}

bool GLViewPortA::IsWindowRect(const GE3D::Point3d& a, const GE3D::Point3d& b) {
  const GLTransform t(this);
  const GE3D::Point3d wa = t._ObjectToWindow(a);
  const GE3D::Point3d wb = t._ObjectToWindow(b);
  return std::fabs(wa.y - wb.y) > 1e-9 && std::fabs(wa.x - wb.x) > 1e-9;
}

void GLViewPortA::BeginPixelDrawing() {
  int x, y, w, h;
  GetDim(x, y, w, h);
  glDisable(GL_CULL_FACE);
  glDisable(GL_LIGHTING);
  glClear(GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluOrtho2D(0, w, 0, h);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glViewport(x, y, w, h);
}

void GLViewPortA::SetGLMatrix() {
  int x, y, w, h;
  GetDim(x, y, w, h);
  UpdateNearFar();
  SetProjection();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  float m[16];
  m_viewMatrix.getGLMatrix(m);
  glMultMatrixf(m);
  glViewport(x, y, w, h);
}

void GLViewPortA::PostMouseWheel(unsigned, short, ClientPoint) {}
void GLViewPortA::OnLButtonDown(unsigned, ClientPoint) {}
void GLViewPortA::OnLButtonUp(unsigned, ClientPoint) {}
void GLViewPortA::OnRButtonDown(unsigned, ClientPoint) {}
void GLViewPortA::OnRButtonUp(unsigned, ClientPoint) {}
void GLViewPortA::OnMButtonDown(unsigned, ClientPoint) {}
void GLViewPortA::OnMButtonUp(unsigned, ClientPoint) {}
void GLViewPortA::OnMouseMove(unsigned, ClientPoint) {}
void GLViewPortA::PostMouseMove(unsigned, ClientPoint) {}
void GLViewPortA::OnLButtonDblClk(unsigned, ClientPoint) {}
void GLViewPortA::OnRButtonDblClk(unsigned, ClientPoint) {}

void GLViewPortA::SetFrameState() {
  glLineWidth(1.0f);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glFrontFace(GL_CCW);
  glShadeModel(GL_FLAT);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_AUTO_NORMAL);
  glDisable(GL_NORMALIZE);
  SetLights();
  SetGLMatrix();
}

void GLViewPortA::Draw(bool isCurrent, bool pickPass) {
  if (m_viewMatrix.IsNan()) return;
  SetFrameState();
  // Overlays follow the matrices just loaded, so they stay on their geometry in every port.
  {
    const GLTransform t(nullptr);
    for (RubberBandA* band : m_pEngine->GLViewPortAIF_GetRubberBands()) {
      if (auto* curve = dynamic_cast<RubberBandCurve2d*>(band)) {
        curve->m_windowPts = t._ObjectToWindow(curve->m_curve->GetVectorizedPt());
      }
    }
  }
  m_pEngine->GLViewPortAIF_EnableClipPlanes();
  m_pEngine->GLViewPortAIF_DrawModels(pickPass, 0);
  m_pEngine->GLViewPortAIF_DrawModels(pickPass, 2);
  for (int name = GL_CLIP_PLANE0; name <= GL_CLIP_PLANE5; ++name) glDisable(static_cast<GLenum>(name));
  m_pEngine->GLViewPortAIF_DrawModels(pickPass, 1);
  if (pickPass) return;  // overlays, tools and the cursor take no part in picking
  glClear(GL_DEPTH_BUFFER_BIT);
  m_pEngine->GLViewPortAIF_DrawModels(false, 3);
  ReadCursorPoint();
  BeginPixelDrawing();
  int x, y, w, h;
  GetDim(x, y, w, h);
  const Config::ViewConfig& view = *GetConfig().m_pView;
  if (isCurrent) {
    if (m_bDragging && (m_dragMode == kMouseSelect || m_dragMode == kMouseZoomWindow)) {
      const GE3D::Point2d origin = m_dragStart.m_portOrigin;
      DrawRubberBandRect(GE3D::Point2d(m_dragStart.m_window.x - origin.x, m_dragStart.m_window.y - origin.y),
                         GE3D::Point2d(m_cursor.m_window.x - origin.x, m_cursor.m_window.y - origin.y));
    }
    glDisable(GL_LIGHTING);
    glLineWidth(view.m_LineWidth[2]);
    SetColor(view.m_Color[Config::ViewConfig::kRubberband]);
    for (RubberBandA* band : m_pEngine->GLViewPortAIF_GetRubberBands()) {
      auto* curve = dynamic_cast<RubberBandCurve2d*>(band);
      if (!curve) continue;
      std::vector<GE3D::Point2d> pts;
      for (const GE3D::Point3d& p : curve->m_windowPts) pts.emplace_back(p.x - x, p.y - y);
      DrawLineSegments(pts);
    }
    glDisable(GL_LINE_STIPPLE);
  }
  if (view.m_Displays[Config::ViewConfig::kDisplayViewportOutLine]) {
    glDisable(GL_LIGHTING);
    glLineWidth(1.0f);
    SetColor(view.m_Color[isCurrent ? Config::ViewConfig::kViewPortEdgeCurrent : Config::ViewConfig::kViewPortEdge]);
    DrawLineSegments({GE3D::Point2d(1, 1), GE3D::Point2d(w - 1, 1), GE3D::Point2d(w - 1, h - 1),
                      GE3D::Point2d(1, h - 1), GE3D::Point2d(1, 1)});
  }
}

void GLViewPortA::SetColor(const DRAWING::Color& c) { glColor4f(c.m_red, c.m_green, c.m_blue, c.m_alpha); }

void GLViewPortA::ReadCursorPoint() {
  try {
    const GLViewPortPoint2d cursor(*this, GetWnd()->GLWndIF_GetCursorPos());
    if (cursor.m_windowDepth.z < 1.0) m_cursor = cursor;
  } catch (const _WindowToObjectError&) {
    // no model point under the cursor with these matrices: the last one stays
  }
}

void GLViewPortA::DrawRubberBandRect(const GE3D::Point2d& a, const GE3D::Point2d& b) {
  if (!(std::fabs(b.y - a.y) > 1e-9 && std::fabs(b.x - a.x) > 1e-9)) return;
  const Config::ViewConfig& view = *GetConfig().m_pView;
  DRAWING::Color c =
      view.m_Color[b.x - a.x > 0 ? Config::ViewConfig::kRubberbandRectRight : Config::ViewConfig::kRubberbandRectLeft];
  glDisable(GL_LIGHTING);
  c.m_alpha = 0.5f;
  SetColor(c);
  glRectd(a.x, a.y, b.x, b.y);
  c.m_alpha = 1.0f;
  SetColor(c);
  glLineWidth(2.0f);
  DrawLineSegments({a, GE3D::Point2d(b.x, a.y), b, GE3D::Point2d(a.x, b.y), a});
}

void GLViewPortA::AnimateTo(const GE3D::Matrix3d& target) { SetViewMatrix(target); }

SnapMgr* GLViewPortA::GetSnapMgr() { return m_pEngine->GLViewPortAIF_GetSnapMgr(); }

GE3D::Transform3d GLViewPortA::TimerMgrIF_GetViewTransform() { return GE3D::Transform3d(m_viewMatrix); }

void GLViewPortA::TimerMgrIF_SetViewTransform(const GE3D::Transform3d& transform) {
  m_viewMatrix = transform.getMatrix3d();
}

void GLViewPortA::TimerMgrIF_Redraw() { m_pWnd->GLView3dIF_Redraw(); }

GE3D::Matrix3d GLViewPortA::GridMgrIF_GetUCS() { return GetConfig().m_pUCS->m_matUCS; }

}  // namespace GL3D
