// The torus: loading, evaluation, feet, parameters, grid, placement, intersections, dump, archive and property
// set.
#include "Lib3d/Ge3d/ToroidalSurface.h"

#include <cmath>

#include "Lib3d/Base/Archive.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Angle.h"
#include "Lib3d/Ge3d/Circle2d.h"
#include "Lib3d/Ge3d/Common.h"
#include "Lib3d/Ge3d/GeomFunctions.h"
#include "Lib3d/Ge3d/LocalPlacement3d.h"
#include "Lib3d/Ge3d/PlaneSurface.h"
#include "Lib3d/Ge3d/StepData.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Pset/PropertySet.h"

namespace GE3D {

// Describes a torus by the radius m_R of its centre circle, the tube radius m_r and the placement
// m_matUCS. The angle u turns about the local Z axis from X, and v turns round the tube from the
// outward direction towards Z. The centre plane and circle are derived data that UpdateCenter must
// rebuild whenever the placement or m_R changes. Feet and parameters are found through them, while
// points and derivatives use the placement directly.
ToroidalSurface::ToroidalSurface(CArchive& ar) {
  GE3D_ASSERT(!ar.IsStoring());
  Serialize(ar);
  GE3D_ASSERT(SanityCheck(m_R, m_r, m_matUCS));
}

// The copy builds its own centre circle from the copied values instead of sharing the other
// torus's.
ToroidalSurface::ToroidalSurface(const ToroidalSurface& other)
    : ElementarySurface(other), m_R(other.m_R), m_r(other.m_r), m_matUCS(other.m_matUCS) {
  UpdateCenter(m_matUCS, m_R);
}

ToroidalSurface::~ToroidalSurface() = default;

bool ToroidalSurface::SanityCheck(double R, double r, const Matrix3d& mat3d) {
  // NaN has to be tested by itself, since it would pass the comparisons below: NaN <= 0 is false.
  if (Common::IsNan(R) || Common::IsNan(r)) return false;
  if (R <= 0.0 || r <= 0.0) return false;
  return LocalPlacement3d::SanityCheck(mat3d);
}

// Takes the placement and radius as arguments so that callers can run it before changing their
// members. The new parts are built as locals and stored last, so an exception while building
// leaves the old ones in place.
void ToroidalSurface::UpdateCenter(const Matrix3d& mat3d, double R) {
  Plane plane(mat3d);
  auto circle = std::make_unique<Circle2d>(Point2d(0, 0), R);
  auto centerCircle = std::make_unique<PlanerCurve3d>(circle.get(), mat3d, 1);
  // The placed curve owns the circle once it is constructed; until then the unique_ptr frees it if
  // the constructor throws.
  circle.release();
  m_centerPlane = plane;
  m_centerCircle = std::move(centerCircle);
}

CString ToroidalSurface::Debug() const {
  CString values;
  // The closing line break is needed, because DumpSurface cuts the last character of the body.
  values.Format(L"m_R=%f\nm_r=%f\n", m_R, m_r);
  return DumpSurface(L"ToroidalSurface", this, values);
}

void ToroidalSurface::Serialize(CArchive& ar) {
  // Loading fills these copies, and the members change only after the read and the rebuilt centre
  // circle have both succeeded. On storing, the copies are just the source of the written values.
  Matrix3d mat3d = m_matUCS;
  double R = m_R;
  double r = m_r;
  SerializePlacement(ar, mat3d, {&R, &r});
  if (ar.IsStoring()) return;
  UpdateCenter(mat3d, R);
  m_matUCS = mat3d;
  m_R = R;
  m_r = r;
}

PSET::PropertySet* ToroidalSurface::GetPset() const {
  return new PSET::PropertySet(nullptr, GetPsetName<ToroidalSurface>(),
                               {ElementarySurface::GetPset(), new PSET::PropertyReal(nullptr, L"R", m_R),
                                new PSET::PropertyReal(nullptr, L"r", m_r), m_matUCS.GetPset()});
}

// The centre plane and circle need no comparison, as they follow from the placement and m_R.
bool ToroidalSurface::isEqualTo(const Entity* other) const {
  const auto* torus = dynamic_cast<const ToroidalSurface*>(other);
  return torus && _Equal(m_R, torus->m_R) && _Equal(m_r, torus->m_r) && m_matUCS.isEqualTo(torus->m_matUCS);
}

double ToroidalSurface::GetMaxU() const { return k2Pi; }
double ToroidalSurface::GetMaxV() const { return k2Pi; }

// At u = 0, v = 0 the point lies R + r along X; at v = pi/2 it lies R along X and r along Z.
Point3d ToroidalSurface::Surface_PointOn(const double& u, const double& v) const {
  const Vector3d radial = GetColumn(m_matUCS, 0) * std::cos(u) + GetColumn(m_matUCS, 1) * std::sin(u);
  return m_matUCS.getOrigin() + radial * (m_R + m_r * std::cos(v)) + GetColumn(m_matUCS, 2) * (m_r * std::sin(v));
}

// The factor is the distance from the torus axis at v: R + r on the outer rim, R - r on the inner
// one.
Vector3d ToroidalSurface::Surface_DeriveU(const double& u, const double& v) const {
  const Vector3d tangent = GetColumn(m_matUCS, 0) * -std::sin(u) + GetColumn(m_matUCS, 1) * std::cos(u);
  return tangent * (m_R + m_r * std::cos(v));
}

Vector3d ToroidalSurface::Surface_DeriveV(const double& u, const double& v) const {
  const Vector3d radial = GetColumn(m_matUCS, 0) * std::cos(u) + GetColumn(m_matUCS, 1) * std::sin(u);
  return GetColumn(m_matUCS, 2) * (m_r * std::cos(v)) - radial * (m_r * std::sin(v));
}

Vector3d ToroidalSurface::Surface_DeriveUU(const double& u, const double& v) const {
  const Vector3d radial = GetColumn(m_matUCS, 0) * std::cos(u) + GetColumn(m_matUCS, 1) * std::sin(u);
  return radial * -(m_R + m_r * std::cos(v));
}

Vector3d ToroidalSurface::Surface_DeriveVV(const double& u, const double& v) const {
  const Vector3d radial = GetColumn(m_matUCS, 0) * std::cos(u) + GetColumn(m_matUCS, 1) * std::sin(u);
  // Points from the surface point back to the tube's centre, with length r.
  return (radial * std::cos(v) + GetColumn(m_matUCS, 2) * std::sin(v)) * -m_r;
}

Vector3d ToroidalSurface::Surface_DeriveUV(const double& u, const double& v) const {
  const Vector3d tangent = GetColumn(m_matUCS, 0) * -std::sin(u) + GetColumn(m_matUCS, 1) * std::cos(u);
  return tangent * (-m_r * std::sin(v));
}

// Neither radius enters: this is the direction from the tube's centre to the point, outwards from
// the tube.
UnitVector3d ToroidalSurface::Surface_GetNormal(const double& u, const double& v) const {
  const Vector3d radial = GetColumn(m_matUCS, 0) * std::cos(u) + GetColumn(m_matUCS, 1) * std::sin(u);
  return UnitVector3d(radial * std::cos(v) + GetColumn(m_matUCS, 2) * std::sin(v));
}

std::vector<Point3d> ToroidalSurface::Surface_GetInt(const Curve* /*curve*/) const {
  GE3D_ASSERT_FALSE();
  return {};
}

std::vector<Curve3d*> ToroidalSurface::Surface_GetInt(const Surface* other) const {
  if (const auto* plane = dynamic_cast<const PlaneSurface*>(other)) return plane->Surface_GetInt(this);
  GE3D_ASSERT_FALSE();
  return {};
}

// Starts from the feet on the centre circle and moves each by m_r towards pt, giving one torus
// foot per circle foot.
std::vector<Point3d> ToroidalSurface::Surface_GetPerp(const Point3d& pt) const {
  std::vector<Point3d> feet;
  m_centerCircle->GetPerpPt(pt, feet);
  for (Point3d& foot : feet) foot = foot + (pt - foot).normalized() * m_r;
  return feet;
}

std::vector<std::vector<Point2d>> ToroidalSurface::Surface_GetParamMesh(const ParamDomainUV& domain) const {
  GE3D_ASSERT(Surface_GetDomainUV().IsContain(domain, BORDER_INCLUDE));
  const double step = StepData::kDefault.m_stepLength;
  // The step round the axis is measured on the centre circle. With R = 10, r = 2 and a step of 0.5
  // the angles are 0.05 and 0.25, and the spacing on the outer rim is 12 * 0.05 = 0.6.
  return GetCheckedParamMesh(domain, step / m_R, step / m_r);
}

// Needs a point on the surface and asserts it. Both angles come back in one turn starting at 0,
// since GetAngleAbout folds the seam to 0.
Param2d ToroidalSurface::Surface_GetParamByPt(const Point3d& pt) const {
  GE3D_ASSERT(Surface_IsOn(pt));
  const UnitVector3d axis(GetColumn(m_matUCS, 2));
  // Projecting along the axis removes the height, which leaves a vector perpendicular to the axis
  // for measuring u.
  const Point3d onPlane = m_centerPlane.GetPerpPt(pt);
  const double u = GetAngleAbout(axis, GetColumn(m_matUCS, 0), onPlane - m_matUCS.getOrigin());
  std::vector<Point3d> perpToCenters;
  m_centerCircle->GetPerpPt(pt, perpToCenters);
  GE3D_ASSERT(perpToCenters.size() > 0);
  // The circle can have a near and a far foot; the nearest is the centre of the tube section that
  // holds pt.
  const Point3d& centre = perpToCenters[pt.GetNearestPt(perpToCenters)];
  // Round the tube: the angle from the outward direction towards Z, about the circle's backward tangent.
  const Vector3d tangent = m_centerCircle->FirstDerivative(m_centerCircle->GetParamByPt(centre));
  const UnitVector3d back(-tangent);
  // At u = 0 the circle's tangent is Y, so back is -Y and Z x -Y gives X, the outward direction.
  // Turning about -Y carries X towards Z, which matches the sense of v in Surface_PointOn.
  const UnitVector3d outward(axis.crossProduct(back));
  const double v = GetAngleAbout(back, outward, pt - centre);
  return Param2d(u, v);
}

// Both directions close after a whole turn, so both angles are moved next to the reference.
Param2d ToroidalSurface::Surface_AdjustParam(const Param2d& param, const Param2d& ref) const {
  return Param2d(GetNearestAngle(param.m_u, ref.m_u), GetNearestAngle(param.m_v, ref.m_v));
}

void ToroidalSurface::transformBy(const Matrix3d& mat3d) {
  GE3D_ASSERT(LocalPlacement3d::SanityCheck(mat3d));
  const Matrix3d moved = m_matUCS * mat3d;
  // Rebuilt before the placement is stored, so a failure here leaves the torus consistent in its
  // old position.
  UpdateCenter(moved, m_R);
  m_matUCS = moved;
}

}  // namespace GE3D
