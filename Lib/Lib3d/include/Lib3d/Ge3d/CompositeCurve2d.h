// The planar chain of segments, arcs, elliptical arcs, polylines and nested chains, used as one curve.
#pragma once

#include <vector>

#include "Lib3d/Ge3d/Curve2d.h"

namespace GE3D {

class CompositeCurve2dImp;

// The chain is held and evaluated by its implementation object (CompositeCurve2d3dImp), which this class
// creates, owns and forwards most operations to. The parameter is arc length along the chain.
class CompositeCurve2d : public Curve2d {
 public:
  // Asserts "bSanityCheck" (the list is left with the caller when it fails), then takes the curves over.
  explicit CompositeCurve2d(const std::vector<Curve2d*>& curves);
  // Asserts "!ar.IsStoring()", then loads the chain, which owns its members.
  explicit CompositeCurve2d(CArchive& ar);
  // Copies the members when the source owns them ("ptr" for a copy that is not a planar curve); a chain
  // that does not own its members is copied over the same curves.
  CompositeCurve2d(const CompositeCurve2d& other);
  CompositeCurve2d& operator=(const CompositeCurve2d&) = delete;
  ~CompositeCurve2d() override;

  // Every curve is a segment, arc, elliptical arc, polyline or composite, and each ends within the point
  // tolerance of the next one's start (in their own parameter directions). An empty list passes.
  static bool SanityCheck(const std::vector<Curve2d*>& curves);
  // The member list itself, valid while the chain lives.
  std::vector<Curve2d*>& GetCurves() const;
  // Two members cross away from their end points.
  bool IsSelfInt() const;

  // "CompositeCurve2d[%d] start" and the members' texts, every later line indented once.
  CString Debug() const override;
  void Serialize(CArchive& ar) override;
  std::int32_t GetType() const override { return TypeCompositeCurve2d; }
  CompositeCurve2d* Copy() const override { return new CompositeCurve2d(*this); }
  PSET::PropertySet* GetPset() const override;
  // Another composite with the same ownership and equal members in the same order.
  bool isEqualTo(const Entity* other) const override;

  ParamDomain GetParamDomain() const override;
  double GetParamByLength(const double& len) const override;
  std::vector<double> GetParamSegments(const ParamDomain& paramDomain) const override;
  double GetLength() const override;
  bool IsClosed() const override;
  bool IsPeriodic() const override { return false; }
  // Reverses the member order, then every member.
  void Reverse() override;
  double GetCurvature(const double& t) const override;

  Vector2d FirstDerivative(const double& t) const override;
  Vector2d SecondDerivative(const double& t) const override;
  Curve2d* CreateSubCurve(const ParamDomain& paramInterval) const override;
  double GetParamByPt(const Point2d& pt) const override;
  double GetLengthByPt(const Point2d& pt) const override;
  Point2d GetPtByParam(const double& param) const override;
  // Assert "IsContainParam(param, BORDER_INCLUDE)", then fail "FALSE": a chain has no tangent of its own.
  UnitVector2d GetTanByParam(const double& param) const override;
  UnitVector2d GetNormalByParam(const double& param) const override;
  std::vector<Point2d> GetVectorizedPt(const std::vector<double>& params) const override;
  std::vector<Point2d> GetVectorizedPt() const override;
  void GetEndPt(std::vector<Point2d>& pts) const override;
  void GetMidPt(std::vector<Point2d>& pts) const override;
  // Every member's quadrant points, in member order.
  void GetQuadPt(std::vector<Point2d>& pts) const override;
  void GetPerpPt(const Point2d& pt, std::vector<Point2d>& feet) const override;
  void GetTanPt(const Point2d& pt, std::vector<Point2d>& pts) const override;
  // Asserts "this != ptrOther"; appends the members' intersections, duplicates removed over the list.
  void GetIntPt(const Curve2d* ptrOther, std::vector<Point2d>& pts) const override;
  double GetDistanceToRay(const Ray2d& ray, NEARFAR nf) const override;
  bool IsOn(const Point2d& pt) const override;
  // Asserts "IsClosed()" and "!IsSelfInt()", then the parity test.
  bool IsContain(const Point2d& pt, const int& mode) const override;
  using Curve2d::IsContain;
  // Asserts "LocalPlacement2d::SanityCheck(mat2d)", then moves every member.
  void transformBy(const Matrix2d& mat2d) override;
  void OffSet(const double& dist, const bool& side) override;
  Extent2d GetExtent() const override;
  std::vector<Curve2d*> Split(const double& param) const override;

  // pts becomes the one point in the middle of the chain by length.
  virtual void GetMidParamPt(std::vector<Point2d>& pts) const;
  // The members' lengths in member order.
  virtual std::vector<double> GetSegmentLengths() const;

  CompositeCurve2dImp* m_imp;  // owned
};

}  // namespace GE3D
