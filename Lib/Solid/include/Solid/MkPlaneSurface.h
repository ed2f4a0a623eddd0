// The unbounded plane of a mesh-based solid's face.
#pragma once

#include <vector>

#include "Lib3d/Ge3d/Plane.h"
#include "Solid/MkSurfaceA.h"

namespace LIBSOLID {

class MkPlaneSurface : public MkSurfaceA {
 public:
  // The plane through the placement's origin (column 3) whose normal is its z axis (column 2), normalised.
  explicit MkPlaneSurface(GE3D::Matrix3d placement);
  // The plane through point with that normal.
  MkPlaneSurface(GE3D::Point3d point, GE3D::UnitVector3d normal);

  // The plane's unit normal wherever pt lies.
  GE3D::UnitVector3d GetNormal(GE3D::Point3d pt) const override;
  // Where the whole line through the ray's origin meets the plane (also behind the origin); none when the
  // line is parallel to the plane or lies in it.
  std::vector<GE3D::Point3d> GetIntRay(GE3D::Ray3d ray) const override;
  // The foot of the perpendicular from pt.
  std::vector<GE3D::Point3d> GetClosestPoints(GE3D::Point3d pt) const override;
  // The origin of the plane's coordinate system.
  GE3D::Point3d GetPoint() const override;

  MkPlaneSurface* Copy() const override;
  // The plane's coordinate system becomes matrix times the old one.
  void TransformBy(GE3D::Matrix3d matrix) override;
  // The plane's coordinate system: its origin, axes chosen by the plane, the normal as z axis.
  GE3D::Matrix3d GetMatrix() const override;

  const GE3D::Plane& GetPlane() const { return m_plane; }

 private:
  GE3D::Plane m_plane;
};

}  // namespace LIBSOLID
