// Timer windows over wxTimer.
#include "Lib3d/UtilWx/TimerServiceWx.h"

#include <wx/timer.h>

#include <map>

namespace UTIL {
namespace {

class Tick : public wxTimer {
 public:
  Tick(TimerSinkIF* sink, uintptr_t eventId) : m_sink(sink), m_eventId(eventId) {}
  void Notify() override { m_sink->TimerSinkIF_OnTimer(m_eventId); }

  TimerSinkIF* m_sink;
  uintptr_t m_eventId;
};

class WxTimerWindow : public TimerWindowIF {
 public:
  explicit WxTimerWindow(TimerSinkIF* sink) : m_sink(sink) {}

  bool TimerWindowIF_SetTimer(uintptr_t eventId, uint32_t intervalMs) override {
    Tick* tick = Find(eventId);
    if (!tick) tick = Reuse(eventId);
    if (!tick) tick = m_ticks.emplace(eventId, std::make_unique<Tick>(m_sink, eventId)).first->second.get();
    // wxTimer takes a signed interval; larger ones are clamped rather than turned negative.
    const int ms = intervalMs > 0x7fffffffu ? 0x7fffffff : static_cast<int>(intervalMs);
    return tick->Start(ms, wxTIMER_CONTINUOUS);
  }

  bool TimerWindowIF_KillTimer(uintptr_t eventId) override {
    Tick* tick = Find(eventId);
    if (!tick || !tick->IsRunning()) return false;
    // Stopped, not deleted: a timer is often killed from its own tick, while wx still uses the object.
    tick->Stop();
    return true;
  }

 private:
  Tick* Find(uintptr_t eventId) {
    auto it = m_ticks.find(eventId);
    return it == m_ticks.end() ? nullptr : it->second.get();
  }

  // A stopped timer takes the new id, so that a window whose ids keep changing keeps few timers.
  Tick* Reuse(uintptr_t eventId) {
    for (auto it = m_ticks.begin(); it != m_ticks.end(); ++it) {
      if (it->second->IsRunning()) continue;
      auto node = m_ticks.extract(it);
      node.key() = eventId;
      node.mapped()->m_eventId = eventId;
      return m_ticks.insert(std::move(node)).position->second.get();
    }
    return nullptr;
  }

  TimerSinkIF* m_sink;
  std::map<uintptr_t, std::unique_ptr<Tick>> m_ticks;
};

}  // namespace

TimerServiceWx::TimerServiceWx() : m_previous(SetTimerService(this)) {}

TimerServiceWx::~TimerServiceWx() { SetTimerService(m_previous); }

std::unique_ptr<TimerWindowIF> TimerServiceWx::TimerServiceIF_CreateWindow(TimerSinkIF* sink) {
  return std::make_unique<WxTimerWindow>(sink);
}

}  // namespace UTIL
