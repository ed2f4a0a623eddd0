// The parallel loop over its pool of workers: every index once, the loops handed to the pool, exceptions brought
// back to the caller from any thread, loops inside loops, many small loops on the same workers, loops from several
// threads at once, and the pool's end with the process.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "LibPlatform/ParallelFor.h"
#include "LibUnitTest/Prerequisite.h"

namespace {

using Clock = std::chrono::steady_clock;

// Holds each index until `company` indices have started or a few seconds passed, so that a loop spreads over
// several threads; bounded, so that a loop that is really serial fails its test instead of hanging it.
void WaitForCompany(std::atomic<int>& started, int company) {
  ++started;
  const auto until = Clock::now() + std::chrono::seconds(5);
  while (started.load() < company && Clock::now() < until) std::this_thread::yield();
}

TEST(ParallelFor, RunsEveryIndexOnceForAnyCountAndThreads) {
  for (const std::size_t count : {0u, 1u, 2u, 7u, 1000u}) {
    for (const unsigned threads : {0u, 1u, 2u, 3u, 64u}) {
      std::vector<std::atomic<int>> seen(count);
      PLATFORM::ParallelFor(
          count, [&](std::size_t i) { ++seen[i]; }, threads);
      for (std::size_t i = 0; i < count; ++i)
        EXPECT_EQ(1, seen[i].load()) << "index " << i << " of " << count << ", threads " << threads;
    }
  }
}

TEST(ParallelFor, OneThreadRunsInOrderOnTheCaller) {
  const auto caller = std::this_thread::get_id();
  std::vector<std::size_t> order;
  bool elsewhere = false;
  PLATFORM::ParallelFor(
      20,
      [&](std::size_t i) {
        order.push_back(i);
        elsewhere |= std::this_thread::get_id() != caller;
      },
      1);
  ASSERT_EQ(20u, order.size());
  for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(i, order[i]);
  EXPECT_FALSE(elsewhere);
}

// Which loops are handed to the pool: counted whether or not a worker was free to take part, so the same on an idle
// machine and on a busy one.
TEST(ParallelFor, CountsTheLoopsHandedToThePool) {
  const bool pool = PLATFORM::ParallelThreads() > 1;
  struct Case {
    const char* what;
    std::size_t count;
    unsigned threads;
    bool nested;
    bool offered;
  };
  const Case cases[] = {
      {"no index", 0, 0, false, false},
      {"one index", 1, 0, false, false},
      {"one thread asked for", 100, 1, false, false},
      {"threads from the machine", 100, 0, false, pool},
      {"two threads asked for", 2, 2, false, pool},
      {"more threads than the pool", 3, 64, false, pool},
      {"inside another loop's work", 100, 0, true, false},
  };
  for (const Case& c : cases) {
    std::atomic<std::size_t> runs{0};
    std::size_t offered = 0;
    const auto loop = [&] {
      const std::size_t before = PLATFORM::PoolLoopsOffered();
      PLATFORM::ParallelFor(
          c.count, [&](std::size_t) { ++runs; }, c.threads);
      offered = PLATFORM::PoolLoopsOffered() - before;
    };
    if (c.nested) {
      PLATFORM::ParallelFor(
          2,
          [&](std::size_t i) {
            if (i == 0) loop();
          },
          2);
    } else {
      loop();
    }
    EXPECT_EQ(c.count, runs.load()) << c.what;
    EXPECT_EQ(c.offered ? 1u : 0u, offered) << c.what;
  }
}

TEST(ParallelFor, SpreadsOverThePoolAndNeverBeyondIt) {
  const unsigned threads = PLATFORM::ParallelThreads();
  ASSERT_GE(threads, 1u);
  ASSERT_LE(threads, 16u);
  std::mutex lock;
  std::set<std::thread::id> seen;
  std::atomic<int> started{0};
  PLATFORM::ParallelFor(256, [&](std::size_t) {
    {
      const std::lock_guard<std::mutex> guard(lock);
      seen.insert(std::this_thread::get_id());
    }
    WaitForCompany(started, 2);
  });
  EXPECT_LE(seen.size(), threads);
  if (threads > 1) {
    EXPECT_GT(seen.size(), 1u) << threads << " threads on this machine";
  }
}

// Where the exception starts: on the caller's share of the loop or on a worker's; either reaches the caller with
// its type and text, and the pool serves the next loop in full. Each index waits (bounded) until both the caller
// and a worker have started one, so that the thrower is sure to run an index.
TEST(ParallelFor, AnExceptionFromAnyThreadReachesTheCaller) {
  const bool pool = PLATFORM::ParallelThreads() > 1;
  for (const bool onCaller : {true, false}) {
    if (!onCaller && !pool) continue;  // one processor: every index runs on the caller
    const auto caller = std::this_thread::get_id();
    std::atomic<bool> thrown{false}, callerIn{false}, workerIn{false};
    try {
      PLATFORM::ParallelFor(64, [&](std::size_t i) {
        const bool isCaller = std::this_thread::get_id() == caller;
        (isCaller ? callerIn : workerIn) = true;
        const auto until = Clock::now() + std::chrono::seconds(5);
        while (pool && !(callerIn.load() && workerIn.load()) && Clock::now() < until) std::this_thread::yield();
        if (isCaller == onCaller && !thrown.exchange(true)) throw std::runtime_error("index " + std::to_string(i));
      });
      ADD_FAILURE() << "nothing thrown, on the " << (onCaller ? "caller" : "worker");
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(0u, std::string(e.what()).rfind("index ", 0)) << e.what();
    }
    EXPECT_TRUE(thrown.load()) << (onCaller ? "caller" : "worker");

    std::atomic<long> sum{0};
    PLATFORM::ParallelFor(1000, [&](std::size_t i) { sum += static_cast<long>(i); });
    EXPECT_EQ(499500, sum.load()) << "the loop after an exception on the " << (onCaller ? "caller" : "worker");
  }
}

TEST(ParallelFor, AnExceptionOfAnyTypeAndTheFirstOfManyArrive) {
  EXPECT_THROW(PLATFORM::ParallelFor(100,
                                     [](std::size_t i) {
                                       if (i == 50) throw 42;
                                     }),
               int);
  // Every index throws: one exception arrives, the others are dropped on their threads.
  EXPECT_THROW(PLATFORM::ParallelFor(100, [](std::size_t) { throw std::logic_error("each"); }), std::logic_error);
}

// An exception stops the loop: indices not yet started are left out.
TEST(ParallelFor, AnExceptionStopsTheIndicesNotYetStarted) {
  constexpr std::size_t kCount = 100000;
  std::atomic<bool> thrown{false};
  std::atomic<std::size_t> done{0};
  EXPECT_THROW(PLATFORM::ParallelFor(kCount,
                                     [&](std::size_t i) {
                                       if (i == 0) {
                                         thrown = true;
                                         throw std::runtime_error("first");
                                       }
                                       // Slow enough that the loop cannot finish while the exception unwinds.
                                       if (thrown.load()) std::this_thread::sleep_for(std::chrono::microseconds(20));
                                       ++done;
                                     }),
               std::runtime_error);
  EXPECT_LT(done.load(), kCount / 2);
}

// Loops inside a loop's work run on their own thread in order and never wait for the pool (whose workers are all
// busy with the outer loop): no deadlock, every index once, and an inner exception reaches the outer caller.
TEST(ParallelFor, LoopsInsideLoopsRunInlineOnTheirThread) {
  constexpr std::size_t kOuter = 32, kInner = 50;
  std::vector<std::atomic<int>> seen(kOuter * kInner * 2);
  std::atomic<int> strayed{0};
  PLATFORM::ParallelFor(kOuter, [&](std::size_t o) {
    const auto self = std::this_thread::get_id();
    PLATFORM::ParallelFor(kInner, [&](std::size_t i) {
      if (std::this_thread::get_id() != self) ++strayed;
      PLATFORM::ParallelFor(
          2, [&](std::size_t k) { ++seen[(o * kInner + i) * 2 + k]; }, 8);
    });
  });
  for (std::size_t k = 0; k < seen.size(); ++k) EXPECT_EQ(1, seen[k].load()) << k;
  EXPECT_EQ(0, strayed.load());

  EXPECT_THROW(PLATFORM::ParallelFor(8,
                                     [](std::size_t o) {
                                       PLATFORM::ParallelFor(8, [&](std::size_t i) {
                                         if (o == 3 && i == 5) throw std::out_of_range("inner");
                                       });
                                     }),
               std::out_of_range);
}

// A thread's first use of this marks one more thread that has run loop indices.
std::atomic<int> g_threadsUsed{0};
struct ThreadMark {
  ThreadMark() { ++g_threadsUsed; }
  bool touched = false;
};
thread_local ThreadMark t_mark;

// Many small loops run on the same workers: the threads that ever ran an index stay within the pool, where
// threads made for each loop would be new ones every time.
TEST(ParallelFor, ManySmallLoopsReuseTheSameWorkers) {
  constexpr int kLoops = 5000;
  for (int n = 0; n < kLoops; ++n) {
    const std::size_t count = 2 + static_cast<std::size_t>(n % 7);
    std::atomic<long> sum{0};
    PLATFORM::ParallelFor(count, [&](std::size_t i) {
      t_mark.touched = true;
      sum += static_cast<long>(i) + 1;
    });
    ASSERT_EQ(static_cast<long>(count * (count + 1) / 2), sum.load()) << "loop " << n;
  }
  EXPECT_LE(g_threadsUsed.load(), static_cast<int>(PLATFORM::ParallelThreads()));
}

// Several threads start loops at once: each loop gets every index once and its own exceptions only.
TEST(ParallelFor, LoopsFromSeveralThreadsAtOnce) {
  constexpr int kCallers = 4, kLoops = 300;
  std::atomic<int> wrong{0}, caught{0};
  std::vector<std::thread> callers;
  for (int c = 0; c < kCallers; ++c) {
    callers.emplace_back([&, c] {
      for (int n = 0; n < kLoops; ++n) {
        const std::size_t count = 1 + static_cast<std::size_t>((n * 7 + c) % 40);
        std::atomic<long> sum{0};
        try {
          PLATFORM::ParallelFor(count, [&](std::size_t i) {
            if (c == 0 && n % 10 == 0 && i == count - 1) throw std::runtime_error("caller 0");
            sum += static_cast<long>(i);
          });
          if (c == 0 && n % 10 == 0) ++wrong;
          if (sum.load() != static_cast<long>(count * (count - 1) / 2)) ++wrong;
        } catch (const std::runtime_error&) {
          if (c == 0 && n % 10 == 0) {
            ++caught;
          } else {
            ++wrong;
          }
        }
      }
    });
  }
  for (std::thread& t : callers) t.join();
  EXPECT_EQ(0, wrong.load());
  EXPECT_EQ(kLoops / 10, caught.load());
}

// After the pool has ended with the process's static objects, a loop (from a later exit handler) still runs,
// on its caller alone.
std::thread::id g_exitingThread;
void LoopAfterThePool() {
  std::atomic<long> sum{0};
  std::atomic<bool> elsewhere{false};
  PLATFORM::ParallelFor(100, [&](std::size_t i) {
    sum += static_cast<long>(i);
    if (std::this_thread::get_id() != g_exitingThread) elsewhere = true;
  });
  if (sum.load() != 4950 || elsewhere.load()) std::_Exit(3);
}

// The process ends normally after loops: the workers are joined (no hang), nothing leaks (the sanitizer build's
// leak check at exit turns a leak into a failing exit status), and loops after the pool's end still work.
TEST(ParallelForDeathTest, TheProcessEndsCleanlyAfterLoops) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        g_exitingThread = std::this_thread::get_id();
        std::atexit(LoopAfterThePool);  // before the pool exists: runs after the pool's end
        std::atomic<long> sum{0};
        PLATFORM::ParallelFor(1000, [&](std::size_t i) { sum += static_cast<long>(i); });
        std::exit(sum.load() == 499500 ? 0 : 4);
      },
      ::testing::ExitedWithCode(0), "");
}

// The pool's own tests again under the thread checker (valgrind's helgrind), which sees every access to shared
// state without its lock and every condition used without its lock: the count of a job's slots read after the
// lock was let go while workers lowered it showed up here. Only in the optimised build: the sanitizers' build
// cannot run under valgrind (label "release", see CMakeLists.txt).
TEST(ParallelForThreadCheck, HelgrindFindsNoRaceInThePool) {
  KESTREL_REQUIRE(std::system("command -v valgrind >/dev/null 2>&1") == 0, "valgrind (scripts/setup installs it)");
  char self[4096] = {};
  const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(length, 0);
  const std::string command =
      "valgrind --tool=helgrind --error-exitcode=3 '" + std::string(self) + "' --gtest_filter='ParallelFor.*' 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  const int status = ::pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  EXPECT_NE(output.find("ERROR SUMMARY: 0 errors"), std::string::npos) << output;
  EXPECT_NE(output.find("[  PASSED  ]"), std::string::npos) << output;
}

}  // namespace
