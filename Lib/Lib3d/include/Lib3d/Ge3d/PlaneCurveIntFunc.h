// The Newton function of a plane and a space curve: zero at the curve parameters where the curve crosses
// the plane.
#pragma once

#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Ge3d/Solver1d.h"
#include "Lib3d/Ge3d/UnitVector3d.h"

namespace GE3D {

class Curve3d;

// (reference point - C(t)) . normal, C(t) the curve's point at t: the signed distance of the curve point
// below the plane. The derivative is the base's finite difference. Borrows the curve.
class PlaneCurveIntFunc : public Solver1d::func {
 public:
  PlaneCurveIntFunc(const Point3d& planePt, const UnitVector3d& normal, const Curve3d* curve)
      : m_planePt(planePt), m_normal(normal), m_curve(curve) {}
  double GetValue(const double& t) override;

  Point3d m_planePt;      // the plane's origin: -d times its normal
  UnitVector3d m_normal;  // the plane's unit normal
  const Curve3d* m_curve;
};

}  // namespace GE3D
