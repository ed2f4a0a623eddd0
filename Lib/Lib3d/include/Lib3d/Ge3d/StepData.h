// The step length by which curves and surfaces are cut into segments, its default in force, and the guard
// that restores that default.
#pragma once

#include "Lib3d/Ge3d/Object.h"

namespace GE3D {

class StepData : public Object {
 public:
  constexpr StepData() : m_stepLength(1.0) {}
  // Asserts "SanityCheck(stepLength)".
  explicit StepData(double stepLength);

  // True unless the length is below 0 (a NaN passes).
  static bool SanityCheck(double stepLength) { return !(stepLength < 0.0); }

  CString Debug() const override;
  void Serialize(CArchive& ar) override;
  std::int32_t GetType() const override { return TypeStepData; }
  StepData* Copy() const override { return new StepData(*this); }
  PSET::PropertySet* GetPset() const override;

  // The step length in force, 1.0 when a thread starts. Each thread has its own, so that a worker that
  // changes it for a while (under ScopedStepData) never changes another thread's: work handed to other
  // threads takes the step length it needs with it.
  static constinit thread_local StepData kDefault;

  double m_stepLength;  // not negative
};

inline constinit thread_local StepData StepData::kDefault{};

// Keeps the step length of the calling thread's StepData::kDefault and writes it back when the scope ends,
// also when an exception leaves it.
class ScopedStepData {
 public:
  ScopedStepData() : m_pTarget(&StepData::kDefault), m_saved(StepData::kDefault) {}
  // Also puts the given step length in force for the scope (asserts "SanityCheck(stepLength)"): work handed
  // to another thread takes the step length of the thread that handed it over this way.
  explicit ScopedStepData(double stepLength) : ScopedStepData() {
    m_pTarget->m_stepLength = StepData(stepLength).m_stepLength;
  }
  ~ScopedStepData() { m_pTarget->m_stepLength = m_saved.m_stepLength; }
  ScopedStepData(const ScopedStepData&) = delete;
  ScopedStepData& operator=(const ScopedStepData&) = delete;

 private:
  StepData* m_pTarget;
  StepData m_saved;
};

}  // namespace GE3D
