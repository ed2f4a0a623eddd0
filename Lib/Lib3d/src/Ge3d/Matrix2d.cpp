// The 3x3 planar transform: product, inverse, coordinate systems, rotation and its text form.
#include "Ge3d/Matrix2d.h"

#include <cmath>

#include "Ge3d/Assert.h"
#include "Ge3d/NumberText.h"
#include "Ge3d/Point2d.h"
#include "Ge3d/UnitVector2d.h"
#include "Pset/PropertyKinds.h"
#include "Pset/PropertySet.h"
#include "ValueDump.h"

namespace GE3D {

namespace {

// The determinant of the 2x2 minor of m without row r and column c.
double Minor(const double (&m)[3][3], int r, int c) {
  const int r0 = r == 0 ? 1 : 0;
  const int r1 = r == 2 ? 1 : 2;
  const int c0 = c == 0 ? 1 : 0;
  const int c1 = c == 2 ? 1 : 2;
  return m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0];
}

double Cofactor(const double (&m)[3][3], int r, int c) { return ((r + c) % 2 == 0 ? 1.0 : -1.0) * Minor(m, r, c); }

}  // namespace

Matrix2d::Matrix2d(CArchive& ar) : Matrix2d() {
  GE3D_ASSERT(!ar.IsStoring());
  Serialize(ar);
}

Matrix2d& Matrix2d::setToIdentity() {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) entry[r][c] = r == c ? 1.0 : 0.0;
  return *this;
}

Matrix2d Matrix2d::operator*(const Matrix2d& other) const {
  Matrix2d result;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      double sum = 0.0;
      for (int k = 0; k < 3; ++k) sum += entry[i][k] * other.entry[k][j];
      result.entry[i][j] = sum;
    }
  }
  return result;
}

double Matrix2d::determinant() const {
  double det = 0.0;
  for (int c = 0; c < 3; ++c) det += entry[0][c] * Cofactor(entry, 0, c);
  return det;
}

Matrix2d Matrix2d::inverse() const {
  Matrix2d adjugate;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) adjugate.entry[c][r] = Cofactor(entry, r, c);
  double det = 0.0;
  for (int c = 0; c < 3; ++c) det += entry[0][c] * adjugate.entry[c][0];
  const double r = 1.0 / det;
  for (auto& row : adjugate.entry)
    for (double& value : row) value *= r;
  return adjugate;
}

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

CString Matrix2d::ToStr(int decimals) const { return NumbersToStr(&entry[0][0], 9, decimals); }

CString Matrix2d::Debug() const {
  CString text;
  text.Format(L"Matrix2d[%d] start\n", GetDebugId(this));
  for (const auto& row : entry) {
    text += GetIndentStr(1);
    text.AppendFormat(L"%f, %f, %f\n", row[0], row[1], row[2]);
  }
  return text;
}

void Matrix2d::Serialize(CArchive& ar) {
  SerializeInt(ar, 0);
  for (auto& row : entry)
    for (double& value : row) SerializeDouble(ar, value);
}

PSET::PropertySet* Matrix2d::GetPset() const {
  std::vector<PSET::Property*> children;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      CString name;
      name.Format(L"[%d][%d]", r, c);
      children.push_back(new PSET::PropertyReal(nullptr, name, entry[r][c]));
    }
  }
  return new PSET::PropertySet(nullptr, GetPsetName<Matrix2d>(), std::move(children));
}

}  // namespace GE3D
