// Angles moved into ranges by whole turns, parameter lists, powers.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "Lib3d/Ge3d/Angle.h"
#include "Lib3d/Ge3d/Common.h"
#include "TestSupport.h"

namespace {

using GE3D::k2Pi;
using GE3D::kPi;
using GE3DTEST::AssertExpression;

// Checks how GE3D shifts angles by whole turns of 2 pi, thins out parameter lists and raises
// numbers to whole powers. GetNormAngleSub maps one angle into [0, 2 pi), the three-argument
// GetNormAngle moves a start to the side of the end that the sense asks for, and the four-argument
// one moves an angle into a given arc. Value tables drive the regular cases, while separate tests
// take huge, non-finite and refused input. There AssertExpression yields the text of the condition
// that failed, which tells the checks apart.
constexpr double kInf = std::numeric_limits<double>::infinity();

struct SubCase {
  double ang;
  double expected;
  // GoogleTest prints a parameter through PrintTo; without it a failing case would show up as raw
  // bytes.
  friend void PrintTo(const SubCase& c, std::ostream* os) { *os << c.ang; }
};

class NormAngleSub : public ::testing::TestWithParam<SubCase> {};

TEST_P(NormAngleSub, MovesIntoOneTurn) {
  const double ret = GE3D::GetNormAngleSub(GetParam().ang);
  EXPECT_NEAR(ret, GetParam().expected, 1e-12) << GetParam().ang;
  EXPECT_GE(ret, 0.0);
  EXPECT_LT(ret, k2Pi);
}

// The delicate case is -1e-18: adding 2 pi to it rounds to 2 pi itself, just outside the half-open
// range, so 0 is expected. The angle 7 loses one turn and gives 0.717.
INSTANTIATE_TEST_SUITE_P(Values, NormAngleSub,
                         ::testing::Values(SubCase{-0.1, k2Pi - 0.1}, SubCase{k2Pi, 0.0}, SubCase{0.0, 0.0},
                                           SubCase{7.0, 7.0 - k2Pi}, SubCase{-k2Pi, 0.0}, SubCase{3 * k2Pi + 1.0, 1.0},
                                           SubCase{-3 * k2Pi + 1.0, 1.0}, SubCase{-1e-18, 0.0}));

// Doubles near 1e300 lie far more than a turn apart, so only the range of the result is checked,
// not its value.
TEST(NormAngleSub, HugeAnglesStayInRange) {
  for (double ang : {1e20, -1e20, 1e300, -1e300}) {
    const double ret = GE3D::GetNormAngleSub(ang);
    EXPECT_GE(ret, 0.0) << ang;
    EXPECT_LT(ret, k2Pi) << ang;
  }
}

// The condition names ret, so bad input is caught on the result; it fails for the infinities as
// well as for NaN.
TEST(NormAngleSub, NonFiniteAngleFails) {
  for (double ang : {std::nan(""), kInf, -kInf})
    EXPECT_EQ(AssertExpression([&] { GE3D::GetNormAngleSub(ang); }), "!Common::IsNan(ret)") << ang;
}

struct StartCase {
  // True is counter-clockwise, where start has to lie below end; false is clockwise, where it has
  // to lie above.
  bool sense;
  double start;
  double end;
  double expected;
  friend void PrintTo(const StartCase& c, std::ostream* os) {
    *os << (c.sense ? "ccw " : "cw ") << c.start << " to " << c.end;
  }
};

class NormAngleStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(NormAngleStart, MovesStartTowardsEndByWholeTurns) {
  // The call changes start in place, so it works on a copy of the constant parameter.
  double start = GetParam().start;
  GE3D::GetNormAngle(GetParam().sense, start, GetParam().end);
  EXPECT_NEAR(start, GetParam().expected, 1e-12) << GetParam().start << " " << GetParam().end;
}

// A start already on the right side stays, however far off: -20 with end 1 is not pulled closer.
// Otherwise it moves as far as needed: clockwise, 1 with end 7 becomes 1 + 2 pi = 7.283. In the
// fourth case one turn down gives 2 + 1e-10, which counts as equal to the end, so another turn is
// taken and the arc keeps a length.
INSTANTIATE_TEST_SUITE_P(Values, NormAngleStart,
                         ::testing::Values(StartCase{true, 7, 1, 7 - k2Pi}, StartCase{true, -20, 1, -20},
                                           StartCase{true, 1 + 3 * k2Pi, 2, 1},
                                           StartCase{true, 2 + 1e-10 + k2Pi, 2, 2 + 1e-10 - k2Pi},
                                           StartCase{false, 1, 7, 1 + k2Pi}, StartCase{false, 20, 1, 20},
                                           StartCase{false, 1 - 3 * k2Pi, 0.5, 1}));

// The ends are compared as given, before any turn is taken off: 1e-10 apart is refused here, while
// the table above accepts a start one turn and 1e-10 past the end.
TEST(NormAngle, EqualEndsFailBeforeAnythingChanges) {
  double start = 1.0;
  EXPECT_EQ(AssertExpression([&] { GE3D::GetNormAngle(true, start, 1.0 + 1e-10); }), "!_Equal(start, end)");
  EXPECT_EQ(start, 1.0);
}

// A bad start is recognised by its message, a bad ang or end by the expression. The IsNan
// conditions fail for infinities too.
TEST(NormAngle, NonFiniteAnglesFailWithAClearMessage) {
  for (double bad : {std::nan(""), kInf, -kInf}) {
    double start = bad;
    const std::string message = GE3DTEST::AssertMessage([&] { GE3D::GetNormAngle(true, start, 1.0); });
    EXPECT_NE(message.find("The angle is not a finite number."), std::string::npos) << bad;
    double ang = bad;
    EXPECT_EQ(AssertExpression([&] { GE3D::GetNormAngle(true, 0.0, 1.0, ang); }), "!Common::IsNan(ang)") << bad;
    double start2 = 0.0;
    EXPECT_EQ(AssertExpression([&] { GE3D::GetNormAngle(false, start2, bad); }), "!Common::IsNan(end)") << bad;
  }
}

// At 1e300 taking off 2 pi leaves the double unchanged, so a loop would never end; at 1e15 it
// would need about 1.6e14 rounds.
TEST(NormAngle, HugeStartIsReducedInOneStep) {
  // Model data may hold any number; the reduction must not walk there turn by turn.
  for (double huge : {1e15, 1e100, 1e300}) {
    double start = huge;
    GE3D::GetNormAngle(true, start, 0.0);
    EXPECT_LE(start, 0.0) << huge;
    // The 1e-9 leaves room for a start that lands within tolerance of the end and goes one turn
    // further.
    EXPECT_GT(start, -k2Pi - 1e-9) << huge;
    start = -huge;
    GE3D::GetNormAngle(false, start, 0.0);
    EXPECT_GE(start, 0.0) << huge;
    EXPECT_LT(start, k2Pi + 1e-9) << huge;
  }
}

struct RangeCase {
  bool sense;
  double start;
  double end;
  double ang;
  double expected;
  friend void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.ang << (c.sense ? " into ccw " : " into cw ") << c.start << " to " << c.end;
  }
};

