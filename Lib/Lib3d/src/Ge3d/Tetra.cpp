// Triangles of three points in the plane and in space: the collinearity check, the normal, dumps, archives
// and property sets.
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Serialize.h"
#include "Lib3d/Ge3d/Tetra2d.h"
#include "Lib3d/Ge3d/Tetra3d.h"
#include "Lib3d/Pset/PropertySet.h"

namespace GE3D {

namespace {

// The header, then one indented line per point with four decimals.
template <class P>
CString DumpTriangle(const wchar_t* className, const void* object, const P& p1, const P& p2, const P& p3) {
  CString text;
  text.Format(L"%s[%d] start\n", className, GetDebugId(object));
  for (const P* pt : {&p1, &p2, &p3}) text += GetIndentStr(1) + pt->ToStr(4) + L"\n";
  return text;
}

}  // namespace

// Delegating to the default constructor gives the points their initial state before Serialize
// reads into them.
Tetra2d::Tetra2d(CArchive& ar) : Tetra2d() {
  GE3D_ASSERT(!ar.IsStoring());
  Serialize(ar);
}

CString Tetra2d::Debug() const { return DumpTriangle(L"Tetra2d", this, p1, p2, p3); }

// The same sequence serves storing and loading, so the order of the points is the archive layout.
void Tetra2d::Serialize(CArchive& ar) {
  SerializeInt(ar, 0);
  p1.Serialize(ar);
  p2.Serialize(ar);
  p3.Serialize(ar);
}

PSET::PropertySet* Tetra2d::GetPset() const {
  return new PSET::PropertySet(nullptr, GetPsetName<Tetra2d>(), {p1.GetPset(), p2.GetPset(), p3.GetPset()});
}

// Passing false for check allows a degenerate triangle, for which GetNormal has no direction to
// work from.
Tetra3d::Tetra3d(const Point3d& pt1, const Point3d& pt2, const Point3d& pt3, const bool& check)
    : p1(pt1), p2(pt2), p3(pt3) {
  if (check) GE3D_ASSERT(SanityCheck(pt1, pt2, pt3));
}

Tetra3d::Tetra3d(CArchive& ar) : Tetra3d() {
  GE3D_ASSERT(!ar.IsStoring());
  Serialize(ar);
}

// The cross product's length is twice the area: (0,0,0), (1,0,0), (0,1,0) give 1 and collinear
// points give 0. A very small triangle therefore fails just as a flat one does.
bool Tetra3d::SanityCheck(const Point3d& p1, const Point3d& p2, const Point3d& p3) {
  return (p2 - p1).crossProduct(p3 - p1).length() > GTOL::kDefault.GetPtTol();
}

// Follows the right-hand rule over p1, p2, p3, so exchanging two points flips it.
UnitVector3d Tetra3d::GetNormal() const { return UnitVector3d((p2 - p1).crossProduct(p3 - p1)); }

CString Tetra3d::Debug() const { return DumpTriangle(L"Tetra3d", this, p1, p2, p3); }

void Tetra3d::Serialize(CArchive& ar) {
  SerializeInt(ar, 0);
  p1.Serialize(ar);
  p2.Serialize(ar);
  p3.Serialize(ar);
}

PSET::PropertySet* Tetra3d::GetPset() const {
  return new PSET::PropertySet(nullptr, GetPsetName<Tetra3d>(), {p1.GetPset(), p2.GetPset(), p3.GetPset()});
}

}  // namespace GE3D
