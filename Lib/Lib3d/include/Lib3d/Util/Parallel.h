// The loop that runs one piece of work over every item of a list, in eight chunks, in parallel or in
// sequence, reporting progress in eighths between the chunks.
#pragma once

#include <exception>
#include <mutex>
#include <vector>

#include "Lib3d/Ge3d/StepData.h"
#include "Lib3d/Ge3d/Tolerance.h"
#include "Lib3d/Util/ProgressBar.h"
#include "LibPlatform/ParallelFor.h"

namespace UTIL {

// Base of the mesher, the capping builder, the rectangle selection and the clipping-plane worker.
// The chunks run one after another on the calling thread's watch; in parallel mode the items of one chunk
// run on the threads of the system's parallel loop (PLATFORM::ParallelFor). Progress is reported only from the
// calling thread, between chunks. With m_bStopOnCancel set, every worker asks the sink before each item and
// leaves the rest of the loop's items undone once its cancel flag is set (the sink's flag must then be safe to
// read from any thread); otherwise the loop never asks.
template <class T>
class Parallel {
 public:
  static constexpr int kChunks = 8;

  Parallel(bool parallel, ProgressBarIF1* progress) : m_bParallel(parallel), m_pProgress(progress) {}

  // Eight consecutive runs of the items in their order; the first n % 8 hold one item more. Chunks may be
  // empty.
  static std::vector<std::vector<T>> SplitIntoChunks(std::vector<T> items) {
    std::vector<std::vector<T>> chunks(kChunks);
    const size_t q = items.size() / kChunks;
    const size_t r = items.size() % kChunks;
    auto from = items.begin();
    for (size_t k = 0; k < kChunks; ++k) {
      const size_t count = q + (k < r ? 1 : 0);
      chunks[k].assign(std::make_move_iterator(from), std::make_move_iterator(from + count));
      from += count;
    }
    return chunks;
  }

  // Calls work(item) for every item; the callable is copied for each chunk.
  //
  // Sequential mode: an exception that leaves the work ends the loop and propagates; the remaining items
  // are not processed. Parallel mode: an exception must not leave a thread-pool task (the process would
  // end), so the loop catches it there, lets the other items of the chunk finish, and rethrows the first
  // one on the calling thread; the later chunks are not run.
  template <class Work>
  void Run(const std::vector<T>& items, const Work& work) const {
    Run(
        items, work, [] {}, [] {});
  }

  // The same loop with two more operations, called on the calling thread before and after each chunk (after
  // the chunk's progress position is set; while no item of the loop runs). An exception from either ends the
  // loop and propagates.
  template <class Work, class Before, class After>
  void Run(const std::vector<T>& items, const Work& work, const Before& before, const After& after) const {
    std::vector<std::vector<T>> chunks = SplitIntoChunks(items);
    for (int j = 0; j < kChunks; ++j) {
      if (m_pProgress) {
        double pos = j / static_cast<double>(kChunks);
        m_pProgress->ProgressBarIF1_SetPos(pos);
      }
      before();
      Work chunkWork = work;
      const auto item = [&](T& value) {
        if (!IsStopped()) chunkWork(value);
      };
      if (m_bParallel) {
        RunParallel(chunks[j], item);
      } else {
        for (T& value : chunks[j]) item(value);
      }
      after();
    }
    if (m_pProgress) {
      double zero = 0.0;
      m_pProgress->ProgressBarIF1_SetPos(zero);
    }
  }

  bool m_bParallel;              // true: the items of a chunk run on the thread pool
  ProgressBarIF1* m_pProgress;   // not owned; may be null
  bool m_bStopOnCancel = false;  // true: no item starts once the sink's cancel flag is set

 private:
  bool IsStopped() const { return m_bStopOnCancel && m_pProgress && m_pProgress->ProgressBarIF1_IsFlagSet(); }

  template <class Work>
  static void RunParallel(std::vector<T>& chunk, const Work& work) {
    std::mutex failureLock;
    std::exception_ptr failure;
    // Each thread keeps its own tolerances and default step length: every item runs with those of the
    // calling thread, in scopes that end with the item.
    const GTOL tolerances = GTOL::kDefault;
    const double stepLength = GE3D::StepData::kDefault.m_stepLength;
    PLATFORM::ParallelFor(chunk.size(), [&](std::size_t i) {
      try {
        const GTOL::ScopedTol tol(tolerances);
        const GE3D::ScopedStepData step(stepLength);
        work(chunk[i]);
      } catch (...) {
        const std::lock_guard<std::mutex> lock(failureLock);
        if (!failure) failure = std::current_exception();
      }
    });
    if (failure) std::rethrow_exception(failure);
  }
};

}  // namespace UTIL
