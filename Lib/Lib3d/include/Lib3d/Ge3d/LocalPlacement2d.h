// A coordinate system in the plane held as a value (origin and x axis), and the test that decides whether a
// planar transform is a proper placement.
#pragma once

#include "Lib3d/Ge3d/Matrix2d.h"
#include "Lib3d/Ge3d/Object.h"
#include "Lib3d/Ge3d/Point2d.h"
#include "Lib3d/Ge3d/UnitVector2d.h"

namespace GE3D {

class LocalPlacement2d : public Object {
 public:
  // Origin (0, 0), x axis (1, 0).
  constexpr LocalPlacement2d() { m_xAxis.x = 1.0; }
  explicit LocalPlacement2d(CArchive& ar);

  // True when columns 0 and 1 are of unit length and perpendicular, each strictly within the scale
  // tolerance. The translation column and the last row are not examined; a mirroring matrix passes.
  // Callers assert it: "LocalPlacement2d::SanityCheck(mat2d)".
  static bool SanityCheck(const Matrix2d& mat2d);

  // The origin's dump, a blank, the x axis's dump; no header of its own.
  CString Debug() const override;
  void Serialize(CArchive& ar) override;
  std::int32_t GetType() const override { return TypeLocalPlacement2d; }
  LocalPlacement2d* Copy() const override { return new LocalPlacement2d(*this); }
  PSET::PropertySet* GetPset() const override;

  static const LocalPlacement2d kDefault;

  Point2d m_origin;
  UnitVector2d m_xAxis;  // not renormalised after loading or copying
};

inline constinit const LocalPlacement2d LocalPlacement2d::kDefault{};

}  // namespace GE3D
