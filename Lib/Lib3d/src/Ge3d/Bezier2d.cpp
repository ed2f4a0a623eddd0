// The cubic Bezier curve: evaluation, length by integration, feet, tangent points and intersections by the
// solver, containment, transformation, dump and archive.
#include "Lib3d/Ge3d/Bezier2d.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Circle2d.h"
#include "Lib3d/Ge3d/Common.h"
#include "Lib3d/Ge3d/CompositeCurve2d.h"
#include "Lib3d/Ge3d/CurveContain.h"
#include "Lib3d/Ge3d/CurveSolverFunc.h"
#include "Lib3d/Ge3d/Ellipse2d.h"
#include "Lib3d/Ge3d/Line2d.h"
#include "Lib3d/Ge3d/LineSegments2d.h"
#include "Lib3d/Ge3d/LocalPlacement2d.h"
#include "Lib3d/Ge3d/Ray2d.h"
#include "Lib3d/Ge3d/Rect2d.h"
#include "Lib3d/Ge3d/Serialize.h"
#include "Lib3d/Ge3d/Solver1d.h"
#include "Lib3d/Ge3d/SolverFunc.h"
#include "Lib3d/Ge3d/StepData.h"
#include "Lib3d/Util/GDebug.h"

namespace GE3D {

namespace {

// Feet and tangent points start Newton's method at 13 parameters; parameters by length and intersections
// at 5.
constexpr std::uint64_t kSearchSegments = 12;
constexpr std::uint64_t kCoarseSegments = 4;
// Handed to the integration for every range, short or long, so the effort of one length does not
// depend on how much of the curve is measured.
constexpr std::uint64_t kLengthPanels = 20;

}  // namespace

// The speed of the curve at t, whose integral over t is the arc length. With control points at x =
// 0, 1, 2, 3 on a line the speed is 3 everywhere, and the length from 0 to 1 is 3.
double LengthOfBezier::GetValue(const double& t) { return m_curve->FirstDerivative(t).length(); }

Bezier2d::Bezier2d(const std::vector<Point2d>& pts) : m_pts(pts) { GE3D_ASSERT(SanityCheck(m_pts)); }

// The point list starts empty and is filled by Serialize, so the archive must be open for reading.
Bezier2d::Bezier2d(CArchive& ar) {
  GE3D_ASSERT(!ar.IsStoring());
  Serialize(ar);
}

// Exactly four points, each apart from the next by at least the point tolerance. At the ends the
// first derivative is 3 (P1 - P0) and 3 (P3 - P2), so coinciding neighbours there would leave no
// tangent direction. The first and last point are not compared: they may coincide, which makes a
// closed curve.
bool Bezier2d::SanityCheck(const std::vector<Point2d>& pts) {
  if (pts.size() != 4) return false;
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    if (pts[i].distanceTo(pts[i + 1]) < GTOL::kDefault.GetPtTol()) return false;
  }
  return true;
}

CString Bezier2d::Debug() const { return UTIL_DEBUG::GDEBUG::PolylineStr(m_pts); }

void Bezier2d::Serialize(CArchive& ar) {
  // Stands before the points in both directions; writing and reading must keep the same order, or
  // the points would be read from the wrong place.
  SerializeInt(ar, 0);
  if (ar.IsStoring()) {
    SerializePts(ar, m_pts);
    return;
  }
  // Every operation reads the four points by position: a body with another count is refused here rather
  // than read past the list later.
  std::vector<Point2d> pts;
  SerializePts(ar, pts);
  GE3D_ASSERT(pts.size() == 4);
  // Assigned last, so a read that throws part-way leaves the former points in place.
  m_pts = std::move(pts);
}

PSET::PropertySet* Bezier2d::GetPset() const {
  GE3D_ASSERT_FALSE();
  return nullptr;
}

// Compares the control points by position, so the same shape run backwards is not equal. A null
// pointer or another class fails the cast and gives false.
bool Bezier2d::isEqualTo(const Entity* other) const {
  const auto* bezier = dynamic_cast<const Bezier2d*>(other);
  if (!bezier || bezier->m_pts.size() != m_pts.size()) return false;
  for (std::size_t i = 0; i < m_pts.size(); ++i) {
    // Written as a negated "less than" so that a NaN distance counts as different.
    if (!(m_pts[i].distanceTo(bezier->m_pts[i]) < GTOL::kDefault.GetPtTol())) return false;
  }
  return true;
}

