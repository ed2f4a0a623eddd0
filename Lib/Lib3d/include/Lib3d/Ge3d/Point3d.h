// A position in space. The arithmetic is inline and allocation-free: it runs on the mesher's and the
// viewer's hot paths.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Ge3d/Object.h"
#include "Lib3d/Ge3d/Point2d.h"
#include "Lib3d/Ge3d/Tolerance.h"
#include "Lib3d/Ge3d/Vector3d.h"

namespace GE3D {

class Quaternion;

class Point3d : public Object {
 public:
  constexpr Point3d() : x(0.0), y(0.0), z(0.0) {}
  constexpr Point3d(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
  explicit Point3d(CArchive& ar);
  // The centroid of the points: kOrigin plus their sum divided by their count; asserts "pts.size() > 0".
  explicit Point3d(const std::vector<Point3d>& pts);

  // The vector from other to this.
  Vector3d operator-(const Point3d& other) const { return Vector3d(x - other.x, y - other.y, z - other.z); }
  Point3d operator+(const Vector3d& v) const { return Point3d(x + v.x, y + v.y, z + v.z); }
  Point3d operator-(const Vector3d& v) const { return Point3d(x - v.x, y - v.y, z - v.z); }

  double distanceTo(const Point3d& other) const { return (*this - other).length(); }
  // True when the distance is strictly below the point tolerance.
  bool isEqualTo(const Point3d& other) const { return distanceTo(other) < GTOL::kDefault.GetPtTol(); }
  // True when any coordinate is NaN or infinite.
  bool IsNan() const { return !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z); }
  // p' = M p in place, without the last row; a NaN point fails "!IsNan()" unchanged.
  Point3d& transformBy(const Matrix3d& mat);
  // Turns in place by the angle in radians about the line through the origin along the axis.
  Point3d& rotateBy(double angle, const Vector3d& axis);
  // Turns in place about the origin by the rotation of q, as Vector3d::rotateBy does.
  Point3d& rotateBy(const Quaternion& q);
  // The index of the point of pts nearest to this one, the lowest index on a tie; asserts
  // "pts.size() > 0".
  std::size_t GetNearestPt(const std::vector<Point3d>& pts) const;
  // The coordinates comma-separated with the given decimals, for example 1.000,-2.500,0.000.
  CString ToStr(int decimals) const;

  CString Debug() const override;
  void Serialize(CArchive& ar) override;
  std::int32_t GetType() const override { return TypePoint3d; }
  Point3d* Copy() const override { return new Point3d(*this); }
  PSET::PropertySet* GetPset() const override;

  static const Point3d kOrigin;

  double x;
  double y;
  double z;
};

inline constinit const Point3d Point3d::kOrigin{0.0, 0.0, 0.0};

inline Point3d& Point3d::transformBy(const Matrix3d& mat) {
  GE3D_ASSERT(!IsNan());
  const auto& m = mat.entry;
  const double tx = m[0][0] * x + m[0][1] * y + m[0][2] * z + m[0][3];
  const double ty = m[1][0] * x + m[1][1] * y + m[1][2] * z + m[1][3];
  const double tz = m[2][0] * x + m[2][1] * y + m[2][2] * z + m[2][3];
  x = tx;
  y = ty;
  z = tz;
  return *this;
}

inline Point3d& Point3d::rotateBy(double angle, const Vector3d& axis) {
  Vector3d v = *this - kOrigin;
  v.rotateBy(angle, axis);
  *this = kOrigin + v;
  GE3D_ASSERT(!IsNan());
  return *this;
}

// The x and y of each point, in order; throws GE3D::Exception "The z component of the point is not zero."
// when a z is not within the scale tolerance of 0.
std::vector<Point2d> ConvertPts3dTo2d(const std::vector<Point3d>& pts);

}  // namespace GE3D
