// The planar ray (its whole supporting line): evaluation, feet, the intersection table over the planar curve
// classes, distance to another ray, transformation, dump, archive and property set.
#include "Lib3d/Ge3d/Ray2d.h"

#include <cmath>
#include <memory>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Arc2d.h"
#include "Lib3d/Ge3d/Bezier2d.h"
#include "Lib3d/Ge3d/Circle2d.h"
#include "Lib3d/Ge3d/Common.h"
#include "Lib3d/Ge3d/CompositeCurve2d.h"
#include "Lib3d/Ge3d/Ellipse2d.h"
#include "Lib3d/Ge3d/GeomFunctions.h"
#include "Lib3d/Ge3d/Line2d.h"
#include "Lib3d/Ge3d/LineSegments2d.h"
#include "Lib3d/Ge3d/LocalPlacement2d.h"
#include "Lib3d/Ge3d/PointList.h"
#include "Lib3d/Ge3d/Ray3d.h"
#include "Lib3d/Ge3d/Rect2d.h"
#include "Lib3d/Ge3d/Serialize.h"
#include "Lib3d/Pset/PropertySet.h"

namespace GE3D {

bool Ray2d::SanityCheck(const Point2d& pt, const UnitVector2d& dir) {
  if (Common::IsNan(pt.x) || Common::IsNan(pt.y) || Common::IsNan(dir.x) || Common::IsNan(dir.y)) return false;
  return std::fabs(dir.length() - 1.0) < GTOL::kDefault.GetSclTol();
}

Ray2d::Ray2d(CArchive& ar) {
  GE3D_ASSERT(!ar.IsStoring());
  Serialize(ar);
}

Ray3d* Ray2d::ToRay3d() const { return new Ray3d(Point3d(m_pt.x, m_pt.y, 0.0), UnitVector3d(m_dir.x, m_dir.y, 0.0)); }

CString Ray2d::Debug() const { return m_pt.Debug() + m_dir.Debug(); }

void Ray2d::Serialize(CArchive& ar) {
  SerializeInt(ar, 0);
  SerializeInt(ar, 0);
  m_pt.Serialize(ar);
  // Loaded as stored: a stored direction is of unit length already.
  m_dir.Serialize(ar);
}

PSET::PropertySet* Ray2d::GetPset() const {
  return new PSET::PropertySet(nullptr, GetPsetName<Ray2d>(), {Curve2d::GetPset(), m_pt.GetPset(), m_dir.GetPset()});
}

bool Ray2d::isEqualTo(const Entity* other) const {
  const auto* ray = dynamic_cast<const Ray2d*>(other);
  if (!ray) return false;
  return m_pt.isEqualTo(ray->m_pt) && (m_dir - ray->m_dir).length() < GTOL::kDefault.GetPtTol();
}

ParamDomain Ray2d::GetParamDomain() const { return ParamDomain(-kRayParamLimit, kRayParamLimit, true); }

std::vector<double> Ray2d::GetParamSegments(const ParamDomain& paramDomain) const {
  GE3D_ASSERT(GetParamDomain().IsContain(paramDomain, BORDER_INCLUDE));
  return {paramDomain.m_min, paramDomain.m_max};
}

void Ray2d::Reverse() { m_dir = -m_dir; }

double Ray2d::GetCurvature(const double& t) const {
  GE3D_ASSERT(IsContainParam(t, BORDER_INCLUDE));
  return 0.0;
}

Vector2d Ray2d::FirstDerivative(const double& t) const {
  GE3D_ASSERT(IsContainParam(t, BORDER_INCLUDE));
  return m_dir;
}

Vector2d Ray2d::SecondDerivative(const double& t) const {
  GE3D_ASSERT(IsContainParam(t, BORDER_INCLUDE));
  return Vector2d::kZero;
}

Line2d* Ray2d::CreateSubCurve(const ParamDomain& paramInterval) const {
  GE3D_ASSERT(GetParamDomain().IsContain(paramInterval, BORDER_INCLUDE));
  return new Line2d(GetPtByParam(paramInterval.m_min), GetPtByParam(paramInterval.m_max));
}

double Ray2d::GetParamByPt(const Point2d& pt) const {
  GE3D_ASSERT(IsOn(pt));
  const double d = pt.distanceTo(m_pt);
  return (pt - m_pt).dotProduct(m_dir) < 0.0 ? -d : d;
}

Point2d Ray2d::GetPtByParam(const double& param) const { return m_pt + m_dir * param; }

UnitVector2d Ray2d::GetTanByParam(const double& param) const {
  GE3D_ASSERT(IsContainParam(param, BORDER_INCLUDE));
  return m_dir;
}

UnitVector2d Ray2d::GetNormalByParam(const double& param) const {
  GE3D_ASSERT(IsContainParam(param, BORDER_INCLUDE));
  return UnitVector2d(-m_dir.y, m_dir.x);
}

std::vector<Point2d> Ray2d::GetVectorizedPt(const std::vector<double>& /*params*/) const {
  std::vector<Point2d> pts;
  GetEndPt(pts);
  return pts;
}

void Ray2d::GetEndPt(std::vector<Point2d>& pts) const {
  pts = {GetPtByParam(-kRayParamLimit), GetPtByParam(kRayParamLimit)};
}

void Ray2d::GetPerpPt(const Point2d& pt, std::vector<Point2d>& feet) const {
  feet = {m_pt + m_dir * (pt - m_pt).dotProduct(m_dir)};
}

// The intersection table of the planar curves. The other curve is cast to each class in the order below
// (a derived class before its base: arc before circle, elliptical arc before ellipse) and the first class
// that fits decides. A class whose row is not here yet fails "FALSE", as any class outside the table does.
// Every row computes the points of the whole supporting line that lie on the other curve.
void Ray2d::GetIntPt(const Curve2d* ptrOther, std::vector<Point2d>& pts) const {
  GE3D_ASSERT(this != ptrOther);
  pts.clear();
  const Point2d& o = m_pt;
  const Vector2d d = (o + m_dir) - o;
  // The supporting line as a segment of unit length, for the circle routines (taken as unbounded).
  const auto unitLine = [&] { return Line2d(o, o + m_dir); };

  if (const auto* line = dynamic_cast<const Line2d*>(ptrOther)) {  // 1: segment
    const Point2d& a = line->m_pt1;
    const Point2d& b = line->m_pt2;
    const double w = d.x * (b.y - a.y) - d.y * (b.x - a.x);
    if (std::fabs(w) >= GTOL::kDefault.GetSclTol()) {
      const double s = ((a.x - o.x) * (b.y - a.y) - (a.y - o.y) * (b.x - a.x)) / w;
      const Point2d p = o + d * s;
      if (line->IsOn(p)) pts.push_back(p);
    }
  } else if (const auto* ray = dynamic_cast<const Ray2d*>(ptrOther)) {  // 2: ray
    const Point2d& q = ray->m_pt;
    const Vector2d e = (q + ray->m_dir) - q;
    const double w = e.y * d.x - e.x * d.y;
    // Parallel lines, or the same line, give no point.
    if (std::fabs(w) >= GTOL::kDefault.GetSclTol()) {
      const double s = ((q.x - o.x) * e.y - (q.y - o.y) * e.x) / w;
      pts.push_back(o + d * s);
    }
  } else if (const auto* rect = dynamic_cast<const Rect2d*>(ptrOther)) {  // 3: through its closed polyline
    const std::unique_ptr<LineSegments2d> outline(rect->CreateLineSegments());
    GetIntPt(outline.get(), pts);
  } else if (const auto* arc = dynamic_cast<const Arc2d*>(ptrOther)) {  // 4: arc, before the full circle
    Point2d p1;
    Point2d p2;
    const int n = GetIntPtCircleAndLine(true, *arc, unitLine(), p1, p2);
    if (n >= 1 && arc->IsOn(p1)) pts.push_back(p1);
    if (n == 2 && arc->IsOn(p2)) pts.push_back(p2);
  } else if (const auto* circle = dynamic_cast<const Circle2d*>(ptrOther)) {  // 5: full circle
    Point2d p1;
    Point2d p2;
    const int n = GetIntPtCircleAndLine(true, *circle, unitLine(), p1, p2);
    if (n >= 1) pts.push_back(p1);
    if (n == 2) pts.push_back(p2);
  }
  // 6, 7: EllipseArc2d and Ellipse2d, handed over (the arc's own routine keeps the points on the arc).
  else if (const auto* ellipse = dynamic_cast<const Ellipse2d*>(ptrOther)) {
    ellipse->GetIntPt(this, pts);
  } else if (const auto* polyline = dynamic_cast<const LineSegments2d*>(ptrOther)) {  // 8: segment by segment
    std::vector<Line2d*> lines = polyline->GetLines();
    std::vector<Point2d> found;
    try {
      for (const Line2d* line : lines) {
        line->GetIntPt(this, found);
        pts.insert(pts.end(), found.begin(), found.end());
      }
    } catch (...) {
      for (Line2d* line : lines) delete line;
      throw;
    }
    for (Line2d* line : lines) delete line;
  } else if (const auto* chain = dynamic_cast<const CompositeCurve2d*>(ptrOther)) {  // 9: member by member
    for (const Curve2d* member : chain->GetCurves()) {
      const std::vector<Point2d> found = member->GetIntPts(this);
      pts.insert(pts.end(), found.begin(), found.end());
    }
  } else if (const auto* bezier = dynamic_cast<const Bezier2d*>(ptrOther)) {  // 10: handed over
    bezier->GetIntPt(this, pts);
  } else {
    GE3D_ASSERT_FALSE();
  }
  RemoveDuplicatePts(pts);
}

double Ray2d::GetDistanceToRay(const Ray2d& ray, NEARFAR nf) const {
  GE3D_ASSERT(nf == NEARFAR_NEAR);
  const double c = ray.m_dir.dotProduct(m_dir);
  // Parallel or opposite lines lie a constant distance apart; any other two lines meet.
  if (std::fabs(c - 1.0) < GTOL::kDefault.GetSclTol() || std::fabs(c + 1.0) < GTOL::kDefault.GetSclTol())
    return GetDistanceTo(ray.m_pt);
  return 0.0;
}

bool Ray2d::IsOn(const Point2d& pt) const { return IsOnLine(m_pt, m_dir, pt); }

void Ray2d::transformBy(const Matrix2d& mat2d) {
  GE3D_ASSERT(LocalPlacement2d::SanityCheck(mat2d));
  Point2d p1 = m_pt;
  Point2d p2 = m_pt + m_dir;
  p1.transformBy(mat2d);
  p2.transformBy(mat2d);
  m_pt = p1;
  m_dir = p2 - p1;
}

void Ray2d::OffSet(const double& dist, const bool& side) {
  const Vector2d n = side ? Vector2d(-m_dir.y, m_dir.x) : Vector2d(m_dir.y, -m_dir.x);
  m_pt = m_pt + n * dist;
}

}  // namespace GE3D
