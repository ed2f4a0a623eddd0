// Work that runs on a thread of its own while the calling thread, the user interface's, keeps its progress sink:
// the work reports to the relay from its thread, and the calling thread hands the latest message and position on
// to the sink (which keeps the windows painted and takes a click on Cancel) until the work ends.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

#include "Lib3d/Util/ProgressBar.h"
#include "LibPlatform/CString.h"

namespace UTIL {

class ProgressRelay : public ProgressBarIF1 {
 public:
  // How often the calling thread hands the latest report on while the work runs.
  static constexpr std::chrono::milliseconds kForwardInterval{10};

  // The sink is borrowed and called on the constructing thread only; its flag, when already set, reaches the work
  // at once. Without a sink the work still runs on its own thread and is never cancelled.
  explicit ProgressRelay(ProgressBarIF1* sink);
  ProgressRelay(const ProgressRelay&) = delete;
  ProgressRelay& operator=(const ProgressRelay&) = delete;

  // Calls work(*this) on a new thread, with the calling thread's tolerances and step length, and forwards its
  // reports until it returns. Returns what the work returned, or rethrows what it threw, on the calling thread.
  // Should the sink throw, the work is asked to cancel, its end is awaited and the sink's exception goes on.
  // Called on the constructing thread.
  template <class Work>
  auto Run(Work&& work) -> std::invoke_result_t<Work&, ProgressBarIF1&> {
    using Result = std::invoke_result_t<Work&, ProgressBarIF1&>;
    if constexpr (std::is_void_v<Result>) {
      RunOnWorker([&] { work(static_cast<ProgressBarIF1&>(*this)); });
    } else {
      std::optional<Result> result;
      RunOnWorker([&] { result.emplace(work(static_cast<ProgressBarIF1&>(*this))); });
      return std::move(*result);
    }
  }

  // Any thread: the work's reports, kept until the calling thread takes them.
  void ProgressBarIF1_SetPos(double& fraction) override;
  void ProgressBarIF1_SetMessage(const CString& text) override;
  bool ProgressBarIF1_IsFlagSet() override { return m_flag.load(std::memory_order_acquire); }
  void ProgressBarIF1_SetFlag() override;

 private:
  void RunOnWorker(const std::function<void()>& body);
  // On the calling thread: the latest message and position to the sink, its flag to the work.
  void Forward();

  ProgressBarIF1* m_sink;
  std::thread::id m_owner;
  std::mutex m_lock;
  std::condition_variable m_changed;
  bool m_done = false;               // the work has ended (under m_lock)
  double m_fraction = 0.0;           // the latest position (under m_lock)
  std::optional<CString> m_message;  // a message not yet handed on (under m_lock)
  std::atomic<bool> m_flag{false};
  std::atomic<bool> m_flagForSink{false};  // the work set the flag: the sink is told
};

}  // namespace UTIL
