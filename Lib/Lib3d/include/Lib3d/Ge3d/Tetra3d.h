// A triangle in space: three points whose order gives its orientation by the right-hand rule.
#pragma once

#include "Lib3d/Ge3d/Object.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Ge3d/UnitVector3d.h"

namespace GE3D {

class Tetra3d : public Object {
 public:
  constexpr Tetra3d() = default;
  // Copies the points; with check true it then asserts "SanityCheck(pt1, pt2, pt3)".
  Tetra3d(const Point3d& pt1, const Point3d& pt2, const Point3d& pt3, const bool& check);
  explicit Tetra3d(CArchive& ar);

  // True when |(p2 - p1) x (p3 - p1)| exceeds the point tolerance: the three points are not collinear.
  static bool SanityCheck(const Point3d& p1, const Point3d& p2, const Point3d& p3);

  // (p2 - p1) x (p3 - p1), normalised; a zero cross product fails "!IsNan()".
  UnitVector3d GetNormal() const;

  CString Debug() const override;
  void Serialize(CArchive& ar) override;
  std::int32_t GetType() const override { return TypeTetra3d; }
  Tetra3d* Copy() const override { return new Tetra3d(*this); }
  PSET::PropertySet* GetPset() const override;

  Point3d p1;
  Point3d p2;
  Point3d p3;
};

}  // namespace GE3D
