// The full ellipse in the plane: evaluation, length by integration, feet, tangent points and
// intersections by the solver, containment, transformation, dump, archive and property set.
#include "Lib3d/Ge3d/Ellipse2d.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Angle.h"
#include "Lib3d/Ge3d/Bezier2d.h"
#include "Lib3d/Ge3d/Circle2d.h"
#include "Lib3d/Ge3d/CompositeCurve2d.h"
#include "Lib3d/Ge3d/CurveContain.h"
#include "Lib3d/Ge3d/CurveSolverFunc.h"
#include "Lib3d/Ge3d/EllipseArc2d.h"
#include "Lib3d/Ge3d/Line2d.h"
#include "Lib3d/Ge3d/LineSegments2d.h"
#include "Lib3d/Ge3d/LocalPlacement2d.h"
#include "Lib3d/Ge3d/PlanerCurve3d.h"
#include "Lib3d/Ge3d/PointList.h"
#include "Lib3d/Ge3d/Ray2d.h"
#include "Lib3d/Ge3d/Rect2d.h"
#include "Lib3d/Ge3d/Serialize.h"
#include "Lib3d/Ge3d/Solver1d.h"
#include "Lib3d/Ge3d/SolverFunc.h"
#include "Lib3d/Ge3d/StepData.h"
#include "Lib3d/Pset/PropertySet.h"

