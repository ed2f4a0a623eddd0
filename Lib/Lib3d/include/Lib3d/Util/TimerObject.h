// A hidden timer window with one timer at a time: the base of the display engine's animation and snap timers.
#pragma once

#include <cstdint>
#include <memory>

#include "Lib3d/Util/TimerService.h"

namespace UTIL {

// Subclasses override OnTimer for their event id and stop the timer themselves (KillTimer, then clear
// m_bIsActive); a timer is restarted only after it has stopped. User-interface thread only.
class TimerObject : public TimerSinkIF {
 public:
  // A window without timers, for subclasses that never start one.
  TimerObject();
  // interval: milliseconds between ticks; tickLimit: kept for the subclasses (the animation's step count).
  TimerObject(uint64_t interval, uint64_t tickLimit);
  ~TimerObject() override;
  TimerObject(const TimerObject&) = delete;
  TimerObject& operator=(const TimerObject&) = delete;

  // Asserts "!m_bIsActive"; stores the id, becomes active, resets the tick count and starts the timer.
  void Start(uintptr_t eventId);

  // One tick of the timer with that id. The base does nothing.
  virtual void OnTimer(uintptr_t eventId);

  // The window's timers, as the window functions of the same names.
  bool SetTimer(uintptr_t eventId, uint32_t intervalMs);
  bool KillTimer(uintptr_t eventId);

  void TimerSinkIF_OnTimer(uintptr_t eventId) override { OnTimer(eventId); }

  uintptr_t m_eventId = 0;
  uint64_t m_tickCount = 0;
  uint64_t m_interval = 0;
  uint64_t m_tickLimit = 0;
  bool m_bIsActive = false;

 private:
  std::unique_ptr<TimerWindowIF> m_window;  // null for the default-constructed object
};

}  // namespace UTIL
