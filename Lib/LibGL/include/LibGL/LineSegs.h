// A line-strip mesh: the points of all its strips in one vertex buffer and the strip lengths.
#pragma once

#include <cstdint>
#include <vector>

#include "Lib3d/Ge3d/Point3d.h"
#include "LibGL/MeshA.h"
#include "LibGL/VertexBuffer.h"

namespace GL3D {

class LineSegs : public MeshA {
 public:
  // What a mesh of strips holds besides its buffer's name: made apart from any model (any thread may make it),
  // then handed to a mesh on the model's thread.
  struct Contents {
    std::vector<std::uint64_t> lengths;  // points per strip
    std::vector<float> floats;           // x, y, z of every point, strip after strip
    GE3D::Extent3d extent;               // of the points as floats
  };
  // Each list one strip (an empty list a strip of length 0).
  static Contents MakeContents(const std::vector<std::vector<GE3D::Point3d>>& strips);

  // Each list one strip (an empty list a strip of length 0). Registers itself with the model.
  LineSegs(Model* model, const std::vector<std::vector<GE3D::Point3d>>& strips);
  // count floats (x, y, z per point) whose consecutive runs of points of the given lengths are the strips. The
  // lengths may not ask for more points than the floats hold (assertion "points <= count / 3").
  LineSegs(Model* model, const std::vector<std::uint64_t>& lengths, const float* floats, std::uint64_t count);
  LineSegs(Model* model, Contents contents);
  ~LineSegs() override = default;

  VertexBuffer m_vbo;
  std::uint64_t m_nCount = 0;            // floats
  std::uint64_t m_nSize = 0;             // bytes
  std::vector<std::uint64_t> m_lengths;  // points per strip, in order

 private:
  friend class Model;
  LineSegs(const LineSegs&) = default;  // Model::CopyLineSegs: shares the buffer
  void Init(std::vector<float> floats, const GE3D::Extent3d& extent);
};

}  // namespace GL3D
