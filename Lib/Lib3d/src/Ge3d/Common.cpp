// Whole powers and the cleaning of parameter lists.
#include "Lib3d/Ge3d/Common.h"

#include <cstdint>

#include "Lib3d/Base/Assert.h"

namespace GE3D {

double PowN(double x, double n) {
  // The count is a 64-bit integer: a negative, NaN or larger power has no count.
  GE3D_ASSERT(n >= 0.0 && n < 0x1p64);
  auto count = static_cast<std::uint64_t>(n);
  double result = 1.0;
  if (count <= 64) {
    // The factors one after another, as every caller's small powers expect.
    for (std::uint64_t i = 0; i < count; ++i) result *= x;
    return result;
  }
  // Long powers by squaring, so that a large count cannot keep the caller busy.
  double base = x;
  while (count != 0) {
    if (count & 1) result *= base;
    base *= base;
    count >>= 1;
  }
  return result;
}

void RemoveDuplicateParams(std::vector<double>& params) {
  std::vector<double> kept;
  kept.reserve(params.size());
  for (const double value : params) {
    bool duplicate = false;
    for (const double k : kept) {
      if (_Equal(value, k)) {
        duplicate = true;
        break;
      }
    }
    if (!duplicate) kept.push_back(value);
  }
  params.swap(kept);
}

void RemoveAdjacentDuplicateParams(std::vector<double>& params) {
  if (params.empty()) return;
  std::vector<double> kept;
  kept.reserve(params.size());
  kept.push_back(params.front());
  for (std::size_t i = 1; i < params.size(); ++i) {
    if (!_Equal(params[i], kept.back())) kept.push_back(params[i]);
  }
  params.swap(kept);
}

}  // namespace GE3D
