// The crossings of a whole line with the faces of a shape, ordered by distance from a point of the line.
#pragma once

#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <vector>

#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Ge3d/Ray3d.h"
#include "Lib3d/Ge3d/UnitVector3d.h"

namespace LIBOPENCASCADE {

struct LineHit {
  TopoDS_Face face;
  GE3D::Point3d point;
  GE3D::UnitVector3d normal;  // of the face's surface at the hit, as its parametrisation defines it
};

// The line through the ray's origin along its direction, in both directions, against every face of the shape
// with the point tolerance of GTOL. Hits are sorted by their distance from the ray's origin (behind it first
// where two are equally far); of two hits at exactly the same distance on the same side only the one found
// first is kept. A hit where the surface normal is undefined raises LProp_NotDefined. Reads the shape only.
std::vector<LineHit> IntersectLine(const TopoDS_Shape& shape, const GE3D::Ray3d& ray);

}  // namespace LIBOPENCASCADE
