// The test whether a face is planar, and the kind of its surface when it is not.
#include "LibOpenCascade/ClassifyFaceSurface.h"

#include <BRepAdaptor_Surface.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <gp_Lin.hxx>

namespace LIBOPENCASCADE {

namespace {

// A trimmed surface answers as the surface it trims.
Handle(Geom_Surface) Untrimmed(Handle(Geom_Surface) surface) {
  while (auto trimmed = Handle(Geom_RectangularTrimmedSurface)::DownCast(surface)) surface = trimmed->BasisSurface();
  return surface;
}

int KindOf(const Handle(Geom_Surface) & surface) {
  if (surface->IsKind(STANDARD_TYPE(Geom_CylindricalSurface))) return kFaceSurfaceCylinder;
  if (surface->IsKind(STANDARD_TYPE(Geom_ConicalSurface))) return kFaceSurfaceCone;
  if (surface->IsKind(STANDARD_TYPE(Geom_SphericalSurface))) return kFaceSurfaceSphere;
  if (surface->IsKind(STANDARD_TYPE(Geom_ToroidalSurface))) return kFaceSurfaceTorus;
  if (surface->IsKind(STANDARD_TYPE(Geom_SurfaceOfRevolution))) return kFaceSurfaceRevolution;
  if (surface->IsKind(STANDARD_TYPE(Geom_SurfaceOfLinearExtrusion))) return kFaceSurfaceLinearExtrusion;
  return kFaceSurfaceOther;
}

}  // namespace

bool ClassifyFaceSurface(const TopoDS_Face& face, gp_Pln& plane, Handle(Geom_Surface) & surface, int& kind,
                         double& offset) {
  const BRepAdaptor_Surface adaptor(face, Standard_True);
  // The face's surface placed by the face's location.
  const Handle(Geom_Surface) placed =
      Untrimmed(Handle(Geom_Surface)::DownCast(adaptor.Surface().Surface()->Transformed(adaptor.Trsf())));
  const Handle(Geom_OffsetSurface) offsetSurface = Handle(Geom_OffsetSurface)::DownCast(placed);
  const Handle(Geom_Surface) working = offsetSurface ? Untrimmed(offsetSurface->BasisSurface()) : placed;
  const GeomAdaptor_Surface workingAdaptor(working);
  surface = placed;

  bool planar = false;
  gp_Pln found;
  if (workingAdaptor.GetType() == GeomAbs_Plane) {
    found = workingAdaptor.Plane();
    planar = true;
  } else if (!offsetSurface && workingAdaptor.GetType() == GeomAbs_SurfaceOfExtrusion &&
             workingAdaptor.BasisCurve()->GetType() == GeomAbs_Line) {
    // The plane spanned by the line and the extrusion direction; an extrusion along the line itself raises
    // Standard_ConstructionError.
    const gp_Lin line = workingAdaptor.BasisCurve()->Line();
    found = gp_Pln(line.Location(), line.Direction().Crossed(workingAdaptor.Direction()));
    planar = true;
  }

  if (planar && offsetSurface) {
    // The offset of a plane is the parallel plane.
    const Handle(Geom_Plane) equivalent = Handle(Geom_Plane)::DownCast(offsetSurface->Surface());
    if (equivalent) {
      surface = equivalent;
      plane = equivalent->Pln();
      kind = kFaceSurfacePlane;
      offset = 0.0;
      return true;
    }
    planar = false;
  }
  if (planar) {
    plane = found;
    kind = kFaceSurfacePlane;
    offset = 0.0;
    return true;
  }

  offset = 0.0;
  if (offsetSurface) {
    offset = offsetSurface->Offset();
    surface = working;
  }
  kind = KindOf(surface);
  return false;
}

}  // namespace LIBOPENCASCADE
