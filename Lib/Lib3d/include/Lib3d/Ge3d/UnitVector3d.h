// A direction in space: a vector normalised when it is built from components or from a vector.
#pragma once

#include <cmath>

#include "Lib3d/Ge3d/Tolerance.h"
#include "Lib3d/Ge3d/Vector3d.h"

namespace GE3D {

class UnitVector3d : public Vector3d {
 public:
  // (0, 0, 0), not normalised.
  constexpr UnitVector3d() = default;
  UnitVector3d(double x_, double y_, double z_) : Vector3d(x_, y_, z_) { normalize(); }
  UnitVector3d(const Vector3d& v) : Vector3d(v) { normalize(); }
  // Keeps the stored components as they are.
  explicit UnitVector3d(CArchive& ar);
  constexpr UnitVector3d(const UnitVector3d&) = default;
  constexpr UnitVector3d& operator=(const UnitVector3d&) = default;
  UnitVector3d& operator=(const Vector3d& v) {
    Vector3d::operator=(v);
    normalize();
    return *this;
  }

  // Reverses the direction, then normalises.
  UnitVector3d& negate() {
    x = -x;
    y = -y;
    z = -z;
    normalize();
    return *this;
  }
  // The dot product of the stored components against 1, strictly within the scale tolerance.
  bool isSameDirection(const UnitVector3d& other) const {
    return std::fabs(dotProduct(other) - 1.0) < GTOL::kDefault.GetSclTol();
  }
  // The same or the opposite direction.
  bool isParallelTo(const UnitVector3d& other) const {
    const double dot = dotProduct(other);
    const double tol = GTOL::kDefault.GetSclTol();
    return std::fabs(dot - 1.0) < tol || std::fabs(dot + 1.0) < tol;
  }

  // Dumps, archives and lists itself as the vector does.
  std::int32_t GetType() const override { return TypeUnitVector3d; }
  UnitVector3d* Copy() const override { return new UnitVector3d(*this); }
};

}  // namespace GE3D
