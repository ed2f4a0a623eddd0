// The surface of an OpenCASCADE face as a solid-model surface: normal, crossings of a line, feet of a point
// and a middle point, evaluated within the face's bounds.
#pragma once

#include <BRepAdaptor_Surface.hxx>
#include <TopoDS_Face.hxx>
#include <vector>

#include "Solid/SurfaceA.h"

namespace LIBOPENCASCADE {

// Holds an adaptor of its own over the face, restricted to the face's bounds. An adaptor keeps an
// evaluation cache that it shares with its copies, so the adaptor is built here from the face and never
// copied; one OccSurface is not for several threads at once.
class OccSurface : public LIBSOLIDIF::SurfaceA {
 public:
  explicit OccSurface(const TopoDS_Face& face);

  // The cross product of the first derivatives in u and in v at the parameters of pt, normalised; the face's
  // orientation is not applied. A surface that is not a plane, cylinder, cone, sphere or torus fails the
  // assertion "FALSE" (from GetParamByPt).
  GE3D::UnitVector3d GetNormal(GE3D::Point3d pt) const override;
  // Where the ray's whole line meets the face, by ascending distance from the ray's origin (of two points at
  // the same distance on the same side only the first found). Raises LProp_NotDefined where the normal is
  // undefined at a hit.
  std::vector<GE3D::Point3d> GetIntRay(GE3D::Ray3d ray) const override;
  // The orthogonal projection of pt on the unbounded plane, cylinder, cone, sphere or torus; empty for any
  // other kind of surface.
  std::vector<GE3D::Point3d> GetClosestPoints(GE3D::Point3d pt) const override;
  // The point at the middle of the face's parameter ranges.
  GE3D::Point3d GetPoint() const override;

  // The parameters of pt on the plane, cylinder, cone, sphere or torus (OpenCASCADE's ElSLib); any other
  // kind of surface fails the assertion "FALSE".
  void GetParamByPt(GE3D::Point3d pt, double& u, double& v) const;

  const TopoDS_Face& GetFace() const { return m_face; }

 private:
  TopoDS_Face m_face;
  BRepAdaptor_Surface m_adaptor;
};

}  // namespace LIBOPENCASCADE
