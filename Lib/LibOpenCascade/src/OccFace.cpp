// A face of an OpenCASCADE shape with its surface and its boundary curves.
#include "LibOpenCascade/OccFace.h"

#include "Lib3d/Base/Assert.h"
#include "LibOpenCascade/OccCurve3d.h"
#include "LibOpenCascade/OccHelper.h"
#include "LibOpenCascade/OccSurface.h"

namespace LIBOPENCASCADE {

// Turns a face into surface and curve objects once, at construction, and keeps them for its own
// lifetime. The getters lend plain pointers to them, which callers must neither delete nor use
// after this object is gone.
OccFace::OccFace(TopoDS_Face shape) : m_face(shape) {
  GE3D_ASSERT(!shape.IsNull());
  for (const TopoDS_Face& face : OccHelper::GetFaces(m_face)) m_surfaces.push_back(std::make_unique<OccSurface>(face));
  for (const TopoDS_Edge& edge : OccHelper::GetEdges(m_face)) {
    // CreateCurve3d gives null for a degenerated edge or a refused curve, so there can be fewer
    // curves than edges.
    if (GE3D::Curve3d* curve = CreateCurve3d(edge)) m_curves.emplace_back(curve);
  }
}

OccFace::~OccFace() = default;

std::vector<GE3D::Curve3d*> OccFace::GetCurves() const {
  std::vector<GE3D::Curve3d*> curves;
  curves.reserve(m_curves.size());
  for (const auto& curve : m_curves) curves.push_back(curve.get());
  return curves;
}

std::vector<LIBSOLIDIF::SurfaceA*> OccFace::GetSurfaces() const {
  std::vector<LIBSOLIDIF::SurfaceA*> surfaces;
  surfaces.reserve(m_surfaces.size());
  for (const auto& surface : m_surfaces) surfaces.push_back(surface.get());
  return surfaces;
}

}  // namespace LIBOPENCASCADE
