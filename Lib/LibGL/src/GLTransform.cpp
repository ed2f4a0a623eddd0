// Model and window coordinates through gluProject and gluUnProject over the current GL state.
#include "LibGL/GLTransform.h"

#include "GLApi.h"
#include "Lib3d/Base/Assert.h"

namespace GL3D {
namespace {

// Converts points between model and window coordinates with the GL matrices and viewport.
// GLTransform takes a new GLState on each call, so it follows later changes of the GL state, while
// GLProjection captures the state when constructed and suits many points under one view. Sources
// passed to constructors are asked to set their matrices at once. A current context is needed
// wherever the state is read.
struct GLState {
  GLdouble modelView[16];
  GLdouble projection[16];
  GLint viewport[4];
  GLState() {
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
  }
  bool Project(const GE3D::Point3d& p, GE3D::Point3d& out) const {
    return gluProject(p.x, p.y, p.z, modelView, projection, viewport, &out.x, &out.y, &out.z) == GLU_TRUE;
  }
};

void AssertIn(bool condition, const wchar_t* expression) {
  GE3D_ASSERT_AT(condition, expression, L"", L"_ObjectToWindow");
}

// Window z runs from 0 at the near plane to 1 at the far plane. A matrix that cannot be inverted
// or a NaN result ends in _WindowToObjectError, so callers get no half-made point.
GE3D::Point3d Unproject(const GLState& s, const GE3D::Point3d& w) {
  GE3D::Point3d out;
  if (gluUnProject(w.x, w.y, w.z, s.modelView, s.projection, s.viewport, &out.x, &out.y, &out.z) != GLU_TRUE ||
      out.IsNan()) {
    throw _WindowToObjectError{};
  }
  return out;
}

}  // namespace

GLTransform::GLTransform(GLTransformIF* source) {
  if (source) source->GLTransformIF_SetMatrices();
}

GE3D::Point3d GLTransform::_ObjectToWindow(const GE3D::Point3d& point) const {
  const GLState s;
  GE3D::Point3d ptWindowCoord;
  const bool iRet = s.Project(point, ptWindowCoord);
  AssertIn(iRet, L"iRet == GLU_TRUE");
  AssertIn(!ptWindowCoord.IsNan(), L"!ptWindowCoord.IsNan()");
  return ptWindowCoord;
}

std::vector<GE3D::Point3d> GLTransform::_ObjectToWindow(const std::vector<GE3D::Point3d>& points) const {
  // One snapshot serves the whole list, so its points share the same matrices and GL is not asked
  // again for each.
  const GLState s;
  std::vector<GE3D::Point3d> out;
  out.reserve(points.size());
  for (const GE3D::Point3d& p : points) {
    GE3D::Point3d ptWin;
    s.Project(p, ptWin);
    AssertIn(!ptWin.IsNan(), L"!ptWin.IsNan()");
    out.push_back(ptWin);
  }
  return out;
}

std::vector<std::array<GE3D::Point3d, 3>> GLTransform::_ObjectToWindow(
    const std::vector<std::array<GE3D::Point3d, 3>>& triangles) const {
  const GLState s;
  std::vector<std::array<GE3D::Point3d, 3>> out;
  out.reserve(triangles.size());
  for (const auto& tri : triangles) {
    std::array<GE3D::Point3d, 3> tri2;
    for (int j = 0; j < 3; ++j) {
      s.Project(tri[j], tri2[j]);
      AssertIn(!tri2[j].IsNan(), L"!tri2[j].IsNan()");
    }
    out.push_back(tri2);
  }
  return out;
}

GE3D::Point3d GLTransform::_WindowToObject(const GE3D::Point3d& window) const { return Unproject(GLState(), window); }

// The ray starts on the near plane and points towards the far plane; both ends come from the same
// snapshot.
GE3D::Ray3d GLTransform::WindowToRay(const GE3D::Point2d& window) const {
  const GLState s;
  const GE3D::Point3d p0 = Unproject(s, GE3D::Point3d(window.x, window.y, 0.0));
  const GE3D::Point3d p1 = Unproject(s, GE3D::Point3d(window.x, window.y, 1.0));
  return GE3D::Ray3d(p0, GE3D::UnitVector3d(p1 - p0));
}

// Client y runs down and window y runs up: with top 0 and bottom 600, client y 100 becomes 500.
GE3D::Point2d GLTransform::ClientToWindow(GLWndIF* wnd, ClientPoint client) {
  const CRect rect = wnd->GLWndIF_GetClientRect();
  return GE3D::Point2d(client.x, rect.bottom - client.y - rect.top);
}

GLProjection::GLProjection() {
  glGetDoublev(GL_MODELVIEW_MATRIX, m_modelView);
  glGetDoublev(GL_PROJECTION_MATRIX, m_projection);
  glGetIntegerv(GL_VIEWPORT, m_viewport);
}

// With identity matrices and an 800 by 600 viewport at 0, 0, the origin gives clip 0, then 0.5,
// then window (400, 300, 0.5).
bool GLProjection::Project(double x, double y, double z, double window[3]) const {
  // The steps and the order of the sums of gluProject (column-order matrices times column vectors).
  const double in[4] = {x, y, z, 1.0};
  double eye[4];
  for (int i = 0; i < 4; ++i) {
    eye[i] = in[0] * m_modelView[0 * 4 + i] + in[1] * m_modelView[1 * 4 + i] + in[2] * m_modelView[2 * 4 + i] +
             in[3] * m_modelView[3 * 4 + i];
  }
  double clip[4];
  for (int i = 0; i < 4; ++i) {
    clip[i] = eye[0] * m_projection[0 * 4 + i] + eye[1] * m_projection[1 * 4 + i] + eye[2] * m_projection[2 * 4 + i] +
              eye[3] * m_projection[3 * 4 + i];
  }
  // The division below would fail for a point on the eye's plane. The window array is left
  // untouched, so the caller must fill it.
  if (clip[3] == 0.0) return false;
  clip[0] /= clip[3];
  clip[1] /= clip[3];
  clip[2] /= clip[3];
  clip[0] = clip[0] * 0.5 + 0.5;
  clip[1] = clip[1] * 0.5 + 0.5;
  clip[2] = clip[2] * 0.5 + 0.5;
  window[0] = clip[0] * m_viewport[2] + m_viewport[0];
  window[1] = clip[1] * m_viewport[3] + m_viewport[1];
  window[2] = clip[2];
  return true;
}

GLOnePixLenObjIso::GLOnePixLenObjIso(GLOnePixLenObjIsoIF* source) {
  GE3D_ASSERT(source);
  source->GLOnePixLenObjIsoIF_SetMatrices();
}

// Measures the distance between two window points one pixel apart at equal depth. The identity
// model view leaves only the projection and the viewport to decide it: a parallel view 10 units
// wide over 500 pixels gives 0.02. The matrix mode is left at GL_MODELVIEW.
double GLOnePixLenObjIso::GetOnePixLen() {
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  try {
    const GLState s;
    const GE3D::Point3d a = Unproject(s, GE3D::Point3d(0, 0, 0.5));
    const GE3D::Point3d b = Unproject(s, GE3D::Point3d(1, 0, 0.5));
    glPopMatrix();
    return a.distanceTo(b);
  } catch (...) {
    glPopMatrix();
    throw;
  }
}

}  // namespace GL3D
