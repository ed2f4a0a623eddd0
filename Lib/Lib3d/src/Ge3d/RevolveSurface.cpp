// The revolution surface: construction and loading, evaluation, feet through the profile turned into the
// half-plane of a point, parameters, grid, placement, dump, archive and property set.
#include "Lib3d/Ge3d/RevolveSurface.h"

#include "Lib3d/Base/Archive.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Angle.h"
#include "Lib3d/Ge3d/Common.h"
#include "Lib3d/Ge3d/Extent1d.h"
#include "Lib3d/Ge3d/GeomFunctions.h"
#include "Lib3d/Ge3d/PlanerCurve3d.h"
#include "Lib3d/Ge3d/Serialize.h"
#include "Lib3d/Ge3d/StepData.h"
#include "Lib3d/Pset/PropertySet.h"

namespace GE3D {

RevolveSurface::RevolveSurface(Curve3d* profile, Point3d axisPt, UnitVector3d axisV)
    : m_profile(profile), m_axis(std::make_unique<Ray3d>(axisPt, axisV)) {
  GE3D_ASSERT(SanityCheck(m_profile.get(), axisPt, axisV));
  // The farthest point of the profile turns the step length into the angular step of the grid.
  Extent1d distances;
  for (const Point3d& pt : m_profile->GetVectorizedPt()) distances.Add(m_axis->GetDistanceTo(pt));
  m_distFar = distances.m_max;
  GE3D_ASSERT(m_distFar > 0.);
}

RevolveSurface::RevolveSurface(CArchive& ar) {
  GE3D_ASSERT(!ar.IsStoring());
  Serialize(ar);
  // A stored object of another class leaves no profile or no axis: such an archive is refused.
  GE3D_ASSERT(SanityCheck(m_profile.get(), m_axis.get()));
  GE3D_ASSERT(m_distFar > 0.);
}

RevolveSurface::~RevolveSurface() = default;

bool RevolveSurface::SanityCheck(const Curve3d* profile, const Point3d& /*axisPt*/, const UnitVector3d& /*axisV*/) {
  return profile && profile->GetType() == TypePlanerCurve3d;
}

bool RevolveSurface::SanityCheck(const Curve3d* profile, const Ray3d* axis) {
  return axis && SanityCheck(profile, axis->m_pt, axis->m_dir);
}

CString RevolveSurface::Debug() const {
  CString body = L"\n";
  if (m_profile) body += m_profile->Debug();
  if (m_axis) body += m_axis->Debug();
  return DumpSurface(L"RevolveSurface", this, body);
}

void RevolveSurface::Serialize(CArchive& ar) {
  SerializeInt(ar, 0);
  SerializeInt(ar, 0);
  if (ar.IsStoring()) {
    Curve3d* profile = m_profile.get();
    _SERIALIZE_GE(ar, profile);
    Ray3d* axis = m_axis.get();
    _SERIALIZE_GE(ar, axis);
    ar << m_distFar;
    return;
  }
  // Everything is read before anything changes.
  Curve3d* loadedProfile = nullptr;
  _SERIALIZE_GE(ar, loadedProfile);
  std::unique_ptr<Curve3d> profile(loadedProfile);
  Ray3d* loadedAxis = nullptr;
  _SERIALIZE_GE(ar, loadedAxis);
  std::unique_ptr<Ray3d> axis(loadedAxis);
  double distFar = 0.0;
  ar >> distFar;
  m_profile = std::move(profile);
  m_axis = std::move(axis);
  m_distFar = distFar;
}

RevolveSurface* RevolveSurface::Copy() const {
  std::unique_ptr<Object> copy(m_profile->Copy());
  auto* profi = dynamic_cast<Curve3d*>(copy.get());
  GE3D_ASSERT(profi);
  copy.release();
  return new RevolveSurface(profi, m_axis->m_pt, m_axis->m_dir);
}

PSET::PropertySet* RevolveSurface::GetPset() const {
  return new PSET::PropertySet(nullptr, GetPsetName<RevolveSurface>(), {Surface::GetPset()});
}

bool RevolveSurface::isEqualTo(const Entity* other) const {
  const auto* revolve = dynamic_cast<const RevolveSurface*>(other);
  return revolve && m_profile->isEqualTo(revolve->m_profile.get()) && m_axis->isEqualTo(revolve->m_axis.get());
}

double RevolveSurface::GetMinU() const { return m_profile->GetParamDomain().GetLower(); }
double RevolveSurface::GetMaxU() const { return m_profile->GetParamDomain().GetUpper(); }
double RevolveSurface::GetMaxV() const { return k2Pi; }
bool RevolveSurface::IsClosedU() const { return m_profile->IsClosed(); }

Point3d RevolveSurface::Rotate(const Point3d& pt, double angle) const {
  Vector3d v = pt - m_axis->m_pt;
  return m_axis->m_pt + v.rotateBy(angle, m_axis->m_dir);
}

Vector3d RevolveSurface::Rotate(const Vector3d& v, double angle) const {
  Vector3d turned = v;
  return turned.rotateBy(angle, m_axis->m_dir);
}

Point3d RevolveSurface::Surface_PointOn(const double& u, const double& v) const {
  return Rotate(m_profile->GetPtByParam(u), v);
}

Vector3d RevolveSurface::Surface_DeriveU(const double& u, const double& v) const {
  return Rotate(m_profile->FirstDerivative(u), v);
}

Vector3d RevolveSurface::Surface_DeriveV(const double& /*u*/, const double& /*v*/) const {
  GE3D_ASSERT_FALSE();
  return Vector3d::kZero;
}

Vector3d RevolveSurface::Surface_DeriveUU(const double& u, const double& v) const {
  return Rotate(m_profile->SecondDerivative(u), v);
}

Vector3d RevolveSurface::Surface_DeriveVV(const double& /*u*/, const double& /*v*/) const {
  GE3D_ASSERT_FALSE();
  return Vector3d::kZero;
}

Vector3d RevolveSurface::Surface_DeriveUV(const double& /*u*/, const double& /*v*/) const {
  GE3D_ASSERT_FALSE();
  return Vector3d::kZero;
}

UnitVector3d RevolveSurface::Surface_GetNormal(const double& /*u*/, const double& /*v*/) const {
  GE3D_ASSERT_FALSE();
  return UnitVector3d();
}

std::vector<Point3d> RevolveSurface::Surface_GetInt(const Curve* /*curve*/) const {
  GE3D_ASSERT_FALSE();
  return {};
}

std::vector<Curve3d*> RevolveSurface::Surface_GetInt(const Surface* /*other*/) const {
  GE3D_ASSERT_FALSE();
  return {};
}

std::map<double, Param2d> RevolveSurface::GetDistPerp(const Point3d& pt) const {
  const auto* pc = dynamic_cast<const PlanerCurve3d*>(m_profile.get());
  GE3D_ASSERT(pc);
  const Point3d& axisPt = m_axis->m_pt;
  const UnitVector3d axisV(m_axis->m_dir);
  const auto footOnAxis = [&](const Point3d& q) { return axisPt + axisV * (q - axisPt).dotProduct(axisV); };
  // The turn that carries the half-plane of the profile's origin onto the half-plane of pt.
  Point3d origin;
  Vector3d xAxis;
  Vector3d yAxis;
  Vector3d zAxis;
  pc->m_mat3d.getCoordSystem(origin, xAxis, yAxis, zAxis);
  const UnitVector3d e1(origin - footOnAxis(origin));
  const UnitVector3d e2(pt - footOnAxis(pt));
  const double theta = GetAngleAbout(axisV, e1, e2);
  // The profile placed in that half-plane: a second planar curve over the same 2D curve, so that the surface
  // stays as it is (also when a step fails) and may be read by several threads at once.
  Matrix3d turned;
  turned.setCoordSystem(Rotate(origin, theta), Rotate(xAxis, theta).normalized(), Rotate(yAxis, theta).normalized(),
                        Rotate(zAxis, theta).normalized());
  const PlanerCurve3d placed(pc->m_curve, turned, 0);
  std::map<double, Param2d> feet;
  for (const Point3d& foot : placed.GetPerpPts(pt))
    feet.emplace(foot.distanceTo(pt), Param2d(placed.GetParamByPt(foot), theta));
  return feet;
}

std::vector<Point3d> RevolveSurface::Surface_GetPerp(const Point3d& pt) const {
  std::vector<Point3d> feet;
  for (const auto& [dist, param] : GetDistPerp(pt)) feet.push_back(Surface_PointOn(param.m_u, param.m_v));
  return feet;
}

std::vector<std::vector<Point2d>> RevolveSurface::Surface_GetParamMesh(const ParamDomainUV& domain) const {
  GE3D_ASSERT(this->Surface_GetDomainUV().IsContain(domain, BORDER_INCLUDE));
  const std::vector<double> us = m_profile->GetParamSegments(domain.m_domainU);
  // The farthest point of the profile moves about one step length between neighbouring angles.
  const double stepV = StepData::kDefault.m_stepLength / m_distFar;
  CheckParamMeshSize(static_cast<double>(us.size()), CountParamSegments(domain.m_domainV, stepV));
  return CreateParamMesh(us, domain.m_domainV.GetParamSegments(stepV));
}

Param2d RevolveSurface::Surface_GetParamByPt(const Point3d& pt) const {
  const std::map<double, Param2d> feet = GetDistPerp(pt);
  if (feet.empty()) {
    GE3D_ASSERT_FALSE();
    return Param2d();
  }
  const double dist = feet.begin()->first;
  GE3D_ASSERT(_Equal(dist, 0.));
  return feet.begin()->second;
}

Param2d RevolveSurface::Surface_AdjustParam(const Param2d& param, const Param2d& ref) const {
  return Param2d(param.m_u, GetNearestAngle(param.m_v, ref.m_v));
}

void RevolveSurface::transformBy(const Matrix3d& mat3d) {
  transformAxisBy(mat3d);
  transformProfileBy(mat3d);
}

void RevolveSurface::transformAxisBy(const Matrix3d& mat3d) { m_axis->transformBy(mat3d); }

void RevolveSurface::transformProfileBy(const Matrix3d& mat3d) { m_profile->transformBy(mat3d); }

}  // namespace GE3D