namespace GE3D {

namespace {

// Feet, tangent points and intersections start Newton's method at 13 parameters over the domain.
constexpr std::uint64_t kSearchSegments = 12;
// Simpson panels of a length.
constexpr std::uint64_t kLengthPanels = 20;

// The full elliptical arc through which the ellipse answers its parameter and length questions.
EllipseArc2d FullArc(const Ellipse2d& e) {
  // The range 0 to 2 pi starts at the end of the major axis and runs through the end of the minor
  // axis, so lengths measured through this arc count from m_Org + m_AxisMajor.
  return EllipseArc2d(e.m_Org, e.m_AxisMajor, e.m_AxisMinor, 0.0, k2Pi, true);
}

}  // namespace

// The speed of the point at t, which is the integrand of a length: the expression equals sqrt(a^2
// sin^2 t + b^2 cos^2 t). For a = 2 and b = 1 it gives 1 at t = 0 and 2 at t = pi/2. m_b must not
// be zero, but either half-axis may be the longer one, since the root stays real.
double LengthOfEllipse2d::GetValue(const double& t) {
  const double s = std::sin(t);
  return m_b * std::sqrt(1.0 + (m_a * m_a - m_b * m_b) * s * s / (m_b * m_b));
}

Ellipse2d::Ellipse2d(const Point2d& Org, const Vector2d& AxisMajor, const Vector2d& AxisMinor)
    : m_Org(Org), m_AxisMajor(AxisMajor), m_AxisMinor(AxisMinor) {
  GE3D_ASSERT(SanityCheck(Org, AxisMajor, AxisMinor));
}

Ellipse2d::Ellipse2d(CArchive& ar) : m_Org(), m_AxisMajor(), m_AxisMinor() {
  GE3D_ASSERT(!ar.IsStoring());
  Serialize(ar);
}

// The lengths are tested first, so the normalizing below gets no zero vector. The dot product of
// the unit axes is the cosine of their angle, which keeps the perpendicularity test independent of
// the ellipse's size. Which axis is longer is not tested.
bool Ellipse2d::SanityCheck(const Point2d& /*Org*/, const Vector2d& AxisMajor, const Vector2d& AxisMinor) {
  const double tol = GTOL::kDefault.GetPtTol();
  if (AxisMajor.length() < tol || AxisMinor.length() < tol) return false;
  Vector2d a = AxisMajor;
  Vector2d b = AxisMinor;
  a.normalize();
  b.normalize();
  return std::fabs(a.dotProduct(b)) < GTOL::kDefault.GetSclTol();
}

CString Ellipse2d::Debug() const {
  CString text;
  text.Format(L"Ellipse2d[%d] start\n%s", GetDebugId(this), GetIndentStr(1));
  CString values;
  // The missing separator before the last item is the dump's established form.
  values.Format(L"m_Org.x=%f, m_Org.y=%f, m_AxisMajor.x=%f, m_AxisMajor.y=%f, m_AxisMinor.x=%fm_AxisMinor.y=%f\n",
                m_Org.x, m_Org.y, m_AxisMajor.x, m_AxisMajor.y, m_AxisMinor.x, m_AxisMinor.y);
  return text + values;
}

// One sequence serves storing and loading, so the order of these calls is the archive format.
// EllipseArc2d::Serialize runs it first and appends its own fields.
void Ellipse2d::Serialize(CArchive& ar) {
  SerializeInt(ar, 0);
  m_Org.Serialize(ar);
  m_AxisMajor.Serialize(ar);
  m_AxisMinor.Serialize(ar);
}

PSET::PropertySet* Ellipse2d::GetPset() const {
  return new PSET::PropertySet(nullptr, GetPsetName<Ellipse2d>(),
                               {Curve2d::GetPset(), m_Org.GetPset(), m_AxisMajor.GetPset(), m_AxisMinor.GetPset()});
}

// The axes are compared as vectors: the same outline described by a negated or exchanged axis
// counts as different, because its parameters differ. A null other fails the cast and gives false.
bool Ellipse2d::isEqualTo(const Entity* other) const {
  const auto* ellipse = dynamic_cast<const Ellipse2d*>(other);
  if (!ellipse) return false;
  const double tol = GTOL::kDefault.GetPtTol();
  return m_Org.distanceTo(ellipse->m_Org) < tol && (m_AxisMajor - ellipse->m_AxisMajor).length() < tol &&
         (m_AxisMinor - ellipse->m_AxisMinor).length() < tol;
}

ParamDomain Ellipse2d::GetParamDomain() const { return ParamDomain(0.0, k2Pi, true); }

double Ellipse2d::GetParamByLength(const double& len) const { return FullArc(*this).GetParamByLength(len); }

std::vector<double> Ellipse2d::GetParamSegments(const ParamDomain& paramDomain) const {
  GE3D_ASSERT(GetParamDomain().IsContain(paramDomain, BORDER_INCLUDE));
  // One parameter step spans between one and (longer / shorter) step lengths of arc.
  const double shorter = std::min(m_AxisMajor.length(), m_AxisMinor.length());
  // With half-axes 4 and 1 and a step length of 0.1, the step in t is 0.1; it covers about 0.1 of
  // arc where the speed is 1 and about 0.4 where it is 4.
  return paramDomain.GetParamSegments(StepData::kDefault.m_stepLength / shorter);
}

double Ellipse2d::GetLength() const { return GetLength(true, 0.0, k2Pi); }

// The integral is always taken toward the end that lies ahead in the given sense, so a clockwise
// stretch also comes out positive: with sense false, t1 = pi and t2 = 0, it runs from 0 to pi.
double Ellipse2d::GetLength(bool sense, double t1, double t2) const {
  LengthOfEllipse2d speed(m_AxisMajor.length(), m_AxisMinor.length());
  Integral integral(speed);
  double value = 0.0;
  const int state =
      sense ? integral.Execute(t1, t2, value, kLengthPanels) : integral.Execute(t2, t1, value, kLengthPanels);
  GE3D_ASSERT(state == Integral::STATE_OK);
  return value;
}

void Ellipse2d::Reverse() { GE3D_ASSERT_FALSE(); }

// The curvature is ab / speed^3. For a = 2 and b = 1 it is 2 / 1 = 2 at the end of the major axis
// and 2 / 8 = 0.25 at the end of the minor axis.
double Ellipse2d::GetCurvature(const double& t) const {
  GE3D_ASSERT(IsContainParam(t, BORDER_INCLUDE));
  const double a = m_AxisMajor.length();
  const double b = m_AxisMinor.length();
  const double s = std::sin(t);
  const double c = std::cos(t);
  return a * b / std::pow(a * a * s * s + b * b * c * c, 1.5);
}

Vector2d Ellipse2d::FirstDerivative(const double& t) const {
  return m_AxisMajor * -std::sin(t) + m_AxisMinor * std::cos(t);
}

// This equals m_Org minus the point at t, so the vector aims at the centre and does not vanish on
// an ellipse that passed SanityCheck.
Vector2d Ellipse2d::SecondDerivative(const double& t) const {
  return m_AxisMajor * -std::cos(t) - m_AxisMinor * std::sin(t);
}

// GetParamDomain is virtual, so on an elliptical arc the range is checked against that arc. The
// piece keeps the sense of pd and is allocated with new; no pointer to it is kept here.
Curve2d* Ellipse2d::CreateSubCurve(const ParamDomain& pd) const {
  GE3D_ASSERT(GetParamDomain().IsContain(pd, BORDER_INCLUDE));
  return new EllipseArc2d(m_Org, m_AxisMajor, m_AxisMinor, pd.m_min, pd.m_max, pd.m_bSense);
}

double Ellipse2d::GetParamByPt(const Point2d& pt) const { return FullArc(*this).GetParamByPt(pt); }

double Ellipse2d::GetLengthByPt(const Point2d& pt) const { return FullArc(*this).GetLengthByPt(pt); }

// Takes a parameter outside the domain too, which lets callers evaluate roots that differ from the
// domain by whole turns.
Point2d Ellipse2d::GetPtByParam(const double& param) const {
  return m_Org + m_AxisMajor * std::cos(param) + m_AxisMinor * std::sin(param);
}

UnitVector2d Ellipse2d::GetTanByParam(const double& param) const {
  GE3D_ASSERT(IsContainParam(param, BORDER_INCLUDE));
  return UnitVector2d(FirstDerivative(param));
}

UnitVector2d Ellipse2d::GetNormalByParam(const double& param) const {
  GE3D_ASSERT(IsContainParam(param, BORDER_INCLUDE));
  return UnitVector2d(SecondDerivative(param));
}

std::vector<Point2d> Ellipse2d::GetVectorizedPt(const std::vector<double>& params) const {
  return GetPtsByParams(params);
}

std::vector<Point2d> Ellipse2d::GetVectorizedPt() const { return GetPtsByParams(GetParamSegments(GetParamDomain())); }

// The inverse of GetPtByParam: v is split into multiples of the two axes, each found by a dot
// product over the squared axis length, which relies on the axes being perpendicular. This is not
// the polar angle: with axes (2, 0) and (0, 1), the point (1.414, 0.707) gives 0.707 for both
// multiples and so pi/4, not about 0.46. The result lies between -pi and pi.
double Ellipse2d::GetAngleOfPt(const Point2d& pt) const {
  const Vector2d v = pt - m_Org;
  const double a2 = m_AxisMajor.dotProduct(m_AxisMajor);
  const double b2 = m_AxisMinor.dotProduct(m_AxisMinor);
  return std::atan2(v.dotProduct(m_AxisMinor) / b2, v.dotProduct(m_AxisMajor) / a2);
}

// Built from the virtual GetParamDomain, so an elliptical arc is searched over its own range; a
// clockwise arc from pi to 0 yields 0 to pi.
ParamDomain Ellipse2d::GetSearchDomain() const {
  const ParamDomain domain = GetParamDomain();
  return ParamDomain(domain.GetLower(), domain.GetUpper(), true);
}

// One point can have up to four feet, for example the four axis ends when pt is the centre of an
// ellipse with unequal axes, so a single start value would not find them all.
void Ellipse2d::GetPerpPt(const Point2d& pt, std::vector<Point2d>& feet) const {
  PerpFuncT<Point2d, Curve2d> func(this, pt);
  feet = GetPtsByParams(Solver1dVec(kSearchSegments, func, GetSearchDomain()).Execute());
}

void Ellipse2d::GetTanPt(const Point2d& pt, std::vector<Point2d>& pts) const {
  TanFunc2d func(this, pt);
  pts = GetPtsByParams(Solver1dVec(kSearchSegments, func, GetSearchDomain()).Execute());
}

void Ellipse2d::GetIntPt(const Curve2d* ptrOther, std::vector<Point2d>& pts) const {
  GE3D_ASSERT(this != ptrOther);
  pts.clear();
  if (IsExtentApart(ptrOther)) return;
  // Runs for this ellipse or for an elliptical arc: the searches cover the receiver's own angle range.
  const ParamDomain domain = GetSearchDomain();
  // The partner classes in a fixed order, a derived class before its base.
  if (const auto* line = dynamic_cast<const Line2d*>(ptrOther)) {
    line->GetIntPt(this, pts);
  } else if (const auto* ray = dynamic_cast<const Ray2d*>(ptrOther)) {
    CurveRayIntFuncT<Curve2d, Ray2d, Point2d> func(this, ray);
    std::vector<double> params;
    // Where the ray touches the ellipse without crossing it, the function reaches zero with zero
    // slope, so roots reported with a zero derivative are kept as well. Such a code alone does not
    // prove a meeting point, which is why ray->IsOn has the last word below.
    for (const auto& [code, root] : Solver1dVec(kSearchSegments, func, domain).ExecuteAll()) {
      if (code == Solver1d::kConverged || code == Solver1d::kZeroDerivative) params.push_back(root);
    }
    RemoveDuplicateParams(params);
    for (const Point2d& pt : GetPtsByParams(params)) {
      if (ray->IsOn(pt)) pts.push_back(pt);
    }
  } else if (const auto* rect = dynamic_cast<const Rect2d*>(ptrOther)) {
    rect->GetIntPt(this, pts);
  } else if (const auto* circle = dynamic_cast<const Circle2d*>(ptrOther)) {
    // The search runs along this curve and its parameters are turned into points here, so only the
    // partner's extent remains to be tested. The exact type decides: a full circle needs no test.
    CurveCircleIntFunc func(this, circle);
    for (const Point2d& pt : GetPtsByParams(Solver1dVec(kSearchSegments, func, domain).Execute())) {
      // A circular arc keeps only the points on itself.
      if (circle->GetType() == TypeCircle2d || circle->IsOn(pt)) pts.push_back(pt);
    }
  } else if (const auto* ellipse = dynamic_cast<const Ellipse2d*>(ptrOther)) {
    // The roots are parameters of this ellipse, not of the partner, since GetPtsByParams evaluates
    // them on this.
    CurveCurveIntFuncT<Curve2d> func(ellipse, this);
    for (const Point2d& pt : GetPtsByParams(Solver1dVec(kSearchSegments, func, domain).Execute())) {
      // An elliptical arc keeps only the points on itself.
      if (ellipse->GetType() == TypeEllipse2d || ellipse->IsOn(pt)) pts.push_back(pt);
    }
  } else if (dynamic_cast<const LineSegments2d*>(ptrOther) || dynamic_cast<const CompositeCurve2d*>(ptrOther) ||
             dynamic_cast<const Bezier2d*>(ptrOther)) {
    // Handed over: the polyline by its segments, the composite curve by its members, the Bezier curve by
    // its own solver.
    ptrOther->GetIntPt(this, pts);
  } else {
    GE3D_ASSERT_FALSE();
  }
  // The parameters 0 and 2 pi are different roots but the same point, and several start values can
  // lead to one crossing, so the duplicates are removed by position.
  RemoveDuplicatePts(pts);
}

double Ellipse2d::GetDistanceToRay(const Ray2d& ray, NEARFAR nf) const {
  return _GetDistanceToRayT<Curve2d, Ray2d, Point2d>(*this, ray, nf);
}

// A point on the curve is its own foot, so some foot must coincide with it. GetPerpPt is virtual:
// for an elliptical arc these are the feet on the arc alone.
bool Ellipse2d::IsOn(const Point2d& pt) const {
  std::vector<Point2d> feet;
  GetPerpPt(pt, feet);
  return std::any_of(feet.begin(), feet.end(),
                     [&](const Point2d& foot) { return foot.distanceTo(pt) < GTOL::kDefault.GetPtTol(); });
}

// A point is inside when the segment from the centre to it does not meet the ellipse. With
// half-axes 2 and 1, (1, 0) gives no crossing and is inside; (3, 0) gives one at (2, 0) and is
// outside. The border is settled first, because there the segment ends on the curve and the count
// would be unreliable.
bool Ellipse2d::IsContain(const Point2d& pt, const int& mode) const {
  if (IsOn(pt)) return mode == BORDER_INCLUDE;
  // At the centre the segment would have no length; the centre is inside in both modes.
  if (pt.distanceTo(m_Org) < GTOL::kDefault.GetPtTol()) return true;
  const Line2d fromCentre(m_Org, pt);
  std::vector<Point2d> ptInts;
  GetIntPt(&fromCentre, ptInts);
  GE3D_ASSERT(ptInts.size() == 0 || ptInts.size() == 1);
  return ptInts.empty();
}

bool Ellipse2d::IsContain(const Curve2d* other, const int& mode) const { return GE3D::IsContain(other, this, mode); }

void Ellipse2d::transformBy(const Matrix2d& mat2d) {
  GE3D_ASSERT(LocalPlacement2d::SanityCheck(mat2d));
  m_Org.transformBy(mat2d);
  // The axes are directions: the axis part of the matrix alone, without its translation.
  const auto& m = mat2d.entry;
  // The new vector is built from both old components before the assignment, so the second row does
  // not see an already changed x. Had the translation been included, a shift by (5, 0) would turn
  // the axis (2, 0) into (7, 0).
  const auto turn = [&](Vector2d& v) { v = Vector2d(m[0][0] * v.x + m[0][1] * v.y, m[1][0] * v.x + m[1][1] * v.y); };
  turn(m_AxisMajor);
  turn(m_AxisMinor);
}

void Ellipse2d::OffSet(const double& /*dist*/, const bool& /*side*/) { GE3D_ASSERT_FALSE(); }

// The extremes usually lie between the axis ends: for axes (4, 4) and (-3, 3) the half-width is
// sqrt(16 + 9) = 5, while the end of the major axis reaches only 4.
Extent2d Ellipse2d::GetExtent() const {
  // The extreme x of m_Org + cos t A + sin t B is m_Org.x +- sqrt(A.x^2 + B.x^2), and likewise for y.
  const double hx = std::hypot(m_AxisMajor.x, m_AxisMinor.x);
  const double hy = std::hypot(m_AxisMajor.y, m_AxisMinor.y);
  return Extent2d(std::vector<Point2d>{Point2d(m_Org.x - hx, m_Org.y - hy), Point2d(m_Org.x + hx, m_Org.y + hy)});
}

std::vector<Curve2d*> Ellipse2d::Split(const double& /*param*/) const {
  GE3D_ASSERT_FALSE();
  return {};
}

// The position and directions go into the placement and only the two lengths into the plane curve:
// axes (0, 0, 5) and (3, 0, 0) give a local ellipse with (5, 0) and (0, 3) and the plane normal
// (0, 1, 0). Parallel or zero axes leave no normal to normalize.
PlanerCurve3d* CreatePlanerEllipse(const Point3d& centre, const Vector3d& axisMajor, const Vector3d& axisMinor) {
  const Vector3d x = axisMajor.normalized();
  const Vector3d y = axisMinor.normalized();
  const Vector3d z = x.crossProduct(y).normalized();
  Matrix3d placement;
  placement.setToIdentity();
  placement.setCoordSystem(centre, x, y, z);
  auto* ellipse = new Ellipse2d(Point2d::kOrigin, Vector2d(axisMajor.length(), 0), Vector2d(0, axisMinor.length()));
  try {
    return new PlanerCurve3d(ellipse, placement, 1);
  } catch (...) {
    // A refused curve stays with its maker.
    delete ellipse;
    throw;
  }
}

// The points at the parameters 0, pi/2, pi and 3 pi/2, in that order.
std::vector<Point2d> Ellipse2d::GetQuadPts() const {
  return {m_Org + m_AxisMajor, m_Org + m_AxisMinor, m_Org - m_AxisMajor, m_Org - m_AxisMinor};
}

}  // namespace GE3D
