// The handle geometry of the tools and its mesh primitives.
#include "LibGL/ToolFigMake.h"

#include <cmath>
#include <numbers>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Circle2d.h"
#include "Lib3d/Ge3d/Quaternion.h"
#include "Lib3d/Ge3d/SectionedSpine.h"
#include "Lib3d/Ge3d/StepData.h"
#include "Lib3d/Ge3d/Tolerance.h"
#include "LibGL/Model.h"
#include "LibGL/ToolMgr.h"

namespace GL3D {

namespace GLMeshPrimitive {

// Corners start on the +x axis and run counter-clockwise, and the first is not repeated at the
// end. With radius 2 and count 4 they are (2,0), (0,2), (-2,0) and (0,-2), apart from rounding.
std::vector<GE3D::Point2d> _GetPolygon(double radius, std::size_t count) {
  GE3D_ASSERT_AT(count > 2, L"iPolygonCnt > 2", L"", L"_GetPolygon");
  std::vector<GE3D::Point2d> points;
  points.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const double a = static_cast<double>(i) * 2.0 * std::numbers::pi / static_cast<double>(count);
    points.emplace_back(radius * std::cos(a), radius * std::sin(a));
  }
  return points;
}

MeshA* CreateFrustum(Model& model, double r0, double r1, double length, int sides, bool facets) {
  const double tol = GTOL::kDefault.GetSclTol();
  // A radius below the tolerance, zero or negative included, becomes 0.01, so a cone's tip stays a
  // tiny polygon with an area and both sections keep the same number of corners.
  if (r0 < tol) r0 = 0.01;
  if (r1 < tol) r1 = 0.01;
  // Tested before _GetPolygon, whose assert demands more than two corners. Callers get null here
  // and must expect it, as they must when a sanity check below refuses the sections.
  if (sides < 3) return nullptr;
  const std::vector<GE3D::Point2d> bottom = _GetPolygon(r0, static_cast<std::size_t>(sides));
  const std::vector<GE3D::Point2d> top = _GetPolygon(r1, static_cast<std::size_t>(sides));
  // The bottom section lies in the plane z = 0 and the top one at z = length, so the body grows
  // from the origin along +z. CreateHandle relies on this when it turns the arrows onto their
  // axes.
  GE3D::Matrix3d up;
  up.setOrigin(GE3D::Point3d(0, 0, length));
  if (!GE3D::SectionedSpine::Segment::SanityCheck(bottom, GE3D::Matrix3d::kIdentity) ||
      !GE3D::SectionedSpine::Segment::SanityCheck(top, up)) {
    return nullptr;
  }
  const std::vector<GE3D::SectionedSpine::Segment> sections{
      GE3D::SectionedSpine::Segment(bottom, GE3D::Matrix3d::kIdentity, true),
      GE3D::SectionedSpine::Segment(top, up, true)};
  if (!GE3D::SectionedSpine::SanityCheck(sections)) return nullptr;
  const GE3D::SectionedSpine spine(sections, 1);
  // The same spine gives either a closed triangle mesh or, when facets is false, only its edges as
  // line segments.
  if (facets) {
    std::vector<GE3D::SectionedSpine::Facet> parts;
    spine.CreateFacet(parts);
    std::vector<Triangle> triangles;
    for (const auto& f : parts) triangles.insert(triangles.end(), f.begin(), f.end());
    return model.CreateFacetFromTriangles(triangles);
  }
  std::vector<std::vector<GE3D::Point3d>> lines;
  spine.GetEdgeLines(lines);
  return model.CreateLineSegs(lines);
}

Facet* _CreateSphereSub(Model& model, double r, std::size_t lat, std::size_t lon) {
  GE3D_ASSERT_AT(lat > 0, L"iLatitudeDiv > 0", L"", L"_CreateSphereSub");
  GE3D_ASSERT_AT(lon > 2, L"iLongitudeDiv > 2", L"", L"_CreateSphereSub");
  const double pi = std::numbers::pi;
  // Both poles are computed once and shared by all meridians, so the triangles that meet there use
  // identical coordinates.
  const GE3D::Point3d south(r * std::cos(-pi / 2), 0, r * std::sin(-pi / 2));
  const GE3D::Point3d north(r * std::cos(pi / 2), 0, r * std::sin(pi / 2));
  std::vector<std::vector<GE3D::Point3d>> meridians(lon);
  for (std::size_t i = 0; i < lon; ++i) {
    const double turn = static_cast<double>(i) * 2.0 * pi / static_cast<double>(lon);
    const double c = std::cos(turn);
    const double s = std::sin(turn);
    std::vector<GE3D::Point3d>& m = meridians[i];
    m.push_back(south);
    for (std::size_t j = 1; j <= lat; ++j) {
      // Latitude runs from just above the south pole upwards. With lat 4, j = 1 gives -45 degrees
      // and j = 2 gives the equator.
      const double t = static_cast<double>(j) * pi / static_cast<double>(lat) - pi / 2;
      const double x = r * std::cos(t);
      m.emplace_back(x * c, x * s, r * std::sin(t));
    }
    m.push_back(north);
  }
  std::vector<Triangle> triangles;
  for (std::size_t i = 0; i < lon; ++i) {
    const std::vector<GE3D::Point3d>& a = meridians[i];
    // The modulus joins the last meridian to the first, which closes the surface without a
    // duplicate meridian.
    const std::vector<GE3D::Point3d>& b = meridians[(i + 1) % lon];
    const std::size_t m = a.size();
    for (std::size_t k = 0; k + 1 < m; ++k) {
      // At a pole the two meridians share a point, so one triangle fills the band there; the bands
      // between take two triangles for each four-cornered patch.
      if (k == 0 || k == m - 2) {
        triangles.push_back({a[k], b[k + 1], a[k + 1]});
      } else {
        triangles.push_back({a[k], b[k], b[k + 1]});
        triangles.push_back({b[k + 1], a[k + 1], a[k]});
      }
    }
  }
  return model.CreateFacetFromTriangles(triangles);
}

}  // namespace GLMeshPrimitive

