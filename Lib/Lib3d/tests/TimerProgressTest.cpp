// The stopwatch, the timer window and the progress base.
#include <gtest/gtest.h>

#include "Lib3d/Base/Exception.h"
#include "LibPlatform/Prompt.h"
#include "RecordingProgress.h"
#include "Lib3d/Util/ProgressBar.h"
#include "Lib3d/Util/Timer.h"
#include "Lib3d/Util/TimerObject.h"

namespace {

// The tick source is a plain function, so its value has to live in a global. It keeps its value
// from one test to the next, and tests that depend on it set it first.
DWORD g_fakeTick = 0;
DWORD FakeTick() { return g_fakeTick; }

class FakeClock : public ::testing::Test {
 protected:
  // The earlier source is kept and put back in TearDown; otherwise the later steady clock test
  // would read the frozen fake value.
  void SetUp() override { m_previous = UTIL::Timer::SetTickSource(&FakeTick); }
  void TearDown() override { UTIL::Timer::SetTickSource(m_previous); }
  UTIL::Timer::TickSource m_previous = nullptr;
};

TEST_F(FakeClock, ShowsElapsedMillisecondsWhenAsked) {
  // The prompt is declared outside the inner block so that it is still in place when the timer is
  // destroyed, which is when the message box is asked for.
  PLATFORM::ScriptedPrompt prompt;
  prompt.Answer(IDOK);
  g_fakeTick = 10000;
  {
    UTIL::Timer timer(true);
    g_fakeTick += 1500;
    // The start was taken at 10000 and the clock now reads 11500. The clock then stands still, so
    // the box shows the same 1500.
    EXPECT_EQ(1500u, timer.GetElapsed());
  }
  ASSERT_EQ(1u, prompt.GetAsked().size());
  EXPECT_EQ(CString(L"1500"), prompt.GetAsked()[0].text);
  EXPECT_EQ(MB_OK, prompt.GetAsked()[0].type);
}

TEST_F(FakeClock, ShowsNothingWithoutTheFlag) {
  PLATFORM::ScriptedPrompt prompt;
  { UTIL::Timer timer(false); }
  EXPECT_TRUE(prompt.GetAsked().empty());
}

// The unsigned subtraction runs modulo 2^32: from 0xFFFFFF00 to zero is 0x100 ticks, and 0x100
// more gives 0x200.
TEST_F(FakeClock, ElapsedTimeWrapsAroundLikeTheTickCount) {
  g_fakeTick = 0xFFFFFF00u;
  UTIL::Timer timer(false);
  g_fakeTick = 0x100u;
  EXPECT_EQ(0x200u, timer.GetElapsed());
}

TEST_F(FakeClock, HeadlessProcessDestroysAShowingTimerWithoutThrowing) {
  // States the precondition: with a prompt service left in place the test would not exercise the
  // headless path.
  ASSERT_EQ(nullptr, PLATFORM::GetPromptService());
  EXPECT_NO_THROW({ UTIL::Timer timer(true); });
}

TEST(Timer, SteadyClockDoesNotGoBack) {
  const DWORD a = UTIL::Timer::GetTickCount();
  const DWORD b = UTIL::Timer::GetTickCount();
  EXPECT_LT(b - a, 60000u);  // unsigned difference: a backwards step would be huge
}

// Counts ticks like the animation timer and stops once the count exceeds the limit.
class CountingTimer : public UTIL::TimerObject {
 public:
  using UTIL::TimerObject::TimerObject;
  // The count is raised before it is compared, so a limit of 2 lets two ticks pass and stops on
  // the third. Clearing m_bIsActive is what allows another Start, which asserts that the timer is
  // not active.
  void OnTimer(uintptr_t eventId) override {
    if (eventId != m_eventId) return;
    ++m_tickCount;
    if (m_tickCount > m_tickLimit) {
      KillTimer(m_eventId);
      m_bIsActive = false;
    }
  }
};

TEST(TimerObject, StartsItsTimerWithTheIdAndInterval) {
  // The service is created before Start so that the timer has somewhere to register; the
  // constructor arguments after it are the interval and the tick limit.
  UTIL::ManualTimerService service;
  CountingTimer timer(1000, 1);
  EXPECT_FALSE(timer.m_bIsActive);
  timer.Start(7);
  EXPECT_TRUE(timer.m_bIsActive);
  EXPECT_EQ(7u, timer.m_eventId);
  EXPECT_EQ(0u, timer.m_tickCount);
  const auto running = service.GetRunning();
  ASSERT_EQ(1u, running.size());
  EXPECT_EQ(7u, running[0].eventId);
  EXPECT_EQ(1000u, running[0].intervalMs);
  EXPECT_EQ(&timer, running[0].sink);
}

TEST(TimerObject, StartWhileActiveFailsTheAssertion) {
  UTIL::ManualTimerService service;
  CountingTimer timer(1000, 1);
  timer.Start(7);
  try {
    timer.Start(8);
    FAIL() << "not thrown";
  } catch (const EXCEPTION::ExceptionAssert& e) {
    // Find gives -1 when the text is absent, so this checks that the failure came from the active
    // flag and not from some other assertion.
    EXPECT_NE(-1, e.m_msg.Find(L"Expression=[!m_bIsActive]")) << CStringA(e.m_msg).GetString();
  }
  // The assertion comes before any change, so the refused Start leaves the running id 7 in place.
  EXPECT_EQ(7u, timer.m_eventId);
}

TEST(TimerObject, SubclassStopsItselfAndCanStartAgain) {
  UTIL::ManualTimerService service;
  CountingTimer timer(50, 2);
  timer.Start(1234);
  // Fire delivers one tick to the running timers and returns how many it reached.
  EXPECT_EQ(1, service.Fire());
  EXPECT_EQ(1, service.Fire());
  EXPECT_TRUE(timer.m_bIsActive);
  EXPECT_EQ(1, service.Fire());  // the third tick exceeds the limit of 2
  EXPECT_FALSE(timer.m_bIsActive);
  EXPECT_EQ(0, service.Fire());
  timer.Start(1235);
  // The count stood at 3 after the first run. Start has to reset it, or the very next tick would
  // exceed the limit and stop the timer again.
  EXPECT_EQ(0u, timer.m_tickCount);
  EXPECT_EQ(1, service.Fire());
  EXPECT_EQ(1u, timer.m_tickCount);
}

TEST(TimerObject, DestroyedTimerStopsTicking) {
  UTIL::ManualTimerService service;
  {
    CountingTimer timer(10, 5);
    timer.Start(1);
  }
  // The destructor has to take the timer off the service, which would otherwise keep a pointer to
  // a dead sink.
  EXPECT_TRUE(service.GetRunning().empty());
  EXPECT_EQ(0, service.Fire());
}

TEST(TimerObject, HeadlessTimerNeverTicksAndStillTracksItsState) {
  ASSERT_EQ(nullptr, UTIL::GetTimerService());
  CountingTimer timer(10, 1);
  // Without a service no tick can arrive, yet Start succeeds and marks the timer active, so
  // callers need no special case.
  timer.Start(3);
  EXPECT_TRUE(timer.m_bIsActive);
  EXPECT_EQ(0u, timer.m_tickCount);
}

TEST(TimerObject, TimerOutlivingTheServiceIsHarmless) {
  auto service = std::make_unique<UTIL::ManualTimerService>();
  CountingTimer timer(10, 1);
  timer.Start(3);
  // The service goes first while the timer still counts itself as running. KillTimer then reports
  // false, and the timer's destructor at the end of the test must cope with the missing service
  // too.
  service.reset();
  EXPECT_FALSE(timer.KillTimer(3));
}

TEST(ProgressBar1, ClearWithoutInterfaceDoesNothing) {
  UTIL::ProgressBar1 worker(nullptr);
  EXPECT_NO_THROW(worker.Clear());
}

TEST(ProgressBar1, ClearResetsPositionThenMessage) {
  RecordingProgress progress;
  UTIL::ProgressBar1 worker(&progress);
  worker.Clear();
  EXPECT_EQ(std::vector<double>{0.0}, progress.m_positions);
  EXPECT_EQ(std::vector<CString>{CString()}, progress.m_messages);
  // The two lists above cannot show which call came first; the shared call list can.
  EXPECT_EQ((std::vector<CString>{L"SetPos", L"SetMessage"}), progress.m_calls);
}

}  // namespace
