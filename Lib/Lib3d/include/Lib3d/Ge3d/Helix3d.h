// The circular helix of constant radius and rise, placed in space by a rigid placement.
#pragma once

#include <vector>

#include "Lib3d/Ge3d/Curve3d.h"
#include "Lib3d/Ge3d/Matrix3d.h"

namespace GE3D {

class Plane;

// The parameter is the angle of revolution t in [t0, t1] (upward). In the helix's own frame the point at t is
// (R cos t, R sin t, H (t - t0) / (t1 - t0)): it starts at height 0 and turns counter-clockwise about the
// frame's z axis up to height H at t1 (a negative H gives a left-handed helix). m_mat3d places the frame in
// space. Feet, tangent points and intersections are found by the multi-start solver over the domain.
class Helix3d : public Curve3d {
 public:
  // Copies the values, then asserts "SanityCheck(mat3d, radius, height, startAngle, endAngle)".
  Helix3d(const Matrix3d& mat3d, double radius, double height, double startAngle, double endAngle);
  // Identity placement, then the values as stored; nothing is checked.
  explicit Helix3d(CArchive& ar);

  // The placement is a rigid coordinate system, the radius at least the point tolerance, all values finite
  // and t0 below t1 by at least the scale tolerance.
  static bool SanityCheck(const Matrix3d& mat3d, double radius, double height, double startAngle, double endAngle);

  CString Debug() const override;
  void Serialize(CArchive& ar) override;
  std::int32_t GetType() const override { return TypeHelix3d; }
  Helix3d* Copy() const override { return new Helix3d(*this); }
  // An empty Curve3d set, then "r", "h", "startAngle", "endAngle" and the placement's set.
  PSET::PropertySet* GetPset() const override;
  // Another helix with the placement equal entry by entry and R, H, t0, t1 each within the scale tolerance.
  bool isEqualTo(const Entity* other) const override;

  // (t0, t1), sense true; the domain's own check fails for a degenerate range.
  ParamDomain GetParamDomain() const override;
  // Not supported: "FALSE".
  double GetParamByLength(const double& len) const override;
  // From the start of paramDomain in steps of the default step length taken as radians.
  std::vector<double> GetParamSegments(const ParamDomain& paramDomain) const override;
  // sqrt((R (t1 - t0))^2 + H^2).
  double GetLength() const override;
  // The start and the end point lie within the point tolerance.
  bool IsClosed() const override;
  bool IsPeriodic() const override { return false; }
  // Not supported: "FALSE".
  void Reverse() override;
  // Not supported: "FALSE".
  double GetCurvature(const double& t) const override;

  // The rotation part of the placement applied to (-R sin t, R cos t, H / (t1 - t0)); no domain check.
  Vector3d FirstDerivative(const double& t) const override;
  // Asserts "IsContainParam(t, BORDER_INCLUDE)"; the rotation part applied to (-R cos t, -R sin t, 0).
  Vector3d SecondDerivative(const double& t) const override;
  // Not supported: "FALSE".
  double GetParamByPt(const Point3d& pt) const override;
  // Not supported: "FALSE".
  double GetLengthByPt(const Point3d& pt) const override;
  // The formula of the parameterisation; no domain check.
  Point3d GetPtByParam(const double& t) const override;
  // The normalised second derivative: towards the axis, across it.
  UnitVector3d GetNormalByParam(const double& t) const override;
  std::vector<Point3d> GetVectorizedPt(const std::vector<double>& params) const override;
  std::vector<Point3d> GetVectorizedPt() const override;
  void GetEndPt(std::vector<Point3d>& pts) const override;
  void GetMidPt(std::vector<Point3d>& pts) const override;
  void GetPerpPt(const Point3d& pt, std::vector<Point3d>& perps) const override;
  void GetTanPt(const Point3d& pt, std::vector<Point3d>& tans) const override;
  void GetIntPt(const Curve3d* ptrOther, std::vector<Point3d>& pts) const override;
  double GetDistanceToRay(const Ray3d& ray, NEARFAR nf) const override;
  // Asserts "LocalPlacement3d::SanityCheck(mat3d)"; the placement becomes m_mat3d x mat3d: the move is made
  // in the helix's own frame.
  void transformBy(const Matrix3d& mat3d) override;
  // Not supported: "FALSE".
  Extent3d GetExtent() const override;
  // Not supported: "FALSE".
  std::vector<Curve3d*> Split(const double& param) const override;
  // Not supported: "FALSE".
  Curve3d* CreateSubCurve(const ParamDomain& paramInterval) const override;

  // pts becomes the points where the helix meets the plane (12 segments).
  virtual void GetIntPtWithPlane(const Plane& plane, std::vector<Point3d>& pts) const;
  // The placement becomes mat3d x m_mat3d: the move is made in space. No check.
  virtual void transformByWorld(const Matrix3d& mat3d);

  Matrix3d m_mat3d;     // the helix's own frame: z the axis, column 3 the axis point at height 0
  double m_Radius;      // R
  double m_Height;      // H, the rise over the whole domain
  double m_startAngle;  // t0, radians
  double m_endAngle;    // t1, radians
};

}  // namespace GE3D
