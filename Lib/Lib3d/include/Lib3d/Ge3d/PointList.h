// Functions that clean and inspect lists of points: duplicate removal, plane fitting and centroids.
// Distances are compared with the point tolerance of GTOL::kDefault, read at the moment of the call.
#pragma once

#include <array>
#include <vector>

#include "Lib3d/Ge3d/Point2d.h"
#include "Lib3d/Ge3d/Point3d.h"

namespace GE3D {

class Plane;

// Keeps the first point and every later point that lies at least the point tolerance away from each point
// kept before it, in order.
void RemoveDuplicatePts(std::vector<Point2d>& pts);
void RemoveDuplicatePts(std::vector<Point3d>& pts);
// Keeps the first point and every later point that lies at least the point tolerance away from the last
// point kept.
void RemoveAdjacentDuplicatePts(std::vector<Point2d>& pts);
void RemoveAdjacentDuplicatePts(std::vector<Point3d>& pts);
// Whether some point and the next one lie within the point tolerance; the last and the first are not
// compared.
bool HasAdjacentDuplicatePts(const std::vector<Point3d>& pts);

namespace Common2d {
// Whether two neighbouring points of the list lie closer than the point tolerance (a segment too short to
// build); a list of fewer than two points has none.
bool HasShortDistanceSegment(const std::vector<Point2d>& pts);
}  // namespace Common2d
// new: a plane through the first, second and last point when they span one clearly, else through the
// centroid, the last and the first point; null when neither works or there are fewer than three points.
Plane* CreatePlaneFromPts(const std::vector<Point3d>& pts);
// Whether the points form an open outline that lies in a plane: at least three, no neighbours within the
// point tolerance, the last not repeating the first, and CreatePlaneFromPts finds a plane.
bool CanCreatePlane(const std::vector<Point3d>& pts);
// The centroid of all corners of the triangles.
Point3d GetCenterPt(const std::vector<std::array<Point3d, 3>>& triangles);

}  // namespace GE3D
