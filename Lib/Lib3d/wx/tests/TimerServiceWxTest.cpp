// Timer objects ticking through wxTimer on a console event loop (no display needed).
#include <gtest/gtest.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/timer.h>

#include "Lib3d/Util/TimerObject.h"
#include "Lib3d/UtilWx/TimerServiceWx.h"

namespace {

class Animation : public UTIL::TimerObject {
 public:
  Animation(uint64_t interval, uint64_t steps, wxEventLoopBase* loop) : TimerObject(interval, steps), m_loop(loop) {}
  void OnTimer(uintptr_t eventId) override {
    m_ids.push_back(eventId);
    if (eventId != m_eventId) return;
    ++m_tickCount;
    if (m_tickCount > m_tickLimit) {
      KillTimer(m_eventId);
      m_bIsActive = false;
      m_loop->Exit();
    }
  }
  wxEventLoopBase* m_loop;
  std::vector<uintptr_t> m_ids;
};

// Ends the loop when the timer under test never stops, so that the test fails instead of hanging.
class Watchdog : public wxTimer {
 public:
  explicit Watchdog(wxEventLoopBase* loop) : m_loop(loop) { StartOnce(10000); }
  void Notify() override {
    m_fired = true;
    m_loop->Exit();
  }
  wxEventLoopBase* m_loop;
  bool m_fired = false;
};

TEST(TimerServiceWx, TicksOnTheEventLoopUntilTheObjectStopsItself) {
  wxInitializer init;
  ASSERT_TRUE(init.IsOk());
  wxConsoleEventLoop loop;
  wxEventLoopActivator active(&loop);
  UTIL::TimerServiceWx service;
  ASSERT_EQ(&service, UTIL::GetTimerService());

  Animation animation(5, 3, &loop);
  animation.Start(1234);
  Watchdog watchdog(&loop);
  loop.Run();

  EXPECT_FALSE(watchdog.m_fired) << "the timer did not stop by itself";
  EXPECT_FALSE(animation.m_bIsActive);
  EXPECT_EQ(4u, animation.m_tickCount);
  EXPECT_EQ(std::vector<uintptr_t>(4, 1234), animation.m_ids);

  // A stopped object starts again with a new id.
  animation.m_ids.clear();
  animation.Start(1235);
  Watchdog second(&loop);
  loop.Run();
  EXPECT_FALSE(second.m_fired);
  EXPECT_EQ(std::vector<uintptr_t>(4, 1235), animation.m_ids);
}

}  // namespace
