// A polygon in space: its points in order, the outline closing from the last back to the first (the first
// point is not repeated).
#pragma once

#include <vector>

#include "Lib3d/Ge3d/Object.h"
#include "Lib3d/Ge3d/Point3d.h"

namespace GE3D {

class Polygon3d : public Object {
 public:
  Polygon3d() = default;
  explicit Polygon3d(std::vector<Point3d> pts) : m_pts(std::move(pts)) {}
  explicit Polygon3d(CArchive& ar);

  // The polyline text of the points (UTIL_DEBUG::GDEBUG::PolylineStr).
  CString Debug() const override;
  // The version word, then the point count (64-bit) and each point.
  void Serialize(CArchive& ar) override;
  std::int32_t GetType() const override { return TypePolygon3d; }
  Polygon3d* Copy() const override { return new Polygon3d(*this); }
  // The sets of the points, in order.
  PSET::PropertySet* GetPset() const override;

  std::vector<Point3d> m_pts;
};

}  // namespace GE3D
