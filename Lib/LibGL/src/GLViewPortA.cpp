// The view port's shared operations: forwarding to the window, matrices, lights and the frame of one port.
#include "LibGL/GLViewPortA.h"

#include <cmath>

#include "GLApi.h"
#include "Lib3d/Base/Assert.h"
#include "LibGL/Config.h"
#include "LibGL/GLGlobals.h"
#include "LibGL/GLTransform.h"
#include "LibGL/GLView3dIF.h"
#include "LibGL/GLViewPortAIF.h"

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

void GLViewPortA::Draw(bool, bool pickPass) {
  if (m_viewMatrix.IsNan()) return;
  SetFrameState();
  m_pEngine->GLViewPortAIF_EnableClipPlanes();
  m_pEngine->GLViewPortAIF_DrawModels(pickPass, 0);
  m_pEngine->GLViewPortAIF_DrawModels(pickPass, 2);
  for (int name = GL_CLIP_PLANE0; name <= GL_CLIP_PLANE5; ++name) glDisable(static_cast<GLenum>(name));
  m_pEngine->GLViewPortAIF_DrawModels(pickPass, 1);
  if (pickPass) return;  // overlays, tools and the cursor take no part in picking
  glClear(GL_DEPTH_BUFFER_BIT);
  m_pEngine->GLViewPortAIF_DrawModels(false, 3);
  BeginPixelDrawing();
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
