// Containment of points and curves in closed planar curves.
#include "Lib3d/Ge3d/CurveContain.h"

#include <vector>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Bezier2d.h"
#include "Lib3d/Ge3d/Circle2d.h"
#include "Lib3d/Ge3d/CompositeCurve2d.h"
#include "Lib3d/Ge3d/Ellipse2d.h"
#include "Lib3d/Ge3d/Line2d.h"
#include "Lib3d/Ge3d/LineSegments2d.h"
#include "Lib3d/Ge3d/Ray2d.h"
#include "Lib3d/Ge3d/Rect2d.h"

namespace GE3D {

namespace {

// Two reports of one crossing (a vertex shared by two pieces) lie closer than this; a fixed distance of the
// parity test, not a tolerance of GTOL.
constexpr double kCrossingMergeDist = 1e-5;

// The probe distance beside a contact, in the inner curve's parameter (radians for circles and arcs).
constexpr double kContactProbe = 0.001;

bool IsContainAtPoints(const Curve2d* inner, const Curve2d* outer, const int& mode) {
  for (const Point2d& pt : inner->GetVectorizedPt()) {
    if (!outer->IsContain(pt, mode)) return false;
  }
  return true;
}

}  // namespace

bool IsContainByPoly(const Curve2d* outer, const Point2d& pt, const int& mode) {
  GE3D_ASSERT(outer->IsClosed());
  if (outer->IsOn(pt)) return mode == BORDER_INCLUDE;
  const Ray2d ray(pt, UnitVector2d(Vector2d::kXAxis));
  std::vector<Point2d> crossings;
  outer->GetIntPt(&ray, crossings);
  std::vector<Point2d> kept;
  for (const Point2d& q : crossings) {
    bool merged = false;
    for (const Point2d& k : kept) {
      if (q.distanceTo(k) < kCrossingMergeDist) {
        merged = true;
        break;
      }
    }
    if (!merged) kept.push_back(q);
  }
  // The ray's table reports its whole line: only crossings on or ahead of pt count.
  int count = 0;
  for (const Point2d& q : kept) {
    if (q.x - pt.x >= 0.0) ++count;
  }
  return count % 2 == 1;
}

// The table by the inner curve's class; a derived class comes before its base.
bool IsContain(const Curve2d* inner, const Curve2d* outer, const int& mode) {
  if (!outer->IsClosed()) return false;
  if (dynamic_cast<const Line2d*>(inner) || dynamic_cast<const Rect2d*>(inner) ||
      dynamic_cast<const LineSegments2d*>(inner)) {
    return IsContainAtPoints(inner, outer, mode);
  }
  // Arc2d (as a circle), EllipseArc2d (as an ellipse), Ellipse2d, Bezier2d, CompositeCurve2d: by the solver.
  if (dynamic_cast<const Circle2d*>(inner) || dynamic_cast<const Ellipse2d*>(inner) ||
      dynamic_cast<const Bezier2d*>(inner) || dynamic_cast<const CompositeCurve2d*>(inner)) {
    return FuncIsContain::Execute(inner, outer, mode);
  }
  if (dynamic_cast<const Ray2d*>(inner)) return false;
  GE3D_ASSERT_FALSE();
  return false;
}

double FuncIsContain::GetValue(const double& t) { return m_outer->GetDistanceTo(m_inner->GetPtByParam(t)); }

bool FuncIsContain::Execute(const Curve2d* inner, const Curve2d* outer, const int& mode) {
  const ParamDomain domain = inner->GetParamDomain();
  const Point2d start = inner->GetPtByParam(domain.m_min);
  if (mode == BORDER_INCLUDE) {
    // The solver spreads its start values from the domain's first to its second end: a clockwise arc's
    // domain runs downward, so the search takes its bounds in ascending order.
    FuncIsContain func(inner, outer);
    Solver1dVec solver(6, func, ParamDomain(domain.GetLower(), domain.GetUpper(), true));
    const std::vector<double> contacts = solver.Execute();
    if (contacts.empty()) return outer->IsContain(start, BORDER_INCLUDE);
    for (const double t : contacts) {
      for (const double probe : {t + kContactProbe, t - kContactProbe}) {
        if (!domain.IsContain(probe, BORDER_INCLUDE)) continue;
        if (!outer->IsContain(inner->GetPtByParam(probe), BORDER_INCLUDE)) return false;
      }
    }
    return true;
  }
  if (mode == BORDER_EXCLUDE) {
    std::vector<Point2d> pts;
    outer->GetIntPt(inner, pts);
    if (!pts.empty()) return false;
    return outer->IsContain(start, BORDER_EXCLUDE);
  }
  GE3D_ASSERT_FALSE();
  return false;
}

}  // namespace GE3D
