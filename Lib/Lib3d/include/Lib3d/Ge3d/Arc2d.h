// The circular arc in the plane: a circle trimmed to the angles from a start to an end angle, run
// counter-clockwise or clockwise.
#pragma once

#include "Lib3d/Ge3d/Circle2d.h"

namespace GE3D {

// The parameter is the circle's angle; the domain runs from m_startAngle to m_endAngle, upwards for a
// counter-clockwise arc (m_bSense true) and downwards for a clockwise one. The angles are kept as given (not
// reduced to [0, 2 pi)) once the start has been moved by whole turns to the right side of the end; an arc
// spans at most one turn. An arc is never periodic, not even a full turn.
class Arc2d : public Circle2d {
 public:
  // Copies the values, moves the start angle by whole turns to the side of the end angle that the sense
  // asks for, then asserts "SanityCheck(m_pt, m_rad, m_startAngle, m_endAngle, m_bSense)".
  Arc2d(const Point2d& pt, const double& rad, const double& startAngle, const double& endAngle, const bool& bSense);
  // Asserts "!ar.IsStoring()" and loads every field; nothing is checked.
  explicit Arc2d(CArchive& ar);

  // Radius and angles finite, the radius not below the point tolerance, at most one turn (plus the scale
  // tolerance), and the end above the start for sense true, below it for sense false. The centre is free.
  static bool SanityCheck(const Point2d& pt, const double& rad, const double& startAngle, const double& endAngle,
                          const bool& bSense);

  // The points at the start and at the end angle, whatever the sense.
  Point2d GetPtAtStartAngle() const;
  Point2d GetPtAtEndAngle() const;

  CString Debug() const override;
  void Serialize(CArchive& ar) override;
  std::int32_t GetType() const override { return TypeArc2d; }
  Arc2d* Copy() const override;
  PSET::PropertySet* GetPset() const override;
  // Another arc with the same centre, radius, angles (as stored) and sense; a plain circle is never equal.
  bool isEqualTo(const Entity* other) const override;

  ParamDomain GetParamDomain() const override { return ParamDomain(m_startAngle, m_endAngle, m_bSense); }
  // The angle len / r along the run from the start, moved by whole turns into the domain (asserted).
  double GetParamByLength(const double& len) const override;
  std::vector<double> GetParamSegments(const ParamDomain& paramDomain) const override;
  double GetLength() const override;
  // A full turn: the end point coincides with the start point.
  bool IsClosed() const override;
  bool IsPeriodic() const override { return false; }
  // The same points run the other way: the angles change places and the sense flips.
  void Reverse() override;
  double GetCurvature(const double& t) const override;

  // Along the run: the circle's derivative, negated for a clockwise arc.
  Vector2d FirstDerivative(const double& t) const override;
  Vector2d SecondDerivative(const double& t) const override;
  // new: an arc of this circle over the sub-domain, with the sub-domain's own sense.
  Arc2d* CreateSubCurve(const ParamDomain& pd) const override;
  // The angle of pt moved into the domain; asserts "IsOn(pt)".
  double GetParamByPt(const Point2d& pt) const override;
  // The arc length along the run from the start point; asserts "IsOn(pt)".
  double GetLengthByPt(const Point2d& pt) const override;
  UnitVector2d GetTanByParam(const double& param) const override;
  // Points to the centre whatever the sense.
  UnitVector2d GetNormalByParam(const double& param) const override;
  std::vector<Point2d> GetVectorizedPt(const std::vector<double>& params) const override;
  // From the start point to the end point, stepped as GetParamSegments.
  std::vector<Point2d> GetVectorizedPt() const override;
  void GetEndPt(std::vector<Point2d>& pts) const override;
  void GetMidPt(std::vector<Point2d>& pts) const override;
  // The circle's feet and tangent points that lie on the arc.
  void GetPerpPt(const Point2d& pt, std::vector<Point2d>& feet) const override;
  void GetTanPt(const Point2d& pt, std::vector<Point2d>& pts) const override;
  // The circle's intersections that lie on the arc.
  void GetIntPt(const Curve2d* ptrOther, std::vector<Point2d>& pts) const override;
  double GetDistanceToRay(const Ray2d& ray, NEARFAR nf) const override;
  // The nearest of the feet on the arc and its two end points (a foot on the far side of the centre is the
  // farthest point of the circle, so the ends count too); the radius from the centre.
  double GetDistanceTo(const Point2d& pt) const override;
  bool IsOn(const Point2d& pt) const override;
  // Only a full turn contains anything; then as the circle.
  bool IsContain(const Point2d& pt, const int& mode) const override;
  // Asserts "IsClosed()".
  bool IsContain(const Curve2d* other, const int& mode) const override;
  // Rigid placements only ("LocalPlacement2d::SanityCheck(mat2d)"): the centre moves, both angles turn by
  // the rotation of the matrix; a mirror maps the arc onto its mirror image, run the other way.
  void transformBy(const Matrix2d& mat2d) override;
  Extent2d GetExtent() const override;
  std::vector<Curve2d*> Split(const double& param) const override;

  // The circle's quadrant points that lie on the arc.
  std::vector<Point2d> GetQuadPts() const override;

  double m_startAngle;  // radians, counter-clockwise from +x
  double m_endAngle;    // radians
  bool m_bSense;        // true: counter-clockwise from start up to end
};

}  // namespace GE3D
