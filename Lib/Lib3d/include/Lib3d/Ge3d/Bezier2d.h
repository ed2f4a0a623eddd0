// The cubic Bezier curve in the plane, given by exactly four control points, and the integrand of its
// arc length.
#pragma once

#include <vector>

#include "Lib3d/Ge3d/Curve2d.h"
#include "Lib3d/Ge3d/Integral.h"

namespace GE3D {

// P(t) = (1 - t)^3 P0 + 3 (1 - t)^2 t P1 + 3 (1 - t) t^2 P2 + t^3 P3 over [0, 1] upward; the parameter is not
// proportional to arc length. Points, derivatives and bounds are closed formulas; lengths by Simpson's
// rule; feet, tangent points, parameters by length and by point, and intersections by the multi-start
// solver.
class Bezier2d : public Curve2d {
 public:
  // Copies the list, then asserts "SanityCheck(m_pts)".
  explicit Bezier2d(const std::vector<Point2d>& pts);
  // An empty list, then the points as stored; nothing is checked.
  explicit Bezier2d(CArchive& ar);

  // Exactly four points, each consecutive pair at least the point tolerance apart (P0 and P3 may meet).
  static bool SanityCheck(const std::vector<Point2d>& pts);

  // The control points as polyline text.
  CString Debug() const override;
  // The version word, then the control points (count and bodies).
  void Serialize(CArchive& ar) override;
  std::int32_t GetType() const override { return TypeBezier2d; }
  Bezier2d* Copy() const override { return new Bezier2d(*this); }
  // Not supported: "FALSE", no set.
  PSET::PropertySet* GetPset() const override;
  // Another Bezier curve whose control points each lie within the point tolerance of these, in order.
  bool isEqualTo(const Entity* other) const override;

  ParamDomain GetParamDomain() const override;
  // The first root of the length from 0 minus len (4 segments); asserts "params.size() > 0".
  double GetParamByLength(const double& len) const override;
  // paramDomain stepped by the default step length over the whole curve's length (even in the parameter).
  std::vector<double> GetParamSegments(const ParamDomain& paramDomain) const override;
  double GetLength() const override { return GetLength(0.0, 1.0); }
  // P0 and P3 lie within the point tolerance.
  bool IsClosed() const override;
  bool IsPeriodic() const override { return false; }
  // Reverses the control points: P(t) becomes P(1 - t).
  void Reverse() override;
  // The signed curvature from the derivatives.
  double GetCurvature(const double& t) const override;

  // No range check.
  Vector2d FirstDerivative(const double& t) const override;
  // Asserts "IsContainParam(t, BORDER_INCLUDE)".
  Vector2d SecondDerivative(const double& t) const override;
  // Not supported: "FALSE", no curve.
  Curve2d* CreateSubCurve(const ParamDomain& paramInterval) const override;
  // The first perpendicular parameter whose point lies within the point tolerance of pt; "FALSE" when none.
  double GetParamByPt(const Point2d& pt) const override;
  double GetLengthByPt(const Point2d& pt) const override;
  // No range check.
  Point2d GetPtByParam(const double& param) const override;
  UnitVector2d GetTanByParam(const double& param) const override;
  UnitVector2d GetNormalByParam(const double& param) const override;
  std::vector<Point2d> GetVectorizedPt(const std::vector<double>& params) const override;
  std::vector<Point2d> GetVectorizedPt() const override;
  // P0 and P3.
  void GetEndPt(std::vector<Point2d>& pts) const override;
  // The four control points: their hull holds the curve.
  void GetDefiningPts(std::vector<Point2d>& pts) const override { pts = m_pts; }
  // The point at t = 0.5 (not at half the length).
  void GetMidPt(std::vector<Point2d>& pts) const override;
  // Does nothing.
  void GetQuadPt(std::vector<Point2d>& /*pts*/) const override {}
  void GetPerpPt(const Point2d& pt, std::vector<Point2d>& feet) const override;
  void GetTanPt(const Point2d& pt, std::vector<Point2d>& pts) const override;
  void GetIntPt(const Curve2d* ptrOther, std::vector<Point2d>& pts) const override;
  double GetDistanceToRay(const Ray2d& ray, NEARFAR nf) const override;
  bool IsOn(const Point2d& pt) const override;
  // The ray-crossing test; asserts "outer->IsClosed()".
  bool IsContain(const Point2d& pt, const int& mode) const override;
  bool IsContain(const Curve2d* other, const int& mode) const override;
  // Asserts "LocalPlacement2d::SanityCheck(mat2d)", then moves every control point.
  void transformBy(const Matrix2d& mat2d) override;
  // Not supported: "FALSE".
  void OffSet(const double& dist, const bool& side) override;
  // The box of the control points, which holds the curve.
  Extent2d GetExtent() const override;
  // Not supported: "FALSE", an empty list.
  std::vector<Curve2d*> Split(const double& param) const override;

  // The length from parameter a to b (negative for b < a); asserts "state == Integral::STATE_OK".
  double GetLength(double a, double b) const;
  // The converged roots of (P(t) - pt) . T(t) over [0, 1] (12 segments), in the solver's order.
  std::vector<double> GetPerpParams(const Point2d& pt) const;

  std::vector<Point2d> m_pts;  // P0, P1, P2, P3

 private:
  // pts becomes the points where the curve crosses the ray's whole line.
  void GetIntPtSub(const Ray2d& ray, std::vector<Point2d>& pts) const;
  // pts becomes the points where the other curve's distance to the curve reaches 0.
  void GetIntPtSub(const Curve2d& other, std::vector<Point2d>& pts) const;
};

// The speed |FirstDerivative(t)| of a Bezier curve. Borrows the curve.
class LengthOfBezier : public Integral::func {
 public:
  explicit LengthOfBezier(const Bezier2d* curve) : m_curve(curve) {}
  double GetValue(const double& t) override;

  const Bezier2d* m_curve;
};

}  // namespace GE3D
