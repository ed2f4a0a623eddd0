// A stopwatch for timing long steps: milliseconds of a steady clock since construction.
#pragma once

#include "LibPlatform/WinTypes.h"

namespace UTIL {

class Timer {
 public:
  // The clock the stopwatch reads: milliseconds of a steady clock, wrapping at 2^32 like GetTickCount.
  using TickSource = DWORD (*)();

  // show: when set, the destructor shows the elapsed milliseconds in a message box.
  explicit Timer(bool show);
  virtual ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  // Milliseconds since construction, with the wrap-around of unsigned 32-bit arithmetic.
  DWORD GetElapsed() const { return GetTickCount() - m_startTick; }

  // The current tick of the installed clock.
  static DWORD GetTickCount();
  // Replaces the clock (nullptr restores the steady clock) and returns the previous one; for tests.
  static TickSource SetTickSource(TickSource source);

  DWORD m_startTick;  // tick at construction
  bool m_bShow;
};

}  // namespace UTIL
