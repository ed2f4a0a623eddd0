// The chunked parallel loop, the lock around its results, log forwarding, pointer-list conversion and
// string splitting.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <numeric>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

#include "Lib3d/Util/Cast.h"
#include "Lib3d/Util/CriticalSection.h"
#include "Lib3d/Util/Logger.h"
#include "Lib3d/Util/Parallel.h"
#include "Lib3d/Util/SplitString.h"
#include "RecordingProgress.h"

namespace {

using IntParallel = UTIL::Parallel<int>;

// Exercises a loop that cuts its items into eight chunks and runs the chunks one after another,
// with the items of a chunk either in order on the calling thread or spread over several threads.
// Numbers makes each item equal to its index, so an item tells its own slot, chunk and place in
// the order. The RunMode tests run in both modes and therefore use atomics or a lock for what the
// items share. The calling thread runs the hooks between chunks, when no item is active. The later
// tests cover the recursive lock, log forwarding, checked pointer casts and the splitting of text.
std::vector<int> Numbers(int n) {
  std::vector<int> v(static_cast<size_t>(n));
  std::iota(v.begin(), v.end(), 0);
  return v;
}

struct ChunkCase {
  int items;
  std::vector<size_t> sizes;
};

void PrintTo(const ChunkCase& c, std::ostream* os) { *os << c.items << " items"; }

class SplitIntoChunks : public ::testing::TestWithParam<ChunkCase> {};

TEST_P(SplitIntoChunks, GivesEightConsecutiveChunksLargestFirst) {
  const auto chunks = IntParallel::SplitIntoChunks(Numbers(GetParam().items));
  ASSERT_EQ(8u, chunks.size());
  std::vector<size_t> sizes;
  std::vector<int> joined;
  for (const auto& c : chunks) {
    sizes.push_back(c.size());
    joined.insert(joined.end(), c.begin(), c.end());
  }
  EXPECT_EQ(GetParam().sizes, sizes) << GetParam().items << " items";
  EXPECT_EQ(Numbers(GetParam().items), joined) << "chunks must be consecutive runs in input order";
}

// Every chunk gets items / 8, and the first items % 8 chunks get one more: 20 gives 2 each with 4
// left over, hence four chunks of 3 and four of 2. With fewer than eight items the trailing chunks
// are empty but still present.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitIntoChunks,
    ::testing::Values(ChunkCase{20, {3, 3, 3, 3, 2, 2, 2, 2}}, ChunkCase{8, {1, 1, 1, 1, 1, 1, 1, 1}},
                      ChunkCase{3, {1, 1, 1, 0, 0, 0, 0, 0}}, ChunkCase{0, {0, 0, 0, 0, 0, 0, 0, 0}},
                      ChunkCase{17, {3, 2, 2, 2, 2, 2, 2, 2}}, ChunkCase{16, {2, 2, 2, 2, 2, 2, 2, 2}}));

class RunMode : public ::testing::TestWithParam<bool> {};

TEST_P(RunMode, ReportsEighthsThenZeroAndProcessesEveryItemOnce) {
  for (int n : {0, 3, 20, 1000}) {
    RecordingProgress progress;
    IntParallel loop(GetParam(), &progress);
    // Atomics cannot be copied or moved, so the vector is given its full size at once.
    std::vector<std::atomic<int>> seen(static_cast<size_t>(n));
    loop.Run(Numbers(n), [&](int i) { ++seen[static_cast<size_t>(i)]; });
    for (int i = 0; i < n; ++i) EXPECT_EQ(1, seen[static_cast<size_t>(i)].load()) << "item " << i << " of " << n;
    // One position j / 8 before each of the eight chunks and a closing 0. The list is the same for
    // 0 and 3 items, so empty chunks report as well.
    EXPECT_EQ((std::vector<double>{0, 0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875, 0}), progress.m_positions)
        << n << " items";
    EXPECT_TRUE(progress.m_messages.empty());
  }
}

