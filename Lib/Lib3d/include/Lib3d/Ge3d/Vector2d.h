// A free vector in the plane. The arithmetic is inline and allocation-free.
#pragma once

#include <cmath>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Matrix2d.h"
#include "Lib3d/Ge3d/Object.h"

namespace GE3D {

class Vector2d : public Object {
 public:
  constexpr Vector2d() : x(0.0), y(0.0) {}
  constexpr Vector2d(double x_, double y_) : x(x_), y(y_) {}
  explicit Vector2d(CArchive& ar);

  Vector2d operator*(double s) const { return Vector2d(s * x, s * y); }
  // Scales in place; a result holding NaN or infinity fails "!IsNan()" after the change.
  Vector2d& operator*=(double s);
  Vector2d operator-() const { return Vector2d(-x, -y); }
  Vector2d operator+(const Vector2d& other) const { return Vector2d(x + other.x, y + other.y); }
  Vector2d operator-(const Vector2d& other) const { return Vector2d(x - other.x, y - other.y); }

  double dotProduct(const Vector2d& other) const { return x * other.x + y * other.y; }
  double length() const { return std::sqrt(x * x + y * y); }
  // Divides by the length in place; a zero or non-finite vector fails "!IsNan()" (and then holds NaN).
  Vector2d& normalize();
  Vector2d normalized() const {
    Vector2d v(*this);
    v.normalize();
    return v;
  }
  // The vector turned by +90 degrees: (-y, x).
  Vector2d perpVector() const { return Vector2d(-y, x); }
  // Transforms in place exactly as a point: the translation column is added too.
  Vector2d& transformBy(const Matrix2d& mat);
  bool IsNan() const { return !std::isfinite(x) || !std::isfinite(y); }

  CString Debug() const override;
  void Serialize(CArchive& ar) override;
  std::int32_t GetType() const override { return TypeVector2d; }
  Vector2d* Copy() const override { return new Vector2d(*this); }
  PSET::PropertySet* GetPset() const override;

  static const Vector2d kZero;
  static const Vector2d kXAxis;
  static const Vector2d kYAxis;

  double x;
  double y;
};

inline constinit const Vector2d Vector2d::kZero{0.0, 0.0};
inline constinit const Vector2d Vector2d::kXAxis{1.0, 0.0};
inline constinit const Vector2d Vector2d::kYAxis{0.0, 1.0};

inline Vector2d operator*(double s, const Vector2d& v) { return v * s; }

inline Vector2d& Vector2d::operator*=(double s) {
  x *= s;
  y *= s;
  if (IsNan()) [[unlikely]]
    GE3D_ASSERT_AT(false, L"!IsNan()", L"", L"operator *=");
  return *this;
}

inline Vector2d& Vector2d::normalize() {
  const double r = 1.0 / length();
  x *= r;
  y *= r;
  GE3D_ASSERT(!IsNan());
  return *this;
}

inline Vector2d& Vector2d::transformBy(const Matrix2d& mat) {
  GE3D_ASSERT(!IsNan());
  const auto& m = mat.entry;
  const double tx = m[0][0] * x + m[0][1] * y + m[0][2];
  const double ty = m[1][0] * x + m[1][1] * y + m[1][2];
  x = tx;
  y = ty;
  return *this;
}

}  // namespace GE3D
