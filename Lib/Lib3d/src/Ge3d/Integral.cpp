// Composite Simpson integration.
#include "Lib3d/Ge3d/Integral.h"

#include "Lib3d/Base/Assert.h"

namespace GE3D {

// An m_method other than 0 leaves value untouched and returns STATE_ERROR.
int Integral::Execute(const double& a, const double& b, double& value, const std::uint64_t& n) {
  if (m_method != 0) {
    GE3D_ASSERT_FALSE();
    return STATE_ERROR;
  }
  const double h = n == 0 ? b - a : (b - a) / static_cast<double>(n);
  double sum = 0.0;
  double x = a;
  for (std::uint64_t i = 0; i < n; ++i) {
    const double mid = m_func->GetValue(x + h * 0.5);
    const double left = m_func->GetValue(x);
    const double right = m_func->GetValue(x + h);
    sum += right + (4.0 * mid + left);
    x = x + h;
  }
  // The weights 1, 4, 1 add up to 6. For x squared from 0 to 1 with n = 1 the sum is 0 + 1 + 1,
  // giving 1/3.
  value = h * sum / 6.0;
  return STATE_OK;
}

}  // namespace GE3D
