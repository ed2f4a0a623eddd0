// The comparison of numbers that the built-in self-tests share: one assertion per comparison, within a tolerance
// that the caller gives.
#pragma once

#include <cmath>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Tolerance.h"

namespace LIBUNITTEST {

// Asserts (expression "c") that a, the value read back, differs from b, the expected value, by strictly less than
// tol. Integers and booleans compare as doubles. The tolerance is put in force as the scale tolerance for the
// comparison (GTOL::SetSclTol, which asserts "tol > 0"); the thread's tolerances are as they were afterwards, also
// when a check fails. The self-tests pass the scale tolerance in force, so that their numbers agree within it.
template <class A, class B>
void _Same1d(const A& a, const B& b, const double& tol) {
  const GTOL::ScopedTol keep;
  GTOL::SetSclTol(tol);
  const double d = std::fabs(static_cast<double>(a) - static_cast<double>(b));
  const bool c = GTOL::kDefault.GetSclTol() > d;
  GE3D_ASSERT(c);
}

}  // namespace LIBUNITTEST
