// Newton's method from one start value and from evenly spread start values.
#include "Lib3d/Ge3d/Solver1d.h"

#include <algorithm>
#include <cmath>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Common.h"
#include "Lib3d/Ge3d/Tolerance.h"

namespace GE3D {

double Solver1d::func::GetDerivative(const double& t) {
  // A fixed step of 1e-13 is below the spacing of doubles beyond a few hundred: t + h would equal t.
  const double h = kSettings.m_diffStep * std::max(1.0, std::fabs(t));
  if (m_pDomain && t + h > m_pDomain->GetUpper()) {
    const double here = GetValue(t);
    return (here - GetValue(t - h)) / h;
  }
  const double ahead = GetValue(t + h);
  return (ahead - GetValue(t)) / h;
}

int Solver1d::Execute(const double& start, double& root) {
  // The function's difference quotient stays inside this solver's domain for the length of the run.
  struct DomainScope {
    func* f;
    const ParamDomain* saved;
    ~DomainScope() { f->m_pDomain = saved; }
  } domainScope{m_func, m_func->m_pDomain};
  m_func->m_pDomain = &m_domain;
  root = start;
  for (std::uint64_t i = 0;; ++i) {
    if (i > kSettings.m_maxIteration) return kNoConvergence;
    const double old = root;
    {
      // The tightened tolerances hold for this step only, and only on this thread (GTOL::kDefault is per
      // thread); the guard restores them on every way out of the step.
      GTOL::ScopedTol guard;
      GTOL::kDefault.m_sclTol = kSettings.m_tol;
      if (!m_domain.IsContain(root, BORDER_INCLUDE)) return kOutOfDomain;
      double fx = 0.0;
      double dfx = 0.0;
      try {
        fx = m_func->GetValue(root);
        dfx = m_func->GetDerivative(root);
      } catch (const ExceptionOutofRange&) {
        return kOutOfDomain;
      }
      GTOL::kDefault.m_sclTol = kSettings.m_zeroTol;
      if (std::fabs(dfx) < kSettings.m_zeroTol) return kZeroDerivative;
      root = old - fx / dfx;
    }
    if (std::fabs(root - old) < kSettings.m_tol) return kConverged;
  }
}

Solver1dVec::Solver1dVec(const std::uint64_t& count, Solver1d::func& f, ParamDomain domain)
    : m_func(&f), m_domain(domain), m_iParamSegCnt(count) {
  GE3D_ASSERT(m_iParamSegCnt > 0);
}

std::vector<std::pair<int, double>> Solver1dVec::ExecuteAll() {
  std::vector<std::pair<int, double>> pairs;
  const double from = m_domain.m_min;
  const double step = (m_domain.m_max - m_domain.m_min) / static_cast<double>(m_iParamSegCnt);
  // The start values run from m_min to m_max in the domain's own direction, one more when rounding leaves
  // the next value just short of one step past m_max (it lies outside and gives code 2). Each is computed
  // from its index, so that a step below the resolution of the parameter cannot stall the walk.
  const auto beforeEnd = [&](double s) { return step > 0.0 ? s < m_domain.m_max + step : s > m_domain.m_max + step; };
  for (std::uint64_t k = 0; k <= m_iParamSegCnt + 1; ++k) {
    const double s = from + static_cast<double>(k) * step;
    if (!beforeEnd(s)) break;
    Solver1d solver(*m_func, m_domain);
    double root = 0.0;
    const int code = solver.Execute(s, root);
    bool known = false;
    for (const auto& [knownCode, knownRoot] : pairs) {
      if (knownCode == code && _Equal(knownRoot, root)) {
        known = true;
        break;
      }
    }
    if (!known) pairs.emplace_back(code, root);
  }
  return pairs;
}

std::vector<double> Solver1dVec::Execute() {
  std::vector<double> roots;
  for (const auto& [code, root] : ExecuteAll()) {
    if (code == Solver1d::kConverged) roots.push_back(root);
  }
  RemoveDuplicateParams(roots);
  return roots;
}

}  // namespace GE3D
