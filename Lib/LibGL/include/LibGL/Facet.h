// A triangle mesh: its corners and normals in two vertex buffers, and its triangles in double precision for
// the algorithms that work on the CPU (capping, rectangle selection, snap).
#pragma once

#include <cstdint>
#include <vector>

#include "LibGL/MeshA.h"
#include "LibGL/VertexBuffer.h"

namespace GL3D {

class Facet : public MeshA {
 public:
  // What a facet of triangles holds besides its buffers' names: made apart from any model (any thread may make
  // it), then handed to a facet on the model's thread.
  struct Contents {
    std::vector<Triangle> triangles;
    std::vector<float> vertices;  // x, y, z of every corner
    std::vector<float> normals;   // the triangle's flat normal at each of its corners
    GE3D::Extent3d extent;        // of the corners as floats
  };
  // One flat normal per triangle: the unit normal of its corners, or (0, 0, 1) for collinear corners.
  static Contents MakeContents(std::vector<Triangle> triangles);

  // count floats of each array (x, y, z per corner, three corners a triangle); complete groups of nine become
  // the double triangles. Registers itself with the model, which gives the id.
  Facet(Model* model, const float* vertices, const float* normals, std::uint64_t count);
  // The contents of MakeContents(triangles).
  Facet(Model* model, const std::vector<Triangle>& triangles);
  Facet(Model* model, Contents contents);
  ~Facet() override = default;

  void transformBy(const GE3D::Matrix3d& m) override;

  // In the mesh's own coordinates.
  const std::vector<Triangle>& GetTriangles() const { return m_triangles; }
  // Moved by the placement (the local triangles themselves while the placement was never changed).
  const std::vector<Triangle>& GetPlacedTriangles() const {
    return m_bPlacedAreLocal ? m_triangles : m_placedTriangles;
  }
  std::uint64_t GetVertexCount() const { return m_nVertexCount / 3; }

  VertexBuffer m_vboVertex;          // x, y, z of every corner
  VertexBuffer m_vboNormal;          // one normal per corner
  std::uint64_t m_nVertexCount = 0;  // floats of the vertex buffer
  std::uint64_t m_nNormalCount = 0;  // floats of the normal buffer (equal)
  std::uint64_t m_nVertexSize = 0;   // bytes
  std::uint64_t m_nNormalSize = 0;   // bytes
  bool m_bEdge = false;              // the drawer also outlines every triangle

 private:
  friend class Model;
  Facet(const Facet&) = default;  // Model::CopyFacet: shares the buffers
  void Register();

  std::vector<Triangle> m_triangles;
  // Empty while m_bPlacedAreLocal: an unplaced facet does not keep its triangles twice.
  std::vector<Triangle> m_placedTriangles;
  bool m_bPlacedAreLocal = true;
};

}  // namespace GL3D
