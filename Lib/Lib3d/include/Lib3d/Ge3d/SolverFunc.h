// Newton functions of the curves: intersection with a circle or a plane, and the tangent from a point, each
// zero at the parameters sought. C is the curve's point at t and T its unit tangent there.
#pragma once

#include "Lib3d/Ge3d/Point2d.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Ge3d/Solver1d.h"

namespace GE3D {

class Circle2d;
class Curve2d;
class Curve3d;
class Plane;

// |C - centre| - radius. Borrows the curve and the circle.
class CurveCircleIntFunc : public Solver1d::func {
 public:
  CurveCircleIntFunc(const Curve2d* curve, const Circle2d* circle) : m_curve(curve), m_circle(circle) {}
  double GetValue(const double& t) override;

  const Curve2d* m_curve;
  const Circle2d* m_circle;
};

// The unsigned distance from C to the plane. Borrows the curve and the plane.
class CurvePlaneIntFunc : public Solver1d::func {
 public:
  CurvePlaneIntFunc(const Curve3d* curve, const Plane* plane) : m_curve(curve), m_plane(plane) {}
  double GetValue(const double& t) override;

  const Curve3d* m_curve;
  const Plane* m_plane;
};

// (P.x - C.x) T.y - (P.y - C.y) T.x: zero where the tangent line passes through P. Borrows the curve.
class TanFunc2d : public Solver1d::func {
 public:
  TanFunc2d(const Curve2d* curve, Point2d pt) : m_curve(curve), m_pt(pt) {}
  double GetValue(const double& t) override;

  const Curve2d* m_curve;
  Point2d m_pt;
};

// |(P - C) x T|: zero where the tangent line passes through P. Borrows the curve.
class TanFunc3d : public Solver1d::func {
 public:
  TanFunc3d(const Curve3d* curve, Point3d pt) : m_curve(curve), m_pt(pt) {}
  double GetValue(const double& t) override;

  const Curve3d* m_curve;
  Point3d m_pt;
};

}  // namespace GE3D
