// The polyline written once for the plane and for space: a chain of straight segments through a vertex list,
// parameterised by arc length, answering the whole curve interface of its dimension.
#pragma once

#include <cstdint>
#include <vector>

#include "Lib3d/Ge3d/Curve.h"
#include "Lib3d/Ge3d/ParamDomain.h"

namespace GE3D {

// The parameter of vertex i is the length of the chain up to it (m_Params[0] = 0); the last entry is the
// length and the end of the domain. A closed polyline repeats its first vertex at the end.
//
// The public polylines (LineSegments2d, LineSegments3d) each own one of these and forward to it. What needs
// a user-visible curve (copying, dump, containment, splitting, offset, normals, parameters by length) is
// refused here with the assertion "FALSE" and done, where at all, by the wrappers. The wrappers also check
// placements and intersection partners, so the implementation takes them as given.
//
// Template arguments: the type code, the wrapper, the curve base of the dimension, its segment and ray, its
// extent, point, vector, unit vector and matrix.
template <std::int32_t kType, class Wrapper, class CurveBase, class Line, class Ray, class Extent, class Point,
          class Vector, class UnitVector, class Matrix>
class LineSegments2d3dImp : public CurveBase {
 public:
  using CurveBase::IsContainParam;

  // Empty: only the target of loading from an archive.
  LineSegments2d3dImp() = default;
  // Asserts "SanityCheck(pts)", then keeps the vertices and computes their parameters.
  explicit LineSegments2d3dImp(const std::vector<Point>& pts);

  // At least two vertices, and every two consecutive ones at least the point tolerance apart.
  static bool SanityCheck(const std::vector<Point>& pts);

  // One parameter per vertex: 0, then each the previous plus the distance between the two vertices.
  void CalcParams();
  // The index of the segment that holds param (at an inner vertex: the segment that ends there), -1 when
  // none does; asserts "IsContainParam(param, BORDER_INCLUDE)".
  int GetStartIndexOfSegment(const double& param) const;
  // new: one segment per pair of consecutive vertices, in order; the caller deletes them.
  std::vector<Line*> GetLines() const;
  // What both wrappers answer alike: pts becomes the one point at the middle of the domain (half the
  // length along the chain), and the length of each segment in order.
  void GetMidParamPt(std::vector<Point>& pts) const;
  std::vector<double> GetSegmentLengths() const;

  CString Debug() const override;
  void Serialize(CArchive& ar) override;
  std::int32_t GetType() const override { return kType; }
  Object* Copy() const override;
  // A set named after the implementation class with the vertices' sets as children.
  PSET::PropertySet* GetPset() const override;
  // Only against a wrapper of the same dimension: equal vertex and parameter lists.
  bool isEqualTo(const Entity* other) const override;

  ParamDomain GetParamDomain() const override;
  double GetParamByLength(const double& len) const override;
  // The ends of paramDomain with the vertex parameters strictly between them, in the domain's direction.
  std::vector<double> GetParamSegments(const ParamDomain& paramDomain) const override;
  double GetLength() const override;
  // At least three vertices, the last within the point tolerance of the first.
  bool IsClosed() const override;
  bool IsPeriodic() const override { return false; }
  void Reverse() override;
  double GetCurvature(const double& param) const override;

  // The unit direction of the segment that holds t.
  Vector FirstDerivative(const double& t) const override;
  Vector SecondDerivative(const double& t) const override;
  // new: a wrapper through the points of the sub-domain; a downward domain gives a polyline that runs back.
  CurveBase* CreateSubCurve(const ParamDomain& pd) const override;
  // The arc length to the first segment that pt lies on; the whole length when it lies on none.
  double GetParamByPt(const Point& pt) const override;
  double GetLengthByPt(const Point& pt) const override { return GetParamByPt(pt); }
  Point GetPtByParam(const double& param) const override;
  UnitVector GetTanByParam(const double& param) const override;
  UnitVector GetNormalByParam(const double& param) const override;
  // The vertices, whatever params holds.
  std::vector<Point> GetVectorizedPt(const std::vector<double>& params) const override;
  std::vector<Point> GetVectorizedPt() const override { return GetVectorizedPt(std::vector<double>()); }
  // All vertices.
  void GetEndPt(std::vector<Point>& pts) const override;
  // The middle of every segment, in order.
  void GetMidPt(std::vector<Point>& pts) const override;
  // The feet on every segment, in order; a foot at an inner vertex is listed by both its segments.
  void GetPerpPt(const Point& pt, std::vector<Point>& feet) const override;
  void GetTanPt(const Point& /*pt*/, std::vector<Point>& /*pts*/) const override {}
  // Segment by segment; a point within the point tolerance of an earlier one is dropped.
  void GetIntPt(const CurveBase* ptrOther, std::vector<Point>& pts) const override;
  double GetDistanceToRay(const Ray& ray, NEARFAR nf) const override;
  bool IsOn(const Point& pt) const override;
  // In the plane these are the containment tests of the curve interface; in space they are the
  // implementation's own. Both refuse.
  virtual bool IsContain(const Point& pt, const int& mode) const;
  virtual bool IsContain(const CurveBase* other, const int& mode) const;
  // Moves every vertex; the parameters stay, which the wrappers make safe by accepting rigid placements only.
  void transformBy(const Matrix& mat) override;
  // Refused in either dimension (the plane's interface operation, a plain member in space).
  virtual void OffSet(const double& dist, const bool& side);
  Extent GetExtent() const override;
  std::vector<CurveBase*> Split(const double& param) const override;

  std::vector<Point> m_Pts;       // the vertices in order
  std::vector<double> m_Params;   // the arc length at each vertex
};

}  // namespace GE3D
