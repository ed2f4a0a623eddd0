// The triangles of a plane face bounded by straight edges, made from its corners by ear clipping.
#pragma once

#include <Poly_Triangulation.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <array>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <vector>

namespace LIBOPENCASCADE {

// Triangles over the corners of a polygon with holes in its plane: outer runs counter-clockwise, every hole
// clockwise. Corners are numbered outer first, then each hole in turn. Each hole is joined to the outline by
// a bridge to a corner it sees, then ears are cut off: a polygon of n corners and h holes gives n - 2 + 2h
// triangles, all counter-clockwise. Empty when the polygons are not simple enough for that (crossing or
// touching edges, a hole outside the outline, nothing but collinear corners left).
struct Corner2d {
  double x;
  double y;
};
std::vector<std::array<int, 3>> TriangulatePolygon(const std::vector<Corner2d>& outer,
                                                   const std::vector<std::vector<Corner2d>>& holes);

// The loops of a plane face bounded by straight edges, read in the face's own coordinates (without its
// location) and in the direction they run on the face taken forward: the outline counter-clockwise about the
// normal, holes clockwise, for a well-formed face.
struct PolygonLoops {
  gp_Pnt origin;  // of the plane
  gp_Dir u;
  gp_Dir v;
  gp_Dir normal;  // u x v: the direction of increasing u x increasing v of the plane's parameters
  std::vector<std::vector<gp_Pnt>> loops;  // corners in order, each loop's closing corner not repeated

  // The signed area enclosed by the loops about the normal.
  double Area() const;
};
// False for a face whose surface is no plane, with an edge that is no straight line, or a loop of fewer than
// three corners.
bool PolygonFaceLoops(const TopoDS_Face& face, PolygonLoops& polygon);

// The triangulation of a face whose surface is a plane and whose edges are all straight lines, with only its
// corners as nodes (as OpenCASCADE's triangulator makes it for such a face), in the face's own coordinates
// (without its location) and running round the plane's normal (the direction of increasing u x increasing
// v), as a triangulation stored in the face runs. Null for any other face, and for one whose loops are not
// simple polygons (see TriangulatePolygon): the general triangulator takes those.
Handle(Poly_Triangulation) TriangulatePolygonFace(const TopoDS_Face& face);

}  // namespace LIBOPENCASCADE
