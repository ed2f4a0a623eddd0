// The sphere: loading, evaluation, feet, parameters, grid, placement, intersection, dump, archive and
// property set.
#include "Lib3d/Ge3d/SphereSurface.h"

#include <algorithm>
#include <cmath>

#include "Lib3d/Base/Archive.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Angle.h"
#include "Lib3d/Ge3d/Common.h"
#include "Lib3d/Ge3d/LocalPlacement3d.h"
#include "Lib3d/Ge3d/PlaneSurface.h"
#include "Lib3d/Ge3d/StepData.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Pset/PropertySet.h"

namespace GE3D {

// Treats u as longitude and v as latitude on a sphere of radius m_r that m_mat3d places in space.
// Longitude starts at the local Y axis and turns towards X, so the point formula, the derivatives
// and the atan2 in the parameter search must keep the same convention. Feet and normals need only
// the centre and the radius. Trim loops and grids of the base class call back into these
// functions, and a plane does the one supported surface intersection.
SphereSurface::SphereSurface(CArchive& ar) {
  GE3D_ASSERT(!ar.IsStoring());
  Serialize(ar);
}

CString SphereSurface::Debug() const { return DumpSurface(L"SphereSurface", this, m_mat3d.Debug()); }

// The radius follows the matrix in the archive; on loading both are assigned only after both have
// been read.
void SphereSurface::Serialize(CArchive& ar) { SerializePlacement(ar, m_mat3d, {&m_r}); }

PSET::PropertySet* SphereSurface::GetPset() const {
  return new PSET::PropertySet(
      nullptr, GetPsetName<SphereSurface>(),
      {ElementarySurface::GetPset(), new PSET::PropertyReal(nullptr, L"r", m_r), m_mat3d.GetPset()});
}

// The cast gives null for a null pointer and for any other kind of entity, so both compare as
// unequal.
bool SphereSurface::isEqualTo(const Entity* other) const {
  const auto* sphere = dynamic_cast<const SphereSurface*>(other);
  return sphere && _Equal(m_r, sphere->m_r) && m_mat3d.isEqualTo(sphere->m_mat3d);
}

double SphereSurface::GetMinV() const { return -kPi / 2.0; }
double SphereSurface::GetMaxU() const { return k2Pi; }
double SphereSurface::GetMaxV() const { return kPi / 2.0; }

// At u = 0, v = 0 the local point is (0, r, 0), at u = pi/2 it is (r, 0, 0), and v = pi/2 gives
// the pole (0, 0, r) for every u.
Point3d SphereSurface::Surface_PointOn(const double& u, const double& v) const {
  Point3d pt(m_r * std::cos(v) * std::sin(u), m_r * std::cos(v) * std::cos(u), m_r * std::sin(v));
  return pt.transformBy(m_mat3d);
}

// The factor cos(v) makes this vanish at the poles, so it cannot be used there to build a normal.
Vector3d SphereSurface::Surface_DeriveU(const double& u, const double& v) const {
  return (GetColumn(m_mat3d, 0) * std::cos(u) - GetColumn(m_mat3d, 1) * std::sin(u)) * (m_r * std::cos(v));
}

Vector3d SphereSurface::Surface_DeriveV(const double& u, const double& v) const {
  return (GetColumn(m_mat3d, 0) * std::sin(u) + GetColumn(m_mat3d, 1) * std::cos(u)) * (-m_r * std::sin(v)) +
         GetColumn(m_mat3d, 2) * (m_r * std::cos(v));
}

Vector3d SphereSurface::Surface_DeriveUU(const double& u, const double& v) const {
  return (GetColumn(m_mat3d, 0) * std::sin(u) + GetColumn(m_mat3d, 1) * std::cos(u)) * (-m_r * std::cos(v));
}

Vector3d SphereSurface::Surface_DeriveVV(const double& u, const double& v) const {
  return (GetColumn(m_mat3d, 0) * std::sin(u) + GetColumn(m_mat3d, 1) * std::cos(u)) * (-m_r * std::cos(v)) -
         GetColumn(m_mat3d, 2) * (m_r * std::sin(v));
}

Vector3d SphereSurface::Surface_DeriveUV(const double& u, const double& v) const {
  return (GetColumn(m_mat3d, 0) * std::cos(u) - GetColumn(m_mat3d, 1) * std::sin(u)) * (-m_r * std::sin(v));
}

// Taken from the centre through the point, so it stays defined at the poles. It points outwards,
// which in a right-handed placement is opposite to DeriveU x DeriveV.
UnitVector3d SphereSurface::Surface_GetNormal(const double& u, const double& v) const {
  return UnitVector3d(Surface_PointOn(u, v) - m_mat3d.getOrigin());
}

std::vector<Point3d> SphereSurface::Surface_GetInt(const Curve* /*curve*/) const {
  GE3D_ASSERT_FALSE();
  return {};
}

std::vector<Curve3d*> SphereSurface::Surface_GetInt(const Surface* other) const {
  if (const auto* plane = dynamic_cast<const PlaneSurface*>(other)) return plane->Surface_GetInt(this);
  GE3D_ASSERT_FALSE();
  return {};
}

std::vector<Point3d> SphereSurface::Surface_GetPerp(const Point3d& pt) const {
  const Point3d centre = m_mat3d.getOrigin();
  // From the centre every point of the sphere is a foot, and none has a direction.
  if (pt.distanceTo(centre) < GTOL::kDefault.GetPtTol()) return {};
  // Only the foot on the side of pt is given; the opposite point of the sphere is left out.
  return {centre + (pt - centre).normalized() * m_r};
}

std::vector<std::vector<Point2d>> SphereSurface::Surface_GetParamMesh(const ParamDomainUV& domain) const {
  GE3D_ASSERT(Surface_GetDomainUV().IsContain(domain, BORDER_INCLUDE));
  // An arc of length s spans s / r radians: a step of 0.5 on a radius of 10 gives 0.05 in both
  // directions.
  const double step = StepData::kDefault.m_stepLength / m_r;
  return GetCheckedParamMesh(domain, step, step);
}

Param2d SphereSurface::Surface_GetParamByPt(const Point3d& pt) const {
  const Vector3d local = pt - m_mat3d.getOrigin();
  const double x = local.dotProduct(GetColumn(m_mat3d, 0));
  const double y = local.dotProduct(GetColumn(m_mat3d, 1));
  const double z = local.dotProduct(GetColumn(m_mat3d, 2));
  // Rounding can push z / m_r just past 1, where asin would give NaN; the clamp makes that the
  // pole.
  const double v = std::asin(std::clamp(z / m_r, -1.0, 1.0));
  // On the polar axis every longitude gives the pole: 0 is taken.
  double u = 0.0;
  if (std::hypot(x, y) >= GTOL::kDefault.GetPtTol()) {
    // The arguments are x, then y, because u runs from Y towards X: x = r, y = 0 gives pi/2, as in
    // Surface_PointOn.
    u = std::atan2(x, y);
    if (u < 0.0) u += k2Pi;
    // A value just short of a whole turn is the seam seen from the other side, so it becomes 0 and
    // a seam point has one longitude.
    if (u > k2Pi - GTOL::kDefault.GetSclTol()) u = 0.0;
  }
  return Param2d(u, v);
}

Param2d SphereSurface::Surface_AdjustParam(const Param2d& param, const Param2d& ref) const {
  return Param2d(GetNearestAngle(param.m_u, ref.m_u), GetNearestAngle(param.m_v, ref.m_v));
}

// The radius is not touched, so the matrix has to pass the placement check before it is multiplied
// in.
void SphereSurface::transformBy(const Matrix3d& mat3d) {
  GE3D_ASSERT(LocalPlacement3d::SanityCheck(mat3d));
  m_mat3d = m_mat3d * mat3d;
}

}  // namespace GE3D
