// The parallel loop of the system: a function for the indices 0..count-1 on several threads (the caller's among
// them); an exception of any call stops the others from starting new indices and reaches the caller.
//
// The threads besides the caller's are the workers of one process-wide pool, made at the first loop that needs
// them and kept until the process ends: a loop costs a wake-up of the workers, not the making of threads. A loop
// started inside the work of another (on a worker or on the caller of a running loop) runs its indices in order on
// its own thread, so that loops never wait for one another's workers.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>

namespace PLATFORM {

// The threads a loop with threads 0 runs on: the pool's workers and the caller; at most 16, at least 1.
unsigned ParallelThreads();

// How many loops the process has handed to the pool so far: loops of more than one index with more than one thread,
// started outside other loops' work. Whether a worker then took part depends on how busy the machine was; the count
// does not.
std::size_t PoolLoopsOffered();

namespace detail {

// Calls body(context) on the calling thread and at the same time on up to `helpers` workers of the pool (fewer
// when the pool is smaller or busy: a worker that is free only after the caller's own call returned is not
// used). Returns when every call has returned; then rethrows the first exception any of them threw. Each worker
// catches everything at its boundary.
void RunOnPool(unsigned helpers, void (*body)(void*), void* context);

// True on the pool's workers, and on a thread while it runs its share of a loop.
bool InParallelWork();

}  // namespace detail

// threads 0 chooses from the machine (ParallelThreads); 1 runs every index in order on the calling thread; more
// than the pool holds run on the whole pool.
template <class Fn>
void ParallelFor(std::size_t count, Fn fn, unsigned threads = 0) {
  if (threads == 0) threads = ParallelThreads();
  threads = static_cast<unsigned>(std::min<std::size_t>(threads, count));
  if (threads <= 1 || detail::InParallelWork()) {
    for (std::size_t i = 0; i < count; ++i) fn(i);
    return;
  }
  std::atomic<std::size_t> next{0};
  std::atomic<bool> stop{false};
  auto work = [&] {
    for (;;) {
      if (stop.load(std::memory_order_relaxed)) return;
      const std::size_t i = next.fetch_add(1);
      if (i >= count) return;
      try {
        fn(i);
      } catch (...) {
        stop.store(true);
        throw;
      }
    }
  };
  detail::RunOnPool(
      threads - 1, [](void* context) { (*static_cast<decltype(work)*>(context))(); }, &work);
}

}  // namespace PLATFORM
