// A rectangle in the plane: centre, rotation angle of its width direction, width and height.
#pragma once

#include <vector>

#include "Lib3d/Ge3d/LinearEnt2d.h"

namespace GE3D {

class LineSegments2d;

// The parameter is the arc length from the first corner along the outline: [0, 2w + 2h] upward. The corners
// (-w/2, -h/2), (w/2, -h/2), (w/2, h/2), (-w/2, h/2) are turned counter-clockwise by the angle and moved to
// the centre. Width and height are not required to be positive.
//
// The rectangle carries the closed polyline through its corners, rebuilt whenever the fields change, and
// answers most curve operations by it. Width and height both below the point tolerance leave no polyline:
// building one fails "SanityCheck(pts)".
class Rect2d : public LinearEnt2d {
 public:
  // Stores the four values; no check.
  Rect2d(const Point2d& center, const double& angle, const double& width, const double& height);
  // The axis-parallel rectangle with the opposite corners p1 and p2; no check (callers assert
  // "Rect2d::SanityCheck(p1, p2)" first).
  Rect2d(const Point2d& p1, const Point2d& p2);
  // The rectangle through four corners in order; asserts "SanityCheck(pts2d)". The angle is that of the
  // first side, in [0, 2 pi).
  explicit Rect2d(const std::vector<Point2d>& pts2d);
  explicit Rect2d(CArchive& ar);
  // A copy has its own polyline.
  Rect2d(const Rect2d& other);
  Rect2d& operator=(const Rect2d& other);
  ~Rect2d() override;

  // 0 when the four points, in order, form a rectangle; 1 when there are not exactly four, 3 when two
  // neighbours (the fourth with the first included) lie closer than the point tolerance, 2 when two
  // neighbouring sides are not perpendicular within the scale tolerance.
  static int SanityCheck(const std::vector<Point2d>& pts2d);
  // Two opposite corners span a rectangle: |x| and |y| of p2 - p1 both exceed the scale tolerance.
  static bool SanityCheck(const Point2d& p1, const Point2d& p2);
  // A rectangle can be made of these values: a finite centre and angle, width and height not negative.
  static bool SanityCheck(const Point2d& center, const double& angle, const double& width, const double& height);

  double GetWidth() const { return m_width; }
  double GetHeight() const { return m_height; }
  // The four corners in order.
  std::vector<Point2d> GetCornerPts() const;
  // new: the closed polyline through the corners (the first repeated at the end, coincident neighbours
  // dropped); the caller owns it.
  LineSegments2d* CreateLineSegments() const;
  // The polyline this rectangle answers by.
  const LineSegments2d* GetLineSegments() const { return m_lineSegments; }

  CString Debug() const override;
  void Serialize(CArchive& ar) override;
  std::int32_t GetType() const override { return TypeRect2d; }
  Rect2d* Copy() const override { return new Rect2d(m_center, m_angle, m_width, m_height); }
  PSET::PropertySet* GetPset() const override;

  // Another rectangle with a centre within the point tolerance and angle, width and height each within the
  // scale tolerance (angles compared as numbers: 0 and 2 pi differ).
  bool isEqualTo(const Entity* other) const override;

  ParamDomain GetParamDomain() const override;
  double GetParamByLength(const double& len) const override { return len; }
  std::vector<double> GetParamSegments(const ParamDomain& paramDomain) const override;
  double GetLength() const override;
  bool IsClosed() const override { return true; }
  bool IsPeriodic() const override { return false; }
  // Asserts "IsContainParam(t, BORDER_INCLUDE)": 0.
  double GetCurvature(const double& t) const override;

  Vector2d FirstDerivative(const double& t) const override;
  Vector2d SecondDerivative(const double& t) const override;
  // new: the polyline's sub-curve.
  Curve2d* CreateSubCurve(const ParamDomain& paramInterval) const override;
  double GetParamByPt(const Point2d& pt) const override;
  double GetLengthByPt(const Point2d& pt) const override { return GetParamByPt(pt); }
  Point2d GetPtByParam(const double& param) const override;
  UnitVector2d GetTanByParam(const double& param) const override;
  UnitVector2d GetNormalByParam(const double& param) const override;
  // The four corners and the first again, whatever params holds.
  std::vector<Point2d> GetVectorizedPt(const std::vector<double>& params) const override;
  std::vector<Point2d> GetVectorizedPt() const override { return GetVectorizedPt(std::vector<double>()); }
  // The four corners.
  void GetEndPt(std::vector<Point2d>& pts) const override { pts = GetCornerPts(); }
  void GetMidPt(std::vector<Point2d>& pts) const override;
  void GetQuadPt(std::vector<Point2d>& /*pts*/) const override {}
  void GetPerpPt(const Point2d& pt, std::vector<Point2d>& feet) const override;
  void GetTanPt(const Point2d& /*pt*/, std::vector<Point2d>& /*pts*/) const override {}
  // Asserts "this != ptrOther"; the polyline's intersections (another rectangle through its own polyline).
  void GetIntPt(const Curve2d* ptrOther, std::vector<Point2d>& pts) const override;
  double GetDistanceToRay(const Ray2d& ray, NEARFAR nf) const override;
  bool IsOn(const Point2d& pt) const override;
  // By the parity of ray crossings of the polyline.
  bool IsContain(const Point2d& pt, const int& mode) const override;
  bool IsContain(const Curve2d* other, const int& mode) const override;
  // Asserts "LocalPlacement2d::SanityCheck(mat2d)", then takes the rectangle of the transformed corners.
  void transformBy(const Matrix2d& mat2d) override;
  // Width and height shrink by 2 dist for side true (inwards), grow by it otherwise.
  void OffSet(const double& dist, const bool& side) override;
  Extent2d GetExtent() const override;

  Point2d m_center;
  double m_angle;                  // radians, counter-clockwise from +x, of the width direction
  double m_width;                  // along the width direction
  double m_height;                 // across it
  LineSegments2d* m_lineSegments;  // owned: the closed polyline of the current fields

 private:
  // Replaces the polyline by one built from the current fields.
  void UpdateLineSegments();
};

}  // namespace GE3D
