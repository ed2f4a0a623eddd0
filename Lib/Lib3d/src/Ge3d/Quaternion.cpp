// Quaternions: construction from an angle and axis or a rotation matrix, product, inverse, rotation
// matrix, spherical interpolation, and the rotation of points and vectors by a quaternion.
#include "Lib3d/Ge3d/Quaternion.h"

#include <cmath>
#include <cstdio>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Common.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Pset/PropertySet.h"
#include "ValueDump.h"

namespace GE3D {

namespace {

// Describes rotations by quaternions with scalar part w and vector part (x, y, z), and converts
// them from and to an angle with axis or a matrix. Products apply the right factor first, and
// rotateBy uses that to turn vectors and points. Sgn counts zero as positive, so multiplying by it
// changes only a sign and never wipes out a component.
double Sgn(double v) { return v >= 0.0 ? 1.0 : -1.0; }

}  // namespace

// Half the angle is used because the quaternion acts from both sides in rotateBy. A quarter turn
// about z gives w = z = 0.7071 and x = y = 0.
Quaternion::Quaternion(double angle, const UnitVector3d& axis) {
  const double s = std::sin(angle / 2.0);
  w = std::cos(angle / 2.0);
  x = s * axis.x;
  y = s * axis.y;
  z = s * axis.z;
}

Quaternion::Quaternion(const Matrix3d& mat) {
  const auto& m = mat.entry;
  GetQuaternionFromRotation(w, x, y, z, m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2], m[2][0], m[2][1],
                            m[2][2]);
}

Quaternion::Quaternion(CArchive& ar) : Quaternion() {
  GE3D_ASSERT(!ar.IsStoring());
  Serialize(ar);
}

Quaternion& Quaternion::operator*=(const Quaternion& o) {
  // All four results are computed before any member changes, since each needs the old values; this
  // also makes q *= q work.
  const double nw = w * o.w - x * o.x - y * o.y - z * o.z;
  const double nx = w * o.x + x * o.w + y * o.z - z * o.y;
  const double ny = w * o.y - x * o.z + y * o.w + z * o.x;
  const double nz = w * o.z + x * o.y - y * o.x + z * o.w;
  w = nw;
  x = nx;
  y = ny;
  z = nz;
  return *this;
}

// Dividing by the squared length makes this correct for any non-zero quaternion; at unit length it
// is just the conjugate.
Quaternion Quaternion::inverse() const {
  const double n2 = w * w + x * x + y * y + z * z;
  return Quaternion(w / n2, -x / n2, -y / n2, -z / n2);
}

// The three vectors are the images of the coordinate axes. The formulas assume unit length, and
// normalising them removes small scale errors.
Matrix3d Quaternion::getMatrix3d() const {
  Vector3d xAxis(1.0 - 2.0 * (y * y + z * z), 2.0 * (x * y + w * z), 2.0 * (x * z - w * y));
  Vector3d yAxis(2.0 * (x * y - w * z), 1.0 - 2.0 * (x * x + z * z), 2.0 * (y * z + w * x));
  Vector3d zAxis(2.0 * (x * z + w * y), 2.0 * (y * z - w * x), 1.0 - 2.0 * (x * x + y * y));
  xAxis.normalize();
  yAxis.normalize();
  zAxis.normalize();
  Matrix3d mat;
  mat.setCoordSystem(Point3d::kOrigin, xAxis, yAxis, zAxis);
  return mat;
}

CString Quaternion::Debug() const {
  CString text;
  text.Format(L"Quaternion[%d] start\n%s", GetDebugId(this), GetIndentStr(1));
  text.AppendFormat(L"%f, %f, %f, %f\n", w, x, y, z);
  return text;
}

void Quaternion::Serialize(CArchive& ar) { SerializeDoubles(ar, {&w, &x, &y, &z}); }

PSET::PropertySet* Quaternion::GetPset() const {
  return PSET::NewRealSet(GetPsetName<Quaternion>(), {{L"w", w}, {L"x", x}, {L"y", y}, {L"z", z}});
}

