// The 3x3 planar transform: product, inverse, coordinate systems, rotation and its text form.
#include "Lib3d/Ge3d/Matrix2d.h"

#include <cmath>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/NumberText.h"
#include "Lib3d/Ge3d/Point2d.h"
#include "Lib3d/Ge3d/UnitVector2d.h"
#include "SquareMatrix.h"

namespace GE3D {

Matrix2d::Matrix2d(CArchive& ar) : Matrix2d() {
  GE3D_ASSERT(!ar.IsStoring());
  Serialize(ar);
}

Matrix2d& Matrix2d::setToIdentity() {
  SQUARE::SetIdentity(entry);
  return *this;
}

Matrix2d Matrix2d::operator*(const Matrix2d& other) const {
  // The product is written to a separate matrix, so neither operand changes while it is still
  // being read and m * m works.
  Matrix2d result;
  SQUARE::Product(entry, other.entry, result.entry);
  return result;
}

double Matrix2d::determinant() const { return SQUARE::Determinant(entry); }

Matrix2d Matrix2d::inverse() const {
  Matrix2d result;
  SQUARE::Inverse(entry, result.entry);
  return result;
}

// The x axis becomes column 0, the y axis column 1 and the origin column 2, while the bottom row
// stays 0 0 1 from the identity. The axes are taken as given: nothing here checks that they are
// perpendicular.
Matrix2d& Matrix2d::setCoordSystem(const Point2d& origin, const UnitVector2d& xAxis, const UnitVector2d& yAxis) {
  setToIdentity();
  entry[0][0] = xAxis.x;
  entry[1][0] = xAxis.y;
  entry[0][1] = yAxis.x;
  entry[1][1] = yAxis.y;
  entry[0][2] = origin.x;
  entry[1][2] = origin.y;
  return *this;
}

// The angle is in radians and turns counter-clockwise for column vectors: with pi/2, c is about 0
// and s is 1, so (1, 0) goes to (0, 1). Whatever the matrix held before is discarded, including
// its translation.
Matrix2d& Matrix2d::setToRotation(double angle) {
  // About the origin, so the translations before and after the turn vanish.
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  setToIdentity();
  entry[0][0] = c;
  entry[0][1] = -s;
  entry[1][0] = s;
  entry[1][1] = c;
  return *this;
}

// The nine entries are passed as one run from the first, so the text lists them row by row.
CString Matrix2d::ToStr(int decimals) const { return NumbersToStr(&entry[0][0], 9, decimals); }

CString Matrix2d::Debug() const { return SQUARE::DumpRows(L"Matrix2d", this, entry); }

void Matrix2d::Serialize(CArchive& ar) { SQUARE::SerializeEntries(ar, entry); }

PSET::PropertySet* Matrix2d::GetPset() const {
  return SQUARE::NewEntrySet(GetPsetName<Matrix2d>(), 3, 3, [this](auto r, auto c) { return entry[r][c]; });
}

}  // namespace GE3D