ParamDomain Bezier2d::GetParamDomain() const { return ParamDomain(0.0, 1.0, true); }

// Solves length(0, t) = len for t, as a cubic has no closed formula for this. Each evaluation of
// the function runs a whole integration. The length never falls as t grows, so the first root
// serves; a negative length, or one clearly beyond the curve's own, has no root and ends in the
// assertion. With control points at x = 0, 1, 2, 3 on a line, a length of 1.5 gives t = 0.5.
double Bezier2d::GetParamByLength(const double& len) const {
  class ParamByLength : public Solver1d::func {
   public:
    ParamByLength(const Bezier2d* curve, double s) : m_curve(curve), m_s(s) {}
    double GetValue(const double& t) override { return m_curve->GetLength(0.0, t) - m_s; }

    const Bezier2d* m_curve;
    double m_s;
  };
  ParamByLength func(this, len);
  const std::vector<double> params = Solver1dVec(kCoarseSegments, func, GetParamDomain()).Execute();
  GE3D_ASSERT(params.size() > 0);
  return params.front();
}

std::vector<double> Bezier2d::GetParamSegments(const ParamDomain& paramDomain) const {
  GE3D_ASSERT(GetParamDomain().IsContain(paramDomain, BORDER_INCLUDE));
  // Dividing by the whole length turns a step along the curve into a step of the parameter: a step
  // of 1 on a curve 20 long becomes 0.05. The steps are measured in t, so the points lie closer
  // together where the curve is slow.
  return paramDomain.GetParamSegments(StepData::kDefault.m_stepLength / GetLength());
}

double Bezier2d::GetLength(double a, double b) const {
  LengthOfBezier speed(this);
  Integral integral(speed);
  double value = 0.0;
  const int state = integral.Execute(a, b, value, kLengthPanels);
  GE3D_ASSERT(state == Integral::STATE_OK);
  return value;
}

bool Bezier2d::IsClosed() const { return m_pts[0].distanceTo(m_pts[3]) < GTOL::kDefault.GetPtTol(); }

// The new curve at t is the old one at 1 - t, and the domain stays 0 to 1. Parameters taken before
// the call must be converted: 0.25 becomes 0.75.
void Bezier2d::Reverse() { std::reverse(m_pts.begin(), m_pts.end()); }

double Bezier2d::GetCurvature(const double& t) const { return GetCurvatureSub(t); }

// The three edges of the control polygon, weighted; at t = 0.5 the weights are 0.75, 1.5 and 0.75.
Vector2d Bezier2d::FirstDerivative(const double& t) const {
  const double u = 1.0 - t;
  return (m_pts[1] - m_pts[0]) * (3.0 * u * u) + (m_pts[2] - m_pts[1]) * (6.0 * u * t) +
         (m_pts[3] - m_pts[2]) * (3.0 * t * t);
}

Vector2d Bezier2d::SecondDerivative(const double& t) const {
  GE3D_ASSERT(IsContainParam(t, BORDER_INCLUDE));
  const Vector2d first = (m_pts[0] - m_pts[1]) + (m_pts[2] - m_pts[1]);   // P0 - 2 P1 + P2
  const Vector2d second = (m_pts[1] - m_pts[2]) + (m_pts[3] - m_pts[2]);  // P1 - 2 P2 + P3
  return first * (6.0 * (1.0 - t)) + second * (6.0 * t);
}

Curve2d* Bezier2d::CreateSubCurve(const ParamDomain& /*paramInterval*/) const {
  GE3D_ASSERT_FALSE();
  return nullptr;
}

// Shared by GetPerpPt and GetParamByPt. The condition for a foot is of fifth degree in t, so one
// point can have up to five feet.
std::vector<double> Bezier2d::GetPerpParams(const Point2d& pt) const {
  PerpFuncT<Point2d, Curve2d> func(this, pt);
  return Solver1dVec(kSearchSegments, func, GetParamDomain()).Execute();
}

// A point on the curve is its own foot at distance zero, so its parameter is among the feet; the
// tolerance drops the others. The point must lie on the curve, or the loop ends in the assertion.
// Where the curve crosses itself, the first match in the solver's order is returned.
double Bezier2d::GetParamByPt(const Point2d& pt) const {
  for (double t : GetPerpParams(pt)) {
    if (GetPtByParam(t).distanceTo(pt) < GTOL::kDefault.GetPtTol()) return t;
  }
  GE3D_ASSERT_FALSE();
  return 0.0;
}

