// Integration of a function of one parameter by the composite Simpson rule, used for arc lengths.
#pragma once

#include <cstdint>

namespace GE3D {

class Integral {
 public:
  // An integrand; curves derive their arc-length functions from it.
  class func {
   public:
    virtual double GetValue(const double& t) = 0;
    virtual ~func() = default;
  };

  enum State : int { STATE_OK = 0, STATE_ERROR = 1 };

  // The composite Simpson rule over f, which is borrowed.
  explicit Integral(func& f) : m_method(0), m_func(&f) {}
  virtual ~Integral() = default;

  // value = the integral of f from a to b over n panels, three evaluations per panel; n = 0 gives 0.
  // Returns STATE_OK; a method other than Simpson's fails "FALSE" (STATE_ERROR).
  int Execute(const double& a, const double& b, double& value, const std::uint64_t& n);

  int m_method;  // 0: composite Simpson rule, the only method
  func* m_func;  // not owned
};

}  // namespace GE3D
