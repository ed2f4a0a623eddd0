// The object operations of the 2D vectors and points.
#include "Lib3d/Ge3d/Vector2d.h"

#include "Lib3d/Ge3d/NumberText.h"
#include "Lib3d/Ge3d/Point2d.h"
#include "Lib3d/Ge3d/UnitVector2d.h"
#include "Lib3d/Pset/PropertySet.h"
#include "ValueDump.h"

namespace GE3D {

// Gives 2D vectors and points their archive, dump and property-set forms. The archive constructors
// accept only a loading archive and hand over to Serialize, whose single field list serves both
// directions. Vectors and points share the helpers for doubles, so both store the same sequence.
Vector2d::Vector2d(CArchive& ar) : Vector2d() {
  GE3D_ASSERT(!ar.IsStoring());
  Serialize(ar);
}

// Formats through a temporary Point2d, so the text carries that class name.
CString Vector2d::Debug() const { return Point2d(x, y).Debug(); }

// Fields go by address so that loading can fill them.
void Vector2d::Serialize(CArchive& ar) { SerializeDoubles(ar, {&x, &y}); }

PSET::PropertySet* Vector2d::GetPset() const {
  return PSET::NewRealSet(GetPsetName<Vector2d>(), {{L"x", x}, {L"y", y}});
}

UnitVector2d::UnitVector2d(CArchive& ar) {
  GE3D_ASSERT(!ar.IsStoring());
  Serialize(ar);
}

Point2d::Point2d(CArchive& ar) : Point2d() {
  GE3D_ASSERT(!ar.IsStoring());
  Serialize(ar);
}

CString Point2d::ToStr(int decimals) const {
  const double values[] = {x, y};
  return NumbersToStr(values, 2, decimals);
}

CString Point2d::Debug() const {
  CString values;
  values.Format(L"%f, %f\n", x, y);
  return DumpOneLine(L"Point2d", this, values);
}

void Point2d::Serialize(CArchive& ar) { SerializeDoubles(ar, {&x, &y}); }

PSET::PropertySet* Point2d::GetPset() const { return PSET::NewRealSet(GetPsetName<Point2d>(), {{L"x", x}, {L"y", y}}); }

}  // namespace GE3D
