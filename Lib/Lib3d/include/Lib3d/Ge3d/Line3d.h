// The bounded straight segment in space, parameterised by arc length from its first end point.
#pragma once

#include <utility>
#include <vector>

#include "Lib3d/Ge3d/LinearEnt3d.h"

namespace GE3D {

class Ray3d;

// Domain [0, L] upward, L the distance between the ends; the point at t is m_pt1 + t u, u the unit vector
// from m_pt1 to m_pt2. Only the constructor from two points checks that the ends differ.
class Line3d : public LinearEnt3d {
 public:
  // Copies the ends, then asserts "SanityCheck(pt1, pt2)".
  Line3d(const Point3d& pt1, const Point3d& pt2);
  // Asserts "!ar.IsStoring()"; the loaded ends are not checked.
  explicit Line3d(CArchive& ar);

  // The ends are at least the point tolerance apart.
  static bool SanityCheck(const Point3d& pt1, const Point3d& pt2);

  // new: the ray from m_pt1 along u.
  Ray3d* ToRay3d() const;

  CString Debug() const override;
  void Serialize(CArchive& ar) override;
  std::int32_t GetType() const override { return TypeLine3d; }
  Line3d* Copy() const override { return new Line3d(m_pt1, m_pt2); }
  PSET::PropertySet* GetPset() const override;

  // Another segment whose ends lie within the point tolerance of these, in the same order.
  bool isEqualTo(const Entity* other) const override;

  ParamDomain GetParamDomain() const override;
  double GetParamByLength(const double& length) const override { return length; }
  std::vector<double> GetParamSegments(const ParamDomain& paramDomain) const override;
  double GetLength() const override { return m_pt1.distanceTo(m_pt2); }
  bool IsClosed() const override { return false; }
  bool IsPeriodic() const override { return false; }
  void Reverse() override { std::swap(m_pt1, m_pt2); }
  double GetCurvature(const double& t) const override;

  Vector3d FirstDerivative(const double& t) const override;
  Vector3d SecondDerivative(const double& t) const override;
  // The distance from m_pt1, negative unless pt lies ahead of it; pt need not lie on the segment.
  double GetParamByPt(const Point3d& pt) const override;
  double GetLengthByPt(const Point3d& pt) const override { return GetParamByPt(pt); }
  Point3d GetPtByParam(const double& t) const override;
  UnitVector3d GetTanByParam(const double& t) const override;
  // The x axis of the arbitrary-axis rule for u.
  UnitVector3d GetNormalByParam(const double& t) const override;
  // The two ends whatever params holds.
  std::vector<Point3d> GetVectorizedPt(const std::vector<double>& params) const override;
  using LinearEnt3d::GetVectorizedPt;
  void GetEndPt(std::vector<Point3d>& pts) const override { pts = {m_pt1, m_pt2}; }
  void GetMidPt(std::vector<Point3d>& pts) const override;
  // The foot when it lies in the domain (ends widened by the scale tolerance); else perps is left as given.
  void GetPerpPt(const Point3d& pt, std::vector<Point3d>& perps) const override;
  void GetTanPt(const Point3d& /*pt*/, std::vector<Point3d>& /*tans*/) const override {}
  // See the table in the source; no duplicate removal.
  void GetIntPt(const Curve3d* ptrOther, std::vector<Point3d>& pts) const override;
  double GetDistanceToRay(const Ray3d& ray, NEARFAR nf) const override;
  bool IsOn(const Point3d& pt) const override;
  // Asserts "LocalPlacement3d::SanityCheck(mat3d)", then moves both ends.
  void transformBy(const Matrix3d& mat3d) override;
  Extent3d GetExtent() const override;
  std::vector<Curve3d*> Split(const double& param) const override;
  // new: the segment between the points at the interval's ends (the interval's sense is not used).
  Line3d* CreateSubCurve(const ParamDomain& paramInterval) const override;

  // Both ends of line lie on this segment.
  virtual bool IsContainLine3d(const Line3d& line) const;

  Point3d m_pt1;  // parameter 0
  Point3d m_pt2;  // parameter = length
};

}  // namespace GE3D
