// The worker pool under the parallel loop: made once, at the first loop that needs helpers, and ended with the
// process's static objects (its workers finish what they run and are joined).
#include "LibPlatform/ParallelFor.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace PLATFORM {

namespace {

// Set on the workers for their life, and on a caller while it runs its share of a loop.
thread_local bool t_inParallelWork = false;

// Set once the pool has been destroyed (at exit): later loops run on their caller alone.
constinit std::atomic<bool> g_poolGone{false};

constinit std::atomic<std::size_t> g_loopsOffered{0};

class Pool {
 public:
  Pool() {
    const unsigned helpers = ParallelThreads() - 1;
    m_workers.reserve(helpers);
    for (unsigned k = 0; k < helpers; ++k) {
      try {
        m_workers.emplace_back([this] { Serve(); });
      } catch (const std::system_error&) {
        break;  // the system gives no more threads: the pool works with those it has
      }
    }
  }

  ~Pool() {
    {
      const std::lock_guard<std::mutex> lock(m_lock);
      m_stopping = true;
      m_wake.notify_all();
    }
    for (std::thread& worker : m_workers) {
      if (worker.get_id() == std::this_thread::get_id()) {
        worker.detach();  // the process ends from inside a loop's work: that worker cannot wait for itself
      } else {
        worker.join();
      }
    }
    g_poolGone.store(true, std::memory_order_release);
  }

  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  // Null once the pool is gone.
  static Pool* Get() {
    if (g_poolGone.load(std::memory_order_acquire)) return nullptr;
    static Pool pool;
    return &pool;
  }

  void Run(unsigned helpers, void (*body)(void*), void* context) {
    Job job(body, context, std::min<std::size_t>(helpers, m_workers.size()));
    // The count of helpers to wake is taken while the job is still this thread's own: once it is queued, the
    // workers take their slots (and lower the count) under the lock, and a read outside it would race with them
    // and wake too few. The wake-ups go under the lock too, so that the thread checkers see every use of the
    // condition with its lock.
    const std::size_t wanted = job.slots;
    if (wanted > 0) {
      const std::lock_guard<std::mutex> lock(m_lock);
      m_queue.push_back(&job);
      if (wanted >= m_workers.size()) {
        m_wake.notify_all();
      } else {
        for (std::size_t k = 0; k < wanted; ++k) m_wake.notify_one();
      }
    }
    t_inParallelWork = true;
    Call(job);
    t_inParallelWork = false;

    std::unique_lock<std::mutex> lock(m_lock);
    if (job.slots > 0) {  // workers that have not taken their slot yet are not waited for
      std::erase(m_queue, &job);
      job.slots = 0;
    }
    job.finished.wait(lock, [&] { return job.running == 0; });
    if (job.failure) std::rethrow_exception(job.failure);
  }

 private:
  // One loop's call for helpers; lives on its caller's stack until every worker that took a slot is done. Its
  // counts and failure are guarded by the pool's lock.
  struct Job {
    Job(void (*b)(void*), void* c, std::size_t s) : body(b), context(c), slots(s) {}
    void (*body)(void*);
    void* context;
    std::size_t slots;  // helpers still wanted
    std::size_t running = 0;
    std::exception_ptr failure;
    std::condition_variable finished;
  };

  // The job's body on this thread; the first exception of the job is kept for its caller, later ones are dropped.
  void Call(Job& job) {
    try {
      job.body(job.context);
    } catch (...) {
      const std::lock_guard<std::mutex> lock(m_lock);
      if (!job.failure) job.failure = std::current_exception();
    }
  }

  void Serve() {
    t_inParallelWork = true;
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
      m_wake.wait(lock, [&] { return m_stopping || !m_queue.empty(); });
      if (m_queue.empty()) return;  // stopping, nothing left
      Job& job = *m_queue.front();
      if (--job.slots == 0) m_queue.pop_front();
      ++job.running;
      lock.unlock();
      Call(job);
      lock.lock();
      // Notified under the lock: the caller cannot see the count fall and end the job before this returns.
      if (--job.running == 0) job.finished.notify_all();
    }
  }

  std::mutex m_lock;
  std::condition_variable m_wake;
  std::deque<Job*> m_queue;  // loops waiting for helpers, oldest first
  bool m_stopping = false;
  std::vector<std::thread> m_workers;  // last: made when the rest is ready
};

}  // namespace

unsigned ParallelThreads() {
  const unsigned hw = std::thread::hardware_concurrency();
  return hw == 0 ? 1 : std::min(hw, 16u);
}

std::size_t PoolLoopsOffered() { return g_loopsOffered.load(std::memory_order_relaxed); }

namespace detail {

void RunOnPool(unsigned helpers, void (*body)(void*), void* context) {
  Pool* pool = helpers > 0 && !t_inParallelWork ? Pool::Get() : nullptr;
  if (!pool) {
    body(context);
    return;
  }
  g_loopsOffered.fetch_add(1, std::memory_order_relaxed);
  pool->Run(helpers, body, context);
}

bool InParallelWork() { return t_inParallelWork; }

}  // namespace detail

}  // namespace PLATFORM
