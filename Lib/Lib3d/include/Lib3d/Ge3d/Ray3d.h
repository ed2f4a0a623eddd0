// The straight line in space through a start point along a unit direction, unbounded both ways.
#pragma once

#include <vector>

#include "Lib3d/Ge3d/Line3d.h"
#include "Lib3d/Ge3d/LinearEnt3d.h"

namespace GE3D {

// The parameter is the signed distance from m_pt over [-kRayParamLimit, kRayParamLimit] upward; the point at
// t is m_pt + t m_dir. Every operation treats the ray as its whole line.
class Ray3d : public LinearEnt3d {
 public:
  // Copies both as given (callers normalise the direction when they make it).
  Ray3d(const Point3d& pt, const UnitVector3d& dir) : m_pt(pt), m_dir(dir) {}
  // Asserts "!ar.IsStoring()"; the direction is taken as read.
  explicit Ray3d(CArchive& ar);

  CString Debug() const override;
  void Serialize(CArchive& ar) override;
  std::int32_t GetType() const override { return TypeRay3d; }
  Ray3d* Copy() const override { return new Ray3d(m_pt, m_dir); }
  PSET::PropertySet* GetPset() const override;

  // Another ray whose start lies within the point tolerance and whose direction differs by less than it.
  bool isEqualTo(const Entity* other) const override;

  ParamDomain GetParamDomain() const override;
  double GetParamByLength(const double& length) const override { return length; }
  std::vector<double> GetParamSegments(const ParamDomain& paramDomain) const override;
  bool IsClosed() const override { return false; }
  bool IsPeriodic() const override { return false; }
  void Reverse() override;
  double GetCurvature(const double& t) const override;

  Vector3d FirstDerivative(const double& t) const override;
  Vector3d SecondDerivative(const double& t) const override;
  // The signed distance from m_pt; asserts "IsOn(pt)".
  double GetParamByPt(const Point3d& pt) const override;
  double GetLengthByPt(const Point3d& pt) const override { return GetParamByPt(pt); }
  // Any parameter is evaluated, also one outside the domain.
  Point3d GetPtByParam(const double& t) const override;
  // The x axis of the arbitrary-axis rule for m_dir.
  UnitVector3d GetNormalByParam(const double& t) const override;
  // The two points of GetEndPt whatever params holds.
  std::vector<Point3d> GetVectorizedPt(const std::vector<double>& params) const override;
  using LinearEnt3d::GetVectorizedPt;
  // The points at the two ends of the domain.
  void GetEndPt(std::vector<Point3d>& pts) const override;
  // The start point.
  void GetMidPt(std::vector<Point3d>& pts) const override { pts = {m_pt}; }
  // Exactly one foot, on either side of the start.
  void GetPerpPt(const Point3d& pt, std::vector<Point3d>& perps) const override;
  void GetTanPt(const Point3d& /*pt*/, std::vector<Point3d>& /*tans*/) const override {}
  // See the table in the source; no duplicate removal.
  void GetIntPt(const Curve3d* ptrOther, std::vector<Point3d>& pts) const override;
  // The distance between the two lines; asserts "nf == NEARFAR_NEAR".
  double GetDistanceToRay(const Ray3d& ray, NEARFAR nf) const override;
  // pt lies within the point tolerance of the line.
  bool IsOn(const Point3d& pt) const override;
  // Asserts "LocalPlacement3d::SanityCheck(mat3d)", then moves the start and turns the direction.
  void transformBy(const Matrix3d& mat3d) override;
  // new: the segment between the points at the interval's ends.
  Line3d* CreateSubCurve(const ParamDomain& paramInterval) const override;

  // The bounds of the parameter on both sides of the start (the same as the planar ray's).
  static constexpr double kRayParamLimit = 999999999999.0;

  Point3d m_pt;        // start, parameter 0
  UnitVector3d m_dir;  // direction of travel
};

}  // namespace GE3D
