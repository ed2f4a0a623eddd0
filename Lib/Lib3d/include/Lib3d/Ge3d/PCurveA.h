// The base of space curves evaluated elsewhere (an outside kernel's edge curve): lengths, parameters by
// length and by point, feet and tangent points derived numerically from the derived class's points and
// derivatives.
#pragma once

#include <vector>

#include "Lib3d/Ge3d/Curve3d.h"
#include "Lib3d/Ge3d/Integral.h"

namespace GE3D {

// A derived class supplies Debug, Serialize, GetType, Copy, isEqualTo, GetParamDomain (start below end: the
// solver searches from the start to the end), IsClosed, IsPeriodic, Reverse, GetCurvature, FirstDerivative,
// SecondDerivative and GetPtByParam. Every other operation has a generic answer here.
class PCurveA : public Curve3d {
 public:
  // An empty set named after Curve3d.
  PSET::PropertySet* GetPset() const override;

  // The first root over the domain of the length from the start minus len (4 segments); asserts
  // "params.size() > 0" when len lies outside 0 to GetLength().
  double GetParamByLength(const double& len) const override;
  // The domain's own segmentation with the default step length taken directly as the parameter step;
  // asserts "GetParamDomain().IsContain(paramDomain, BORDER_INCLUDE)".
  std::vector<double> GetParamSegments(const ParamDomain& paramDomain) const override;
  // Simpson's rule over the speed, 20 panels.
  double GetLength() const override;
  // The first perpendicular parameter whose point lies within the point tolerance of pt; "FALSE" when none.
  double GetParamByPt(const Point3d& pt) const override;
  // The length from the start of the domain to GetParamByPt(pt).
  double GetLengthByPt(const Point3d& pt) const override;
  // Has no normal: fails "!IsNan()" at every parameter.
  UnitVector3d GetNormalByParam(const double& t) const override;
  // Both forms give an empty list.
  std::vector<Point3d> GetVectorizedPt(const std::vector<double>& params) const override;
  std::vector<Point3d> GetVectorizedPt() const override;
  // Appends the start and the end point; the list is not cleared.
  void GetEndPt(std::vector<Point3d>& pts) const override;
  // Appends the point at the middle parameter; the list is not cleared.
  void GetMidPt(std::vector<Point3d>& pts) const override;
  // perps becomes the points at GetPerpParams(pt).
  void GetPerpPt(const Point3d& pt, std::vector<Point3d>& perps) const override;
  // tans becomes the points whose tangent line passes through pt (12 segments).
  void GetTanPt(const Point3d& pt, std::vector<Point3d>& tans) const override;
  // Does nothing: the list is left as passed.
  void GetIntPt(const Curve3d* ptrOther, std::vector<Point3d>& pts) const override;
  // The generic distance between a curve and a ray.
  double GetDistanceToRay(const Ray3d& ray, NEARFAR nf) const override;
  // Does nothing.
  void transformBy(const Matrix3d& mat3d) override;
  // Empty.
  Extent3d GetExtent() const override;
  // An empty list.
  std::vector<Curve3d*> Split(const double& param) const override;
  // Not supported: "FALSE".
  Curve3d* CreateSubCurve(const ParamDomain& paramInterval) const override;

  // The converged roots of (P(t) - pt) . T(t) over the domain (12 segments), in the solver's order.
  std::vector<double> GetPerpParams(const Point3d& pt) const;
};

// The speed |FirstDerivative(t)| of a parametric curve, the integrand of its length. Borrows the curve.
class LengthOfPCurve : public Integral::func {
 public:
  explicit LengthOfPCurve(const PCurveA* curve) : m_curve(curve) {}
  double GetValue(const double& t) override;

  const PCurveA* m_curve;
};

}  // namespace GE3D
