// The attributes of swept solids and half-spaces read into plain values (MesherReaders.h).
#include "MesherIfcStepcode/MesherReaders.h"

#include <algorithm>
#include <cmath>

#include "IfcNames.h"
#include "Lib3d/Ge3d/Tolerance.h"
#include "LibIFC/IfcGe3dInterop.h"
#include "LibIFC/LIBIFCCommon.h"
#include "LibIFC/MesherIfcStepcode.h"
#include "LibStepcode/Instance.h"

namespace LIBIFC {

namespace {

using STPIF::Instance;

// The full turn in radians. ReadRevolution takes a larger stored angle to be in degrees.
constexpr double kTwoPi = 6.283185307179586;
constexpr double kDegree = 0.017453292519943295;

// A missing Position is no error here: the item then gets a default-constructed matrix.
GE3D::Matrix3d PlacementOf(const LIBIFCCommon& common, const Instance* item) {
  const Instance* position = item->GetInstance(names::kPosition);
  return position == nullptr ? GE3D::Matrix3d() : common.GetMatrix3d(position);
}

// Squaring overflows for components beyond about 1e154 and vanishes for tiny ones, so the readers
// pass directions through ByLargest first.
double Length(const GE3D::Vector3d& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// A direction divided by its largest component's magnitude, so that its length can be taken without overflow
// or underflow ((1e200, 0, 1e200) and (0, 0, 1e-20) are valid directions); unchanged when zero or not finite.
GE3D::Vector3d ByLargest(const GE3D::Vector3d& v) {
  // A NaN may slip past this maximum, depending on its position in the list, so callers still test
  // the length for being finite. For (1e200, 0, 1e200) the result is (1, 0, 1), of length about
  // 1.414.
  const double largest = std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
  if (!std::isfinite(largest) || largest == 0.0) return v;
  return GE3D::Vector3d(v.x / largest, v.y / largest, v.z / largest);
}

// Stops NaN and infinity at the attribute, where the error can name it, before they spread into
// sweeps, angles or radii.
double FiniteReal(const Instance* item, const wchar_t* name) {
  const double value = item->GetReal(name);
  if (!std::isfinite(value)) {
    CString message;
    message.Format(L"%s is not a finite number.", name);
    throw MesherIfcStepcode::Error(message, item);
  }
  return value;
}

}  // namespace

// The sweep stays in the item's own coordinates and is not multiplied by the placement, so whoever
// uses the result has to apply the placement to it.
ExtrusionInput ReadExtrusion(const LIBIFCCommon& common, STPIF::Instance* item) {
  ExtrusionInput input;
  input.placement = PlacementOf(common, item);
  input.depth = FiniteReal(item, names::kDepth);
  const Instance* directionInst = item->GetInstance(names::kExtrudedDirection);
  if (directionInst == nullptr) throw MesherIfcStepcode::Error(L"ExtrudedDirection is not set.", item);
  // A direction has no magnitude: the solid is Depth long whatever length the direction is stored with.
  const GE3D::Vector3d direction = ByLargest(common.GetVector3d(directionInst));
  const double length = Length(direction);
  if (!std::isfinite(length) || length == 0.0) {
    throw MesherIfcStepcode::Error(L"ExtrudedDirection is zero or not finite.", item);
  }
  // Along the profile's plane the sweep encloses nothing.
  if (std::abs(direction.z) <= 1e-9 * length) {
    throw MesherIfcStepcode::Error(L"ExtrudedDirection lies in the plane of the profile: the solid has no volume.",
                                   item);
  }
  // Depth 10 along (0, 3, 4): scaled to (0, 0.75, 1) with length 1.25, the sweep is (0, 6, 8). A
  // negative depth is not refused and reverses the sweep.
  input.sweep = GE3D::Vector3d(input.depth * direction.x / length, input.depth * direction.y / length,
                               input.depth * direction.z / length);
  input.solid = item->IsDerivedFrom(names::kIfcExtrudedAreaSolid);
  input.profile = item->GetInstance(input.solid ? names::kSweptArea : names::kSweptCurve);
  return input;
}

RevolutionInput ReadRevolution(const LIBIFCCommon& common, const IfcGe3dInterop& interop, STPIF::Instance* item) {
  RevolutionInput input;
  input.placement = PlacementOf(common, item);
  input.profile = item->GetInstance(names::kSweptArea);
  if (input.profile == nullptr) throw MesherIfcStepcode::Error(L"SweptArea is not set.", item);
  const Instance* axisPlacement = item->GetInstance(names::kAxis);
  if (axisPlacement == nullptr) throw MesherIfcStepcode::Error(L"Axis is not set.", item);
  const Instance* location = axisPlacement->GetInstance(names::kLocation);
  input.origin = location != nullptr ? common.GetVector3dT<GE3D::Point3d>(location) : GE3D::Point3d();
  // An axis placement without its direction turns about z, as IFC defines.
  const Instance* axisDirection = axisPlacement->GetInstance(names::kAxis);
  const GE3D::Vector3d direction =
      ByLargest(axisDirection != nullptr ? common.GetVector3d(axisDirection) : GE3D::Vector3d(0, 0, 1));
  const double length = Length(direction);
  if (!std::isfinite(length) || length == 0.0) {
    throw MesherIfcStepcode::Error(L"The axis direction is zero or not finite.", item);
  }
  // The axis must have unit length before the next test, which reads its z component as the cosine
  // of the angle to the profile's normal. The limit of 1e-9 refuses axes within about 4.5e-5
  // radians of that normal, on either side.
  input.axis = GE3D::Vector3d(direction.x / length, direction.y / length, direction.z / length);
  // Turned about the normal of its own plane, the profile sweeps nothing.
  if (std::abs(input.axis.z) >= 1.0 - 1e-9) {
    throw MesherIfcStepcode::Error(L"The axis of revolution is normal to the profile's plane: the solid has no volume.",
                                   item);
  }
  const double angle = FiniteReal(item, names::kAngle);
  // A stored 90 exceeds 2 pi and becomes about 1.571 whatever the file's unit. Smaller values,
  // negative ones and exactly 2 pi go through the file's angle factor instead.
  input.angle = angle > kTwoPi ? angle * kDegree : angle * interop.GetAngleFactor();
  return input;
}

SweptDiskInput ReadSweptDisk(STPIF::Instance* item) {
  SweptDiskInput input;
  input.radius = FiniteReal(item, names::kRadius);
  // The bound is the point tolerance, so a tiny positive radius is refused too.
  if (!(input.radius > GTOL::kDefault.GetPtTol())) throw MesherIfcStepcode::Error(L"Radius is not positive.", item);
  input.hollow = !item->IsNull(names::kInnerRadius);
  if (input.hollow) {
    input.innerRadius = FiniteReal(item, names::kInnerRadius);
    // Equal radii are refused as well, since they leave a wall of no thickness. A solid disk skips
    // this and keeps innerRadius at 0.
    if (!(input.innerRadius < input.radius)) {
      throw MesherIfcStepcode::Error(L"InnerRadius is not below Radius.", item);
    }
  }
  input.directrix = item->GetInstance(names::kDirectrix);
  if (input.directrix == nullptr) throw MesherIfcStepcode::Error(L"Directrix is not set.", item);
  return input;
}

HalfSpaceInput ReadHalfSpace(const LIBIFCCommon& common, STPIF::Instance* item) {
  HalfSpaceInput input;
  // The flag is handed on as stored, and the plane's matrix is not flipped to match it, so the two
  // must be used together.
  input.agreement = item->GetBool(names::kAgreementFlag);
  const Instance* surface = item->GetInstance(names::kBaseSurface);
  if (surface == nullptr) throw MesherIfcStepcode::Error(L"BaseSurface is not set.", item);
  // The type is checked before Position is read, because the result can describe only a plane, by
  // its matrix.
  if (!surface->IsDerivedFrom(names::kIfcPlane)) throw MesherIfcStepcode::Error(L"BaseSurface is no IfcPlane.", item);
  const Instance* position = surface->GetInstance(names::kPosition);
  input.surface = position == nullptr ? GE3D::Matrix3d() : common.GetMatrix3d(position);
  return input;
}

}  // namespace LIBIFC
