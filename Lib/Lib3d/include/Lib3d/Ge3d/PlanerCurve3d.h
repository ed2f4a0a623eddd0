// A planar curve placed in space by a rigid coordinate system: the space curve of profiles, circles, arcs
// and plane sections.
#pragma once

#include <cstdint>
#include <vector>

#include "Lib3d/Ge3d/Curve2d.h"
#include "Lib3d/Ge3d/Curve3d.h"
#include "Lib3d/Ge3d/Plane.h"

namespace GE3D {

// Every question is taken into the plane's own coordinates, answered by the carried planar curve and carried
// back: parameters, domains, lengths and curvatures are the planar curve's. The plane point (x, y) is the
// space point m_mat3d (x, y, 0).
class PlanerCurve3d : public Curve3d {
 public:
  // Stores the three, asserts "SanityCheck(curve, mat3d)" and fills the caches; with own 1 the curve is
  // deleted with this one (a refused curve stays with the caller).
  PlanerCurve3d(Curve2d* curve, const Matrix3d& mat3d, std::int32_t own);
  // Asserts "!ar.IsStoring()"; the loaded curve is owned.
  explicit PlanerCurve3d(CArchive& ar);
  PlanerCurve3d(const PlanerCurve3d&) = delete;
  PlanerCurve3d& operator=(const PlanerCurve3d&) = delete;
  ~PlanerCurve3d() override;

  // False for a null curve; "FALSE" for a curve of none of the ten planar classes; else whether the
  // placement's axes are of unit length and pairwise orthogonal.
  static bool SanityCheck(const Curve2d* curve, const Matrix3d& mat3d);
  // Recomputes the inverse placement and the plane from m_mat3d.
  void UpdateCache();
  const Curve2d* GetCurve2d() const { return m_curve; }
  Curve2d* GetCurve2d() { return m_curve; }
  // The plane coordinates of pt's foot on the plane; asserts "_Equal(pt.z, 0)".
  Point2d GetPtOnUCS(const Point3d& pt) const;
  // Whether pt lies within the point tolerance of the plane: the one test by which rays and other planar
  // curves count as lying in this curve's plane.
  bool IsInPlane(const Point3d& pt) const;
  // The plane point carried into space, and a plane vector turned into space (the translation left out).
  Point3d ToSpace(const Point2d& pt) const;
  Vector3d ToSpace(const Vector2d& v) const;

  // "PlanerCurve3d[%d] start", the curve's text and the placement's, every later line indented once.
  CString Debug() const override;
  void Serialize(CArchive& ar) override;
  std::int32_t GetType() const override { return TypePlanerCurve3d; }
  // new: an owning planar curve over a copy of the planar curve ("curve" when that copy is not one).
  PlanerCurve3d* Copy() const override;
  PSET::PropertySet* GetPset() const override;
  // Another planar curve with an equal placement (entries within the scale tolerance) and an equal curve.
  bool isEqualTo(const Entity* other) const override;

  ParamDomain GetParamDomain() const override;
  double GetParamByLength(const double& length) const override;
  std::vector<double> GetParamSegments(const ParamDomain& paramDomain) const override;
  double GetLength() const override;
  bool IsClosed() const override;
  bool IsPeriodic() const override;
  // Reverses the carried curve in place (for all its holders).
  void Reverse() override;
  double GetCurvature(const double& t) const override;

  Vector3d FirstDerivative(const double& t) const override;
  Vector3d SecondDerivative(const double& t) const override;
  double GetParamByPt(const Point3d& pt) const override;
  double GetLengthByPt(const Point3d& pt) const override;
  Point3d GetPtByParam(const double& t) const override;
  // The planar normal turned into space: a unit vector in the plane.
  UnitVector3d GetNormalByParam(const double& param) const override;
  std::vector<Point3d> GetVectorizedPt(const std::vector<double>& params) const override;
  std::vector<Point3d> GetVectorizedPt() const override;
  void GetEndPt(std::vector<Point3d>& pts) const override;
  void GetMidPt(std::vector<Point3d>& pts) const override;
  void GetPerpPt(const Point3d& pt, std::vector<Point3d>& perps) const override;
  void GetTanPt(const Point3d& pt, std::vector<Point3d>& tans) const override;
  // See the table in the source; no duplicate removal.
  void GetIntPt(const Curve3d* ptrOther, std::vector<Point3d>& pts) const override;
  // Unsupported.
  double GetDistanceToRay(const Ray3d& ray, NEARFAR nf) const override;
  // The shared distance over feet and end points; a point that has neither (above the centre of a full
  // circle) is measured through the planar curve: its height over the plane with the planar distance.
  double GetDistanceTo(const Point3d& pt) const override;
  // On the plane, and nearer to the curve than the scale tolerance.
  bool IsOn(const Point3d& pt) const override;
  // Asserts "LocalPlacement3d::SanityCheck(mat3d)"; the placement becomes mat3d times it.
  void transformBy(const Matrix3d& mat3d) override;
  Extent3d GetExtent() const override;
  // new: an owning planar curve over the planar curve's sub-curve, with the same placement.
  PlanerCurve3d* CreateSubCurve(const ParamDomain& paramInterval) const override;

  // The same as transformBy.
  virtual void transformBy2(const Matrix3d& mat3d);

  // The crossings of a ray with this curve: through the plane when the ray crosses it, through the planar
  // curve when the ray lies in the plane (by IsInPlane and the scale tolerance on the direction).
  void GetIntPtWithRay(const Ray3d& ray, std::vector<Point3d>& pts) const;

  std::int32_t m_bOwnCurve;  // exactly 1: m_curve is deleted with this curve
  Curve2d* m_curve;
  Matrix3d m_mat3d;     // columns: x axis, y axis, normal, origin
  Matrix3d m_invMat3d;  // cache: the inverse of m_mat3d
  Plane m_plane;        // cache: the plane of m_mat3d
};

}  // namespace GE3D
