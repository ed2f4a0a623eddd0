// The parameter interval of a curve with its running direction, and the border modes of parameter tests.
#pragma once

#include <cstdint>
#include <vector>

#include "Lib3d/Ge3d/Object.h"

namespace GE3D {

// How a parameter test treats a value within the scale tolerance of an end: BORDER_INCLUDE counts it as
// contained, any other value (BORDER_EXCLUDE) does not.
enum BorderMode : int { BORDER_EXCLUDE = 0, BORDER_INCLUDE = 1 };

// A curve's parameter interval. m_min and m_max hold the start and the end as given: in a downward domain
// (m_bSense false) m_min is the larger value. Every tolerance here is the scale tolerance of GTOL::kDefault,
// read at the moment of the test.
class ParamDomain : public Object {
 public:
  // 0, 0, downward: only the target of an assignment.
  constexpr ParamDomain() : m_min(0.0), m_max(0.0), m_bSense(false) {}
  // Sets the members, then asserts "SanityCheck(start, end, bSense)".
  ParamDomain(double start, double end, bool bSense);
  // Asserts "!ar.IsStoring()" and loads; the sense, which the archive does not hold, follows the order of
  // the two ends.
  explicit ParamDomain(CArchive& ar);

  // False for a NaN or infinite end, for ends closer than the tolerance, and for ends whose order does not
  // agree with the sense (beyond the tolerance).
  static bool SanityCheck(double start, double end, bool bSense);

  // The smaller and the larger end.
  double GetLower() const { return m_bSense ? m_min : m_max; }
  double GetUpper() const { return m_bSense ? m_max : m_min; }

  // Whether param lies in the domain; within the tolerance of an end it counts only for BORDER_INCLUDE.
  bool IsContain(double param, int mode) const;
  // Whether both ends of other lie in this domain, the bounds widened by the tolerance. The sense of other
  // and the mode play no part (every caller asks with BORDER_INCLUDE).
  bool IsContain(const ParamDomain& other, int mode) const;
  // The domain cut at param, asserted to lie in it: a copy when param is within the tolerance of an end,
  // else the part before and the part after it, both with this domain's sense.
  std::vector<ParamDomain> Split(double param) const;
  // The parameters from m_min to m_max in steps of fParamInterval (asserted >= 0), both ends exactly
  // included; an interval below the tolerance gives the two ends only. Only the last step is shorter.
  std::vector<double> GetParamSegments(double fParamInterval) const;

  CString Debug() const override;
  // The version word, m_min and m_max; when loading, the sense is set from their order.
  void Serialize(CArchive& ar) override;
  std::int32_t GetType() const override { return TypeParamDomain; }
  ParamDomain* Copy() const override { return new ParamDomain(*this); }
  PSET::PropertySet* GetPset() const override;

  // The most values GetParamSegments hands out; an interval that would give more is refused, so that a tiny
  // step length or a huge domain read from a model cannot exhaust the memory.
  static constexpr std::uint64_t kMaxParamSegments = 10'000'000;

  double m_min;   // start
  double m_max;   // end
  bool m_bSense;  // true when the domain runs upward (m_min < m_max)
};

}  // namespace GE3D
