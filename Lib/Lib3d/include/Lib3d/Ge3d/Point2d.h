// A position in the plane. The arithmetic is inline and allocation-free.
#pragma once

#include <cmath>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Matrix2d.h"
#include "Lib3d/Ge3d/Object.h"
#include "Lib3d/Ge3d/Tolerance.h"
#include "Lib3d/Ge3d/Vector2d.h"

namespace GE3D {

class Point2d : public Object {
 public:
  constexpr Point2d() : x(0.0), y(0.0) {}
  constexpr Point2d(double x_, double y_) : x(x_), y(y_) {}
  explicit Point2d(CArchive& ar);

  // The vector from other to this.
  Vector2d operator-(const Point2d& other) const { return Vector2d(x - other.x, y - other.y); }
  Point2d operator+(const Vector2d& v) const { return Point2d(x + v.x, y + v.y); }
  Point2d operator-(const Vector2d& v) const { return Point2d(x - v.x, y - v.y); }

  double distanceTo(const Point2d& other) const { return (*this - other).length(); }
  // True when the distance is strictly below the point tolerance.
  bool isEqualTo(const Point2d& other) const { return distanceTo(other) < GTOL::kDefault.GetPtTol(); }
  bool IsNan() const { return !std::isfinite(x) || !std::isfinite(y); }
  // p' = M p in place, without the last row; a NaN point fails "!IsNan()" unchanged.
  Point2d& transformBy(const Matrix2d& mat);
  // The coordinates comma-separated with the given decimals, for example 1.00,2.00.
  CString ToStr(int decimals) const;

  CString Debug() const override;
  void Serialize(CArchive& ar) override;
  std::int32_t GetType() const override { return TypePoint2d; }
  Point2d* Copy() const override { return new Point2d(*this); }
  PSET::PropertySet* GetPset() const override;

  static const Point2d kOrigin;

  double x;
  double y;
};

inline constinit const Point2d Point2d::kOrigin{0.0, 0.0};

inline Point2d& Point2d::transformBy(const Matrix2d& mat) {
  GE3D_ASSERT(!IsNan());
  const auto& m = mat.entry;
  const double tx = m[0][0] * x + m[0][1] * y + m[0][2];
  const double ty = m[1][0] * x + m[1][1] * y + m[1][2];
  x = tx;
  y = ty;
  return *this;
}

}  // namespace GE3D
