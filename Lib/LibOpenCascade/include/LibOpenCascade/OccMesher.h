// The triangulator of OpenCASCADE shapes: triangle corners with facet normals, and edge polylines, in the
// single-precision arrays of the mesher's mesh records.
#pragma once

#include <Message_ProgressRange.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <cstdint>
#include <vector>

namespace LIBOPENCASCADE {

// Arrays are appended to, never cleared: vertices and normals hold 9 floats per triangle (x, y, z of three
// corners; the three normals of a triangle are its facet normal), edgeCounts the number of points of each
// polyline and edgeVertices x, y, z of those points, the polylines one after the other.
//
// Triangulating stores triangles in the shape's faces (and polygons on its edges): two threads must not
// triangulate the same faces at once. An OccMesher itself holds no shared state.
class OccMesher {
 public:
  // The linear deflection of triangles and edge polylines, absolute, in model length units.
  explicit OccMesher(double deflection) : m_deflection(deflection) {}
  virtual ~OccMesher() = default;

  // Triangulates the shape (angular deflection 0.5, on the calling thread) and appends the triangles of each
  // face occurrence, in explorer order. A plane face bounded by straight edges is triangulated from its
  // corners by ear clipping (n - 2 + 2h triangles for n corners and h holes, no node inside, as OpenCASCADE's
  // triangulator gives for it); every other face by OpenCASCADE's triangulator, which stops when the range's
  // indicator asks to break off (the faces it has not reached then give no triangles).
  void Mesh(const TopoDS_Shape& shape, std::vector<float>& vertices, std::vector<float>& normals,
            const Message_ProgressRange& range = Message_ProgressRange()) const;
  // Appends one polyline per edge occurrence (an edge shared by two faces gives two equal polylines), in
  // explorer order; a degenerate edge (the pole of a sphere) gives its points, all in one place. Raises
  // StdFail_NotDone when an edge cannot be discretised, appending nothing then. Stops when the range asks to
  // break off (asked every thousand edges or so), appending nothing.
  void MeshEdges(const TopoDS_Shape& shape, std::vector<std::int64_t>& edgeCounts, std::vector<float>& edgeVertices,
                 const Message_ProgressRange& range = Message_ProgressRange()) const;
  // Takes the triangles and polygons triangulating stored back out of the shape's faces and edges
  // (BRepTools::Clean), a few hundred faces at a time. Stops when the range asks to break off, leaving the faces
  // after that as they are; false then.
  static bool Clean(const TopoDS_Shape& shape, const Message_ProgressRange& range = Message_ProgressRange());
  // Appends the triangles of the face, triangulating it first when meshFirst is set; a face without
  // triangulation adds nothing. The corners of a reversed face run the other way, so that the normals point
  // out of the solid. A normal shorter than the scale tolerance (a degenerate triangle) is not normalised.
  void MeshFace(bool meshFirst, const TopoDS_Face& face, std::vector<float>& vertices,
                std::vector<float>& normals) const;
  // Appends the polyline of the edge from its first to its last parameter, whatever its orientation.
  void MeshEdge(const TopoDS_Edge& edge, std::vector<std::int64_t>& edgeCounts, std::vector<float>& edgeVertices) const;

  double m_deflection;
};

}  // namespace LIBOPENCASCADE
