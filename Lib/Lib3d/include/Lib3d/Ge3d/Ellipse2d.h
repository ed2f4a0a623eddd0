// The full ellipse in the plane: a centre and two perpendicular axis vectors whose lengths are the
// semi-axes, and the integrand of its arc length.
#pragma once

#include <vector>

#include "Lib3d/Ge3d/Curve2d.h"
#include "Lib3d/Ge3d/Integral.h"

namespace GE3D {

class PlanerCurve3d;
class Point3d;
class Vector3d;

// The point at t is m_Org + cos t A + sin t B; the domain is [0, 2 pi] upward, but every parameter is valid
// and wraps. A need not be the longer axis, and B may lie a quarter turn clockwise of A (the ellipse then
// runs clockwise): every operation works with the two vectors as they are. Feet, tangent points, lengths
// and intersections with curved partners are numeric (multi-start Newton solver, Simpson's rule).
class Ellipse2d : public Curve2d {
 public:
  // Copies the values, then asserts "SanityCheck(Org, AxisMajor, AxisMinor)".
  Ellipse2d(const Point2d& Org, const Vector2d& AxisMajor, const Vector2d& AxisMinor);
  // All coordinates 0, then the values as stored; nothing is checked.
  explicit Ellipse2d(CArchive& ar);

  // Both axes at least the point tolerance long and perpendicular within the scale tolerance; the centre is
  // not examined. An axis with a NaN or infinite component fails the normalisation's "!IsNan()".
  static bool SanityCheck(const Point2d& Org, const Vector2d& AxisMajor, const Vector2d& AxisMinor);

  CString Debug() const override;
  void Serialize(CArchive& ar) override;
  std::int32_t GetType() const override { return TypeEllipse2d; }
  Ellipse2d* Copy() const override { return new Ellipse2d(*this); }
  // The curve base's set, then the sets of the centre and the two axes.
  PSET::PropertySet* GetPset() const override;
  // Another ellipse (an elliptical arc included) whose centre and axes each lie within the point tolerance.
  bool isEqualTo(const Entity* other) const override;

  ParamDomain GetParamDomain() const override;
  // The parameter at the arc length len from parameter 0.
  double GetParamByLength(const double& len) const override;
  // paramDomain stepped by the default step length over the shorter semi-axis.
  std::vector<double> GetParamSegments(const ParamDomain& paramDomain) const override;
  // Simpson's rule, 20 panels, over [0, 2 pi].
  double GetLength() const override;
  bool IsClosed() const override { return true; }
  bool IsPeriodic() const override { return true; }
  // Not supported: "FALSE".
  void Reverse() override;
  // a b / (a^2 sin^2 t + b^2 cos^2 t)^(3/2), always positive.
  double GetCurvature(const double& t) const override;

  Vector2d FirstDerivative(const double& t) const override;
  Vector2d SecondDerivative(const double& t) const override;
  // new: the elliptical arc over paramInterval, which must lie in [0, 2 pi].
  Curve2d* CreateSubCurve(const ParamDomain& paramInterval) const override;
  // The parameter of a point on the ellipse, in [-pi, pi]; asserts "IsOn(pt)".
  double GetParamByPt(const Point2d& pt) const override;
  // The arc length from parameter 0 to pt, in [0, GetLength()].
  double GetLengthByPt(const Point2d& pt) const override;
  Point2d GetPtByParam(const double& param) const override;
  UnitVector2d GetTanByParam(const double& param) const override;
  // Towards the centre; perpendicular to the tangent only at the four axis ends.
  UnitVector2d GetNormalByParam(const double& param) const override;
  std::vector<Point2d> GetVectorizedPt(const std::vector<double>& params) const override;
  std::vector<Point2d> GetVectorizedPt() const override;
  // An ellipse has no end points and no middle point: the lists are cleared.
  void GetEndPt(std::vector<Point2d>& pts) const override { pts.clear(); }
  void GetMidPt(std::vector<Point2d>& pts) const override { pts.clear(); }
  void GetQuadPt(std::vector<Point2d>& pts) const override { pts = GetQuadPts(); }
  // Up to four feet, found by the solver over [0, 2 pi].
  void GetPerpPt(const Point2d& pt, std::vector<Point2d>& feet) const override;
  void GetTanPt(const Point2d& pt, std::vector<Point2d>& pts) const override;
  void GetIntPt(const Curve2d* ptrOther, std::vector<Point2d>& pts) const override;
  double GetDistanceToRay(const Ray2d& ray, NEARFAR nf) const override;
  // A foot lies within the point tolerance of pt.
  bool IsOn(const Point2d& pt) const override;
  // The centre is inside; a point on the ellipse counts for BORDER_INCLUDE only.
  bool IsContain(const Point2d& pt, const int& mode) const override;
  bool IsContain(const Curve2d* other, const int& mode) const override;
  // Asserts "LocalPlacement2d::SanityCheck(mat2d)"; moves the centre and turns both axes.
  void transformBy(const Matrix2d& mat2d) override;
  // Not supported: "FALSE".
  void OffSet(const double& dist, const bool& side) override;
  // The bounding box of the whole ellipse.
  Extent2d GetExtent() const override;
  // Not supported: "FALSE".
  std::vector<Curve2d*> Split(const double& param) const override;

  // m_Org + A, m_Org + B, m_Org - A, m_Org - B: the points at 0, pi/2, pi and 3 pi/2.
  virtual std::vector<Point2d> GetQuadPts() const;

  // The length between two parameters: from t1 to t2 for sense true, from t2 to t1 for sense false
  // (Simpson's rule, 20 panels); asserts "state == Integral::STATE_OK".
  double GetLength(bool sense, double t1, double t2) const;

 protected:
  struct Unchecked {};
  // Copies the values without a check: the base part of an arc that is about to be loaded.
  Ellipse2d(const Point2d& Org, const Vector2d& AxisMajor, const Vector2d& AxisMinor, Unchecked)
      : m_Org(Org), m_AxisMajor(AxisMajor), m_AxisMinor(AxisMinor) {}

  // The parameter t of a point of the ellipse, in [-pi, pi], from its projections onto both axes: v = cos t A
  // + sin t B gives v.A = cos t |A|^2 and v.B = sin t |B|^2, whichever axis is longer and whichever way B
  // lies from A.
  double GetAngleOfPt(const Point2d& pt) const;
  // The numeric searches run over the domain taken ascending.
  ParamDomain GetSearchDomain() const;

 public:
  Point2d m_Org;         // centre
  Vector2d m_AxisMajor;  // A: from the centre to the point at parameter 0
  Vector2d m_AxisMinor;  // B: from the centre to the point at parameter pi/2
};

// new: the ellipse with the centre and the two (perpendicular) axes in space, as a planar curve that owns
// an ellipse whose first axis lies along its plane's x axis and whose second along its y axis. Axes that are
// not perpendicular give no coordinate system and fail the planar curve's "SanityCheck(curve, mat3d)".
PlanerCurve3d* CreatePlanerEllipse(const Point3d& centre, const Vector3d& axisMajor, const Vector3d& axisMinor);

// The speed of an ellipse with semi-axes a and b at t: b sqrt(1 + (a^2 - b^2) sin^2 t / b^2).
class LengthOfEllipse2d : public Integral::func {
 public:
  LengthOfEllipse2d(double a, double b) : m_a(a), m_b(b) {}
  double GetValue(const double& t) override;

  double m_a;
  double m_b;
};

}  // namespace GE3D
