// A shape bounded by plane polygons kept as arrays: corners, straight edges between them, plane faces with their
// loops and the shape's structure, from which the OpenCASCADE shape is built again on demand.
#pragma once

#include <Message_ProgressRange.hxx>
#include <TopoDS_Shape.hxx>
#include <cstdint>
#include <memory>
#include <vector>

namespace LIBOPENCASCADE {

// What it keeps is what the shape is made of, shared where the shape shares it: a vertex used by several edges
// (an edge by several faces, a face by several shells) is kept once and becomes one vertex (edge, face) again.
// Orientations, tolerances, the closed flags and the planes' coordinate systems come back as they were; the edges'
// lines are made again between their corners. Immutable once made, so copies of a solid share it.
class CompactShape {
 public:
  // The compact form of the shape without its own location (the caller keeps that); null when the shape holds a
  // face that is no plane, an edge that is no straight segment between two distinct vertices, or a part that is
  // neither a compound, a solid, a shell nor a face (free wires, edges or vertices). Null too when the range asks
  // to break off (asked every few thousand faces).
  static std::shared_ptr<const CompactShape> Make(const TopoDS_Shape& shape,
                                                  const Message_ProgressRange& range = Message_ProgressRange());

  // The shape again, at the identity location, made of new topology every time.
  TopoDS_Shape Build() const;

  // The bytes the arrays take (for the figures).
  std::size_t Bytes() const;

 private:
  struct Parts;
  class Reader;
  class Builder;
  void Pack(const Parts& parts);

  // Three arrays, for the whole shape: the solids of a model are many and most have few faces.
  // Per position x, y, z (per point when m_coordCount is 0); then per face its plane's origin, normal and, unless
  // it is the one gp_Ax3 takes for the normal, x direction.
  std::vector<double> m_reals;
  // Per point its position (when m_coordCount is not 0); per edge its first and last point; per face 4 x its
  // number of wires, + 1 when the plane's axes turn the right way, + 2 when its x direction is left out; per
  // wire 8 x its number of edges + its orientation (+ 4 when closed); per edge of a wire 4 x the edge + its
  // orientation there; then the structure in pre-order, a node being its kind x 8 + its orientation (+ 4 when
  // closed), then its number of children (of a face: its index), then its children.
  std::vector<std::int32_t> m_ints;
  // Per point, edge and face; empty when the points have one tolerance, the edges one and the faces one.
  std::vector<float> m_tolerances;
  float m_pointTolerance = 0.0f;
  float m_edgeTolerance = 0.0f;
  float m_faceTolerance = 0.0f;
  std::int32_t m_pointCount = 0;
  std::int32_t m_coordCount = 0;  // the distinct positions of the points when they are kept apart, else 0
  std::int32_t m_edgeCount = 0;
  std::int32_t m_faceCount = 0;
  std::int32_t m_wireCount = 0;
  std::int32_t m_useCount = 0;
};

}  // namespace LIBOPENCASCADE
