// The seam between timer objects and the platform's timers: a hidden timer window per object, made by the
// installed timer service, that ticks on the user-interface thread.
//
// The user interface installs a service over wxTimer (Util/TimerServiceWx.h). A process without one is
// headless: its timer windows accept timers and never tick. Tests install a ManualTimerService and deliver
// the ticks themselves.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace UTIL {

// What a timer window calls on each tick, on the user-interface thread.
class TimerSinkIF {
 public:
  virtual ~TimerSinkIF() = default;
  virtual void TimerSinkIF_OnTimer(uintptr_t eventId) = 0;
};

// A hidden window that owns timers told apart by their event ids. Destroying it stops them all.
class TimerWindowIF {
 public:
  virtual ~TimerWindowIF() = default;
  // Starts (or restarts with the new interval) the timer of that id; false when the platform refused.
  virtual bool TimerWindowIF_SetTimer(uintptr_t eventId, uint32_t intervalMs) = 0;
  // Stops the timer of that id; false when no such timer runs.
  virtual bool TimerWindowIF_KillTimer(uintptr_t eventId) = 0;
};

class TimerServiceIF {
 public:
  virtual ~TimerServiceIF() = default;
  // A new timer window that reports its ticks to sink (borrowed; it outlives the window).
  virtual std::unique_ptr<TimerWindowIF> TimerServiceIF_CreateWindow(TimerSinkIF* sink) = 0;
};

// Installs the service (nullptr goes back to headless) and returns the previous one. User-interface thread only.
TimerServiceIF* SetTimerService(TimerServiceIF* service);
TimerServiceIF* GetTimerService();

// A timer window from the installed service; headless, one whose timers never tick.
std::unique_ptr<TimerWindowIF> CreateTimerWindow(TimerSinkIF* sink);

// Ticks on demand: Fire delivers one tick to the running timers. Installs itself for its lifetime; windows
// that outlive it become headless.
class ManualTimerService : public TimerServiceIF {
 public:
  struct Running {
    const TimerSinkIF* sink;
    uintptr_t eventId;
    uint32_t intervalMs;
  };

  ManualTimerService();
  ~ManualTimerService() override;
  ManualTimerService(const ManualTimerService&) = delete;
  ManualTimerService& operator=(const ManualTimerService&) = delete;

  std::unique_ptr<TimerWindowIF> TimerServiceIF_CreateWindow(TimerSinkIF* sink) override;

  // One tick for every timer that runs now, in the order they were started; returns how many ticked.
  // A timer stopped by an earlier tick of the same round does not tick.
  int Fire();
  std::vector<Running> GetRunning() const;

 private:
  class Window;
  struct Entry {
    Window* window;
    uintptr_t eventId;
    uint32_t intervalMs;
  };
  bool IsRunning(const Window* window, uintptr_t eventId) const;

  std::vector<Entry> m_running;
  std::vector<Window*> m_windows;
  TimerServiceIF* m_previous = nullptr;
};

}  // namespace UTIL
