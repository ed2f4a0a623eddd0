// Moving angles into ranges by whole turns. Each move is computed in one step, so that an angle of any
// size read from a model costs the same and can never keep the caller in a loop.
#include "Lib3d/Ge3d/Angle.h"

#include <cmath>
#include <utility>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Common.h"

namespace GE3D {

namespace {

// value + k whole turns with the smallest k for which the result is not below limit (value < limit), as
// adding turns one by one would give.
double TurnUpTo(double value, double limit) {
  const double gap = limit - value;
  double result = value + std::ceil(gap / k2Pi) * k2Pi;
  // The division may round across a turn boundary.
  if (result < limit)
    result += k2Pi;
  else if (result - k2Pi >= limit)
    result -= k2Pi;
  if (result >= limit && result < limit + k2Pi) return result;
  // So many turns that their product swamps the value: take the remainder instead.
  const double rem = std::fmod(gap, k2Pi);
  return rem == 0.0 ? limit : limit + (k2Pi - rem);
}

// value - k whole turns with the smallest k for which the result is not above limit (value > limit).
double TurnDownTo(double value, double limit) {
  const double gap = value - limit;
  double result = value - std::ceil(gap / k2Pi) * k2Pi;
  if (result > limit)
    result -= k2Pi;
  else if (result + k2Pi <= limit)
    result += k2Pi;
  if (result <= limit && result > limit - k2Pi) return result;
  const double rem = std::fmod(gap, k2Pi);
  return rem == 0.0 ? limit : limit - (k2Pi - rem);
}

}  // namespace

double GetNormAngleSub(double ang) {
  // The remainder of fmod is exact, so the result stays in [0, 2 pi) for angles of any size.
  double ret = std::fmod(ang, k2Pi);
  if (ret < 0.0) ret += k2Pi;
  if (ret >= k2Pi) ret = 0.0;  // a tiny negative remainder rounds up to a whole turn
  GE3D_ASSERT(!Common::IsNan(ret));
  return ret;
}

// The assertion texts below are the system's own; keep them as written.
// clang-format off
void GetNormAngle(bool sense, double& start, double end) {
  GE3D_ASSERT_MSG(!Common::IsNan(start), L"The angle is not a finite number.");
  GE3D_ASSERT_MSG(!Common::IsNan(end), L"The angle is not a finite number.");
  GE3D_ASSERT(!_Equal(start, end));
  const double tol = GTOL::kDefault.GetSclTol();
  if (sense) {
    if (start > end - tol) start = TurnDownTo(start, end - tol);
    GE3D_ASSERT(start < (end+tol));
  } else {
    if (start < end + tol) start = TurnUpTo(start, end + tol);
    GE3D_ASSERT(start > (end-tol));
  }
}

void ReverseSweep(bool& sense, double& start, double& end) {
  std::swap(start, end);
  sense = !sense;
  GetNormAngle(sense, start, end);
}

void GetNormAngle(bool sense, double start, double end, double& ang) {
  GE3D_ASSERT_MSG(!Common::IsNan(start), L"The angle is not a finite number.");
  GE3D_ASSERT_MSG(!Common::IsNan(end), L"The angle is not a finite number.");
  GE3D_ASSERT_MSG(!Common::IsNan(ang), L"The angle is not a finite number.");
  const double tol = GTOL::kDefault.GetSclTol();
  if (sense) {
    // The range runs upward from start to end.
    GE3D_ASSERT(start < (end+tol));
    if (ang < start) {
      if (!(std::fabs(ang - start) < tol) && ang < start - tol) ang = TurnUpTo(ang, start - tol);
    } else {
      if (!(std::fabs(ang - end) < tol) && ang > end + tol) ang = TurnDownTo(ang, end + tol);
    }
    GE3D_ASSERT((start-tol) < ang && ang < (end+tol));
  } else {
    // The range runs downward from start to end.
    GE3D_ASSERT((start+tol) > end);
    if (ang < start) {
      if (!(std::fabs(ang - end) < tol) && ang < end - tol) ang = TurnUpTo(ang, end - tol);
    } else {
      if (!(std::fabs(ang - start) < tol) && ang > start + tol) ang = TurnDownTo(ang, start + tol);
    }
    GE3D_ASSERT((start+tol) > ang && ang > (end-tol));
  }
}

// clang-format on

}  // namespace GE3D

namespace GE3D {

double GetNearestAngle(double a, double b) {
  const double c = std::fabs(a - b);
  const double e = std::fabs((a + k2Pi) - b);
  const double f = std::fabs((a - k2Pi) - b);
  double nearest = a;
  double dist = c;
  if (e < c) {
    nearest = a + k2Pi;
    dist = e;
  }
  return f < dist ? a - k2Pi : nearest;
}

}  // namespace GE3D
