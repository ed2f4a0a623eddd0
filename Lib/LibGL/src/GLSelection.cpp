// Rectangle selection of facets in window coordinates.
#include "LibGL/GLSelection.h"

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/GeomFunctions.h"
#include "Lib3d/Ge3d/Rect2d.h"
#include "Lib3d/Ge3d/Tetra3d.h"
#include "Lib3d/Ge3d/Tolerance.h"
#include "LibGL/Facet.h"
#include "LibGL/GLDrawFunctions.h"
#include "LibGL/Model.h"

namespace GL3D {

// Finds the shown facets that a window rectangle contains or, for a crossing selection, touches
// with a triangle edge. The constructor has its source set the GL matrices; SelectFacets then
// captures them once, so they must still be in force when it is called. IsFacetSelected projects a
// facet's corners into m_window, tries containment first and reuses the same coordinates for the
// edge tests.
GLSelection::GLSelection(std::vector<Model*> models, std::vector<GE3D::Plane> planes, GLSelectionIF* source)
    : m_IF(source), m_models(std::move(models)), m_planes(std::move(planes)) {
  m_transform = std::make_unique<GLTransform>(this);
  GE3D_ASSERT_AT(m_IF != nullptr, L"m_IF", L"", L"GLSelection");
  m_IF->GLSelectionIF_SetMatrices();
}

GLSelection::~GLSelection() = default;

void GLSelection::GLTransformIF_SetMatrices() {
  // Also reached from inside the constructor, through GLTransform's own constructor and before the
  // assertion there, hence the null test.
  if (m_IF) m_IF->GLSelectionIF_SetMatrices();
}

std::vector<Facet*> GLSelection::SelectFacets(const GE3D::Point2d& p1, const GE3D::Point2d& p2, bool crossing) {
  std::vector<Facet*> selected;
  // Two corners closer than the point tolerance span no rectangle, so nothing is selected.
  if (p1.distanceTo(p2) < GTOL::kDefault.GetPtTol()) return selected;
  // Order is minimum x, minimum y, maximum x, maximum y, whichever corners were given: (5,1) and
  // (2,8) make {2, 1, 5, 8}.
  const double box[4] = {std::min(p1.x, p2.x), std::min(p1.y, p2.y), std::max(p1.x, p2.x), std::max(p1.y, p2.y)};
  const std::vector<GE3D::Point2d> outline = GE3D::Rect2d(p1, p2).GetVectorizedPt();
  // The matrices and the viewport are read once for the whole selection.
  const GLProjection projection;
  for (Model* model : m_models) {
    for (Facet* f : model->m_facets) {
      if (f->IsShown() && IsFacetSelected(*f, crossing, m_planes, box, outline, projection)) selected.push_back(f);
    }
  }
  return selected;
}

bool GLSelection::IsFacetSelected(const Facet& facet, bool crossing, const std::vector<GE3D::Plane>& planes,
                                  const double box[4], const std::vector<GE3D::Point2d>& outline,
                                  const GLProjection& projection) {
  const std::vector<Triangle>& triangles = facet.GetPlacedTriangles();
  const double tol = GTOL::kDefault.GetSclTol();
  // Nine doubles per triangle, so triangle i starts at i * 9. As a member the array keeps its
  // storage from facet to facet.
  m_window.resize(triangles.size() * 9);
  bool inside = true;
  double* w = m_window.data();
  for (const Triangle& tri : triangles) {
    for (const GE3D::Point3d& p : tri) {
      if (!projection.Project(p.x, p.y, p.z, w)) {
        w[0] = w[1] = w[2] = 0.0;  // on the eye's plane: nowhere in the window
        inside = false;
      }
      // A corner on the border counts as outside. The loop goes on after a failure because the
      // crossing test needs the remaining corners projected.
      if (inside && !(w[0] > box[0] + tol && w[0] < box[2] - tol && w[1] > box[1] + tol && w[1] < box[3] - tol)) {
        inside = false;
      }
      w += 3;
    }
  }
  if (inside) return true;
  if (!crossing) return false;

  for (size_t i = 0; i < triangles.size(); ++i) {
    const Triangle& tri = triangles[i];
    if (!planes.empty() && IsBellowAll(planes, tri)) continue;
    if (!GE3D::Tetra3d::SanityCheck(tri[0], tri[1], tri[2])) continue;  // collinear: no plane, no area
    const GE3D::Plane plane(tri[0], tri[1], tri[2]);
    const double* c = &m_window[i * 9];
    const GE3D::Point2d corners[3] = {GE3D::Point2d(c[0], c[1]), GE3D::Point2d(c[3], c[4]), GE3D::Point2d(c[6], c[7])};
    for (int j = 0; j < 3; ++j) {
      // The indices need at least five outline points; at k = 4 the segment runs from outline[4]
      // back to outline[0].
      for (size_t k = 0; k < 5; ++k) {
        GE3D::Point2d hit;
        double t = 0;
        if (!GE3D::GetIntPtLineAndLine(false, corners[j], corners[(j + 1) % 3], outline[k], outline[(k + 1) % 5], hit,
                                       t)) {
          continue;
        }
        if (planes.empty()) return true;
        // Where the sight line through the crossing meets the triangle: kept when on or above a plane.
        const GE3D::Point3d a = m_transform->_WindowToObject(GE3D::Point3d(hit.x, hit.y, 0.0));
        const GE3D::Point3d b = m_transform->_WindowToObject(GE3D::Point3d(hit.x, hit.y, 1.0));
        // Coinciding ends give no direction to normalise, so this crossing is passed over.
        if (a.distanceTo(b) < GTOL::kDefault.GetPtTol()) continue;
        GE3D::Point3d onTriangle;
        // The point of the plane nearest the origin, from normal · p + d = 0: normal (0,0,1) with
        // d = -5 gives (0,0,5).
        const GE3D::Point3d onPlane = GE3D::Point3d::kOrigin - plane.normal * plane.d;
        if (GE3D::GetIntPtLineAndPlane(onPlane, plane.normal, a, GE3D::UnitVector3d(b - a), onTriangle) &&
            IsAbave(planes, onTriangle)) {
          return true;
        }
      }
    }
  }
  return false;
}

}  // namespace GL3D