void ToolFigMake::Scaling(double rate) {
  GE3D_ASSERT_AT(rate > 0.0, L"rate > 0.0", L"", L"Scaling");
  // The casts drop the fraction, so 5 divisions at rate 1.5 become 7. A rate below 1 can bring
  // m_arrowSides under 3, and CreateFrustum then returns null.
  m_sphereLatitudeDiv = static_cast<int>(m_sphereLatitudeDiv * rate);
  m_sphereLongitudeDiv = static_cast<int>(m_sphereLongitudeDiv * rate);
  m_arrowSides = static_cast<int>(m_arrowSides * rate);
  for (double* length : {&m_shaftLength, &m_shaftRadius, &m_headLength, &m_headBaseRadius, &m_headTipRadius,
                         &m_cubeEdge, &m_sphereRadius}) {
    *length *= rate;
  }
}

namespace {
// The rotation of half-angle h about an axis (the unit axis times sin h in x, y, z).
GE3D::Matrix3d Turn(double h, double ax, double ay, double az) {
  return GE3D::Quaternion(std::cos(h), std::sin(h) * ax, std::sin(h) * ay, std::sin(h) * az).getMatrix3d();
}
}  // namespace

std::vector<std::pair<int, MeshA*>> ToolFigMake::CreateHandle(Model& model, std::map<int, DRAWING::Color> colors,
                                                              bool cubeCentre, bool rings) const {
  static const wchar_t* const kColourChecks[] = {
      L"colors.find(PART_HANDLE_CENTER) != colors.end()", L"colors.find(PART_HANDLE_X) != colors.end()",
      L"colors.find(PART_HANDLE_Y) != colors.end()",      L"colors.find(PART_HANDLE_Z) != colors.end()",
      L"colors.find(PART_HANDLE_XY) != colors.end()",     L"colors.find(PART_HANDLE_YZ) != colors.end()",
      L"colors.find(PART_HANDLE_ZX) != colors.end()"};
  // The part number indexes kColourChecks directly, so the part constants must start at 0, be
  // consecutive and keep the order of that table. A new part needs an entry there and in the
  // caller's map.
  for (int part = PART_HANDLE_CENTER; part <= PART_HANDLE_ZX; ++part) {
    GE3D_ASSERT_AT(colors.find(part) != colors.end(), kColourChecks[part], L"", L"CreateHandle");
  }
  std::vector<std::pair<int, MeshA*>> out;
  // A mesh that could not be made is still listed with its part as a null pointer, so users of the
  // list have to test each one. The shaft and head of an arrow are two entries with the same part
  // number.
  const auto colour = [&](MeshA* mesh, int part) {
    if (mesh) mesh->m_color = colors[part];
    out.emplace_back(part, mesh);
  };
  MeshA* centre = nullptr;
  if (cubeCentre && m_cubeEdge > 0.0) {
    const double s = m_cubeEdge;
    // The polygon's radius is half the diagonal, which gives a square of edge s: for s = 2 the
    // radius is 1.414 and neighbouring corners are 2 apart.
    centre = Model::CreateExtrudedFacet(model, GE3D::Vector3d(0, 0, s),
                                        GLMeshPrimitive::_GetPolygon(s / std::sqrt(2.0), 4), 1);
    // _GetPolygon puts the four corners on the axes. The half-angle of pi/8 turns them by 45
    // degrees, which makes the sides parallel to x and y.
    if (centre) centre->transformBy(Turn(std::numbers::pi / 8, 0, 0, 1));
  } else if (!cubeCentre && m_sphereRadius > 0.0) {
    centre = GLMeshPrimitive::_CreateSphereSub(model, m_sphereRadius, static_cast<std::size_t>(m_sphereLatitudeDiv),
                                               static_cast<std::size_t>(m_sphereLongitudeDiv));
  }
  if (centre) colour(centre, PART_HANDLE_CENTER);
  const double q = std::numbers::pi / 4;
  // Arrows are built along +z. A quarter turn about y takes z to x, a negative quarter turn about
  // x takes z to y, and the z arrow needs no turn. The order must match PART_HANDLE_X, Y, Z.
  const GE3D::Matrix3d turns[3] = {Turn(q, 0, 1, 0), Turn(-q, 1, 0, 0), GE3D::Matrix3d()};
  for (int axis = 0; axis < 3; ++axis) {
    const int part = PART_HANDLE_X + axis;
    MeshA* shaft =
        GLMeshPrimitive::CreateFrustum(model, m_shaftRadius, m_shaftRadius, m_shaftLength, m_arrowSides, true);
    MeshA* head =
        GLMeshPrimitive::CreateFrustum(model, m_headBaseRadius, m_headTipRadius, m_headLength, m_arrowSides, true);
    if (shaft) shaft->transformBy(turns[axis]);
    colour(shaft, part);
    if (head) head->transformBy(turns[axis]);
    colour(head, part);
    GE3D::Matrix3d along;
    along.setOrigin(GE3D::Point3d(0, 0, m_shaftLength));
    if (head) head->transformBy(along);
  }
  if (rings) {
    const std::vector<std::vector<Triangle>> ringTriangles = GetRotationHandlePts();
    // The ring order of GetRotationHandlePts has to match the parts XY, YZ, ZX, because
    // ToolHandle::OnMouseMove chooses the turning axis by part number.
    for (int i = 0; i < 3; ++i) colour(model.CreateFacetFromTriangles(ringTriangles[i]), PART_HANDLE_XY + i);
  }
  return out;
}

