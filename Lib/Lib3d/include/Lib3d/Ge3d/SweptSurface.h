// The surfaces made by moving a planar profile curve: the profile they own and what depends on it alone.
#pragma once

#include <memory>

#include "Lib3d/Ge3d/PlanerCurve3d.h"
#include "Lib3d/Ge3d/Surface.h"

namespace GE3D {

// u is the profile's own curve parameter; the u bounds and closedness are the profile's.
class SweptSurface : public Surface {
 public:
  // Takes the profile over and asserts "SanityCheck(c)" (a profile is given).
  explicit SweptSurface(PlanerCurve3d* c);
  SweptSurface(const SweptSurface&) = delete;
  SweptSurface& operator=(const SweptSurface&) = delete;
  ~SweptSurface() override;

  static bool SanityCheck(const PlanerCurve3d* c) { return c != nullptr; }

  const PlanerCurve3d* GetProfile() const { return m_profile.get(); }

  // Two zero words (read and ignored when loading), then the profile in its polymorphic form; a loaded
  // object of another class leaves no profile.
  void Serialize(CArchive& ar) override;
  // The set named after SweptSurface: the Surface set and the profile's.
  PSET::PropertySet* GetPset() const override;
  // Another swept surface with an equal profile; asserts "m_profile".
  bool isEqualTo(const Entity* other) const override;

  double GetMinU() const override;
  double GetMaxU() const override;

 protected:
  // No profile: the start of a loading constructor.
  SweptSurface() = default;

  std::unique_ptr<PlanerCurve3d> m_profile;  // owned by the surface
};

}  // namespace GE3D
