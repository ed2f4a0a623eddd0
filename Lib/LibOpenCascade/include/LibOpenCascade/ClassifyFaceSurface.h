// Whether a face of an OpenCASCADE shape is planar, with its plane, and the kind of its surface otherwise.
#pragma once

#include <Geom_Surface.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Pln.hxx>

namespace LIBOPENCASCADE {

// The kinds of surface that ClassifyFaceSurface reports.
enum FaceSurfaceKind : int {
  kFaceSurfacePlane = 0,  // planes, linear extrusions of lines, offsets of planes
  kFaceSurfaceCylinder = 1,
  kFaceSurfaceCone = 2,
  kFaceSurfaceSphere = 3,
  kFaceSurfaceTorus = 4,
  kFaceSurfaceRevolution = 5,
  kFaceSurfaceLinearExtrusion = 6,
  kFaceSurfaceOther = 7,
};

// True for a planar face, with plane = its plane (placed by the face's location), surface = its placed
// surface (the equivalent plane of a planar offset), kind 0 and offset 0. A plane, a linear extrusion of a
// line (the plane through the line spanned by the line and the extrusion direction) and an offset of a plane
// are planar. Otherwise false with plane unchanged; for an offset surface offset = its offset value and
// surface = its basis, and kind = the kind of surface (an offset of a linear extrusion of a line is kind 6).
// An extrusion of a line along itself raises Standard_ConstructionError.
bool ClassifyFaceSurface(const TopoDS_Face& face, gp_Pln& plane, Handle(Geom_Surface) & surface, int& kind,
                         double& offset);

}  // namespace LIBOPENCASCADE