// Unless an owner asks for it, cancelling is the owners' business, between their passes: the loop neither asks
// nor stops.
TEST_P(RunMode, NeverAsksAboutCancellingAndRunsEveryItemWhenCancelled) {
  RecordingProgress progress;
  // The flag is set before the loop starts, so a loop that looked at it would skip items.
  progress.ProgressBarIF1_SetFlag();
  IntParallel loop(GetParam(), &progress);
  std::atomic<int> done{0};
  loop.Run(Numbers(40), [&](int) { ++done; });
  EXPECT_EQ(40, done.load());
  EXPECT_EQ(0, progress.m_flagQueries);
  EXPECT_TRUE(progress.ProgressBarIF1_IsFlagSet());
}

// A sink whose flag is set once the given number of items asked (safe to ask from any thread).
class CancelAfter : public UTIL::ProgressBarIF1 {
 public:
  explicit CancelAfter(int asks) : m_asks(asks) {}
  void ProgressBarIF1_SetPos(double&) override {}
  void ProgressBarIF1_SetMessage(const CString&) override {}
  // The increment gives every caller a different number, so with 10 asks exactly ten items hear
  // "not set", however the threads interleave. The eleventh and all later ones hear "set".
  bool ProgressBarIF1_IsFlagSet() override { return ++m_asked > m_asks; }
  void ProgressBarIF1_SetFlag() override {}
  int m_asks;
  std::atomic<int> m_asked{0};
};

// An owner that stops on cancel: every item asks first, and none starts once the flag is set, on any worker.
TEST_P(RunMode, StopsStartingItemsOnceCancelledWhenAsked) {
  CancelAfter progress(10);
  IntParallel loop(GetParam(), &progress);
  // Opt-in: with the default value the loop does not ask the sink at all.
  loop.m_bStopOnCancel = true;
  std::atomic<int> done{0};
  loop.Run(Numbers(400), [&](int) { ++done; });
  EXPECT_EQ(10, done.load());
  // All 400 items still ask after the flag is set: the remaining items are skipped one by one, and
  // the loop does not break off.
  EXPECT_EQ(400, progress.m_asked.load());
}

TEST_P(RunMode, WithoutProgressStillProcessesEveryItem) {
  IntParallel loop(GetParam(), nullptr);
  std::atomic<long> sum{0};
  loop.Run(Numbers(100), [&](int i) { sum += i; });
  // 0 + 1 + ... + 99 = 100 * 99 / 2 = 4950.
  EXPECT_EQ(4950, sum.load());
}

// Knows which chunk runs now: the loop announces chunk j with the position j / 8.
class ChunkProgress : public RecordingProgress {
 public:
  // Adding 0.5 before the cast rounds to the nearest number: 0.375 * 8 + 0.5 = 3.5 gives chunk 3.
  // The base class is not called, so no positions are recorded here. The closing 0 sets the chunk
  // back to 0 once the loop is done.
  void ProgressBarIF1_SetPos(double& fraction) override { m_chunk = static_cast<int>(fraction * 8 + 0.5); }
  std::atomic<int> m_chunk{-1};
};

TEST_P(RunMode, ChunksNeverOverlap) {
  ChunkProgress progress;
  IntParallel loop(GetParam(), &progress);
  std::atomic<int> misplaced{0};
  loop.Run(Numbers(400), [&](int item) {  // 400 items: eight chunks of 50
    // Item 120 belongs to chunk 120 / 50 = 2 and must find 2 announced. An item still running when
    // the next chunk is announced, or started too early, would count as misplaced.
    if (item / 50 != progress.m_chunk.load()) ++misplaced;
  });
  EXPECT_EQ(0, misplaced.load());
}

