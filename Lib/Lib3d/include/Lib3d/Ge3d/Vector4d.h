// A vector of four components (x, y, z, w) without arithmetic.
#pragma once

#include "Lib3d/Ge3d/Object.h"

namespace GE3D {

// Carries four independent public doubles behind the common object interface, so they can be
// archived, copied and given out as a property set; the inline code neither normalises them nor
// checks for NaN.
class Vector4d : public Object {
 public:
  constexpr Vector4d() : x(0.0), y(0.0), z(0.0), w(0.0) {}
  constexpr Vector4d(double x_, double y_, double z_, double w_) : x(x_), y(y_), z(z_), w(w_) {}
  explicit Vector4d(CArchive& ar);

  // x, y, z, w comma-separated with the given decimals.
  CString ToStr(int decimals) const;

  CString Debug() const override;
  void Serialize(CArchive& ar) override;
  std::int32_t GetType() const override { return TypeVector4d; }
  // The copy is made with new, so the caller has to delete it.
  Vector4d* Copy() const override { return new Vector4d(*this); }
  PSET::PropertySet* GetPset() const override;

  static const Vector4d kZero;
  static const Vector4d kXAxis;
  static const Vector4d kYAxis;
  static const Vector4d kZAxis;
  static const Vector4d kWAxis;

  double x;
  double y;
  double z;
  double w;
};

// Constant initialisation lets other static objects read these during start-up, whatever order the
// files are initialised in; inline gives all including files one shared object.
inline constinit const Vector4d Vector4d::kZero{0.0, 0.0, 0.0, 0.0};
inline constinit const Vector4d Vector4d::kXAxis{1.0, 0.0, 0.0, 0.0};
inline constinit const Vector4d Vector4d::kYAxis{0.0, 1.0, 0.0, 0.0};
inline constinit const Vector4d Vector4d::kZAxis{0.0, 0.0, 1.0, 0.0};
inline constinit const Vector4d Vector4d::kWAxis{0.0, 0.0, 0.0, 1.0};

}  // namespace GE3D
