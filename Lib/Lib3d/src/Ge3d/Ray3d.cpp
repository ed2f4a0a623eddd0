// The space ray (its whole line): evaluation, feet, its intersection table, distance to another ray,
// transformation, dump, archive and property set.
#include "Lib3d/Ge3d/Ray3d.h"

#include <cmath>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Common.h"
#include "Lib3d/Ge3d/CompositeCurve3d.h"
#include "Lib3d/Ge3d/GeomFunctions.h"
#include "Lib3d/Ge3d/Helix3d.h"
#include "Lib3d/Ge3d/Line3d.h"
#include "Lib3d/Ge3d/LineSegments3d.h"
#include "Lib3d/Ge3d/LocalPlacement3d.h"
#include "Lib3d/Ge3d/PlanerCurve3d.h"
#include "Lib3d/Ge3d/Ray2d.h"
#include "Lib3d/Ge3d/Serialize.h"
#include "Lib3d/Pset/PropertySet.h"

namespace GE3D {

Ray3d::Ray3d(CArchive& ar) {
  GE3D_ASSERT(!ar.IsStoring());
  Serialize(ar);
}

CString Ray3d::Debug() const { return m_pt.Debug() + m_dir.Debug(); }

void Ray3d::Serialize(CArchive& ar) {
  SerializeInt(ar, 0);
  SerializeInt(ar, 0);
  m_pt.Serialize(ar);
  m_dir.Serialize(ar);
}

PSET::PropertySet* Ray3d::GetPset() const {
  return new PSET::PropertySet(nullptr, GetPsetName<Ray3d>(), {LinearEnt3d::GetPset(), m_pt.GetPset(), m_dir.GetPset()});
}

bool Ray3d::isEqualTo(const Entity* other) const {
  const auto* ray = dynamic_cast<const Ray3d*>(other);
  if (!ray) return false;
  return m_pt.isEqualTo(ray->m_pt) && (m_dir - ray->m_dir).length() < GTOL::kDefault.GetPtTol();
}

ParamDomain Ray3d::GetParamDomain() const { return ParamDomain(-kRayParamLimit, kRayParamLimit, true); }

std::vector<double> Ray3d::GetParamSegments(const ParamDomain& paramDomain) const {
  GE3D_ASSERT(GetParamDomain().IsContain(paramDomain, BORDER_INCLUDE));
  return {paramDomain.m_min, paramDomain.m_max};
}

void Ray3d::Reverse() { m_dir = -m_dir; }

double Ray3d::GetCurvature(const double& t) const {
  GE3D_ASSERT(IsContainParam(t, BORDER_INCLUDE));
  return 0.0;
}

Vector3d Ray3d::FirstDerivative(const double& t) const {
  GE3D_ASSERT(IsContainParam(t, BORDER_INCLUDE));
  return m_dir;
}

Vector3d Ray3d::SecondDerivative(const double& t) const {
  GE3D_ASSERT(IsContainParam(t, BORDER_INCLUDE));
  return Vector3d::kZero;
}

double Ray3d::GetParamByPt(const Point3d& pt) const {
  GE3D_ASSERT(IsOn(pt));
  const double d = m_pt.distanceTo(pt);
  return (pt - m_pt).dotProduct(m_dir) < 0.0 ? -d : d;
}

Point3d Ray3d::GetPtByParam(const double& t) const { return m_pt + m_dir * t; }

UnitVector3d Ray3d::GetNormalByParam(const double& param) const {
  GE3D_ASSERT(IsContainParam(param, BORDER_INCLUDE));
  Vector3d x;
  Vector3d y;
  GetArbitraryAxis(m_dir, x, y);
  return UnitVector3d(x);
}

std::vector<Point3d> Ray3d::GetVectorizedPt(const std::vector<double>& /*params*/) const {
  std::vector<Point3d> pts;
  GetEndPt(pts);
  return pts;
}

void Ray3d::GetEndPt(std::vector<Point3d>& pts) const {
  pts = {GetPtByParam(-kRayParamLimit), GetPtByParam(kRayParamLimit)};
}

void Ray3d::GetPerpPt(const Point3d& pt, std::vector<Point3d>& perps) const {
  perps = {m_pt + m_dir * (pt - m_pt).dotProduct(m_dir)};
}

// The intersection table of the space ray. The other curve is cast to each class in the order below and the
// first class that fits decides; a class whose row is not here yet fails "FALSE", as any class outside the
// table does (the parametric curve included).
void Ray3d::GetIntPt(const Curve3d* ptrOther, std::vector<Point3d>& pts) const {
  GE3D_ASSERT(this != ptrOther);
  pts.clear();
  Point3d p;
  double t1 = 0.0;
  double t2 = 0.0;
  if (const auto* line = dynamic_cast<const Line3d*>(ptrOther)) {  // segment: the point must lie on it
    if (GetIntPtLineAndLine(m_pt, m_dir, line->m_pt1, UnitVector3d(line->m_pt2 - line->m_pt1), p, t1, t2) &&
        line->IsOn(p))
      pts.push_back(p);
  } else if (const auto* ray = dynamic_cast<const Ray3d*>(ptrOther)) {  // ray: the two lines meet
    if (GetIntPtLineAndLine(m_pt, m_dir, ray->m_pt, ray->m_dir, p, t1, t2)) pts.push_back(p);
  }
  else if (const auto* polyline = dynamic_cast<const LineSegments3d*>(ptrOther)) {  // handed over
    polyline->GetIntPt(this, pts);
  } else if (const auto* chain = dynamic_cast<const CompositeCurve3d*>(ptrOther)) {  // handed over
    chain->GetIntPt(this, pts);
  }
  else if (const auto* helix = dynamic_cast<const Helix3d*>(ptrOther)) {  // handed over to the helix
    helix->GetIntPt(this, pts);
  }
  else if (const auto* planer = dynamic_cast<const PlanerCurve3d*>(ptrOther)) {  // through its plane
    planer->GetIntPtWithRay(*this, pts);
  } else {
    GE3D_ASSERT_FALSE();
  }
}

double Ray3d::GetDistanceToRay(const Ray3d& ray, NEARFAR nf) const {
  GE3D_ASSERT(nf == NEARFAR_NEAR);
  // Seen along this ray, it is a point and the other ray a line (or a point when they are parallel).
  Vector3d x;
  Vector3d y;
  GetArbitraryAxis(m_dir, x, y);
  Matrix3d system;
  system.setCoordSystem(m_pt, x, y, m_dir);
  const Matrix3d inv = system.inverse();
  Ray3d self(*this);
  Ray3d other(ray);
  self.transformBy(inv);
  other.transformBy(inv);
  const Point2d selfPt(self.m_pt.x, self.m_pt.y);
  const Point2d otherPt(other.m_pt.x, other.m_pt.y);
  const Vector2d e(other.m_dir.x, other.m_dir.y);
  if (e.length() < GTOL::kDefault.GetSclTol()) return selfPt.distanceTo(otherPt);
  return Ray2d(otherPt, UnitVector2d(e)).GetDistanceTo(selfPt);
}

bool Ray3d::IsOn(const Point3d& pt) const { return IsOnLine(m_pt, m_dir, pt); }

void Ray3d::transformBy(const Matrix3d& mat3d) {
  GE3D_ASSERT(LocalPlacement3d::SanityCheck(mat3d));
  Point3d start = m_pt;
  Point3d ahead = m_pt + m_dir;
  start.transformBy(mat3d);
  ahead.transformBy(mat3d);
  m_pt = start;
  m_dir = ahead - start;
}

Line3d* Ray3d::CreateSubCurve(const ParamDomain& paramInterval) const {
  GE3D_ASSERT(GetParamDomain().IsContain(paramInterval, BORDER_INCLUDE));
  return new Line3d(GetPtByParam(paramInterval.m_min), GetPtByParam(paramInterval.m_max));
}

}  // namespace GE3D