TEST_P(RunMode, WorkIsCopiedForEachChunk) {
  IntParallel loop(GetParam(), nullptr);
  std::atomic<int> copies{0};
  struct Work {
    std::atomic<int>* copies;
    Work(std::atomic<int>* c) : copies(c) {}
    // Declaring the copy constructor suppresses the implicit move constructor, so a move would be
    // counted here too.
    Work(const Work& other) : copies(other.copies) { ++*copies; }
    void operator()(int) const {}
  };
  loop.Run(Numbers(16), Work(&copies));
  // 16 items make eight chunks of 2, so the count shows one copy per chunk and not one per item.
  // State kept inside the functor is therefore not carried from one chunk to the next.
  EXPECT_EQ(8, copies.load());
}

TEST_P(RunMode, ChunkHooksRunOnTheCallingThreadAroundEveryChunk) {
  ChunkProgress progress;
  IntParallel loop(GetParam(), &progress);
  const auto caller = std::this_thread::get_id();
  std::vector<std::string> events;
  std::mutex lock;
  // Number of items running at this moment; a hook that finds it above zero has overlapped with a
  // chunk.
  std::atomic<int> inChunk{0};
  bool hookOffThread = false;
  bool hookDuringItems = false;
  const auto hook = [&](const char* what) {
    hookOffThread |= std::this_thread::get_id() != caller;
    hookDuringItems |= inChunk.load() != 0;
    // Written without the lock: the hooks run on the calling thread while no item is active, which
    // is what the two flags above verify.
    events.push_back(std::string(what) + std::to_string(progress.m_chunk.load()));
  };
  loop.Run(
      Numbers(20),
      [&](int) {
        ++inChunk;
        {
          const std::lock_guard<std::mutex> guard(lock);
          // Items carry no number in the journal, because their order inside a chunk is not fixed
          // in parallel mode.
          events.push_back("item");
        }
        --inChunk;
      },
      [&] { hook("before"); }, [&] { hook("after"); });
  EXPECT_FALSE(hookOffThread);
  EXPECT_FALSE(hookDuringItems);
  // 20 items: chunks of 3, 3, 3, 3, 2, 2, 2, 2, each between its two hooks, with the chunk's position set.
  std::vector<std::string> expected;
  for (int j = 0; j < 8; ++j) {
    expected.push_back("before" + std::to_string(j));
    for (int k = 0; k < (j < 4 ? 3 : 2); ++k) expected.push_back("item");
    expected.push_back("after" + std::to_string(j));
  }
  EXPECT_EQ(expected, events);
}

TEST_P(RunMode, AnExceptionFromAHookEndsTheLoop) {
  IntParallel loop(GetParam(), nullptr);
  std::atomic<int> done{0};
  int chunk = 0;
  EXPECT_THROW(loop.Run(
                   Numbers(16), [&](int) { ++done; }, [] {},
                   [&] {
                     // The counter reaches 2 after the second chunk, which is chunk 1 when counted
                     // from 0.
                     if (++chunk == 2) throw std::runtime_error("after chunk 1");
                   }),
               std::runtime_error);
  // 16 items give chunks of 2, and two chunks had finished when the hook threw: 2 * 2 = 4.
  EXPECT_EQ(4, done.load());
}

