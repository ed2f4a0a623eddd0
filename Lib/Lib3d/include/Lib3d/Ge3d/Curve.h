// The operations that planar and space curves share: their parameter domain, length, closure and curvature,
// and the near/far selector of their distance to a ray.
#pragma once

#include <vector>

#include "Lib3d/Ge3d/Entity.h"
#include "Lib3d/Ge3d/ParamDomain.h"

namespace GE3D {

// Which distance GetDistanceToRay answers: the smallest or the largest. Any other value fails "FALSE".
enum NEARFAR : int { NEARFAR_NEAR = 0, NEARFAR_FAR = 1 };

// A curve maps a real parameter to a point; the meaning of the parameter is the class's.
//
// An operation that a class does not answer fails the assertion "FALSE" with the operation's name; the
// bodies below are that answer, and every class overrides the operations it supports.
class Curve : public Entity {
 public:
  // The legal parameter interval with its sense.
  virtual ParamDomain GetParamDomain() const = 0;
  // The parameter at the arc length len from the start.
  virtual double GetParamByLength(const double& len) const;
  // The parameters that cut paramDomain (inside GetParamDomain()) into discretisation steps, ends included.
  virtual std::vector<double> GetParamSegments(const ParamDomain& paramDomain) const;
  virtual double GetLength() const;
  virtual bool IsClosed() const;
  // True only for a curve without ends whose parameter wraps (a full circle or ellipse).
  virtual bool IsPeriodic() const;
  // Reverses the direction of travel in place.
  virtual void Reverse();
  virtual double GetCurvature(const double& t) const;

  // Whether t is a parameter of the curve: always for a periodic curve, else the domain's test with the
  // bounds widened by the scale tolerance (callers pass BORDER_INCLUDE).
  bool IsContainParam(const double& t, const int& mode) const;
};

}  // namespace GE3D
