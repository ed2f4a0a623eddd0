// The plane's intersections: the points where curves cross it, and the curves where it meets another plane,
// a sphere or a cone.
#include <cmath>
#include <cstdint>
#include <memory>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Circle2d.h"
#include "Lib3d/Ge3d/Common.h"
#include "Lib3d/Ge3d/ConicalSurface.h"
#include "Lib3d/Ge3d/ExtrusionSurface.h"
#include "Lib3d/Ge3d/GeomFunctions.h"
#include "Lib3d/Ge3d/Helix3d.h"
#include "Lib3d/Ge3d/Line3d.h"
#include "Lib3d/Ge3d/LineSegments3d.h"
#include "Lib3d/Ge3d/PlaneCurveIntFunc.h"
#include "Lib3d/Ge3d/PlaneSurface.h"
#include "Lib3d/Ge3d/PlanerCurve3d.h"
#include "Lib3d/Ge3d/Ray2d.h"
#include "Lib3d/Ge3d/Ray3d.h"
#include "Lib3d/Ge3d/SphereSurface.h"

namespace GE3D {

// Finds where a plane meets curves and other surfaces by testing the argument's class with casts
// in a fixed order and reducing each case to a simpler one. A planar curve is cut in its own 2D
// coordinates, straight pieces use direct point formulas, and a helix is solved numerically. For
// the helix, GetValue gives the signed distance from the curve point to the plane, so its roots
// are the parameters of the crossings. Sections built here are returned as raw pointers to new
// PlanerCurve3d objects that own their 2D curve, and the caller must delete them.
double PlaneCurveIntFunc::GetValue(const double& t) {
  return (m_planePt - m_curve->GetPtByParam(t)).dotProduct(m_normal);
}

std::vector<Point3d> PlaneSurface::Surface_GetInt(const Curve* curve) const {
  if (const auto* curve2d = dynamic_cast<const Curve2d*>(curve)) {
    // A planar curve lies in the plane z = 0; the placed curve only reads it.
    const PlanerCurve3d placed(const_cast<Curve2d*>(curve2d), Matrix3d::kIdentity, 0);
    // The placement was built with ownership 0, so its destructor leaves the caller's curve alone.
    return GetIntWithPlanerCurve(placed);
  }
  if (const auto* planer = dynamic_cast<const PlanerCurve3d*>(curve)) return GetIntWithPlanerCurve(*planer);
  if (const auto* line = dynamic_cast<const Line3d*>(curve)) {
    Point3d pt;
    if (m_plane.GetIntPtWithSegment(line->m_pt1, line->m_pt2, pt)) return {pt};
    return {};
  }
  if (const auto* ray = dynamic_cast<const Ray3d*>(curve)) {
    // The whole line counts, on both sides of the ray's point.
    Point3d pt;
    if (GetIntPtLineAndPlane(m_plane.GetOrigin(), m_plane.normal, ray->m_pt, ray->m_dir, pt)) return {pt};
    return {};
  }
  if (const auto* polyline = dynamic_cast<const LineSegments3d*>(curve)) {
    std::vector<Point3d> pts;
    const std::vector<Point3d>& vertices = polyline->GetPtsRef();
    // Writing i + 1 < size() keeps an empty list out of the loop, where the unsigned size() - 1
    // would wrap around. Points found by neighbouring segments are all kept; no duplicates are
    // removed here.
    for (std::size_t i = 0; i + 1 < vertices.size(); ++i) {
      Point3d pt;
      if (m_plane.GetIntPtWithSegment(vertices[i], vertices[i + 1], pt)) pts.push_back(pt);
    }
    return pts;
  }
  if (const auto* helix = dynamic_cast<const Helix3d*>(curve)) return GetIntWithHelix(*helix);
  // A space curve of any other class trips the assertion. A null pointer fails every cast and
  // simply ends in the empty list.
  if (dynamic_cast<const Curve3d*>(curve)) GE3D_ASSERT_FALSE();
  return {};
}

// Reduces the problem to two dimensions: the line common to both planes is moved into the curve's
// coordinates, intersected there with the 2D curve, and the hits are lifted back with ToSpace.
std::vector<Point3d> PlaneSurface::GetIntWithPlanerCurve(const PlanerCurve3d& curve) const {
  Point3d pt;
  Vector3d dir;
  if (!m_plane.GetIntLine(curve.m_plane, pt, dir)) return {};
  // The common line in the curve's own coordinates, where it must lie in z = 0.
  Point3d ptInt = pt;
  // Two points are transformed instead of a point and a direction, so the translation cancels in
  // their difference.
  Point3d ptInt2 = pt + dir;
  ptInt.transformBy(curve.m_invMat3d);
  ptInt2.transformBy(curve.m_invMat3d);
  const Vector3d vInt = (ptInt2 - ptInt).normalized();
  // Both z values must vanish, because the next lines drop them.
  GE3D_ASSERT(_Equal(0, ptInt.z));
  GE3D_ASSERT(_Equal(0, vInt.z));
  const Point2d ptRay(ptInt.x, ptInt.y);
  const UnitVector2d vRay(vInt.x, vInt.y);
  GE3D_ASSERT(Ray2d::SanityCheck(ptRay, vRay));
  const Ray2d ray2d(ptRay, vRay);
  std::vector<Point2d> pts2d;
  // Ray2d stands for the whole supporting line, so hits on both sides of ptRay are found.
  ray2d.GetIntPt(curve.GetCurve2d(), pts2d);
  std::vector<Point3d> pts;
  pts.reserve(pts2d.size());
  for (const Point2d& p : pts2d) pts.push_back(curve.ToSpace(p));
  return pts;
}

std::vector<Point3d> PlaneSurface::GetIntWithHelix(const Helix3d& helix) const {
  const Matrix3d frame = m_plane.GetMatrix3d();
  PlaneCurveIntFunc func(frame.getOrigin(), UnitVector3d(frame.getZAxis()), &helix);
  const ParamDomain domain = helix.GetParamDomain();
  // Four start values per radian of the helix.
  const auto count = static_cast<std::uint64_t>(std::floor(4.0 * (domain.GetUpper() - domain.GetLower())));
  Solver1dVec solver(count, func, domain);
  std::vector<Point3d> pts;
  for (const double root : solver.Execute()) {
    const Point3d pt = helix.GetPtByParam(root);
    GE3D_ASSERT(helix.IsOn(pt));
    pts.push_back(pt);
  }
  return pts;
}

std::vector<Curve3d*> PlaneSurface::Surface_GetInt(const Surface* other) const {
  if (const auto* plane = dynamic_cast<const PlaneSurface*>(other)) {
    Point3d pt;
    Vector3d dir;
    if (!m_plane.GetIntLine(plane->m_plane, pt, dir)) return {};
    // The common line as a ray in this plane's own coordinate system.
    const Matrix3d frame = m_plane.GetMatrix3d();
    const Matrix3d inverse = frame.inverse();
    Point3d pt1 = pt;
    Point3d pt2 = pt + dir;
    pt1.transformBy(inverse);
    pt2.transformBy(inverse);
    GE3D_ASSERT(_Equal(pt1.z, 0));
    GE3D_ASSERT(_Equal(pt2.z, 0));
    auto ray = std::make_unique<Ray2d>(Point2d(pt1.x, pt1.y), UnitVector2d(pt2.x - pt1.x, pt2.y - pt1.y));
    // The unique_ptr still frees the ray if construction fails; release() comes only once the new
    // curve owns it.
    auto* line = new PlanerCurve3d(ray.get(), frame, 1);
    ray.release();
    return {line};
  }
  if (const auto* sphere = dynamic_cast<const SphereSurface*>(other)) return GetIntWithSphere(*sphere);
  if (dynamic_cast<const ExtrusionSurface*>(other)) {
    GE3D_ASSERT_FALSE();
    return {};
  }
  // The cone builds its own plane sections.
  if (const auto* cone = dynamic_cast<const ConicalSurface*>(other)) return cone->Surface_GetInt(this);
  // Tori and every other surface.
  GE3D_ASSERT_FALSE();
  return {};
}

// The section is a circle around the foot of the perpendicular from the sphere's centre to the
// plane.
std::vector<Curve3d*> PlaneSurface::GetIntWithSphere(const SphereSurface& sphere) const {
  const Point3d centre = sphere.m_mat3d.getOrigin();
  const double radius = sphere.m_r;
  const Point3d foot = m_plane.GetPerpPt(centre);
  const double h = centre.distanceTo(foot);
  // A plane that only touches the sphere gives no curve.
  if (!(h < radius)) return {};
  // Since h is not negative, h < radius means that the radius is positive and the root's argument
  // lies above zero. For radius 5 and h 3 the result is 5 * sqrt(1 - 0.36) = 4.
  const double rho = radius * std::sqrt(1.0 - (h / radius) * (h / radius));
  if (Common::IsNan(rho) || rho < GTOL::kDefault.GetPtTol()) return {};
  Vector3d xAxis;
  Vector3d yAxis;
  GetArbitraryAxis(m_plane.normal, xAxis, yAxis);
  Matrix3d placement;
  placement.setCoordSystem(foot, xAxis, yAxis, m_plane.normal);
  auto circle = std::make_unique<Circle2d>(Point2d(0, 0), rho);
  // Checking first turns a refused placement into an empty result before the constructor asserts
  // the same condition.
  if (!PlanerCurve3d::SanityCheck(circle.get(), placement)) return {};
  auto* section = new PlanerCurve3d(circle.get(), placement, 1);
  circle.release();
  return {section};
}

}  // namespace GE3D
