// The chain of curves of both dimensions: member lookup by arc length, evaluation, joined point lists,
// intersections, sub-curves and self-intersection, and the two instances.
#include "Lib3d/Ge3d/CompositeCurve2d3dImp.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>

#include "Lib3d/Base/Archive.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Common.h"
#include "Lib3d/Ge3d/CompositeCurve2d.h"
#include "Lib3d/Ge3d/CompositeCurve3d.h"
#include "Lib3d/Ge3d/Extent1d.h"
#include "Lib3d/Ge3d/PointList.h"
#include "Lib3d/Ge3d/Ray2d.h"
#include "Lib3d/Ge3d/Ray3d.h"
#include "Lib3d/Ge3d/Serialize.h"
#include "Lib3d/Pset/PropertySet.h"

namespace GE3D {

// Implements a chain of curves once for plane and space, as a template instantiated for both near
// the end. A chain parameter is the arc length from the start of the first member: evaluation
// walks the members, adding up lengths until the parameter falls within one, then converts the
// rest to that member's own parameter. Point queries gather the members' answers and clean up
// repeats at the joints where needed. Joined members, in order, are the condition for all of this,
// and the ownership flag decides who deletes them.
#define COMPOSITE_TEMPLATE                                                                                 \
  template <std::int32_t kTypeCode, class CurveT, class RayT, class WrapperT, class PointT, class VectorT, \
            class UnitVectorT, class ExtentT, class MatrixT>
// The argument order must match both the template header above and the explicit instantiations
// near the end.
#define COMPOSITE_IMP \
  CompositeCurve2d3dImp<kTypeCode, CurveT, RayT, WrapperT, PointT, VectorT, UnitVectorT, ExtentT, MatrixT>

namespace {

// t lies on [lo, hi], or within the scale tolerance of either end.
bool IsOnRange(double t, double lo, double hi) { return _Equal(t, lo) || _Equal(t, hi) || (lo <= t && t <= hi); }

}  // namespace

COMPOSITE_TEMPLATE
COMPOSITE_IMP::~CompositeCurve2d3dImp() {
  // Only a flag of exactly 1 means that the chain owns its curves; otherwise they are left to
  // their owner.
  if (m_bOwnCurves != 1) return;
  for (CurveT* curve : m_curves) delete curve;
}

// Gives one more value than there are members: lengths 2, 3 and 4 give 0, 2, 5 and 9, so member i
// spans entries i and i + 1.
COMPOSITE_TEMPLATE
std::vector<double> COMPOSITE_IMP::GetSegmentParams() const {
  std::vector<double> bounds = {0.0};
  for (const CurveT* curve : m_curves) bounds.push_back(bounds.back() + curve->GetLength());
  return bounds;
}

COMPOSITE_TEMPLATE
CurveT* COMPOSITE_IMP::GetSegmentByParam(const double& t) const {
  GE3D_ASSERT(GetParamDomain().IsContain(t, BORDER_INCLUDE));
  double start = 0.0;
  for (CurveT* curve : m_curves) {
    const double end = start + curve->GetLength();
    // A parameter on a joint fits both neighbours, and the earlier member wins: with lengths 2, 3
    // and 4, t = 2 gives the first member.
    if (IsOnRange(t, start, end)) return curve;
    start = end;
  }
  GE3D_ASSERT_FALSE();
  return nullptr;
}

COMPOSITE_TEMPLATE
void COMPOSITE_IMP::GetParamForEachSegment(const double& t, CurveT*& seg, double& local) const {
  seg = GetSegmentByParam(t);
  GE3D_ASSERT(seg);
  double before = 0.0;
  for (const CurveT* curve : m_curves) {
    if (curve == seg) break;
    before += curve->GetLength();
  }
  // What is left is an arc length, which the member turns into its own parameter. With lengths 2,
  // 3 and 4, t = 3.5 lies 1.5 along the second member.
  local = seg->GetParamByLength(t - before);
}

// Neighbours meet at their joint, so a hit at an end of member a is no self-intersection. Since
// only a's ends are compared, both orders of a pair are needed: an end of b touching the middle of
// a shows up only when a is the outer member. A member is not tested against itself.
COMPOSITE_TEMPLATE
bool COMPOSITE_IMP::IsSelfInt() const {
  for (std::size_t a = 0; a < m_curves.size(); ++a) {
    std::vector<PointT> ends;
    m_curves[a]->GetEndPt(ends);
    for (std::size_t b = 0; b < m_curves.size(); ++b) {
      if (a == b) continue;
      std::vector<PointT> crossings;
      m_curves[a]->GetIntPt(m_curves[b], crossings);
      for (const PointT& p : crossings) {
        // A member without end points has no joint that could excuse a hit.
        if (ends.empty()) return true;
        const bool atAnEnd = std::any_of(ends.begin(), ends.end(),
                                         [&](const PointT& e) { return p.distanceTo(e) < GTOL::kDefault.GetPtTol(); });
        if (!atAnEnd) return true;
      }
    }
  }
  return false;
}

COMPOSITE_TEMPLATE
bool COMPOSITE_IMP::IsJoined(const std::vector<CurveT*>& curves) {
  // Writing i + 1 < size keeps an empty list from wrapping the unsigned count around; no member or
  // a single one counts as joined.
  for (std::size_t i = 0; i + 1 < curves.size(); ++i) {
    const PointT end = curves[i]->GetPtByParam(curves[i]->GetParamDomain().m_max);
    const PointT start = curves[i + 1]->GetPtByParam(curves[i + 1]->GetParamDomain().m_min);
    // The negated comparison also refuses a distance that is NaN.
    if (!(end.distanceTo(start) < GTOL::kDefault.GetPtTol())) return false;
  }
  return true;
}

// Order and ownership count: a chain that shares its curves is unequal to one that owns equal
// copies.
COMPOSITE_TEMPLATE
bool COMPOSITE_IMP::HasEqualMembers(const CompositeCurve2d3dImp& other) const {
  if (m_bOwnCurves != other.m_bOwnCurves) return false;
  if (m_curves.size() != other.m_curves.size()) return false;
  for (std::size_t i = 0; i < m_curves.size(); ++i) {
    if (!m_curves[i]->isEqualTo(other.m_curves[i])) return false;
  }
  return true;
}

// Both steps are needed to keep the joints: A to B, B to C becomes C to B, B to A. Reversing only
// the list would leave each member running its old way.
COMPOSITE_TEMPLATE
void COMPOSITE_IMP::ReverseMembers() {
  std::reverse(m_curves.begin(), m_curves.end());
  for (CurveT* curve : m_curves) curve->Reverse();
}

COMPOSITE_TEMPLATE
std::vector<double> COMPOSITE_IMP::GetSegmentLengths() const {
  std::vector<double> lengths;
  for (const CurveT* curve : m_curves) lengths.push_back(curve->GetLength());
  return lengths;
}

// Gives exactly one point, halfway by arc length, whereas GetMidPt collects the middle points of
// each member.
COMPOSITE_TEMPLATE
void COMPOSITE_IMP::GetMidParamPt(std::vector<PointT>& pts) const {
  pts.resize(1);
  pts[0] = GetPtByParam(GetLength() / 2.0);
}

COMPOSITE_TEMPLATE
CString COMPOSITE_IMP::Debug() const {
  CString text;
  for (const CurveT* curve : m_curves) text += curve->Debug();
  return text;
}

COMPOSITE_TEMPLATE
void COMPOSITE_IMP::Serialize(CArchive& ar) {
  SerializeInt(ar, 0);
  if (ar.IsStoring()) {
    ar << static_cast<std::uint64_t>(m_curves.size());
    for (CurveT* curve : m_curves) {
      GE3D_ASSERT(curve);
      // The type code goes before the member's data, because on loading it decides which class to
      // create.
      ar << curve->GetType();
      curve->Serialize(ar);
    }
    return;
  }
  // Members are created from their type codes by the archive's loaders; the chain owns what it read, also
  // when the data end early.
  if (m_bOwnCurves == 1) {
    for (CurveT* curve : m_curves) delete curve;
  }
  // Emptied before the read, so that if reading fails the destructor does not delete the old
  // members a second time.
  m_curves.clear();
  m_bOwnCurves = 1;
  _SERIALIZE_GE_VEC(ar, m_curves);
}

// Not supported on the chain itself; the planar wrapper's copy constructor copies the members or
// shares them.
COMPOSITE_TEMPLATE
COMPOSITE_IMP* COMPOSITE_IMP::Copy() const {
  GE3D_ASSERT_FALSE();
  return nullptr;
}

COMPOSITE_TEMPLATE
PSET::PropertySet* COMPOSITE_IMP::GetPset() const {
  std::vector<PSET::Property*> children;
  for (const CurveT* curve : m_curves) children.push_back(curve->GetPset());
  return new PSET::PropertySet(nullptr, GetPsetName<COMPOSITE_IMP>(), children);
}

COMPOSITE_TEMPLATE
bool COMPOSITE_IMP::isEqualTo(const Entity* /*other*/) const {
  GE3D_ASSERT_FALSE();
  return false;
}

COMPOSITE_TEMPLATE
ParamDomain COMPOSITE_IMP::GetParamDomain() const { return ParamDomain(0.0, GetLength(), true); }

COMPOSITE_TEMPLATE
std::vector<double> COMPOSITE_IMP::GetParamSegments(const ParamDomain& d) const {
  GE3D_ASSERT(GetParamDomain().IsContain(d, BORDER_INCLUDE));
  std::vector<double> bounds = {0.0};
  for (const CurveT* curve : m_curves) {
    const double dist = curve->GetLength();
    // A member without length would put two equal bounds into the list.
    GE3D_ASSERT(0 < dist);
    bounds.push_back(bounds.back() + dist);
  }
  std::vector<double> params = {d.m_min};
  for (const double b : bounds) {
    if (!IsOnRange(b, d.GetLower(), d.GetUpper())) continue;
    // The ends of the range are added separately, so a joint that coincides with one must not
    // appear twice. For bounds 0, 2, 5 and 9, the range 1 to 6 gives 1, 2, 5 and 6.
    if (_Equal(b, d.m_min) || _Equal(b, d.m_max)) continue;
    params.push_back(b);
  }
  params.push_back(d.m_max);
  return params;
}

COMPOSITE_TEMPLATE
double COMPOSITE_IMP::GetLength() const {
  double length = 0.0;
  for (const CurveT* curve : m_curves) length += curve->GetLength();
  return length;
}

// Compares the chain's first and last points, so it needs at least one member: without any, the
// point lookup asserts.
COMPOSITE_TEMPLATE
bool COMPOSITE_IMP::IsClosed() const {
  const ParamDomain domain = GetParamDomain();
  return GetPtByParam(domain.m_min).distanceTo(GetPtByParam(domain.m_max)) < GTOL::kDefault.GetPtTol();
}

// The derivative is by the member's own parameter, not by chain length, so its size depends on the
// kind of member. At a joint the earlier member answers.
COMPOSITE_TEMPLATE
VectorT COMPOSITE_IMP::FirstDerivative(const double& t) const {
  CurveT* seg = nullptr;
  double local = 0.0;
  GetParamForEachSegment(t, seg, local);
  return seg->FirstDerivative(local);
}

COMPOSITE_TEMPLATE
VectorT COMPOSITE_IMP::SecondDerivative(const double& t) const {
  CurveT* seg = nullptr;
  double local = 0.0;
  GetParamForEachSegment(t, seg, local);
  return seg->SecondDerivative(local);
}

COMPOSITE_TEMPLATE
CurveT* COMPOSITE_IMP::CreateSubCurve(const ParamDomain& pdRequiredCurve) const {
  GE3D_ASSERT(GetParamDomain().IsContain(pdRequiredCurve, BORDER_INCLUDE));
  // A downward interval is cut out ascending and then reversed: walking the members with its ends in the
  // order given would take a member's start for its end.
  const bool downward = pdRequiredCurve.m_min > pdRequiredCurve.m_max;
  const double rs = pdRequiredCurve.GetLower();
  const double re = pdRequiredCurve.GetUpper();
  const ParamDomain required(rs, re, true);
  const std::vector<double> bounds = GetSegmentParams();
  std::vector<CurveT*> curves;
  const auto release = [&] {
    for (CurveT* piece : curves) delete piece;
  };
  try {
    for (std::size_t i = 0; i < m_curves.size(); ++i) {
      const CurveT* member = m_curves[i];
      const double bi = bounds[i];
      const double bj = bounds[i + 1];
      CurveT* c = nullptr;
      // A member wholly within the request is copied as it is, without being cut.
      if (required.IsContain(ParamDomain(bi, bj, true), BORDER_INCLUDE)) {
        std::unique_ptr<Object> copy(member->Copy());
        c = dynamic_cast<CurveT*>(copy.get());
        GE3D_ASSERT(c);
        copy.release();
      } else {
        const bool startIn = IsOnRange(rs, bi, bj);
        const bool endIn = IsOnRange(re, bi, bj);
        // Neither end of the request falls on this member and it is not covered, so it lies
        // outside.
        if (!startIn && !endIn) continue;
        // Arc lengths from the member's own start. With lengths 2, 3 and 4, a request from 1 to 6
        // takes 1 to 2 of the first member, a copy of the second, and 0 to 1 of the third.
        const double s = (startIn ? rs : bi) - bi;
        const double e = (endIn ? re : bj) - bi;
        // A request that begins or ends on a joint also touches the neighbour there; that slice
        // has no length and is left out.
        if (std::fabs(e - s) < GTOL::kDefault.GetSclTol()) continue;
        const double ps = member->GetParamByLength(s);
        const double pe = member->GetParamByLength(e);
        c = member->CreateSubCurve(ParamDomain(ps, pe, pe > ps));
        GE3D_ASSERT(c);
      }
      curves.push_back(c);
    }
    GE3D_ASSERT(curves.size() > 0);
  } catch (...) {
    // The pieces are plain pointers that nobody else holds yet, so they are deleted before the
    // exception goes on.
    release();
    throw;
  }
  CurveT* result = nullptr;
  // A single piece is returned as its own kind of curve, not as a chain of one.
  if (curves.size() == 1) {
    result = curves.front();
  } else {
    try {
      result = new WrapperT(curves);
    } catch (...) {
      release();
      throw;
    }
  }
  if (downward) {
    try {
      result->Reverse();
    } catch (...) {
      delete result;
      throw;
    }
  }
  return result;
}

// The first member carrying the point decides, so the start of a closed chain gives 0 and not the
// full length. A point on no member falls through to the total length.
COMPOSITE_TEMPLATE
double COMPOSITE_IMP::GetParamByPt(const PointT& pt) const {
  double before = 0.0;
  for (const CurveT* curve : m_curves) {
    if (curve->IsOn(pt)) return before + curve->GetLengthByPt(pt);
    before += curve->GetLength();
  }
  return before;
}

COMPOSITE_TEMPLATE
PointT COMPOSITE_IMP::GetPtByParam(const double& param) const {
  GE3D_ASSERT(GetParamDomain().IsContain(param, BORDER_INCLUDE));
  double start = 0.0;
  for (const CurveT* curve : m_curves) {
    const double end = start + curve->GetLength();
    if (IsOnRange(param, start, end)) return curve->GetPtByParam(curve->GetParamByLength(param - start));
    start = end;
  }
  GE3D_ASSERT_FALSE();
  return {};
}

COMPOSITE_TEMPLATE
UnitVectorT COMPOSITE_IMP::GetTanByParam(const double& /*param*/) const {
  GE3D_ASSERT_FALSE();
  return {};
}

COMPOSITE_TEMPLATE
std::vector<PointT> COMPOSITE_IMP::GetVectorizedPt(const std::vector<double>& params) const {
  // Chain parameters are arc lengths along the chain; a member reads only parameters of its own.
  std::vector<PointT> pts;
  pts.reserve(params.size());
  for (const double t : params) pts.push_back(GetPtByParam(t));
  return pts;
}

COMPOSITE_TEMPLATE
std::vector<PointT> COMPOSITE_IMP::GetVectorizedPt() const {
  std::vector<PointT> pts;
  for (const CurveT* curve : m_curves) {
    const std::vector<PointT> memberPts = curve->GetVectorizedPt();
    // The member's first point is the joint already given as the previous member's last.
    const std::size_t first = pts.empty() ? 0 : 1;
    for (std::size_t i = first; i < memberPts.size(); ++i) pts.push_back(memberPts[i]);
  }
  return pts;
}

// Each later member drops its first end, which is the joint before it: A to B, B to C gives A, B,
// C. A closed chain lists its starting point again at the end.
COMPOSITE_TEMPLATE
void COMPOSITE_IMP::GetEndPt(std::vector<PointT>& pts) const {
  pts.clear();
  for (std::size_t i = 0; i < m_curves.size(); ++i) {
    std::vector<PointT> ends;
    m_curves[i]->GetEndPt(ends);
    const std::size_t first = i == 0 ? 0 : 1;
    for (std::size_t k = first; k < ends.size(); ++k) pts.push_back(ends[k]);
  }
}

COMPOSITE_TEMPLATE
void COMPOSITE_IMP::GetMidPt(std::vector<PointT>& pts) const {
  pts.clear();
  for (const CurveT* curve : m_curves) {
    std::vector<PointT> mid;
    curve->GetMidPt(mid);
    pts.insert(pts.end(), mid.begin(), mid.end());
  }
}

COMPOSITE_TEMPLATE
void COMPOSITE_IMP::GetPerpPt(const PointT& pt, std::vector<PointT>& feet) const {
  feet.clear();
  for (const CurveT* curve : m_curves) {
    std::vector<PointT> found;
    curve->GetPerpPt(pt, found);
    feet.insert(feet.end(), found.begin(), found.end());
  }
  // A foot on a joint is found by both neighbours and must be kept once.
  RemoveDuplicatePts(feet);
}

COMPOSITE_TEMPLATE
void COMPOSITE_IMP::GetTanPt(const PointT& pt, std::vector<PointT>& pts) const {
  pts.clear();
  for (const CurveT* curve : m_curves) {
    std::vector<PointT> found;
    curve->GetTanPt(pt, found);
    pts.insert(pts.end(), found.begin(), found.end());
  }
  RemoveDuplicatePts(pts);
}

// Hits are added to whatever pts already holds, and the removal of duplicates covers the whole
// list, so pass an empty list to get this curve's hits alone.
COMPOSITE_TEMPLATE
void COMPOSITE_IMP::GetIntPt(const CurveT* ptrOther, std::vector<PointT>& pts) const {
  for (const CurveT* curve : m_curves) {
    std::vector<PointT> found;
    curve->GetIntPt(ptrOther, found);
    pts.insert(pts.end(), found.begin(), found.end());
  }
  RemoveDuplicatePts(pts);
}

COMPOSITE_TEMPLATE
double COMPOSITE_IMP::GetDistanceToRay(const RayT& ray, NEARFAR nf) const {
  std::vector<PointT> pts;
  GetIntPt(&ray, pts);
  if (!pts.empty()) return 0.0;
  Extent1d range;
  // Each member reports its distance of the requested kind; the least of the near ones or the
  // greatest of the far ones is then the chain's.
  for (const CurveT* curve : m_curves) range.Add(curve->GetDistanceToRay(ray, nf));
  if (nf == NEARFAR_NEAR) return range.m_min;
  if (nf == NEARFAR_FAR) return range.m_max;
  GE3D_ASSERT_FALSE();
  return 0.0;
}

COMPOSITE_TEMPLATE
double COMPOSITE_IMP::GetDistanceTo(const PointT& /*pt*/) const {
  GE3D_ASSERT_FALSE();
  return 0.0;
}

COMPOSITE_TEMPLATE
bool COMPOSITE_IMP::IsOn(const PointT& pt) const {
  return std::any_of(m_curves.begin(), m_curves.end(), [&](const CurveT* curve) { return curve->IsOn(pt); });
}

// The members are moved in place, so a chain that shares its curves moves them for their owner
// too.
COMPOSITE_TEMPLATE
void COMPOSITE_IMP::transformBy(const MatrixT& mat) {
  for (CurveT* curve : m_curves) curve->transformBy(mat);
}

COMPOSITE_TEMPLATE
ExtentT COMPOSITE_IMP::GetExtent() const {
  ExtentT extent;
  for (const CurveT* curve : m_curves) extent.Add(curve->GetExtent());
  return extent;
}

// The template's bodies are in this source file, so other units can link only to the two instances
// created here.
template class CompositeCurve2d3dImp<TypeCompositeCurve2d, Curve2d, Ray2d, CompositeCurve2d, Point2d, Vector2d,
                                     UnitVector2d, Extent2d, Matrix2d>;
template class CompositeCurve2d3dImp<TypeCompositeCurve3d, Curve3d, Ray3d, CompositeCurve3d, Point3d, Vector3d,
                                     UnitVector3d, Extent3d, Matrix3d>;

#undef COMPOSITE_IMP
#undef COMPOSITE_TEMPLATE

// ---- the instances' own unsupported operations -----------------------------------------------------------

void CompositeCurve2dImp::GetQuadPt(std::vector<Point2d>& /*pts*/) const { GE3D_ASSERT_FALSE(); }

// The planar wrapper answers point containment itself through a polygon and does not come here.
bool CompositeCurve2dImp::IsContain(const Point2d& /*pt*/, const int& /*mode*/) const {
  GE3D_ASSERT_FALSE();
  return false;
}

bool CompositeCurve2dImp::IsContain(const Curve2d* /*other*/, const int& /*mode*/) const {
  GE3D_ASSERT_FALSE();
  return false;
}

void CompositeCurve2dImp::OffSet(const double& /*dist*/, const bool& /*side*/) { GE3D_ASSERT_FALSE(); }

bool CompositeCurve2dImp::IsIn(const Point2d& /*pt*/) const {
  GE3D_ASSERT_FALSE();
  return false;
}

// For spatial chains both containment overloads assert; the false after the assertion only
// completes the signature and is no verdict.
bool CompositeCurve3dImp::IsContain(const Point3d& /*pt*/, const int& /*mode*/) const {
  GE3D_ASSERT_FALSE();
  return false;
}

bool CompositeCurve3dImp::IsContain(const Curve3d* /*other*/, const int& /*mode*/) const {
  GE3D_ASSERT_FALSE();
  return false;
}

void CompositeCurve3dImp::GetQuadPt(std::vector<Point3d>& /*pts*/) const { GE3D_ASSERT_FALSE(); }

bool CompositeCurve3dImp::IsIn(const Point3d& /*pt*/) const {
  GE3D_ASSERT_FALSE();
  return false;
}

void CompositeCurve3dImp::OffSet(const double& /*dist*/, const bool& /*side*/) { GE3D_ASSERT_FALSE(); }

}  // namespace GE3D
