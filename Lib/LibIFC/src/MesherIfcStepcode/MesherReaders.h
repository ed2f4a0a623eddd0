// The IFC side of the swept solids and half-spaces: their attributes read and checked into plain values, apart
// from the OpenCASCADE builders that make shapes of them (as the profile and curve converters read curves).
// Every reader throws the mesher's error for the item when an attribute is missing or unusable.
#pragma once

#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Ge3d/Vector3d.h"

namespace STPIF {
class Instance;
}

namespace LIBIFC {

class IfcGe3dInterop;
class LIBIFCCommon;

// An IfcExtrudedAreaSolid or IfcSurfaceOfLinearExtrusion.
struct ExtrusionInput {
  GE3D::Matrix3d placement;            // Position
  double depth = 0.0;                  // Depth, a finite number
  GE3D::Vector3d sweep;                // Depth along ExtrudedDirection, whatever its stored length
  bool solid = true;                   // an area solid (SweptArea), else a surface (SweptCurve)
  STPIF::Instance* profile = nullptr;  // SweptArea or SweptCurve; null when unset (the builder refuses it)
};
ExtrusionInput ReadExtrusion(const LIBIFCCommon& common, STPIF::Instance* item);

// An IfcRevolvedAreaSolid.
struct RevolutionInput {
  GE3D::Matrix3d placement;            // Position
  STPIF::Instance* profile = nullptr;  // SweptArea
  GE3D::Point3d origin;                // the axis's Location
  GE3D::Vector3d axis;                 // its unit direction (z when the placement has none)
  double angle = 0.0;                  // Angle in radians (a value above 2 pi read as degrees)
};
RevolutionInput ReadRevolution(const LIBIFCCommon& common, const IfcGe3dInterop& interop, STPIF::Instance* item);

// An IfcSweptDiskSolid.
struct SweptDiskInput {
  double radius = 0.0;                   // positive
  bool hollow = false;                   // InnerRadius is set
  double innerRadius = 0.0;              // below radius
  STPIF::Instance* directrix = nullptr;  // Directrix
};
SweptDiskInput ReadSweptDisk(STPIF::Instance* item);

// An IfcHalfSpaceSolid over an IfcPlane.
struct HalfSpaceInput {
  bool agreement = true;   // AgreementFlag
  GE3D::Matrix3d surface;  // the plane's Position: its z axis the plane's normal
};
HalfSpaceInput ReadHalfSpace(const LIBIFCCommon& common, STPIF::Instance* item);

}  // namespace LIBIFC
