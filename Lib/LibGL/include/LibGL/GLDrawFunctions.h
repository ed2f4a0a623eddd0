// Small GL functions shared by the engine: the clip-plane names, the clip-plane side tests, a segment drawer
// and the matrix-stack guard.
#pragma once

#include <array>
#include <vector>

#include "Lib3d/Ge3d/Plane.h"
#include "Lib3d/Ge3d/Point2d.h"
#include "Lib3d/Ge3d/Point3d.h"

namespace GL3D {

// GL_CLIP_PLANE0 to GL_CLIP_PLANE5: their count limits the section planes.
std::vector<int> GetPlaneNos();
// The point lies on or above at least one plane (asserts "clipPlanes.size() > 0").
bool IsAbave(const std::vector<GE3D::Plane>& clipPlanes, const GE3D::Point3d& point);
// All three corners lie strictly below every plane (asserts "clipPlanes.size() > 0").
bool IsBellowAll(const std::vector<GE3D::Plane>& clipPlanes, const std::array<GE3D::Point3d, 3>& triangle);
// The polyline as separate segments (p[i], p[i+1]) in the plane z = 0; asserts "pts.size() > 1".
void DrawLineSegments(const std::vector<GE3D::Point2d>& pts);

// Pops the model-view matrix at the end of its scope exactly when it was pushed, also when the scope ends by an
// exception.
class GlPushMatrixHelper {
 public:
  GlPushMatrixHelper() = default;
  virtual ~GlPushMatrixHelper();
  GlPushMatrixHelper(const GlPushMatrixHelper&) = delete;
  GlPushMatrixHelper& operator=(const GlPushMatrixHelper&) = delete;
  // Pushes and multiplies by a column-order matrix.
  void Push(const double (&matrix)[16]);
  void Push(const float (&matrix)[16]);

  bool m_bPushed = false;
};

}  // namespace GL3D
