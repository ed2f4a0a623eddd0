// The installed timer service, the headless timer window and the manual service of the tests.
#include "Lib3d/Util/TimerService.h"

#include <algorithm>

namespace UTIL {
namespace {

// Supplies timer windows: CreateTimerWindow asks the installed service for one and falls back to a
// headless window. The installed service is a plain pointer for the whole process, neither owned
// nor locked here. A ManualTimerService installs itself for its lifetime and lists its windows and
// running timers; it measures no time, and a call of Fire gives the running timers their tick.
TimerServiceIF* g_timerService = nullptr;

// Accepts timers and never ticks: what a process without a user interface gets.
class HeadlessTimerWindow : public TimerWindowIF {
 public:
  bool TimerWindowIF_SetTimer(uintptr_t, uint32_t) override { return true; }
  bool TimerWindowIF_KillTimer(uintptr_t) override { return true; }
};

}  // namespace

TimerServiceIF* SetTimerService(TimerServiceIF* service) {
  TimerServiceIF* previous = g_timerService;
  g_timerService = service;
  return previous;
}

TimerServiceIF* GetTimerService() { return g_timerService; }

std::unique_ptr<TimerWindowIF> CreateTimerWindow(TimerSinkIF* sink) {
  if (g_timerService) {
    // A service that returns no window also leads to the headless one, so the result is never
    // null.
    if (auto window = g_timerService->TimerServiceIF_CreateWindow(sink)) return window;
  }
  return std::make_unique<HeadlessTimerWindow>();
}

class ManualTimerService::Window : public TimerWindowIF {
 public:
  Window(ManualTimerService* service, TimerSinkIF* sink) : m_service(service), m_sink(sink) {
    m_service->m_windows.push_back(this);
  }
  ~Window() override {
    if (!m_service) return;
    // The timers go with their window, so that Fire passes over a window destroyed during its
    // round.
    std::erase_if(m_service->m_running, [this](const Entry& e) { return e.window == this; });
    std::erase(m_service->m_windows, this);
  }
  bool TimerWindowIF_SetTimer(uintptr_t eventId, uint32_t intervalMs) override {
    if (!m_service) return false;
    auto& running = m_service->m_running;
    // There is one entry for a window and id: setting a running timer again changes its interval
    // and keeps its place.
    auto it = std::find_if(running.begin(), running.end(),
                           [&](const Entry& e) { return e.window == this && e.eventId == eventId; });
    if (it != running.end())
      it->intervalMs = intervalMs;
    else
      running.push_back({this, eventId, intervalMs});
    return true;
  }
  bool TimerWindowIF_KillTimer(uintptr_t eventId) override {
    if (!m_service) return false;
    return std::erase_if(m_service->m_running,
                         [&](const Entry& e) { return e.window == this && e.eventId == eventId; }) > 0;
  }

  ManualTimerService* m_service;
  TimerSinkIF* m_sink;
};

ManualTimerService::ManualTimerService() : m_previous(SetTimerService(this)) {}

ManualTimerService::~ManualTimerService() {
  // Services that overlap must end in the reverse order of their making, or a destroyed one would
  // be installed again.
  SetTimerService(m_previous);
  // Windows that outlive the service keep working as headless windows.
  for (Window* window : m_windows) window->m_service = nullptr;
}

std::unique_ptr<TimerWindowIF> ManualTimerService::TimerServiceIF_CreateWindow(TimerSinkIF* sink) {
  return std::make_unique<Window>(this, sink);
}

bool ManualTimerService::IsRunning(const Window* window, uintptr_t eventId) const {
  return std::any_of(m_running.begin(), m_running.end(),
                     [&](const Entry& e) { return e.window == window && e.eventId == eventId; });
}

int ManualTimerService::Fire() {
  // The ticks may stop, restart or destroy timers: walk a copy and check each entry before it ticks.
  const std::vector<Entry> round = m_running;
  int fired = 0;
  for (const Entry& e : round) {
    // IsRunning compares the window's address without following it, since the window may be gone.
    // If the first of two ticks stops the second timer, the result is 1; a timer added meanwhile
    // waits for the next round.
    if (!IsRunning(e.window, e.eventId)) continue;
    ++fired;
    e.window->m_sink->TimerSinkIF_OnTimer(e.eventId);
  }
  return fired;
}

std::vector<ManualTimerService::Running> ManualTimerService::GetRunning() const {
  std::vector<Running> result;
  for (const Entry& e : m_running) result.push_back({e.window->m_sink, e.eventId, e.intervalMs});
  return result;
}

}  // namespace UTIL