double Bezier2d::GetLengthByPt(const Point2d& pt) const { return GetLength(0.0, GetParamByPt(pt)); }

Point2d Bezier2d::GetPtByParam(const double& param) const {
  const double t = param;
  const double u = 1.0 - t;
  // The four weights add up to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125. At t = 0 and
  // t = 1 only the first or the last point counts, which is why IsClosed can compare those two
  // directly.
  const double b0 = PowN(u, 3);
  const double b1 = 3.0 * PowN(u, 2) * t;
  const double b2 = 3.0 * u * PowN(t, 2);
  const double b3 = PowN(t, 3);
  return Point2d(b0 * m_pts[0].x + b1 * m_pts[1].x + b2 * m_pts[2].x + b3 * m_pts[3].x,
                 b0 * m_pts[0].y + b1 * m_pts[1].y + b2 * m_pts[2].y + b3 * m_pts[3].y);
}

UnitVector2d Bezier2d::GetTanByParam(const double& param) const { return UnitVector2d(FirstDerivative(param)); }

UnitVector2d Bezier2d::GetNormalByParam(const double& param) const { return UnitVector2d(SecondDerivative(param)); }

std::vector<Point2d> Bezier2d::GetVectorizedPt(const std::vector<double>& params) const {
  return GetPtsByParams(params);
}

std::vector<Point2d> Bezier2d::GetVectorizedPt() const { return GetPtsByParams(GetParamSegments(GetParamDomain())); }

void Bezier2d::GetEndPt(std::vector<Point2d>& pts) const { pts = {GetPtByParam(0.0), GetPtByParam(1.0)}; }

// Halfway in the parameter, which is halfway along the length only if the speed is symmetric about
// it.
void Bezier2d::GetMidPt(std::vector<Point2d>& pts) const { pts = {GetPtByParam(0.5)}; }

void Bezier2d::GetPerpPt(const Point2d& pt, std::vector<Point2d>& feet) const {
  feet = GetPtsByParams(GetPerpParams(pt));
}

void Bezier2d::GetTanPt(const Point2d& pt, std::vector<Point2d>& pts) const {
  TanFunc2d func(this, pt);
  pts = GetPtsByParams(Solver1dVec(kSearchSegments, func, GetParamDomain()).Execute());
}

void Bezier2d::GetIntPtSub(const Ray2d& ray, std::vector<Point2d>& pts) const {
  // M maps the frame in which the ray starts at the origin and runs along +y onto the plane.
  const Point2d o = ray.m_pt;
  const UnitVector2d d = ray.m_dir;
  Matrix2d m;
  // The columns are the images of the frame's axes: y goes to d, x to d turned clockwise by a
  // right angle. The determinant is d.x² + d.y² = 1, a pure turn. For d = (1, 0) the frame point
  // (0, 5) lands at o + (5, 0).
  m.entry[0][0] = d.y;
  m.entry[1][0] = -d.x;
  m.entry[0][1] = d.x;
  m.entry[1][1] = d.y;
  m.entry[0][2] = o.x;
  m.entry[1][2] = o.y;
  // The method is const, so a copy is moved and this curve keeps its points.
  std::unique_ptr<Bezier2d> moved(Copy());
  moved->transformBy(m.inverse());

  // In that frame the ray's line is the y axis: the roots of the copy's x coordinate.
  class BezierRayInt : public Solver1d::func {
   public:
    explicit BezierRayInt(const Bezier2d* curve) : m_curve(curve) {}
    double GetValue(const double& t) override { return m_curve->GetPtByParam(t).x; }

    const Bezier2d* m_curve;
  };
  BezierRayInt func(moved.get());
  pts = moved->GetPtsByParams(Solver1dVec(kCoarseSegments, func, GetParamDomain()).Execute());
  // The roots were evaluated on the moved copy; without this step the caller would get points in
  // the ray's frame.
  for (Point2d& pt : pts) pt.transformBy(m);
}

