// The Newton solver from one and from many start values, Simpson integration, the curve functions they
// evaluate, and the tolerance the solver sets for its own thread only.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <latch>
#include <thread>

#include "Lib3d/Ge3d/Angle.h"
#include "Lib3d/Ge3d/Circle2d.h"
#include "Lib3d/Ge3d/Curve3d.h"
#include "Lib3d/Ge3d/Integral.h"
#include "Lib3d/Ge3d/Line2d.h"
#include "Lib3d/Ge3d/Plane.h"
#include "Lib3d/Ge3d/Solver1d.h"
#include "Lib3d/Ge3d/SolverFunc.h"
#include "TestCurve3d.h"
#include "ValueTestSupport.h"

namespace {

using GE3D::ParamDomain;
using GE3D::Point2d;
using GE3D::Point3d;
using GE3D::Solver1d;
using GE3D::Solver1dVec;

// A solver function from a lambda.
class Func : public Solver1d::func {
 public:
  // The callable is moved in and kept for the life of the object. Whatever a lambda captures by
  // reference must outlive every solver run that evaluates it.
  explicit Func(std::function<double(double)> f) : m_f(std::move(f)) {}
  double GetValue(const double& t) override { return m_f(t); }
  std::function<double(double)> m_f;
};

class Integrand : public GE3D::Integral::func {
 public:
  // Counts its evaluations, so a test can check how many samples the integration takes as well as
  // its value.
  explicit Integrand(std::function<double(double)> f) : m_f(std::move(f)) {}
  double GetValue(const double& t) override {
    ++m_calls;
    return m_f(t);
  }
  std::function<double(double)> m_f;
  int m_calls = 0;
};

// One start value with the expected result code and root. Code 0 means converged, 1 a zero
// derivative, 2 a value outside the domain and 3 no convergence within the allowed steps.
struct NewtonCase {
  const char* name;
  std::function<double(double)> f;
  ParamDomain domain;
  double start;
  int code;
  double root;
  double tol;
};

class Newton : public ::testing::TestWithParam<NewtonCase> {};

TEST_P(Newton, CodeAndRoot) {
  const NewtonCase& c = GetParam();
  Func f(c.f);
  Solver1d solver(f, c.domain);
  // No row expects -99, so the check below also proves that Execute writes root when it fails. It
  // then holds the last value reached, for example 1.5 for a start at 1.5 outside (0, 1).
  double root = -99;
  EXPECT_EQ(solver.Execute(c.start, root), c.code);
  EXPECT_NEAR(root, c.root, c.tol);
}

// A step goes from t to t - f(t) / f'(t): the linear case moves from 0.9 to 0.9 - 0.6 / 1 = 0.3.
// Where the solver stops at the start value the tolerance is 0, because root must then equal that
// start exactly.
INSTANTIATE_TEST_SUITE_P(
    Cases, Newton,
    ::testing::Values(
        NewtonCase{"linear", [](double t) { return t - 0.3; }, ParamDomain(0, 1, true), 0.9, 0, 0.3, 1e-13},
        NewtonCase{"linearFromStart", [](double t) { return t - 0.3; }, ParamDomain(0, 1, true), 0, 0, 0.3, 1e-13},
        // The difference quotient is 1 only to about 1e-2: the first step lands near 5, outside.
        NewtonCase{"rootOutside", [](double t) { return t - 5; }, ParamDomain(0, 1, true), 0.5, 2, 5, 0.1},
        NewtonCase{"constant", [](double) { return 5.0; }, ParamDomain(0, 1, true), 0.5, 1, 0.5, 0},
        // 1 + 1e-26 rounds to 1: the difference quotient at 0 is zero.
        NewtonCase{"flatAtStart", [](double t) { return t * t + 1; }, ParamDomain(-1, 1, true), 0, 1, 0, 0},
        NewtonCase{"startOutside", [](double t) { return t - 0.3; }, ParamDomain(0, 1, true), 1.5, 2, 1.5, 0},
        NewtonCase{"downwardDomain", [](double t) { return t - 0.3; }, ParamDomain(1, 0, false), 0.8, 0, 0.3, 1e-13},
        NewtonCase{"cosine", [](double t) { return std::cos(t); }, ParamDomain(0, 3, true), 1, 0, GE3D::kPi / 2,
                   1e-12}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Newton, NoConvergenceAfterTheLastStep) {
  // Newton's method on t^3 - 2t + 2 from 0 falls into the attracting cycle 0, 1, 0, 1, ...
  Func f([](double t) { return t * t * t - 2 * t + 2; });
  // At 0 the value is 2 and the slope -2, which leads to 1. There the value and the slope are both
  // 1, which leads back to 0. The domain contains both points, so the run ends by its step limit
  // and not by leaving the range.
  Solver1d solver(f, ParamDomain(-3, 3, true));
  double root = 0;
  EXPECT_EQ(solver.Execute(0.0, root), 3);
}

// The first step from 0.2 leads to about 0.8, where the function throws. This exception is turned
// into code 2 even though 0.8 is inside the domain, and root keeps the point that could not be
// evaluated.
TEST(Newton, OutOfRangeFromTheFunctionEndsTheStart) {
  Func f([](double t) -> double {
    if (t > 0.5) throw GE3D::ExceptionOutofRange();
    return t - 0.8;
  });
  Solver1d solver(f, ParamDomain(0, 1, true));
  double root = 0;
  EXPECT_EQ(solver.Execute(0.2, root), 2);
  EXPECT_NEAR(root, 0.8, 1e-2);
}

TEST(Newton, ToleranceIsRestoredOnEveryExit) {
  // Restores the tolerance when the test ends, so the value set on the next line does not leak
  // into other tests.
  GTOL::ScopedTol keep;
  GTOL::SetSclTol(1e-6);
  double seen = 0;
  Func f([&](double t) {
    // Read from inside the evaluation, the one place where the solver's own tolerance can be
    // observed.
    seen = GTOL::kDefault.GetSclTol();
    return t - 0.3;
  });
  Solver1d solver(f, ParamDomain(0, 1, true));
  double root = 0;
  EXPECT_EQ(solver.Execute(0.5, root), 0);
  EXPECT_EQ(seen, 1e-13);
  EXPECT_EQ(GTOL::kDefault.GetSclTol(), 1e-6);
  // An exception of this type is not turned into a code but passes through Execute. The tolerance
  // must be put back during unwinding too, which the last line checks.
  Func thrower([](double) -> double { throw GE3D::Exception(L"evaluation failed"); });
  Solver1d failing(thrower, ParamDomain(0, 1, true));
  EXPECT_THROW(failing.Execute(0.5, root), GE3D::Exception);
  EXPECT_EQ(GTOL::kDefault.GetSclTol(), 1e-6);
}

TEST(Newton, TwoThreadsDoNotSeeEachOthersTolerance) {
  // Thread A stays inside its solver's evaluation while thread B checks its own tolerance and runs its own
  // solver with a tolerance of its own; each sees the solver's 1e-13 inside and its own value outside.
  std::latch aInside(1);
  // The two latches force the order: A enters its solver, B does all its work, then A goes on.
  // Without them the runs might never overlap and the test would prove nothing.
  std::latch bDone(1);
  // Plain doubles are enough, because each is written by one thread and read only after that
  // thread has been joined.
  double aSeen = 0;
  double aAfter = 0;
  double bBefore = 0;
  double bSeen = 0;
  double bAfter = 0;
  std::thread a([&] {
    bool first = true;
    Func f([&](double t) {
      // The solver evaluates the function several times, but a latch must not be counted down
      // below zero. Only the first evaluation signals and waits.
      if (first) {
        first = false;
        aSeen = GTOL::kDefault.GetSclTol();
        aInside.count_down();
        bDone.wait();
      }
      return t - 0.25;
    });
    Solver1d solver(f, ParamDomain(0, 1, true));
    double root = 0;
    solver.Execute(0.5, root);
    aAfter = GTOL::kDefault.GetSclTol();
  });
  std::thread b([&] {
    aInside.wait();
    // Must be read before this thread sets its own value. It shows the default although A is at
    // 1e-13 at this moment.
    bBefore = GTOL::kDefault.GetSclTol();
    GTOL::SetSclTol(1e-6);
    Func f([&](double t) {
      bSeen = GTOL::kDefault.GetSclTol();
      return t - 0.75;
    });
    Solver1d solver(f, ParamDomain(0, 1, true));
    double root = 0;
    solver.Execute(0.5, root);
    bAfter = GTOL::kDefault.GetSclTol();
    // Comes last so that A stays inside its evaluation during everything B does. A waits for this
    // call, so leaving it out would block both joins.
    bDone.count_down();
  });
  a.join();
  b.join();
  EXPECT_EQ(aSeen, 1e-13);
  EXPECT_EQ(bBefore, 1e-9);  // A's solver was evaluating at that moment
  EXPECT_EQ(bSeen, 1e-13);
  EXPECT_EQ(bAfter, 1e-6);
  EXPECT_EQ(aAfter, 1e-9);
  EXPECT_EQ(GTOL::kDefault.GetSclTol(), 1e-9);
}

// Four segments give the starts 0, 0.25, 0.5, 0.75 and 1. At 0.5 the value is -0.06 and the slope
// 0.1, so the first step goes to 0.5 + 0.6 = 1.1, outside the domain.
TEST(Solver1dVec, StartsSpreadOverTheDomain) {
  Func f([](double t) { return (t - 0.2) * (t - 0.7); });
  Solver1dVec solver(4, f, ParamDomain(0, 1, true));
  const auto pairs = solver.ExecuteAll();
  // From 0.5 the first step leaves the domain near 1.1.
  bool leftNear11 = false;
  // ExecuteAll reports failed starts too, each with its code and the last value reached. The
  // margin of 1e-2 allows for a derivative taken as a difference quotient.
  for (const auto& [code, root] : pairs) {
    if (code == 2 && std::fabs(root - 1.1) < 1e-2) leftNear11 = true;
  }
  EXPECT_TRUE(leftNear11);
  // Execute keeps only converged starts and lists each root once, so five starts yield two values.
  const std::vector<double> roots = solver.Execute();
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_NEAR(roots[0], 0.2, 1e-12);
  EXPECT_NEAR(roots[1], 0.7, 1e-12);
}

TEST(Solver1dVec, StartValuesInOrder) {
  // A zero derivative ends each start after its first evaluation, which records the start value.
  std::vector<double> starts;
  struct Recording : Func {
    using Func::Func;
    // Replaces the default derivative, whose own evaluations would otherwise be recorded among the
    // start values.
    double GetDerivative(const double&) override { return 0.0; }
  };
  Recording r([&](double t) {
    starts.push_back(t);
    return 1.0;
  });
  Solver1dVec solver(4, r, ParamDomain(0, 1, true));
  solver.ExecuteAll();
  // Four segments have five boundaries, and the loop below indexes that many entries. One further
  // evaluation is tolerated by the upper bound after it.
  ASSERT_GE(starts.size(), 5u);
  const std::vector<double> expected = {0, 0.25, 0.5, 0.75, 1};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(starts[i], expected[i], 1e-15);
  EXPECT_LE(starts.size(), 6u);

  // A downward domain is walked from its start to its end.
  starts.clear();
  // The lambda still writes to the same list, which is why it had to be cleared. The expected
  // values are now read backwards.
  Solver1dVec down(4, r, ParamDomain(1, 0, false));
  down.ExecuteAll();
  ASSERT_GE(starts.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(starts[i], expected[4 - i], 1e-15);
}

// Roots are listed in the order in which the domain is walked, so from 1 down to 0 the larger root
// comes first.
TEST(Solver1dVec, DownwardDomainFindsItsRoots) {
  Func f([](double t) { return (t - 0.2) * (t - 0.7); });
  Solver1dVec solver(12, f, ParamDomain(1, 0, false));
  const std::vector<double> roots = solver.Execute();
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_NEAR(roots[0], 0.7, 1e-12);
  EXPECT_NEAR(roots[1], 0.2, 1e-12);
}

// With no segments there is no spacing between starts. The constructor itself refuses the count,
// before any solving.
TEST(Solver1dVec, ZeroCountFails) {
  Func f([](double t) { return t; });
  EXPECT_EQ(GE3DTEST::AssertExpression([&] { Solver1dVec s(0, f, ParamDomain(0, 1, true)); }), "m_iParamSegCnt > 0");
}

// n is the number of panels, not of samples. Swapped limits and zero panels are both allowed.
struct SimpsonCase {
  const char* name;
  std::function<double(double)> f;
  double a;
  double b;
  std::uint64_t n;
  double expected;
  double tol;
};

class Simpson : public ::testing::TestWithParam<SimpsonCase> {};

TEST_P(Simpson, Integrates) {
  const SimpsonCase& c = GetParam();
  Integrand f(c.f);
  GE3D::Integral integral(f);
  // A value no row expects, so that the case without panels shows a result of 0 being written.
  double value = -1;
  EXPECT_EQ(integral.Execute(c.a, c.b, value, c.n), GE3D::Integral::STATE_OK);
  EXPECT_NEAR(value, c.expected, c.tol);
  // Each panel evaluates both its ends and its middle, and the end shared by two panels is
  // computed twice. Reusing it would change this count.
  EXPECT_EQ(f.m_calls, static_cast<int>(3 * c.n));
}

// The arc length of the ellipse with half axes 2 and 1 over a quarter: the integrand of its length.
double EllipseSpeed(double t) { return std::sqrt(4 * std::sin(t) * std::sin(t) + std::cos(t) * std::cos(t)); }

// Simpson's rule is exact for cubics: one panel from 0 to 2 gives 2 / 6 * (0 + 4 * 1 + 8) = 4,
// hence the tolerance of 0. Swapping the limits changes the sign, so t from 2 to 0 gives -2.
INSTANTIATE_TEST_SUITE_P(
    Cases, Simpson,
    ::testing::Values(SimpsonCase{"cubicOnePanel", [](double t) { return t * t * t; }, 0, 2, 1, 4, 0},
                      SimpsonCase{"noPanels", [](double t) { return t * t * t; }, 0, 2, 0, 0, 0},
                      SimpsonCase{"reversed", [](double t) { return t; }, 2, 0, 3, -2, 1e-15},
                      SimpsonCase{"sine", [](double t) { return std::sin(t); }, 0, GE3D::kPi, 20, 2, 1e-5},
                      SimpsonCase{"ellipsePerimeter", EllipseSpeed, 0, GE3D::k2Pi, 20, 9.688448220547675, 1e-6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Simpson, UnknownMethodFails) {
  Integrand f([](double t) { return t; });
  GE3D::Integral integral(f);
  // Selects a method that Execute does not implement, and it must assert instead of returning a
  // number.
  integral.m_method = 1;
  double value = 0;
  EXPECT_EQ(GE3DTEST::AssertExpression([&] { integral.Execute(0, 1, value, 4); }), "FALSE");
}

// The function is the distance of the curve point from the circle's centre minus the radius. At
// (-3, 0) this is 3 - 2 = 1, and at the centre 0 - 2 = -2, so it is negative inside and zero on
// the circle.
TEST(SolverFunc, CircleIntersection) {
  const GE3D::Line2d line(Point2d(-3, 0), Point2d(3, 0));
  const GE3D::Circle2d circle(Point2d(0, 0), 2);
  GE3D::CurveCircleIntFunc onLine(&line, &circle);
  EXPECT_NEAR(onLine.GetValue(0), 1, 1e-15);  // at (-3, 0)
  EXPECT_NEAR(onLine.GetValue(3), -2, 1e-15);
  // Two circles of radius 2 whose centres are 2 apart meet at the angles +-60 degrees of the first.
  const GE3D::Circle2d first(Point2d(0, 0), 2);
  const GE3D::Circle2d second(Point2d(2, 0), 2);
  GE3D::CurveCircleIntFunc f(&first, &second);
  Solver1dVec solver(12, f, first.GetParamDomain());
  const auto roots = solver.Execute();
  ASSERT_EQ(roots.size(), 2u);
  // At 60 degrees the first circle's point is (1, 1.732), which is 2 away from (2, 0). The other
  // root appears as 300 degrees because the domain runs from 0 to a full turn.
  EXPECT_NEAR(roots[0], GE3D::kPi / 3, 1e-9);
  EXPECT_NEAR(roots[1], 5 * GE3D::kPi / 3, 1e-9);
}

// The function vanishes where the tangent at a parameter passes through the point. With radius 1
// and distance 2 that is where the cosine is 1 / 2.
TEST(SolverFunc, TangentFromAPointToACircle) {
  const GE3D::Circle2d circle(Point2d(0, 0), 1);
  GE3D::TanFunc2d f(&circle, Point2d(2, 0));
  // The tangent points are at the angles +-60 degrees.
  Solver1dVec solver(12, f, circle.GetParamDomain());
  const auto roots = solver.Execute();
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_NEAR(roots[0], GE3D::kPi / 3, 1e-9);
  EXPECT_NEAR(roots[1], 5 * GE3D::kPi / 3, 1e-9);
}

// The line runs along x at height 1. At the parameters 1 and 5 it is 2 away from the plane x = 3
// on either side, and both values are positive, so this function reaches zero without changing
// sign.
TEST(SolverFunc, SpaceFunctions) {
  const GE3DTEST::TestLine3d line(Point3d(0, 0, 1), GE3D::Vector3d(1, 0, 0));
  const GE3D::Plane slanted(Point3d(3, 0, 0), GE3D::UnitVector3d(1, 0, 0));
  GE3D::CurvePlaneIntFunc planeFunc(&line, &slanted);
  EXPECT_NEAR(planeFunc.GetValue(1), 2, 1e-15);  // unsigned
  EXPECT_NEAR(planeFunc.GetValue(5), 2, 1e-15);
  GE3D::TanFunc3d tanFunc(&line, Point3d(4, 0, 3));
  // The distance from the point to the tangent line, here 3 - 1 = 2 in height. The tangent of a
  // straight line is the line itself, so a point on it gives 0 at every parameter.
  EXPECT_NEAR(tanFunc.GetValue(0), 2, 1e-15);
  GE3D::TanFunc3d onLine(&line, Point3d(7, 0, 1));
  EXPECT_NEAR(onLine.GetValue(-5), 0, 1e-15);
}

}  // namespace
