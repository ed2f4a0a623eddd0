// The orthographic and the perspective view port: projections, near and far, and their default views.
#include <algorithm>
#include <cmath>

#include "GLApi.h"
#include "LibGL/GLViewPortAIF.h"
#include "LibGL/GLViewPortIso.h"
#include "LibGL/GLViewPortParse.h"

namespace GL3D {
namespace {

// Rx(-45 deg) Rz(+45 deg): the isometric overview, the viewer at front-left and 45 degrees above the ground.
GE3D::Matrix3d IsometricRotation() {
  const double a = -std::numbers::pi / 4;
  const double b = std::numbers::pi / 4;
  const double rx[3][3] = {{1, 0, 0}, {0, std::cos(a), -std::sin(a)}, {0, std::sin(a), std::cos(a)}};
  const double rz[3][3] = {{std::cos(b), -std::sin(b), 0}, {std::sin(b), std::cos(b), 0}, {0, 0, 1}};
  GE3D::Matrix3d m;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      double v = 0;
      for (int k = 0; k < 3; ++k) v += rx[r][k] * rz[k][c];
      m.entry[r][c] = v;
    }
  return m;
}

}  // namespace

GLViewPortIso::GLViewPortIso(GLView3dIF* wnd, GLViewPortAIF* engine, GLViewPortNodeA* parent, int splitKind,
                             double ratio)
    : GLViewPortA(wnd, engine, parent, splitKind, ratio) {
  m_near = -150.0;
  m_far = 150.0;
}

void GLViewPortIso::Pan(ClientPoint) {}

void GLViewPortIso::UpdateNearFar() {
  m_near = -150.0;
  m_far = 150.0;
}

void GLViewPortIso::SetProjection() {
  int x, y, w, h;
  GetDim(x, y, w, h);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  const double aspect = static_cast<double>(w) / h;
  glOrtho(-aspect, aspect, -1.0, 1.0, m_near, m_far);
}

void GLViewPortIso::ZoomToPoints(const GE3D::Point3d&, const GE3D::Point3d&) {}
void GLViewPortIso::ZoomRect(ClientPoint, ClientPoint) {}
GE3D::Matrix3d GLViewPortIso::FitToPoints(const GE3D::Matrix3d& base, const std::vector<GE3D::Point3d>&) {
  return base;
}

void GLViewPortIso::ResetView() {
  GE3D::Matrix3d m = IsometricRotation();
  m.entry[3][3] = 99999.99999999999;
  m_viewMatrix = m;
}

void GLViewPortIso::OnMouseWheel(unsigned, short, ClientPoint) {}

GLViewPortParse::GLViewPortParse(GLView3dIF* wnd, GLViewPortAIF* engine, GLViewPortNodeA* parent, int splitKind,
                                 double ratio)
    : GLViewPortA(wnd, engine, parent, splitKind, ratio) {
  m_near = 100.0;
  m_far = 10000000.0;
}

void GLViewPortParse::Pan(ClientPoint) {}

void GLViewPortParse::UpdateNearFar() {
  const GE3D::Extent3d e = m_pEngine->GLViewPortAIF_GetExtent();
  const double dx = e.m_maxX - e.m_minX;
  const double dy = e.m_maxY - e.m_minY;
  const double dz = e.m_maxZ - e.m_minZ;
  m_near = std::min({dx, dy, dz}) * 0.01;
  m_far = std::max({dx, dy, dz}) * 10.0;
}

void GLViewPortParse::SetProjection() {
  int x, y, w, h;
  GetDim(x, y, w, h);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(m_fov * 180.0 / std::numbers::pi, static_cast<double>(w) / h, m_near, m_far);
}

void GLViewPortParse::ZoomToPoints(const GE3D::Point3d&, const GE3D::Point3d&) {}
void GLViewPortParse::ZoomRect(ClientPoint, ClientPoint) {}
GE3D::Matrix3d GLViewPortParse::FitToPoints(const GE3D::Matrix3d& base, const std::vector<GE3D::Point3d>&) {
  return base;
}

void GLViewPortParse::ResetView() {
  GE3D::Matrix3d m = IsometricRotation();
  m.entry[2][3] = -100000.0;
  m_viewMatrix = m;
}

void GLViewPortParse::OnMouseWheel(unsigned, short, ClientPoint) {}

}  // namespace GL3D
