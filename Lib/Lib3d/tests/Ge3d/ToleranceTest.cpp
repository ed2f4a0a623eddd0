// The tolerances and the default step length: strict comparisons, setters, scope guards, and the
// independence of threads.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <latch>
#include <limits>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "Lib3d/Ge3d/Common.h"
#include "Lib3d/Ge3d/StepData.h"
#include "Lib3d/Ge3d/Tolerance.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Pset/PropertySet.h"
#include "TestSupport.h"
#include "Lib3d/Util/Parallel.h"

namespace {

using GE3DTEST::AssertExpression;

// Checks the default tolerances and the default step length as state that belongs to each thread.
// The tests read GTOL::kDefault and StepData::kDefault directly, and a test that changes one does
// so under a scope object, which puts the old values back when it is destroyed. Tests that run
// later in the same thread rely on this, since they expect 1e-8, 1e-9 and 1.0 again. Rejected
// values are observed through AssertExpression, which turns a failed assertion into the text of
// its expression. The thread tests hold changed values in several threads at once or hand them
// over explicitly.
TEST(Tolerance, DefaultsArePointOneEMinus8AndScaleOneEMinus9) {
  EXPECT_EQ(GTOL::kDefault.GetPtTol(), 1e-8);
  EXPECT_EQ(GTOL::kDefault.GetSclTol(), 1e-9);
}

struct EqualCase {
  double a;
  double b;
  bool equal;
  // GoogleTest finds this by argument-dependent lookup and prints the two numbers instead of the
  // raw bytes of the struct.
  friend void PrintTo(const EqualCase& c, std::ostream* os) { *os << c.a << " vs " << c.b; }
};

class EqualIsStrict : public ::testing::TestWithParam<EqualCase> {};

TEST_P(EqualIsStrict, AgainstTheScaleTolerance) {
  EXPECT_EQ(GE3D::_Equal(GetParam().a, GetParam().b), GetParam().equal) << GetParam().a << " " << GetParam().b;
}

// The pair 0.0 and 1e-9 differs by exactly the tolerance, so it is the one that tells "less than"
// from "less or equal". 1.0 + 1e-9 rounds to a double slightly more than 1e-9 away from 1.0 and
// would be unequal either way. NaN is not even equal to itself, as a comparison with it is false.
INSTANTIATE_TEST_SUITE_P(Values, EqualIsStrict,
                         ::testing::Values(EqualCase{1.0, 1.0 + 1e-9, false}, EqualCase{1.0, 1.0 + 5e-10, true},
                                           EqualCase{0.0, 1e-9, false}, EqualCase{0.0, -9.99e-10, true},
                                           EqualCase{2.0, 2.0, true}, EqualCase{std::nan(""), std::nan(""), false}));

TEST(Tolerance, SettersChangeTheDefaults) {
  // Has to stand before the setters: it keeps the values found here and restores them at the end
  // of the test.
  GTOL::ScopedTol scope;
  GTOL::SetPtTol(1e-3);
  GTOL::SetSclTol(1e-4);
  EXPECT_EQ(GTOL::kDefault.GetPtTol(), 1e-3);
  EXPECT_EQ(GTOL::kDefault.GetSclTol(), 1e-4);
  // The difference of 5e-5 lies below the new 1e-4 but far above the initial 1e-9, so this holds
  // only if _Equal reads the current default at the call.
  EXPECT_TRUE(GE3D::_Equal(1.0, 1.00005));
}

class BadTolerance : public ::testing::TestWithParam<double> {};

TEST_P(BadTolerance, FailsAndLeavesTheToleranceUnchanged) {
  EXPECT_EQ(AssertExpression([] { GTOL::SetPtTol(GetParam()); }), "tol > 0");
  EXPECT_EQ(AssertExpression([] { GTOL::SetSclTol(GetParam()); }), "tol > 0");
  // No scope protects this test, so a setter that stored its value before checking it would be
  // caught here.
  EXPECT_EQ(GTOL::kDefault.GetPtTol(), 1e-8);
  EXPECT_EQ(GTOL::kDefault.GetSclTol(), 1e-9);
}

// NaN belongs with zero and the negative value because NaN > 0 is false, so the same condition
// rejects it.
INSTANTIATE_TEST_SUITE_P(Values, BadTolerance, ::testing::Values(0.0, -1e-9, std::nan("")));

TEST(Tolerance, ScopeRestoresBothAlsoWhenAnExceptionLeaves) {
  try {
    GTOL::ScopedTol scope;
    GTOL::SetPtTol(0.1);
    GTOL::SetSclTol(0.2);
    // Leaving the try block destroys the scope before the handler runs, so the checks below
    // already see the restored values.
    throw std::runtime_error("leave");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(GTOL::kDefault.GetPtTol(), 1e-8);
  EXPECT_EQ(GTOL::kDefault.GetSclTol(), 1e-9);
}

TEST(Tolerance, NestedScopesRestoreInReverseOrder) {
  {
    GTOL::ScopedTol outer;
    GTOL::SetPtTol(0.1);
    {
      GTOL::ScopedTol inner;
      GTOL::SetPtTol(0.2);
      GTOL::SetSclTol(0.3);
    }
    EXPECT_EQ(GTOL::kDefault.GetPtTol(), 0.1);
    // The inner scope found 1e-9 here, because the outer block changed only the point tolerance,
    // and so it returns to that value and not to 0.3.
    EXPECT_EQ(GTOL::kDefault.GetSclTol(), 1e-9);
  }
  EXPECT_EQ(GTOL::kDefault.GetPtTol(), 1e-8);
}

TEST(Tolerance, TwoThreadsChangeTheirOwnTolerancesAtOnce) {
  // Both threads hold their own changed tolerances at the same moment; neither sees the other's, and the
  // main thread sees neither.
  std::latch changed(2);
  // Keeps both scopes alive until both threads have read their value; otherwise one thread could
  // restore its tolerance while the other is still about to read.
  std::latch checked(2);
  double seenA = 0;
  double seenB = 0;
  double startB = 0;
  auto worker = [&](double tol, double& seen, double* start) {
    // Read before the scope and the setter, so it shows what a fresh thread starts with. Only the
    // second thread passes a pointer.
    if (start) *start = GTOL::kDefault.GetSclTol();
    GTOL::ScopedTol scope;
    GTOL::SetSclTol(tol);
    changed.arrive_and_wait();
    seen = GTOL::kDefault.GetSclTol();
    checked.arrive_and_wait();
  };
  GTOL::ScopedTol mainScope;
  GTOL::SetSclTol(0.5);  // a new thread starts from the defaults, not from this thread's values
  // std::thread copies its arguments, so std::ref is needed for the worker to write into this
  // test's variables.
  std::thread a(worker, 1e-3, std::ref(seenA), nullptr);
  std::thread b(worker, 1e-5, std::ref(seenB), &startB);
  a.join();
  b.join();
  EXPECT_EQ(seenA, 1e-3);
  EXPECT_EQ(seenB, 1e-5);
  EXPECT_EQ(startB, 1e-9);
  EXPECT_EQ(GTOL::kDefault.GetSclTol(), 0.5);
}

TEST(Tolerance, WorkHandedToAThreadTakesTheCallersTolerancesAndStepLength) {
  GTOL::ScopedTol scope;
  GTOL::SetPtTol(1e-3);
  GE3D::ScopedStepData step;
  GE3D::StepData::kDefault.m_stepLength = 100.0;
  // The copies must be taken on the calling thread: the same expressions evaluated inside the
  // worker would give the worker's own defaults.
  const GTOL callerTol = GTOL::kDefault;
  const double callerStep = GE3D::StepData::kDefault.m_stepLength;
  double seenPt = 0, seenStep = 0, afterPt = 0, afterStep = 0;
  std::thread worker([&] {
    {
      GTOL::ScopedTol tol(callerTol);
      GE3D::ScopedStepData data(callerStep);
      seenPt = GTOL::kDefault.GetPtTol();
      seenStep = GE3D::StepData::kDefault.m_stepLength;
    }
    // Read after the two scopes have ended: the worker is back at its own 1e-8 and 1.0, not at the
    // caller's values.
    afterPt = GTOL::kDefault.GetPtTol();
    afterStep = GE3D::StepData::kDefault.m_stepLength;
  });
  worker.join();
  EXPECT_EQ(seenPt, 1e-3);
  EXPECT_EQ(seenStep, 100.0);
  EXPECT_EQ(afterPt, 1e-8);
  EXPECT_EQ(afterStep, 1.0);
}

TEST(Tolerance, ParallelWorkRunsWithTheCallersTolerancesAndStepLength) {
  GTOL::ScopedTol scope;
  GTOL::SetSclTol(1e-4);
  GE3D::ScopedStepData step(100.0);
  std::vector<int> items(64);
  for (int i = 0; i < 64; ++i) items[static_cast<std::size_t>(i)] = i;
  // Each item writes only the slot of its own index, so these vectors need no lock, unlike the set
  // of thread ids.
  std::vector<double> seenTol(64), seenStep(64);
  std::mutex lock;
  std::set<std::thread::id> threads;
  std::atomic<int> inside{0};
  UTIL::Parallel<int>(true, nullptr).Run(items, [&](int i) {
    seenTol[static_cast<std::size_t>(i)] = GTOL::kDefault.GetSclTol();
    seenStep[static_cast<std::size_t>(i)] = GE3D::StepData::kDefault.m_stepLength;
    {
      const std::lock_guard<std::mutex> guard(lock);
      threads.insert(std::this_thread::get_id());
    }
    // Wait a little for company, so that the items spread over the pool's threads; bounded in time.
    ++inside;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (inside.load() < 2 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
  });
  // More than one id means that at least one item ran away from the calling thread; without that,
  // the two checks below could pass just by reading the caller's own values.
  ASSERT_GT(threads.size(), 1u);
  EXPECT_EQ(seenTol, std::vector<double>(64, 1e-4));
  EXPECT_EQ(seenStep, std::vector<double>(64, 100.0));
}

TEST(Tolerance, ScopesGivenBadValuesFailAndChangeNothing) {
  // The point tolerance is valid and the scale tolerance is not, so a scope that applied the first
  // before checking the second would leave 1e-3 behind.
  EXPECT_EQ(AssertExpression([] { GTOL::ScopedTol tol(GTOL(1e-3, 0.0)); }), "tol > 0");
  EXPECT_EQ(GTOL::kDefault.GetPtTol(), 1e-8);
  EXPECT_EQ(AssertExpression([] { GE3D::ScopedStepData data(-1.0); }), "SanityCheck(stepLength)");
  EXPECT_EQ(GE3D::StepData::kDefault.m_stepLength, 1.0);
}

TEST(StepData, DefaultIsOne) {
  EXPECT_EQ(GE3D::StepData().m_stepLength, 1.0);
  EXPECT_EQ(GE3D::StepData::kDefault.m_stepLength, 1.0);
}

struct StepCase {
  double length;
  bool valid;
  friend void PrintTo(const StepCase& c, std::ostream* os) { *os << c.length; }
};

class StepDataCheck : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepDataCheck, RejectsNegativeLengths) {
  const std::string expression = AssertExpression([] { GE3D::StepData data(GetParam().length); });
  EXPECT_EQ(expression, GetParam().valid ? "(none)" : "SanityCheck(stepLength)") << GetParam().length;
}

// Zero is a valid length, while -1e-300 is rejected, so the sign is tested exactly and without a
// tolerance.
INSTANTIATE_TEST_SUITE_P(Values, StepDataCheck,
                         ::testing::Values(StepCase{0.0, true}, StepCase{100.0, true}, StepCase{-1.0, false},
                                           StepCase{-1e-300, false}, StepCase{std::nan(""), true}));

TEST(StepData, ScopeRestoresTheDefaultAlsoWhenAnExceptionLeaves) {
  try {
    GE3D::ScopedStepData scope;
    GE3D::StepData::kDefault.m_stepLength = 10.0;
    EXPECT_EQ(GE3D::StepData::kDefault.m_stepLength, 10.0);
    throw std::runtime_error("leave");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(GE3D::StepData::kDefault.m_stepLength, 1.0);
}

TEST(StepData, TwoThreadsChangeTheirOwnStepLengthAtOnce) {
  std::latch changed(2);
  double seen[2] = {0, 0};
  auto worker = [&](int i, double length) {
    GE3D::ScopedStepData scope;
    GE3D::StepData::kDefault = GE3D::StepData(length);
    // Both lengths are set before either is read, so with one shared default one thread's length
    // would overwrite the other's.
    changed.arrive_and_wait();
    seen[i] = GE3D::StepData::kDefault.m_stepLength;
  };
  std::thread a(worker, 0, 10.0);
  std::thread b(worker, 1, 100.0);
  a.join();
  b.join();
  EXPECT_EQ(seen[0], 10.0);
  EXPECT_EQ(seen[1], 100.0);
  EXPECT_EQ(GE3D::StepData::kDefault.m_stepLength, 1.0);
}

TEST(StepData, DumpAndPropertySet) {
  const GE3D::StepData data(2.5);
  EXPECT_EQ(data.Debug(), CString(L"m_stepLength[2.500000]\n"));
  // The caller owns the returned set, hence the unique_ptr.
  std::unique_ptr<PSET::PropertySet> set(data.GetPset());
  // An ASSERT, because the next line reads element 0 and must not run on an empty list.
  ASSERT_EQ(set->GetProperties().size(), 1u);
  auto* child = dynamic_cast<PSET::PropertyReal*>(set->GetProperties()[0]);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->m_name, CString(L"stepLength"));
  EXPECT_EQ(child->m_value, 2.5);
}

}  // namespace
