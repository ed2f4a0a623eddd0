// The object operations of the 3D vectors and points, the centroid and nearest point of a point list, and
// the conversion of point lists to the plane.
#include "Lib3d/Ge3d/Vector3d.h"

#include <cfloat>

#include "Lib3d/Ge3d/Common.h"
#include "Lib3d/Ge3d/NumberText.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Ge3d/UnitVector3d.h"
#include "Lib3d/Pset/PropertySet.h"
#include "ValueDump.h"

namespace GE3D {

// Gives 3D vectors and points their archive, dump and property-set forms, and works on lists of
// points. The archive constructors accept only a loading archive and fill the object through
// Serialize. The list functions compute a centroid, search for the nearest point and drop z from
// points that lie in the plane z = 0.
Vector3d::Vector3d(CArchive& ar) : Vector3d() {
  GE3D_ASSERT(!ar.IsStoring());
  Serialize(ar);
}

CString Vector3d::Debug() const { return Point3d(x, y, z).Debug(); }

void Vector3d::Serialize(CArchive& ar) { SerializeDoubles(ar, {&x, &y, &z}); }

PSET::PropertySet* Vector3d::GetPset() const {
  return PSET::NewRealSet(GetPsetName<Vector3d>(), {{L"x", x}, {L"y", y}, {L"z", z}});
}

UnitVector3d::UnitVector3d(CArchive& ar) {
  GE3D_ASSERT(!ar.IsStoring());
  Serialize(ar);
}

Point3d::Point3d(CArchive& ar) : Point3d() {
  GE3D_ASSERT(!ar.IsStoring());
  Serialize(ar);
}

CString Point3d::ToStr(int decimals) const {
  const double values[] = {x, y, z};
  return NumbersToStr(values, 3, decimals);
}

CString Point3d::Debug() const {
  CString values;
  values.Format(L"%f, %f, %f\n", x, y, z);
  return DumpOneLine(L"Point3d", this, values);
}

void Point3d::Serialize(CArchive& ar) { SerializeDoubles(ar, {&x, &y, &z}); }

PSET::PropertySet* Point3d::GetPset() const {
  return PSET::NewRealSet(GetPsetName<Point3d>(), {{L"x", x}, {L"y", y}, {L"z", z}});
}

// Averages the offsets from kOrigin, since points are summed as vectors: (0, 0, 0) and (2, 4, 6)
// give (1, 2, 3). The list must not be empty because the sum is divided by its size.
Point3d::Point3d(const std::vector<Point3d>& pts) : Point3d() {
  GE3D_ASSERT(pts.size() > 0);
  Vector3d sum;
  for (const Point3d& pt : pts) sum = sum + (pt - kOrigin);
  const double count = static_cast<double>(pts.size());
  *this = kOrigin + Vector3d(sum.x / count, sum.y / count, sum.z / count);
}

std::size_t Point3d::GetNearestPt(const std::vector<Point3d>& pts) const {
  GE3D_ASSERT(pts.size() > 0);
  std::size_t nearest = 0;
  double minDist = DBL_MAX;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const double dist = distanceTo(pts[i]);
    // The strict comparison keeps the first of equally near points: distances 5, 2, 2 return index
    // 1.
    if (dist < minDist) {
      minDist = dist;
      nearest = i;
    }
  }
  return nearest;
}

std::vector<Point2d> ConvertPts3dTo2d(const std::vector<Point3d>& pts) {
  std::vector<Point2d> result;
  result.reserve(pts.size());
  for (const Point3d& pt : pts) {
    // One point off the plane, beyond what _Equal accepts, rejects the whole list; otherwise the
    // result keeps the order and length of pts.
    if (!_Equal(pt.z, 0.0)) throw Exception(L"The z component of the point is not zero.");
    result.emplace_back(pt.x, pt.y);
  }
  return result;
}

}  // namespace GE3D