// The generator names the two variants, so a failure shows its mode in the test name instead of an
// index.
INSTANTIATE_TEST_SUITE_P(Modes, RunMode, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Parallel" : "Sequential"; });

TEST(Parallel, ParallelModeRunsOnMoreThanOneThread) {
  IntParallel loop(true, nullptr);
  std::mutex lock;
  std::set<std::thread::id> threads;
  std::atomic<int> inside{0};
  // Each item waits a little for company: on a pool of one thread the items would run one by one and never
  // meet. The wait is bounded, so a pool that is really serial fails the test instead of hanging it.
  loop.Run(Numbers(64), [&](int) {
    {
      const std::lock_guard<std::mutex> guard(lock);
      threads.insert(std::this_thread::get_id());
    }
    ++inside;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (inside.load() < 2 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
  });
  EXPECT_GT(threads.size(), 1u);
}

TEST(Parallel, SequentialModeRunsInOrderOnTheCallingThread) {
  IntParallel loop(false, nullptr);
  std::vector<int> order;
  const auto caller = std::this_thread::get_id();
  bool otherThread = false;
  loop.Run(Numbers(20), [&](int i) {
    // No lock is needed, because in this mode the items run one after another on the calling
    // thread.
    order.push_back(i);
    otherThread |= std::this_thread::get_id() != caller;
  });
  EXPECT_EQ(Numbers(20), order);
  EXPECT_FALSE(otherThread);
}

TEST(Parallel, SequentialExceptionPropagatesAndStopsTheLoop) {
  RecordingProgress progress;
  IntParallel loop(false, &progress);
  std::vector<int> done;
  EXPECT_THROW(loop.Run(Numbers(20),
                        [&](int i) {
                          if (i == 7) throw std::runtime_error("item 7");
                          done.push_back(i);
                        }),
               std::runtime_error);
  // Unlike in parallel mode, the rest of the chunk does not run: of the chunk 6, 7, 8 only item 6
  // is done, and item 8 is never started.
  EXPECT_EQ(Numbers(7), done);
  // The closing 0 of a normal run is missing, since the exception leaves the loop before it is
  // reported.
  EXPECT_EQ((std::vector<double>{0, 0.125, 0.25}), progress.m_positions);  // item 7 is in the third chunk
}

TEST(Parallel, ParallelExceptionReachesTheCallerInsteadOfEndingTheProcess) {
  IntParallel loop(true, nullptr);
  std::atomic<int> done{0};
  try {
    loop.Run(Numbers(80), [&](int i) {
      if (i == 25) throw GE3D::Exception(L"item 25");
      ++done;
    });
    FAIL() << "not thrown";
  } catch (const GE3D::Exception& e) {
    // The original type and text arrive at the caller, so the exception is carried over from the
    // worker and not replaced by a general one.
    EXPECT_EQ(CString(L"item 25"), e.m_msg);
  }
  // Item 25 is in the third chunk (0-9, 10-19, 20-29): the rest of that chunk still ran, later chunks did not.
  EXPECT_EQ(29, done.load());
}

class Collector : public UTIL::CriticalSection {
 public:
  void Add(int v) {
    Guard guard(*this);
    Guard again(*this);  // a thread that holds the section may enter it again
    m_values.push_back(v);
  }
  // Add writes it under the lock; the test reads it without one only after Run has returned and no
  // worker is left.
  std::vector<int> m_values;
};

TEST(CriticalSection, IsRecursiveForOneThread) {
  UTIL::CriticalSection cs;
  cs.Lock();
  cs.Lock();
  cs.Unlock();
  cs.Unlock();
  // The section is free for another thread only when every Lock has had its Unlock. If the two
  // unlocks above did not release it fully, this thread would block and the join would hang.
  std::thread other([&] {
    cs.Lock();
    cs.Unlock();
  });
  other.join();
  SUCCEED();
}

TEST(CriticalSection, GuardsResultsOfParallelWork) {
  Collector collector;
  IntParallel loop(true, nullptr);
  loop.Run(Numbers(5000), [&](int i) { collector.Add(i); });
  // The order of the additions depends on the threads. Sorted, the list equals Numbers only if no
  // value was lost or added twice.
  std::sort(collector.m_values.begin(), collector.m_values.end());
  EXPECT_EQ(Numbers(5000), collector.m_values);
}

class ListLogger : public UTIL::LoggerIF {
 public:
  void LoggerIF_Log(const CString& message) override { m_lines.push_back(message); }
  std::vector<CString> m_lines;
};

TEST(LoggerUtil, ForwardsLinesInOrder) {
  ListLogger receiver;
  UTIL::LoggerUtil logger(&receiver);
  logger.Log(L"one");
  logger.LogList({L"two", L"three"});
  // Hook sends no line to the receiver, so the expected list still ends with "three".
  logger.Hook();
  EXPECT_EQ((std::vector<CString>{L"one", L"two", L"three"}), receiver.m_lines);
}

TEST(LoggerUtil, NullReceiverDoesNothing) {
  UTIL::LoggerUtil logger(nullptr);
  EXPECT_NO_THROW(logger.Log(L"x"));
  EXPECT_NO_THROW(logger.LogList({L"a", L"b"}));
  EXPECT_NO_THROW(logger.Hook());
}

struct Base {
  // The virtual destructor makes the type polymorphic, which a run-time check of the cast needs.
  virtual ~Base() = default;
};
struct Derived : Base {};
struct Other : Base {};

TEST(Cast, ConvertsEveryElementInOrder) {
  Derived a, b;
  const std::vector<Base*> list{&a, &b};
  const std::vector<Derived*> result = UTIL::_CAST<Derived*, Base*>()(list);
  EXPECT_EQ((std::vector<Derived*>{&a, &b}), result);
  // An empty list is valid input and gives an empty result; the assertion concerns elements only.
  EXPECT_TRUE((UTIL::_CAST<Derived*, Base*>()({}).empty()));
}

TEST(Cast, NullElementFailsTheAssertion) {
  Derived a;
  Other o;
  // Two ways to fail: a null element, and a pointer to a sibling class that is not a Derived. Both
  // end in the same assertion, so a bad element is neither skipped nor passed on as null.
  for (const std::vector<Base*>& list : {std::vector<Base*>{&a, nullptr}, std::vector<Base*>{&a, &o}}) {
    try {
      UTIL::_CAST<Derived*, Base*>()(list);
      FAIL() << "not thrown";
    } catch (const EXCEPTION::ExceptionAssert& e) {
      // Find returns -1 when the text is absent, so this requires the failed expression to be
      // exactly "ptr".
      EXPECT_NE(-1, e.m_msg.Find(L"Expression=[ptr]")) << CStringA(e.m_msg).GetString();
    }
  }
}

struct SplitCase {
  const char* text;
  const char* sep;
  bool dropEmpty;
  std::vector<CStringA> pieces;
};

void PrintTo(const SplitCase& c, std::ostream* os) {
  *os << "'" << c.text << "' at '" << c.sep << "'" << (c.dropEmpty ? " dropping empty pieces" : "");
}

class Split : public ::testing::TestWithParam<SplitCase> {};

TEST_P(Split, GivesTrimmedPiecesInOrder) {
  const auto& c = GetParam();
  EXPECT_EQ(c.pieces, SplitString(c.text, c.sep, c.dropEmpty)) << "'" << c.text << "' at '" << c.sep << "'";
  // The old element shows that this overload replaces the contents of the vector instead of
  // appending to them.
  std::vector<CStringA> out{"stale"};
  SplitString(out, c.text, c.sep, c.dropEmpty);
  EXPECT_EQ(c.pieces, out);
}

// Two neighbouring separators enclose an empty piece, and a separator at the end leaves one after
// it: "a::b::" gives "a", "b" and "". An empty text gives one empty piece, or none when empty
// pieces are dropped. Blanks and tabs around a piece are trimmed, those inside it stay.
INSTANTIATE_TEST_SUITE_P(Cases, Split,
                         ::testing::Values(SplitCase{"ab cd  ef", " ", true, {"ab", "cd", "ef"}},
                                           SplitCase{"ab cd  ef", " ", false, {"ab", "cd", "", "ef"}},
                                           SplitCase{"", ",", true, {}}, SplitCase{"", ",", false, {""}},
                                           SplitCase{"  whole text\t", ",", false, {"whole text"}},
                                           SplitCase{" a ,b,, c ", ",", false, {"a", "b", "", "c"}},
                                           SplitCase{"a::b::", "::", false, {"a", "b", ""}},
                                           SplitCase{"a::b::", "::", true, {"a", "b"}}));

TEST(Split, EmptySeparatorFailsTheAssertion) {
  // An empty separator is refused even for a text that has content; a caller cannot use it to
  // split into single characters.
  EXPECT_THROW(SplitString("a b", "", false), EXCEPTION::ExceptionAssert);
}

}  // namespace
