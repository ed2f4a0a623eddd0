// Work on a thread of its own, its progress handed on to the calling thread's sink.
#include "Lib3d/Util/ProgressRelay.h"

#include <exception>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/StepData.h"
#include "Lib3d/Ge3d/Tolerance.h"

namespace UTIL {

ProgressRelay::ProgressRelay(ProgressBarIF1* sink) : m_sink(sink), m_owner(std::this_thread::get_id()) {
  if (m_sink && m_sink->ProgressBarIF1_IsFlagSet()) m_flag = true;
}

void ProgressRelay::ProgressBarIF1_SetPos(double& fraction) {
  const std::lock_guard<std::mutex> lock(m_lock);
  m_fraction = fraction;
}

void ProgressRelay::ProgressBarIF1_SetMessage(const CString& text) {
  const std::lock_guard<std::mutex> lock(m_lock);
  m_message = text;
}

void ProgressRelay::ProgressBarIF1_SetFlag() {
  m_flag = true;
  m_flagForSink = true;
}

void ProgressRelay::RunOnWorker(const std::function<void()>& body) {
  GE3D_ASSERT(std::this_thread::get_id() == m_owner);
  {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_done = false;
  }
  const GTOL tolerances = GTOL::kDefault;
  const double stepLength = GE3D::StepData::kDefault.m_stepLength;
  std::exception_ptr failure;
  std::thread worker([&] {
    try {
      const GTOL::ScopedTol tol(tolerances);
      const GE3D::ScopedStepData step(stepLength);
      body();
    } catch (...) {
      failure = std::current_exception();
    }
    const std::lock_guard<std::mutex> lock(m_lock);
    m_done = true;
    m_changed.notify_all();
  });

  std::exception_ptr sinkFailure;
  for (bool done = false; !done;) {
    {
      std::unique_lock<std::mutex> lock(m_lock);
      done = m_changed.wait_for(lock, kForwardInterval, [&] { return m_done; });
    }
    if (sinkFailure) continue;
    try {
      Forward();
    } catch (...) {
      // The work stops at its next look at the flag; the thread is joined before anything goes on.
      sinkFailure = std::current_exception();
      m_flag = true;
    }
  }
  worker.join();
  if (failure) std::rethrow_exception(failure);
  if (sinkFailure) std::rethrow_exception(sinkFailure);
}

void ProgressRelay::Forward() {
  if (!m_sink) return;
  std::optional<CString> message;
  double fraction = 0.0;
  {
    const std::lock_guard<std::mutex> lock(m_lock);
    message.swap(m_message);
    fraction = m_fraction;
  }
  if (m_flagForSink.exchange(false)) m_sink->ProgressBarIF1_SetFlag();
  if (message) m_sink->ProgressBarIF1_SetMessage(*message);
  // Each round, changed or not: a sink that keeps the windows alive does so when it is told something.
  m_sink->ProgressBarIF1_SetPos(fraction);
  if (m_sink->ProgressBarIF1_IsFlagSet()) m_flag = true;
}

}  // namespace UTIL
