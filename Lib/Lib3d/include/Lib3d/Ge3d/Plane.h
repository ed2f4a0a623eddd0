// The unbounded plane in implicit form: unit normal (a, b, c) and offset d, holding the points with
// a x + b y + c z + d = 0.
#pragma once

#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Ge3d/Object.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Ge3d/UnitVector3d.h"

namespace GE3D {

// The plane's origin is -d (a, b, c), the foot of the perpendicular from (0, 0, 0); the operations that
// need a point of the plane use it. A default plane has a zero normal and is not a valid plane.
class Plane : public Object {
 public:
  constexpr Plane() : normal(), d(0.0) {}
  // The plane through the origin of the coordinate system (column 3) perpendicular to its z axis (column 2,
  // taken without renormalising); asserts "SanityCheck(mat3d)" (unit, orthogonal axes).
  explicit Plane(const Matrix3d& mat3d);
  // The plane through three points, its normal by the right-hand rule over a, b, c; asserts
  // "SanityCheck(a, b, c)" (the points are not collinear within the point tolerance).
  Plane(const Point3d& a, const Point3d& b, const Point3d& c);
  // The plane through pt with the given normal, taken as it is.
  Plane(const Point3d& pt, const UnitVector3d& normal_);
  explicit Plane(CArchive& ar);

  // -d (a, b, c).
  Point3d GetOrigin() const { return Point3d::kOrigin + normal * -d; }
  // The foot of the perpendicular from p.
  Point3d GetPerpPt(const Point3d& p) const;
  // The coordinate system at the plane's origin with the arbitrary-axis x and y axes of the normal and the
  // normal as z axis.
  Matrix3d GetMatrix3d() const;
  // The intersection line with other: its direction (normal x other.normal, normalised) and its point
  // nearest to this plane's origin. False, with neither output written, for parallel or coincident planes.
  bool GetIntLine(const Plane& other, Point3d& pt, Vector3d& dir) const;
  // True when p lies within the point tolerance of the plane's origin, or when the direction from the origin
  // to p is perpendicular to the normal within the scale tolerance (so the distance allowed grows with the
  // distance from the origin).
  bool IsOn(const Point3d& p) const;
  // The intersection with the line through p along the unit vector dir; false when they are parallel within
  // the scale tolerance, also when the line lies in the plane.
  bool GetIntPt(const Point3d& p, const UnitVector3d& dir, Point3d& out) const;
  // The intersection with the segment p1-p2 (ends included within the point tolerance). The hit of the
  // segment's line is written to out whenever there is one, also when it lies outside the segment. A zero
  // segment fails "!IsNan()".
  bool GetIntPtWithSegment(const Point3d& p1, const Point3d& p2, Point3d& out) const;

  CString Debug() const override;
  void Serialize(CArchive& ar) override;
  std::int32_t GetType() const override { return TypePlane; }
  Plane* Copy() const override { return new Plane(*this); }
  PSET::PropertySet* GetPset() const override;

  UnitVector3d normal;  // (a, b, c)
  double d;
};

}  // namespace GE3D
