// The faces and solids of the mesh-based solids.
#include "Solid/MkSolid.h"

#include "Solid/MkFace.h"
#include "Solid/MkSurfaceA.h"

namespace LIBSOLID {

// Implements faces that own surfaces and curves, and solids that own such faces. Copies and moves
// run from the solid through each face to its surfaces and curves, which are changed in place. The
// solid remembers its last placement, because the next move starts by undoing it.
MkFace::MkFace(std::vector<LIBSOLIDIF::SurfaceA*> surfaces, std::vector<GE3D::Curve3d*> curves)
    : m_curves(std::move(curves)), m_surfaces(std::move(surfaces)) {}

MkFace::~MkFace() {
  for (GE3D::Curve3d* curve : m_curves) delete curve;
  for (LIBSOLIDIF::SurfaceA* surface : m_surfaces) delete surface;
}

MkFace* MkFace::Copy() const {
  std::vector<LIBSOLIDIF::SurfaceA*> surfaces;
  std::vector<GE3D::Curve3d*> curves;
  try {
    for (const LIBSOLIDIF::SurfaceA* surface : m_surfaces) {
      // The cast is unchecked: surfaces handed to a face must derive from MkSurfaceA.
      surfaces.push_back(static_cast<const MkSurfaceA*>(surface)->Copy());
    }
    for (const GE3D::Curve3d* curve : m_curves) curves.push_back(static_cast<GE3D::Curve3d*>(curve->Copy()));
  } catch (...) {
    // The copies made so far have no owner until the MkFace exists, so they are deleted here
    // before the exception goes on.
    for (GE3D::Curve3d* curve : curves) delete curve;
    for (LIBSOLIDIF::SurfaceA* surface : surfaces) delete surface;
    throw;
  }
  return new MkFace(std::move(surfaces), std::move(curves));
}

void MkFace::TransformBy(const GE3D::Matrix3d& matrix) {
  for (LIBSOLIDIF::SurfaceA* surface : m_surfaces) static_cast<MkSurfaceA*>(surface)->TransformBy(matrix);
  for (GE3D::Curve3d* curve : m_curves) curve->transformBy(matrix);
}

MkSolid::MkSolid(std::vector<LIBSOLIDIF::FaceA*> faces) : m_faces(std::move(faces)) {}

MkSolid::~MkSolid() {
  for (LIBSOLIDIF::FaceA* face : m_faces) delete face;
}

std::vector<LIBSOLIDIF::SolidA::SectionFace> MkSolid::GetIntWithPlane(GE3D::Matrix3d) const { return {}; }

LIBSOLIDIF::SolidA::GProps MkSolid::GetGProps() const { return {}; }

MkSolid* MkSolid::Copy() const {
  std::vector<LIBSOLIDIF::FaceA*> faces;
  try {
    for (const LIBSOLIDIF::FaceA* face : m_faces) faces.push_back(static_cast<const MkFace*>(face)->Copy());
  } catch (...) {
    for (LIBSOLIDIF::FaceA* face : faces) delete face;
    throw;
  }
  return new MkSolid(std::move(faces));
}

void MkSolid::TransformBy(GE3D::Matrix3d matrix) {
  // Taken before m_placement is overwritten. After a move by +100 in x, a second move by +5 first
  // shifts the geometry by -100, so it ends at +5 and not at +105.
  const GE3D::Matrix3d back = m_placement.inverse();
  for (LIBSOLIDIF::FaceA* face : m_faces) {
    auto* mkFace = static_cast<MkFace*>(face);
    mkFace->TransformBy(back);
    mkFace->TransformBy(matrix);
  }
  m_placement = matrix;
}

std::vector<LIBSOLIDIF::SolidA::RayHit> MkSolid::GetIntRay(GE3D::Ray3d ray) const {
  std::vector<RayHit> hits;
  for (LIBSOLIDIF::FaceA* face : m_faces) {
    for (const LIBSOLIDIF::SurfaceA* surface : face->GetSurfaces()) {
      const std::vector<GE3D::Point3d> points = surface->GetIntRay(ray);
      // A surface the line misses adds no entry, so hits can't be matched to faces by index; use
      // hit.face.
      if (points.empty()) continue;
      RayHit hit;
      hit.face = face;
      hit.point = points.front();
      hit.normal = surface->GetNormal(points.front());
      hits.push_back(hit);
    }
  }
  return hits;
}

}  // namespace LIBSOLID
