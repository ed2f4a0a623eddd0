// The space composite curve: construction from a checked list, copies, equality, reversal, dump, property
// set, and the operations it forwards to its chain.
#include "Lib3d/Ge3d/CompositeCurve3d.h"

#include <memory>

#include "Lib3d/Base/Archive.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/CompositeCurve2d3dImp.h"
#include "Lib3d/Ge3d/LocalPlacement3d.h"
#include "Lib3d/Pset/PropertySet.h"

namespace GE3D {

// Presents a chain of joined space curves as one curve by handing nearly every geometric question
// to a CompositeCurve3dImp. Each constructor sets m_imp and the destructor deletes it, so the
// forwarding methods use it without a null test. What stays here is the checking of input (curve
// types, joints, parameters, matrices), the deep or shared copying of members, and the wrapping of
// the chain's dump and property set. A list must pass SanityCheck before its pointers enter the
// chain, and it may hold no null entry, because the check reads the type of each curve.
CompositeCurve3d::CompositeCurve3d(const std::vector<Curve3d*>& ents) : m_imp(nullptr) {
  // A refused list stays with the caller: the chain takes the curves only after the check.
  auto imp = std::make_unique<CompositeCurve3dImp>();
  GE3D_ASSERT(SanityCheck(ents));
  imp->m_curves = ents;
  m_imp = imp.release();
}

CompositeCurve3d::CompositeCurve3d(CArchive& ar) : m_imp(new CompositeCurve3dImp()) {
  // A constructor that throws never gets its destructor run, so the raw m_imp would leak if
  // loading failed. The guard holds the chain until Serialize has returned, and release() then
  // leaves it to the destructor.
  std::unique_ptr<CompositeCurve3dImp> guard(m_imp);
  GE3D_ASSERT(!ar.IsStoring());
  m_imp->Serialize(ar);
  guard.release();
}

// The ownership flag decides the kind of copy: a chain that owns its curves is cloned member by
// member, while one that does not shares the same pointers.
CompositeCurve3d::CompositeCurve3d(const CompositeCurve3d& other) : Curve3d(other), m_imp(new CompositeCurve3dImp()) {
  std::unique_ptr<CompositeCurve3dImp> guard(m_imp);
  m_imp->m_bOwnCurves = other.m_imp->m_bOwnCurves;
  for (Curve3d* member : other.m_imp->m_curves) {
    if (other.m_imp->m_bOwnCurves == 0) {
      // Both chains now point at the same curve, so it must outlive both of them, and a change to
      // it shows in each.
      m_imp->m_curves.push_back(member);
      continue;
    }
    // The clone stays in a unique_ptr through the cast and the push_back, either of which can
    // fail. It is released only once the list holds the pointer.
    std::unique_ptr<Object> copy(member->Copy());
    auto* ptr = dynamic_cast<Curve3d*>(copy.get());
    GE3D_ASSERT(ptr);
    m_imp->m_curves.push_back(ptr);
    copy.release();
  }
  guard.release();
}

CompositeCurve3d::~CompositeCurve3d() { delete m_imp; }

// Accepts lines, line segments, planar curves and nested composites, then leaves the joints to
// IsJoined. An empty list passes the loop, so IsJoined alone decides about it.
bool CompositeCurve3d::SanityCheck(const std::vector<Curve3d*>& ents) {
  for (const Curve3d* curve : ents) {
    const std::int32_t type = curve->GetType();
    if (type != TypeLine3d && type != TypeLineSegments3d && type != TypeCompositeCurve3d && type != TypePlanerCurve3d)
      return false;
  }
  return CompositeCurve3dImp::IsJoined(ents);
}

// Hands out the chain's own list, not a copy: edits through the reference change this curve, and
// the reference must not outlive it.
std::vector<Curve3d*>& CompositeCurve3d::GetCurves() const { return m_imp->m_curves; }

CString CompositeCurve3d::Debug() const {
  CString text;
  text.Format(L"CompositeCurve3d[%d] start\n", GetDebugId(this));
  text += m_imp->Debug();
  // Dropping the last character keeps the Replace below from leaving an indent after the final
  // line break. "head\nA\nB\n" becomes "head\nA\nB", then A and B are indented while the head is
  // not, and the return puts the last break back.
  text = text.Left(text.GetLength() - 1);
  text.Replace(L"\n", CString(L"\n") + GetIndentStr(1));
  return text + L"\n";
}

void CompositeCurve3d::Serialize(CArchive& ar) { m_imp->Serialize(ar); }

PSET::PropertySet* CompositeCurve3d::GetPset() const {
  return new PSET::PropertySet(nullptr, GetPsetName<CompositeCurve3d>(), {Curve3d::GetPset(), m_imp->GetPset()});
}

// The cast gives null both for a null argument and for another class, so either compares as
// unequal.
bool CompositeCurve3d::isEqualTo(const Entity* other) const {
  const auto* chain = dynamic_cast<const CompositeCurve3d*>(other);
  if (!chain) return false;
  return m_imp->HasEqualMembers(*chain->m_imp);
}

ParamDomain CompositeCurve3d::GetParamDomain() const { return m_imp->GetParamDomain(); }
double CompositeCurve3d::GetParamByLength(const double& length) const { return m_imp->GetParamByLength(length); }
std::vector<double> CompositeCurve3d::GetParamSegments(const ParamDomain& paramDomain) const {
  return m_imp->GetParamSegments(paramDomain);
}
double CompositeCurve3d::GetLength() const { return m_imp->GetLength(); }
bool CompositeCurve3d::IsClosed() const { return m_imp->IsClosed(); }

void CompositeCurve3d::Reverse() { m_imp->ReverseMembers(); }

double CompositeCurve3d::GetCurvature(const double& t) const { return m_imp->GetCurvature(t); }
Vector3d CompositeCurve3d::FirstDerivative(const double& t) const { return m_imp->FirstDerivative(t); }
Vector3d CompositeCurve3d::SecondDerivative(const double& t) const { return m_imp->SecondDerivative(t); }
double CompositeCurve3d::GetParamByPt(const Point3d& pt) const { return m_imp->GetParamByPt(pt); }
double CompositeCurve3d::GetLengthByPt(const Point3d& pt) const { return m_imp->GetLengthByPt(pt); }
Point3d CompositeCurve3d::GetPtByParam(const double& t) const { return m_imp->GetPtByParam(t); }

UnitVector3d CompositeCurve3d::GetTanByParam(const double& param) const {
  // Parameters at the very ends of the domain pass, as BORDER_INCLUDE asks.
  GE3D_ASSERT(IsContainParam(param, BORDER_INCLUDE));
  return m_imp->GetTanByParam(param);
}

UnitVector3d CompositeCurve3d::GetNormalByParam(const double& param) const {
  GE3D_ASSERT(IsContainParam(param, BORDER_INCLUDE));
  return m_imp->GetNormalByParam(param);
}

std::vector<Point3d> CompositeCurve3d::GetVectorizedPt(const std::vector<double>& params) const {
  return m_imp->GetVectorizedPt(params);
}
std::vector<Point3d> CompositeCurve3d::GetVectorizedPt() const { return m_imp->GetVectorizedPt(); }
void CompositeCurve3d::GetEndPt(std::vector<Point3d>& pts) const { m_imp->GetEndPt(pts); }
void CompositeCurve3d::GetMidPt(std::vector<Point3d>& pts) const { m_imp->GetMidPt(pts); }

void CompositeCurve3d::GetPerpPt(const Point3d& pt, std::vector<Point3d>& perps) const { m_imp->GetPerpPt(pt, perps); }
void CompositeCurve3d::GetTanPt(const Point3d& pt, std::vector<Point3d>& tans) const { m_imp->GetTanPt(pt, tans); }

void CompositeCurve3d::GetIntPt(const Curve3d* ptrOther, std::vector<Point3d>& pts) const {
  // Compares addresses only: a separate curve with equal members is let through to the chain.
  GE3D_ASSERT(this != ptrOther);
  m_imp->GetIntPt(ptrOther, pts);
}

double CompositeCurve3d::GetDistanceToRay(const Ray3d& ray, NEARFAR nf) const {
  return m_imp->GetDistanceToRay(ray, nf);
}
bool CompositeCurve3d::IsOn(const Point3d& pt) const { return m_imp->IsOn(pt); }

void CompositeCurve3d::transformBy(const Matrix3d& mat3d) {
  GE3D_ASSERT(LocalPlacement3d::SanityCheck(mat3d));
  m_imp->transformBy(mat3d);
}

void CompositeCurve3d::OffSet(const double& dist, const bool& side) { m_imp->OffSet(dist, side); }
Extent3d CompositeCurve3d::GetExtent() const { return m_imp->GetExtent(); }
std::vector<Curve3d*> CompositeCurve3d::Split(const double& param) const { return m_imp->Split(param); }
Curve3d* CompositeCurve3d::CreateSubCurve(const ParamDomain& paramInterval) const {
  return m_imp->CreateSubCurve(paramInterval);
}

void CompositeCurve3d::GetMidParamPt(std::vector<Point3d>& pts) const { m_imp->GetMidParamPt(pts); }

std::vector<double> CompositeCurve3d::GetSegmentLengths() const { return m_imp->GetSegmentLengths(); }

}  // namespace GE3D
