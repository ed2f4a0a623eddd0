// Wall-clock milliseconds and the peak resident memory of this process, as the benchmark programs print them.
#pragma once

#include <sys/resource.h>

#include <chrono>

namespace BENCH {

inline double Ms(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

inline long PeakRssMb() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_maxrss / 1024;
}

}  // namespace BENCH
