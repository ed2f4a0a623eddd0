// The extrusion surface: loading, evaluation, feet, parameters, seam adjustment, grid, placement,
// intersections, dump, archive and property set.
#include "Lib3d/Ge3d/ExtrusionSurface.h"

#include <cmath>
#include <memory>

#include "Lib3d/Base/Archive.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Angle.h"
#include "Lib3d/Ge3d/Circle2d.h"
#include "Lib3d/Ge3d/Common.h"
#include "Lib3d/Ge3d/CompositeCurve2d.h"
#include "Lib3d/Ge3d/Ellipse2d.h"
#include "Lib3d/Ge3d/LineSegments2d.h"
#include "Lib3d/Ge3d/LocalPlacement3d.h"
#include "Lib3d/Ge3d/PlaneSurface.h"
#include "Lib3d/Ge3d/Ray2d.h"
#include "Lib3d/Ge3d/Ray3d.h"
#include "Lib3d/Ge3d/Serialize.h"
#include "Lib3d/Pset/PropertySet.h"

namespace GE3D {

ExtrusionSurface::ExtrusionSurface(CArchive& ar) {
  GE3D_ASSERT(!ar.IsStoring());
  Serialize(ar);
  // Every operation reads the profile: an archive whose profile is of another class is refused.
  GE3D_ASSERT(SanityCheck(m_profile.get()));
}

CString ExtrusionSurface::Debug() const {
  return DumpSurface(L"ExtrusionSurface", this, L"\n" + (m_profile ? m_profile->Debug() : CString()));
}

void ExtrusionSurface::Serialize(CArchive& ar) {
  SweptSurface::Serialize(ar);
  SerializeInt(ar, 0);
}

ExtrusionSurface* ExtrusionSurface::Copy() const {
  std::unique_ptr<PlanerCurve3d> profi(m_profile->Copy());
  GE3D_ASSERT(profi);
  return new ExtrusionSurface(profi.release());
}

PSET::PropertySet* ExtrusionSurface::GetPset() const {
  return new PSET::PropertySet(nullptr, GetPsetName<ExtrusionSurface>(), {SweptSurface::GetPset()});
}

bool ExtrusionSurface::isEqualTo(const Entity* other) const {
  return dynamic_cast<const ExtrusionSurface*>(other) && SweptSurface::isEqualTo(other);
}

bool ExtrusionSurface::IsClosedU() const { return m_profile->IsClosed(); }

Point3d ExtrusionSurface::GetOrigin() const { return m_profile->m_mat3d.getOrigin(); }

UnitVector3d ExtrusionSurface::GetDirection() const { return UnitVector3d(m_profile->m_mat3d.getZAxis()); }

double ExtrusionSurface::GetHeight(const Point3d& pt) const { return (pt - GetOrigin()).dotProduct(GetDirection()); }

Matrix3d ExtrusionSurface::GetShiftedPlacement(const Point3d& pt) const {
  Matrix3d placement = m_profile->m_mat3d;
  return placement.setOrigin(GetOrigin() + GetDirection() * GetHeight(pt));
}

Point3d ExtrusionSurface::Surface_PointOn(const double& u, const double& v) const {
  return m_profile->GetPtByParam(u) + GetDirection() * v;
}

Vector3d ExtrusionSurface::Surface_DeriveU(const double& u, const double& /*v*/) const {
  return m_profile->FirstDerivative(u);
}

Vector3d ExtrusionSurface::Surface_DeriveV(const double& /*u*/, const double& /*v*/) const {
  return m_profile->m_mat3d.getZAxis();
}

Vector3d ExtrusionSurface::Surface_DeriveUU(const double& u, const double& /*v*/) const {
  return m_profile->SecondDerivative(u);
}

Vector3d ExtrusionSurface::Surface_DeriveVV(const double& /*u*/, const double& /*v*/) const { return Vector3d::kZero; }

Vector3d ExtrusionSurface::Surface_DeriveUV(const double& /*u*/, const double& /*v*/) const { return Vector3d::kZero; }

UnitVector3d ExtrusionSurface::Surface_GetNormal(const double& u, const double& v) const {
  return UnitVector3d(Surface_DeriveU(u, v).crossProduct(Surface_DeriveV(u, v)));
}

std::vector<Point3d> ExtrusionSurface::Surface_GetInt(const Curve* curve) const {
  return GetIntPtsThroughRays(curve, [this](const Ray3d& ray) { return Surface_GetIntProfileCircle(ray); });
}

std::vector<Curve3d*> ExtrusionSurface::Surface_GetInt(const Surface* other) const {
  if (const auto* plane = dynamic_cast<const PlaneSurface*>(other)) return plane->Surface_GetInt(this);
  GE3D_ASSERT_FALSE();
  return {};
}

std::vector<Point3d> ExtrusionSurface::Surface_GetPerp(const Point3d& pt) const {
  // The profile moved along the extrusion into the plane of pt; it only reads the profile's curve.
  const PlanerCurve3d shifted(m_profile->m_curve, GetShiftedPlacement(pt), 0);
  return shifted.GetPerpPts(pt);
}

std::vector<std::vector<Point2d>> ExtrusionSurface::Surface_GetParamMesh(const ParamDomainUV& domain) const {
  GE3D_ASSERT(Surface_GetDomainUV().IsContain(domain, BORDER_INCLUDE));
  const std::vector<double> us = m_profile->GetParamSegments(domain.m_domainU);
  // One band between the two ends of the v range (a single row when they coincide).
  std::vector<double> vs{domain.m_domainV.m_min};
  if (!_Equal(domain.m_domainV.m_min, domain.m_domainV.m_max)) vs.push_back(domain.m_domainV.m_max);
  CheckParamMeshSize(static_cast<double>(us.size()), static_cast<double>(vs.size()));
  return CreateParamMesh(us, vs);
}

Param2d ExtrusionSurface::Surface_GetParamByPt(const Point3d& pt) const {
  GE3D_ASSERT(Surface_IsOn(pt));
  const PlanerCurve3d shifted(m_profile->m_curve, GetShiftedPlacement(pt), 0);
  return Param2d(shifted.GetParamByPt(pt), GetHeight(pt));
}

Param2d ExtrusionSurface::Surface_AdjustParam(const Param2d& param, const Param2d& ref) const {
  if (!m_profile->IsClosed()) return param;
  const Curve2d* curve = m_profile->GetCurve2d();
  if (dynamic_cast<const Circle2d*>(curve) || dynamic_cast<const Ellipse2d*>(curve))
    return Param2d(GetNearestAngle(param.m_u, ref.m_u), param.m_v);
  if (dynamic_cast<const CompositeCurve2d*>(curve) || dynamic_cast<const LineSegments2d*>(curve)) {
    // A closed loop's seam parameter is taken at the end nearer the reference.
    const double a = GetMinU();
    const double b = GetMaxU();
    const double tol = GTOL::kDefault.GetSclTol();
    if (std::fabs(param.m_u - a) < tol || std::fabs(param.m_u - b) < tol)
      return Param2d(std::fabs(ref.m_u - b) > std::fabs(ref.m_u - a) ? a : b, param.m_v);
  }
  return param;
}

void ExtrusionSurface::transformBy(const Matrix3d& mat3d) {
  GE3D_ASSERT(LocalPlacement3d::SanityCheck(mat3d));
  m_profile->transformBy(mat3d);
}

std::vector<Point3d> ExtrusionSurface::Surface_GetIntProfileCircle(const Ray3d& ray) const {
  const UnitVector3d d = GetDirection();
  // A line along the extrusion lies on the surface or misses it: no single point.
  if (ray.m_dir.crossProduct(d).length() < GTOL::kDefault.GetSclTol()) return {};
  // Seen along the extrusion the line is its trace in the profile's plane: the trace meets the profile
  // where the line meets the surface, at the same parameter of both.
  Point3d start = ray.m_pt;
  Point3d ahead = ray.m_pt + ray.m_dir;
  start.transformBy(m_profile->m_invMat3d);
  ahead.transformBy(m_profile->m_invMat3d);
  const Vector2d dir2(ahead.x - start.x, ahead.y - start.y);
  const double len2 = dir2.x * dir2.x + dir2.y * dir2.y;
  const Ray2d trace(Point2d(start.x, start.y), UnitVector2d(dir2.x, dir2.y));
  std::vector<Point2d> hits;
  trace.GetIntPt(m_profile->GetCurve2d(), hits);
  std::vector<Point3d> pts;
  pts.reserve(hits.size());
  for (const Point2d& hit : hits) {
    const double l = ((hit.x - start.x) * dir2.x + (hit.y - start.y) * dir2.y) / len2;
    pts.push_back(ray.m_pt + ray.m_dir * l);
  }
  return pts;
}

}  // namespace GE3D
