// The circular helix: evaluation, length, segmentation, feet, tangent points and intersections by the
// solver, transformation, dump, archive and property set.
#include "Lib3d/Ge3d/Helix3d.h"

#include <cmath>
#include <memory>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Common.h"
#include "Lib3d/Ge3d/CompositeCurve3d.h"
#include "Lib3d/Ge3d/CurveSolverFunc.h"
#include "Lib3d/Ge3d/Line3d.h"
#include "Lib3d/Ge3d/LineSegments3d.h"
#include "Lib3d/Ge3d/LocalPlacement3d.h"
#include "Lib3d/Ge3d/Plane.h"
#include "Lib3d/Ge3d/PlanerCurve3d.h"
#include "Lib3d/Ge3d/Ray3d.h"
#include "Lib3d/Ge3d/Serialize.h"
#include "Lib3d/Ge3d/Solver1d.h"
#include "Lib3d/Ge3d/SolverFunc.h"
#include "Lib3d/Ge3d/StepData.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Pset/PropertySet.h"

namespace GE3D {

namespace {

// Every numeric search of the helix starts Newton's method at 13 parameters spread over the domain.
constexpr std::uint64_t kSearchSegments = 12;

// The rotation part of m applied to v: the placement's axes without its translation.
Vector3d Rotate(const Matrix3d& m, double x, double y, double z) {
  // Derivatives are directions, so the fourth column of the matrix, its translation, must stay out
  // of them. Points take the full matrix through transformBy instead, as in GetPtByParam.
  const auto& e = m.entry;
  return Vector3d(e[0][0] * x + e[0][1] * y + e[0][2] * z, e[1][0] * x + e[1][1] * y + e[1][2] * z,
                  e[2][0] * x + e[2][1] * y + e[2][2] * z);
}

}  // namespace

// The height is the total rise over the whole angle domain, not the rise per turn: a height of 10
// from angle 0 to 4π climbs 5 per turn.
Helix3d::Helix3d(const Matrix3d& mat3d, double radius, double height, double startAngle, double endAngle)
    : m_mat3d(mat3d), m_Radius(radius), m_Height(height), m_startAngle(startAngle), m_endAngle(endAngle) {
  GE3D_ASSERT(SanityCheck(mat3d, radius, height, startAngle, endAngle));
}

// Serialize overwrites these zeros. The archive must be a loading one, because the same Serialize
// call runs in both directions.
Helix3d::Helix3d(CArchive& ar) : m_Radius(0.0), m_Height(0.0), m_startAngle(0.0), m_endAngle(0.0) {
  GE3D_ASSERT(!ar.IsStoring());
  Serialize(ar);
}

// The height may be zero or negative, as only the radius and the sweep have a lower limit. The
// sweep has one because GetPtByParam and FirstDerivative divide by it.
bool Helix3d::SanityCheck(const Matrix3d& mat3d, double radius, double height, double startAngle,
                          double endAngle) {
  if (Common::IsNan(radius) || Common::IsNan(height) || Common::IsNan(startAngle) || Common::IsNan(endAngle))
    return false;
  if (radius < GTOL::kDefault.GetPtTol()) return false;
  // The negated form also turns away a sweep that is not a number: two infinite angles pass the
  // checks above, but their difference is NaN and every comparison with it is false.
  if (!(endAngle - startAngle >= GTOL::kDefault.GetSclTol())) return false;
  return LocalPlacement3d::SanityCheck(mat3d);
}

CString Helix3d::Debug() const {
  CString text;
  text.Format(L"Helix3d[%d] start\n%s", GetDebugId(this), GetIndentStr(1));
  CString values;
  values.Format(L"%s, m_Radius=%f, m_Height=%f, m_startAngle=%f, m_endAngle=%f\n", m_mat3d.Debug(), m_Radius,
                m_Height, m_startAngle, m_endAngle);
  return text + values;
}

// One body serves loading and storing, so the order of these calls is the archive layout. Moving
// or adding a field changes what existing archives are read as.
void Helix3d::Serialize(CArchive& ar) {
  SerializeInt(ar, 0);
  m_mat3d.Serialize(ar);
  SerializeDouble(ar, m_Radius);
  SerializeDouble(ar, m_Height);
  SerializeDouble(ar, m_startAngle);
  SerializeDouble(ar, m_endAngle);
}

PSET::PropertySet* Helix3d::GetPset() const {
  return new PSET::PropertySet(nullptr, GetPsetName<Helix3d>(),
                               {Curve3d::GetPset(), new PSET::PropertyReal(nullptr, L"r", m_Radius),
                                new PSET::PropertyReal(nullptr, L"h", m_Height),
                                new PSET::PropertyReal(nullptr, L"startAngle", m_startAngle),
                                new PSET::PropertyReal(nullptr, L"endAngle", m_endAngle), m_mat3d.GetPset()});
}

// Compares the stored values and not the traced shape. With the same placement, radius and height,
// the domains 0 to 2π and 2π to 4π give the same points but are unequal here. A null or another
// class gives false.
bool Helix3d::isEqualTo(const Entity* other) const {
  const auto* helix = dynamic_cast<const Helix3d*>(other);
  if (!helix) return false;
  return m_mat3d.isEqualTo(helix->m_mat3d) && _Equal(m_Radius, helix->m_Radius) &&
         _Equal(m_Height, helix->m_Height) && _Equal(m_startAngle, helix->m_startAngle) &&
         _Equal(m_endAngle, helix->m_endAngle);
}

// The parameter is the angle in radians about the local z axis, not a length along the curve.
ParamDomain Helix3d::GetParamDomain() const { return ParamDomain(m_startAngle, m_endAngle, true); }

double Helix3d::GetParamByLength(const double& /*len*/) const {
  GE3D_ASSERT_FALSE();
  return 0.0;
}

std::vector<double> Helix3d::GetParamSegments(const ParamDomain& paramDomain) const {
  GE3D_ASSERT(GetParamDomain().IsContain(paramDomain, BORDER_INCLUDE));
  // The step length is taken as an angle step directly, whatever the radius.
  return paramDomain.GetParamSegments(StepData::kDefault.m_stepLength);
}

// Unrolling the cylinder turns the helix into the hypotenuse of a right triangle, with the arc as
// one leg and the rise as the other. Radius 3, sweep 1 and height 4 give hypot(3, 4) = 5. The sign
// of the height does not matter.
double Helix3d::GetLength() const { return std::hypot(m_Radius * (m_endAngle - m_startAngle), m_Height); }

// The ends lie at least the absolute height apart, so a helix that climbs by the point tolerance
// or more is never closed. With height 0 and a sweep of 2π the curve is a full circle and counts
// as closed.
bool Helix3d::IsClosed() const {
  return GetPtByParam(m_startAngle).distanceTo(GetPtByParam(m_endAngle)) < GTOL::kDefault.GetPtTol();
}

void Helix3d::Reverse() { GE3D_ASSERT_FALSE(); }

double Helix3d::GetCurvature(const double& /*t*/) const {
  GE3D_ASSERT_FALSE();
  return 0.0;
}

// The derivative is taken by angle and is not a unit vector. Its local z part is the rise per
// radian, the same at every t, so a height of 10 over a sweep of 2π gives about 1.59.
Vector3d Helix3d::FirstDerivative(const double& t) const {
  return Rotate(m_mat3d, -m_Radius * std::sin(t), m_Radius * std::cos(t), m_Height / (m_endAngle - m_startAngle));
}

// The height grows linearly with t, so its second derivative is 0. What remains points from the
// curve straight at the axis and has the radius as its length.
Vector3d Helix3d::SecondDerivative(const double& t) const {
  GE3D_ASSERT(IsContainParam(t, BORDER_INCLUDE));
  return Rotate(m_mat3d, -m_Radius * std::cos(t), -m_Radius * std::sin(t), 0.0);
}

double Helix3d::GetParamByPt(const Point3d& /*pt*/) const {
  GE3D_ASSERT_FALSE();
  return 0.0;
}

double Helix3d::GetLengthByPt(const Point3d& /*pt*/) const {
  GE3D_ASSERT_FALSE();
  return 0.0;
}

// The point is built in the local frame, on a circle about the z axis with z running from 0 at the
// start angle to the height at the end angle, and then placed. Radius 2, height 10, domain 0 to 2π
// and t = π give the local point (-2, 0, 5).
Point3d Helix3d::GetPtByParam(const double& t) const {
  Point3d pt(m_Radius * std::cos(t), m_Radius * std::sin(t),
             m_Height * (t - m_startAngle) / (m_endAngle - m_startAngle));
  pt.transformBy(m_mat3d);
  return pt;
}

// The second derivative has the radius as its length, and the lower limit on the radius in
// SanityCheck keeps it from vanishing. The result points at the axis.
UnitVector3d Helix3d::GetNormalByParam(const double& t) const { return UnitVector3d(SecondDerivative(t)); }

std::vector<Point3d> Helix3d::GetVectorizedPt(const std::vector<double>& params) const {
  return GetPtsByParams(params);
}

std::vector<Point3d> Helix3d::GetVectorizedPt() const { return GetPtsByParams(GetParamSegments(GetParamDomain())); }

void Helix3d::GetEndPt(std::vector<Point3d>& pts) const {
  pts = {GetPtByParam(m_startAngle), GetPtByParam(m_endAngle)};
}

// Speed along a helix is constant, so the middle angle is also the middle by length.
void Helix3d::GetMidPt(std::vector<Point3d>& pts) const { pts = {GetPtByParam((m_startAngle + m_endAngle) / 2.0)}; }

// The solver searches for parameters within the domain and the points are then evaluated on this
// helix. One point can have several feet, so the result is a list.
void Helix3d::GetPerpPt(const Point3d& pt, std::vector<Point3d>& perps) const {
  PerpFuncT<Point3d, Curve3d> func(this, pt);
  perps = GetPtsByParams(Solver1dVec(kSearchSegments, func, GetParamDomain()).Execute());
}

void Helix3d::GetTanPt(const Point3d& pt, std::vector<Point3d>& tans) const {
  tans.clear();
  TanFunc3d func(this, pt);
  tans = GetPtsByParams(Solver1dVec(kSearchSegments, func, GetParamDomain()).Execute());
}

void Helix3d::GetIntPt(const Curve3d* ptrOther, std::vector<Point3d>& pts) const {
  GE3D_ASSERT(this != ptrOther);
  pts.clear();
  // The partner classes in a fixed order; each row names the routine of its pair.
  if (const auto* line = dynamic_cast<const Line3d*>(ptrOther)) {
    // Along the ray from the segment's first end towards its second, then only what the segment holds.
    std::unique_ptr<Ray3d> ray(line->ToRay3d());
    std::vector<Point3d> onRay;
    // Calls this method again with a ray, which lands in the ray branch below. That branch bounds
    // the points to the helix, and the loop then bounds them to the segment.
    GetIntPt(ray.get(), onRay);
    for (const Point3d& pt : onRay) {
      if (line->IsOn(pt)) pts.push_back(pt);
    }
  } else if (const auto* ray = dynamic_cast<const Ray3d*>(ptrOther)) {
    CurveRayIntFuncT<Curve3d, Ray3d, Point3d> func(this, ray);
    pts = GetPtsByParams(Solver1dVec(kSearchSegments, func, GetParamDomain()).Execute());
  }
  else if (const auto* polyline = dynamic_cast<const LineSegments3d*>(ptrOther)) {  // handed over
    polyline->GetIntPt(this, pts);
  } else if (const auto* chain = dynamic_cast<const CompositeCurve3d*>(ptrOther)) {
    chain->GetIntPt(this, pts);
  } else if (const auto* helix = dynamic_cast<const Helix3d*>(ptrOther)) {
    // The domain searched and the points evaluated both belong to this helix, so the roots must be
    // read as its parameters and not as those of the partner.
    CurveCurveIntFuncT<Curve3d> func(helix, this);
    pts = GetPtsByParams(Solver1dVec(kSearchSegments, func, GetParamDomain()).Execute());
  } else if (const auto* planer = dynamic_cast<const PlanerCurve3d*>(ptrOther)) {
    // Where the helix pierces the curve's plane, the points that the planar curve holds.
    std::vector<Point3d> inPlane;
    GetIntPtWithPlane(planer->m_plane, inPlane);
    for (const Point3d& pt : inPlane) {
      if (planer->IsOn(pt)) pts.push_back(pt);
    }
  } else {
    // A null partner ends here too, since every cast of it gives null. The list is then empty, as
    // it was cleared at the start.
    GE3D_ASSERT_FALSE();
  }
}

// Replaces what pts held. The search covers the helix's own domain only, so places where a longer
// helix would pierce the plane are not looked for.
void Helix3d::GetIntPtWithPlane(const Plane& plane, std::vector<Point3d>& pts) const {
  CurvePlaneIntFunc func(this, &plane);
  pts = GetPtsByParams(Solver1dVec(kSearchSegments, func, GetParamDomain()).Execute());
}

double Helix3d::GetDistanceToRay(const Ray3d& ray, NEARFAR nf) const {
  return _GetDistanceToRayT<Curve3d, Ray3d, Point3d>(*this, ray, nf);
}

// Multiplies on the right, so mat3d acts in the helix's own frame before the present placement. If
// that placement is a quarter turn about z, a shift by 1 along x moves the helix along world y.
void Helix3d::transformBy(const Matrix3d& mat3d) {
  GE3D_ASSERT(LocalPlacement3d::SanityCheck(mat3d));
  m_mat3d = m_mat3d * mat3d;
}

// Multiplies on the left, so mat3d acts after the present placement: the same shift along x moves
// the helix along world x. The two calls are not interchangeable.
void Helix3d::transformByWorld(const Matrix3d& mat3d) { m_mat3d = mat3d * m_mat3d; }

Extent3d Helix3d::GetExtent() const {
  GE3D_ASSERT_FALSE();
  return {};
}

std::vector<Curve3d*> Helix3d::Split(const double& /*param*/) const {
  GE3D_ASSERT_FALSE();
  return {};
}

Curve3d* Helix3d::CreateSubCurve(const ParamDomain& /*paramInterval*/) const {
  GE3D_ASSERT_FALSE();
  return nullptr;
}

}  // namespace GE3D
