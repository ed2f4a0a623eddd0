// The space chain of segments, polylines, planar curves and nested chains, used as one curve.
#pragma once

#include <vector>

#include "Lib3d/Ge3d/Curve3d.h"

namespace GE3D {

class CompositeCurve3dImp;

// The chain is held and evaluated by its implementation object (CompositeCurve2d3dImp), which this class
// creates, owns and forwards most operations to. The parameter is arc length along the chain.
class CompositeCurve3d : public Curve3d {
 public:
  // Asserts "SanityCheck(ents)" (the list is left with the caller when it fails), then takes the curves over.
  explicit CompositeCurve3d(const std::vector<Curve3d*>& ents);
  // Asserts "!ar.IsStoring()", then loads the chain, which owns its members.
  explicit CompositeCurve3d(CArchive& ar);
  // Copies the members when the source owns them ("ptr" for a copy that is not a space curve); a chain that
  // does not own its members is copied over the same curves.
  CompositeCurve3d(const CompositeCurve3d& other);
  CompositeCurve3d& operator=(const CompositeCurve3d&) = delete;
  ~CompositeCurve3d() override;

  // Every curve is a segment, polyline, composite or planar curve, and each ends within the point tolerance
  // of the next one's start. An empty list passes.
  static bool SanityCheck(const std::vector<Curve3d*>& ents);
  // The member list itself, valid while the chain lives.
  std::vector<Curve3d*>& GetCurves() const;

  // "CompositeCurve3d[%d] start" and the members' texts, every later line indented once, one final break.
  CString Debug() const override;
  void Serialize(CArchive& ar) override;
  std::int32_t GetType() const override { return TypeCompositeCurve3d; }
  CompositeCurve3d* Copy() const override { return new CompositeCurve3d(*this); }
  PSET::PropertySet* GetPset() const override;
  // Another composite with the same ownership and equal members in the same order.
  bool isEqualTo(const Entity* other) const override;

  ParamDomain GetParamDomain() const override;
  double GetParamByLength(const double& length) const override;
  std::vector<double> GetParamSegments(const ParamDomain& paramDomain) const override;
  double GetLength() const override;
  bool IsClosed() const override;
  bool IsPeriodic() const override { return false; }
  // Reverses the member order, then every member.
  void Reverse() override;
  double GetCurvature(const double& t) const override;

  Vector3d FirstDerivative(const double& t) const override;
  Vector3d SecondDerivative(const double& t) const override;
  double GetParamByPt(const Point3d& pt) const override;
  double GetLengthByPt(const Point3d& pt) const override;
  Point3d GetPtByParam(const double& t) const override;
  // Assert "IsContainParam(param, BORDER_INCLUDE)", then fail "FALSE": a chain has no tangent of its own.
  UnitVector3d GetTanByParam(const double& param) const override;
  UnitVector3d GetNormalByParam(const double& param) const override;
  std::vector<Point3d> GetVectorizedPt(const std::vector<double>& params) const override;
  std::vector<Point3d> GetVectorizedPt() const override;
  void GetEndPt(std::vector<Point3d>& pts) const override;
  void GetMidPt(std::vector<Point3d>& pts) const override;
  void GetPerpPt(const Point3d& pt, std::vector<Point3d>& perps) const override;
  void GetTanPt(const Point3d& pt, std::vector<Point3d>& tans) const override;
  // Asserts "this != ptrOther"; appends the members' intersections, duplicates removed over the list.
  void GetIntPt(const Curve3d* ptrOther, std::vector<Point3d>& pts) const override;
  double GetDistanceToRay(const Ray3d& ray, NEARFAR nf) const override;
  bool IsOn(const Point3d& pt) const override;
  // Asserts "LocalPlacement3d::SanityCheck(mat3d)", then moves every member.
  void transformBy(const Matrix3d& mat3d) override;
  Extent3d GetExtent() const override;
  std::vector<Curve3d*> Split(const double& param) const override;
  Curve3d* CreateSubCurve(const ParamDomain& paramInterval) const override;

  // pts becomes the one point in the middle of the chain by length.
  virtual void GetMidParamPt(std::vector<Point3d>& pts) const;
  // The members' lengths in member order.
  virtual std::vector<double> GetSegmentLengths() const;
  // Unsupported.
  virtual void OffSet(const double& dist, const bool& side);

  CompositeCurve3dImp* m_imp;  // owned
};

}  // namespace GE3D
