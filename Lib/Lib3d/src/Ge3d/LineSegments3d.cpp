// The space polyline: its implementation instance, and what the public polyline answers itself (dump,
// archive, copy, property set, tangents, normals and the checks of placements and partners).
#include "Lib3d/Ge3d/LineSegments3d.h"

#include <memory>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Line3d.h"
#include "Lib3d/Ge3d/LocalPlacement3d.h"
#include "Lib3d/Ge3d/Ray3d.h"
#include "Lib3d/Ge3d/Serialize.h"
#include "Lib3d/Pset/PropertySet.h"
#include "LineSegments2d3dImp.inl"
#include "ValueDump.h"

namespace GE3D {

// The same template as the planar polyline, compiled here for the space types. A change in the
// .inl file therefore affects both polylines.
template class LineSegments2d3dImp<TypeLineSegments3d, LineSegments3d, Curve3d, Line3d, Ray3d, Extent3d, Point3d,
                                   Vector3d, UnitVector3d, Matrix3d>;

// Takes ownership of a new implementation object, which lives until the destructor runs.
LineSegments3d::LineSegments3d(const std::vector<Point3d>& pts) : m_imp(new LineSegments3dImp(pts)) {}

LineSegments3d::LineSegments3d(CArchive& ar) : m_imp(nullptr) {
  GE3D_ASSERT(!ar.IsStoring());
  // Held until the whole form has loaded: a truncated archive leaves nothing behind.
  auto imp = std::make_unique<LineSegments3dImp>();
  // Must match Serialize below: first the integer, then the implementation. Loading goes into the
  // local object, so m_imp stays null until everything has been read.
  SerializeInt(ar, 0);
  imp->Serialize(ar);
  m_imp = imp.release();
}

LineSegments3d::~LineSegments3d() { delete m_imp; }

// Each point goes on a line of its own under the heading, and the finished text is then indented
// as a whole.
CString LineSegments3d::Debug() const {
  CString text;
  text.Format(L"LineSegments3d[%d] start", GetDebugId(this));
  for (const Point3d& pt : m_imp->m_Pts) text += CString(L"\n") + pt.ToStr(4);
  return IndentNestedLines(text);
}

void LineSegments3d::Serialize(CArchive& ar) {
  SerializeInt(ar, 0);
  m_imp->Serialize(ar);
}

// Assigns the implementation's contents to a new object instead of passing on the pointer, as each
// polyline deletes its own m_imp.
LineSegments3d* LineSegments3d::Copy() const {
  auto* imp = new LineSegments3dImp();
  *imp = *m_imp;
  return new LineSegments3d(imp);
}

// The base curve's set comes first and the implementation's second, both nested in a new set that
// is returned to the caller.
PSET::PropertySet* LineSegments3d::GetPset() const {
  return new PSET::PropertySet(nullptr, GetPsetName<LineSegments3d>(), {Curve3d::GetPset(), m_imp->GetPset()});
}

// The domain is checked here, before the implementation looks up the tangent.
UnitVector3d LineSegments3d::GetTanByParam(const double& param) const {
  GE3D_ASSERT(IsContainParam(param, BORDER_INCLUDE));
  return m_imp->GetTanByParam(param);
}

UnitVector3d LineSegments3d::GetNormalByParam(const double& param) const {
  GE3D_ASSERT(IsContainParam(param, BORDER_INCLUDE));
  GE3D_ASSERT_FALSE();
  return UnitVector3d();
}

// Asserts that the partner is another object, then leaves the whole search to the implementation.
// Line3d and Helix3d hand their polyline cases over to this method.
void LineSegments3d::GetIntPt(const Curve3d* ptrOther, std::vector<Point3d>& pts) const {
  GE3D_ASSERT(this != ptrOther);
  m_imp->GetIntPt(ptrOther, pts);
}

// Checks the matrix as a placement first, then moves the points through the implementation.
void LineSegments3d::transformBy(const Matrix3d& mat3d) {
  GE3D_ASSERT(LocalPlacement3d::SanityCheck(mat3d));
  m_imp->transformBy(mat3d);
}

}  // namespace GE3D
