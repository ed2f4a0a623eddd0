// The orthographic and the perspective view port: projections, near and far, default views, fits, zooms and
// the wheel.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

#include "GLApi.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/BoundingSphere.h"
#include "LibGL/Config.h"
#include "LibGL/GLGlobals.h"
#include "LibGL/GLTransform.h"
#include "LibGL/GLView3dIF.h"
#include "LibGL/GLViewPortAIF.h"
#include "LibGL/GLViewPortIso.h"
#include "LibGL/GLViewPortParse.h"

namespace GL3D {
namespace {

bool DisplayAnimation() { return GetConfig().m_pView->m_Displays[Config::ViewConfig::kDisplayAnimation]; }

// The camera frame of a view matrix: columns 0 to 2 the view axes, column 3 the camera position.
GE3D::Point3d CameraPosition(const GE3D::Matrix3d& inverse) {
  return GE3D::Point3d(inverse.entry[0][3], inverse.entry[1][3], inverse.entry[2][3]);
}
void SetCameraPosition(GE3D::Matrix3d& inverse, const GE3D::Point3d& p) {
  inverse.entry[0][3] = p.x;
  inverse.entry[1][3] = p.y;
  inverse.entry[2][3] = p.z;
}

// Below this a projected size in pixels cannot be fitted (a point, or a box seen edge-on).
constexpr double kDegeneratePixels = 1e-9;

}  // namespace

// ----- orthographic -----

GLViewPortIso::GLViewPortIso(GLView3dIF* wnd, GLViewPortAIF* engine, GLViewPortNodeA* parent, int splitKind,
                             double ratio)
    : GLViewPortA(wnd, engine, parent, splitKind, ratio) {
  m_near = -150.0;
  m_far = 150.0;
}

GE3D::Matrix3d GLViewPortIso::DefaultViewMatrix() {
  GE3D::Matrix3d m = ViewRotation(1);
  m.entry[3][3] = 99999.99999999999;
  return m;
}

void GLViewPortIso::Pan(ClientPoint cursor) {
  if (m_viewMatrix.IsNan()) return;
  const GE3D::Point2d w = GLTransform::ClientToWindow(GetWnd(), cursor);
  const double e = GLOnePixLenObjIso(this).GetOnePixLen();
  // T * M0 with T the translation: the translation column moves by e * offset times the zoom scale, so that
  // after the division by w the model follows the cursor exactly.
  GE3D::Matrix3d next = m_dragStartMatrix;
  const double s = m_dragStartMatrix.entry[3][3];
  next.entry[0][3] += e * (w.x - m_dragStart.m_window.x) * s;
  next.entry[1][3] += e * (w.y - m_dragStart.m_window.y) * s;
  m_viewMatrix = next;
}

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

double GLViewPortIso::CalcFitZoom(double aw, double ah, double bw, double bh) {
  // Both ways: a box wider than the port's shape (a long model seen from its side) fits by its width, one higher by
  // its height; the shorter side alone would leave the other's ends outside.
  const double retScale = std::min(std::fabs(aw / bw), std::fabs(ah / bh));
  GE3D_ASSERT(retScale != 0);
  return retScale;
}

GE3D::Matrix3d GLViewPortIso::FitToPoints(const GE3D::Matrix3d& base, const std::vector<GE3D::Point3d>& points) {
  const GE3D::Matrix3d saved = m_viewMatrix;
  m_viewMatrix = base;
  m_viewMatrix.entry[3][3] = 1.0;
  GE3D::Matrix3d result = base;
  try {
    SetGLMatrix();
    const GLTransform t(nullptr);
    const std::vector<GE3D::Point3d> corners = GE3D::Extent3d(points).GetCornerPts();
    GE3D::Extent3d window(t._ObjectToWindow(corners));
    int x, y, w, h;
    GetDim(x, y, w, h);
    const double bw = window.m_maxX - window.m_minX;
    const double bh = window.m_maxY - window.m_minY;
    // The points fit both ways (CalcFitZoom); when they have no extent in the port's shorter dimension, the other
    // one fits; with neither the zoom stays and the points are only centred.
    const bool flatW = bw < kDegeneratePixels;
    const bool flatH = bh < kDegeneratePixels;
    if (!(flatW && flatH)) {
      double scale;
      if (w > h) {
        scale = flatH ? std::fabs(w / bw) : CalcFitZoom(w, h, bw, bh);
      } else {
        scale = flatW ? std::fabs(h / bh) : CalcFitZoom(w, h, bw, bh);
      }
      result.entry[3][3] = 1.0 / scale;
    }
    const GE3D::Point3d c = t._WindowToObject(GE3D::Point3d(
        (window.m_minX + window.m_maxX) / 2, (window.m_minY + window.m_maxY) / 2, (window.m_minZ + window.m_maxZ) / 2));
    for (int r = 0; r < 3; ++r) {
      result.entry[r][3] = -(base.entry[r][0] * c.x + base.entry[r][1] * c.y + base.entry[r][2] * c.z);
    }
  } catch (...) {
    m_viewMatrix = saved;
    throw;
  }
  m_viewMatrix = saved;
  return result;
}

void GLViewPortIso::ResetView() {
  m_viewMatrix = DefaultViewMatrix();
  const int isometric = 1;
  CheangeViewDirection(&isometric, true);
}

void GLViewPortIso::ZoomToPoints(const GE3D::Point3d& a, const GE3D::Point3d& b) {
  if (a.distanceTo(b) < 1e-8) return;
  const GE3D::Matrix3d target = FitToPoints(m_viewMatrix, {a, b});
  if (DisplayAnimation()) {
    AnimateTo(target);
  } else {
    m_viewMatrix = target;
  }
}

void GLViewPortIso::ZoomRect(ClientPoint p, ClientPoint q) {
  const GE3D::Point2d wp = GLTransform::ClientToWindow(GetWnd(), p);
  const GE3D::Point2d wq = GLTransform::ClientToWindow(GetWnd(), q);
  const GLTransform t(this);
  const GE3D::Point3d a = t._WindowToObject(GE3D::Point3d(wp.x, wp.y, 0.5));
  const GE3D::Point3d b = t._WindowToObject(GE3D::Point3d(wq.x, wq.y, 0.5));
  ZoomToPoints(a, b);
}

void GLViewPortIso::OnMouseWheel(unsigned flags, short delta, ClientPoint point) {
  PreMouseWheel(flags, delta, point);
  SetGLMatrix();
  const double e = GLOnePixLenObjIso::GetOnePixLen();
  const double zoomRate = GetConfig().m_pIsome->m_zoom_rate;
  const double g = delta <= 0 ? zoomRate : 1.0 / zoomRate;
  m_viewMatrix.entry[3][3] *= g;
  // The point under the cursor stays where it is: the offset is taken from the port's centre, the centre of
  // its projection (for a port that fills the window the same as the client area's).
  int x, y, w, h;
  GetDim(x, y, w, h);
  const CRect rect = GetClientRect();
  const double ox = point.x - (x + w / 2.0);
  const double oy = (rect.Height() - point.y) - (y + h / 2.0);
  const double k = e * (1.0 - 1.0 / g) * m_viewMatrix.entry[3][3];
  m_viewMatrix.entry[0][3] += k * ox;
  m_viewMatrix.entry[1][3] += k * oy;
  m_pWnd->GLView3dIF_Redraw();
  PostMouseWheel(flags, delta, point);
}

// ----- perspective -----

GLViewPortParse::GLViewPortParse(GLView3dIF* wnd, GLViewPortAIF* engine, GLViewPortNodeA* parent, int splitKind,
                                 double ratio)
    : GLViewPortA(wnd, engine, parent, splitKind, ratio) {
  m_near = 100.0;
  m_far = 10000000.0;
}

GE3D::Matrix3d GLViewPortParse::DefaultViewMatrix() {
  GE3D::Matrix3d m = ViewRotation(1);
  m.entry[2][3] = -100000.0;
  return m;
}

void GLViewPortParse::Pan(ClientPoint cursor) {
  if (m_viewMatrix.IsNan()) return;
  const GLTransform t(this);
  const GE3D::Point3d a = t.WindowToRay(GLTransform::ClientToWindow(GetWnd(), cursor)).m_pt;
  const GE3D::Point3d b = t.WindowToRay(m_dragStart.m_window).m_pt;
  const double g = a.distanceTo(b);
  if (!std::isfinite(g)) return;
  // The offset in client pixels (y down) scaled by half the distance on the near plane: the step grows with
  // the square of the cursor's distance from the drag start.
  const double ux = (cursor.x - m_dragStart.m_client.x) * g / 2.0;
  const double uy = (cursor.y - m_dragStart.m_client.y) * g / 2.0;
  GE3D::Matrix3d next = m_dragStartMatrix;
  const double s = m_dragStartMatrix.entry[3][3];
  next.entry[0][3] += ux * s;
  next.entry[1][3] += -uy * s;
  m_viewMatrix = next;
}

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

GE3D::Matrix3d GLViewPortParse::FitToPoints(const GE3D::Matrix3d& base, const std::vector<GE3D::Point3d>& points) {
  GE3D::Matrix3d inverse = base.inverse();
  const GE3D::BoundingSphere sphere(points);
  const double r = sphere.m_rad;
  const double d = std::sqrt(std::pow(r * std::tan(std::numbers::pi / 2 - m_fov / 2), 2) + r * r);
  const GE3D::Point3d camera(sphere.m_pt.x + d * inverse.entry[0][2], sphere.m_pt.y + d * inverse.entry[1][2],
                             sphere.m_pt.z + d * inverse.entry[2][2]);
  SetCameraPosition(inverse, camera);
  return inverse.inverse();
}

void GLViewPortParse::ResetView() {
  m_viewMatrix = DefaultViewMatrix();
  const int isometric = 1;
  CheangeViewDirection(&isometric, true);
}

void GLViewPortParse::ZoomToPoints(const GE3D::Point3d& a, const GE3D::Point3d& b) {
  GE3D::Matrix3d inverse = m_viewMatrix.inverse();
  const GE3D::Point3d p = CameraPosition(inverse);
  const GE3D::Point3d m((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
  SetCameraPosition(inverse, p + (m - p) * 0.9);
  const GE3D::Matrix3d target = inverse.inverse();
  if (DisplayAnimation()) {
    AnimateTo(target);
  } else {
    m_viewMatrix = target;
  }
}

void GLViewPortParse::ZoomRect(ClientPoint p, ClientPoint q) {
  if (std::hypot(p.x - q.x, p.y - q.y) < 1e-8) return;
  SetGLMatrix();
  const int x0 = std::min(p.x, q.x);
  const int x1 = std::max(p.x, q.x);
  const int y0 = std::min(p.y, q.y);
  const int y1 = std::max(p.y, q.y);
  // The corners in the order of a rectangle's corner points, in client pixels (y down).
  const ClientPoint corners[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
  std::vector<GLViewPortPoint2d> read;
  double dmin = DBL_MAX;
  for (const ClientPoint& c : corners) {
    read.emplace_back(*this, c);
    const double depth = read.back().m_windowDepth.z;
    if (depth > 0.0 && depth < 1.0) dmin = std::min(dmin, depth);
  }
  // No corner over drawn geometry: there is no depth to zoom to, and none is made up.
  if (dmin == DBL_MAX) return;
  const GLTransform t(this);
  GE3D::Extent3d box;
  for (const GLViewPortPoint2d& r : read) {
    const double depth = r.m_windowDepth.z;
    box.Add(depth > 0.0 && depth < 1.0 ? r.m_model
                                       : t._WindowToObject(GE3D::Point3d(r.m_window.x, r.m_window.y, dmin)));
  }
  const GE3D::Matrix3d target = FitToPoints(m_viewMatrix, {GE3D::Point3d(box.m_minX, box.m_minY, box.m_minZ),
                                                           GE3D::Point3d(box.m_maxX, box.m_maxY, box.m_maxZ)});
  if (DisplayAnimation()) {
    AnimateTo(target);
  } else {
    m_viewMatrix = target;
  }
}

void GLViewPortParse::OnMouseWheel(unsigned flags, short delta, ClientPoint point) {
  PreMouseWheel(flags, delta, point);
  if (delta == 0) return;
  if (m_viewMatrix.IsNan()) return;
  try {
    GE3D::Matrix3d inverse = m_viewMatrix.inverse();
    const GE3D::Point3d p = CameraPosition(inverse);
    const double s = 0.075 * p.distanceTo(m_cursor.m_model);
    const GE3D::Point2d window = GLTransform::ClientToWindow(GetWnd(), point);
    const GE3D::Point3d a = GLTransform(this).WindowToRay(window).m_pt;
    GE3D::Vector3d v = a - p;
    v = v * (s / v.length());
    if (delta < 0) v = v * -1.0;
    SetCameraPosition(inverse, p + v);
    const GE3D::Matrix3d next = inverse.inverse();
    if (next.IsNan()) return;
    m_viewMatrix = next;
  } catch (...) {
    return;  // no ray through the cursor: the view stays
  }
  m_pWnd->GLView3dIF_Redraw();
  PostMouseWheel(flags, delta, point);
}

}  // namespace GL3D
