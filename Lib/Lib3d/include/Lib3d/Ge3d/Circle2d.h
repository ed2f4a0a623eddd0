// The full circle in the plane: a centre and a radius, run once counter-clockwise, closed and periodic.
#pragma once

#include "Lib3d/Ge3d/Curve2d.h"

namespace GE3D {

// The parameter is the angle in radians about the centre from the +x direction; the point at t is
// (x + r cos t, y + r sin t). The domain is [0, 2 pi] upward, but every parameter is valid and wraps.
class Circle2d : public Curve2d {
 public:
  // Copies both; no check (callers with outside data test SanityCheck first).
  Circle2d(const Point2d& pt, const double& rad) : m_pt(pt), m_rad(rad) {}
  explicit Circle2d(CArchive& ar);

  // False for a NaN or infinite centre or radius and for a radius below the point tolerance.
  static bool SanityCheck(const Point2d& pt, const double& rad);

  CString Debug() const override;
  void Serialize(CArchive& ar) override;
  std::int32_t GetType() const override { return TypeCircle2d; }
  Circle2d* Copy() const override { return new Circle2d(m_pt, m_rad); }
  PSET::PropertySet* GetPset() const override;

  // Another circle (or arc) whose centre lies within the point tolerance and whose radius differs by less
  // than the scale tolerance.
  bool isEqualTo(const Entity* other) const override;

  ParamDomain GetParamDomain() const override;
  double GetParamByLength(const double& len) const override { return len / m_rad; }
  // The parameters of paramDomain (inside [0, 2 pi]) stepped by the default step length over the radius.
  std::vector<double> GetParamSegments(const ParamDomain& paramDomain) const override;
  double GetLength() const override;
  bool IsClosed() const override { return true; }
  bool IsPeriodic() const override { return true; }
  double GetCurvature(const double& t) const override;

  Vector2d FirstDerivative(const double& t) const override;
  Vector2d SecondDerivative(const double& t) const override;
  // new: the arc of this circle over the domain (inside [0, 2 pi]), with the domain's sense.
  Curve2d* CreateSubCurve(const ParamDomain& paramInterval) const override;
  // The angle of pt in [0, 2 pi); asserts "IsOn(pt)".
  double GetParamByPt(const Point2d& pt) const override;
  double GetLengthByPt(const Point2d& pt) const override { return GetParamByPt(pt) * m_rad; }
  Point2d GetPtByParam(const double& param) const override;
  UnitVector2d GetTanByParam(const double& param) const override;
  // Points to the centre.
  UnitVector2d GetNormalByParam(const double& param) const override;
  // The point at each given parameter; none is tested against the domain.
  std::vector<Point2d> GetVectorizedPt(const std::vector<double>& params) const override;
  // The polygon from the point at angle 0 once round, stepped by the default step length over the radius.
  std::vector<Point2d> GetVectorizedPt() const override;
  // A full circle has no end points and no middle point: the lists are cleared.
  void GetEndPt(std::vector<Point2d>& pts) const override { pts.clear(); }
  void GetMidPt(std::vector<Point2d>& pts) const override { pts.clear(); }
  void GetQuadPt(std::vector<Point2d>& pts) const override { pts = GetQuadPts(); }
  // The near foot, then the far one; none from the centre.
  void GetPerpPt(const Point2d& pt, std::vector<Point2d>& feet) const override;
  // The two points of contact of the tangents from a point outside the circle; none from inside or on it.
  void GetTanPt(const Point2d& pt, std::vector<Point2d>& pts) const override;
  // Clears pts, then the intersections with the other curve in the order they are found; segments and
  // other circles are computed here, the other classes compute the pair themselves.
  void GetIntPt(const Curve2d* ptrOther, std::vector<Point2d>& pts) const override;
  // 0 when the ray meets the circle; otherwise, with D the distance of the ray's line from the centre,
  // D - r (near) or D + r (far).
  double GetDistanceToRay(const Ray2d& ray, NEARFAR nf) const override;
  // The distance to the nearest foot; from the centre, where every point of the circle is nearest and the
  // feet have no direction, the radius.
  double GetDistanceTo(const Point2d& pt) const override;
  bool IsOn(const Point2d& pt) const override;
  // The centre is inside; a point within the scale tolerance of the circle counts for BORDER_INCLUDE only.
  bool IsContain(const Point2d& pt, const int& mode) const override;
  // Whether the whole of other lies inside this circle.
  bool IsContain(const Curve2d* other, const int& mode) const override;
  // Asserts "LocalPlacement2d::SanityCheck(mat2d)", then moves the centre; the radius stays.
  void transformBy(const Matrix2d& mat2d) override;
  // The radius becomes r - dist for side true (inwards), r + dist otherwise; not tested.
  void OffSet(const double& dist, const bool& side) override;
  Extent2d GetExtent() const override;
  // One new arc once round from param: from param to param + 2 pi, counter-clockwise.
  std::vector<Curve2d*> Split(const double& param) const override;

  // The points at 0, pi/2, pi and 3 pi/2.
  virtual std::vector<Point2d> GetQuadPts() const;

  Point2d m_pt;  // centre
  double m_rad;  // radius
};

}  // namespace GE3D
