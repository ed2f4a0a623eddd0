// Straight prisms over plane polygons with holes, built face by face from their corners, and the polygon
// difference that takes through-openings out of a prism's base.
#pragma once

#include <Message_ProgressRange.hxx>
#include <TopoDS_Solid.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>
#include <gp_XY.hxx>
#include <vector>

namespace LIBIFC {

class PrismSolid {
 public:
  // A closed polygon: its corners in order, the last not repeating the first.
  using Loop = std::vector<gp_XY>;
  // An area: the outer loop first, then its holes.
  using Area = std::vector<Loop>;

  // The base plane of a prism in space: a point of it, two orthogonal unit directions in it, and the sweep
  // vector, which leaves the plane. A base corner (x, y) lies at origin + x u + y w, its copy at the far end
  // of the prism at origin + x u + y w + sweep.
  struct Frame {
    gp_Pnt origin;
    gp_Vec u;
    gp_Vec w;
    gp_Vec sweep;
  };

  // Whether the area can be a prism's base as it stands: every loop has three corners or more and no edge
  // shorter than the clearance; no corner comes nearer than the clearance to an edge it does not bound, of its
  // own loop or another (so no loop crosses or touches itself or another); every hole lies inside the outer
  // loop and outside the other holes; the outer loop encloses an area. False too when the range asks to break off
  // (asked every thousand edges or so).
  static bool IsSimpleArea(const Area& area, double clearance,
                           const Message_ProgressRange& range = Message_ProgressRange());
  // Whether two edges of the loop that do not share a corner cross each other (a bow-tie): such a loop bounds no
  // area. A corner that only touches another edge is no crossing. Linear for the outlines of real profiles; a loop
  // whose edges would fill far more cells of its grid than there are edges is taken as not crossing.
  static bool LoopCrossesItself(const Loop& loop);
  // The outer loop turned counter-clockwise, the holes clockwise.
  static void Orient(Area& area);
  // The enclosed area (the outer loop's less its holes') and the length of all loops.
  static double Measure(const Area& area);
  static double Perimeter(const Area& area);

  // The closed solid of the area (an oriented simple area, see IsSimpleArea and Orient) swept along the frame:
  // the base face, the far face and one plane side face per edge, every face a plane with its normal pointing
  // out, the edges shared by their two faces. Vertices, edges and faces get the tolerance given. Throws
  // Standard_Failure when the sweep lies in the base plane. A null solid when the range asks to break off (asked
  // every thousand corners or so: a base of 100,000 corners takes a second).
  static TopoDS_Solid Make(const Frame& frame, const Area& area, double tolerance,
                           const Message_ProgressRange& range = Message_ProgressRange());

  // The frame and the area of loops of points that lie in one plane (the outer loop first, its first edge
  // giving u), swept along the vector. False when the outer loop spans no plane, a point lies off it by more
  // than the tolerance, or the sweep runs in the plane.
  static bool FrameOfLoops(const std::vector<std::vector<gp_Pnt>>& loops, const gp_Vec& sweep, double tolerance,
                           Frame& frame, Area& area);

  // The area less the cuts (areas of the same plane, in any orientation, overlapping one another or not): the
  // pieces left, each oriented (see Orient). False when an input or a piece is no simple area with the
  // clearance (see IsSimpleArea), for the caller to take another way.
  static bool Subtract(const Area& area, const std::vector<Area>& cuts, double clearance, std::vector<Area>& pieces);
};

}  // namespace LIBIFC
