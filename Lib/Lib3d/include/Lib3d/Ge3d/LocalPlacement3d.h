// A coordinate system in space held as a value (origin, x axis and z axis), and the test that decides
// whether a transform is a proper placement.
#pragma once

#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Ge3d/Object.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Ge3d/UnitVector3d.h"

namespace GE3D {

class LocalPlacement3d : public Object {
 public:
  // Origin (0, 0, 0), x axis (1, 0, 0), z axis (0, 0, 1). Nothing ties the axes together afterwards.
  constexpr LocalPlacement3d() {
    m_xAxis.x = 1.0;
    m_zAxis.z = 1.0;
  }
  explicit LocalPlacement3d(CArchive& ar);

  // True when columns 0 to 2 are of unit length and pairwise perpendicular, each strictly within the scale
  // tolerance. The translation column and the last row are not examined and the handedness is not tested.
  // Callers assert it: "LocalPlacement3d::SanityCheck(mat3d)".
  static bool SanityCheck(const Matrix3d& mat3d);

  // The dumps of origin, x axis and z axis joined by single blanks; no header of its own.
  CString Debug() const override;
  void Serialize(CArchive& ar) override;
  std::int32_t GetType() const override { return TypeLocalPlacement3d; }
  LocalPlacement3d* Copy() const override { return new LocalPlacement3d(*this); }
  PSET::PropertySet* GetPset() const override;

  static const LocalPlacement3d kDefault;

  Point3d m_origin;
  UnitVector3d m_xAxis;  // not renormalised after loading or copying
  UnitVector3d m_zAxis;  // likewise; the y axis is not kept
};

inline constinit const LocalPlacement3d LocalPlacement3d::kDefault{};

}  // namespace GE3D
