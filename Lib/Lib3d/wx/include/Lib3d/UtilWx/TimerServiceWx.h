// The timer service of the user interface: timer windows whose timers are wxTimers of the user-interface
// thread's event loop.
#pragma once

#include "Lib3d/Util/TimerService.h"

namespace UTIL {

// Installs itself for its lifetime (build it after the wx application, on the user-interface thread).
class TimerServiceWx : public TimerServiceIF {
 public:
  TimerServiceWx();
  ~TimerServiceWx() override;
  TimerServiceWx(const TimerServiceWx&) = delete;
  TimerServiceWx& operator=(const TimerServiceWx&) = delete;

  std::unique_ptr<TimerWindowIF> TimerServiceIF_CreateWindow(TimerSinkIF* sink) override;

 private:
  TimerServiceIF* m_previous;
};

}  // namespace UTIL
