// The plane surface: construction and loading, evaluation, feet, parameters, grid, placement, dump, archive
// and property set.
#include "Lib3d/Ge3d/PlaneSurface.h"

#include "Lib3d/Base/Archive.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/LocalPlacement3d.h"
#include "Lib3d/Ge3d/StepData.h"
#include "Lib3d/Pset/PropertySet.h"

namespace GE3D {

// The placement and the plane describe the same surface twice: m_mat3d carries the origin and axes
// of the parameters, m_plane serves feet and on-plane tests. Whatever changes one must change the
// other.
PlaneSurface::PlaneSurface(const Matrix3d& mat3d) : m_mat3d(mat3d), m_plane(mat3d) {
  GE3D_ASSERT(SanityCheck(m_mat3d));
}

PlaneSurface::PlaneSurface(CArchive& ar) {
  GE3D_ASSERT(!ar.IsStoring());
  Serialize(ar);
}

bool PlaneSurface::SanityCheck(const Matrix3d& mat3d) { return LocalPlacement3d::SanityCheck(mat3d); }

CString PlaneSurface::Debug() const { return DumpSurface(L"PlaneSurface", this, m_mat3d.Debug()); }

void PlaneSurface::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    SerializePlacement(ar, m_mat3d, {});
    return;
  }
  // Loading goes into a local matrix, so the members are not touched until the new placement has
  // been checked.
  Matrix3d mat3d;
  SerializePlacement(ar, mat3d, {});
  // A placement that is not rigid is refused and the plane stays as it was.
  GE3D_ASSERT(SanityCheck(mat3d));
  m_plane = Plane(mat3d);
  m_mat3d = mat3d;
}

PSET::PropertySet* PlaneSurface::GetPset() const {
  return new PSET::PropertySet(nullptr, GetPsetName<PlaneSurface>(), {ElementarySurface::GetPset(), m_mat3d.GetPset()});
}

// A null pointer or an entity of another type makes the cast yield null and the result false.
// Placements are compared, not point sets: the same plane with a shifted origin or turned axes is
// unequal, because its parameters mean other points.
bool PlaneSurface::isEqualTo(const Entity* other) const {
  const auto* plane = dynamic_cast<const PlaneSurface*>(other);
  return plane && m_mat3d.isEqualTo(plane->m_mat3d);
}

// u and v are lengths along the placement's x and y axes. With unturned axes and origin (10, 0,
// 5), the parameters (3, 4) give the point (13, 4, 5).
Point3d PlaneSurface::Surface_PointOn(const double& u, const double& v) const {
  GE3D_ASSERT(Surface_IsInParam(u, v, BORDER_INCLUDE));
  Point3d pt(u, v, 0.0);
  return pt.transformBy(m_mat3d);
}

// The derivative by u is the x axis, column 0, at every point; the parameters are only checked
// against the domain.
Vector3d PlaneSurface::Surface_DeriveU(const double& u, const double& v) const {
  GE3D_ASSERT(Surface_IsInParam(u, v, BORDER_INCLUDE));
  return Vector3d(m_mat3d.entry[0][0], m_mat3d.entry[1][0], m_mat3d.entry[2][0]);
}

Vector3d PlaneSurface::Surface_DeriveV(const double& u, const double& v) const {
  GE3D_ASSERT(Surface_IsInParam(u, v, BORDER_INCLUDE));
  return Vector3d(m_mat3d.entry[0][1], m_mat3d.entry[1][1], m_mat3d.entry[2][1]);
}

// The point depends linearly on u and v, so this and the other second derivatives are zero.
Vector3d PlaneSurface::Surface_DeriveUU(const double& u, const double& v) const {
  GE3D_ASSERT(Surface_IsInParam(u, v, BORDER_INCLUDE));
  return Vector3d::kZero;
}

Vector3d PlaneSurface::Surface_DeriveVV(const double& u, const double& v) const {
  GE3D_ASSERT(Surface_IsInParam(u, v, BORDER_INCLUDE));
  return Vector3d::kZero;
}

Vector3d PlaneSurface::Surface_DeriveUV(const double& u, const double& v) const {
  GE3D_ASSERT(Surface_IsInParam(u, v, BORDER_INCLUDE));
  return Vector3d::kZero;
}

// Taken from the z column and not from the cross product of the derivatives, so it follows that
// column even in a mirrored placement. Unlike the derivatives, it does not check the parameters.
UnitVector3d PlaneSurface::Surface_GetNormal(const double& /*u*/, const double& /*v*/) const {
  return UnitVector3d(m_mat3d.getZAxis());
}

// There is exactly one foot, and it is not tested against the parameter domain.
std::vector<Point3d> PlaneSurface::Surface_GetPerp(const Point3d& pt) const { return {m_plane.GetPerpPt(pt)}; }

std::vector<std::vector<Point2d>> PlaneSurface::Surface_GetParamMesh(const ParamDomainUV& domain) const {
  GE3D_ASSERT(Surface_GetDomainUV().IsContain(domain, BORDER_INCLUDE));
  const double step = StepData::kDefault.m_stepLength;
  // One step length serves both directions because u and v are both lengths.
  return GetCheckedParamMesh(domain, step, step);
}

Param2d PlaneSurface::Surface_GetParamByPt(const Point3d& pt) const {
  GE3D_ASSERT(m_plane.IsOn(pt));
  Point3d origin;
  Vector3d xAxis;
  Vector3d yAxis;
  Vector3d zAxis;
  m_mat3d.getCoordSystem(origin, xAxis, yAxis, zAxis);
  // Undoes Surface_PointOn by projecting onto the axes, which needs no matrix inverse because they
  // are perpendicular unit vectors: with unturned axes and origin (10, 0, 5), the point (13, 4, 5)
  // gives u = 3 and v = 4.
  const double u = (pt - origin).dotProduct(xAxis);
  const double v = (pt - origin).dotProduct(yAxis);
  GE3D_ASSERT(Surface_IsInParam(u, v, BORDER_INCLUDE));
  return Param2d(u, v);
}

// The plane's parameters do not repeat, so there is no equivalent value nearer to the reference to
// choose.
Param2d PlaneSurface::Surface_AdjustParam(const Param2d& param, const Param2d& /*ref*/) const { return param; }

// Only rigid motions are accepted, since scaled axes would no longer make u and v lengths. The
// motion stands on the left, so it acts after the existing placement and the parameters of each
// point move along with it.
void PlaneSurface::transformBy(const Matrix3d& mat3d) {
  GE3D_ASSERT(LocalPlacement3d::SanityCheck(mat3d));
  const Matrix3d moved = mat3d * m_mat3d;
  // Building the plane checks the product once more, and m_mat3d is replaced only afterwards.
  m_plane = Plane(moved);
  m_mat3d = moved;
}

// Tests the unbounded plane; the parameter domain plays no part.
bool PlaneSurface::Surface_IsOn(const Point3d& pt) const { return m_plane.IsOn(pt); }

}  // namespace GE3D
