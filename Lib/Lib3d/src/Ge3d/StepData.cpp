// The step length record.
#include "Lib3d/Ge3d/StepData.h"

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Serialize.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Pset/PropertySet.h"

namespace GE3D {

// Keeps one checked step length with its dump, archive and property forms; the sphere and torus
// grids divide the default record's value by a radius to get their angular steps.
StepData::StepData(double stepLength) : m_stepLength(stepLength) { GE3D_ASSERT(SanityCheck(stepLength)); }

CString StepData::Debug() const {
  CString text;
  text.Format(L"m_stepLength[%f]\n", m_stepLength);
  return text;
}

void StepData::Serialize(CArchive& ar) {
  SerializeInt(ar, 0);
  SerializeDouble(ar, m_stepLength);
}

PSET::PropertySet* StepData::GetPset() const {
  return PSET::NewRealSet(GetPsetName<StepData>(), {{L"stepLength", m_stepLength}});
}

}  // namespace GE3D
