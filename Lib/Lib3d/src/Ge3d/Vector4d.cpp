// The object operations of the 4D vector and point.
#include "Lib3d/Ge3d/Vector4d.h"

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/NumberText.h"
#include "Lib3d/Ge3d/Point4d.h"
#include "Lib3d/Pset/PropertySet.h"
#include "ValueDump.h"

namespace GE3D {

// Gives the 4D vector and point their archive, dump and property-set forms. An archive constructor
// starts from the default value, requires a loading archive and lets Serialize fill the four
// components. Both types put w last in the archive, the dump and the property set.
Vector4d::Vector4d(CArchive& ar) : Vector4d() {
  GE3D_ASSERT(!ar.IsStoring());
  Serialize(ar);
}

CString Vector4d::ToStr(int decimals) const {
  const double values[] = {x, y, z, w};
  return NumbersToStr(values, 4, decimals);
}

// Formats through a temporary Point4d, so the text carries that class name.
CString Vector4d::Debug() const { return Point4d(x, y, z, w).Debug(); }

// Reordering the fields would make existing archives load into the wrong components.
void Vector4d::Serialize(CArchive& ar) { SerializeDoubles(ar, {&x, &y, &z, &w}); }

PSET::PropertySet* Vector4d::GetPset() const {
  return PSET::NewRealSet(GetPsetName<Vector4d>(), {{L"x", x}, {L"y", y}, {L"z", z}, {L"w", w}});
}

Point4d::Point4d(CArchive& ar) : Point4d() {
  GE3D_ASSERT(!ar.IsStoring());
  Serialize(ar);
}

CString Point4d::Debug() const {
  CString values;
  values.Format(L"%f, %f, %f, %f\n", x, y, z, w);
  return DumpOneLine(L"Point4d", this, values);
}

void Point4d::Serialize(CArchive& ar) { SerializeDoubles(ar, {&x, &y, &z, &w}); }

PSET::PropertySet* Point4d::GetPset() const {
  return PSET::NewRealSet(GetPsetName<Point4d>(), {{L"x", x}, {L"y", y}, {L"z", z}, {L"w", w}});
}

}  // namespace GE3D
