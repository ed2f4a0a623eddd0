// The cone: loading, evaluation, normal, feet, parameters, grid, placement, dump, archive and property set.
#include "Lib3d/Ge3d/ConicalSurface.h"

#include <cmath>
#include <memory>

#include "Lib3d/Base/Archive.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Angle.h"
#include "Lib3d/Ge3d/Common.h"
#include "Lib3d/Ge3d/GeomFunctions.h"
#include "Lib3d/Ge3d/LocalPlacement3d.h"
#include "Lib3d/Ge3d/PlaneSurface.h"
#include "Lib3d/Ge3d/Ray3d.h"
#include "Lib3d/Ge3d/StepData.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Pset/PropertySet.h"

namespace GE3D {

// Models a cone by a placement m_matUCS, a radius m_r at the placement's origin and a half angle
// m_semi_angle. A point has the angle u about the axis and the height v along it, and its radius
// m_r + v * tan(m_semi_angle) reaches zero at the apex and is negative below it. Evaluation,
// derivatives and normal all build on that radius. The way back from a point to (u, v) goes
// through its foot on the axis, and perpendicular feet come from cutting the cone with a plane
// through the axis. Loading reads the values first and checks them afterwards.
ConicalSurface::ConicalSurface(CArchive& ar) : m_semi_angle(0.0), m_r(0.0) {
  GE3D_ASSERT(!ar.IsStoring());
  Serialize(ar);
  GE3D_ASSERT(SanityCheck(m_r, m_semi_angle, m_matUCS));
}

bool ConicalSurface::SanityCheck(double r, double semiAngle, const Matrix3d& mat3d) {
  // NaN has to be caught first: each comparison below is false for NaN, so it would slip through
  // the range tests.
  if (Common::IsNan(r) || Common::IsNan(semiAngle)) return false;
  if (r <= 0.0) return false;
  // Both limits are excluded. At 0 the tangent is zero and GetApex would divide by it; towards a
  // right angle the tangent grows without bound.
  if (semiAngle <= 0.0 || semiAngle >= kPi / 2.0) return false;
  return LocalPlacement3d::SanityCheck(mat3d);
}

CString ConicalSurface::Debug() const {
  CString values;
  values.Format(L"m_r=%f\nm_s=%f\n", m_r, m_semi_angle);
  return DumpSurface(L"ConicalSurface", this, values);
}

void ConicalSurface::Serialize(CArchive& ar) { SerializePlacement(ar, m_matUCS, {&m_r, &m_semi_angle}); }

PSET::PropertySet* ConicalSurface::GetPset() const {
  return new PSET::PropertySet(nullptr, GetPsetName<ConicalSurface>(),
                               {ElementarySurface::GetPset(), new PSET::PropertyReal(nullptr, L"r", m_r),
                                new PSET::PropertyReal(nullptr, L"semi_angle", m_semi_angle), m_matUCS.GetPset()});
}

// Compares the stored description, not the point set. With a half angle of 45 degrees, radius 1
// and the same cone described from an origin 1 further up the axis with radius 2 are unequal.
bool ConicalSurface::isEqualTo(const Entity* other) const {
  const auto* cone = dynamic_cast<const ConicalSurface*>(other);
  return cone && _Equal(m_r, cone->m_r) && _Equal(m_semi_angle, cone->m_semi_angle) &&
         m_matUCS.isEqualTo(cone->m_matUCS);
}

double ConicalSurface::GetMaxU() const { return k2Pi; }

// The parameter v is height along the axis, not length along the slope. With m_r = 2 and 45
// degrees, v = 3 gives radius 5, v = -2 the apex, and v = -3 radius -1, which puts the point on
// the opposite side of the axis from the direction of u.
Point3d ConicalSurface::Surface_PointOn(const double& u, const double& v) const {
  const double rho = m_r + v * std::tan(m_semi_angle);
  const Vector3d radial = GetColumn(m_matUCS, 0) * std::cos(u) + GetColumn(m_matUCS, 1) * std::sin(u);
  return m_matUCS.getOrigin() + radial * rho + GetColumn(m_matUCS, 2) * v;
}

// Scales with the radius, so it vanishes at the apex and changes sign below it.
Vector3d ConicalSurface::Surface_DeriveU(const double& u, const double& v) const {
  const double rho = m_r + v * std::tan(m_semi_angle);
  return (GetColumn(m_matUCS, 0) * -std::sin(u) + GetColumn(m_matUCS, 1) * std::cos(u)) * rho;
}

// Runs along the generator and does not depend on v. Its length is 1 / cos(m_semi_angle), so it is
// not a unit vector.
Vector3d ConicalSurface::Surface_DeriveV(const double& u, const double& /*v*/) const {
  const Vector3d radial = GetColumn(m_matUCS, 0) * std::cos(u) + GetColumn(m_matUCS, 1) * std::sin(u);
  return radial * std::tan(m_semi_angle) + GetColumn(m_matUCS, 2);
}

Vector3d ConicalSurface::Surface_DeriveUU(const double& u, const double& v) const {
  const double rho = m_r + v * std::tan(m_semi_angle);
  return (GetColumn(m_matUCS, 0) * std::cos(u) + GetColumn(m_matUCS, 1) * std::sin(u)) * -rho;
}

// For a fixed u the point is linear in v, so the second derivative is zero everywhere.
Vector3d ConicalSurface::Surface_DeriveVV(const double& /*u*/, const double& /*v*/) const { return Vector3d::kZero; }

Vector3d ConicalSurface::Surface_DeriveUV(const double& u, const double& /*v*/) const {
  return (GetColumn(m_matUCS, 0) * -std::sin(u) + GetColumn(m_matUCS, 1) * std::cos(u)) * std::tan(m_semi_angle);
}

UnitVector3d ConicalSurface::Surface_GetNormal(const double& u, const double& v) const {
  const double t = std::tan(m_semi_angle);
  const double rho = m_r + v * t;
  // At the apex every direction about the axis meets: the normal is undefined.
  GE3D_ASSERT(!_Equal(rho, 0));
  const Vector3d radial = GetColumn(m_matUCS, 0) * std::cos(u) + GetColumn(m_matUCS, 1) * std::sin(u);
  // The generator direction is radial * t + Z, and its product with radial - Z * t is t - t = 0,
  // so this vector is perpendicular to the surface. The factor brings its length sqrt(1 + t^2) to
  // 1.
  const UnitVector3d n((radial - GetColumn(m_matUCS, 2) * t) * (1.0 / std::sqrt(t * t + 1.0)));
  // Below the apex the radius turns negative; the normal keeps pointing away from the axis.
  return rho > 0.0 ? n : UnitVector3d(-n);
}

UnitVector3d ConicalSurface::GetAxis() const { return UnitVector3d(GetColumn(m_matUCS, 2)); }

Point3d ConicalSurface::GetFootOnAxis(const Point3d& pt) const {
  const UnitVector3d axis = GetAxis();
  const Point3d origin = m_matUCS.getOrigin();
  return origin + axis * (pt - origin).dotProduct(axis);
}

// The height is signed, negative below the placement's origin, and is the v parameter of points on
// the surface at that level.
double ConicalSurface::GetHeightOnAxis(const Point3d& foot) const {
  return (foot - m_matUCS.getOrigin()).dotProduct(GetColumn(m_matUCS, 2));
}

// Solves m_r + v * tan(m_semi_angle) = 0 for v: with m_r = 2 and 45 degrees the apex lies 2 below
// the origin.
Point3d ConicalSurface::GetApex() const {
  return m_matUCS.getOrigin() - GetColumn(m_matUCS, 2) * (m_r / std::tan(m_semi_angle));
}

// Gives one foot on each of the two generators in the plane through pt and the axis. For 45
// degrees and a point level with the apex, 4 away from the axis, both feet lie 2 from the axis,
// one 2 above the apex and the other 2 below.
std::vector<Point3d> ConicalSurface::Surface_GetPerp(const Point3d& pt) const {
  const Point3d foot = GetFootOnAxis(pt);
  // A point on the axis fixes no direction across it, hence no single plane, and gets an empty
  // list.
  if (pt.distanceTo(foot) < GTOL::kDefault.GetPtTol()) return {};
  // The plane through the axis and pt holds both generators on which the feet lie.
  const UnitVector3d axis = GetAxis();
  const UnitVector3d across(pt - foot);
  const UnitVector3d normal(axis.crossProduct(across));
  Matrix3d placement;
  // The plane's normal is perpendicular to the cone's axis and the plane holds the cone's origin,
  // which is what makes the section come out as two generators.
  placement.setCoordSystem(foot, axis, across, normal);
  const PlaneSurface plane(placement);
  const std::vector<Curve3d*> cs = Surface_GetIntWithPlane(plane);
  // Takes over the raw pointers before the asserts below, so the generators are freed however the
  // method is left.
  const std::vector<std::unique_ptr<Curve3d>> generators(cs.begin(), cs.end());
  GE3D_ASSERT(cs.size() == 2);
  std::vector<Point3d> feet;
  for (const auto& generator : generators) {
    const auto* ray = dynamic_cast<const Ray3d*>(generator.get());
    GE3D_ASSERT(ray);
    // The foot on the generator's whole line: beyond the apex it lies on the other nappe.
    std::vector<Point3d> perps;
    ray->GetPerpPt(pt, perps);
    feet.insert(feet.end(), perps.begin(), perps.end());
  }
  return feet;
}

std::vector<std::vector<Point2d>> ConicalSurface::Surface_GetParamMesh(const ParamDomainUV& domain) const {
  GE3D_ASSERT(Surface_GetDomainUV().IsContain(domain, BORDER_INCLUDE));
  // The angular step spans one step length of arc on the reference circle.
  const double step = StepData::kDefault.m_stepLength;
  // With a step of 1 and m_r = 2 the angle advances by 0.5 radian. At other heights the same angle
  // spans an arc longer or shorter in proportion to the radius there.
  return GetCheckedParamMesh(domain, step / m_r, step);
}

Param2d ConicalSurface::Surface_GetParamByPt(const Point3d& pt) const {
  GE3D_ASSERT(Surface_IsOn(pt));
  const Point3d foot = GetFootOnAxis(pt);
  const double v = GetHeightOnAxis(foot);
  // Below the apex a point lies opposite the direction of its angle (the radius is negative there).
  Vector3d radial = pt - foot;
  // Undoes the sign that Surface_PointOn brings in through a negative radius. Without it, u would
  // come back half a turn off below the apex.
  if (m_r + v * std::tan(m_semi_angle) < 0.0) radial = -radial;
  const double u = GetAngleAbout(GetColumn(m_matUCS, 2), GetColumn(m_matUCS, 0), radial);
  return Param2d(u, v);
}

// Only u repeats after a full turn, so v is passed on unchanged.
Param2d ConicalSurface::Surface_AdjustParam(const Param2d& param, const Param2d& ref) const {
  return Param2d(GetNearestAngle(param.m_u, ref.m_u), param.m_v);
}

void ConicalSurface::transformBy(const Matrix3d& mat3d) {
  GE3D_ASSERT(LocalPlacement3d::SanityCheck(mat3d));
  // The radius and half angle are left as they are, so this product alone can express a move or a
  // turn of the cone but not a change of size.
  m_matUCS = m_matUCS * mat3d;
}

}  // namespace GE3D
