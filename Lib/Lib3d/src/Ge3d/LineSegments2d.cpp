// The planar polyline: its implementation instance, and what the public polyline answers itself (dump,
// archive, copy, property set, normals, containment and the checks of placements and partners).
#include "Lib3d/Ge3d/LineSegments2d.h"

#include <memory>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/CurveContain.h"
#include "Lib3d/Ge3d/Line2d.h"
#include "Lib3d/Ge3d/LocalPlacement2d.h"
#include "Lib3d/Ge3d/Ray2d.h"
#include "Lib3d/Ge3d/Serialize.h"
#include "Lib3d/Pset/PropertySet.h"
#include "LineSegments2d3dImp.inl"
#include "ValueDump.h"

namespace GE3D {

// Explicit instantiation: the template's members are compiled here for the planar types, so other
// sources can link to them without including the .inl file.
template class LineSegments2d3dImp<TypeLineSegments2d, LineSegments2d, Curve2d, Line2d, Ray2d, Extent2d, Point2d,
                                   Vector2d, UnitVector2d, Matrix2d>;

// The polyline owns the implementation object and the destructor deletes it.
LineSegments2d::LineSegments2d(const std::vector<Point2d>& pts) : m_imp(new LineSegments2dImp(pts)) {}

LineSegments2d::LineSegments2d(CArchive& ar) : m_imp(nullptr) {
  GE3D_ASSERT(!ar.IsStoring());
  // Held until the whole form has loaded: a truncated archive leaves nothing behind.
  auto imp = std::make_unique<LineSegments2dImp>();
  SerializeInt(ar, 0);
  imp->Serialize(ar);
  // Release comes after every call that can throw. A constructor that throws does not run its
  // class's destructor, so a raw m_imp set earlier would leak.
  m_imp = imp.release();
}

LineSegments2d::~LineSegments2d() { delete m_imp; }

CString LineSegments2d::Debug() const {
  CString text;
  text.Format(L"LineSegments2d[%d] start", GetDebugId(this));
  for (const Point2d& pt : m_imp->m_Pts) text += CString(L"\n") + pt.ToStr(4);
  return IndentNestedLines(text);
}

// Writes or reads the same sequence as the loading constructor, an integer and then the
// implementation. The two must be changed together.
void LineSegments2d::Serialize(CArchive& ar) {
  SerializeInt(ar, 0);
  m_imp->Serialize(ar);
}

// The copy gets an implementation object of its own. Sharing the pointer would make both
// destructors delete the same object.
LineSegments2d* LineSegments2d::Copy() const {
  auto* imp = new LineSegments2dImp();
  *imp = *m_imp;
  return new LineSegments2d(imp);
}

PSET::PropertySet* LineSegments2d::GetPset() const {
  return new PSET::PropertySet(nullptr, GetPsetName<LineSegments2d>(), {Curve2d::GetPset(), m_imp->GetPset()});
}

UnitVector2d LineSegments2d::GetTanByParam(const double& param) const {
  GE3D_ASSERT(IsContainParam(param, BORDER_INCLUDE));
  return m_imp->GetTanByParam(param);
}

// The tangent turned a quarter to the left, so the normal's side follows the order of the points:
// a piece running along +x gives (0, 1).
UnitVector2d LineSegments2d::GetNormalByParam(const double& param) const {
  GE3D_ASSERT(IsContainParam(param, BORDER_INCLUDE));
  const UnitVector2d tan = m_imp->GetTanByParam(param);
  return UnitVector2d(-tan.y, tan.x);
}

// Only the check against meeting itself is made here. The partner's class is left to the
// implementation.
void LineSegments2d::GetIntPt(const Curve2d* ptrOther, std::vector<Point2d>& pts) const {
  GE3D_ASSERT(this != ptrOther);
  m_imp->GetIntPt(ptrOther, pts);
}

bool LineSegments2d::IsContain(const Point2d& pt, const int& mode) const { return IsContainByPoly(this, pt, mode); }

// The arguments change places: the free function takes the tested curve first and the containing
// polyline second. The qualifier is needed because the members of this name hide it.
bool LineSegments2d::IsContain(const Curve2d* other, const int& mode) const {
  return GE3D::IsContain(other, this, mode);
}

// The placement is checked before the implementation is touched, so a failing matrix is reported
// while the points are still unchanged.
void LineSegments2d::transformBy(const Matrix2d& mat2d) {
  GE3D_ASSERT(LocalPlacement2d::SanityCheck(mat2d));
  m_imp->transformBy(mat2d);
}

void LineSegments2d::GetMidParamPt(std::vector<Point2d>& pts) const { m_imp->GetMidParamPt(pts); }

std::vector<double> LineSegments2d::GetSegmentLengths() const { return m_imp->GetSegmentLengths(); }

}  // namespace GE3D
