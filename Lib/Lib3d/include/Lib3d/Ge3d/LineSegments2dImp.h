// The planar instance of the polyline implementation, owned by the public planar polyline.
#pragma once

#include "Lib3d/Ge3d/Curve2d.h"
#include "Lib3d/Ge3d/Extent2d.h"
#include "Lib3d/Ge3d/LineSegments2d3dImp.h"

namespace GE3D {

class Line2d;
class LineSegments2d;

using LineSegments2dImpBase = LineSegments2d3dImp<TypeLineSegments2d, LineSegments2d, Curve2d, Line2d, Ray2d, Extent2d,
                                                  Point2d, Vector2d, UnitVector2d, Matrix2d>;
extern template class LineSegments2d3dImp<TypeLineSegments2d, LineSegments2d, Curve2d, Line2d, Ray2d, Extent2d, Point2d,
                                          Vector2d, UnitVector2d, Matrix2d>;

class LineSegments2dImp : public LineSegments2dImpBase {
 public:
  using LineSegments2dImpBase::LineSegments2dImpBase;
  LineSegments2dImp() = default;
  LineSegments2dImp(const LineSegments2dImp&) = default;
  // Takes the vertices and parameters of the other implementation.
  LineSegments2dImp& operator=(const LineSegments2dImp&) = default;

  // A polyline has no quadrant points: the list is left as it was.
  void GetQuadPt(std::vector<Point2d>& /*pts*/) const override {}
};

}  // namespace GE3D