std::vector<std::vector<Triangle>> ToolFigMake::GetRotationHandlePts() const {
  std::vector<std::vector<Triangle>> out;
  std::vector<GE3D::Point2d> section;
  {
    // The step applies while the tube's circle is sampled; the block ends before the rings are
    // built.
    const GE3D::ScopedStepData step(10.0);
    section = GE3D::Circle2d(GE3D::Point2d(0, 0), m_ringTubeRadius).GetVectorizedPt();
  }
  const double q = std::numbers::pi / 4;
  for (int i = 0; i < 3; ++i) {
    GE3D::Matrix3d ring;
    switch (i) {
      case 0:
        break;
      case 1:
        // Ring 0 lies in the xy plane. This quarter turn about y brings its normal onto the x
        // axis, for the YZ ring; the next case brings it onto the y axis, for ZX.
        ring = Turn(-q, 0, 1, 0);
        break;
      case 2:
        ring = Turn(-q, 1, 0, 0);
        break;
      default:
        GE3D_ASSERT_AT(false, L"FALSE", L"", L"GetRotationHandlePts");
    }
    std::vector<GE3D::SectionedSpine::Segment> segments;
    const std::uint64_t n = m_ringSections;
    // There are n + 1 segments, and j % n gives the last one exactly the angle of the first, so
    // the tube closes without a rounding gap. m_ringSections must not be zero, since it is a
    // divisor.
    for (std::uint64_t j = 0; j <= n; ++j) {
      const double a = static_cast<double>(j % n) * 2.0 * std::numbers::pi / static_cast<double>(n);
      GE3D::Matrix3d frame;
      // The section's x points outward, its y along -z, and its normal follows the ring's tangent,
      // which makes a right-handed frame. At a = 0 the section sits at (m_ringRadius, 0, 0) and
      // faces +y.
      frame.setCoordSystem(GE3D::Point3d(m_ringRadius * std::cos(a), m_ringRadius * std::sin(a), 0),
                           GE3D::Vector3d(std::cos(a), std::sin(a), 0), GE3D::Vector3d(0, 0, -1),
                           GE3D::Vector3d(-std::sin(a), std::cos(a), 0));
      // The frame places the section on the flat ring first and the ring's turn is applied after
      // it, so the product must keep this order.
      segments.emplace_back(section, ring * frame, j == 0 || j == n);
    }
    GE3D_ASSERT_AT(GE3D::SectionedSpine::SanityCheck(segments), L"SectionedSpine::SanityCheck(segments)", L"",
                   L"GetRotationHandlePts");
    const GE3D::SectionedSpine spine(segments, 0);
    std::vector<GE3D::SectionedSpine::Facet> facets;
    spine.CreateFacet(facets);
    std::vector<Triangle>& triangles = out.emplace_back();
    for (const auto& f : facets) triangles.insert(triangles.end(), f.begin(), f.end());
  }
  return out;
}

}  // namespace GL3D
