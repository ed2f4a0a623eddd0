// The classification of placement matrices into rigid motions, similarities and general affine maps.
#include "MatrixKind.h"

#include <cmath>

namespace LIBOPENCASCADE {

namespace {

double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void Normalize(double a[3]) {
  const double length = std::sqrt(Dot(a, a));
  for (int k = 0; k < 3; ++k) a[k] /= length;
}

}  // namespace

MatrixKind::MatrixKind(const GE3D::Matrix3d& matrix) {
  const auto& e = matrix.entry;
  for (int i = 0; i < 3; ++i) m_translation[i] = e[i][3];
  double axes[3][3];
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) axes[j][i] = e[i][j];
  const double det = axes[0][0] * (axes[1][1] * axes[2][2] - axes[1][2] * axes[2][1]) -
                     axes[1][0] * (axes[0][1] * axes[2][2] - axes[0][2] * axes[2][1]) +
                     axes[2][0] * (axes[0][1] * axes[1][2] - axes[0][2] * axes[1][1]);
  if (!std::isfinite(det) || det == 0.0) return;
  const double scale = std::cbrt(std::fabs(det));
  for (auto& axis : axes)
    for (double& c : axis) c /= scale;
  // The Gram matrix of the scaled axes must be the identity within the tolerance.
  for (int a = 0; a < 3; ++a) {
    for (int b = a; b < 3; ++b) {
      const double expected = a == b ? 1.0 : 0.0;
      if (!(std::fabs(Dot(axes[a], axes[b]) - expected) <= kTolerance)) return;
    }
  }
  m_scale = scale;
  m_mirror = det < 0.0;
  // Gram-Schmidt, the third axis from the first two: exactly orthonormal, of the matrix's handedness.
  for (int i = 0; i < 3; ++i) m_axes[0][i] = axes[0][i];
  Normalize(m_axes[0]);
  const double d01 = Dot(axes[1], m_axes[0]);
  for (int i = 0; i < 3; ++i) m_axes[1][i] = axes[1][i] - d01 * m_axes[0][i];
  Normalize(m_axes[1]);
  const double sign = m_mirror ? -1.0 : 1.0;
  m_axes[2][0] = sign * (m_axes[0][1] * m_axes[1][2] - m_axes[0][2] * m_axes[1][1]);
  m_axes[2][1] = sign * (m_axes[0][2] * m_axes[1][0] - m_axes[0][0] * m_axes[1][2]);
  m_axes[2][2] = sign * (m_axes[0][0] * m_axes[1][1] - m_axes[0][1] * m_axes[1][0]);
  if (!m_mirror && std::fabs(m_scale - 1.0) <= kTolerance) {
    m_scale = 1.0;
    m_kind = kRigid;
  } else {
    m_kind = kSimilarity;
  }
}

void MatrixKind::GetSimilarityRows(double rows[3][4]) const {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) rows[i][j] = m_scale * m_axes[j][i];
    rows[i][3] = m_translation[i];
  }
}

}  // namespace LIBOPENCASCADE
