// A free vector in space. The arithmetic is inline and allocation-free: it runs on the mesher's and the
// viewer's hot paths.
#pragma once

#include <cmath>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Ge3d/Object.h"

namespace GE3D {

class Quaternion;

class Vector3d : public Object {
 public:
  constexpr Vector3d() : x(0.0), y(0.0), z(0.0) {}
  constexpr Vector3d(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
  explicit Vector3d(CArchive& ar);

  Vector3d operator*(double s) const { return Vector3d(s * x, s * y, s * z); }
  Vector3d operator-() const { return Vector3d(-x, -y, -z); }
  Vector3d operator+(const Vector3d& other) const { return Vector3d(x + other.x, y + other.y, z + other.z); }
  Vector3d operator-(const Vector3d& other) const { return Vector3d(x - other.x, y - other.y, z - other.z); }

  double dotProduct(const Vector3d& other) const { return x * other.x + y * other.y + z * other.z; }
  // this x other.
  Vector3d crossProduct(const Vector3d& other) const {
    return Vector3d(y * other.z - z * other.y, z * other.x - x * other.z, x * other.y - y * other.x);
  }
  double length() const { return std::sqrt(x * x + y * y + z * z); }
  // Divides by the length in place; a zero or non-finite vector fails "!IsNan()" (and then holds NaN).
  Vector3d& normalize();
  Vector3d normalized() const {
    Vector3d v(*this);
    v.normalize();
    return v;
  }
  // Transforms in place exactly as a point: the translation column is added too, the last row is not used.
  Vector3d& transformBy(const Matrix3d& mat);
  // Turns in place by the angle in radians about the axis through the origin (right-hand rule); a zero
  // axis fails in "normalize".
  Vector3d& rotateBy(double angle, const Vector3d& axis);
  // Turns in place by the rotation of q: the vector part of q (0, v) q^-1, q of any length but zero.
  Vector3d& rotateBy(const Quaternion& q);
  // True when any component is NaN or infinite.
  bool IsNan() const { return !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z); }

  CString Debug() const override;
  void Serialize(CArchive& ar) override;
  std::int32_t GetType() const override { return TypeVector3d; }
  Vector3d* Copy() const override { return new Vector3d(*this); }
  PSET::PropertySet* GetPset() const override;

  static const Vector3d kZero;
  static const Vector3d kXAxis;
  static const Vector3d kYAxis;
  static const Vector3d kZAxis;

  double x;
  double y;
  double z;
};

inline constinit const Vector3d Vector3d::kZero{0.0, 0.0, 0.0};
inline constinit const Vector3d Vector3d::kXAxis{1.0, 0.0, 0.0};
inline constinit const Vector3d Vector3d::kYAxis{0.0, 1.0, 0.0};
inline constinit const Vector3d Vector3d::kZAxis{0.0, 0.0, 1.0};

inline Vector3d operator*(double s, const Vector3d& v) { return v * s; }

inline Vector3d& Vector3d::normalize() {
  const double r = 1.0 / length();
  x *= r;
  y *= r;
  z *= r;
  GE3D_ASSERT(!IsNan());
  return *this;
}

inline Vector3d& Vector3d::transformBy(const Matrix3d& mat) {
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

inline Vector3d& Vector3d::rotateBy(double angle, const Vector3d& axis) {
  const Vector3d k = axis.normalized();
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  const double d = k.dotProduct(*this);
  // Rodrigues: the part along the axis stays, the part across it turns.
  *this = (*this - k * d) * c + k * d + k.crossProduct(*this) * s;
  return *this;
}

}  // namespace GE3D
