// Private helpers shared by the 3x3 and 4x4 matrices: determinant and inverse by cofactors, and the row
// forms of their archive body, dump and property set.
#pragma once

#include <cstdint>

#include "Lib3d/Ge3d/Object.h"
#include "Lib3d/Ge3d/Serialize.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Pset/PropertySet.h"

namespace GE3D::SQUARE {

// The matrix m without row r and column c.
template <int N>
void MinorOf(const double (&m)[N][N], int r, int c, double (&out)[N - 1][N - 1]) {
  for (int i = 0, oi = 0; i < N; ++i) {
    if (i == r) continue;
    for (int j = 0, oj = 0; j < N; ++j) {
      if (j != c) out[oi][oj++] = m[i][j];
    }
    ++oi;
  }
}

// Expansion along the first row; for 4x4 each minor is a sum of six triple products.
template <int N>
double Determinant(const double (&m)[N][N]) {
  if constexpr (N == 1) {
    return m[0][0];
  } else {
    double det = 0.0;
    for (int c = 0; c < N; ++c) {
      double minor[N - 1][N - 1];
      MinorOf<N>(m, 0, c, minor);
      det += (c % 2 == 0 ? 1.0 : -1.0) * m[0][c] * Determinant<N - 1>(minor);
    }
    return det;
  }
}

// The adjugate times the reciprocal of the determinant, computed once. There is no test for a singular
// matrix: its reciprocal is infinite and the entries become infinite or NaN.
template <int N>
void Inverse(const double (&m)[N][N], double (&out)[N][N]) {
  for (int r = 0; r < N; ++r) {
    for (int c = 0; c < N; ++c) {
      double minor[N - 1][N - 1];
      MinorOf<N>(m, r, c, minor);
      out[c][r] = ((r + c) % 2 == 0 ? 1.0 : -1.0) * Determinant<N - 1>(minor);
    }
  }
  double det = 0.0;
  for (int c = 0; c < N; ++c) det += m[0][c] * out[c][0];
  const double reciprocal = 1.0 / det;
  for (auto& row : out)
    for (double& value : row) value *= reciprocal;
}

// this times other.
template <int N>
void Product(const double (&a)[N][N], const double (&b)[N][N], double (&out)[N][N]) {
  for (int i = 0; i < N; ++i) {
    for (int j = 0; j < N; ++j) {
      double sum = 0.0;
      for (int k = 0; k < N; ++k) sum += a[i][k] * b[k][j];
      out[i][j] = sum;
    }
  }
}

template <int N>
void SetIdentity(double (&m)[N][N]) {
  for (int r = 0; r < N; ++r)
    for (int c = 0; c < N; ++c) m[r][c] = r == c ? 1.0 : 0.0;
}

// The version word, then the entries row by row.
template <int N>
void SerializeEntries(CArchive& ar, double (&m)[N][N]) {
  SerializeInt(ar, 0);
  for (auto& row : m)
    for (double& value : row) SerializeDouble(ar, value);
}

// The header "<className>[%d] start", then one indented line per row of "%f" numbers joined by ", ".
template <int N>
CString DumpRows(const wchar_t* className, const void* object, const double (&m)[N][N]) {
  CString text;
  text.Format(L"%s[%d] start\n", className, GetDebugId(object));
  for (const auto& row : m) {
    text += GetIndentStr(1);
    for (int c = 0; c < N; ++c) text.AppendFormat(c == 0 ? L"%f" : L", %f", row[c]);
    text += L"\n";
  }
  return text;
}

// A set with one PropertyReal child per entry, named "[%d][%d]" with row and column, row by row.
template <class EntryAt>
PSET::PropertySet* NewEntrySet(const CString& name, std::uint64_t rows, std::uint64_t cols, EntryAt entryAt) {
  std::vector<PSET::Property*> children;
  for (std::uint64_t r = 0; r < rows; ++r) {
    for (std::uint64_t c = 0; c < cols; ++c) {
      CString childName;
      childName.Format(L"[%d][%d]", r, c);
      children.push_back(new PSET::PropertyReal(nullptr, childName, entryAt(r, c)));
    }
  }
  return new PSET::PropertySet(nullptr, name, std::move(children));
}

}  // namespace GE3D::SQUARE
