// The Newton functions that the curved classes of both dimensions pose to the solver (intersections with
// other curves and rays, perpendicular feet, extreme distances to a ray), and the distance between a curve
// and a ray that rests on them. Each template has a planar instance (Curve2d, Ray2d, Point2d) and a space
// instance (Curve3d, Ray3d, Point3d); C is the evaluated curve's point at t and T its unit tangent there.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Common.h"
#include "Lib3d/Ge3d/Curve.h"
#include "Lib3d/Ge3d/Extent1d.h"
#include "Lib3d/Ge3d/Solver1d.h"

namespace GE3D {

// The other curve's distance to C: zero where the evaluated curve meets it. Borrows both curves.
template <class CurveT>
class CurveCurveIntFuncT : public Solver1d::func {
 public:
  CurveCurveIntFuncT(const CurveT* other, const CurveT* curve) : m_other(other), m_curve(curve) {}
  double GetValue(const double& t) override { return m_other->GetDistanceTo(m_curve->GetPtByParam(t)); }

  const CurveT* m_other;
  const CurveT* m_curve;
};

// The ray's distance to C: zero where the curve meets the ray's line. Borrows the curve and the ray.
template <class CurveT, class RayT, class PointT>
class CurveRayIntFuncT : public Solver1d::func {
 public:
  CurveRayIntFuncT(const CurveT* curve, const RayT* ray) : m_curve(curve), m_ray(ray) {}
  double GetValue(const double& t) override { return m_ray->GetDistanceTo(PointT(m_curve->GetPtByParam(t))); }

  const CurveT* m_curve;
  const RayT* m_ray;
};

// (C - P) . T: zero at the feet of the perpendiculars from P. Borrows the curve.
template <class PointT, class CurveT>
class PerpFuncT : public Solver1d::func {
 public:
  PerpFuncT(const CurveT* curve, const PointT& pt) : m_curve(curve), m_pt(pt) {}
  double GetValue(const double& t) override {
    return (m_curve->GetPtByParam(t) - m_pt).dotProduct(m_curve->GetTanByParam(t));
  }

  const CurveT* m_curve;
  PointT m_pt;
};

// The rate of change D'(t) of the distance D from C to the ray's line: zero where that distance is
// extreme. It is computed from the curve's first derivative, w . C' / |w| with w the perpendicular from the
// line to C, so that the solver's own difference quotient is the only one taken (a difference of
// differences at the solver's step would be noise). Where C lies on the line the rate is taken as 0.
// Borrows the curve and the ray.
template <class CurveT, class RayT, class PointT>
class FuncGetDistanceToRayT : public Solver1d::func {
 public:
  FuncGetDistanceToRayT(const CurveT* curve, const RayT* ray) : m_curve(curve), m_ray(ray) {}
  double GetValue(const double& t) override {
    const auto rel = m_curve->GetPtByParam(t) - m_ray->m_pt;
    const auto w = rel - m_ray->m_dir * rel.dotProduct(m_ray->m_dir);
    const double dist = w.length();
    if (dist == 0.0) return 0.0;
    return w.dotProduct(m_curve->FirstDerivative(t)) / dist;
  }

  const CurveT* m_curve;
  const RayT* m_ray;
};

// The nearest (NEARFAR_NEAR) or farthest (NEARFAR_FAR) distance between a curve and a ray's whole line; 0
// when they meet, whatever nf is. The candidates are the parameters where the distance is extreme (the
// solver with 4 segments over the curve's domain; a start that left the domain counts with its parameter
// clamped to the domain, one that did not converge is dropped) and, for a curve with ends, its two ends.
// Asserts "params.size()" when there is no candidate, "ext1.IsValid()" when no distance could be measured
// and "FALSE" for another nf.
template <class CurveT, class RayT, class PointT>
double _GetDistanceToRayT(const CurveT& curve, const RayT& ray, NEARFAR nf) {
  std::vector<PointT> pts;
  curve.GetIntPt(&ray, pts);
  if (!pts.empty()) return 0.0;

  const ParamDomain domain = curve.GetParamDomain();
  FuncGetDistanceToRayT<CurveT, RayT, PointT> func(&curve, &ray);
  Solver1dVec solver(4, func, domain);
  std::vector<double> params;
  for (const auto& [code, root] : solver.ExecuteAll()) {
    if (code == Solver1d::kNoConvergence) continue;
    // A start that left the domain reports where it stopped; the domain's end it crossed is the candidate.
    params.push_back(std::clamp(root, domain.GetLower(), domain.GetUpper()));
  }
  if (!curve.IsPeriodic()) {
    params.push_back(domain.m_min);
    params.push_back(domain.m_max);
  }
  RemoveDuplicateParams(params);
  GE3D_ASSERT(params.size());

  Extent1d ext1;
  for (const auto& pt : curve.GetPtsByParams(params)) ext1.Add(ray.GetDistanceTo(pt));
  GE3D_ASSERT(ext1.IsValid());
  if (nf == NEARFAR_NEAR) return ext1.m_min;
  if (nf == NEARFAR_FAR) return ext1.m_max;
  GE3D_ASSERT_FALSE();
  return 0.0;
}

}  // namespace GE3D
