// The torus: a tube of radius r whose centre runs round a circle of radius R about an axis, placed by a rigid
// placement.
#pragma once

#include <memory>

#include "Lib3d/Ge3d/ElementarySurface.h"
#include "Lib3d/Ge3d/Plane.h"
#include "Lib3d/Ge3d/PlanerCurve3d.h"

namespace GE3D {

// With X, Y, Z the placement's axes, O its origin and R(u) = cos u X + sin u Y, the point at (u, v) is
// O + (R + r cos v) R(u) + r sin v Z: u is the angle about Z from X towards Y, v the angle round the tube from
// the outward direction R(u) towards Z, both over [0, 2 pi] and closed. R may be smaller than r.
class ToroidalSurface : public ElementarySurface {
 public:
  // Asserts "!ar.IsStoring()", loads, builds the centre plane and circle (the plane checks the placement),
  // then asserts "SanityCheck(m_R, m_r, m_matUCS)".
  explicit ToroidalSurface(CArchive& ar);
  // Its own centre plane and circle.
  ToroidalSurface(const ToroidalSurface& other);
  ToroidalSurface& operator=(const ToroidalSurface&) = delete;
  ~ToroidalSurface() override;

  // Finite radii, both above 0, and a rigid placement; the radii are not compared.
  static bool SanityCheck(double R, double r, const Matrix3d& mat3d);

  // "ToroidalSurface[%d] start", m_R and m_r, every later line indented once.
  CString Debug() const override;
  // Three zero words (read and ignored when loading), the placement, R, r; the centre plane and circle are
  // derived.
  void Serialize(CArchive& ar) override;
  std::int32_t GetType() const override { return TypeToroidalSurface; }
  ToroidalSurface* Copy() const override { return new ToroidalSurface(*this); }
  // The ElementarySurface set, "R", "r" and the placement's set.
  PSET::PropertySet* GetPset() const override;
  // Another torus whose radii and placement entries agree within the scale tolerance.
  bool isEqualTo(const Entity* other) const override;

  double GetMinU() const override { return 0.0; }
  double GetMinV() const override { return 0.0; }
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
  // The outward normal of the tube.
  UnitVector3d Surface_GetNormal(const double& u, const double& v) const override;
  // Not supported: "FALSE".
  std::vector<Point3d> Surface_GetInt(const Curve* curve) const override;
  // A plane is handed to the plane's own routine, which refuses a torus; any other surface fails "FALSE".
  std::vector<Curve3d*> Surface_GetInt(const Surface* other) const override;
  // The points of the tube facing pt over the nearer and the opposite point of the centre circle; none
  // from the axis.
  std::vector<Point3d> Surface_GetPerp(const Point3d& pt) const override;
  // Asserts "Surface_GetDomainUV().IsContain(domain, BORDER_INCLUDE)"; u stepped by the default step
  // length over R, v by the step length over r.
  std::vector<std::vector<Point2d>> Surface_GetParamMesh(const ParamDomainUV& domain) const override;
  // Asserts "Surface_IsOn(pt)".
  Param2d Surface_GetParamByPt(const Point3d& pt) const override;
  // u and v each moved by a turn towards the reference.
  Param2d Surface_AdjustParam(const Param2d& param, const Param2d& ref) const override;
  // The placement becomes it times mat3d (mat3d applied in the torus's own axes); the centre plane and
  // circle follow.
  void transformBy(const Matrix3d& mat3d) override;

  double m_R = 0.0;                               // radius of the centre circle
  double m_r = 0.0;                               // radius of the tube
  Matrix3d m_matUCS;                              // columns: X, Y, Z (the axis), O
  Plane m_centerPlane;                            // derived: the plane of the centre circle
  std::unique_ptr<PlanerCurve3d> m_centerCircle;  // derived: the centre circle, owning its planar circle

 private:
  // Builds the centre plane and circle of the placement and R, then takes them over.
  void UpdateCenter(const Matrix3d& mat3d, double R);
};

}  // namespace GE3D
