// Parameters, parameter domains of curves and surfaces: containment, splitting and segmentation.
#include "Lib3d/Ge3d/ParamDomain.h"

#include <cmath>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Common.h"
#include "Lib3d/Ge3d/Param2d.h"
#include "Lib3d/Ge3d/ParamDomainUV.h"
#include "Lib3d/Pset/PropertySet.h"
#include "ValueDump.h"

namespace GE3D {

namespace {

double SclTol() { return GTOL::kDefault.GetSclTol(); }

// Within the tolerance of a or b, or between them (both included); a <= b.
bool IsInsideBounds(double value, double lower, double upper) {
  const double tol = SclTol();
  if (std::fabs(value - lower) < tol || std::fabs(value - upper) < tol) return true;
  return lower <= value && value <= upper;
}

}  // namespace

// ---- Param2d -------------------------------------------------------------------------------------------

Param2d::Param2d(double u, double v) : m_u(u), m_v(v) { GE3D_ASSERT(SanityCheck(u, v)); }

Param2d::Param2d(CArchive& ar) : Param2d() {
  GE3D_ASSERT(!ar.IsStoring());
  Serialize(ar);
}

bool Param2d::SanityCheck(double u, double v) { return !Common::IsNan(u) && !Common::IsNan(v); }

CString Param2d::Debug() const {
  CString text;
  text.Format(L"Param2d[%d] start\n%s", GetDebugId(this), GetIndentStr(1));
  text.AppendFormat(L"m_u=%f, m_v=%f\n", m_u, m_v);
  return text;
}

void Param2d::Serialize(CArchive& ar) { SerializeDoubles(ar, {&m_u, &m_v}); }

PSET::PropertySet* Param2d::GetPset() const {
  return PSET::NewRealSet(GetPsetName<Param2d>(), {{L"u", m_u}, {L"v", m_v}});
}

// ---- ParamDomain ---------------------------------------------------------------------------------------

ParamDomain::ParamDomain(double start, double end, bool bSense) : m_min(start), m_max(end), m_bSense(bSense) {
  GE3D_ASSERT(SanityCheck(start, end, bSense));
}

ParamDomain::ParamDomain(CArchive& ar) : ParamDomain() {
  GE3D_ASSERT(!ar.IsStoring());
  Serialize(ar);
}

// m_min is the start and m_max the end, so m_min is the larger one when bSense is false: 5 to 2
// passes only with bSense false. Ends closer together than the tolerance are refused in either
// direction.
bool ParamDomain::SanityCheck(double start, double end, bool bSense) {
  if (Common::IsNan(start) || Common::IsNan(end)) return false;
  const double tol = SclTol();
  if (std::fabs(start - end) < tol) return false;
  if (bSense) return !(start - tol > end);
  return !(end > start + tol);
}

bool ParamDomain::IsContain(double param, int mode) const {
  const double lower = GetLower();
  const double upper = GetUpper();
  const double tol = SclTol();
  // The borders are tested before the range, so that a value just outside by less than the
  // tolerance is still treated as lying on the border. There the mode decides; beyond that band it
  // has no influence. A NaN parameter fails every comparison and ends as not contained.
  if (std::fabs(param - lower) < tol || std::fabs(param - upper) < tol) return mode == BORDER_INCLUDE;
  if (param < lower) return false;
  return param <= upper;
}

// Both ends of the other domain inside is enough, because a domain is one unbroken interval. Its
// direction does not matter, and the borders are included whatever mode is passed.
bool ParamDomain::IsContain(const ParamDomain& other, int /*mode*/) const {
  const double lower = GetLower();
  const double upper = GetUpper();
  if (!IsInsideBounds(other.m_min, lower, upper)) return false;
  return IsInsideBounds(other.m_max, lower, upper);
}

// Both parts keep the direction: 10 to 0 split at 4 gives 10 to 4 and 4 to 0. A split at either
// end returns the whole domain alone, since one part would have no length and fail SanityCheck.
std::vector<ParamDomain> ParamDomain::Split(double param) const {
  GE3D_ASSERT(IsContain(param, BORDER_INCLUDE));
  if (_Equal(param, m_min) || _Equal(param, m_max)) return {*this};
  return {ParamDomain(m_min, param, m_bSense), ParamDomain(param, m_max, m_bSense)};
}

// Walks from m_min towards m_max in steps of the interval and finishes exactly on m_max, so the
// last step may be shorter: 0 to 10 by 3 gives 0, 3, 6, 9, 10, and 10 to 0 by 4 gives 10, 6, 2, 0.
std::vector<double> ParamDomain::GetParamSegments(double fParamInterval) const {
  GE3D_ASSERT(fParamInterval >= 0.0);
  // An interval of zero means no subdivision, and leaving here also keeps the division below from
  // dividing by zero.
  if (std::fabs(fParamInterval) < SclTol()) return {m_min, m_max};

  const double span = std::fabs(m_max - m_min);
  const double count = span / fParamInterval;
  // The limit has to hold before the count is cast and used to reserve memory. In this negated
  // form it refuses a NaN count too.
  if (!(count < static_cast<double>(kMaxParamSegments)))
    throw Exception(L"The parameter interval is too small for the domain: too many parameter segments.");

  // Each value is computed from its index rather than by adding up the interval, so that an interval below
  // the resolution of the parameter cannot stop the walk.
  const bool upward = m_bSense;
  std::vector<double> params;
  // Two more than the whole steps, for the start and the end: 0 to 10 by 3 has 3 whole steps and
  // yields 5 values.
  params.reserve(static_cast<std::size_t>(count) + 2);
  for (std::uint64_t i = 0;; ++i) {
    const double step = static_cast<double>(i) * fParamInterval;
    double p = upward ? m_min + step : m_min - step;
    if (upward ? !(p < m_max) : !(p > m_max)) break;
    // A step that lands next to the end is moved onto it, so that the code after the loop does not
    // add the end a second time as a near duplicate.
    if (_Equal(p, m_max)) p = m_max;
    params.push_back(p);
  }
  // Adds the end when the last step fell short of it.
  if (params.empty() || !_Equal(params.back(), m_max)) params.push_back(m_max);
  return params;
}

CString ParamDomain::Debug() const {
  CString text;
  text.Format(L"ParamDomain[%d] start\n%s", GetDebugId(this), GetIndentStr(1));
  text.AppendFormat(L"m_min=%f, m_max=%f\n", m_min, m_max);
  return text;
}

void ParamDomain::Serialize(CArchive& ar) {
  SerializeDoubles(ar, {&m_min, &m_max});
  // The direction is not archived but derived from the loaded ends: 5 and 2 give false.
  if (ar.IsLoading()) m_bSense = m_min < m_max;
}

PSET::PropertySet* ParamDomain::GetPset() const {
  return PSET::NewRealSet(GetPsetName<ParamDomain>(), {{L"start", m_min}, {L"end", m_max}});
}

// ---- ParamDomainUV -------------------------------------------------------------------------------------

ParamDomainUV::ParamDomainUV(CArchive& ar) : ParamDomainUV() {
  GE3D_ASSERT(!ar.IsStoring());
  Serialize(ar);
}

// The mode is passed on, but the one-dimensional test for a whole domain ignores it, so shared
// borders count as contained.
bool ParamDomainUV::IsContain(const ParamDomainUV& domain, int mode) const {
  return m_domainU.IsContain(domain.m_domainU, mode) && m_domainV.IsContain(domain.m_domainV, mode);
}

std::vector<std::vector<Point2d>> ParamDomainUV::GetParamMesh(double stepU, double stepV) const {
  return CreateParamMesh(m_domainU.GetParamSegments(stepU), m_domainV.GetParamSegments(stepV));
}

CString ParamDomainUV::Debug() const {
  CString text;
  text.Format(L"ParamRectDomain[%d] start\n", GetDebugId(this));
  text += m_domainU.Debug();
  text += m_domainV.Debug();
  // Each nested dump ends with a newline; the last one is removed before the lines are indented.
  text.Truncate(text.GetLength() - 1);
  return IndentNestedLines(text);
}

void ParamDomainUV::Serialize(CArchive& ar) {
  SerializeInt(ar, 0);
  m_domainU.Serialize(ar);
  m_domainV.Serialize(ar);
}

PSET::PropertySet* ParamDomainUV::GetPset() const {
  return new PSET::PropertySet(nullptr, GetPsetName<ParamDomainUV>(), {m_domainU.GetPset(), m_domainV.GetPset()});
}

// Each row holds one v and runs through the u values, so rows[j][i] is (us[i], vs[j]). With us 0,
// 1, 2 and vs 0, 5 there are two rows of three points, and rows[1][2] is (2, 5). Without u values
// there is still one empty row for each v.
std::vector<std::vector<Point2d>> CreateParamMesh(const std::vector<double>& us, const std::vector<double>& vs) {
  std::vector<std::vector<Point2d>> rows;
  rows.reserve(vs.size());
  for (const double v : vs) {
    std::vector<Point2d>& row = rows.emplace_back();
    row.reserve(us.size());
    for (const double u : us) row.emplace_back(u, v);
  }
  return rows;
}

}  // namespace GE3D
