// Work on a thread of its own with its progress handed on to the calling thread's sink: the sink is called on the
// calling thread only, the last report reaches it, Cancel reaches the work both ways, results and exceptions come
// back, and the calling thread's tolerances go with the work.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>

#include "Lib3d/Ge3d/StepData.h"
#include "Lib3d/Ge3d/Tolerance.h"
#include "Lib3d/Util/ProgressRelay.h"
#include "RecordingProgress.h"

namespace {

// Records the calls and the threads they came on; can press Cancel after a number of positions, or fail.
class ThreadRecordingProgress : public RecordingProgress {
 public:
  void ProgressBarIF1_SetPos(double& fraction) override {
    Note();
    RecordingProgress::ProgressBarIF1_SetPos(fraction);
    if (m_cancelAfter > 0 && static_cast<int>(m_positions.size()) >= m_cancelAfter) m_flag = true;
    if (m_throwAfter > 0 && static_cast<int>(m_positions.size()) >= m_throwAfter)
      throw std::runtime_error("sink failed");
  }
  void ProgressBarIF1_SetMessage(const CString& text) override {
    Note();
    RecordingProgress::ProgressBarIF1_SetMessage(text);
    ++m_messagesShown;
  }
  bool ProgressBarIF1_IsFlagSet() override {
    Note();
    return RecordingProgress::ProgressBarIF1_IsFlagSet();
  }
  void ProgressBarIF1_SetFlag() override {
    Note();
    RecordingProgress::ProgressBarIF1_SetFlag();
  }

  std::thread::id m_thread = std::this_thread::get_id();
  int m_otherThreadCalls = 0;
  std::atomic<int> m_messagesShown{0};
  int m_cancelAfter = 0;
  int m_throwAfter = 0;

 private:
  void Note() {
    if (std::this_thread::get_id() != m_thread) ++m_otherThreadCalls;
  }
};

// Waits, with a limit, until the flag is set; true when it was.
bool WaitForCancel(UTIL::ProgressBarIF1& progress) {
  const auto start = std::chrono::steady_clock::now();
  while (!progress.ProgressBarIF1_IsFlagSet()) {
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(20)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

TEST(ProgressRelay, TheWorkRunsElsewhereAndItsReportsReachTheSinkOnTheCallingThread) {
  ThreadRecordingProgress sink;
  UTIL::ProgressRelay relay(&sink);
  std::thread::id workThread;
  const int result = relay.Run([&](UTIL::ProgressBarIF1& progress) {
    workThread = std::this_thread::get_id();
    progress.ProgressBarIF1_SetMessage(L"Meshing");
    // The first message is shown before the next one replaces it.
    for (int wait = 0; sink.m_messagesShown == 0 && wait < 20000; ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (int i = 1; i <= 4; ++i) {
      double fraction = i / 4.0;
      progress.ProgressBarIF1_SetPos(fraction);
      std::this_thread::sleep_for(UTIL::ProgressRelay::kForwardInterval * 2);
    }
    progress.ProgressBarIF1_SetMessage(L"");
    return 42;
  });
  EXPECT_EQ(42, result);
  EXPECT_NE(std::this_thread::get_id(), workThread);
  EXPECT_EQ(0, sink.m_otherThreadCalls);
  ASSERT_EQ(2u, sink.m_messages.size());
  EXPECT_EQ(CString(L"Meshing"), sink.m_messages.front());
  EXPECT_EQ(CString(L""), sink.m_messages.back());
  ASSERT_FALSE(sink.m_positions.empty());
  EXPECT_EQ(1.0, sink.m_positions.back());
  EXPECT_FALSE(sink.m_flag);
}

TEST(ProgressRelay, CancelReachesTheWorkAndTheWorksFlagReachesTheSink) {
  {
    // Pressed while the work runs.
    ThreadRecordingProgress sink;
    sink.m_cancelAfter = 3;
    UTIL::ProgressRelay relay(&sink);
    EXPECT_TRUE(relay.Run([](UTIL::ProgressBarIF1& progress) { return WaitForCancel(progress); }));
    EXPECT_EQ(0, sink.m_otherThreadCalls);
  }
  {
    // Pressed before: the work sees it at once.
    ThreadRecordingProgress sink;
    sink.m_flag = true;
    UTIL::ProgressRelay relay(&sink);
    EXPECT_TRUE(relay.Run([](UTIL::ProgressBarIF1& progress) { return progress.ProgressBarIF1_IsFlagSet(); }));
  }
  {
    // Set by the work.
    ThreadRecordingProgress sink;
    UTIL::ProgressRelay relay(&sink);
    relay.Run([](UTIL::ProgressBarIF1& progress) { progress.ProgressBarIF1_SetFlag(); });
    EXPECT_TRUE(sink.m_flag);
    EXPECT_EQ(0, sink.m_otherThreadCalls);
  }
}

TEST(ProgressRelay, ExceptionsComeBackToTheCallingThread) {
  ThreadRecordingProgress sink;
  UTIL::ProgressRelay relay(&sink);
  EXPECT_THROW(relay.Run([](UTIL::ProgressBarIF1&) -> int { throw CString(L"bad item"); }), CString);
  // A sink that fails stops the work, which ends before the sink's exception goes on.
  sink.m_throwAfter = 2;
  bool workEnded = false;
  EXPECT_THROW(relay.Run([&](UTIL::ProgressBarIF1& progress) { workEnded = WaitForCancel(progress); }),
               std::runtime_error);
  EXPECT_TRUE(workEnded);
  // Without a sink the work runs all the same.
  UTIL::ProgressRelay alone(nullptr);
  EXPECT_EQ(std::string("done"), alone.Run([](UTIL::ProgressBarIF1& progress) {
    double half = 0.5;
    progress.ProgressBarIF1_SetPos(half);
    return std::string(progress.ProgressBarIF1_IsFlagSet() ? "cancelled" : "done");
  }));
}

TEST(ProgressRelay, TheWorkTakesTheCallingThreadsTolerancesAndStepLength) {
  const GTOL::ScopedTol tol(GTOL(1e-4, 1e-6));
  const GE3D::ScopedStepData step(25.0);
  UTIL::ProgressRelay relay(nullptr);
  const auto seen = relay.Run([](UTIL::ProgressBarIF1&) {
    return std::make_tuple(GTOL::kDefault.GetPtTol(), GTOL::kDefault.GetSclTol(),
                           GE3D::StepData::kDefault.m_stepLength);
  });
  EXPECT_EQ(std::make_tuple(1e-4, 1e-6, 25.0), seen);
}

}  // namespace
