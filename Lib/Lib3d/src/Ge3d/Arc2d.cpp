// The planar circular arc: angles and their normalisation, evaluation along the run, points and lengths by
// angle, feet, tangent points and intersections restricted to the arc, containment, transformation, dump,
// archive and property set.
#include "Lib3d/Ge3d/Arc2d.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Lib3d/Ge3d/Angle.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Common.h"
#include "Lib3d/Ge3d/CurveContain.h"
#include "Lib3d/Ge3d/Extent1d.h"
#include "Lib3d/Ge3d/GeomFunctions.h"
#include "Lib3d/Ge3d/LocalPlacement2d.h"
#include "Lib3d/Ge3d/Ray2d.h"
#include "Lib3d/Ge3d/Serialize.h"
#include "Lib3d/Ge3d/StepData.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Pset/PropertySet.h"

namespace GE3D {

namespace {

UnitVector3d Lift(const Vector2d& v) { return UnitVector3d(Vector3d(v.x, v.y, 0.0)); }

}  // namespace

Arc2d::Arc2d(const Point2d& pt, const double& rad, const double& startAngle, const double& endAngle,
             const bool& bSense)
    : Circle2d(pt, rad), m_startAngle(startAngle), m_endAngle(endAngle), m_bSense(bSense) {
  // A NaN or infinite angle is refused by the check below, not by the normalisation.
  if (!Common::IsNan(m_startAngle) && !Common::IsNan(m_endAngle)) GetNormAngle(m_bSense, m_startAngle, m_endAngle);
  GE3D_ASSERT(SanityCheck(m_pt, m_rad, m_startAngle, m_endAngle, m_bSense));
}

Arc2d::Arc2d(CArchive& ar) : Circle2d(Point2d(), 0.0), m_startAngle(0.0), m_endAngle(0.0), m_bSense(true) {
  GE3D_ASSERT(!ar.IsStoring());
  Serialize(ar);
}

bool Arc2d::SanityCheck(const Point2d& /*pt*/, const double& rad, const double& startAngle, const double& endAngle,
                        const bool& bSense) {
  if (Common::IsNan(rad) || Common::IsNan(startAngle) || Common::IsNan(endAngle)) return false;
  if (rad < GTOL::kDefault.GetPtTol()) return false;
  if (std::fabs(endAngle - startAngle) > k2Pi + GTOL::kDefault.GetSclTol()) return false;
  return bSense ? endAngle > startAngle : endAngle < startAngle;
}

Point2d Arc2d::GetPtAtStartAngle() const { return Circle2d::GetPtByParam(m_startAngle); }

Point2d Arc2d::GetPtAtEndAngle() const { return Circle2d::GetPtByParam(m_endAngle); }

CString Arc2d::Debug() const {
  CString text;
  text.Format(L"Arc2d[%d] start\n", GetDebugId(this));
  text.AppendFormat(L"%sm_Org.x=%f, m_Org.y=%f, m_Radius=%f, m_startAngle=%f, m_endAngle=%f, m_bSense=%d\n",
                    GetIndentStr(1), m_pt.x, m_pt.y, m_rad, m_startAngle, m_endAngle, m_bSense ? 1 : 0);
  return text;
}

void Arc2d::Serialize(CArchive& ar) {
  Circle2d::Serialize(ar);
  SerializeInt(ar, 0);
  SerializeDouble(ar, m_startAngle);
  SerializeDouble(ar, m_endAngle);
  if (ar.IsStoring())
    ar << m_bSense;
  else
    ar >> m_bSense;
}

// A copy checks nothing: the fields are taken as they are.
Arc2d* Arc2d::Copy() const { return new Arc2d(*this); }

PSET::PropertySet* Arc2d::GetPset() const {
  return new PSET::PropertySet(nullptr, GetPsetName<Arc2d>(),
                               {Circle2d::GetPset(), new PSET::PropertyReal(nullptr, L"startAngle", m_startAngle),
                                new PSET::PropertyReal(nullptr, L"endAngle", m_endAngle),
                                new PSET::PropertyReal(nullptr, L"Sense", m_bSense ? 1.0 : 0.0)});
}

bool Arc2d::isEqualTo(const Entity* other) const {
  const auto* arc = dynamic_cast<const Arc2d*>(other);
  if (!arc) return false;
  return m_pt.isEqualTo(arc->m_pt) && _Equal(m_rad, arc->m_rad) && _Equal(m_startAngle, arc->m_startAngle) &&
         _Equal(m_endAngle, arc->m_endAngle) && m_bSense == arc->m_bSense;
}

double Arc2d::GetParamByLength(const double& len) const {
  double t = m_bSense ? m_startAngle + len / m_rad : m_startAngle - len / m_rad;
  GetNormAngle(m_bSense, m_startAngle, m_endAngle, t);
  return t;
}

std::vector<double> Arc2d::GetParamSegments(const ParamDomain& paramDomain) const {
  GE3D_ASSERT(GetParamDomain().IsContain(paramDomain, BORDER_INCLUDE));
  return paramDomain.GetParamSegments(StepData::kDefault.m_stepLength / m_rad);
}

double Arc2d::GetLength() const { return m_rad * std::fabs(m_endAngle - m_startAngle); }

bool Arc2d::IsClosed() const { return AreEndsTogether(); }

void Arc2d::Reverse() { ReverseSweep(m_bSense, m_startAngle, m_endAngle); }

double Arc2d::GetCurvature(const double& t) const {
  GE3D_ASSERT(IsContainParam(t, BORDER_INCLUDE));
  return Circle2d::GetCurvature(t);
}

Vector2d Arc2d::FirstDerivative(const double& t) const {
  const Vector2d d = Circle2d::FirstDerivative(t);
  return m_bSense ? d : -d;
}

Vector2d Arc2d::SecondDerivative(const double& t) const { return Circle2d::SecondDerivative(t); }

Arc2d* Arc2d::CreateSubCurve(const ParamDomain& pd) const {
  GE3D_ASSERT(GetParamDomain().IsContain(pd, BORDER_INCLUDE));
  return new Arc2d(m_pt, m_rad, pd.m_min, pd.m_max, pd.m_bSense);
}

double Arc2d::GetParamByPt(const Point2d& pt) const {
  GE3D_ASSERT(IsOn(pt));
  double t = GetAngle(pt - m_pt, ANGLE_RANGE_0_2PI);
  GetNormAngle(m_bSense, m_startAngle, m_endAngle, t);
  return t;
}

double Arc2d::GetLengthByPt(const Point2d& pt) const {
  GE3D_ASSERT(IsOn(pt));
  double theta = GetAngle(UnitVector3d(Vector3d::kZAxis), Lift(GetPtAtStartAngle() - m_pt), Lift(pt - m_pt),
                          ANGLE_RANGE_0_2PI);
  if (!(0.0 <= theta && theta < k2Pi)) theta = GetNormAngleSub(theta);
  if (_Equal(theta, 0.0)) return 0.0;
  return m_bSense ? m_rad * theta : m_rad * (k2Pi - theta);
}

UnitVector2d Arc2d::GetTanByParam(const double& param) const { return UnitVector2d(FirstDerivative(param)); }

UnitVector2d Arc2d::GetNormalByParam(const double& param) const { return UnitVector2d(SecondDerivative(param)); }

std::vector<Point2d> Arc2d::GetVectorizedPt(const std::vector<double>& params) const { return GetPtsByParams(params); }

std::vector<Point2d> Arc2d::GetVectorizedPt() const { return GetPtsByParams(GetParamSegments(GetParamDomain())); }

void Arc2d::GetEndPt(std::vector<Point2d>& pts) const { pts = {GetPtAtStartAngle(), GetPtAtEndAngle()}; }

void Arc2d::GetMidPt(std::vector<Point2d>& pts) const { pts = {GetPtByParam((m_startAngle + m_endAngle) * 0.5)}; }

void Arc2d::GetPerpPt(const Point2d& pt, std::vector<Point2d>& feet) const {
  std::vector<Point2d> candidates;
  Circle2d::GetPerpPt(pt, candidates);
  feet.clear();
  for (const Point2d& foot : candidates) {
    if (IsOn(foot)) feet.push_back(foot);
  }
}

void Arc2d::GetTanPt(const Point2d& pt, std::vector<Point2d>& pts) const {
  std::vector<Point2d> candidates;
  Circle2d::GetTanPt(pt, candidates);
  pts.clear();
  for (const Point2d& tan : candidates) {
    if (IsOn(tan)) pts.push_back(tan);
  }
}

void Arc2d::GetIntPt(const Curve2d* ptrOther, std::vector<Point2d>& pts) const {
  GE3D_ASSERT(this != ptrOther);
  pts.clear();
  std::vector<Point2d> candidates;
  Circle2d::GetIntPt(ptrOther, candidates);
  for (const Point2d& pt : candidates) {
    if (IsOn(pt)) pts.push_back(pt);
  }
}

double Arc2d::GetDistanceToRay(const Ray2d& ray, NEARFAR nf) const {
  std::vector<Point2d> candidates;
  GetIntPt(&ray, candidates);
  if (!candidates.empty()) return 0.0;
  std::vector<Point2d> feet;
  ray.GetPerpPt(m_pt, feet);
  const Point2d foot = feet.at(0);
  // The points of the circle nearest to and farthest from the ray's line lie on the perpendicular from the
  // centre; those on the arc are candidates besides its ends. A line through the centre has no such
  // direction (every point of the circle then lies on one side at the same distance as its mirror image):
  // the ends decide alone.
  if (!(foot.distanceTo(m_pt) < GTOL::kDefault.GetPtTol())) {
    const Ray2d towardsFoot(m_pt, UnitVector2d(foot - m_pt));
    towardsFoot.GetIntPt(this, candidates);
  }
  candidates.push_back(GetPtByParam(m_startAngle));
  candidates.push_back(GetPtByParam(m_endAngle));
  Extent1d range;
  for (const Point2d& pt : candidates) {
    const double d = ray.GetDistanceTo(pt);
    range.m_min = std::min(range.m_min, d);
    range.m_max = std::max(range.m_max, d);
  }
  if (nf == NEARFAR_NEAR) return range.m_min;
  if (nf == NEARFAR_FAR) return range.m_max;
  GE3D_ASSERT_FALSE();
  return 0.0;
}

double Arc2d::GetDistanceTo(const Point2d& pt) const {
  if (pt.distanceTo(m_pt) < GTOL::kDefault.GetPtTol()) return m_rad;
  std::vector<Point2d> candidates;
  GetPerpPt(pt, candidates);
  candidates.push_back(GetPtAtStartAngle());
  candidates.push_back(GetPtAtEndAngle());
  double minDist = DBL_MAX;
  for (const Point2d& p : candidates) minDist = std::min(minDist, pt.distanceTo(p));
  return minDist;
}

bool Arc2d::IsOn(const Point2d& pt) const {
  const double d = pt.distanceTo(m_pt);
  const bool onCircle = std::fabs(d - m_rad) < GTOL::kDefault.GetPtTol();
  if (IsClosed() || !onCircle) return onCircle;
  // The counter-clockwise sweep from first to second covers the arc.
  const UnitVector3d startDir = Lift(GetPtAtStartAngle() - m_pt);
  const UnitVector3d endDir = Lift(GetPtAtEndAngle() - m_pt);
  const UnitVector3d& first = m_bSense ? startDir : endDir;
  const UnitVector3d& second = m_bSense ? endDir : startDir;
  const UnitVector3d axis(Vector3d::kZAxis);
  const double j = GetAngle(axis, first, Lift(pt - m_pt), ANGLE_RANGE_0_2PI);
  const double k = GetAngle(axis, first, second, ANGLE_RANGE_0_2PI);
  return j < k || std::fabs(j - k) < GTOL::kDefault.GetSclTol();
}

bool Arc2d::IsContain(const Point2d& pt, const int& mode) const {
  if (!IsClosed()) return false;
  const double d = pt.distanceTo(m_pt);
  if (d < GTOL::kDefault.GetPtTol()) return true;
  if (_Equal(d, m_rad)) return mode == BORDER_INCLUDE;
  return d <= m_rad;
}

bool Arc2d::IsContain(const Curve2d* other, const int& mode) const {
  GE3D_ASSERT(IsClosed());
  return GE3D::IsContain(other, this, mode);
}

void Arc2d::transformBy(const Matrix2d& mat2d) {
  GE3D_ASSERT(LocalPlacement2d::SanityCheck(mat2d));
  const auto& m = mat2d.entry;
  // The turn of the placement, taken once from its x column, so that both angles move by exactly the same
  // amount and a pure translation leaves them exactly as they were.
  const double turn = std::atan2(m[1][0], m[0][0]);
  const double det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
  m_pt.transformBy(mat2d);
  if (det > 0.0) {
    m_startAngle += turn;
    m_endAngle += turn;
    return;
  }
  // A mirror is a turn after the reflection in the x axis: the point at angle t goes to the angle turn - t,
  // so the mirrored arc runs the other way.
  m_startAngle = turn - m_startAngle;
  m_endAngle = turn - m_endAngle;
  m_bSense = !m_bSense;
}

Extent2d Arc2d::GetExtent() const {
  std::vector<Point2d> pts = GetQuadPts();
  pts.push_back(GetPtAtStartAngle());
  pts.push_back(GetPtAtEndAngle());
  return Extent2d(pts);
}

std::vector<Curve2d*> Arc2d::Split(const double& /*param*/) const {
  GE3D_ASSERT_FALSE();
  return {};
}

std::vector<Point2d> Arc2d::GetQuadPts() const {
  std::vector<Point2d> quads;
  for (const Point2d& pt : Circle2d::GetQuadPts()) {
    if (IsOn(pt)) quads.push_back(pt);
  }
  return quads;
}

}  // namespace GE3D
