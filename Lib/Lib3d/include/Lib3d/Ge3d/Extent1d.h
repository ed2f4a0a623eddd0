// An interval of the real line: the bounds of a set of values.
#pragma once

#include <cfloat>

#include "Lib3d/Ge3d/Object.h"

namespace GE3D {

// Empty while it keeps its default: minimum +DBL_MAX, maximum -DBL_MAX.
class Extent1d : public Object {
 public:
  constexpr Extent1d() : m_min(DBL_MAX), m_max(-DBL_MAX) {}

  // Grows the interval by a value; no check.
  void Add(double value) {
    if (value < m_min) m_min = value;
    if (value > m_max) m_max = value;
  }
  // False while empty and when the minimum exceeds the maximum.
  bool IsValid() const { return m_min != DBL_MAX && m_max != -DBL_MAX && !(m_min > m_max); }

  CString Debug() const override;
  void Serialize(CArchive& ar) override;
  std::int32_t GetType() const override { return TypeExtent1d; }
  Extent1d* Copy() const override { return new Extent1d(*this); }
  PSET::PropertySet* GetPset() const override;

  double m_min;
  double m_max;
};

}  // namespace GE3D