class NormAngleInRange : public ::testing::TestWithParam<RangeCase> {};

// Start and end are input only in this form; ang alone changes.
TEST_P(NormAngleInRange, MovesTheAngleIntoTheArc) {
  double ang = GetParam().ang;
  GE3D::GetNormAngle(GetParam().sense, GetParam().start, GetParam().end, ang);
  EXPECT_NEAR(ang, GetParam().expected, 1e-12) << GetParam().ang;
}

// The ends carry a tolerance: 1 - 5e-10 lies just before the start 1 and stays, instead of going
// up a turn and missing the arc. Turns are taken in both directions, so 1.5 comes back from four
// turns below and from four above.
INSTANTIATE_TEST_SUITE_P(Values, NormAngleInRange,
                         ::testing::Values(RangeCase{false, kPi, 0, -k2Pi, 0}, RangeCase{true, 0, kPi, k2Pi + 1, 1},
                                           RangeCase{true, 0, kPi, -k2Pi + 1, 1}, RangeCase{true, 0, kPi, 1, 1},
                                           RangeCase{true, 1, 2, 1 - 5e-10, 1 - 5e-10},
                                           RangeCase{true, 0, kPi, 5 * k2Pi + 3, 3},
                                           RangeCase{false, 2, 1, 1.5 - 4 * k2Pi, 1.5},
                                           RangeCase{false, 2, 1, 1.5 + 4 * k2Pi, 1.5}));

TEST(NormAngle, AngleExactlyOneTurnBelowGivesZero) {
  double ang = -k2Pi;
  GE3D::GetNormAngle(false, kPi, 0.0, ang);
  EXPECT_EQ(ang, 0.0);
}

// No whole turn helps: 5 lies above pi and 5 - 2 pi = -1.283 below 0. Likewise 4 and 4 - 2 pi =
// -2.283 both miss the counter-clockwise arc.
TEST(NormAngle, AngleOutsideTheArcFailsTheFinalCheck) {
  double ang = 5.0;
  EXPECT_EQ(AssertExpression([&] { GE3D::GetNormAngle(false, kPi, 0.0, ang); }),
            "(start+tol) > ang && ang > (end-tol)");
  double ang2 = 4.0;
  EXPECT_EQ(AssertExpression([&] { GE3D::GetNormAngle(true, 0.0, kPi, ang2); }),
            "(start-tol) < ang && ang < (end+tol)");
}

