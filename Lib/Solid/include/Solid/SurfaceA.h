// The surface of a solid's face as the rest of the system asks it: normal, crossings of a line, feet of a
// point and a representative point.
#pragma once

#include <vector>

#include "Lib3d/Ge3d/AbstructObject.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Ge3d/Ray3d.h"
#include "Lib3d/Ge3d/UnitVector3d.h"

namespace LIBSOLIDIF {

// Implemented over an OpenCASCADE face (LIBOPENCASCADE::OccSurface) and over a plane (the mesh-based solids).
// Arguments are taken by value; the answers are in the coordinates of the owning solid.
class SurfaceA : public ABSTRUCT::OBJECT {
 public:
  SurfaceA() = default;
  SurfaceA(const SurfaceA&) = delete;
  SurfaceA& operator=(const SurfaceA&) = delete;
  ~SurfaceA() override;

  // The unit normal of the surface at (or near) pt, as the surface's parametrisation defines it: the
  // orientation of the face that uses the surface is not applied.
  virtual GE3D::UnitVector3d GetNormal(GE3D::Point3d pt) const = 0;
  // Where the whole line through the ray's origin along its direction meets the surface (points behind the
  // origin included): within the face's bounds for a face's surface, anywhere on an unbounded plane.
  virtual std::vector<GE3D::Point3d> GetIntRay(GE3D::Ray3d ray) const = 0;
  // The orthogonal projections of pt onto the unbounded surface; empty for a kind of surface that has none.
  virtual std::vector<GE3D::Point3d> GetClosestPoints(GE3D::Point3d pt) const = 0;
  // A representative point of the surface (the middle of its parameter ranges for a face's surface).
  virtual GE3D::Point3d GetPoint() const = 0;
};

}  // namespace LIBSOLIDIF
