// The 4x4 homogeneous transform: entries row by row, columns 0, 1 and 2 the x, y and z axes of a coordinate
// system and column 3 its origin; points transform as column vectors, p' = M p.
#pragma once

#include "Lib3d/Ge3d/NumberText.h"
#include "Lib3d/Ge3d/Object.h"

namespace GE3D {

class Matrix2d;
class Point3d;
class Vector3d;

class Matrix3d : public Object {
 public:
  // The identity.
  constexpr Matrix3d()
      : entry{{1.0, 0.0, 0.0, 0.0}, {0.0, 1.0, 0.0, 0.0}, {0.0, 0.0, 1.0, 0.0}, {0.0, 0.0, 0.0, 1.0}} {}
  // The planar transform lifted into space: its axes and translation in the x-y plane, z left alone.
  explicit Matrix3d(const Matrix2d& a);
  explicit Matrix3d(CArchive& ar);

  Matrix3d& setToIdentity();
  // this times other (other applied first).
  Matrix3d operator*(const Matrix3d& other) const;
  Matrix3d& operator*=(const Matrix3d& other);
  double determinant() const;
  // The adjugate divided by the determinant; a singular matrix gives infinite or NaN entries (see IsNan).
  Matrix3d inverse() const;
  // True when every entry differs from the other's by strictly less than the scale tolerance.
  bool isEqualTo(const Matrix3d& other) const;
  // True when any entry is NaN or infinite.
  bool IsNan() const;

  // Columns 0 to 2 = the axes as given (not normalised or tested), column 3 = origin, last row 0, 0, 0, 1.
  Matrix3d& setCoordSystem(const Point3d& origin, const Vector3d& xAxis, const Vector3d& yAxis, const Vector3d& zAxis);
  // The origin from column 3 and the axes from columns 0 to 2, as stored.
  void getCoordSystem(Point3d& origin, Vector3d& xAxis, Vector3d& yAxis, Vector3d& zAxis) const;
  Matrix3d& setOrigin(const Point3d& point);
  Point3d getOrigin() const;
  Vector3d getZAxis() const;

  // The 16 entries as floats in column-major order, the layout OpenGL expects.
  void getGLMatrix(float out[16]) const;
  // The 16 entries in row order, comma-separated with the given decimals.
  CString ToStr(int decimals) const;
  // Reads exactly 16 comma-separated numbers in row order: POINT_PARSE_OK, or POINT_PARSE_ERR_COUNT with
  // the matrix unchanged.
  int Parse(const CString& text);

  CString Debug() const override;
  void Serialize(CArchive& ar) override;
  std::int32_t GetType() const override { return TypeMatrix3d; }
  Matrix3d* Copy() const override { return new Matrix3d(*this); }
  PSET::PropertySet* GetPset() const override;

  static const Matrix3d kIdentity;

  double entry[4][4];  // [row][column]
};

inline constinit const Matrix3d Matrix3d::kIdentity{};

}  // namespace GE3D
