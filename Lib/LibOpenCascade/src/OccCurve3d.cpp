// Edges of OpenCASCADE shapes as space curves: exact curves of the geometry library where the edge has their
// form, evaluated curves otherwise.
#include "LibOpenCascade/OccCurve3d.h"

#include <BRep_Tool.hxx>
#include <Geom_BezierCurve.hxx>
#include <gp_Circ.hxx>
#include <gp_Elips.hxx>
#include <memory>
#include <vector>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Bezier2d.h"
#include "Lib3d/Ge3d/Circle2d.h"
#include "Lib3d/Ge3d/Ellipse2d.h"
#include "Lib3d/Ge3d/Extent3d.h"
#include "Lib3d/Ge3d/Line3d.h"
#include "Lib3d/Ge3d/PlanerCurve3d.h"
#include "Lib3d/Ge3d/Tolerance.h"
#include "LibOpenCascade/OccHelper.h"

namespace LIBOPENCASCADE {

namespace {

// A planar curve placed by matrix, or null (the planar curve deleted) when the placement is refused.
GE3D::Curve3d* PlaceOrDrop(std::unique_ptr<GE3D::Curve2d> curve, const GE3D::Matrix3d& matrix) {
  if (!GE3D::PlanerCurve3d::SanityCheck(curve.get(), matrix)) return nullptr;
  return new GE3D::PlanerCurve3d(curve.release(), matrix, 1);
}

GE3D::Curve3d* CreateCircle(const gp_Circ& circ) {
  const GE3D::Point2d centre(0.0, 0.0);
  if (!GE3D::Circle2d::SanityCheck(centre, circ.Radius())) return nullptr;
  return PlaceOrDrop(std::make_unique<GE3D::Circle2d>(centre, circ.Radius()),
                     OccHelper::ConvertToMatrix3d(circ.Position()));
}

GE3D::Curve3d* CreateEllipse(const gp_Elips& elips) {
  const GE3D::Point2d centre(0.0, 0.0);
  const GE3D::Vector2d major(elips.MajorRadius(), 0.0);
  const GE3D::Vector2d minor(0.0, elips.MinorRadius());
  if (!GE3D::Ellipse2d::SanityCheck(centre, major, minor)) return nullptr;
  return PlaceOrDrop(std::make_unique<GE3D::Ellipse2d>(centre, major, minor),
                     OccHelper::ConvertToMatrix3d(elips.Position()));
}

// The placement of a Bezier curve: origin at its start, x along its start tangent, z normal to the plane of
// its poles; the world axes at its start when the poles are collinear.
GE3D::Matrix3d BezierPlacement(const std::vector<GE3D::Point3d>& poles) {
  const double tol = GTOL::kDefault.GetPtTol();
  GE3D::Matrix3d placement;
  placement.setOrigin(poles[0]);
  // The start tangent runs towards the first pole apart from the start.
  GE3D::Vector3d x;
  size_t k = 1;
  for (; k < poles.size(); ++k) {
    x = poles[k] - poles[0];
    if (x.length() > tol) break;
  }
  if (k == poles.size()) return placement;
  x.normalize();
  // The normal of the poles' plane: the largest cross product of the tangent with a pole's offset.
  GE3D::Vector3d z;
  for (size_t i = k + 1; i < poles.size(); ++i) {
    const GE3D::Vector3d candidate = x.crossProduct(poles[i] - poles[0]);
    if (candidate.length() > z.length()) z = candidate;
  }
  if (z.length() <= tol) return placement;
  z.normalize();
  placement.setCoordSystem(poles[0], x, z.crossProduct(x), z);
  return placement;
}

GE3D::Curve3d* CreateBezier(const Handle(Geom_BezierCurve) & bezier) {
  std::vector<GE3D::Point3d> poles;
  for (int i = 1; i <= bezier->NbPoles(); ++i) poles.push_back(OccHelper::ConvertToPoint3d(bezier->Pole(i)));
  if (poles.size() != 4) return nullptr;
  const GE3D::Matrix3d placement = BezierPlacement(poles);
  const GE3D::Matrix3d toPlane = placement.inverse();
  std::vector<GE3D::Point2d> planar;
  for (GE3D::Point3d pole : poles) {
    pole.transformBy(toPlane);
    planar.emplace_back(pole.x, pole.y);
  }
  if (!GE3D::Bezier2d::SanityCheck(planar)) return nullptr;
  return PlaceOrDrop(std::make_unique<GE3D::Bezier2d>(planar), placement);
}

}  // namespace

GE3D::Curve3d* CreateCurve3d(const TopoDS_Edge& edge) {
  if (BRep_Tool::Degenerated(edge)) return nullptr;
  BRepAdaptor_Curve adaptor(edge);
  switch (adaptor.GetType()) {
    case GeomAbs_Line: {
      const GE3D::Point3d first = OccHelper::ConvertToPoint3d(adaptor.Value(adaptor.FirstParameter()));
      const GE3D::Point3d last = OccHelper::ConvertToPoint3d(adaptor.Value(adaptor.LastParameter()));
      return GE3D::Line3d::SanityCheck(first, last) ? new GE3D::Line3d(first, last) : nullptr;
    }
    case GeomAbs_Circle:
      return CreateCircle(adaptor.Circle());
    case GeomAbs_Ellipse:
      return CreateEllipse(adaptor.Ellipse());
    case GeomAbs_BezierCurve: {
      const Handle(Geom_BezierCurve) bezier = adaptor.Bezier();
      // Weights would be lost in the polynomial curve: a rational one is evaluated instead.
      if (!bezier->IsRational()) return CreateBezier(bezier);
      break;
    }
    default:
      break;
  }
  return new OccCurve3d(edge);
}

OccCurve3d::OccCurve3d(const TopoDS_Edge& edge) : m_adaptor(edge) {}

CString OccCurve3d::Debug() const {
  GE3D_ASSERT_FALSE();
  return CString();
}

void OccCurve3d::Serialize(CArchive& /*ar*/) { GE3D_ASSERT_FALSE(); }

std::int32_t OccCurve3d::GetType() const {
  GE3D_ASSERT_FALSE();
  return 0;
}

GE3D::Object* OccCurve3d::Copy() const {
  GE3D_ASSERT_FALSE();
  return nullptr;
}

PSET::PropertySet* OccCurve3d::GetPset() const {
  GE3D_ASSERT_FALSE();
  return nullptr;
}

bool OccCurve3d::isEqualTo(const GE3D::Entity* /*other*/) const {
  GE3D_ASSERT_FALSE();
  return false;
}

GE3D::ParamDomain OccCurve3d::GetParamDomain() const {
  return GE3D::ParamDomain(m_adaptor.FirstParameter(), m_adaptor.LastParameter(), true);
}

bool OccCurve3d::IsClosed() const { return m_adaptor.IsClosed(); }

bool OccCurve3d::IsPeriodic() const { return m_adaptor.IsPeriodic(); }

void OccCurve3d::Reverse() { GE3D_ASSERT_FALSE(); }

double OccCurve3d::GetCurvature(const double& /*t*/) const {
  GE3D_ASSERT_FALSE();
  return 0.0;
}

GE3D::Vector3d OccCurve3d::FirstDerivative(const double& t) const {
  gp_Pnt p;
  gp_Vec d1;
  m_adaptor.D1(t, p, d1);
  return OccHelper::ConvertToVector3d(d1);
}

GE3D::Vector3d OccCurve3d::SecondDerivative(const double& t) const {
  gp_Pnt p;
  gp_Vec d1;
  gp_Vec d2;
  m_adaptor.D2(t, p, d1, d2);
  return OccHelper::ConvertToVector3d(d2);
}

GE3D::Point3d OccCurve3d::GetPtByParam(const double& t) const {
  return OccHelper::ConvertToPoint3d(m_adaptor.Value(t));
}

void OccCurve3d::transformBy(const GE3D::Matrix3d& /*mat3d*/) { GE3D_ASSERT_FALSE(); }

GE3D::Extent3d OccCurve3d::GetExtent() const {
  GE3D_ASSERT_FALSE();
  return GE3D::Extent3d();
}

}  // namespace LIBOPENCASCADE