Quaternion slerp(const Quaternion& q1, const Quaternion& q2, double t) {
  const double d = q1.w * q2.w + q1.x * q2.x + q1.y * q2.y + q1.z * q2.z;
  // Leaves before acos would get an argument beyond its range and before s could become zero.
  if (std::fabs(d) >= 1.0) return q1;
  const double halfTheta = std::acos(d);
  GE3D_ASSERT(!Common::IsNan(halfTheta));
  const double s = std::sqrt(1.0 - d * d);
  double ra = 0.5;
  double rb = 0.5;
  // With a very small s the division would be unstable, so both weights stay at 0.5 whatever t is.
  // Otherwise, d = 0 and t = 0.5 give 0.7071 for each weight.
  if (!(std::fabs(s) < 0.001)) {
    ra = std::sin((1.0 - t) * halfTheta) / s;
    rb = std::sin(t * halfTheta) / s;
  }
  return Quaternion(q1.w * ra + q2.w * rb, q1.x * ra + q2.x * rb, q1.y * ra + q2.y * rb, q1.z * ra + q2.z * rb);
}

void GetQuaternionFromRotation(double& w, double& x, double& y, double& z, const double& m00, const double& m01,
                               const double& m02, const double& m10, const double& m11, const double& m12,
                               const double& m20, const double& m21, const double& m22) {
  // The diagonal yields the squares of the four components. The identity matrix gives 1, 0, 0, 0.
  double c[4] = {(1.0 + m00 + m11 + m22) / 4.0, (1.0 + m00 - m11 - m22) / 4.0, (1.0 - m00 + m11 - m22) / 4.0,
                 (1.0 - m00 - m11 + m22) / 4.0};
  for (double& v : c) {
    // Rounding can push a square slightly below zero, which would make the root not a number.
    if (v < 0.0) v = 0.0;
    v = std::sqrt(v);
  }
  w = c[0];
  x = c[1];
  y = c[2];
  z = c[3];
  // The largest component is the most accurate; it keeps its sign and fixes the signs of the others.
  if (w >= x && w >= y && w >= z) {
    // For a rotation matrix m21 - m12 equals 4wx, so with w positive its sign is the sign of x.
    // The other branches use such products in the same way.
    x *= Sgn(m21 - m12);
    y *= Sgn(m02 - m20);
    z *= Sgn(m10 - m01);
  } else if (x >= w && x >= y && x >= z) {
    w *= Sgn(m21 - m12);
    y *= Sgn(m10 + m01);
    z *= Sgn(m02 + m20);
  } else if (y >= w && y >= x && y >= z) {
    w *= Sgn(m02 - m20);
    x *= Sgn(m10 + m01);
    z *= Sgn(m12 + m21);
  } else if (z >= w && z >= x && z >= y) {
    w *= Sgn(m10 - m01);
    x *= Sgn(m02 + m20);
    y *= Sgn(m12 + m21);
  } else {
    // Only an entry that is not a number gets here.
    std::fputs("coding error\n", stdout);
  }
  const double norm = std::sqrt(w * w + x * x + y * y + z * z);
  w /= norm;
  x /= norm;
  y /= norm;
  z /= norm;
}

Vector3d& Vector3d::rotateBy(const Quaternion& q) {
  // The vector part of q (0, v) q^-1; q need not be of unit length.
  Quaternion r = q;
  r *= Quaternion(0.0, x, y, z);
  // The inverse is taken from q, as r already holds a product. Lengths cancel: a q of length 2
  // contributes 2 and then 1/2.
  r *= q.inverse();
  x = r.x;
  y = r.y;
  z = r.z;
  return *this;
}

// Turns the point about the origin by treating its coordinates as a vector.
Point3d& Point3d::rotateBy(const Quaternion& q) {
  Vector3d v(x, y, z);
  v.rotateBy(q);
  x = v.x;
  y = v.y;
  z = v.z;
  return *this;
}

}  // namespace GE3D
