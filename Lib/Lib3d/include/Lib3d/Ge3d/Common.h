// Small numeric helpers of the geometry library: the finiteness test, the tolerant equality of two
// doubles, whole powers, and the cleaning of parameter lists.
#pragma once

#include <cmath>
#include <vector>

#include "Lib3d/Ge3d/Tolerance.h"

namespace GE3D {

namespace Common {
// True when the value is NaN or infinite.
inline bool IsNan(double value) { return !std::isfinite(value); }
}  // namespace Common

// True when the two values differ by strictly less than the scale tolerance.
inline bool _Equal(double a, double b) { return std::fabs(a - b) < GTOL::kDefault.GetSclTol(); }

// x to the whole power n (the fraction of n dropped); n = 0 gives 1.0. Asserts that n is a finite number
// from 0 up to the range of a 64-bit count.
double PowN(double x, double n);

// Keeps the values in order, dropping each that lies within the scale tolerance of a value kept before it.
void RemoveDuplicateParams(std::vector<double>& params);
// Keeps the first value and every value not within the scale tolerance of the last value kept.
void RemoveAdjacentDuplicateParams(std::vector<double>& params);

// Appends the pointers of src to dst in order; the objects are not copied.
template <class T>
void AppendVec(std::vector<T*>& dst, const std::vector<T*>& src) {
  dst.insert(dst.end(), src.begin(), src.end());
}

}  // namespace GE3D
