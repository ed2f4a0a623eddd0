// A direction in the plane: a vector normalised when it is built from components or from a vector.
#pragma once

#include "Lib3d/Ge3d/Vector2d.h"

namespace GE3D {

class UnitVector2d : public Vector2d {
 public:
  // (0, 0), not normalised.
  constexpr UnitVector2d() = default;
  UnitVector2d(double x_, double y_) : Vector2d(x_, y_) { normalize(); }
  UnitVector2d(const Vector2d& v) : Vector2d(v) { normalize(); }
  // Keeps the stored components as they are.
  explicit UnitVector2d(CArchive& ar);
  constexpr UnitVector2d(const UnitVector2d&) = default;
  constexpr UnitVector2d& operator=(const UnitVector2d&) = default;
  UnitVector2d& operator=(const Vector2d& v) {
    Vector2d::operator=(v);
    normalize();
    return *this;
  }

  // Dumps, archives and lists itself as the vector does.
  std::int32_t GetType() const override { return TypeUnitVector2d; }
  UnitVector2d* Copy() const override { return new UnitVector2d(*this); }
};

}  // namespace GE3D
