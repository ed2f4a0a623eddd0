// The space instance of the polyline implementation, owned by the public space polyline.
#pragma once

#include "Lib3d/Ge3d/Curve3d.h"
#include "Lib3d/Ge3d/Extent3d.h"
#include "Lib3d/Ge3d/LineSegments2d3dImp.h"

namespace GE3D {

class Line3d;
class LineSegments3d;

using LineSegments3dImpBase = LineSegments2d3dImp<TypeLineSegments3d, LineSegments3d, Curve3d, Line3d, Ray3d, Extent3d,
                                                  Point3d, Vector3d, UnitVector3d, Matrix3d>;
extern template class LineSegments2d3dImp<TypeLineSegments3d, LineSegments3d, Curve3d, Line3d, Ray3d, Extent3d, Point3d,
                                          Vector3d, UnitVector3d, Matrix3d>;

class LineSegments3dImp : public LineSegments3dImpBase {
 public:
  using LineSegments3dImpBase::LineSegments3dImpBase;
  LineSegments3dImp() = default;
  LineSegments3dImp(const LineSegments3dImp&) = default;
  // Takes the vertices and parameters of the other implementation.
  LineSegments3dImp& operator=(const LineSegments3dImp&) = default;
};

}  // namespace GE3D
