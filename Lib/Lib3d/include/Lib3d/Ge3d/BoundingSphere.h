// A sphere about the centre of the box of a point set, enclosing every point.
#pragma once

#include <cfloat>
#include <vector>

#include "Lib3d/Ge3d/Object.h"
#include "Lib3d/Ge3d/Point3d.h"

namespace GE3D {

class BoundingSphere : public Object {
 public:
  // Centre (0, 0, 0), radius +DBL_MAX.
  constexpr BoundingSphere() : m_pt(), m_rad(DBL_MAX) {}
  // The centre of the points' box and the largest distance from it to a point (not the smallest enclosing
  // sphere); asserts "pts.size() > 0".
  explicit BoundingSphere(const std::vector<Point3d>& pts);

  CString Debug() const override;
  void Serialize(CArchive& ar) override;
  std::int32_t GetType() const override { return TypeBoundingSphere; }
  BoundingSphere* Copy() const override { return new BoundingSphere(*this); }
  PSET::PropertySet* GetPset() const override;

  Point3d m_pt;  // centre
  double m_rad;  // radius
};

}  // namespace GE3D
