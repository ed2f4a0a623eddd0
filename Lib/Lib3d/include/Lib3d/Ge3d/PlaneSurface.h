// The unbounded plane as a surface: the parameter plane (u, v, 0) of a rigid placement carried into space.
#pragma once

#include "Lib3d/Ge3d/ElementarySurface.h"
#include "Lib3d/Ge3d/Plane.h"

namespace GE3D {

class Helix3d;
class PlanerCurve3d;
class SphereSurface;

// u and v are lengths along the placement's x and y axes from its origin, each over +/-kSurfaceParamLimit;
// the plane is closed in neither direction. The other surfaces hand their plane sections to it.
class PlaneSurface : public ElementarySurface {
 public:
  // Copies the placement, builds the plane from it and asserts "SanityCheck(m_mat3d)".
  explicit PlaneSurface(const Matrix3d& mat3d);
  // Asserts "!ar.IsStoring()", loads the placement and checks it as the constructor above does.
  explicit PlaneSurface(CArchive& ar);

  // The placement is rigid: axes of unit length and pairwise orthogonal.
  static bool SanityCheck(const Matrix3d& mat3d);

  const Matrix3d& GetMatrix3d() const { return m_mat3d; }
  const Plane& GetPlane() const { return m_plane; }

  // "PlaneSurface[%d] start" and the placement's dump, every later line indented once.
  CString Debug() const override;
  // Three zero words (read and ignored when loading), then the placement; the plane is derived.
  void Serialize(CArchive& ar) override;
  std::int32_t GetType() const override { return TypePlaneSurface; }
  PlaneSurface* Copy() const override { return new PlaneSurface(m_mat3d); }
  // The ElementarySurface set, then the placement's.
  PSET::PropertySet* GetPset() const override;
  // Another plane surface whose placement agrees entry by entry within the scale tolerance.
  bool isEqualTo(const Entity* other) const override;

  double GetMinU() const override { return -kSurfaceParamLimit; }
  double GetMinV() const override { return -kSurfaceParamLimit; }
  double GetMaxU() const override { return kSurfaceParamLimit; }
  double GetMaxV() const override { return kSurfaceParamLimit; }
  bool IsClosedU() const override { return false; }
  bool IsClosedV() const override { return false; }

  // The point and derivatives assert "Surface_IsInParam(u, v, BORDER_INCLUDE)".
  Point3d Surface_PointOn(const double& u, const double& v) const override;
  Vector3d Surface_DeriveU(const double& u, const double& v) const override;
  Vector3d Surface_DeriveV(const double& u, const double& v) const override;
  Vector3d Surface_DeriveUU(const double& u, const double& v) const override;
  Vector3d Surface_DeriveVV(const double& u, const double& v) const override;
  Vector3d Surface_DeriveUV(const double& u, const double& v) const override;
  // The placement's z axis wherever it is asked.
  UnitVector3d Surface_GetNormal(const double& u, const double& v) const override;
  // A planar curve (a curve in z = 0 when it is a bare planar one), a segment, a ray's whole line, a
  // polyline segment by segment, or a helix; other space curves fail "FALSE", anything else gives nothing.
  std::vector<Point3d> Surface_GetInt(const Curve* curve) const override;
  // new: the line of two planes, the circle of a sphere, or the cone's own plane section; nothing for
  // parallel planes or a sphere it does not cut. Other surfaces fail "FALSE".
  std::vector<Curve3d*> Surface_GetInt(const Surface* other) const override;
  // Exactly one foot.
  std::vector<Point3d> Surface_GetPerp(const Point3d& pt) const override;
  // Asserts "Surface_GetDomainUV().IsContain(domain, BORDER_INCLUDE)"; both steps the default step length.
  std::vector<std::vector<Point2d>> Surface_GetParamMesh(const ParamDomainUV& domain) const override;
  // Asserts "m_plane.IsOn(pt)" and then that the pair lies in the domain.
  Param2d Surface_GetParamByPt(const Point3d& pt) const override;
  // param unchanged: the plane has no seam.
  Param2d Surface_AdjustParam(const Param2d& param, const Param2d& ref) const override;
  // The placement becomes mat3d times it (mat3d applied in model coordinates).
  void transformBy(const Matrix3d& mat3d) override;
  // Whether pt lies on the plane (Plane::IsOn).
  bool Surface_IsOn(const Point3d& pt) const override;

  // The points of a planar curve's 2D curve on the line where its plane meets this one; none for parallel
  // or coincident planes.
  std::vector<Point3d> GetIntWithPlanerCurve(const PlanerCurve3d& curve) const;
  // The helix points on the plane, found by Newton's method from four start values per radian.
  std::vector<Point3d> GetIntWithHelix(const Helix3d& helix) const;
  // new: the circle in which the plane cuts the sphere; none when it only touches or misses it.
  std::vector<Curve3d*> GetIntWithSphere(const SphereSurface& sphere) const;

  Matrix3d m_mat3d;  // columns: u direction, v direction, normal, origin
  Plane m_plane;     // derived from m_mat3d, never archived
};

}  // namespace GE3D
