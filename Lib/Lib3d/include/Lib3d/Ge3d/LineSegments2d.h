// The polyline in the plane: a chain of straight segments through a vertex list, parameterised by arc length.
#pragma once

#include <vector>

#include "Lib3d/Ge3d/LineSegments2dImp.h"
#include "Lib3d/Ge3d/LinearEnt2d.h"

namespace GE3D {

// The public polyline: it owns one implementation (never null) and forwards the geometry to it. It answers
// itself construction, loading, copying, the dump, the property set, containment, the checks of placements
// and intersection partners, the normal, parameters by length and the two operations of its own.
class LineSegments2d : public LinearEnt2d {
 public:
  // Asserts "SanityCheck(pts)" (through the implementation) and computes the parameters.
  explicit LineSegments2d(const std::vector<Point2d>& pts);
  // Asserts "!ar.IsStoring()" and loads vertices and parameters as stored, without any check.
  explicit LineSegments2d(CArchive& ar);
  LineSegments2d(const LineSegments2d&) = delete;
  LineSegments2d& operator=(const LineSegments2d&) = delete;
  ~LineSegments2d() override;

  // At least two vertices, consecutive ones at least the point tolerance apart.
  static bool SanityCheck(const std::vector<Point2d>& pts) { return LineSegments2dImp::SanityCheck(pts); }
  // new: one segment per pair of consecutive vertices; the caller deletes them.
  std::vector<Line2d*> GetLines() const { return m_imp->GetLines(); }
  // The vertices themselves, valid while the polyline lives unchanged.
  const std::vector<Point2d>& GetPtsRef() const { return m_imp->m_Pts; }

  CString Debug() const override;
  void Serialize(CArchive& ar) override;
  std::int32_t GetType() const override { return TypeLineSegments2d; }
  LineSegments2d* Copy() const override;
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

  Vector2d FirstDerivative(const double& t) const override { return m_imp->FirstDerivative(t); }
  Vector2d SecondDerivative(const double& t) const override { return m_imp->SecondDerivative(t); }
  Curve2d* CreateSubCurve(const ParamDomain& paramInterval) const override {
    return m_imp->CreateSubCurve(paramInterval);
  }
  double GetParamByPt(const Point2d& pt) const override { return m_imp->GetParamByPt(pt); }
  double GetLengthByPt(const Point2d& pt) const override { return m_imp->GetLengthByPt(pt); }
  Point2d GetPtByParam(const double& param) const override { return m_imp->GetPtByParam(param); }
  // Asserts "IsContainParam(param, BORDER_INCLUDE)"; the direction of the segment that holds param.
  UnitVector2d GetTanByParam(const double& param) const override;
  // Asserts "IsContainParam(param, BORDER_INCLUDE)"; the tangent turned a quarter turn counter-clockwise.
  UnitVector2d GetNormalByParam(const double& param) const override;
  std::vector<Point2d> GetVectorizedPt(const std::vector<double>& params) const override {
    return m_imp->GetVectorizedPt(params);
  }
  std::vector<Point2d> GetVectorizedPt() const override { return m_imp->GetVectorizedPt(); }
  void GetEndPt(std::vector<Point2d>& pts) const override { m_imp->GetEndPt(pts); }
  void GetMidPt(std::vector<Point2d>& pts) const override { m_imp->GetMidPt(pts); }
  void GetQuadPt(std::vector<Point2d>& /*pts*/) const override {}
  void GetPerpPt(const Point2d& pt, std::vector<Point2d>& feet) const override { m_imp->GetPerpPt(pt, feet); }
  void GetTanPt(const Point2d& pt, std::vector<Point2d>& pts) const override { m_imp->GetTanPt(pt, pts); }
  // Asserts "this != ptrOther", then intersects segment by segment.
  void GetIntPt(const Curve2d* ptrOther, std::vector<Point2d>& pts) const override;
  double GetDistanceToRay(const Ray2d& ray, NEARFAR nf) const override { return m_imp->GetDistanceToRay(ray, nf); }
  bool IsOn(const Point2d& pt) const override { return m_imp->IsOn(pt); }
  bool IsContain(const Point2d& pt, const int& mode) const override;
  bool IsContain(const Curve2d* other, const int& mode) const override;
  // Asserts "LocalPlacement2d::SanityCheck(mat2d)": only rigid placements keep the parameters valid.
  void transformBy(const Matrix2d& mat2d) override;
  void OffSet(const double& dist, const bool& side) override { m_imp->OffSet(dist, side); }
  Extent2d GetExtent() const override { return m_imp->GetExtent(); }
  std::vector<Curve2d*> Split(const double& param) const override { return m_imp->Split(param); }

  // pts becomes the one point at the middle of the domain, half the length along the chain.
  virtual void GetMidParamPt(std::vector<Point2d>& pts) const;
  // The length of each segment, in order.
  virtual std::vector<double> GetSegmentLengths() const;

  LineSegments2dImp* m_imp;

 private:
  // Takes over an implementation made elsewhere (Copy).
  explicit LineSegments2d(LineSegments2dImp* imp) : m_imp(imp) {}
};

}  // namespace GE3D
