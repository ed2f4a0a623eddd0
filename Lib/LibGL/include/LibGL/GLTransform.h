// Conversions between model and window coordinates with the matrices current in the context, and the model
// length of one pixel. Callers build them on the stack from the interface whose matrices they need.
#pragma once

#include <array>
#include <vector>

#include "Lib3d/Ge3d/Point2d.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Ge3d/Ray3d.h"
#include "LibGL/GLViewPortIF.h"
#include "LibGL/GLWndIF.h"

// Thrown by value when a window point cannot be turned into a model point (singular matrices, a degenerate
// viewport, a result that is not finite).
struct _WindowToObjectError {};

namespace GL3D {

class GLTransform {
 public:
  // Makes the interface's matrices current when one is given; with none the current ones are used.
  explicit GLTransform(GLTransformIF* source);
  virtual ~GLTransform() = default;

  // Window x, y and depth (0 near, 1 far) of a model point. Asserts "iRet == GLU_TRUE" and
  // "!ptWindowCoord.IsNan()".
  GE3D::Point3d _ObjectToWindow(const GE3D::Point3d& point) const;
  // The same for each point (each asserted "!ptWin.IsNan()"); the GL state is read once.
  std::vector<GE3D::Point3d> _ObjectToWindow(const std::vector<GE3D::Point3d>& points) const;
  std::vector<std::array<GE3D::Point3d, 3>> _ObjectToWindow(
      const std::vector<std::array<GE3D::Point3d, 3>>& triangles) const;
  // The model point of a window point with depth; throws _WindowToObjectError.
  GE3D::Point3d _WindowToObject(const GE3D::Point3d& window) const;
  // The sight line through a window pixel: from the near plane towards the far plane.
  GE3D::Ray3d WindowToRay(const GE3D::Point2d& window) const;
  // (client x, client height - client y).
  static GE3D::Point2d ClientToWindow(GLWndIF* wnd, ClientPoint client);
};

// The model-view matrix, the projection matrix and the viewport current in the context, read once, and
// gluProject's arithmetic on the CPU: the same window points, bit for bit, without a library call per point.
class GLProjection {
 public:
  GLProjection();
  // False (window untouched) where gluProject fails: a point on the eye's plane.
  bool Project(double x, double y, double z, double window[3]) const;

  double m_modelView[16];
  double m_projection[16];
  int m_viewport[4];
};

class GLOnePixLenObjIso {
 public:
  explicit GLOnePixLenObjIso(GLOnePixLenObjIsoIF* source);
  virtual ~GLOnePixLenObjIso() = default;
  // The view-space length of one pixel at depth 0.5 under the current projection and viewport.
  static double GetOnePixLen();
};

}  // namespace GL3D
