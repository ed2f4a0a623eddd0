// Solids swept through planar cross sections: the checks of sections and spines, their facets and their
// wireframe.
#include "Lib3d/Ge3d/SectionedSpine.h"

#include <algorithm>

#include "GLTesselaterImp.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/LocalPlacement3d.h"

namespace GE3D {

namespace {

// Each section's points placed in space.
std::vector<std::vector<Point3d>> PlaceSections(const std::vector<SectionedSpine::Segment>& segments) {
  std::vector<std::vector<Point3d>> placed;
  placed.reserve(segments.size());
  // The result keeps the order of the segments and of their points, which lets callers use the
  // same index in both lists.
  for (const SectionedSpine::Segment& segment : segments) {
    std::vector<Point3d>& pts = placed.emplace_back();
    pts.reserve(segment.m_pts2d.size());
    for (const Point2d& pt : segment.m_pts2d) pts.push_back(Point3d(pt.x, pt.y, 0.0).transformBy(segment.m_mat3d));
  }
  return placed;
}

// One facet of one triangle per triangle of the outline's tessellation.
void AppendCap(const std::vector<Point3d>& outline, std::vector<SectionedSpine::Facet>& facets) {
  GLTesselater::Imp tess;
  std::vector<TriangleIdx> tris;
  std::vector<std::vector<std::uint64_t>> loops;
  std::vector<Point3d> verts;
  tess.Tesselate({outline}, tris, loops, verts);
  // The indices refer to the vertex list returned by the tessellator, not to positions in the
  // outline.
  for (const TriangleIdx& tri : tris) facets.push_back({{verts[tri[0]], verts[tri[1]], verts[tri[2]]}});
}

}  // namespace

// A repeated closing point is dropped, so stored sections are open lists: four points whose last
// equals the first are kept as three.
SectionedSpine::Segment::Segment(const std::vector<Point2d>& pts2d, const Matrix3d& mat3d, const bool& bOutline)
    : m_mat3d(mat3d), m_bOutline(bOutline) {
  GE3D_ASSERT(SanityCheck(pts2d, mat3d));
  const bool closed = pts2d.front().isEqualTo(pts2d.back());
  m_pts2d.assign(pts2d.begin(), closed ? pts2d.end() - 1 : pts2d.end());
}

bool SectionedSpine::Segment::SanityCheck(const std::vector<Point2d>& pts2d, const Matrix3d& mat3d) {
  // The size test comes first because front and back need a non-empty list. A closed list needs at
  // least four points, since its last one does not count.
  if (pts2d.size() < 3) return false;
  const bool closed = pts2d.front().isEqualTo(pts2d.back());
  if (closed ? pts2d.size() <= 3 : pts2d.size() <= 2) return false;
  return LocalPlacement3d::SanityCheck(mat3d);
}

SectionedSpine::SectionedSpine(const std::vector<Segment>& segments, const int& mode)
    : m_segments(segments), m_mode(mode) {
  GE3D_ASSERT(SanityCheck(segments));
}

// All sections need the same number of points because the sides join point k of one section to
// point k of the next. An empty list is valid and yields no facets or lines.
bool SectionedSpine::SanityCheck(const std::vector<Segment>& segments) {
  if (segments.empty()) return true;
  const std::size_t count = segments.front().m_pts2d.size();
  for (const Segment& segment : segments) {
    const std::vector<Point2d>& pts = segment.m_pts2d;
    if (pts.size() < 3 || pts.size() != count) return false;
    if (pts.front().isEqualTo(pts.back())) return false;
  }
  return true;
}

// Facets are appended and the existing ones stay. Besides the two caps, n sections of p points
// give (n - 1) * p side facets; a single section gives only the caps.
void SectionedSpine::CreateFacet(std::vector<Facet>& facets) const {
  if (m_segments.empty()) return;
  const std::vector<std::vector<Point3d>> sections = PlaceSections(m_segments);
  // The first cap is reversed so that both caps face out of the solid.
  std::vector<Point3d> first = sections.front();
  std::reverse(first.begin(), first.end());
  AppendCap(first, facets);
  AppendCap(sections.back(), facets);
  for (std::size_t j = 0; j + 1 < sections.size(); ++j) {
    const std::vector<Point3d>& a = sections[j];
    const std::vector<Point3d>& b = sections[j + 1];
    const std::size_t p = a.size();
    for (std::size_t k = 0; k < p; ++k) {
      // The last point joins back to the first: with p = 4 and k = 3, next is 0.
      const std::size_t next = (k + 1) % p;
      // Both triangles share the diagonal from a[k] to b[next] and run along it in opposite
      // directions, so they face the same way.
      facets.push_back({{a[k], a[next], b[next]}, {b[next], b[k], a[k]}});
    }
  }
}

void SectionedSpine::GetEdgeLines(std::vector<std::vector<Point3d>>& lines) const {
  if (m_segments.empty()) return;
  const std::vector<std::vector<Point3d>> sections = PlaceSections(m_segments);
  for (std::size_t j = 0; j < sections.size(); ++j) {
    // The flag hides only the section's own outline; the lines joining it to its neighbours are
    // still drawn below.
    if (!m_segments[j].m_bOutline) continue;
    std::vector<Point3d>& outline = lines.emplace_back(sections[j]);
    // Stored sections are open, so the first point is added again to close the loop.
    outline.push_back(sections[j].front());
  }
  for (std::size_t j = 0; j + 1 < sections.size(); ++j) {
    for (std::size_t k = 0; k < sections[j].size(); ++k) lines.push_back({sections[j][k], sections[j + 1][k]});
  }
}

}  // namespace GE3D
