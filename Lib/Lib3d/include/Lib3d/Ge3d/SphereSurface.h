// The sphere: a radius about the origin of a rigid placement, parametrised by longitude and latitude.
#pragma once

#include "Lib3d/Ge3d/ElementarySurface.h"

namespace GE3D {

// With X, Y, Z the placement's axes and O its origin, the point at (u, v) is
// O + r cos v sin u X + r cos v cos u Y + r sin v Z: u is measured from Y towards X over [0, 2 pi], v from
// the XY plane towards Z over [-pi / 2, pi / 2]. Both directions count as closed. No operation checks that
// (u, v) lies in the domain.
class SphereSurface : public ElementarySurface {
 public:
  // Asserts "!ar.IsStoring()" and loads; the radius is not checked.
  explicit SphereSurface(CArchive& ar);
  SphereSurface(const SphereSurface&) = default;
  SphereSurface& operator=(const SphereSurface&) = default;

  // "SphereSurface[%d] start" and the placement's dump, every later line indented once.
  CString Debug() const override;
  // Three zero words (read and ignored when loading), the placement, then r.
  void Serialize(CArchive& ar) override;
  std::int32_t GetType() const override { return TypeSphereSurface; }
  SphereSurface* Copy() const override { return new SphereSurface(*this); }
  // The ElementarySurface set, "r" and the placement's set.
  PSET::PropertySet* GetPset() const override;
  // Another sphere whose radius and placement entries agree within the scale tolerance.
  bool isEqualTo(const Entity* other) const override;

  double GetMinU() const override { return 0.0; }
  double GetMinV() const override;
  double GetMaxU() const override;
  double GetMaxV() const override;
  bool IsClosedU() const override { return true; }
  bool IsClosedV() const override { return true; }

  Point3d Surface_PointOn(const double& u, const double& v) const override;
  Vector3d Surface_DeriveU(const double& u, const double& v) const override;
  Vector3d Surface_DeriveV(const double& u, const double& v) const override;
  Vector3d Surface_DeriveUU(const double& u, const double& v) const override;
  Vector3d Surface_DeriveVV(const double& u, const double& v) const override;
  Vector3d Surface_DeriveUV(const double& u, const double& v) const override;
  // Outward: from the centre to the point.
  UnitVector3d Surface_GetNormal(const double& u, const double& v) const override;
  // Not supported: "FALSE".
  std::vector<Point3d> Surface_GetInt(const Curve* curve) const override;
  // new: the circle of a plane (the plane's own routine); any other surface fails "FALSE".
  std::vector<Curve3d*> Surface_GetInt(const Surface* other) const override;
  // The nearer foot; none from the centre.
  std::vector<Point3d> Surface_GetPerp(const Point3d& pt) const override;
  // Asserts "Surface_GetDomainUV().IsContain(domain, BORDER_INCLUDE)"; both steps the default step length
  // over r.
  std::vector<std::vector<Point2d>> Surface_GetParamMesh(const ParamDomainUV& domain) const override;
  // v = asin of the point's height over r (clamped to [-1, 1]), u = its angle from Y towards X in
  // [0, 2 pi), u = 0 on the polar axis; Surface_PointOn of the result gives a point of the sphere back.
  Param2d Surface_GetParamByPt(const Point3d& pt) const override;
  // u and v each moved by a turn towards the reference.
  Param2d Surface_AdjustParam(const Param2d& param, const Param2d& ref) const override;
  // The placement becomes it times mat3d (mat3d applied in the sphere's own axes).
  void transformBy(const Matrix3d& mat3d) override;

  Matrix3d m_mat3d;  // columns: X, Y, Z, centre
  double m_r = 0.0;  // radius
};

}  // namespace GE3D
