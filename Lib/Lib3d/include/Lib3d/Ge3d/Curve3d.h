// The space curve interface: evaluation, discretisation, feet, tangents, intersections, distances,
// transformation and splitting of a curve in space.
#pragma once

#include <vector>

#include "Lib3d/Ge3d/Curve.h"
#include "Lib3d/Ge3d/Extent3d.h"
#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Ge3d/UnitVector3d.h"
#include "Lib3d/Ge3d/Vector3d.h"

namespace GE3D {

class Ray3d;

// Results marked new are heap objects the caller owns. As for every curve, an operation that a class does
// not answer fails the assertion "FALSE" (see Curve); the operations with a shared implementation say so.
class Curve3d : public Curve {
 public:
  // The base's part of a space curve's property set: an empty set named after Curve3d.
  PSET::PropertySet* GetPset() const override;

  virtual Vector3d FirstDerivative(const double& t) const;
  virtual Vector3d SecondDerivative(const double& t) const;
  virtual double GetParamByPt(const Point3d& pt) const;
  // The arc length from the start to pt.
  virtual double GetLengthByPt(const Point3d& pt) const;
  virtual Point3d GetPtByParam(const double& t) const;
  // Shared: the first derivative, normalised (a zero derivative fails "!IsNan()").
  virtual UnitVector3d GetTanByParam(const double& t) const;
  virtual UnitVector3d GetNormalByParam(const double& t) const;
  // The points at params; the straight classes ignore params and give their end points or vertices.
  virtual std::vector<Point3d> GetVectorizedPt(const std::vector<double>& params) const;
  // The discretised curve.
  virtual std::vector<Point3d> GetVectorizedPt() const;
  // Replaces pts with the start and the end point (all vertices of a polyline).
  virtual void GetEndPt(std::vector<Point3d>& pts) const;
  // Replaces pts with the middle point (the middle of each segment of a polyline).
  virtual void GetMidPt(std::vector<Point3d>& pts) const;
  // The feet of the perpendiculars from pt onto the curve, within the domain.
  virtual void GetPerpPt(const Point3d& pt, std::vector<Point3d>& perps) const;
  // The points whose tangent line passes through pt.
  virtual void GetTanPt(const Point3d& pt, std::vector<Point3d>& tans) const;
  // The intersection points with another space curve.
  virtual void GetIntPt(const Curve3d* ptrOther, std::vector<Point3d>& pts) const;
  // The smallest or largest distance between the curve and the ray; 0 when they meet. Shared:
  // _GetDistanceToRayT (CurveSolverFunc.h).
  virtual double GetDistanceToRay(const Ray3d& ray, NEARFAR nf) const;
  // Shared: the distance to the nearest perpendicular foot, or without a foot to the nearest end point;
  // asserts "min_dist != DBL_MAX" when the curve gives neither.
  virtual double GetDistanceTo(const Point3d& pt) const;
  // Shared: whether a perpendicular foot lies strictly nearer to pt than the point tolerance.
  virtual bool IsOn(const Point3d& pt) const;
  // Moves the curve by a rigid placement, in place.
  virtual void transformBy(const Matrix3d& mat3d);
  virtual Extent3d GetExtent() const;
  // new pieces of the curve cut at param: one when param is at an end, else two.
  virtual std::vector<Curve3d*> Split(const double& param) const;
  // new: the part of the curve over paramInterval.
  virtual Curve3d* CreateSubCurve(const ParamDomain& paramInterval) const;
  // Shared: GetTanByParam at each parameter, in order.
  virtual std::vector<UnitVector3d> GetTanByParams(const std::vector<double>& params) const;
  // Shared: GetTanByParams at the parameter segments of the whole domain.
  virtual std::vector<UnitVector3d> GetTanBySegments() const;
  virtual std::vector<UnitVector3d> GetNormalByParams(const std::vector<double>& params) const;
  virtual std::vector<UnitVector3d> GetNormalBySegments() const;

  // A fresh list filled by GetPerpPt.
  std::vector<Point3d> GetPerpPts(const Point3d& pt) const;
  // One point per parameter: GetPtByParam of each, in order.
  std::vector<Point3d> GetPtsByParams(const std::vector<double>& params) const;
};

}  // namespace GE3D
