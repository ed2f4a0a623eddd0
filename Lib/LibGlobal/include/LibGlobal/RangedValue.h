// A number with an optional range, the value of Int, Flg, Color and Real system variables.
#pragma once

namespace GLOBAL {

// Kinds of the two ends of a range.
enum RangeKind : int { enmRangeExclusive = 0, enmRangeInclusive = 1, enmRangeUnbounded = 2 };

template <class T>
struct RangedValue {
  T value = T(0);
  T left = T(-1);
  int leftKind = enmRangeUnbounded;
  T right = T(-1);
  int rightKind = enmRangeUnbounded;

  // Whether x lies in the range: each bounded end compares strictly (exclusive) or not (inclusive).
  bool InRange(T x) const {
    const bool leftOk = leftKind == enmRangeExclusive ? x > left : leftKind == enmRangeInclusive ? x >= left : true;
    const bool rightOk = rightKind == enmRangeExclusive   ? x < right
                         : rightKind == enmRangeInclusive ? x <= right
                                                          : true;
    return leftOk && rightOk;
  }
};

using RangedInt = RangedValue<int>;
using RangedReal = RangedValue<double>;

}  // namespace GLOBAL
