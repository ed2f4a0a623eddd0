// A solid swept through a sequence of planar cross sections of equal point count: its triangles (end caps
// and sides) and its wireframe.
#pragma once

#include <array>
#include <vector>

#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Ge3d/Point2d.h"
#include "Lib3d/Ge3d/Point3d.h"

namespace GE3D {

class SectionedSpine {
 public:
  // One cross section: its outline in its own plane, placed in space by m_mat3d (a point (x, y) stands at
  // m_mat3d applied to (x, y, 0)).
  struct Segment {
    // Copies the matrix and the flag, asserts "SanityCheck(pts2d, mat3d)", then keeps the points, dropping
    // the last when it repeats the first.
    Segment(const std::vector<Point2d>& pts2d, const Matrix3d& mat3d, const bool& bOutline);
    Segment(const Segment&) = default;
    Segment& operator=(const Segment&) = default;
    virtual ~Segment() = default;

    // More than 3 points for a closed list (last within the point tolerance of the first), more than 2
    // otherwise, and a matrix with unit, orthogonal axes.
    static bool SanityCheck(const std::vector<Point2d>& pts2d, const Matrix3d& mat3d);

    std::vector<Point2d> m_pts2d;  // the outline without a repeated closing point
    Matrix3d m_mat3d;              // placement of the section
    bool m_bOutline;               // GetEdgeLines draws the closed outline of this section
  };

  // A triangle of three points, and a facet: a list of triangles.
  using Triangle = std::array<Point3d, 3>;
  using Facet = std::vector<Triangle>;

  // Copies both; asserts "SanityCheck(segments)". mode is kept for the caller and read by nothing here.
  SectionedSpine(const std::vector<Segment>& segments, const int& mode);
  virtual ~SectionedSpine() = default;

  // True for an empty list; otherwise every section has at least 3 points, as many as the first, and a
  // last point at least the point tolerance away from its first.
  static bool SanityCheck(const std::vector<Segment>& segments);

  // Appends the facets: the cap of the first section (wound the other way), the cap of the last, one facet
  // of one triangle per cap triangle, then one facet of two triangles per side quad, section pair by pair.
  // A spine without sections appends nothing.
  void CreateFacet(std::vector<Facet>& facets) const;
  // Appends the closed outlines of the flagged sections, then the lines joining corresponding points of
  // neighbouring sections. A spine without sections appends nothing.
  void GetEdgeLines(std::vector<std::vector<Point3d>>& lines) const;

  std::vector<Segment> m_segments;  // in order along the spine
  int m_mode;
};

}  // namespace GE3D
