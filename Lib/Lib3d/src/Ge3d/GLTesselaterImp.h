// The state of one tessellation run: the GLU tessellator object and what its callbacks deliver.
#pragma once

#include <cstdint>
#include <exception>
#include <vector>

#include "Lib3d/Ge3d/GLTesselater.h"

class GLUtesselator;

namespace GE3D {

class GLTesselater::Imp {
 public:
  // A new GLU tessellator: triangles only (no boundary mode), the odd winding rule, and the begin, end,
  // vertex and combine callbacks, each given this object as polygon data.
  Imp();
  virtual ~Imp();
  Imp(const Imp&) = delete;
  Imp& operator=(const Imp&) = delete;

  // Registers the four callbacks again.
  virtual void SetCallbacks();
  // Triangulates the contours; the outputs are replaced. The indices of tris refer to verts: the input
  // points in order, then the points made where edges cross. loops is filled in boundary mode only.
  virtual void Tesselate(const std::vector<std::vector<Point3d>>& contours, std::vector<TriangleIdx>& tris,
                         std::vector<std::vector<std::uint64_t>>& loops, std::vector<Point3d>& verts);

  // The callbacks' work; an exception is kept in m_error and raised again after the run, since none may
  // travel through the tessellator's own frames.
  void OnBegin(unsigned type);
  void OnVertex(std::uint64_t index);
  std::uint64_t OnCombine(const double coords[3]);
  void OnEnd();

  GLUtesselator* m_tess = nullptr;
  int m_type = 0;                                   // the primitive of the last begin callback
  std::vector<std::uint64_t> m_curIdx;              // vertex indices since the last begin callback
  std::vector<TriangleIdx> m_tris;                  // the result triangles
  std::vector<std::vector<std::uint64_t>> m_loops;  // line loops (boundary mode only)
  std::vector<Point3d> m_verts;                     // input vertices, then the crossings
  std::exception_ptr m_error;                       // the first failure inside a callback
};

}  // namespace GE3D
