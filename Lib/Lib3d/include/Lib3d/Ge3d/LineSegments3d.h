// The polyline in space: a chain of straight segments through a vertex list, parameterised by arc length.
#pragma once

#include <vector>

#include "Lib3d/Ge3d/LineSegments3dImp.h"
#include "Lib3d/Ge3d/LinearEnt3d.h"

namespace GE3D {

// The public space polyline: it owns one implementation (never null) and forwards the geometry to it. It
// answers itself construction, loading, copying, the dump, the property set, the checks of placements and
// intersection partners, tangents and normals (a space polyline has none), parameters by length and its
// three operations of its own.
class LineSegments3d : public LinearEnt3d {
 public:
  // Asserts "SanityCheck(pts)" (through the implementation) and computes the parameters.
  explicit LineSegments3d(const std::vector<Point3d>& pts);
  // Asserts "!ar.IsStoring()" and loads vertices and parameters as stored, without any check.
  explicit LineSegments3d(CArchive& ar);
  LineSegments3d(const LineSegments3d&) = delete;
  LineSegments3d& operator=(const LineSegments3d&) = delete;
  ~LineSegments3d() override;

  // new: one segment per pair of consecutive vertices; the caller deletes them.
  std::vector<Line3d*> GetLines() const { return m_imp->GetLines(); }
  // The vertices themselves, valid while the polyline lives unchanged.
  const std::vector<Point3d>& GetPtsRef() const { return m_imp->m_Pts; }

  CString Debug() const override;
  void Serialize(CArchive& ar) override;
  std::int32_t GetType() const override { return TypeLineSegments3d; }
  LineSegments3d* Copy() const override;
  PSET::PropertySet* GetPset() const override;
  bool isEqualTo(const Entity* other) const override { return m_imp->isEqualTo(other); }

  ParamDomain GetParamDomain() const override { return m_imp->GetParamDomain(); }
  double GetParamByLength(const double& len) const override { return len; }
  std::vector<double> GetParamSegments(const ParamDomain& paramDomain) const override {
    return m_imp->GetParamSegments(paramDomain);
  }
  double GetLength() const override { return m_imp->GetLength(); }
  bool IsClosed() const override { return m_imp->IsClosed(); }
  bool IsPeriodic() const override { return false; }
  void Reverse() override { m_imp->Reverse(); }
  double GetCurvature(const double& t) const override { return m_imp->GetCurvature(t); }

  Vector3d FirstDerivative(const double& t) const override { return m_imp->FirstDerivative(t); }
  Vector3d SecondDerivative(const double& t) const override { return m_imp->SecondDerivative(t); }
  double GetParamByPt(const Point3d& pt) const override { return m_imp->GetParamByPt(pt); }
  double GetLengthByPt(const Point3d& pt) const override { return m_imp->GetLengthByPt(pt); }
  Point3d GetPtByParam(const double& t) const override { return m_imp->GetPtByParam(t); }
  // Asserts "IsContainParam(param, BORDER_INCLUDE)"; the direction of the segment that holds param.
  UnitVector3d GetTanByParam(const double& param) const override;
  // Asserts "IsContainParam(param, BORDER_INCLUDE)", then "FALSE": a space polyline has no normal.
  UnitVector3d GetNormalByParam(const double& param) const override;
  std::vector<Point3d> GetVectorizedPt(const std::vector<double>& params) const override {
    return m_imp->GetVectorizedPt(params);
  }
  std::vector<Point3d> GetVectorizedPt() const override { return m_imp->GetVectorizedPt(); }
  void GetEndPt(std::vector<Point3d>& pts) const override { m_imp->GetEndPt(pts); }
  void GetMidPt(std::vector<Point3d>& pts) const override { m_imp->GetMidPt(pts); }
  void GetPerpPt(const Point3d& pt, std::vector<Point3d>& perps) const override { m_imp->GetPerpPt(pt, perps); }
  void GetTanPt(const Point3d& pt, std::vector<Point3d>& tans) const override { m_imp->GetTanPt(pt, tans); }
  // Asserts "this != ptrOther", then intersects segment by segment.
  void GetIntPt(const Curve3d* ptrOther, std::vector<Point3d>& pts) const override;
  double GetDistanceToRay(const Ray3d& ray, NEARFAR nf) const override { return m_imp->GetDistanceToRay(ray, nf); }
  bool IsOn(const Point3d& pt) const override { return m_imp->IsOn(pt); }
  // Asserts "LocalPlacement3d::SanityCheck(mat3d)": only rigid placements keep the parameters valid.
  void transformBy(const Matrix3d& mat3d) override;
  Extent3d GetExtent() const override { return m_imp->GetExtent(); }
  std::vector<Curve3d*> Split(const double& param) const override { return m_imp->Split(param); }
  Curve3d* CreateSubCurve(const ParamDomain& paramInterval) const override {
    return m_imp->CreateSubCurve(paramInterval);
  }

  // pts becomes the one point at the middle of the domain, half the length along the chain.
  virtual void GetMidParamPt(std::vector<Point3d>& pts) const { m_imp->GetMidParamPt(pts); }
  // The length of each segment, in order.
  virtual std::vector<double> GetSegmentLengths() const { return m_imp->GetSegmentLengths(); }
  // Refused ("FALSE"): a space polyline has no side to move to.
  virtual void OffSet(const double& dist, const bool& side) { m_imp->OffSet(dist, side); }

  LineSegments3dImp* m_imp;

 private:
  // Takes over an implementation made elsewhere (Copy).
  explicit LineSegments3d(LineSegments3dImp* imp) : m_imp(imp) {}
};

}  // namespace GE3D
