// Cleaning and inspecting lists of points: duplicate removal, plane fitting, centroids, nearest points.
#include "Lib3d/Ge3d/PointList.h"

#include <memory>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Plane.h"
#include "Lib3d/Ge3d/Tetra3d.h"

namespace GE3D {

namespace {

// Cleans point lists and derives planes and centres from them, with isEqualTo deciding throughout
// when two points coincide. The public functions forward to templates shared by 2D and 3D points.
// This template compares each point with all points kept so far, so the first occurrence survives,
// the order is preserved, and the cost can grow with the square of the count.
template <class P>
void RemoveDuplicatePtsT(std::vector<P>& pts) {
  std::vector<P> kept;
  kept.reserve(pts.size());
  for (const P& pt : pts) {
    bool duplicate = false;
    for (const P& other : kept) {
      if (pt.isEqualTo(other)) {
        duplicate = true;
        break;
      }
    }
    if (!duplicate) kept.push_back(pt);
  }
  pts.swap(kept);
}

// Compares with the last point kept, so only runs collapse: A A B A becomes A B A.
template <class P>
void RemoveAdjacentDuplicatePtsT(std::vector<P>& pts) {
  if (pts.empty()) return;
  std::vector<P> kept;
  kept.reserve(pts.size());
  kept.push_back(pts.front());
  for (std::size_t i = 1; i < pts.size(); ++i) {
    if (!pts[i].isEqualTo(kept.back())) kept.push_back(pts[i]);
  }
  pts.swap(kept);
}

template <class P>
bool HasAdjacentDuplicatePtsT(const std::vector<P>& pts) {
  for (std::size_t i = 1; i < pts.size(); ++i) {
    if (pts[i - 1].isEqualTo(pts[i])) return true;
  }
  return false;
}

}  // namespace

void RemoveDuplicatePts(std::vector<Point2d>& pts) { RemoveDuplicatePtsT(pts); }

void RemoveDuplicatePts(std::vector<Point3d>& pts) { RemoveDuplicatePtsT(pts); }

void RemoveAdjacentDuplicatePts(std::vector<Point2d>& pts) { RemoveAdjacentDuplicatePtsT(pts); }

void RemoveAdjacentDuplicatePts(std::vector<Point3d>& pts) { RemoveAdjacentDuplicatePtsT(pts); }

bool HasAdjacentDuplicatePts(const std::vector<Point3d>& pts) { return HasAdjacentDuplicatePtsT(pts); }

bool Common2d::HasShortDistanceSegment(const std::vector<Point2d>& pts) { return HasAdjacentDuplicatePtsT(pts); }

// Returns a new plane that the caller must delete, or null if no usable triple is found.
Plane* CreatePlaneFromPts(const std::vector<Point3d>& pts) {
  if (pts.size() < 3) return nullptr;
  const Point3d& p0 = pts.front();
  const Point3d& p1 = pts[1];
  const Point3d& pl = pts.back();
  const Vector3d e = p1 - p0;
  const Vector3d o = pl - p0;
  // The first, second and last point span the plane unless two of them nearly coincide or line up.
  constexpr double kSpan = 1e-5;
  if (e.length() > kSpan && o.length() > kSpan && e.crossProduct(o).length() > kSpan &&
      Tetra3d::SanityCheck(p0, p1, pl))
    return new Plane(p0, p1, pl);
  // The second point is replaced by one computed from the whole list, which can help when the
  // first, second and last points line up but others do not.
  const Point3d c(pts);
  if (Tetra3d::SanityCheck(c, pl, p0)) return new Plane(c, pl, p0);
  return nullptr;
}

// Stricter than CreatePlaneFromPts: neighbouring duplicates and a closing point equal to the first
// are refused too. The trial plane is freed on return.
bool CanCreatePlane(const std::vector<Point3d>& pts) {
  if (pts.size() < 3 || HasAdjacentDuplicatePts(pts) || pts.front().isEqualTo(pts.back())) return false;
  const std::unique_ptr<Plane> plane(CreatePlaneFromPts(pts));
  return plane != nullptr;
}

Point3d GetCenterPt(const std::vector<std::array<Point3d, 3>>& triangles) {
  std::vector<Point3d> corners;
  corners.reserve(triangles.size() * 3);
  // A vertex shared by several triangles enters the list once for each of them.
  for (const auto& triangle : triangles) corners.insert(corners.end(), triangle.begin(), triangle.end());
  return Point3d(corners);
}

}  // namespace GE3D
