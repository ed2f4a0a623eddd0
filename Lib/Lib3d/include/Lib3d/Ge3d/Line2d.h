// The bounded straight segment in the plane, parameterised by arc length from its first end point.
#pragma once

#include <utility>
#include <vector>

#include "Lib3d/Ge3d/LinearEnt2d.h"

namespace GE3D {

class Line3d;

// Domain [0, L] upward, L the distance between the ends; the point at t is m_pt1 + t u, u the unit vector
// from m_pt1 to m_pt2. Only the constructor from two points checks that the ends differ.
class Line2d : public LinearEnt2d {
 public:
  // Copies the ends, then asserts "SanityCheck(pt1, pt2)".
  Line2d(const Point2d& pt1, const Point2d& pt2);
  explicit Line2d(CArchive& ar);

  // The ends are at least the point tolerance apart.
  static bool SanityCheck(const Point2d& pt1, const Point2d& pt2);

  // new: the space segment from (x1, y1, 0) to (x2, y2, 0).
  Line3d* ToLine3d() const;

  CString Debug() const override;
  void Serialize(CArchive& ar) override;
  std::int32_t GetType() const override { return TypeLine2d; }
  Line2d* Copy() const override { return new Line2d(m_pt1, m_pt2); }
  PSET::PropertySet* GetPset() const override;

  // Another segment whose ends lie within the point tolerance of these, in the same order.
  bool isEqualTo(const Entity* other) const override;

  ParamDomain GetParamDomain() const override;
  double GetParamByLength(const double& len) const override { return len; }
  std::vector<double> GetParamSegments(const ParamDomain& paramDomain) const override;
  double GetLength() const override { return m_pt1.distanceTo(m_pt2); }
  bool IsClosed() const override { return false; }
  bool IsPeriodic() const override { return false; }
  void Reverse() override { std::swap(m_pt1, m_pt2); }
  double GetCurvature(const double& t) const override;

  Vector2d FirstDerivative(const double& t) const override;
  Vector2d SecondDerivative(const double& t) const override;
  Line2d* CreateSubCurve(const ParamDomain& paramInterval) const override;
  // The distance from m_pt1, negative when pt lies behind it; pt need not lie on the segment.
  double GetParamByPt(const Point2d& pt) const override;
  double GetLengthByPt(const Point2d& pt) const override { return GetParamByPt(pt); }
  Point2d GetPtByParam(const double& param) const override;
  UnitVector2d GetTanByParam(const double& param) const override;
  // The tangent turned a quarter turn counter-clockwise: the left normal.
  UnitVector2d GetNormalByParam(const double& param) const override;
  // The two ends whatever params holds.
  std::vector<Point2d> GetVectorizedPt(const std::vector<double>& params) const override;
  std::vector<Point2d> GetVectorizedPt() const override { return GetVectorizedPt(std::vector<double>()); }
  void GetEndPt(std::vector<Point2d>& pts) const override { pts = {m_pt1, m_pt2}; }
  void GetMidPt(std::vector<Point2d>& pts) const override;
  void GetQuadPt(std::vector<Point2d>& /*pts*/) const override {}
  void GetPerpPt(const Point2d& pt, std::vector<Point2d>& feet) const override;
  void GetTanPt(const Point2d& /*pt*/, std::vector<Point2d>& /*pts*/) const override {}
  // The intersections of the ray laid along this segment with ptrOther, kept where they lie on this segment,
  // duplicates within the point tolerance removed.
  void GetIntPt(const Curve2d* ptrOther, std::vector<Point2d>& pts) const override;
  // 0 when the segment meets the ray's line, else the ray's distance to the nearer or farther end point.
  double GetDistanceToRay(const Ray2d& ray, NEARFAR nf) const override;
  bool IsOn(const Point2d& pt) const override;
  bool IsContain(const Point2d& /*pt*/, const int& /*mode*/) const override { return false; }
  bool IsContain(const Curve2d* /*other*/, const int& /*mode*/) const override { return false; }
  // Asserts "LocalPlacement2d::SanityCheck(mat2d)", then moves both ends.
  void transformBy(const Matrix2d& mat2d) override;
  // Moves the segment by dist to its left (side true) or right; asserts "!m_pt1.isEqualTo(m_pt2)".
  void OffSet(const double& dist, const bool& side) override;
  Extent2d GetExtent() const override;
  // new pieces [0, param] and [param, L], or one copy when param lies at an end.
  std::vector<Curve2d*> Split(const double& param) const override;

  Point2d m_pt1;  // parameter 0
  Point2d m_pt2;  // parameter = length
};

}  // namespace GE3D
