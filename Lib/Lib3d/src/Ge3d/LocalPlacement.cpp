// The local placements in the plane and in space: their orthonormality tests and object operations.
#include <cmath>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/LocalPlacement2d.h"
#include "Lib3d/Ge3d/LocalPlacement3d.h"
#include "Lib3d/Ge3d/Tolerance.h"
#include "Lib3d/Pset/PropertySet.h"
#include "ValueDump.h"

namespace GE3D {

namespace {

// |length - 1| < tol, false for a NaN length.
bool IsUnitLength(double length, double tol) { return std::fabs(length - 1.0) < tol; }

}  // namespace

// Delegating to the default constructor gives every member a constructed state before Serialize
// reads over it.
LocalPlacement2d::LocalPlacement2d(CArchive& ar) : LocalPlacement2d() {
  GE3D_ASSERT(!ar.IsStoring());
  Serialize(ar);
}

// The columns of the upper-left 2x2 block are the two axes; the translation column and the bottom
// row are not examined. Columns (0.6, 0.8) and (-0.8, 0.6) pass: both lengths are 1 and the dot
// product is -0.48 + 0.48 = 0. A mirrored pair such as (1, 0) and (0, -1) passes as well, since
// handedness is not tested.
bool LocalPlacement2d::SanityCheck(const Matrix2d& mat2d) {
  const auto& m = mat2d.entry;
  const double tol = GTOL::kDefault.GetSclTol();
  if (!IsUnitLength(std::sqrt(m[0][0] * m[0][0] + m[1][0] * m[1][0]), tol)) return false;
  if (!IsUnitLength(std::sqrt(m[0][1] * m[0][1] + m[1][1] * m[1][1]), tol)) return false;
  // Negating the "less than" test, instead of writing >=, makes a NaN product fail.
  if (!(std::fabs(m[0][0] * m[0][1] + m[1][0] * m[1][1]) < tol)) return false;
  return true;
}

CString LocalPlacement2d::Debug() const { return m_origin.Debug() + L" " + m_xAxis.Debug(); }

// One routine serves both directions, so the order here is the archive format: the leading 0, the
// origin, then the x axis.
void LocalPlacement2d::Serialize(CArchive& ar) {
  SerializeInt(ar, 0);
  m_origin.Serialize(ar);
  m_xAxis.Serialize(ar);
}

PSET::PropertySet* LocalPlacement2d::GetPset() const {
  return new PSET::PropertySet(nullptr, GetPsetName<LocalPlacement2d>(), {m_origin.GetPset(), m_xAxis.GetPset()});
}

LocalPlacement3d::LocalPlacement3d(CArchive& ar) : LocalPlacement3d() {
  GE3D_ASSERT(!ar.IsStoring());
  Serialize(ar);
}

// Three unit lengths and the three pairwise dot products establish orthonormal columns. As in the
// plane, a left-handed set of axes passes, and the translation and the last row are ignored.
bool LocalPlacement3d::SanityCheck(const Matrix3d& mat3d) {
  const auto& m = mat3d.entry;
  const double tol = GTOL::kDefault.GetSclTol();
  const auto column = [&m](int c) { return Vector3d(m[0][c], m[1][c], m[2][c]); };
  const Vector3d col0 = column(0);
  const Vector3d col1 = column(1);
  const Vector3d col2 = column(2);
  if (!IsUnitLength(col0.length(), tol)) return false;
  if (!IsUnitLength(col1.length(), tol)) return false;
  if (!IsUnitLength(col2.length(), tol)) return false;
  if (!(std::fabs(col0.dotProduct(col1)) < tol)) return false;
  if (!(std::fabs(col1.dotProduct(col2)) < tol)) return false;
  if (!(std::fabs(col0.dotProduct(col2)) < tol)) return false;
  return true;
}

CString LocalPlacement3d::Debug() const { return m_origin.Debug() + L" " + m_xAxis.Debug() + L" " + m_zAxis.Debug(); }

// Only the x and z axes are stored, with z last; changing this order would make existing archives
// read back wrongly.
void LocalPlacement3d::Serialize(CArchive& ar) {
  SerializeInt(ar, 0);
  m_origin.Serialize(ar);
  m_xAxis.Serialize(ar);
  m_zAxis.Serialize(ar);
}

PSET::PropertySet* LocalPlacement3d::GetPset() const {
  return new PSET::PropertySet(nullptr, GetPsetName<LocalPlacement3d>(),
                               {m_origin.GetPset(), m_xAxis.GetPset(), m_zAxis.GetPset()});
}

}  // namespace GE3D
