// The rotation value of the geometry core: a quaternion (w, x, y, z), with its product, inverse, rotation
// matrix and spherical interpolation.
#pragma once

#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Ge3d/Object.h"
#include "Lib3d/Ge3d/UnitVector3d.h"

namespace GE3D {

// The constructors make unit quaternions; the product, inverse and slerp do not renormalise, and
// getMatrix3d normalises the columns of its matrix instead.
class Quaternion : public Object {
 public:
  // No rotation: (1, 0, 0, 0).
  constexpr Quaternion() : w(1.0), x(0.0), y(0.0), z(0.0) {}
  constexpr Quaternion(double w_, double x_, double y_, double z_) : w(w_), x(x_), y(y_), z(z_) {}
  // The rotation by angle (radians, right-handed) about the unit axis.
  Quaternion(double angle, const UnitVector3d& axis);
  // The rotation of the upper-left 3x3 block of mat (GetQuaternionFromRotation); nothing else is read and
  // the block is not validated.
  explicit Quaternion(const Matrix3d& mat);
  explicit Quaternion(CArchive& ar);

  // Hamilton product in place: this = this * o.
  Quaternion& operator*=(const Quaternion& o);
  // (w, -x, -y, -z) divided by the squared norm; the zero quaternion gives non-finite components.
  Quaternion inverse() const;
  // The rotation matrix, its columns normalised; a zero column fails "!IsNan()" in normalize.
  Matrix3d getMatrix3d() const;

  CString Debug() const override;
  void Serialize(CArchive& ar) override;
  std::int32_t GetType() const override { return TypeQuaternion; }
  Quaternion* Copy() const override { return new Quaternion(*this); }
  PSET::PropertySet* GetPset() const override;

  double w;  // cos(angle/2)
  double x;  // sin(angle/2) times the unit axis
  double y;
  double z;
};

// Spherical interpolation from q1 (t = 0) to q2 (t = 1). Equal quaternions (|dot| >= 1) give q1, nearly
// equal ones the average; the sign of the dot product is not corrected and the result is not renormalised.
// Asserts "!Common::IsNan(halfTheta)".
Quaternion slerp(const Quaternion& q1, const Quaternion& q2, double t);

// The unit quaternion (w, x, y, z) of the rotation matrix with entries m00 ... m22 (row, column). The largest
// of the four components keeps its positive sign and decides the signs of the others.
void GetQuaternionFromRotation(double& w, double& x, double& y, double& z, const double& m00, const double& m01,
                               const double& m02, const double& m10, const double& m11, const double& m12,
                               const double& m20, const double& m21, const double& m22);

}  // namespace GE3D
