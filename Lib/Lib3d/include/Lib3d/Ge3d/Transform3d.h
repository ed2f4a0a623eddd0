// Rigid transform with a homogeneous weight, stored as a position, a rotation quaternion and a scale.
#pragma once

#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Ge3d/Object.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Ge3d/Quaternion.h"

namespace GE3D {

// The matrix form of a transform has the rotation of m_q in its upper-left 3x3 block, pt in rows 0 to 2 of
// column 3 and m_fScale in element [3][3], the rest of row 3 being 0: the scale is the homogeneous weight of
// the matrix, not a factor on the rotation.
class Transform3d : public Object {
 public:
  // Position (0, 0, 0), no rotation, scale 1.
  Transform3d();
  // Reads the three places of the matrix form, then asserts "SanityCheck(mat3d)" (the axes of the matrix
  // are unit and orthogonal); the members are already set when the check fails.
  explicit Transform3d(const Matrix3d& mat3d);
  explicit Transform3d(CArchive& ar);

  // The matrix form.
  Matrix3d getMatrix3d() const;

  CString Debug() const override;
  void Serialize(CArchive& ar) override;
  std::int32_t GetType() const override { return TypeTransform3d; }
  Transform3d* Copy() const override { return new Transform3d(*this); }
  PSET::PropertySet* GetPset() const override;

  Point3d pt;       // position
  Quaternion m_q;   // rotation
  double m_fScale;  // homogeneous weight, 1.0 by default
};

}  // namespace GE3D
