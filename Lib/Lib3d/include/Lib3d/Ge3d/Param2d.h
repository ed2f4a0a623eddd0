// A pair of surface parameters (u, v).
#pragma once

#include "Lib3d/Ge3d/Object.h"

namespace GE3D {

class Param2d : public Object {
 public:
  constexpr Param2d() : m_u(0.0), m_v(0.0) {}
  // Sets both, then asserts "SanityCheck(u, v)".
  Param2d(double u, double v);
  explicit Param2d(CArchive& ar);

  // False when either value is NaN or infinite.
  static bool SanityCheck(double u, double v);

  CString Debug() const override;
  void Serialize(CArchive& ar) override;
  std::int32_t GetType() const override { return TypeParam2d; }
  Param2d* Copy() const override { return new Param2d(*this); }
  PSET::PropertySet* GetPset() const override;

  double m_u;
  double m_v;
};

}  // namespace GE3D
