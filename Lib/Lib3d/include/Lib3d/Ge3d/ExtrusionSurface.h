// The extrusion surface: a planar profile swept without limit along the normal of its plane.
#pragma once

#include "Lib3d/Ge3d/SweptSurface.h"

namespace GE3D {

// With M the profile's placement, O its origin and d its z axis (the extrusion direction), the point at
// (u, v) is P(u) + v d: u is the profile's parameter, v the signed distance along d over
// +/-kSurfaceParamLimit.
class ExtrusionSurface : public SweptSurface {
 public:
  // Takes the profile over.
  explicit ExtrusionSurface(PlanerCurve3d* profile) : SweptSurface(profile) {}
  // Asserts "!ar.IsStoring()", loads, and asserts "SanityCheck(m_profile)": a stored profile of another
  // class is refused.
  explicit ExtrusionSurface(CArchive& ar);

  // "ExtrusionSurface[%d] start", an empty line and the profile's dump, every later line indented once.
  CString Debug() const override;
  // The swept form, then a zero word (read and ignored when loading).
  void Serialize(CArchive& ar) override;
  std::int32_t GetType() const override { return TypeExtrusionSurface; }
  // new: an extrusion over a copy of the profile ("profi" when that copy is no planar curve).
  ExtrusionSurface* Copy() const override;
  // The set named after ExtrusionSurface holding the swept set.
  PSET::PropertySet* GetPset() const override;
  // Another extrusion surface with an equal profile.
  bool isEqualTo(const Entity* other) const override;

  double GetMinV() const override { return -kSurfaceParamLimit; }
  double GetMaxV() const override { return kSurfaceParamLimit; }
  bool IsClosedU() const override;
  bool IsClosedV() const override { return false; }

  Point3d Surface_PointOn(const double& u, const double& v) const override;
  Vector3d Surface_DeriveU(const double& u, const double& v) const override;
  // The placement's z axis as stored.
  Vector3d Surface_DeriveV(const double& u, const double& v) const override;
  Vector3d Surface_DeriveUU(const double& u, const double& v) const override;
  Vector3d Surface_DeriveVV(const double& u, const double& v) const override;
  Vector3d Surface_DeriveUV(const double& u, const double& v) const override;
  // DeriveU x DeriveV normalised.
  UnitVector3d Surface_GetNormal(const double& u, const double& v) const override;
  // The points where the whole line of a ray, a segment, a polyline, or a segment or ray placed in a plane
  // meets the surface (a bare planar curve lies in z = 0); other curves fail "FALSE".
  std::vector<Point3d> Surface_GetInt(const Curve* curve) const override;
  // A plane is handed to the plane's own routine, which refuses an extrusion; any other surface fails
  // "FALSE".
  std::vector<Curve3d*> Surface_GetInt(const Surface* other) const override;
  // The profile's feet in the plane through pt parallel to the profile's plane.
  std::vector<Point3d> Surface_GetPerp(const Point3d& pt) const override;
  // Asserts "Surface_GetDomainUV().IsContain(domain, BORDER_INCLUDE)": the profile's own segmentation in u,
  // the two ends of the range in v.
  std::vector<std::vector<Point2d>> Surface_GetParamMesh(const ParamDomainUV& domain) const override;
  // Asserts "Surface_IsOn(pt)".
  Param2d Surface_GetParamByPt(const Point3d& pt) const override;
  // On a closed profile, u moved to the seam end or by a turn of a circle or ellipse next to the reference;
  // v unchanged.
  Param2d Surface_AdjustParam(const Param2d& param, const Param2d& ref) const override;
  // Asserts "LocalPlacement3d::SanityCheck(mat3d)", then moves the profile.
  void transformBy(const Matrix3d& mat3d) override;

  // The points where the whole line of the ray meets the surface; none when it runs along the extrusion.
  std::vector<Point3d> Surface_GetIntProfileCircle(const Ray3d& ray) const;

 private:
  // The profile origin O and the unit extrusion direction d.
  Point3d GetOrigin() const;
  UnitVector3d GetDirection() const;
  // The signed distance of pt from the profile's plane along d.
  double GetHeight(const Point3d& pt) const;
  // The profile's placement moved along d to the height of pt.
  Matrix3d GetShiftedPlacement(const Point3d& pt) const;
};

}  // namespace GE3D
