// The plane surface of the mesh-based solids and the base of their surfaces.
#include "Solid/MkPlaneSurface.h"

namespace LIBSOLID {

// Wraps one unbounded plane as a surface and leaves the geometry to GE3D::Plane. Both constructors
// reduce their input to a point and a unit normal, and copies and moves go through the plane's own
// matrix, so nothing else is carried over.
MkSurfaceA::~MkSurfaceA() = default;

MkPlaneSurface::MkPlaneSurface(GE3D::Matrix3d placement)
    : m_plane(placement.getOrigin(), GE3D::UnitVector3d(placement.getZAxis())) {}

MkPlaneSurface::MkPlaneSurface(GE3D::Point3d point, GE3D::UnitVector3d normal) : m_plane(point, normal) {}

GE3D::UnitVector3d MkPlaneSurface::GetNormal(GE3D::Point3d) const { return m_plane.normal; }

std::vector<GE3D::Point3d> MkPlaneSurface::GetIntRay(GE3D::Ray3d ray) const {
  GE3D::Point3d hit;
  if (!m_plane.GetIntPt(ray.m_pt, ray.m_dir, hit)) return {};
  return {hit};
}

std::vector<GE3D::Point3d> MkPlaneSurface::GetClosestPoints(GE3D::Point3d pt) const { return {m_plane.GetPerpPt(pt)}; }

GE3D::Point3d MkPlaneSurface::GetPoint() const { return m_plane.GetOrigin(); }

MkPlaneSurface* MkPlaneSurface::Copy() const { return new MkPlaneSurface(m_plane.GetMatrix3d()); }

void MkPlaneSurface::TransformBy(GE3D::Matrix3d matrix) {
  // Just the origin and z axis of the product go into the new plane, which chooses its x and y
  // axes itself.
  const GE3D::Matrix3d moved = matrix * m_plane.GetMatrix3d();
  m_plane = GE3D::Plane(moved.getOrigin(), GE3D::UnitVector3d(moved.getZAxis()));
}

GE3D::Matrix3d MkPlaneSurface::GetMatrix() const { return m_plane.GetMatrix3d(); }

}  // namespace LIBSOLID
