// What the linear part of a placement matrix does: move rigidly, scale uniformly or mirror, or distort.
#pragma once

#include "Lib3d/Ge3d/Matrix3d.h"

namespace LIBOPENCASCADE {

// A matrix counts as a similarity when its axes, divided by the cube root of the determinant's magnitude,
// are of unit length and orthogonal within kTolerance; rigid when besides that the scale is 1 within
// kTolerance and the axes are right-handed. Placements of IFC models carry directions written with eight or
// so digits, so their axes are off unit length by about 1e-8.
class MatrixKind {
 public:
  enum Kind { kRigid, kSimilarity, kGeneral };
  static constexpr double kTolerance = 1e-6;

  explicit MatrixKind(const GE3D::Matrix3d& matrix);

  // The upper three rows of the similarity made exact: scale times orthonormal axes (mirrored when the
  // matrix mirrors), the scale exactly 1 for a rigid matrix, and the translation as given. Not for kGeneral.
  void GetSimilarityRows(double rows[3][4]) const;

  Kind m_kind = kGeneral;
  double m_scale = 1.0;      // positive
  bool m_mirror = false;     // the determinant is negative
  double m_axes[3][3] = {};  // [axis][coordinate]: orthonormal axes of a similarity
  double m_translation[3] = {};
};

}  // namespace LIBOPENCASCADE
