// The swept surfaces' base: the owned profile, its archive form, property set, equality and u bounds.
#include "Lib3d/Ge3d/SweptSurface.h"

#include "Lib3d/Base/Archive.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Serialize.h"
#include "Lib3d/Pset/PropertySet.h"

namespace GE3D {

// Owns the profile curve through m_profile and derives the surface's u range from the profile's
// parameter range. Archiving, equality and the property set all delegate to that curve, so each
// needs a profile to be present.
SweptSurface::SweptSurface(PlanerCurve3d* c) : m_profile(c) { GE3D_ASSERT(SanityCheck(c)); }

SweptSurface::~SweptSurface() = default;

void SweptSurface::Serialize(CArchive& ar) {
  SerializeInt(ar, 0);
  SerializeInt(ar, 0);
  if (ar.IsStoring()) {
    PlanerCurve3d* profile = m_profile.get();
    _SERIALIZE_GE(ar, profile);
    return;
  }
  // The old profile is deleted only by the reset, after the new one has been read completely.
  PlanerCurve3d* loaded = nullptr;
  _SERIALIZE_GE(ar, loaded);
  m_profile.reset(loaded);
}

PSET::PropertySet* SweptSurface::GetPset() const {
  GE3D_ASSERT(m_profile);
  return new PSET::PropertySet(nullptr, GetPsetName<SweptSurface>(), {Surface::GetPset(), m_profile->GetPset()});
}

// Only the profiles are compared; whatever a derived surface adds has to be compared there.
bool SweptSurface::isEqualTo(const Entity* other) const {
  const auto* swept = dynamic_cast<const SweptSurface*>(other);
  if (!swept) return false;
  GE3D_ASSERT(m_profile);
  return m_profile->isEqualTo(swept->m_profile.get());
}

double SweptSurface::GetMinU() const { return m_profile->GetParamDomain().GetLower(); }

double SweptSurface::GetMaxU() const { return m_profile->GetParamDomain().GetUpper(); }

}  // namespace GE3D
