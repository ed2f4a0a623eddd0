// The elliptical arc: its domain and sense, lengths and parameters along it, feet, tangent points and
// intersections restricted to the arc, dump, archive and property set.
#include "Lib3d/Ge3d/EllipseArc2d.h"

#include <algorithm>
#include <cmath>

#include "Lib3d/Ge3d/Angle.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Common.h"
#include "Lib3d/Ge3d/CurveContain.h"
#include "Lib3d/Ge3d/CurveSolverFunc.h"
#include "Lib3d/Ge3d/PointList.h"
#include "Lib3d/Ge3d/Ray2d.h"
#include "Lib3d/Ge3d/Serialize.h"
#include "Lib3d/Ge3d/Solver1d.h"
#include "Lib3d/Ge3d/SolverFunc.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Pset/PropertySet.h"

namespace GE3D {

namespace {

constexpr std::uint64_t kSearchSegments = 12;
// Parameters by length start Newton's method at 5 parameters.
constexpr std::uint64_t kLengthSegments = 4;

}  // namespace

// GetNormAngle works on the members, and the check then takes those normalized values instead of
// the arguments, so the sense and the order of the angles must agree only after normalizing.
EllipseArc2d::EllipseArc2d(const Point2d& Org, const Vector2d& AxisMajor, const Vector2d& AxisMinor,
                           double startAngle, double endAngle, bool bSense)
    : Ellipse2d(Org, AxisMajor, AxisMinor), m_startAngle(startAngle), m_endAngle(endAngle), m_bSense(bSense) {
  GetNormAngle(bSense, m_startAngle, m_endAngle);
  GE3D_ASSERT(SanityCheck(Org, AxisMajor, AxisMinor, m_startAngle, m_endAngle, bSense));
}

// The base gets placeholder axes through its unchecked constructor because Serialize below reads
// the ellipse's fields itself; building the base from ar would consume them twice. The call
// reaches EllipseArc2d::Serialize, as the object is already of this class in the constructor's
// body.
EllipseArc2d::EllipseArc2d(CArchive& ar)
    : Ellipse2d(Point2d::kOrigin, Vector2d::kXAxis, Vector2d::kYAxis, Unchecked{}),
      m_startAngle(0.0),
      m_endAngle(0.0),
      m_bSense(true) {
  GE3D_ASSERT(!ar.IsStoring());
  Serialize(ar);
}

// The angles must run the way the sense says: 3 pi/2 to 0 passes with bSense false and fails with
// true. Equal angles fail either way, so an arc cannot be empty, and a full turn is allowed with a
// small tolerance above 2 pi.
bool EllipseArc2d::SanityCheck(const Point2d& Org, const Vector2d& AxisMajor, const Vector2d& AxisMinor,
                               double startAngle, double endAngle, bool bSense) {
  if (!Ellipse2d::SanityCheck(Org, AxisMajor, AxisMinor)) return false;
  if (Common::IsNan(startAngle) || Common::IsNan(endAngle)) return false;
  if (std::fabs(endAngle - startAngle) > k2Pi + GTOL::kDefault.GetSclTol()) return false;
  return bSense ? endAngle > startAngle : endAngle < startAngle;
}

CString EllipseArc2d::Debug() const {
  CString text;
  text.Format(L"EllipseArc2d[%d] start\n%s", GetDebugId(this), GetIndentStr(1));
  CString values;
  values.Format(
      L"m_Org.x=%f,m_Org.y=%f,m_AxisMajor.x=%f,m_AxisMajor.y=%f,m_AxisMinor.x=%f,m_AxisMinor.y=%f,m_startAngle=%f,"
      L"m_endAngle=%f,m_bSense=%d,\n",
      m_Org.x, m_Org.y, m_AxisMajor.x, m_AxisMajor.y, m_AxisMinor.x, m_AxisMinor.y, m_startAngle, m_endAngle,
      m_bSense ? 1 : 0);
  return text + values;
}

// The ellipse's part comes first, then the arc's own integer, angles and sense. Loading must
// follow the same order, and the angles are taken as stored, without another GetNormAngle.
void EllipseArc2d::Serialize(CArchive& ar) {
  Ellipse2d::Serialize(ar);
  SerializeInt(ar, 0);
  SerializeDouble(ar, m_startAngle);
  SerializeDouble(ar, m_endAngle);
  if (ar.IsStoring())
    ar << m_bSense;
  else
    ar >> m_bSense;
}

PSET::PropertySet* EllipseArc2d::GetPset() const {
  return new PSET::PropertySet(nullptr, GetPsetName<EllipseArc2d>(),
                               {Ellipse2d::GetPset(), new PSET::PropertyReal(nullptr, L"startAngle", m_startAngle),
                                new PSET::PropertyReal(nullptr, L"endAngle", m_endAngle),
                                new PSET::PropertyReal(nullptr, L"Sense", m_bSense ? 1.0 : 0.0)});
}

// The base comparison also accepts a plain ellipse with the same centre and axes; the second cast
// rejects it. Two arcs over the same points in opposite senses are not equal.
bool EllipseArc2d::isEqualTo(const Entity* other) const {
  if (!Ellipse2d::isEqualTo(other)) return false;
  const auto* arc = dynamic_cast<const EllipseArc2d*>(other);
  if (!arc) return false;
  return _Equal(m_startAngle, arc->m_startAngle) && _Equal(m_endAngle, arc->m_endAngle) && m_bSense == arc->m_bSense;
}

// The first value is the start, not the smaller one, so a clockwise arc has a descending domain;
// GetSearchDomain puts it in ascending order for the solver.
ParamDomain EllipseArc2d::GetParamDomain() const { return ParamDomain(m_startAngle, m_endAngle, m_bSense); }

// Solves length(start to t) - len = 0 by Newton's method. The length grows steadily along the
// sense, so there is one solution: with both half-axes 1, start pi and length 1, t is pi + 1
// counterclockwise and pi - 1 clockwise.
double EllipseArc2d::GetParamByLength(const double& len) const {
  class ParamByLength : public Solver1d::func {
   public:
    ParamByLength(const EllipseArc2d* arc, double s) : m_arc(arc), m_s(s) {}
    double GetValue(const double& t) override {
      return m_arc->Ellipse2d::GetLength(m_arc->m_bSense, m_arc->m_startAngle, t) - m_s;
    }

    const EllipseArc2d* m_arc;
    double m_s;
  };
  ParamByLength func(this, len);
  const std::vector<double> params = Solver1dVec(kLengthSegments, func, GetSearchDomain()).Execute();
  // front() needs at least one root, so a search that finds none must stop here.
  GE3D_ASSERT(params.size() > 0);
  return params.front();
}

double EllipseArc2d::GetLength() const { return Ellipse2d::GetLength(m_bSense, m_startAngle, m_endAngle); }

bool EllipseArc2d::IsClosed() const { return AreEndsTogether(); }

void EllipseArc2d::Reverse() { ReverseSweep(m_bSense, m_startAngle, m_endAngle); }

double EllipseArc2d::GetCurvature(const double& t) const {
  GE3D_ASSERT(IsContainParam(t, BORDER_INCLUDE));
  return Ellipse2d::GetCurvature(t);
}

// The derivative follows the direction of travel: with axes (2, 0) and (0, 1), at t = 0 it is (0,
// 1) counterclockwise and (0, -1) clockwise. GetTanByParam takes its direction from here.
Vector2d EllipseArc2d::FirstDerivative(const double& t) const {
  const Vector2d d = Ellipse2d::FirstDerivative(t);
  return m_bSense ? d : -d;
}

// Reversing the direction changes the sign twice in a second derivative, so the sense plays no
// part.
Vector2d EllipseArc2d::SecondDerivative(const double& t) const { return Ellipse2d::SecondDerivative(t); }

// The angle comes from atan2 and can lie a whole turn away from the arc's range; GetLengthByPt
// brings it into the range before measuring.
double EllipseArc2d::GetParamByPt(const Point2d& pt) const {
  GE3D_ASSERT(IsOn(pt));
  return GetAngleOfPt(pt);
}

// On an arc from pi to 2 pi with axes (2, 0) and (0, 1), the point (0, -1) first gets -pi/2, which
// is outside the domain; it must become 3 pi/2 before the length from pi is taken.
double EllipseArc2d::GetLengthByPt(const Point2d& pt) const {
  double param = GetParamByPt(pt);
  if (!GetParamDomain().IsContain(param, BORDER_INCLUDE)) GetNormAngle(m_bSense, m_startAngle, m_endAngle, param);
  GE3D_ASSERT(IsContainParam(param, BORDER_INCLUDE));
  if (_Equal(param, m_startAngle)) return 0.0;
  return Ellipse2d::GetLength(m_bSense, m_startAngle, param);
}

UnitVector2d EllipseArc2d::GetTanByParam(const double& param) const { return UnitVector2d(FirstDerivative(param)); }

UnitVector2d EllipseArc2d::GetNormalByParam(const double& param) const {
  return UnitVector2d(SecondDerivative(param));
}

void EllipseArc2d::GetEndPt(std::vector<Point2d>& pts) const {
  pts = {GetPtByParam(m_startAngle), GetPtByParam(m_endAngle)};
}

// The middle is taken in the parameter, not in length: with axes (2, 0) and (0, 1) and the range 0
// to pi/2 it is (1.414, 0.707), and the half near the minor axis is the longer one.
void EllipseArc2d::GetMidPt(std::vector<Point2d>& pts) const {
  pts = {GetPtByParam((m_startAngle + m_endAngle) / 2.0)};
}

// Changes t only on success. For an arc from 3 pi/2 to 5 pi/2, t = 0 becomes 2 pi and is accepted;
// for an arc from 0 to pi/2, t = pi matches no turn, so the result is false and t stays as it was.
bool EllipseArc2d::ShiftIntoDomain(double& t) const {
  const ParamDomain domain = GetParamDomain();
  if (domain.IsContain(t, BORDER_INCLUDE)) return true;
  const double lo = domain.GetLower();
  // The turn that brings t to lo or just above it; one turn down when that lands within the tolerance of
  // lo from above a whole turn.
  double shifted = lo + GetNormAngleSub(t - lo);
  if (!domain.IsContain(shifted, BORDER_INCLUDE) && domain.IsContain(shifted - k2Pi, BORDER_INCLUDE))
    shifted -= k2Pi;
  if (!domain.IsContain(shifted, BORDER_INCLUDE)) return false;
  t = shifted;
  return true;
}

void EllipseArc2d::GetPerpPt(const Point2d& pt, std::vector<Point2d>& feet) const {
  feet.clear();
  PerpFuncT<Point2d, Curve2d> func(this, pt);
  // Newton's method may leave the range it started in. A root one turn off is still a foot on the
  // arc, so it is shifted before being judged; a root that fits no turn is dropped.
  for (double t : Solver1dVec(kSearchSegments, func, GetSearchDomain()).Execute()) {
    if (ShiftIntoDomain(t)) feet.push_back(GetPtByParam(t));
  }
}

void EllipseArc2d::GetTanPt(const Point2d& pt, std::vector<Point2d>& pts) const {
  TanFunc2d func(this, pt);
  const std::vector<Point2d> found = GetPtsByParams(Solver1dVec(kSearchSegments, func, GetSearchDomain()).Execute());
  // A closed arc covers the whole ellipse, so each tangent point belongs to it and the test by
  // IsOn is not needed.
  if (IsClosed()) {
    pts = found;
    return;
  }
  pts.clear();
  for (const Point2d& p : found) {
    if (IsOn(p)) pts.push_back(p);
  }
}

// The base search starts within the arc's range, but its roots can end up beyond the arc's ends,
// so each point is tested again with IsOn.
void EllipseArc2d::GetIntPt(const Curve2d* ptrOther, std::vector<Point2d>& pts) const {
  GE3D_ASSERT(this != ptrOther);
  pts.clear();
  std::vector<Point2d> found;
  Ellipse2d::GetIntPt(ptrOther, found);
  for (const Point2d& p : found) {
    if (IsOn(p)) pts.push_back(p);
  }
  RemoveDuplicatePts(pts);
}

double EllipseArc2d::GetDistanceToRay(const Ray2d& ray, NEARFAR nf) const {
  return _GetDistanceToRayT<Curve2d, Ray2d, Point2d>(*this, ray, nf);
}

// The base test runs first because GetAngleOfPt also returns an angle for points away from the
// ellipse, which alone would prove nothing.
bool EllipseArc2d::IsOn(const Point2d& pt) const {
  if (!Ellipse2d::IsOn(pt)) return false;
  if (IsClosed()) return true;
  // The point's parameter, whichever way B lies from A, must fall in the arc's range.
  double t = GetAngleOfPt(pt);
  return ShiftIntoDomain(t);
}

// An open arc encloses no area, so the answer is false in both modes; the overload for curves
// asserts closure instead.
bool EllipseArc2d::IsContain(const Point2d& pt, const int& mode) const {
  return IsClosed() ? Ellipse2d::IsContain(pt, mode) : false;
}

bool EllipseArc2d::IsContain(const Curve2d* other, const int& mode) const {
  GE3D_ASSERT(IsClosed());
  return GE3D::IsContain(other, this, mode);
}

std::vector<Curve2d*> EllipseArc2d::Split(const double& /*param*/) const {
  GE3D_ASSERT_FALSE();
  return {};
}

std::vector<Point2d> EllipseArc2d::GetQuadPts() const { return Ellipse2d::GetQuadPts(); }

}  // namespace GE3D
