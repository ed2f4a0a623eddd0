// Text in model space: outline strips and one filled facet from the contours of a text.
#include "LibGL/TextMeshes.h"

#include <utility>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/GLTesselater.h"
#include "Lib3d/Ge3d/PointList.h"
#include "Lib3d/Ge3d/Tetra3d.h"
#include "Lib3d/Ge3d/TextOutline.h"
#include "LibGL/GLView3d.h"
#include "LibGL/GLView3dImp.h"
#include "LibGL/Model.h"

namespace GL3D {

// Places the flat contours in space, then makes one strip per contour for the outline and at most
// one facet for the filling. The strips come first in the result.
std::vector<MeshA*> CreateTextMeshes(Model& model, const std::vector<std::vector<GE3D::Point2d>>& contours,
                                     const GE3D::Matrix3d& placement, const DRAWING::Color& color, bool outline,
                                     bool filled) {
  GE3D_ASSERT_AT(outline || filled, L"!(!outline & !filled)", L"", L"CreateStrFromGDIPath");
  std::vector<std::vector<GE3D::Point3d>> placed;
  placed.reserve(contours.size());
  for (const std::vector<GE3D::Point2d>& contour : contours) {
    std::vector<GE3D::Point3d>& points = placed.emplace_back();
    points.reserve(contour.size());
    for (const GE3D::Point2d& p : contour) points.push_back(GE3D::Point3d(p.x, p.y, 0.0).transformBy(placement));
  }
  std::vector<MeshA*> out;
  if (outline) {
    for (const std::vector<GE3D::Point3d>& points : placed) out.push_back(model.CreateLineSegsFromPolygons(points));
  }
  if (filled) {
    // The tessellator takes open outlines: a closed contour's repeated first point is left off.
    std::vector<std::vector<GE3D::Point3d>> faces;
    // Each contour is copied, so shortening and moving it leaves placed as it was.
    for (std::vector<GE3D::Point3d> points : placed) {
      // A closed square of five points becomes four. The size test keeps a single point, which
      // equals itself, from being removed.
      if (points.size() > 1 && points.front().isEqualTo(points.back())) points.pop_back();
      if (GE3D::CanCreatePlane(points)) faces.push_back(std::move(points));
    }
    if (!faces.empty()) {
      GE3D::GLTesselater tess;
      std::vector<GE3D::TriangleIdx> idx;
      std::vector<GE3D::Point3d> verts;
      tess.Tesselate(faces, idx, verts);
      // The third column of the matrix is the direction in which placement turns the z axis, so
      // the side the text faces. Only the sign of the product with it is used, so its length does
      // not matter.
      const GE3D::Vector3d up(placement.entry[0][2], placement.entry[1][2], placement.entry[2][2]);
      std::vector<Triangle> triangles;
      triangles.reserve(idx.size());
      for (const GE3D::TriangleIdx& t : idx) {
        Triangle tri{verts[t[0]], verts[t[1]], verts[t[2]]};
        if (!GE3D::Tetra3d::SanityCheck(tri[0], tri[1], tri[2])) continue;
        const GE3D::Vector3d normal = (tri[1] - tri[0]).crossProduct(tri[2] - tri[0]).normalized();
        // Exchanging two corners reverses the winding, so the triangles face the same way as the
        // text. With up along +z, the corners (0,0), (0,1), (1,0) have a normal along -z and
        // become (1,0), (0,1), (0,0).
        if (normal.dotProduct(up) < 0.0) std::swap(tri[0], tri[2]);
        triangles.push_back(tri);
      }
      Facet* facet = model.CreateFacetFromTriangles(triangles);
      // The colour goes to the facet only; the strips are made without it.
      facet->m_color = color;
      out.push_back(facet);
    }
  }
  return out;
}

std::vector<MeshA*>& GLView3d::CreateStrFromGDIPath(std::vector<MeshA*>& out, const CString& text, int alignment,
                                                    const GE3D::Matrix3d& placement, double size, const CString& face,
                                                    const DRAWING::Color& color, bool outline, bool filled) {
  GE3D_ASSERT_AT(outline || filled, L"!(!outline & !filled)", L"", L"CreateStrFromGDIPath");
  out.clear();
  // The leading :: is needed, since inside this member the plain name would find the member itself
  // and not the free function.
  const std::vector<std::vector<GE3D::Point2d>> contours = ::CreateStrFromGDIPath(text, alignment, size, face);
  out = CreateTextMeshes(*m_imp->m_overlayA, contours, placement, color, outline, filled);
  return out;
}

}  // namespace GL3D
