// The right circular double cone of unbounded height about an axis: a reference circle, the semi-angle of
// its generators and a rigid placement.
#pragma once

#include "Lib3d/Ge3d/ElementarySurface.h"
#include "Lib3d/Ge3d/Plane.h"

namespace GE3D {

class PlaneSurface;

// With X, Y, Z the placement's axes, O its origin (the centre of the reference circle) and t = tan(semi-angle),
// the point at (u, v) is O + (r + v t)(cos u X + sin u Y) + v Z: u is the angle about Z from X towards Y over
// [0, 2 pi], v the signed height above the reference circle over +/-kSurfaceParamLimit. The apex lies at
// v = -r / t; below it the radius r + v t is negative and the point lies on the other nappe.
class ConicalSurface : public ElementarySurface {
 public:
  // The kinds of plane section that GetSectionTypeWithPlane tells apart.
  enum SectionType : int {
    kSectionGenerators = 0,  // the plane holds the axis: two generators through the apex
    kSectionCircle = 1,      // perpendicular to the axis
    kSectionEllipse = 2,     // oblique, meeting every generator on one side of the apex
    kSectionOpenConic = 3,   // oblique otherwise (a parabola or a hyperbola)
    kSectionHyperbola = 4,   // parallel to the axis without holding it
    kSectionApex = 5,        // a circle or ellipse plane through the apex: the apex alone
  };

  // Asserts "!ar.IsStoring()", loads, then asserts "SanityCheck(m_r, m_semi_angle, m_matUCS)".
  explicit ConicalSurface(CArchive& ar);
  ConicalSurface(const ConicalSurface&) = default;
  ConicalSurface& operator=(const ConicalSurface&) = default;

  // Finite values, r > 0, 0 < semi-angle < pi / 2 (both ends excluded) and a rigid placement.
  static bool SanityCheck(double r, double semiAngle, const Matrix3d& mat3d);

  // "ConicalSurface[%d] start", m_r and the semi-angle (as m_s), every later line indented once.
  CString Debug() const override;
  // Three zero words (read and ignored when loading), the placement, r, the semi-angle.
  void Serialize(CArchive& ar) override;
  std::int32_t GetType() const override { return TypeConicalSurface; }
  ConicalSurface* Copy() const override { return new ConicalSurface(*this); }
  // The ElementarySurface set, "r", "semi_angle" and the placement's set.
  PSET::PropertySet* GetPset() const override;
  // Another cone whose radius, semi-angle and placement entries each agree within the scale tolerance.
  bool isEqualTo(const Entity* other) const override;

  double GetMinU() const override { return 0.0; }
  double GetMinV() const override { return -kSurfaceParamLimit; }
  double GetMaxU() const override;
  double GetMaxV() const override { return kSurfaceParamLimit; }
  bool IsClosedU() const override { return true; }
  bool IsClosedV() const override { return false; }

  Point3d Surface_PointOn(const double& u, const double& v) const override;
  Vector3d Surface_DeriveU(const double& u, const double& v) const override;
  Vector3d Surface_DeriveV(const double& u, const double& v) const override;
  Vector3d Surface_DeriveUU(const double& u, const double& v) const override;
  // The zero vector: the cone is straight along v.
  Vector3d Surface_DeriveVV(const double& u, const double& v) const override;
  Vector3d Surface_DeriveUV(const double& u, const double& v) const override;
  // DeriveU x DeriveV normalised, pointing away from the axis on both nappes; at the apex height it fails
  // "!_Equal(rho, 0)".
  UnitVector3d Surface_GetNormal(const double& u, const double& v) const override;
  // The points where the whole line of a ray, a segment, a polyline, or a segment or ray placed in a plane
  // meets the cone (a bare planar curve lies in z = 0); other curves fail "FALSE".
  std::vector<Point3d> Surface_GetInt(const Curve* curve) const override;
  // new: the section by a plane surface (Surface_GetIntWithPlane); any other surface fails "FALSE".
  std::vector<Curve3d*> Surface_GetInt(const Surface* other) const override;
  // The feet on the two generators in the plane through the axis and pt: first on the generator on pt's
  // side, then on the other one's line; none for a point on the axis.
  std::vector<Point3d> Surface_GetPerp(const Point3d& pt) const override;
  // Asserts "Surface_GetDomainUV().IsContain(domain, BORDER_INCLUDE)": angles stepped by the default step
  // length over r, heights by the step length.
  std::vector<std::vector<Point2d>> Surface_GetParamMesh(const ParamDomainUV& domain) const override;
  // Asserts "Surface_IsOn(pt)"; Surface_PointOn of the result gives pt back, also below the apex.
  Param2d Surface_GetParamByPt(const Point3d& pt) const override;
  // u moved by a turn towards the reference; v unchanged.
  Param2d Surface_AdjustParam(const Param2d& param, const Param2d& ref) const override;
  // The placement becomes it times mat3d (mat3d applied in the cone's own axes).
  void transformBy(const Matrix3d& mat3d) override;

  // The section type of the plane; an oblique plane parallel to a generator (within the scale tolerance)
  // fails "FALSE".
  int GetSectionTypeWithPlane(const Plane& plane) const;
  // new: two rays from the apex for a plane through the axis (turned by +alpha about the plane's normal
  // first), a circle, or an ellipse; nothing for a plane through the apex alone. Open sections fail "FALSE".
  std::vector<Curve3d*> Surface_GetIntWithPlane(const PlaneSurface& plane) const;
  // The points where the whole line of the ray meets the cone, in the ray's direction; none when the line
  // lies on the cone.
  std::vector<Point3d> Surface_GetIntRaySub(const Ray3d& ray) const;

  // The apex O - (r / t) Z.
  Point3d GetApex() const;

  double m_semi_angle;  // radians, in (0, pi / 2)
  double m_r;           // radius of the reference circle, above 0
  Matrix3d m_matUCS;    // columns: X, Y, Z (the axis), O

 private:
  // The unit axis and the foot of pt on the axis line.
  UnitVector3d GetAxis() const;
  Point3d GetFootOnAxis(const Point3d& pt) const;
  // The signed height of a point of the axis line above O.
  double GetHeightOnAxis(const Point3d& foot) const;
};

}  // namespace GE3D
