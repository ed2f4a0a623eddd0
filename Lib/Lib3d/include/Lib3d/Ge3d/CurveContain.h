// Whether a point, or a whole curve, lies inside a closed planar curve: the ray-parity test, the test by
// the inner curve's class, and the solver-based test for curved inner curves.
#pragma once

#include "Lib3d/Ge3d/Curve2d.h"
#include "Lib3d/Ge3d/Solver1d.h"

namespace GE3D {

// Whether pt lies inside the closed curve outer, by the parity of the crossings of the ray from pt along +x.
// A point on outer counts exactly for BORDER_INCLUDE. Crossings closer than 1e-5 to one kept before are one
// crossing (a vertex that two pieces report). Asserts "outer->IsClosed()". Needs of outer only IsClosed,
// IsOn and GetIntPt with a ray.
bool IsContainByPoly(const Curve2d* outer, const Point2d& pt, const int& mode);

// Whether the curve inner lies inside the curve outer; false when outer is not closed. Straight inner curves
// (segment, rectangle, polyline) are tested at their defining points only; curved ones by
// FuncIsContain::Execute; a ray is never inside. Another class of inner curve fails "FALSE".
bool IsContain(const Curve2d* inner, const Curve2d* outer, const int& mode);

// The outer curve's distance to the inner curve's point at t: zero where the inner curve touches or crosses
// the outer one. Borrows both curves.
class FuncIsContain : public Solver1d::func {
 public:
  FuncIsContain(const Curve2d* inner, const Curve2d* outer) : m_inner(inner), m_outer(outer) {}
  double GetValue(const double& t) override;

  // BORDER_INCLUDE: the inner curve is inside unless a probe 0.001 (in its parameter) on either side of a
  // contact lies outside; without contact its start point decides. BORDER_EXCLUDE: any intersection makes
  // it not contained, else its start point decides. Another mode fails "FALSE". The contacts are searched
  // over the inner curve's domain in ascending order, whatever its sense.
  static bool Execute(const Curve2d* inner, const Curve2d* outer, const int& mode);

  const Curve2d* m_inner;
  const Curve2d* m_outer;
};

}  // namespace GE3D
