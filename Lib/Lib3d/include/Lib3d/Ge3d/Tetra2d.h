// A triangle in the plane: three points.
#pragma once

#include "Lib3d/Ge3d/Object.h"
#include "Lib3d/Ge3d/Point2d.h"

namespace GE3D {

// Holds three corners by value, in the order given, and offers them through the Object interface
// for dumping, archiving, copying and property listing.
class Tetra2d : public Object {
 public:
  constexpr Tetra2d() = default;
  // Collinear or coincident corners are accepted: nothing is checked here.
  constexpr Tetra2d(const Point2d& pt1, const Point2d& pt2, const Point2d& pt3) : p1(pt1), p2(pt2), p3(pt3) {}
  explicit Tetra2d(CArchive& ar);

  CString Debug() const override;
  void Serialize(CArchive& ar) override;
  std::int32_t GetType() const override { return TypeTetra2d; }
  // A heap object that the caller must delete.
  Tetra2d* Copy() const override { return new Tetra2d(*this); }
  PSET::PropertySet* GetPset() const override;

  Point2d p1;
  Point2d p2;
  Point2d p3;
};

}  // namespace GE3D