// Unlike the three-argument form, this one does not move start to suit the sense; a range that
// runs the wrong way is refused.
TEST(NormAngle, RangeOfTheWrongSenseFails) {
  double ang = 0.5;
  EXPECT_EQ(AssertExpression([&] { GE3D::GetNormAngle(true, 2.0, 1.0, ang); }), "start < (end+tol)");
  EXPECT_EQ(AssertExpression([&] { GE3D::GetNormAngle(false, 1.0, 2.0, ang); }), "(start+tol) > end");
}

// The arc stops 1e-3 short of a turn, so both a result in range and a refusal pass. An exception
// of another type still fails the test.
TEST(NormAngle, HugeAngleInAFullTurnRangeEndsInRange) {
  for (double huge : {1e17, -1e17, 1e300}) {
    double ang = huge;
    try {
      GE3D::GetNormAngle(true, 0.0, k2Pi - 1e-3, ang);
      EXPECT_GT(ang, -1e-9) << huge;
      EXPECT_LT(ang, k2Pi) << huge;
    } catch (const EXCEPTION::ExceptionAssert&) {
      // The remainder may land in the small gap the range leaves; what matters is that the call ends.
    }
  }
}

// A value is compared with those kept so far, not just its neighbour, so the second 0 in spread
// goes although 1 stands between. A gap of 5e-10 makes a duplicate, a gap of 1e-9 does not.
TEST(Params, RemoveDuplicatesKeepsFirstOccurrences) {
  std::vector<double> params = {0, 1, 0.0000000001, 1};
  GE3D::RemoveDuplicateParams(params);
  EXPECT_EQ(params, (std::vector<double>{0, 1}));
  std::vector<double> spread = {0, 1, 0, 2, 1 + 5e-10, 1e-9};
  GE3D::RemoveDuplicateParams(spread);
  EXPECT_EQ(spread, (std::vector<double>{0, 1, 2, 1e-9}));
}

// The second 0 stays because its neighbour is 1; RemoveDuplicateParams would drop it. An empty
// list is allowed.
TEST(Params, RemoveAdjacentDuplicatesComparesWithTheLastKept) {
  std::vector<double> params = {0, 1, 0};
  GE3D::RemoveAdjacentDuplicateParams(params);
  EXPECT_EQ(params, (std::vector<double>{0, 1, 0}));
  std::vector<double> close = {0, 5e-10, 9e-10, 1, 1};
  GE3D::RemoveAdjacentDuplicateParams(close);
  EXPECT_EQ(close, (std::vector<double>{0, 1}));
  std::vector<double> empty;
  GE3D::RemoveAdjacentDuplicateParams(empty);
  EXPECT_TRUE(empty.empty());
}

TEST(Params, AppendVecCopiesPointersInOrder) {
  int a = 1, b = 2, c = 3;
  std::vector<int*> dst = {&a};
  const std::vector<int*> src = {&b, &c};
  GE3D::AppendVec(dst, src);
  EXPECT_EQ(dst, (std::vector<int*>{&a, &b, &c}));
  EXPECT_EQ(src.size(), 2u);
}

struct PowCase {
  double x;
  double n;
  double expected;
  friend void PrintTo(const PowCase& c, std::ostream* os) { *os << c.x << '^' << c.n; }
};

class PowN : public ::testing::TestWithParam<PowCase> {};

TEST_P(PowN, WholePowers) { EXPECT_EQ(GE3D::PowN(GetParam().x, GetParam().n), GetParam().expected); }

// The exponent is cut to a whole count, so 2^2.9 gives 2^2 = 4. One multiplication per count would
// not finish for 1^1e18. 0.5^2000 is below the smallest double and becomes 0.
INSTANTIATE_TEST_SUITE_P(Values, PowN,
                         ::testing::Values(PowCase{2, 10, 1024}, PowCase{2, 2.9, 4}, PowCase{5, 0, 1},
                                           PowCase{-1.5, 3, -3.375}, PowCase{2, 100, 0x1p100}, PowCase{1, 1e18, 1},
                                           PowCase{0.5, 2000, 0}));

// The count must lie below 2^64, about 1.8e19, which 1e20 exceeds. NaN is refused because a
// comparison with it is false.
TEST(PowN, PowerWithoutACountFails) {
  for (double n : {-1.0, std::nan(""), kInf, 1e20})
    EXPECT_EQ(AssertExpression([&] { GE3D::PowN(2, n); }), "n >= 0.0 && n < 0x1p64") << n;
}

TEST(Angles, RadiansToDegrees) { EXPECT_DOUBLE_EQ(GE3D::RadToDeg(kPi), 180.0); }

}  // namespace
