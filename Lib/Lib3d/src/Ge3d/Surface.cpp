// The operations that every surface shares: domains, parameter and on-surface tests, the trim loops in
// parameter space, both tessellations, the size check of parameter grids and the curve intersection of the
// surfaces that meet straight lines only.
#include "Lib3d/Ge3d/Surface.h"

#include <cmath>
#include <memory>
#include <utility>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Angle.h"
#include "Lib3d/Ge3d/Common.h"
#include "Lib3d/Ge3d/ElementarySurface.h"
#include "Lib3d/Ge3d/GLTesselater.h"
#include "Lib3d/Ge3d/Helix3d.h"
#include "Lib3d/Ge3d/Line2d.h"
#include "Lib3d/Ge3d/Line3d.h"
#include "Lib3d/Ge3d/LineSegments2d.h"
#include "Lib3d/Ge3d/LineSegments3d.h"
#include "Lib3d/Ge3d/PlanerCurve3d.h"
#include "Lib3d/Ge3d/PointList.h"
#include "Lib3d/Ge3d/Ray2d.h"
#include "Lib3d/Ge3d/Ray3d.h"
#include "Lib3d/Ge3d/Serialize.h"
#include "Lib3d/Ge3d/Tetra3d.h"
#include "Lib3d/Pset/PropertySet.h"
#include "ValueDump.h"

