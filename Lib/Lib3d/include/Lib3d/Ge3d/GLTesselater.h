// Triangulation of planar polygons with holes, given as lists of contours, through the polygon tessellator
// of the OpenGL utility library (no GL context is needed).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "Lib3d/Ge3d/Point2d.h"
#include "Lib3d/Ge3d/Point3d.h"

namespace GE3D {

// Three vertex indices in the order the tessellator delivered them.
using TriangleIdx = std::array<std::uint64_t, 3>;

class TesselaterA {
 public:
  virtual ~TesselaterA() = default;
  // Triangulates planar contours in the x-y plane; the indices of tris refer to verts.
  virtual void Tesselate2d(const std::vector<std::vector<Point2d>>& contours, std::vector<TriangleIdx>& tris,
                           std::vector<Point2d>& verts) = 0;
};

class Tesselater3dA : public TesselaterA {
 public:
  // Triangulates contours that lie in one plane; the indices of tris refer to verts.
  virtual void Tesselate(const std::vector<std::vector<Point3d>>& contours, std::vector<TriangleIdx>& tris,
                         std::vector<Point3d>& verts) = 0;
};

// The contours are filled by the odd winding rule: a hole is a contour inside another, and where contours
// overlap the overlap stays empty. The output vertices are the input points in order, contour after
// contour, followed by the points the tessellator made where edges cross. One object serves one call at a
// time.
class GLTesselater : public Tesselater3dA {
 public:
  class Imp;

  GLTesselater();
  ~GLTesselater() override;
  GLTesselater(const GLTesselater&) = delete;
  GLTesselater& operator=(const GLTesselater&) = delete;

  // Lifts every point to z = 0 and tessellates; throws Exception "The z component of the point is not zero."
  // should a vertex leave the plane.
  void Tesselate2d(const std::vector<std::vector<Point2d>>& contours, std::vector<TriangleIdx>& tris,
                   std::vector<Point2d>& verts) override;
  void Tesselate(const std::vector<std::vector<Point3d>>& contours, std::vector<TriangleIdx>& tris,
                 std::vector<Point3d>& verts) override;

 private:
  std::unique_ptr<Imp> m_imp;
};

}  // namespace GE3D
