// The object-snap search: the candidates of the snap geometry under the cursor (end, middle and centre points,
// feet, intersections, surface points), polar and object tracking, guide intersections, and the precedence of
// kinds and the distance in pixels that choose one of them. GL3D::MakeSnap (SnapMgr.h) is its entry.
#pragma once

#include <vector>

#include "Lib3d/Ge3d/Curve3d.h"
#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Ge3d/Ray3d.h"
#include "LibGL/GLTransform.h"
#include "LibGL/SnapMgr.h"

namespace LIBSOLIDIF {
class FaceA;
class SolidA;
}  // namespace LIBSOLIDIF

namespace GL3D {

class GLViewPortA;

// What one search knows: the sight line through the cursor, the port's transform (its matrices loaded) and the
// port.
struct SnapSearchContext {
  GE3D::Ray3d m_ray;
  const GLTransform* m_transform;
  GLViewPortA* m_port;
};

// The best snap on the object along the context's sight line, a new record owned by the caller, or null. With
// surfaces false only the curve kinds (and polar, tracking and intersections) can win.
SnapMgr::Snap* MakeSnapOnObject(const SnapSearchContext& context, LIBSOLIDIF::SolidA* object, bool surfaces);

// Appends the candidates of one face at one hit: the hit point p, the work plane m (origin p, z along the
// face's normal unless that is the user coordinate system's z). The face may be null (no curves, no surfaces).
void MakeSnapSub(GLViewPortA* port, std::vector<SnapMgr::Snap*>& candidates, const LIBSOLIDIF::FaceA* face,
                 const GE3D::Ray3d& ray, const GE3D::Matrix3d& m, const GE3D::Point3d& p);

// The centres of the circles and ellipses (arcs included) of a planar curve, of the segments of a planar
// composite curve (descending into composite segments) and of the segments of a composite curve of space.
void GetCenterPts(const GE3D::Curve3d* curve, std::vector<GE3D::Point3d>& points);

// The candidates as one list per kind present, in ascending kind order; within a kind they keep the order in
// which they were met.
std::vector<std::vector<SnapMgr::Snap*>> GroupSnapsByKind(const std::vector<SnapMgr::Snap*>& candidates);

// The work plane of a hit: origin at the point; the axes of the user coordinate system when the normal is
// parallel to its z axis, else x = unit(n x z), y = n x x, z = n.
GE3D::Matrix3d SnapWorkPlane(const GE3D::Matrix3d& ucs, const GE3D::Point3d& point, const GE3D::Vector3d& normal);

}  // namespace GL3D
