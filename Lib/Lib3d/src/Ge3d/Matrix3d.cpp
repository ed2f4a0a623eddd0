// The 4x4 transform: products, determinant and inverse, coordinate systems, and its text and OpenGL forms.
#include "Lib3d/Ge3d/Matrix3d.h"

#include <cmath>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Matrix2d.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Ge3d/Tolerance.h"
#include "Lib3d/Ge3d/Vector3d.h"
#include "SquareMatrix.h"

namespace GE3D {

// The planar translation sits in column 2 and has to move to column 3, because column 2 of the 4x4
// form is the z axis. Entries not assigned here keep what the default constructor gave them.
Matrix3d::Matrix3d(const Matrix2d& a) : Matrix3d() {
  entry[0][0] = a.entry[0][0];
  entry[0][1] = a.entry[0][1];
  entry[1][0] = a.entry[1][0];
  entry[1][1] = a.entry[1][1];
  entry[0][3] = a.entry[0][2];
  entry[1][3] = a.entry[1][2];
}

Matrix3d::Matrix3d(CArchive& ar) : Matrix3d() {
  GE3D_ASSERT(!ar.IsStoring());
  Serialize(ar);
}

Matrix3d& Matrix3d::setToIdentity() {
  SQUARE::SetIdentity(entry);
  return *this;
}

Matrix3d Matrix3d::operator*(const Matrix3d& other) const {
  Matrix3d result;
  SQUARE::Product(entry, other.entry, result.entry);
  return result;
}

// The other matrix is multiplied on the right, so for column vectors it takes effect before this
// one. The product is complete before the assignment, which makes m *= m valid.
Matrix3d& Matrix3d::operator*=(const Matrix3d& other) {
  *this = *this * other;
  return *this;
}

double Matrix3d::determinant() const { return SQUARE::Determinant(entry); }

Matrix3d Matrix3d::inverse() const {
  Matrix3d result;
  SQUARE::Inverse(entry, result.entry);
  return result;
}

// The same absolute tolerance applies to axis entries and translations alike, whatever their size.
// The negated comparison makes any NaN entry unequal, so a matrix holding one is not even equal to
// itself.
bool Matrix3d::isEqualTo(const Matrix3d& other) const {
  const double tol = GTOL::kDefault.GetSclTol();
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (!(std::fabs(entry[r][c] - other.entry[r][c]) < tol)) return false;
  return true;
}

// Infinite entries count too: the test is for anything that is not finite.
bool Matrix3d::IsNan() const {
  for (const auto& row : entry)
    for (const double value : row)
      if (!std::isfinite(value)) return true;
  return false;
}

// All sixteen entries are written, so the earlier content does not matter and no reset to identity
// is needed. The axes are neither normalized nor checked.
Matrix3d& Matrix3d::setCoordSystem(const Point3d& origin, const Vector3d& xAxis, const Vector3d& yAxis,
                                   const Vector3d& zAxis) {
  const Vector3d* axes[3] = {&xAxis, &yAxis, &zAxis};
  for (int c = 0; c < 3; ++c) {
    entry[0][c] = axes[c]->x;
    entry[1][c] = axes[c]->y;
    entry[2][c] = axes[c]->z;
    entry[3][c] = 0.0;
  }
  entry[0][3] = origin.x;
  entry[1][3] = origin.y;
  entry[2][3] = origin.z;
  entry[3][3] = 1.0;
  return *this;
}

// The inverse reading of setCoordSystem: columns 0 to 2 are the axes and column 3 the origin. The
// bottom row is not looked at.
void Matrix3d::getCoordSystem(Point3d& origin, Vector3d& xAxis, Vector3d& yAxis, Vector3d& zAxis) const {
  origin = getOrigin();
  Vector3d* axes[3] = {&xAxis, &yAxis, &zAxis};
  for (int c = 0; c < 3; ++c) *axes[c] = Vector3d(entry[0][c], entry[1][c], entry[2][c]);
}

Matrix3d& Matrix3d::setOrigin(const Point3d& point) {
  entry[0][3] = point.x;
  entry[1][3] = point.y;
  entry[2][3] = point.z;
  return *this;
}

Point3d Matrix3d::getOrigin() const { return Point3d(entry[0][3], entry[1][3], entry[2][3]); }

Vector3d Matrix3d::getZAxis() const { return Vector3d(entry[0][2], entry[1][2], entry[2][2]); }

// OpenGL expects the entries column by column, so the row-major table is transposed on the way
// out: the translation entry[0][3] lands in out[12]. Narrowing to float drops digits of large
// coordinates.
void Matrix3d::getGLMatrix(float out[16]) const {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) out[c * 4 + r] = static_cast<float>(entry[r][c]);
}

CString Matrix3d::ToStr(int decimals) const { return NumbersToStr(&entry[0][0], 16, decimals); }

// Values are taken row by row, as ToStr writes them: value 7 goes to entry[1][3]. The count is
// tested before anything is assigned, so a wrong count leaves the matrix unchanged. A piece
// without a number still counts, as 0.0.
int Matrix3d::Parse(const CString& text) {
  const std::vector<double> values = ParseDoubles(text);
  if (values.size() != 16) return POINT_PARSE_ERR_COUNT;
  for (int i = 0; i < 16; ++i) entry[i / 4][i % 4] = values[static_cast<std::size_t>(i)];
  return POINT_PARSE_OK;
}

CString Matrix3d::Debug() const { return SQUARE::DumpRows(L"Matrix3d", this, entry); }

void Matrix3d::Serialize(CArchive& ar) { SQUARE::SerializeEntries(ar, entry); }

PSET::PropertySet* Matrix3d::GetPset() const {
  return SQUARE::NewEntrySet(GetPsetName<Matrix3d>(), 4, 4, [this](auto r, auto c) { return entry[r][c]; });
}

}  // namespace GE3D
