// The surface of an OpenCASCADE face answering the solid-model surface's questions.
#include "LibOpenCascade/OccSurface.h"

#include <ElSLib.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include "Lib3d/Base/Assert.h"
#include "LibOpenCascade/OccHelper.h"
#include "LineHits.h"

namespace LIBOPENCASCADE {

namespace {

// The elementary kinds of surface whose parameters of a point OpenCASCADE computes in closed form.
bool IsElementary(GeomAbs_SurfaceType type) {
  // Must list the same kinds as the switch in GetParamByPt: GetClosestPoints relies on it to keep
  // other surfaces away from the assertion there.
  switch (type) {
    case GeomAbs_Plane:
    case GeomAbs_Cylinder:
    case GeomAbs_Cone:
    case GeomAbs_Sphere:
    case GeomAbs_Torus:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Standard_True limits the adaptor's parameter range to the face's own bounds, which GetPoint
// depends on.
OccSurface::OccSurface(const TopoDS_Face& face) : m_face(face), m_adaptor(face, Standard_True) {}

// Crosses the two parameter derivatives at the point's parameters. The face's orientation flag is
// not consulted, and the surface must be elementary.
GE3D::UnitVector3d OccSurface::GetNormal(GE3D::Point3d pt) const {
  double u = 0.0;
  double v = 0.0;
  GetParamByPt(pt, u, v);
  gp_Pnt p;
  gp_Vec du;
  gp_Vec dv;
  m_adaptor.D1(u, v, p, du, dv);
  return GE3D::UnitVector3d(OccHelper::ConvertToVector3d(du.Crossed(dv)));
}

std::vector<GE3D::Point3d> OccSurface::GetIntRay(GE3D::Ray3d ray) const {
  std::vector<GE3D::Point3d> points;
  for (const LineHit& hit : IntersectLine(m_face, ray)) points.push_back(hit.point);
  return points;
}

// Projects through the parameters and back: for the plane z = 0, (3, 4, 5) gives (3, 4, 0). The
// result is not clipped to the face's edges; other kinds of surface give an empty list.
std::vector<GE3D::Point3d> OccSurface::GetClosestPoints(GE3D::Point3d pt) const {
  if (!IsElementary(m_adaptor.GetType())) return {};
  double u = 0.0;
  double v = 0.0;
  GetParamByPt(pt, u, v);
  return {OccHelper::ConvertToPoint3d(m_adaptor.Value(u, v))};
}

GE3D::Point3d OccSurface::GetPoint() const {
  // The middle of the parameter box, so ranges 0..2 and 0..6 give (1, 3). This needs no inversion
  // and so works for any kind of surface.
  const double u = (m_adaptor.FirstUParameter() + m_adaptor.LastUParameter()) / 2.0;
  const double v = (m_adaptor.FirstVParameter() + m_adaptor.LastVParameter()) / 2.0;
  return OccHelper::ConvertToPoint3d(m_adaptor.Value(u, v));
}

void OccSurface::GetParamByPt(GE3D::Point3d pt, double& u, double& v) const {
  const gp_Pnt p = OccHelper::ConvertToPnt(pt);
  switch (m_adaptor.GetType()) {
    case GeomAbs_Plane:
      ElSLib::Parameters(m_adaptor.Plane(), p, u, v);
      return;
    case GeomAbs_Cylinder:
      ElSLib::Parameters(m_adaptor.Cylinder(), p, u, v);
      return;
    case GeomAbs_Cone:
      ElSLib::Parameters(m_adaptor.Cone(), p, u, v);
      return;
    case GeomAbs_Sphere:
      ElSLib::Parameters(m_adaptor.Sphere(), p, u, v);
      return;
    case GeomAbs_Torus:
      ElSLib::Parameters(m_adaptor.Torus(), p, u, v);
      return;
    default:
      // u and v keep the caller's values here.
      GE3D_ASSERT_FALSE();
  }
}

}  // namespace LIBOPENCASCADE
