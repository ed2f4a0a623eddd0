// A polygon in the plane: its points in order, the outline closing from the last back to the first.
#pragma once

#include <vector>

#include "Lib3d/Ge3d/Object.h"
#include "Lib3d/Ge3d/Point2d.h"

namespace GE3D {

class Polygon2d : public Object {
 public:
  Polygon2d() = default;
  explicit Polygon2d(std::vector<Point2d> pts) : m_pts(std::move(pts)) {}
  explicit Polygon2d(CArchive& ar);

  // The polyline text of the points (UTIL_DEBUG::GDEBUG::PolylineStr).
  CString Debug() const override;
  // The version word, then the point count (64-bit) and each point.
  void Serialize(CArchive& ar) override;
  std::int32_t GetType() const override { return TypePolygon2d; }
  Polygon2d* Copy() const override { return new Polygon2d(*this); }
  // The sets of the points, in order.
  PSET::PropertySet* GetPset() const override;

  std::vector<Point2d> m_pts;
};

}  // namespace GE3D
