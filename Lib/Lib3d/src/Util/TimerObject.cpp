// The hidden timer window with one timer at a time.
#include "Lib3d/Util/TimerObject.h"

#include "Lib3d/Base/Assert.h"

namespace UTIL {

TimerObject::TimerObject() = default;

TimerObject::TimerObject(uint64_t interval, uint64_t tickLimit)
    : m_interval(interval), m_tickLimit(tickLimit), m_window(CreateTimerWindow(this)) {}

TimerObject::~TimerObject() = default;

void TimerObject::Start(uintptr_t eventId) {
  GE3D_ASSERT(!m_bIsActive);
  m_eventId = eventId;
  m_bIsActive = true;
  m_tickCount = 0;
  // The platform's timers take a 32-bit interval.
  SetTimer(eventId, static_cast<uint32_t>(m_interval));
}

void TimerObject::OnTimer(uintptr_t) {}

bool TimerObject::SetTimer(uintptr_t eventId, uint32_t intervalMs) {
  return m_window && m_window->TimerWindowIF_SetTimer(eventId, intervalMs);
}

bool TimerObject::KillTimer(uintptr_t eventId) { return m_window && m_window->TimerWindowIF_KillTimer(eventId); }

}  // namespace UTIL
