// A position of four components (x, y, z, w) without arithmetic.
#pragma once

#include "Lib3d/Ge3d/Object.h"

namespace GE3D {

// Carries four freely writable doubles through Object's dump, archive, copy and property-set
// interface; the inline constructors store values unchecked, NaN included.
class Point4d : public Object {
 public:
  // w starts at 0, not 1, so a default point equals kOrigin.
  constexpr Point4d() : x(0.0), y(0.0), z(0.0), w(0.0) {}
  constexpr Point4d(double x_, double y_, double z_, double w_) : x(x_), y(y_), z(z_), w(w_) {}
  explicit Point4d(CArchive& ar);

  CString Debug() const override;
  void Serialize(CArchive& ar) override;
  std::int32_t GetType() const override { return TypePoint4d; }
  Point4d* Copy() const override { return new Point4d(*this); }
  PSET::PropertySet* GetPset() const override;

  static const Point4d kOrigin;

  double x;
  double y;
  double z;
  double w;
};

// Defined here because the class is incomplete inside its own body; constinit lets other static
// initialisers read it.
inline constinit const Point4d Point4d::kOrigin{0.0, 0.0, 0.0, 0.0};

}  // namespace GE3D
