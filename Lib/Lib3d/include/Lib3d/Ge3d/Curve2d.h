// The planar curve interface: evaluation, discretisation, feet, tangents, intersections, distances,
// containment, transformation and splitting of a curve in the plane.
#pragma once

#include <vector>

#include "Lib3d/Ge3d/Curve.h"
#include "Lib3d/Ge3d/Extent2d.h"
#include "Lib3d/Ge3d/Matrix2d.h"
#include "Lib3d/Ge3d/Point2d.h"
#include "Lib3d/Ge3d/UnitVector2d.h"
#include "Lib3d/Ge3d/Vector2d.h"

namespace GE3D {

class Ray2d;

// Results marked new are heap objects the caller owns. Lists that an operation fills are passed by
// reference; each class says whether it clears, replaces or appends. As for every curve, an operation that
// a class does not answer fails the assertion "FALSE" (see Curve).
class Curve2d : public Curve {
 public:
  // The base's part of every curve's property set: an empty set named after Curve2d.
  PSET::PropertySet* GetPset() const override;

  virtual Vector2d FirstDerivative(const double& t) const;
  virtual Vector2d SecondDerivative(const double& t) const;
  // new: the part of the curve over paramInterval, which must lie in GetParamDomain().
  virtual Curve2d* CreateSubCurve(const ParamDomain& paramInterval) const;
  virtual double GetParamByPt(const Point2d& pt) const;
  // The arc length from the start to pt.
  virtual double GetLengthByPt(const Point2d& pt) const;
  virtual Point2d GetPtByParam(const double& param) const;
  // The unit tangent in the direction of travel.
  virtual UnitVector2d GetTanByParam(const double& param) const;
  virtual UnitVector2d GetNormalByParam(const double& param) const;
  // The points at params, in order; the straight classes ignore params and give their defining points.
  virtual std::vector<Point2d> GetVectorizedPt(const std::vector<double>& params) const;
  // The whole curve as points, spaced by the step length of StepData::kDefault for curved classes.
  virtual std::vector<Point2d> GetVectorizedPt() const;
  // Replaces pts with the start and the end point (all vertices of a polyline; none for a full conic).
  virtual void GetEndPt(std::vector<Point2d>& pts) const;
  // Replaces pts with the points that fix where the curve lies, the ground of a box over curves of any kind:
  // by default those of GetEndPt (the two ends of a line or an arc, every vertex of a polyline, the corners of a
  // rectangle, a composite's joints in chain order, none for a full conic).
  virtual void GetDefiningPts(std::vector<Point2d>& pts) const;
  // Replaces pts with the middle point (none for a full conic).
  virtual void GetMidPt(std::vector<Point2d>& pts) const;
  // Replaces pts with the quadrant points of a conic.
  virtual void GetQuadPt(std::vector<Point2d>& pts) const;
  // feet becomes the feet of the perpendiculars from pt that lie on the curve.
  virtual void GetPerpPt(const Point2d& pt, std::vector<Point2d>& feet) const;
  // pts becomes the points of contact of the tangents from pt.
  virtual void GetTanPt(const Point2d& pt, std::vector<Point2d>& pts) const;
  // pts receives the intersection points with ptrOther, which must not be this curve.
  virtual void GetIntPt(const Curve2d* ptrOther, std::vector<Point2d>& pts) const;
  // The nearest or farthest distance between the curve and the ray; 0 when they meet.
  virtual double GetDistanceToRay(const Ray2d& ray, NEARFAR nf) const;
  // The smallest distance from pt: to the nearest perpendicular foot, or without a foot to the nearest end
  // point; asserts "perps.size() > 0" when the curve offers neither.
  virtual double GetDistanceTo(const Point2d& pt) const;
  // pt lies on the curve within the point tolerance.
  virtual bool IsOn(const Point2d& pt) const;
  // A closed curve contains pt; a point on the border counts for BORDER_INCLUDE.
  virtual bool IsContain(const Point2d& pt, const int& mode) const;
  // A closed curve contains the whole of other. Shared by the closed classes: GE3D::IsContain with other as
  // the inner curve and this one as the outer (CurveContain.h); an open curve answers false.
  virtual bool IsContain(const Curve2d* other, const int& mode) const;
  // Applies a rigid placement in place.
  virtual void transformBy(const Matrix2d& mat2d);
  // Moves the curve in place by dist; side true is to the left of the direction of travel.
  virtual void OffSet(const double& dist, const bool& side);
  virtual Extent2d GetExtent() const;
  // new pieces of the curve cut at param, in the order of travel.
  virtual std::vector<Curve2d*> Split(const double& param) const;
  // GetTanByParam at each parameter, in order.
  virtual std::vector<UnitVector2d> GetTanByParams(const std::vector<double>& params) const;
  // GetTanByParams at the parameter segments of the whole domain.
  virtual std::vector<UnitVector2d> GetTanBySegments() const;
  virtual std::vector<UnitVector2d> GetNormalByParams(const std::vector<double>& params) const;
  virtual std::vector<UnitVector2d> GetNormalBySegments() const;

  // One point per parameter: GetPtByParam of each, in order.
  std::vector<Point2d> GetPtsByParams(const std::vector<double>& params) const;
  // A fresh list filled by GetIntPt.
  std::vector<Point2d> GetIntPts(const Curve2d* ptrOther) const;
  // The pre-test of an intersection: true when the boxes of the two curves lie apart and one of them is an
  // ellipse, elliptical arc, composite or Bezier curve (whose intersections are solved numerically). A ray
  // on either side gives false.
  bool IsExtentApart(const Curve2d* ptrOther) const;
  // The signed curvature from the first and second derivatives, positive where the curve turns
  // counter-clockwise; asserts "IsContainParam(t, BORDER_INCLUDE)".
  double GetCurvatureSub(const double& t) const;
  // True when the start and the end point lie within the point tolerance of each other; asserts that
  // GetEndPt gives exactly those two points.
  bool AreEndsTogether() const;
};

}  // namespace GE3D
