// The straight line in the plane through an origin along a unit direction: the probe of the planar curves.
#pragma once

#include <vector>

#include "Lib3d/Ge3d/Line2d.h"
#include "Lib3d/Ge3d/LinearEnt2d.h"

namespace GE3D {

class Ray3d;

// Although it is called a ray, every operation treats it as its whole supporting line: the parameter is the
// signed distance from the origin over [-kRayParamLimit, kRayParamLimit] upward, a point behind the origin is
// on it, and its intersections are those of the full line. The point at t is m_pt + t m_dir.
class Ray2d : public LinearEnt2d {
 public:
  // Copies both; no check (the direction is of unit length already).
  Ray2d(const Point2d& pt, const UnitVector2d& dir) : m_pt(pt), m_dir(dir) {}
  // Asserts "!ar.IsStoring()"; the direction is taken as read.
  explicit Ray2d(CArchive& ar);

  // A finite origin and a finite direction of unit length within the scale tolerance.
  static bool SanityCheck(const Point2d& pt, const UnitVector2d& dir);

  // new: the space ray with origin (x, y, 0) along (dx, dy, 0).
  Ray3d* ToRay3d() const;

  CString Debug() const override;
  void Serialize(CArchive& ar) override;
  std::int32_t GetType() const override { return TypeRay2d; }
  Ray2d* Copy() const override { return new Ray2d(m_pt, m_dir); }
  PSET::PropertySet* GetPset() const override;

  // Another ray whose origin lies within the point tolerance and whose direction differs by less than it
  // (an opposite ray is not equal).
  bool isEqualTo(const Entity* other) const override;

  ParamDomain GetParamDomain() const override;
  double GetParamByLength(const double& len) const override { return len; }
  std::vector<double> GetParamSegments(const ParamDomain& paramDomain) const override;
  bool IsClosed() const override { return false; }
  bool IsPeriodic() const override { return false; }
  void Reverse() override;
  double GetCurvature(const double& t) const override;

  Vector2d FirstDerivative(const double& t) const override;
  Vector2d SecondDerivative(const double& t) const override;
  // new: the segment between the points at the interval's two ends.
  Line2d* CreateSubCurve(const ParamDomain& paramInterval) const override;
  // The signed distance from the origin; asserts "IsOn(pt)".
  double GetParamByPt(const Point2d& pt) const override;
  double GetLengthByPt(const Point2d& pt) const override { return GetParamByPt(pt); }
  // Any parameter is evaluated, also one outside the domain.
  Point2d GetPtByParam(const double& param) const override;
  UnitVector2d GetTanByParam(const double& param) const override;
  // The left normal (-dy, dx).
  UnitVector2d GetNormalByParam(const double& param) const override;
  // The two points of GetEndPt whatever params holds.
  std::vector<Point2d> GetVectorizedPt(const std::vector<double>& params) const override;
  std::vector<Point2d> GetVectorizedPt() const override { return GetVectorizedPt(std::vector<double>()); }
  // The points at the two ends of the domain.
  void GetEndPt(std::vector<Point2d>& pts) const override;
  // The origin alone: the ends of the domain lie a trillion units away.
  void GetDefiningPts(std::vector<Point2d>& pts) const override { pts = {m_pt}; }
  // The origin.
  void GetMidPt(std::vector<Point2d>& pts) const override { pts = {m_pt}; }
  void GetQuadPt(std::vector<Point2d>& /*pts*/) const override {}
  // Exactly one foot, on either side of the origin.
  void GetPerpPt(const Point2d& pt, std::vector<Point2d>& feet) const override;
  void GetTanPt(const Point2d& /*pt*/, std::vector<Point2d>& /*pts*/) const override {}
  // The intersections of the supporting line with ptrOther, bounded to ptrOther; see the table in the source.
  void GetIntPt(const Curve2d* ptrOther, std::vector<Point2d>& pts) const override;
  // The distance between two parallel lines, else 0; asserts "nf == NEARFAR_NEAR".
  double GetDistanceToRay(const Ray2d& ray, NEARFAR nf) const override;
  // pt lies within the point tolerance of the supporting line, whichever side of the origin.
  bool IsOn(const Point2d& pt) const override;
  // A ray never contains anything.
  bool IsContain(const Point2d& /*pt*/, const int& /*mode*/) const override { return false; }
  bool IsContain(const Curve2d* /*other*/, const int& /*mode*/) const override { return false; }
  // Asserts "LocalPlacement2d::SanityCheck(mat2d)", then moves the origin and turns the direction.
  void transformBy(const Matrix2d& mat2d) override;
  // Moves the origin by dist to the left of the direction (side true) or to its right; no check.
  void OffSet(const double& dist, const bool& side) override;

  // The bounds of the parameter on both sides of the origin (the same as the space ray's).
  static constexpr double kRayParamLimit = 999999999999.0;

  Point2d m_pt;        // origin, parameter 0
  UnitVector2d m_dir;  // direction of travel
};

}  // namespace GE3D
