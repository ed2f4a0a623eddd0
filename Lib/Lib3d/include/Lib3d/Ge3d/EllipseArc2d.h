// A bounded piece of an ellipse in the plane: the ellipse with a start angle, an end angle and a sense.
#pragma once

#include <vector>

#include "Lib3d/Ge3d/Ellipse2d.h"

namespace GE3D {

// The domain is (m_startAngle, m_endAngle, m_bSense): with sense true the parameter grows from start to end,
// with sense false it falls. Angles are not reduced to a range; construction and Reverse only move the start
// angle by whole turns onto the right side of the end angle. Numeric searches run over the arc's angle range
// taken ascending, whatever the sense.
class EllipseArc2d : public Ellipse2d {
 public:
  // Builds the ellipse part (asserting its axes), moves the start angle by whole turns towards the end
  // (GetNormAngle: start equal to end fails "!_Equal(start, end)"), then asserts
  // "SanityCheck(Org, AxisMajor, AxisMinor, m_startAngle, m_endAngle, bSense)".
  EllipseArc2d(const Point2d& Org, const Vector2d& AxisMajor, const Vector2d& AxisMinor, double startAngle,
               double endAngle, bool bSense);
  // The ellipse part (0, 0), (1, 0), (0, 1) unchecked, then the values as stored; nothing is checked.
  explicit EllipseArc2d(CArchive& ar);

  // The ellipse's check, finite angles, a span of at most 2 pi plus the scale tolerance, and end above start
  // for sense true, below it for sense false.
  static bool SanityCheck(const Point2d& Org, const Vector2d& AxisMajor, const Vector2d& AxisMinor, double startAngle,
                          double endAngle, bool bSense);

  CString Debug() const override;
  // The ellipse's body, then a version word, both angles and the sense (one byte).
  void Serialize(CArchive& ar) override;
  std::int32_t GetType() const override { return TypeEllipseArc2d; }
  EllipseArc2d* Copy() const override { return new EllipseArc2d(*this); }
  // The ellipse's set, then "startAngle", "endAngle" and "Sense" (1 or 0).
  PSET::PropertySet* GetPset() const override;
  // An elliptical arc on the same ellipse with angles within the scale tolerance and the same sense.
  bool isEqualTo(const Entity* other) const override;

  ParamDomain GetParamDomain() const override;
  // The first root of the length from the start minus len (4 segments); asserts "params.size() > 0".
  double GetParamByLength(const double& len) const override;
  double GetLength() const override;
  using Ellipse2d::GetLength;
  // The two end points lie within the point tolerance.
  bool IsClosed() const override;
  bool IsPeriodic() const override { return false; }
  // The same points run the other way: angles exchanged, sense inverted.
  void Reverse() override;
  // Asserts "IsContainParam(t, BORDER_INCLUDE)", then the ellipse's curvature.
  double GetCurvature(const double& t) const override;

  // The ellipse's derivative, negated for sense false; no range check.
  Vector2d FirstDerivative(const double& t) const override;
  // The ellipse's second derivative for either sense; no range check.
  Vector2d SecondDerivative(const double& t) const override;
  // The angle of a point on the ellipse in [-pi, pi] (not moved into the domain); asserts "IsOn(pt)".
  double GetParamByPt(const Point2d& pt) const override;
  // The length from the start to pt along the arc; asserts "IsOn(pt)" and that the point's angle lies in
  // the domain.
  double GetLengthByPt(const Point2d& pt) const override;
  // The normalised derivatives (the tangent follows the sense, the normal does not).
  UnitVector2d GetTanByParam(const double& param) const override;
  UnitVector2d GetNormalByParam(const double& param) const override;
  // The start point, then the end point.
  void GetEndPt(std::vector<Point2d>& pts) const override;
  // The point at the middle angle.
  void GetMidPt(std::vector<Point2d>& pts) const override;
  void GetPerpPt(const Point2d& pt, std::vector<Point2d>& feet) const override;
  void GetTanPt(const Point2d& pt, std::vector<Point2d>& pts) const override;
  // The ellipse's intersections over the arc's range, kept when on the arc.
  void GetIntPt(const Curve2d* ptrOther, std::vector<Point2d>& pts) const override;
  double GetDistanceToRay(const Ray2d& ray, NEARFAR nf) const override;
  // On the ellipse, and the point's angle lies in the domain (ends within the scale tolerance).
  bool IsOn(const Point2d& pt) const override;
  // The ellipse's point test when closed; false for an open arc.
  bool IsContain(const Point2d& pt, const int& mode) const override;
  // Asserts "IsClosed()", then the curve-in-closed-curve test.
  bool IsContain(const Curve2d* other, const int& mode) const override;
  // Not supported: asserts "FALSE" and gives an empty list.
  std::vector<Curve2d*> Split(const double& param) const override;

  // The four axis ends of the whole ellipse, not limited to the arc.
  std::vector<Point2d> GetQuadPts() const override;

  double m_startAngle;  // parameter of the start point, radians
  double m_endAngle;    // parameter of the end point, radians
  bool m_bSense;        // true: growing angle from start to end

 private:
  // Moves t by whole turns into the domain (ends within the scale tolerance); false when no turn does.
  bool ShiftIntoDomain(double& t) const;
};

}  // namespace GE3D