namespace GE3D {

// Builds the shared surface operations on the point, foot and parameter functions of the concrete
// surfaces. Trimmed tessellation turns space curves into closed loops in parameter space,
// triangulates them there and lifts the vertices back with Surface_PointOn. The grid tessellation
// instead evaluates a rectangular parameter mesh and joins neighbouring points by index. The
// remaining helpers serve derived classes: placement archives, angles about an axis, dumps, a size
// limit on grids, and a reduction of curve intersections to a ray callback.
PSET::PropertySet* Surface::GetPset() const { return new PSET::PropertySet(nullptr, GetPsetName<Surface>(), {}); }

PSET::PropertySet* ElementarySurface::GetPset() const {
  return new PSET::PropertySet(nullptr, GetPsetName<ElementarySurface>(), {});
}

void ElementarySurface::SerializePlacement(CArchive& ar, Matrix3d& mat3d, std::initializer_list<double*> values) {
  // These three words precede the matrix in both directions; their number is part of the archive
  // layout.
  for (int i = 0; i < 3; ++i) SerializeInt(ar, 0);
  if (ar.IsStoring()) {
    mat3d.Serialize(ar);
    for (double* value : values) ar << *value;
    return;
  }
  // Everything is read into locals first, so a read that throws leaves the matrix and the values
  // as they were.
  Matrix3d loaded;
  loaded.Serialize(ar);
  std::vector<double> read(values.size());
  for (double& value : read) ar >> value;
  mat3d = loaded;
  std::size_t i = 0;
  for (double* value : values) *value = read[i++];
}

// Both atan2 arguments carry the factor |from||to|, so neither vector needs unit length, but both
// should be perpendicular to the axis. With axis Z, from X and to -Y the arguments are -1 and 0,
// giving -pi/2, which becomes 3pi/2.
double Surface::GetAngleAbout(const Vector3d& axis, const Vector3d& from, const Vector3d& to) {
  const Vector3d k = axis.normalized();
  double angle = std::atan2(k.dotProduct(from.crossProduct(to)), from.dotProduct(to));
  if (angle < 0.0) angle += k2Pi;
  // Within the scale tolerance below a whole turn the angle lies on the seam: 0.
  if (angle > k2Pi - GTOL::kDefault.GetSclTol()) angle = 0.0;
  GE3D_ASSERT(!Common::IsNan(angle));
  return angle;
}

CString Surface::DumpSurface(const wchar_t* className, const void* object, const CString& body) {
  CString text;
  text.Format(L"%s[%d] start\n", className, GetDebugId(object));
  text += body;
  // Drops the final line break, so a body must end with one; with an empty body the header's own
  // break goes.
  text.Truncate(text.GetLength() - 1);
  return IndentNestedLines(text);
}

ParamDomain Surface::Surface_GetDomainU() const { return ParamDomain(GetMinU(), GetMaxU(), true); }

ParamDomain Surface::Surface_GetDomainV() const { return ParamDomain(GetMinV(), GetMaxV(), true); }

ParamDomainUV Surface::Surface_GetDomainUV() const { return ParamDomainUV(Surface_GetDomainU(), Surface_GetDomainV()); }

bool Surface::Surface_IsInParam(const double& u, const double& v, int borderMode) const {
  const ParamDomainUV domain = Surface_GetDomainUV();
  return domain.m_domainU.IsContain(u, borderMode) && domain.m_domainV.IsContain(v, borderMode);
}

// Rests on Surface_GetPerp: a point without feet, such as the centre of a sphere, counts as not on
// the surface.
bool Surface::Surface_IsOn(const Point3d& pt) const {
  for (const Point3d& foot : Surface_GetPerp(pt))
    if (foot.distanceTo(pt) < GTOL::kDefault.GetPtTol()) return true;
  return false;
}

// Gives one closed parameter polyline per trim curve, in the same order. The caller owns the
// returned objects.
std::vector<LineSegments2d*> Surface::GetTrimUVTrimCurve(const std::vector<Curve3d*>& trimCurves) const {
  // The loops stay owned here until all are built, so an exception in a later curve frees the
  // earlier ones.
  std::vector<std::unique_ptr<LineSegments2d>> loops;
  for (const Curve3d* curve : trimCurves) {
    GE3D_ASSERT(curve);
    const std::vector<Point3d> pts = curve->GetVectorizedPt();
    std::vector<Point2d> uvs;
    uvs.reserve(pts.size() + 1);
    for (std::size_t i = 0; i < pts.size(); ++i) {
      // Each pair is taken next to the one before it (the first next to its successor), so that a loop
      // across a periodic seam runs on past it instead of jumping back.
      const Param2d uv = Surface_GetParamByPt(pts[i]);
      Param2d ref = uv;
      if (i > 0)
        ref = Param2d(uvs.back().x, uvs.back().y);
      else if (pts.size() > 1)
        ref = Surface_GetParamByPt(pts[1]);
      // With a period of 2pi, a point at u = 0.1 after one at 6.2 continues at about 6.38, so
      // values may leave the surface's own domain.
      const Param2d adjusted = Surface_AdjustParam(uv, ref);
      uvs.emplace_back(adjusted.m_u, adjusted.m_v);
    }
    // Curves whose last point is not already at the start get the start appended; the closed check
    // below depends on it.
    if (!uvs.empty() && !(uvs.front().distanceTo(uvs.back()) < GTOL::kDefault.GetPtTol())) uvs.push_back(uvs.front());
    RemoveAdjacentDuplicatePts(uvs);
    GE3D_ASSERT(GE3D::LineSegments2d::SanityCheck(uvs));
    auto lseg = std::make_unique<LineSegments2d>(uvs);
    GE3D_ASSERT(lseg->IsClosed());
    loops.push_back(std::move(lseg));
  }
  std::vector<LineSegments2d*> result;
  // Reserving first means no push_back below can throw on reallocation after a loop has been
  // released from its owner.
  result.reserve(loops.size());
  for (auto& loop : loops) result.push_back(loop.release());
  return result;
}

// Appends to triangles without clearing it, so the results of several surfaces can be gathered in
// one list.
void Surface::Surface_GetTesselation(const std::vector<Curve3d*>& trimCurves, bool keepOrientation,
                                     std::vector<std::array<Point3d, 3>>& triangles) const {
  std::vector<std::vector<Point2d>> contours;
  {
    const std::vector<LineSegments2d*> loops = GetTrimUVTrimCurve(trimCurves);
    // Takes over the raw pointers at once, so they are freed when the block ends or an exception
    // leaves it.
    std::vector<std::unique_ptr<LineSegments2d>> owned(loops.begin(), loops.end());
    for (const auto& loop : owned) {
      std::vector<Point2d> contour = loop->GetVectorizedPt();
      // The tessellator closes every contour itself.
      if (contour.size() > 1 && contour.front().isEqualTo(contour.back())) contour.pop_back();
      contours.push_back(std::move(contour));
    }
  }
  std::vector<TriangleIdx> tris;
  std::vector<Point2d> verts;
  GLTesselater().Tesselate2d(contours, tris, verts);
  for (const TriangleIdx& tri : tris) {
    std::array<Point3d, 3> pts;
    for (std::size_t k = 0; k < 3; ++k) {
      // The indices refer to the tessellator's own vertex list, not to positions in the contours.
      GE3D_ASSERT(tri[k] < verts.size());
      pts[k] = Surface_PointOn(verts[tri[k]].x, verts[tri[k]].y);
    }
    // A triangle that is sound in parameter space can collapse in space, for example when two
    // corners lie on a sphere's pole; such triangles are dropped.
    if (!Tetra3d::SanityCheck(pts[0], pts[1], pts[2])) continue;
    // Exchanging two corners reverses the winding and with it the triangle's normal.
    if (!keepOrientation) std::swap(pts[0], pts[2]);
    triangles.push_back(pts);
  }
}

// Replaces the contents of both output vectors. Points are stored row by row, so the point at row
// r and column c has index r * cols + c.
void Surface::Surface_GetTesselation(ParamDomainUV domain, std::vector<Point3d>& points,
                                     std::vector<std::uint64_t>& indices) const {
  const std::vector<std::vector<Point2d>> pmesh = Surface_GetParamMesh(domain);
  GE3D_ASSERT(pmesh.size() > 0);
  GE3D_ASSERT(pmesh[0].size() > 0);
  const std::uint64_t rows = pmesh.size();
  const std::uint64_t cols = pmesh[0].size();
  points.resize(rows * cols);
  for (std::uint64_t r = 0; r < rows; ++r) {
    GE3D_ASSERT(pmesh[r].size() == cols);
    for (std::uint64_t c = 0; c < cols; ++c) points[r * cols + c] = Surface_PointOn(pmesh[r][c].x, pmesh[r][c].y);
  }
  // Two triangles of three indices per cell: 3 rows of 4 points have 6 cells and 36 indices. A
  // single row or column gives none, and the size assertions above keep the unsigned subtractions
  // from wrapping.
  indices.resize(6 * (rows - 1) * (cols - 1));
  std::uint64_t at = 0;
  for (std::uint64_t r = 0; r + 1 < rows; ++r) {
    for (std::uint64_t c = 0; c + 1 < cols; ++c) {
      const std::uint64_t w = r * cols + c;
      // Both triangles share the diagonal from w to w + cols + 1 and have the same winding: with 4
      // columns the first cell gives 0, 1, 5 and 0, 5, 4.
      for (const std::uint64_t index : {w, w + 1, w + cols + 1, w, w + cols + 1, w + cols}) indices[at++] = index;
    }
  }
}

// The counts are doubles, so a huge product cannot wrap round as an integer would, and a NaN fails
// the comparison.
void Surface::CheckParamMeshSize(double countU, double countV) { GE3D_ASSERT(countU * countV <= kMaxParamMeshPairs); }

double Surface::CountParamSegments(const ParamDomain& domain, double interval) {
  // ParamDomain::GetParamSegments gives the two ends for an interval below the tolerance, else the values
  // before the end and the end itself: at most the whole steps plus two.
  if (std::fabs(interval) < GTOL::kDefault.GetSclTol()) return 2.0;
  // For a domain from 0 to 1 and an interval of 0.3 this is 3 + 2 = 5, matching 0, 0.3, 0.6, 0.9
  // and 1.
  return std::floor(std::fabs(domain.m_max - domain.m_min) / interval) + 2.0;
}

std::vector<std::vector<Point2d>> Surface::GetCheckedParamMesh(const ParamDomainUV& domain, double stepU,
                                                               double stepV) {
  // The estimate is checked before the mesh is built, so an oversized grid is stopped before its
  // memory is requested.
  CheckParamMeshSize(CountParamSegments(domain.m_domainU, stepU), CountParamSegments(domain.m_domainV, stepV));
  return domain.GetParamMesh(stepU, stepV);
}

// The caller supplies only the intersection with a ray; this function breaks the curve down into
// rays and filters the hits.
std::vector<Point3d> Surface::GetIntPtsThroughRays(const Curve* curve,
                                                   const std::function<std::vector<Point3d>(const Ray3d&)>& rayInt) {
  if (const auto* curve2d = dynamic_cast<const Curve2d*>(curve)) {
    // A planar curve lies in the plane z = 0; the placed curve only reads it.
    const PlanerCurve3d placed(const_cast<Curve2d*>(curve2d), Matrix3d::kIdentity, 0);
    // The recursion goes one level deep, because the placed curve is a space curve and takes the
    // path below.
    return GetIntPtsThroughRays(&placed, rayInt);
  }
  const auto* curve3d = dynamic_cast<const Curve3d*>(curve);
  // A null curve also ends here, with an empty result.
  if (!curve3d) return {};

  // A segment keeps the points of its ray that lie on it.
  const auto onSegment = [&rayInt](const Line3d& line) {
    const std::unique_ptr<Ray3d> ray(line.ToRay3d());
    std::vector<Point3d> pts;
    for (const Point3d& pt : rayInt(*ray))
      if (line.IsOn(pt)) pts.push_back(pt);
    return pts;
  };

  if (const auto* line = dynamic_cast<const Line3d*>(curve3d)) return onSegment(*line);
  if (const auto* ray = dynamic_cast<const Ray3d*>(curve3d)) return rayInt(*ray);
  if (const auto* polyline = dynamic_cast<const LineSegments3d*>(curve3d)) {
    const std::vector<Line3d*> lines = polyline->GetLines();
    // The segments are handed out as raw pointers and are owned here while they are intersected.
    const std::vector<std::unique_ptr<Line3d>> owned(lines.begin(), lines.end());
    std::vector<Point3d> pts;
    for (const auto& segment : owned) {
      const std::vector<Point3d> found = onSegment(*segment);
      // Hits are gathered segment by segment without merging, so a crossing at a shared vertex can
      // be listed for both neighbours.
      pts.insert(pts.end(), found.begin(), found.end());
    }
    return pts;
  }
  if (const auto* planer = dynamic_cast<const PlanerCurve3d*>(curve3d)) {
    if (const auto* line2d = dynamic_cast<const Line2d*>(planer->GetCurve2d()))
      return onSegment(Line3d(planer->ToSpace(line2d->m_pt1), planer->ToSpace(line2d->m_pt2)));
    if (const auto* ray2d = dynamic_cast<const Ray2d*>(planer->GetCurve2d()))
      return rayInt(Ray3d(planer->ToSpace(ray2d->m_pt), UnitVector3d(planer->ToSpace(ray2d->m_dir))));
  }
  // Helices, planar curves over other curves and every other space curve.
  GE3D_ASSERT_FALSE();
  return {};
}

}  // namespace GE3D
