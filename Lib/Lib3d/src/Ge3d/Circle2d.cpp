// The planar full circle: evaluation, parameters, feet, tangent points, containment, transformation, dump,
// archive and property set.
#include "Lib3d/Ge3d/Circle2d.h"

#include <algorithm>
#include <cmath>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Angle.h"
#include "Lib3d/Ge3d/Arc2d.h"
#include "Lib3d/Ge3d/Common.h"
#include "Lib3d/Ge3d/CurveContain.h"
#include "Lib3d/Ge3d/GeomFunctions.h"
#include "Lib3d/Ge3d/Line2d.h"
#include "Lib3d/Ge3d/LocalPlacement2d.h"
#include "Lib3d/Ge3d/Ray2d.h"
#include "Lib3d/Ge3d/Serialize.h"
#include "Lib3d/Ge3d/StepData.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Pset/PropertySet.h"

namespace GE3D {

// Models a full circle as a centre and a radius, with the angle in radians, counterclockwise from
// the x axis over 0 to 2 pi, as its parameter. Points, derivatives, tangents and normals all
// follow from that angle. A full circle cannot describe a piece of itself, so cutting, splitting
// and polygon building go through a temporary or new arc. Intersections are dispatched on the
// other curve's type, and the distance to a ray is built on them.
Circle2d::Circle2d(CArchive& ar) : m_pt(), m_rad(0.0) {
  GE3D_ASSERT(!ar.IsStoring());
  Serialize(ar);
}

// A radius exactly at the point tolerance passes. The lower bound matters because curvature and
// the angle step divide by the radius.
bool Circle2d::SanityCheck(const Point2d& pt, const double& rad) {
  if (pt.IsNan() || Common::IsNan(rad)) return false;
  return !(rad < GTOL::kDefault.GetPtTol());
}

CString Circle2d::Debug() const {
  CString text;
  text.Format(L"Circle2d[%d] start\n%sr=%f\n", GetDebugId(this), GetIndentStr(1), m_rad);
  text += GetIndentStr(1) + m_pt.ToStr(4) + L"\n";
  return text;
}

// The archive constructor loads through this same routine, so the order of integer, centre and
// radius is the stored layout and must stay alike for both directions.
void Circle2d::Serialize(CArchive& ar) {
  SerializeInt(ar, 0);
  m_pt.Serialize(ar);
  SerializeDouble(ar, m_rad);
}

PSET::PropertySet* Circle2d::GetPset() const {
  return new PSET::PropertySet(nullptr, GetPsetName<Circle2d>(),
                               {Curve2d::GetPset(), m_pt.GetPset(), new PSET::PropertyReal(nullptr, L"rad", m_rad)});
}

bool Circle2d::isEqualTo(const Entity* other) const {
  const auto* circle = dynamic_cast<const Circle2d*>(other);
  if (!circle) return false;
  return m_pt.isEqualTo(circle->m_pt) && _Equal(m_rad, circle->m_rad);
}

ParamDomain Circle2d::GetParamDomain() const { return ParamDomain(0.0, k2Pi, true); }

std::vector<double> Circle2d::GetParamSegments(const ParamDomain& paramDomain) const {
  GE3D_ASSERT(GetParamDomain().IsContain(paramDomain, BORDER_INCLUDE));
  // One angle step spans about one step length of arc.
  return paramDomain.GetParamSegments(StepData::kDefault.m_stepLength / m_rad);
}

double Circle2d::GetLength() const { return k2Pi * m_rad; }

double Circle2d::GetCurvature(const double& t) const {
  GE3D_ASSERT(IsContainParam(t, BORDER_INCLUDE));
  return 1.0 / m_rad;
}

// The derivative is taken by angle, so its length is the radius and not 1; at t = 0 it is (0,
// radius).
Vector2d Circle2d::FirstDerivative(const double& t) const {
  GE3D_ASSERT(IsContainParam(t, BORDER_INCLUDE));
  return Vector2d(-m_rad * std::sin(t), m_rad * std::cos(t));
}

Vector2d Circle2d::SecondDerivative(const double& t) const {
  GE3D_ASSERT(IsContainParam(t, BORDER_INCLUDE));
  return Vector2d(-m_rad * std::cos(t), -m_rad * std::sin(t));
}

Curve2d* Circle2d::CreateSubCurve(const ParamDomain& paramInterval) const {
  return Arc2d(m_pt, m_rad, 0.0, k2Pi, true).CreateSubCurve(paramInterval);
}

// The point must already lie on the circle. About the origin with radius 5, the point (0, 5) gives
// pi / 2.
double Circle2d::GetParamByPt(const Point2d& pt) const {
  GE3D_ASSERT(IsOn(pt));
  return GetAngle(pt - m_pt, ANGLE_RANGE_0_2PI);
}

// No range check here, unlike the tangent and the normal: sine and cosine repeat, so an angle past
// 2 pi lands on the same circle.
Point2d Circle2d::GetPtByParam(const double& param) const {
  return Point2d(m_pt.x + m_rad * std::cos(param), m_pt.y + m_rad * std::sin(param));
}

UnitVector2d Circle2d::GetTanByParam(const double& param) const {
  GE3D_ASSERT(IsContainParam(param, BORDER_INCLUDE));
  return UnitVector2d(-std::sin(param), std::cos(param));
}

// The normal points inwards to the centre, a quarter turn counterclockwise from the tangent.
UnitVector2d Circle2d::GetNormalByParam(const double& param) const {
  GE3D_ASSERT(IsContainParam(param, BORDER_INCLUDE));
  return UnitVector2d(-std::cos(param), -std::sin(param));
}

std::vector<Point2d> Circle2d::GetVectorizedPt(const std::vector<double>& params) const {
  return GetPtsByParams(params);
}

std::vector<Point2d> Circle2d::GetVectorizedPt() const {
  // Through the full arc, so that circle and arc step their polygons alike.
  return Arc2d(m_pt, m_rad, 0.0, k2Pi, true).GetVectorizedPt();
}

void Circle2d::GetPerpPt(const Point2d& pt, std::vector<Point2d>& feet) const {
  feet.clear();
  const Vector2d v = pt - m_pt;
  // From the centre no direction is preferred, and normalizing a vector of no length would be
  // meaningless, so the list stays empty.
  if (v.length() < GTOL::kDefault.GetPtTol()) return;
  const Vector2d u = v.normalized();
  // The foot on the point's own side comes first, the opposite one second: for radius 5 about the
  // origin, (8, 0) gives (5, 0) and then (-5, 0).
  feet.push_back(m_pt + u * m_rad);
  feet.push_back(m_pt - u * m_rad);
}

void Circle2d::GetTanPt(const Point2d& pt, std::vector<Point2d>& pts) const {
  pts.clear();
  const double d = pt.distanceTo(m_pt);
  // Points inside or on the circle give no tangent points. The return also keeps the square root's
  // argument positive and the divisor below away from zero.
  if (m_rad >= d) return;
  const double h = std::sqrt(d * d - m_rad * m_rad);
  // Law of cosines in the right triangle of centre, touch point and pt: theta is the angle at the
  // centre. With radius 3 and d = 5, h is 4 and the cosine is -18 / -30 = 0.6, so from (5, 0) the
  // touch points about the origin are (1.8, 2.4) and (1.8, -2.4).
  const double theta = std::acos((h * h - d * d - m_rad * m_rad) / (-2.0 * d * m_rad));
  const Vector2d u = (pt - m_pt).normalized();
  for (const double angle : {theta, -theta}) {
    Vector3d r(u.x, u.y, 0.0);
    r.rotateBy(angle, Vector3d::kZAxis);
    pts.push_back(m_pt + Vector2d(r.x, r.y) * m_rad);
  }
}

void Circle2d::GetIntPt(const Curve2d* ptrOther, std::vector<Point2d>& pts) const {
  GE3D_ASSERT(this != ptrOther);
  pts.clear();
  // Curves whose extents lie apart cannot meet, which spares the work by type below.
  if (IsExtentApart(ptrOther)) return;
  Point2d p1;
  Point2d p2;
  if (const auto* line = dynamic_cast<const Line2d*>(ptrOther)) {
    const int count = GetIntPtCircleAndLine(false, *this, *line, p1, p2);
    if (count > 0) pts.push_back(p1);
    if (count > 1) pts.push_back(p2);
    return;
  }
  switch (ptrOther->GetType()) {
    // Classes that compute their pair with a circle themselves.
    case TypeRay2d:
    case TypeRect2d:
    case TypeEllipseArc2d:
    case TypeEllipse2d:
    case TypeLineSegments2d:
    case TypeCompositeCurve2d:
    case TypeBezier2d:
      // The roles are swapped here, so these classes must settle a circle themselves; handing the
      // pair back would recurse without end.
      ptrOther->GetIntPt(this, pts);
      return;
    default:
      break;
  }
  if (const auto* other = dynamic_cast<const Circle2d*>(ptrOther)) {
    const int count = GetIntPtCircleAndCircle(*this, *other, p1, p2);
    // The hits are computed for the whole circle, so for an arc those outside its span are
    // dropped.
    const auto* arc = dynamic_cast<const Arc2d*>(other);
    if (count > 0 && (!arc || arc->IsOn(p1))) pts.push_back(p1);
    if (count > 1 && (!arc || arc->IsOn(p2))) pts.push_back(p2);
    return;
  }
  GE3D_ASSERT_FALSE();
}

double Circle2d::GetDistanceToRay(const Ray2d& ray, NEARFAR nf) const {
  std::vector<Point2d> ptInts;
  GetIntPt(&ray, ptInts);
  if (!ptInts.empty()) return 0.0;
  // The ray's line misses the circle: the nearest and farthest points lie on the perpendicular from the
  // centre, where the line through the centre towards the foot cuts the circle.
  std::vector<Point2d> feet;
  ray.GetPerpPt(m_pt, feet);
  const Point2d foot = feet.at(0);
  const Ray2d towardsFoot(m_pt, UnitVector2d(foot - m_pt));
  towardsFoot.GetIntPt(this, ptInts);
  // Both crossings are needed, also the one behind the centre, so the ray has to act as a full
  // line here. With radius 3 and the foot 5 from the centre, the distances are 2 and 8.
  GE3D_ASSERT(ptInts.size() == 2);
  const double d1 = foot.distanceTo(ptInts[0]);
  const double d2 = foot.distanceTo(ptInts[1]);
  if (nf == NEARFAR_NEAR) return std::min(d1, d2);
  if (nf == NEARFAR_FAR) return std::max(d1, d2);
  GE3D_ASSERT_FALSE();
  return 0.0;
}

double Circle2d::GetDistanceTo(const Point2d& pt) const {
  // Every point of the circle lies at the radius from its centre. (The feet have no direction there, and a
  // full circle has no end points, so the shared routine would find nothing to measure: a pick ray along a
  // cylinder's axis asks exactly this.)
  if (pt.distanceTo(m_pt) < GTOL::kDefault.GetPtTol()) return m_rad;
  return Curve2d::GetDistanceTo(pt);
}

bool Circle2d::IsOn(const Point2d& pt) const {
  return std::fabs(pt.distanceTo(m_pt) - m_rad) < GTOL::kDefault.GetPtTol();
}

bool Circle2d::IsContain(const Point2d& pt, const int& mode) const {
  const double d = pt.distanceTo(m_pt);
  // The centre counts as inside whatever the mode, before the border is looked at.
  if (d < GTOL::kDefault.GetPtTol()) return true;
  // The border band is the scale tolerance, narrower than the point tolerance of IsOn.
  if (_Equal(d, 0.0) || _Equal(d, m_rad)) return mode == BORDER_INCLUDE;
  return d <= m_rad;
}

bool Circle2d::IsContain(const Curve2d* other, const int& mode) const { return GE3D::IsContain(other, this, mode); }

// Only the centre moves. Parameters still start on the x axis afterwards, so after a rotation the
// same parameter names another point than the one carried along.
void Circle2d::transformBy(const Matrix2d& mat2d) {
  GE3D_ASSERT(LocalPlacement2d::SanityCheck(mat2d));
  m_pt.transformBy(mat2d);
}

// With side true the circle shrinks, otherwise it grows: radius 5 and distance 2 give 3 or 7.
void Circle2d::OffSet(const double& dist, const bool& side) { m_rad = side ? m_rad - dist : m_rad + dist; }

// The four quadrant points hold the extremes in x and y, so their box is the circle's box.
Extent2d Circle2d::GetExtent() const { return Extent2d(GetQuadPts()); }

// One cut opens a closed curve without dividing it, so the result is a single new arc that starts
// and ends at param.
std::vector<Curve2d*> Circle2d::Split(const double& param) const {
  return {new Arc2d(m_pt, m_rad, param, param + k2Pi, true)};
}

std::vector<Point2d> Circle2d::GetQuadPts() const {
  return {Point2d(m_pt.x + m_rad, m_pt.y), Point2d(m_pt.x, m_pt.y + m_rad), Point2d(m_pt.x - m_rad, m_pt.y),
          Point2d(m_pt.x, m_pt.y - m_rad)};
}

}  // namespace GE3D
