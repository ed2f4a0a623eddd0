// The chain of curves laid end to end, written once for both dimensions, and its planar and space
// instances. Only the composite curves (CompositeCurve2d, CompositeCurve3d) create and own these objects.
#pragma once

#include <cstdint>
#include <vector>

#include "Lib3d/Ge3d/Curve2d.h"
#include "Lib3d/Ge3d/Curve3d.h"

namespace GE3D {

class CompositeCurve2d;
class CompositeCurve3d;

// The parameter is arc length along the chain: member i covers [B_i, B_(i+1)], B_0 = 0 and B_(i+1) = B_i
// + its length, and a parameter at a joint (or within the scale tolerance of one) belongs to the earlier
// member. Nothing is cached. Copying, equality, reversal, tangents, normals, curvature, the distance to a
// point, offsets and splitting are not answered here (the wrappers do what is answered of them).
template <std::int32_t kTypeCode, class CurveT, class RayT, class WrapperT, class PointT, class VectorT,
          class UnitVectorT, class ExtentT, class MatrixT>
class CompositeCurve2d3dImp : public CurveT {
 public:
  CompositeCurve2d3dImp() = default;
  CompositeCurve2d3dImp(const CompositeCurve2d3dImp&) = delete;
  CompositeCurve2d3dImp& operator=(const CompositeCurve2d3dImp&) = delete;
  // Deletes the members when m_bOwnCurves is 1.
  ~CompositeCurve2d3dImp() override;

  // The n + 1 boundary parameters B_0 ... B_n.
  std::vector<double> GetSegmentParams() const;
  // The member that carries t (the earlier one at a joint); asserts
  // "GetParamDomain().IsContain(t, BORDER_INCLUDE)", then "FALSE" when no member carries it.
  CurveT* GetSegmentByParam(const double& t) const;
  // The member seg carrying t and its own parameter local for t; asserts "seg".
  void GetParamForEachSegment(const double& t, CurveT*& seg, double& local) const;
  // Two different members cross away from their end points (both orders of every pair are asked).
  bool IsSelfInt() const;

  // What both composite curves do with their chain.
  // Each curve ends within the point tolerance of the next one's start, in their own parameter directions.
  static bool IsJoined(const std::vector<CurveT*>& curves);
  // The same ownership and, position by position, members equal by their own isEqualTo.
  bool HasEqualMembers(const CompositeCurve2d3dImp& other) const;
  // Reverses the member order, then every member.
  void ReverseMembers();
  // The members' lengths in member order.
  std::vector<double> GetSegmentLengths() const;
  // pts becomes the one point in the middle of the chain by length.
  void GetMidParamPt(std::vector<PointT>& pts) const;

  // The members' texts, concatenated.
  CString Debug() const override;
  // A version word 0, then the members, each behind its type code; loading sets m_bOwnCurves to 1.
  void Serialize(CArchive& ar) override;
  std::int32_t GetType() const override { return kTypeCode; }
  // Unsupported: the wrappers copy.
  CompositeCurve2d3dImp* Copy() const override;
  // A set with the members' sets in member order.
  PSET::PropertySet* GetPset() const override;
  // Unsupported: the wrappers compare.
  bool isEqualTo(const Entity* other) const override;

  // [0, GetLength()] upward.
  ParamDomain GetParamDomain() const override;
  double GetParamByLength(const double& len) const override { return len; }
  // The start of d, every boundary strictly inside d in ascending order, the end of d; asserts
  // "GetParamDomain().IsContain(d, BORDER_INCLUDE)" and "0 < dist" for every member's length.
  std::vector<double> GetParamSegments(const ParamDomain& d) const override;
  double GetLength() const override;
  // The points at both ends of the domain lie within the point tolerance.
  bool IsClosed() const override;
  bool IsPeriodic() const override { return false; }

  // The member's own derivative at its own parameter (not rescaled to the chain's arc length).
  VectorT FirstDerivative(const double& t) const override;
  VectorT SecondDerivative(const double& t) const override;
  // new: the part over pdRequiredCurve: one member's own piece, or a new composite of pieces. A downward
  // interval gives the ascending piece reversed.
  CurveT* CreateSubCurve(const ParamDomain& pdRequiredCurve) const override;
  // The chain length before the first member holding pt plus its length to pt; the total length when no
  // member holds it.
  double GetParamByPt(const PointT& pt) const override;
  double GetLengthByPt(const PointT& pt) const override { return GetParamByPt(pt); }
  PointT GetPtByParam(const double& param) const override;
  // Unsupported.
  UnitVectorT GetTanByParam(const double& param) const override;
  // The point at each chain parameter, each evaluated on its member at the member's own parameter.
  std::vector<PointT> GetVectorizedPt(const std::vector<double>& params) const override;
  // The members' own point lists joined, each joint once.
  std::vector<PointT> GetVectorizedPt() const override;
  // The end points of the first member, then those of every later member but its first.
  void GetEndPt(std::vector<PointT>& pts) const override;
  // Every member's middle point.
  void GetMidPt(std::vector<PointT>& pts) const override;
  // Every member's feet, duplicates removed.
  void GetPerpPt(const PointT& pt, std::vector<PointT>& feet) const override;
  void GetTanPt(const PointT& pt, std::vector<PointT>& pts) const override;
  // Appends every member's intersections to pts (not emptied first), then removes duplicates over the whole
  // list.
  void GetIntPt(const CurveT* ptrOther, std::vector<PointT>& pts) const override;
  // 0 when the ray meets the chain; else the least or greatest of the members' distances.
  double GetDistanceToRay(const RayT& ray, NEARFAR nf) const override;
  // Unsupported: the wrappers measure over feet and end points.
  double GetDistanceTo(const PointT& pt) const override;
  bool IsOn(const PointT& pt) const override;
  // Every member moved; the matrix is tested by the wrappers.
  void transformBy(const MatrixT& mat) override;
  ExtentT GetExtent() const override;

  std::int32_t m_bOwnCurves = 1;  // exactly 1: the members are deleted with the chain
  std::vector<CurveT*> m_curves;  // in chain order
};

class CompositeCurve2dImp : public CompositeCurve2d3dImp<TypeCompositeCurve2d, Curve2d, Ray2d, CompositeCurve2d,
                                                         Point2d, Vector2d, UnitVector2d, Extent2d, Matrix2d> {
 public:
  // Unsupported at this level.
  void GetQuadPt(std::vector<Point2d>& pts) const override;
  bool IsContain(const Point2d& pt, const int& mode) const override;
  bool IsContain(const Curve2d* other, const int& mode) const override;
  void OffSet(const double& dist, const bool& side) override;
  virtual bool IsIn(const Point2d& pt) const;
};

class CompositeCurve3dImp : public CompositeCurve2d3dImp<TypeCompositeCurve3d, Curve3d, Ray3d, CompositeCurve3d,
                                                         Point3d, Vector3d, UnitVector3d, Extent3d, Matrix3d> {
 public:
  // Unsupported: a space chain has no containment, quadrant points or offset.
  virtual bool IsContain(const Point3d& pt, const int& mode) const;
  virtual bool IsContain(const Curve3d* other, const int& mode) const;
  virtual void GetQuadPt(std::vector<Point3d>& pts) const;
  virtual bool IsIn(const Point3d& pt) const;
  void OffSet(const double& dist, const bool& side);
};

}  // namespace GE3D
