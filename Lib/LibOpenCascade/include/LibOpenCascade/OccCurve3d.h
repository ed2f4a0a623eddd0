// An edge of an OpenCASCADE shape as a space curve of the geometry library: exact lines, circles, ellipses
// and cubic Bezier curves where the edge has that form, and an evaluated curve otherwise.
#pragma once

#include <BRepAdaptor_Curve.hxx>
#include <TopoDS_Edge.hxx>

#include "Lib3d/Ge3d/PCurveA.h"

namespace LIBOPENCASCADE {

// A curve evaluated through an adaptor over an edge (hyperbolas, parabolas, B-splines, offset curves and the
// like). It answers its domain, closure, points and derivatives; the generic operations of PCurveA work
// from these. Debug, Serialize, GetType, Copy, GetPset, isEqualTo, Reverse, GetCurvature, transformBy and
// GetExtent fail the assertion "FALSE". The adaptor is built here from the edge and never copied (a copy
// would share its evaluation cache); one curve is not for several threads at once.
class OccCurve3d : public GE3D::PCurveA {
 public:
  explicit OccCurve3d(const TopoDS_Edge& edge);
  OccCurve3d(const OccCurve3d&) = delete;
  OccCurve3d& operator=(const OccCurve3d&) = delete;

  CString Debug() const override;
  void Serialize(CArchive& ar) override;
  std::int32_t GetType() const override;
  GE3D::Object* Copy() const override;
  PSET::PropertySet* GetPset() const override;
  bool isEqualTo(const GE3D::Entity* other) const override;

  // From the edge's first to its last parameter, upwards.
  GE3D::ParamDomain GetParamDomain() const override;
  bool IsClosed() const override;
  bool IsPeriodic() const override;
  void Reverse() override;
  double GetCurvature(const double& t) const override;
  GE3D::Vector3d FirstDerivative(const double& t) const override;
  GE3D::Vector3d SecondDerivative(const double& t) const override;
  GE3D::Point3d GetPtByParam(const double& t) const override;
  void transformBy(const GE3D::Matrix3d& mat3d) override;
  GE3D::Extent3d GetExtent() const override;

 private:
  BRepAdaptor_Curve m_adaptor;
};

// A new curve for the edge, owned by the caller, chosen by the kind of the edge's curve:
// - a line: the GE3D::Line3d between the points at the edge's first and last parameters;
// - a circle or an ellipse: the complete circle or ellipse as a GE3D::PlanerCurve3d placed by the conic's
//   axes (the edge's range is not carried over);
// - a non-rational Bezier curve of four poles: a GE3D::PlanerCurve3d over a GE3D::Bezier2d, placed at its
//   start point with the x axis along its start tangent in the plane of its poles (world axes when the
//   poles are collinear); a pole's height above that plane is dropped;
// - any other curve (rational Bezier curves included): an OccCurve3d.
// Null where the geometry library refuses the curve (a line shorter than the point tolerance, a refused
// circle, ellipse or placement, a Bezier curve of other than four poles) and for a degenerate edge, which
// is a point.
GE3D::Curve3d* CreateCurve3d(const TopoDS_Edge& edge);

}  // namespace LIBOPENCASCADE