// Looks for parameters at which the distance to the other curve is zero. The distance touches zero
// without changing sign, so a solver that relies on a sign change would miss these roots.
void Bezier2d::GetIntPtSub(const Curve2d& other, std::vector<Point2d>& pts) const {
  class BezierInt : public Solver1d::func {
   public:
    BezierInt(const Bezier2d* curve, const Curve2d* other) : m_curve(curve), m_other(other) {}
    double GetValue(const double& t) override { return m_other->GetDistanceTo(m_curve->GetPtByParam(t)); }

    const Bezier2d* m_curve;
    const Curve2d* m_other;
  };
  BezierInt func(this, &other);
  pts = GetPtsByParams(Solver1dVec(kCoarseSegments, func, GetParamDomain()).Execute());
}

void Bezier2d::GetIntPt(const Curve2d* ptrOther, std::vector<Point2d>& pts) const {
  GE3D_ASSERT(this != ptrOther);
  pts.clear();
  // The list is already cleared, so this return means no intersection, and no solver runs.
  if (IsExtentApart(ptrOther)) return;
  // The partner classes in a fixed order, a derived class before its base.
  if (const auto* line = dynamic_cast<const Line2d*>(ptrOther)) {
    const Ray2d ray(line->m_pt1, UnitVector2d(line->m_pt2 - line->m_pt1));
    std::vector<Point2d> onLine;
    GetIntPtSub(ray, onLine);
    for (const Point2d& pt : onLine) {
      // The solver worked on the endless line through both points; hits beyond the segment's ends
      // are dropped here.
      if (line->IsOn(pt)) pts.push_back(pt);
    }
  } else if (const auto* ray = dynamic_cast<const Ray2d*>(ptrOther)) {
    // A ray stands for its whole line here.
    std::unique_ptr<Ray2d> copy(ray->Copy());
    GetIntPtSub(*copy, pts);
  } else if (const auto* rect = dynamic_cast<const Rect2d*>(ptrOther)) {
    rect->GetIntPt(this, pts);
  } else if (dynamic_cast<const LineSegments2d*>(ptrOther) || dynamic_cast<const CompositeCurve2d*>(ptrOther)) {
    // The partner does the work with this curve as its argument. Its GetIntPt must not pass the
    // same pair back, or the two would call each other without end.
    ptrOther->GetIntPt(this, pts);
  } else if (dynamic_cast<const Circle2d*>(ptrOther) || dynamic_cast<const Ellipse2d*>(ptrOther) ||
             dynamic_cast<const Bezier2d*>(ptrOther)) {
    // An Arc2d also arrives here through its base Circle2d; its own GetDistanceTo measures to the
    // arc and its ends, so hits on the rest of the circle do not count.
    GetIntPtSub(*ptrOther, pts);
  } else {
    GE3D_ASSERT_FALSE();
  }
}

double Bezier2d::GetDistanceToRay(const Ray2d& ray, NEARFAR nf) const {
  return _GetDistanceToRayT<Curve2d, Ray2d, Point2d>(*this, ray, nf);
}

bool Bezier2d::IsOn(const Point2d& pt) const {
  std::vector<Point2d> feet;
  GetPerpPt(pt, feet);
  return std::any_of(feet.begin(), feet.end(),
                     [&](const Point2d& foot) { return foot.distanceTo(pt) < GTOL::kDefault.GetPtTol(); });
}

bool Bezier2d::IsContain(const Point2d& pt, const int& mode) const { return IsContainByPoly(this, pt, mode); }

// The qualifier is needed because the member of the same name hides the free function. The order
// is the contained curve first, then this one as the container.
bool Bezier2d::IsContain(const Curve2d* other, const int& mode) const { return GE3D::IsContain(other, this, mode); }

// Moving the control points moves every point of the curve alike and keeps its parameter, which
// GetIntPtSub relies on for its copy.
void Bezier2d::transformBy(const Matrix2d& mat2d) {
  GE3D_ASSERT(LocalPlacement2d::SanityCheck(mat2d));
  for (Point2d& pt : m_pts) pt.transformBy(mat2d);
}

void Bezier2d::OffSet(const double& /*dist*/, const bool& /*side*/) { GE3D_ASSERT_FALSE(); }

// The curve stays within the hull of its control points, so this box holds it but can be larger:
// for (0,0), (0,4), (4,4), (4,0) the box reaches y = 4, the curve only 3.
Extent2d Bezier2d::GetExtent() const { return Extent2d(m_pts); }

std::vector<Curve2d*> Bezier2d::Split(const double& /*param*/) const {
  GE3D_ASSERT_FALSE();
  return {};
}

}  // namespace GE3D
