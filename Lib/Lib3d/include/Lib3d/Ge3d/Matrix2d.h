// The 3x3 planar transform: entries row by row, columns 0 and 1 the x and y axes, column 2 the origin;
// points transform as column vectors.
#pragma once

#include "Lib3d/Ge3d/Object.h"

namespace GE3D {

class Point2d;
class UnitVector2d;

class Matrix2d : public Object {
 public:
  // The identity.
  constexpr Matrix2d() : entry{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}} {}
  explicit Matrix2d(CArchive& ar);

  Matrix2d& setToIdentity();
  // this times other.
  Matrix2d operator*(const Matrix2d& other) const;
  double determinant() const;
  // The adjugate divided by the determinant; a singular matrix gives infinite or NaN entries.
  Matrix2d inverse() const;
  // The identity with column 0 = xAxis, column 1 = yAxis, column 2 = origin.
  Matrix2d& setCoordSystem(const Point2d& origin, const UnitVector2d& xAxis, const UnitVector2d& yAxis);
  // Counter-clockwise rotation by the angle in radians about the origin.
  Matrix2d& setToRotation(double angle);
  // The 9 entries in row order, comma-separated with the given decimals.
  CString ToStr(int decimals) const;

  CString Debug() const override;
  void Serialize(CArchive& ar) override;
  std::int32_t GetType() const override { return TypeMatrix2d; }
  Matrix2d* Copy() const override { return new Matrix2d(*this); }
  PSET::PropertySet* GetPset() const override;

  static const Matrix2d kIdentity;

  double entry[3][3];  // [row][column]
};

inline constinit const Matrix2d Matrix2d::kIdentity{};

}  // namespace GE3D
