// The cone's intersections: the kind of a plane section, the section curves (generators, circle, ellipse)
// and the points where a straight line meets the cone.
#include <cfloat>
#include <cmath>
#include <memory>
#include <utility>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Circle2d.h"
#include "Lib3d/Ge3d/Common.h"
#include "Lib3d/Ge3d/ConicalSurface.h"
#include "Lib3d/Ge3d/Ellipse2d.h"
#include "Lib3d/Ge3d/PlaneSurface.h"
#include "Lib3d/Ge3d/PlanerCurve3d.h"
#include "Lib3d/Ge3d/Ray3d.h"

namespace GE3D {

namespace {

// new: a planar curve that owns the given 2D curve, placed by mat3d.
PlanerCurve3d* NewOwningPlaner(std::unique_ptr<Curve2d> curve, const Matrix3d& mat3d) {
  auto* planer = new PlanerCurve3d(curve.get(), mat3d, 1);
  curve.release();
  return planer;
}

}  // namespace

int ConicalSurface::GetSectionTypeWithPlane(const Plane& plane) const {
  const double tol = GTOL::kDefault.GetSclTol();
  const double l = std::fabs(plane.normal.dotProduct(GetAxis()));
  int type = kSectionCircle;
  if (std::fabs(l - 1.0) < tol) {
    type = kSectionCircle;
  } else if (l < tol) {
    return plane.IsOn(m_matUCS.getOrigin()) ? kSectionGenerators : kSectionHyperbola;
  } else {
    // The plane meets every generator on one side of the apex when it is steeper against the axis than
    // the generators are: |n.Z| above sin(alpha). A plane parallel to a generator lies between.
    const double sinAlpha = std::sin(m_semi_angle);
    if (l > sinAlpha + tol) {
      type = kSectionEllipse;
    } else if (l < sinAlpha - tol) {
      type = kSectionOpenConic;
    } else {
      GE3D_ASSERT_FALSE();
    }
  }
  if ((type == kSectionCircle || type == kSectionEllipse) && plane.IsOn(GetApex())) type = kSectionApex;
  return type;
}

std::vector<Curve3d*> ConicalSurface::Surface_GetIntWithPlane(const PlaneSurface& plane) const {
  const int type = GetSectionTypeWithPlane(plane.GetPlane());
  const UnitVector3d axis = GetAxis();
  const Point3d origin = m_matUCS.getOrigin();
  const double t = std::tan(m_semi_angle);
  const UnitVector3d normal(plane.GetMatrix3d().getZAxis());
  switch (type) {
    case kSectionGenerators: {
      // Both generators lie in the plane: the axis turned by +alpha and by -alpha about its normal.
      Vector3d d1 = axis;
      Vector3d d2 = axis;
      d1.rotateBy(m_semi_angle, normal);
      d2.rotateBy(-m_semi_angle, normal);
      const Point3d apex = GetApex();
      std::unique_ptr<Curve3d> first(new Ray3d(apex, UnitVector3d(d1)));
      std::unique_ptr<Curve3d> second(new Ray3d(apex, UnitVector3d(d2)));
      return {first.release(), second.release()};
    }
    case kSectionCircle: {
      const std::vector<Point3d> pts = plane.Surface_GetPerp(origin);
      GE3D_ASSERT(pts.size() == 1);
      const double rho = m_r + GetHeightOnAxis(pts[0]) * t;
      Matrix3d placement;
      placement.setCoordSystem(pts[0], GetColumn(m_matUCS, 0), GetColumn(m_matUCS, 1), GetColumn(m_matUCS, 2));
      // Beyond the apex the radius turns negative: the section of the other nappe has its magnitude.
      return {NewOwningPlaner(std::make_unique<Circle2d>(Point2d(0, 0), std::fabs(rho)), placement)};
    }
    case kSectionEllipse: {
      const std::vector<Point3d> pts = plane.Surface_GetPerp(origin);
      GE3D_ASSERT(pts.size() == 1);
      // In the plane, x runs down the steepest slope (U2) and y horizontally (U1 = Z x N); the section
      // A2 x^2 + y^2 + 2 x B + 2 y C + D0 = 0 of the cone |X - apex|^2 = (1 + t^2) ((X - apex).Z)^2 is an
      // ellipse whose axes lie along them.
      const UnitVector3d u1(axis.crossProduct(normal));
      const UnitVector3d u2(u1.crossProduct(normal));
      const Vector3d d = pts[0] - GetApex();
      const double k = 1.0 + t * t;
      const double s2 = axis.dotProduct(u2);
      const double a0 = d.dotProduct(axis);
      const double a2 = 1.0 - k * s2 * s2;
      const double x0 = -(d.dotProduct(u2) - k * a0 * s2) / a2;
      const double y0 = -d.dotProduct(u1);
      const double rhs = a2 * x0 * x0 + y0 * y0 - (d.dotProduct(d) - k * a0 * a0);
      const Point3d centre = pts[0] + u2 * x0 + u1 * y0;
      Matrix3d placement;
      placement.setCoordSystem(centre, u2, u1, normal);
      return {NewOwningPlaner(
          std::make_unique<Ellipse2d>(Point2d(0, 0), Vector2d(std::sqrt(rhs / a2), 0), Vector2d(0, std::sqrt(rhs))),
          placement)};
    }
    case kSectionApex:
      return {};
    default:
      // Parabolas and hyperbolas have no curve class.
      GE3D_ASSERT_FALSE();
      return {};
  }
}

std::vector<Point3d> ConicalSurface::Surface_GetIntRaySub(const Ray3d& ray) const {
  // With w = X - apex, the double cone is |w|^2 = (1 + t^2) (w.Z)^2; along the line X = s + l d that is
  // a l^2 + b l + c = 0.
  const UnitVector3d axis = GetAxis();
  const double t = std::tan(m_semi_angle);
  const double k = 1.0 + t * t;
  const UnitVector3d d(ray.m_dir);
  const Vector3d w0 = ray.m_pt - GetApex();
  const double q0 = w0.dotProduct(axis);
  const double dz = d.dotProduct(axis);
  const double a = 1.0 - k * dz * dz;
  const double b = 2.0 * (w0.dotProduct(d) - k * q0 * dz);
  const double c = w0.dotProduct(w0) - k * q0 * q0;
  const double ptTol = GTOL::kDefault.GetPtTol();
  const auto at = [&](double l) { return ray.m_pt + d * l; };

  if (std::fabs(a) < GTOL::kDefault.GetSclTol()) {
    // The line runs parallel to a generator: it meets the cone once, or lies on it (no single point).
    if (std::fabs(b) < ptTol) return {};
    return {at(-c / b)};
  }
  const double disc = b * b - 4.0 * a * c;
  // A discriminant within its own rounding is zero: a tangent, or a line through the apex (the axis too).
  const double discTol = 64.0 * DBL_EPSILON * (b * b + std::fabs(4.0 * a * c));
  if (std::fabs(disc) <= discTol) return {at(-b / (2.0 * a))};
  if (disc < 0.0) return {};
  // The root of larger magnitude from the formula, the other from the product of the roots.
  const double q = -0.5 * (b + std::copysign(std::sqrt(disc), b));
  double l1 = q / a;
  double l2 = q != 0.0 ? c / q : -l1;
  if (l1 > l2) std::swap(l1, l2);
  return {at(l1), at(l2)};
}

std::vector<Point3d> ConicalSurface::Surface_GetInt(const Curve* curve) const {
  return GetIntPtsThroughRays(curve, [this](const Ray3d& ray) { return Surface_GetIntRaySub(ray); });
}

std::vector<Curve3d*> ConicalSurface::Surface_GetInt(const Surface* other) const {
  if (const auto* plane = dynamic_cast<const PlaneSurface*>(other)) return Surface_GetIntWithPlane(*plane);
  GE3D_ASSERT_FALSE();
  return {};
}

}  // namespace GE3D
