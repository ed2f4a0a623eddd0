// Newton's method for the roots of a function of one parameter inside a parameter domain, from one start
// value (Solver1d) or from evenly spread start values (Solver1dVec).
#pragma once

#include <cfloat>
#include <cstdint>
#include <utility>
#include <vector>

#include "Lib3d/Base/Exception.h"
#include "Lib3d/Ge3d/ParamDomain.h"

namespace GE3D {

// Thrown by a solver function for a parameter it cannot evaluate; the solver ends that start with code 2.
class ExceptionOutofRange : public Exception {
 public:
  ExceptionOutofRange() : Exception(L"ExceptionOutofRange") {}
};

class Solver1d {
 public:
  // The fixed settings of the solvers and of every finite difference of a solver function.
  struct Settings {
    std::uint64_t m_maxIteration;  // the counter runs 0 to this: at most m_maxIteration + 1 Newton steps
    double m_diffStep;             // step of the forward difference
    double m_tol;                  // convergence threshold, and the scale tolerance while a step is taken
    double m_zeroTol;              // a derivative below it in absolute value counts as zero
  };
  static constexpr Settings kSettings{50, 1e-13, 1e-13, DBL_MIN};

  // A function of one parameter; curves derive their Newton functions from it.
  class func {
   public:
    virtual double GetValue(const double& t) = 0;
    // The difference quotient with the step h = kSettings.m_diffStep times max(1, |t|), so that the step
    // still moves the parameter when t is large (millimetre chains, kernel edge parameters): forward,
    // (f(t + h) - f(t)) / h with f(t + h) evaluated first, unless t + h lies beyond the upper bound of
    // m_pDomain; then backward, (f(t) - f(t - h)) / h. The probe thus never leaves the domain the solver
    // works in.
    virtual double GetDerivative(const double& t);
    virtual ~func() = default;

    // The domain of the solver that runs the function, set for the length of its run; null outside one.
    const ParamDomain* m_pDomain = nullptr;
  };

  // Result codes of Execute.
  enum Result : int {
    kConverged = 0,       // the last Newton step was shorter than m_tol
    kZeroDerivative = 1,  // the derivative at the current point is zero
    kOutOfDomain = 2,     // the point left the domain, or the function threw ExceptionOutofRange
    kNoConvergence = 3,   // no convergence after the last allowed step
  };

  // Borrows the function; copies the domain.
  Solver1d(func& f, const ParamDomain& domain) : m_func(&f), m_domain(domain) {}
  virtual ~Solver1d() = default;

  // Newton's iteration from start; root holds the last point reached, whatever the code. While a step is
  // taken the calling thread's scale tolerance is m_tol (so tolerance tests inside the function use it);
  // every exit restores the tolerances in force at the call. Other threads never see the change.
  virtual int Execute(const double& start, double& root);

  func* m_func;          // not owned
  ParamDomain m_domain;  // where every point of the iteration must stay (bounds included)
};

class Solver1dVec {
 public:
  // Asserts "m_iParamSegCnt > 0".
  Solver1dVec(const std::uint64_t& count, Solver1d::func& f, ParamDomain domain);
  virtual ~Solver1dVec() = default;

  // Runs a solver from m_iParamSegCnt + 1 start values spread evenly from m_domain.m_min to m_domain.m_max
  // (downwards for a downward domain) and returns the (code, root) pairs in start order, leaving out a pair
  // whose code an earlier pair shares with a root within the scale tolerance.
  std::vector<std::pair<int, double>> ExecuteAll();
  // The converged roots of ExecuteAll, in order, each within the scale tolerance of an earlier one dropped.
  std::vector<double> Execute();

  Solver1d::func* m_func;  // not owned
  ParamDomain m_domain;
  std::uint64_t m_iParamSegCnt;  // intervals between start values
};

}  // namespace GE3D
