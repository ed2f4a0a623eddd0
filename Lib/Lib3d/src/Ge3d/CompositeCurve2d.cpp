// The planar composite curve: construction from a checked list, copies, equality, reversal, dump, property
// set, point containment, and the operations it forwards to its chain.
#include "Lib3d/Ge3d/CompositeCurve2d.h"

#include <memory>

#include "Lib3d/Base/Archive.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/CompositeCurve2d3dImp.h"
#include "Lib3d/Ge3d/CurveContain.h"
#include "Lib3d/Ge3d/LocalPlacement2d.h"
#include "Lib3d/Pset/PropertySet.h"

namespace GE3D {

// Presents a chain of planar curves as one curve. The curve operations go to the chain object held
// in m_imp, where a parameter is the arc length from the chain's start, while this class adds
// argument checks and a few answers of its own. A list is accepted only if its member types are
// allowed and each member ends where the next begins. The chain carries a flag telling whether it
// owns its members, and copying, loading and destruction all depend on it.
CompositeCurve2d::CompositeCurve2d(const std::vector<Curve2d*>& curves) : m_imp(nullptr) {
  // A refused list stays with the caller: the chain takes the curves only after the check.
  auto imp = std::make_unique<CompositeCurve2dImp>();
  const bool bSanityCheck = SanityCheck(curves);
  GE3D_ASSERT(bSanityCheck);
  imp->m_curves = curves;
  m_imp = imp.release();
}

CompositeCurve2d::CompositeCurve2d(CArchive& ar) : m_imp(new CompositeCurve2dImp()) {
  // If loading throws, this class's destructor does not run, since construction never finished;
  // the guard frees the chain instead.
  std::unique_ptr<CompositeCurve2dImp> guard(m_imp);
  GE3D_ASSERT(!ar.IsStoring());
  m_imp->Serialize(ar);
  guard.release();
}

CompositeCurve2d::CompositeCurve2d(const CompositeCurve2d& other) : Curve2d(other), m_imp(new CompositeCurve2dImp()) {
  std::unique_ptr<CompositeCurve2dImp> guard(m_imp);
  // The flag is set before any member is added, so if a later copy throws, the guard's chain knows
  // whether to delete the members it already has.
  m_imp->m_bOwnCurves = other.m_imp->m_bOwnCurves;
  for (Curve2d* member : other.m_imp->m_curves) {
    if (other.m_imp->m_bOwnCurves == 0) {
      // A chain that does not own its curves shares the pointers, so the curves must outlive both
      // the original and the copy.
      m_imp->m_curves.push_back(member);
      continue;
    }
    std::unique_ptr<Object> copy(member->Copy());
    auto* ptr = dynamic_cast<Curve2d*>(copy.get());
    GE3D_ASSERT(ptr);
    // The pointer enters the list before the local owner lets go: if push_back throws, the copy is
    // still freed, and afterwards only the chain holds it.
    m_imp->m_curves.push_back(ptr);
    copy.release();
  }
  guard.release();
}

CompositeCurve2d::~CompositeCurve2d() { delete m_imp; }

// Lines, arcs, ellipse arcs, line segments and nested chains may be members; full circles, for
// instance, may not. The list must hold no null pointer, as each entry is asked for its type. An
// empty list passes, and closure is not required.
bool CompositeCurve2d::SanityCheck(const std::vector<Curve2d*>& curves) {
  for (const Curve2d* curve : curves) {
    const std::int32_t type = curve->GetType();
    if (type != TypeLine2d && type != TypeArc2d && type != TypeEllipseArc2d && type != TypeLineSegments2d &&
        type != TypeCompositeCurve2d)
      return false;
  }
  return CompositeCurve2dImp::IsJoined(curves);
}

// Although the method is const, callers get the live list: a change acts on the chain at once and
// passes through neither the type check nor the joint check.
std::vector<Curve2d*>& CompositeCurve2d::GetCurves() const { return m_imp->m_curves; }

bool CompositeCurve2d::IsSelfInt() const { return m_imp->IsSelfInt(); }

CString CompositeCurve2d::Debug() const {
  CString text;
  text.Format(L"CompositeCurve2d[%d] start\n", GetDebugId(this));
  text += m_imp->Debug();
  // Every line break gains one indent, so the lines of a nested chain move in one step further per
  // level.
  text.Replace(L"\n", CString(L"\n") + GetIndentStr(1));
  return text;
}

void CompositeCurve2d::Serialize(CArchive& ar) { m_imp->Serialize(ar); }

PSET::PropertySet* CompositeCurve2d::GetPset() const {
  return new PSET::PropertySet(nullptr, GetPsetName<CompositeCurve2d>(), {Curve2d::GetPset(), m_imp->GetPset()});
}

// The comparison uses HasEqualMembers because the chain's own isEqualTo only asserts. A null
// pointer or another kind of curve is unequal.
bool CompositeCurve2d::isEqualTo(const Entity* other) const {
  const auto* chain = dynamic_cast<const CompositeCurve2d*>(other);
  if (!chain) return false;
  return m_imp->HasEqualMembers(*chain->m_imp);
}

ParamDomain CompositeCurve2d::GetParamDomain() const { return m_imp->GetParamDomain(); }
double CompositeCurve2d::GetParamByLength(const double& len) const { return m_imp->GetParamByLength(len); }
std::vector<double> CompositeCurve2d::GetParamSegments(const ParamDomain& paramDomain) const {
  return m_imp->GetParamSegments(paramDomain);
}
double CompositeCurve2d::GetLength() const { return m_imp->GetLength(); }
bool CompositeCurve2d::IsClosed() const { return m_imp->IsClosed(); }

void CompositeCurve2d::Reverse() { m_imp->ReverseMembers(); }

double CompositeCurve2d::GetCurvature(const double& t) const { return m_imp->GetCurvature(t); }
Vector2d CompositeCurve2d::FirstDerivative(const double& t) const { return m_imp->FirstDerivative(t); }
Vector2d CompositeCurve2d::SecondDerivative(const double& t) const { return m_imp->SecondDerivative(t); }
Curve2d* CompositeCurve2d::CreateSubCurve(const ParamDomain& paramInterval) const {
  return m_imp->CreateSubCurve(paramInterval);
}
double CompositeCurve2d::GetParamByPt(const Point2d& pt) const { return m_imp->GetParamByPt(pt); }
double CompositeCurve2d::GetLengthByPt(const Point2d& pt) const { return m_imp->GetLengthByPt(pt); }
Point2d CompositeCurve2d::GetPtByParam(const double& param) const { return m_imp->GetPtByParam(param); }

UnitVector2d CompositeCurve2d::GetTanByParam(const double& param) const {
  GE3D_ASSERT(IsContainParam(param, BORDER_INCLUDE));
  return m_imp->GetTanByParam(param);
}

UnitVector2d CompositeCurve2d::GetNormalByParam(const double& param) const {
  GE3D_ASSERT(IsContainParam(param, BORDER_INCLUDE));
  return m_imp->GetNormalByParam(param);
}

std::vector<Point2d> CompositeCurve2d::GetVectorizedPt(const std::vector<double>& params) const {
  return m_imp->GetVectorizedPt(params);
}
std::vector<Point2d> CompositeCurve2d::GetVectorizedPt() const { return m_imp->GetVectorizedPt(); }
void CompositeCurve2d::GetEndPt(std::vector<Point2d>& pts) const { m_imp->GetEndPt(pts); }
void CompositeCurve2d::GetMidPt(std::vector<Point2d>& pts) const { m_imp->GetMidPt(pts); }

// Collected here, as the chain's own GetQuadPt only asserts. Duplicates are not removed, so a
// point that two members report appears twice.
void CompositeCurve2d::GetQuadPt(std::vector<Point2d>& pts) const {
  pts.clear();
  for (const Curve2d* curve : m_imp->m_curves) {
    std::vector<Point2d> quads;
    curve->GetQuadPt(quads);
    pts.insert(pts.end(), quads.begin(), quads.end());
  }
}

void CompositeCurve2d::GetPerpPt(const Point2d& pt, std::vector<Point2d>& feet) const { m_imp->GetPerpPt(pt, feet); }
void CompositeCurve2d::GetTanPt(const Point2d& pt, std::vector<Point2d>& pts) const { m_imp->GetTanPt(pt, pts); }

void CompositeCurve2d::GetIntPt(const Curve2d* ptrOther, std::vector<Point2d>& pts) const {
  GE3D_ASSERT(this != ptrOther);
  m_imp->GetIntPt(ptrOther, pts);
}

double CompositeCurve2d::GetDistanceToRay(const Ray2d& ray, NEARFAR nf) const {
  return m_imp->GetDistanceToRay(ray, nf);
}
bool CompositeCurve2d::IsOn(const Point2d& pt) const { return m_imp->IsOn(pt); }

// Inside and outside are defined only for a closed outline that does not cross itself. The second
// check intersects the members pair by pair, so its cost grows with the square of their number.
bool CompositeCurve2d::IsContain(const Point2d& pt, const int& mode) const {
  GE3D_ASSERT(IsClosed());
  GE3D_ASSERT(!IsSelfInt());
  return IsContainByPoly(this, pt, mode);
}

// The matrix is checked once here, before any member is moved.
void CompositeCurve2d::transformBy(const Matrix2d& mat2d) {
  GE3D_ASSERT(LocalPlacement2d::SanityCheck(mat2d));
  m_imp->transformBy(mat2d);
}

void CompositeCurve2d::OffSet(const double& dist, const bool& side) { m_imp->OffSet(dist, side); }
Extent2d CompositeCurve2d::GetExtent() const { return m_imp->GetExtent(); }
std::vector<Curve2d*> CompositeCurve2d::Split(const double& param) const { return m_imp->Split(param); }

void CompositeCurve2d::GetMidParamPt(std::vector<Point2d>& pts) const { m_imp->GetMidParamPt(pts); }

std::vector<double> CompositeCurve2d::GetSegmentLengths() const { return m_imp->GetSegmentLengths(); }

}  // namespace GE3D
