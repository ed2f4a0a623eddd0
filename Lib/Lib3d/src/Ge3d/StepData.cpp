// The step length record.
#include "Ge3d/StepData.h"

#include "Ge3d/Assert.h"
#include "Ge3d/Serialize.h"
#include "Pset/PropertyKinds.h"
#include "Pset/PropertySet.h"

namespace GE3D {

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
