// The object operations of the 3D vectors and points, and the conversion of point lists to the plane.
#include "Ge3d/Vector3d.h"

#include "Ge3d/Common.h"
#include "Ge3d/NumberText.h"
#include "Ge3d/Point3d.h"
#include "Ge3d/UnitVector3d.h"
#include "Pset/PropertySet.h"
#include "ValueDump.h"

namespace GE3D {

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

std::vector<Point2d> ConvertPts3dTo2d(const std::vector<Point3d>& pts) {
  std::vector<Point2d> result;
  result.reserve(pts.size());
  for (const Point3d& pt : pts) {
    if (!_Equal(pt.z, 0.0)) throw Exception(L"The z component of the point is not zero.");
    result.emplace_back(pt.x, pt.y);
  }
  return result;
}

}  // namespace GE3D
