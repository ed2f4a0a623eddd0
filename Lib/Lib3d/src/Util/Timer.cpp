// The stopwatch.
#include "Lib3d/Util/Timer.h"

#include <atomic>
#include <chrono>

#include "LibPlatform/Prompt.h"

namespace UTIL {
namespace {

DWORD SteadyTick() {
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
  return static_cast<DWORD>(static_cast<uint64_t>(ms.count()));
}

std::atomic<Timer::TickSource> g_tickSource{nullptr};

}  // namespace

DWORD Timer::GetTickCount() {
  const TickSource source = g_tickSource.load();
  return source ? source() : SteadyTick();
}

Timer::TickSource Timer::SetTickSource(TickSource source) { return g_tickSource.exchange(source); }

Timer::Timer(bool show) : m_startTick(GetTickCount()), m_bShow(show) {}

Timer::~Timer() {
  if (!m_bShow) return;
  CString text;
  text.Format(L"%d", static_cast<int>(GetElapsed()));
  // A destructor must not throw: a headless process has no one to show the box to, and a failing prompt
  // service must not end the process while the stack unwinds.
  try {
    PLATFORM::MessageBox(text, CString(), MB_OK);
  } catch (...) {
  }
}

}  // namespace UTIL
