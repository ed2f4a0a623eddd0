// The revolution surface: a planar profile turned a full turn about an axis line.
#pragma once

#include <map>
#include <memory>

#include "Lib3d/Ge3d/Curve3d.h"
#include "Lib3d/Ge3d/Ray3d.h"
#include "Lib3d/Ge3d/Surface.h"

namespace GE3D {

// The point at (u, v) is the profile point P(u) turned by v about the axis line (through A along the unit k,
// counter-clockwise seen from the tip of k): u is the profile's parameter, v the angle over [0, 2 pi].
// Derivatives by v, the normal and intersections are not supported.
class RevolveSurface : public Surface {
 public:
  // Takes the profile over and makes the axis; asserts "SanityCheck(m_profile, axisPt, axisV)" (a planar
  // curve is given) and "m_distFar > 0." (the profile does not lie on the axis line).
  RevolveSurface(Curve3d* profile, Point3d axisPt, UnitVector3d axisV);
  // Asserts "!ar.IsStoring()", loads, then asserts "SanityCheck(m_profile, m_axis)" (a planar curve profile
  // and an axis were stored) and "m_distFar > 0.".
  explicit RevolveSurface(CArchive& ar);
  RevolveSurface(const RevolveSurface&) = delete;
  RevolveSurface& operator=(const RevolveSurface&) = delete;
  ~RevolveSurface() override;

  // The profile is a planar curve.
  static bool SanityCheck(const Curve3d* profile, const Point3d& axisPt, const UnitVector3d& axisV);
  // Also an axis is present.
  static bool SanityCheck(const Curve3d* profile, const Ray3d* axis);

  const Curve3d* GetProfile() const { return m_profile.get(); }
  const Ray3d* GetAxis() const { return m_axis.get(); }

  // "RevolveSurface[%d] start", an empty line, the profile's and the axis's dumps, every later line
  // indented once.
  CString Debug() const override;
  // Two zero words (read and ignored when loading), the profile and the axis in their polymorphic forms,
  // then m_distFar.
  void Serialize(CArchive& ar) override;
  std::int32_t GetType() const override { return TypeRevolveSurface; }
  // new: a surface over a copy of the profile ("profi" when that copy is no space curve) and the same
  // axis; its m_distFar is computed afresh.
  RevolveSurface* Copy() const override;
  // The set named after RevolveSurface holding the Surface set only.
  PSET::PropertySet* GetPset() const override;
  // Another revolution surface with an equal profile and axis; m_distFar is not compared.
  bool isEqualTo(const Entity* other) const override;

  double GetMinU() const override;
  double GetMinV() const override { return 0.0; }
  double GetMaxU() const override;
  double GetMaxV() const override;
  bool IsClosedU() const override;
  bool IsClosedV() const override { return true; }

  Point3d Surface_PointOn(const double& u, const double& v) const override;
  // The profile's derivative at u turned by v.
  Vector3d Surface_DeriveU(const double& u, const double& v) const override;
  // Not supported: "FALSE".
  Vector3d Surface_DeriveV(const double& u, const double& v) const override;
  // The profile's second derivative at u turned by v.
  Vector3d Surface_DeriveUU(const double& u, const double& v) const override;
  // Not supported: "FALSE".
  Vector3d Surface_DeriveVV(const double& u, const double& v) const override;
  Vector3d Surface_DeriveUV(const double& u, const double& v) const override;
  UnitVector3d Surface_GetNormal(const double& u, const double& v) const override;
  std::vector<Point3d> Surface_GetInt(const Curve* curve) const override;
  std::vector<Curve3d*> Surface_GetInt(const Surface* other) const override;
  // One foot per entry of GetDistPerp, nearest first.
  std::vector<Point3d> Surface_GetPerp(const Point3d& pt) const override;
  // Asserts "this->Surface_GetDomainUV().IsContain(domain, BORDER_INCLUDE)": the profile's segmentation in
  // u, angles stepped by the default step length over m_distFar in v.
  std::vector<std::vector<Point2d>> Surface_GetParamMesh(const ParamDomainUV& domain) const override;
  // The parameters of the nearest foot, which must lie within the scale tolerance ("_Equal(dist, 0.)");
  // a point without a foot fails "FALSE".
  Param2d Surface_GetParamByPt(const Point3d& pt) const override;
  // v moved by a turn towards the reference; u unchanged.
  Param2d Surface_AdjustParam(const Param2d& param, const Param2d& ref) const override;
  // Moves the axis, then the profile; m_distFar stays.
  void transformBy(const Matrix3d& mat3d) override;

  // The axis's transformBy.
  virtual void transformAxisBy(const Matrix3d& mat3d);
  // The profile's transformBy.
  virtual void transformProfileBy(const Matrix3d& mat3d);

  // The feet of the perpendiculars from pt by their distance (ascending; of equal distances the first stays)
  // with their parameters: the profile is turned into the half-plane of pt and asked there. The surface
  // itself is never changed.
  std::map<double, Param2d> GetDistPerp(const Point3d& pt) const;

  std::unique_ptr<Curve3d> m_profile;  // a planar curve, owned
  std::unique_ptr<Ray3d> m_axis;       // owned
  double m_distFar = 0.0;              // the greatest distance of the profile from the axis line

 private:
  // pt turned by angle about the axis line; a vector turned by angle about its direction.
  Point3d Rotate(const Point3d& pt, double angle) const;
  Vector3d Rotate(const Vector3d& v, double angle) const;
};

}  // namespace GE3D
