// The space segment: evaluation, parameters, feet, its intersection table, distance to a ray, splitting,
// transformation, dump, archive and property set.
#include "Lib3d/Ge3d/Line3d.h"

#include "Ge3d/LineRoutines.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Common.h"
#include "Lib3d/Ge3d/CompositeCurve3d.h"
#include "Lib3d/Ge3d/GeomFunctions.h"
#include "Lib3d/Ge3d/Helix3d.h"
#include "Lib3d/Ge3d/LineSegments3d.h"
#include "Lib3d/Ge3d/LocalPlacement3d.h"
#include "Lib3d/Ge3d/PCurveA.h"
#include "Lib3d/Ge3d/PlanerCurve3d.h"
#include "Lib3d/Ge3d/Ray3d.h"
#include "Lib3d/Ge3d/Serialize.h"
#include "Lib3d/Pset/PropertySet.h"

namespace GE3D {

// Both ends are kept as given, and their order sets the direction and the zero of the parameter.
Line3d::Line3d(const Point3d& pt1, const Point3d& pt2) : m_pt1(pt1), m_pt2(pt2) { GE3D_ASSERT(SanityCheck(pt1, pt2)); }

Line3d::Line3d(CArchive& ar) {
  GE3D_ASSERT(!ar.IsStoring());
  Serialize(ar);
}

// Measures the ends against the point tolerance. A segment shorter than that has no dependable
// direction, and nearly every method here derives one from the two ends.
bool Line3d::SanityCheck(const Point3d& pt1, const Point3d& pt2) {
  return !(pt1.distanceTo(pt2) < GTOL::kDefault.GetPtTol());
}

// The ray starts at m_pt1 and does not know where the segment ends, so a caller must filter its
// hits with IsOn. It is a new object that the caller deletes, as the helix does through a
// unique_ptr.
Ray3d* Line3d::ToRay3d() const { return new Ray3d(m_pt1, UnitVector3d(m_pt2 - m_pt1)); }

CString Line3d::Debug() const {
  CString text;
  text.Format(L"Line3d[%d] start\n", GetDebugId(this));
  text.AppendFormat(L"%s%s,%s\n", GetIndentStr(1), m_pt1.ToStr(4), m_pt2.ToStr(4));
  return text;
}

// The call order is the stored layout for loading and storing alike: two integers and then the
// ends. Swapping the points would reverse every segment read from an existing archive.
void Line3d::Serialize(CArchive& ar) {
  SerializeInt(ar, 0);
  SerializeInt(ar, 0);
  m_pt1.Serialize(ar);
  m_pt2.Serialize(ar);
}

PSET::PropertySet* Line3d::GetPset() const {
  return new PSET::PropertySet(nullptr, GetPsetName<Line3d>(),
                               {LinearEnt3d::GetPset(), m_pt1.GetPset(), m_pt2.GetPset()});
}

// Ends are compared in order, so a reversed segment is unequal even though it covers the same
// points.
bool Line3d::isEqualTo(const Entity* other) const {
  const auto* line = dynamic_cast<const Line3d*>(other);
  if (!line) return false;
  return m_pt1.isEqualTo(line->m_pt1) && m_pt2.isEqualTo(line->m_pt2);
}

// The parameter is the distance from m_pt1, so a segment of length 5 has the domain 0 to 5. It is
// worked out from the ends at each call and follows any transformation.
ParamDomain Line3d::GetParamDomain() const { return ParamDomain(0.0, GetLength(), true); }

std::vector<double> Line3d::GetParamSegments(const ParamDomain& paramDomain) const {
  GE3D_ASSERT(GetParamDomain().IsContain(paramDomain, BORDER_INCLUDE));
  return paramDomain.GetParamSegments(0.0);
}

double Line3d::GetCurvature(const double& t) const {
  GE3D_ASSERT(IsContainParam(t, BORDER_INCLUDE));
  return 0.0;
}

// Parameter and length are the same here, which makes the derivative a unit vector that does not
// depend on t.
Vector3d Line3d::FirstDerivative(const double& t) const {
  GE3D_ASSERT(IsContainParam(t, BORDER_INCLUDE));
  return (m_pt2 - m_pt1).normalize();
}

Vector3d Line3d::SecondDerivative(const double& t) const {
  GE3D_ASSERT(IsContainParam(t, BORDER_INCLUDE));
  return Vector3d::kZero;
}

// The distance from m_pt1, with a minus sign unless the point lies ahead of it. It matches
// GetPtByParam only for points on the line; for one off the line it is longer than the distance to
// the foot.
double Line3d::GetParamByPt(const Point3d& pt) const {
  const double d = m_pt1.distanceTo(pt);
  return (m_pt2 - m_pt1).dotProduct(pt - m_pt1) > 0.0 ? d : -d;
}

// The direction is normalized first, so param is a true distance: from (0,0,0) to (0,0,10), a
// param of 4 gives (0,0,4).
Point3d Line3d::GetPtByParam(const double& param) const {
  GE3D_ASSERT(IsContainParam(param, BORDER_INCLUDE));
  return m_pt1 + (m_pt2 - m_pt1).normalize() * param;
}

UnitVector3d Line3d::GetTanByParam(const double& param) const {
  GE3D_ASSERT(IsContainParam(param, BORDER_INCLUDE));
  return UnitVector3d(m_pt2 - m_pt1);
}

// A straight line in space has no normal of its own, so one of two axes built across its direction
// is taken. Callers can rely on it being perpendicular, not on which way it points.
UnitVector3d Line3d::GetNormalByParam(const double& param) const {
  GE3D_ASSERT(IsContainParam(param, BORDER_INCLUDE));
  Vector3d x;
  Vector3d y;
  GetArbitraryAxis(UnitVector3d(m_pt2 - m_pt1), x, y);
  return UnitVector3d(x);
}

// The two ends describe the segment exactly, whatever parameters are asked for.
std::vector<Point3d> Line3d::GetVectorizedPt(const std::vector<double>& /*params*/) const { return {m_pt1, m_pt2}; }

void Line3d::GetMidPt(std::vector<Point3d>& pts) const {
  pts = {Point3d((m_pt1.x + m_pt2.x) / 2.0, (m_pt1.y + m_pt2.y) / 2.0, (m_pt1.z + m_pt2.z) / 2.0)};
}

void Line3d::GetPerpPt(const Point3d& pt, std::vector<Point3d>& perps) const {
  const UnitVector3d u(m_pt2 - m_pt1);
  // With u of unit length the dot product is the foot's distance from m_pt1, which can be tested
  // directly against the parameter domain.
  const double t = (pt - m_pt1).dotProduct(u);
  if (!GetParamDomain().IsContain(t, BORDER_INCLUDE)) return;
  perps = {m_pt1 + u * t};
}

// The intersection table of the space segment. The other curve is cast to each class in the order below
// and the first class that fits decides; a class whose row is not here yet fails "FALSE", as any class
// outside the table does.
void Line3d::GetIntPt(const Curve3d* ptrOther, std::vector<Point3d>& pts) const {
  GE3D_ASSERT(this != ptrOther);
  pts.clear();
  if (const auto* line = dynamic_cast<const Line3d*>(ptrOther)) {  // segment: both must hold the point
    Point3d p;
    double t1 = 0.0;
    double t2 = 0.0;
    // The routine gets points and directions without lengths, so it knows nothing of the ends.
    // Both IsOn tests are therefore needed, and they come after the call because p is meaningful
    // only when it succeeds.
    if (GetIntPtLineAndLine(m_pt1, UnitVector3d(m_pt2 - m_pt1), line->m_pt1, UnitVector3d(line->m_pt2 - line->m_pt1), p,
                            t1, t2) &&
        line->IsOn(p) && IsOn(p))
      pts.push_back(p);
  } else if (const auto* ray = dynamic_cast<const Ray3d*>(ptrOther)) {  // ray: its own row
    ray->GetIntPt(this, pts);
  } else if (const auto* polyline = dynamic_cast<const LineSegments3d*>(ptrOther)) {  // handed over
    polyline->GetIntPt(this, pts);
  } else if (const auto* chain = dynamic_cast<const CompositeCurve3d*>(ptrOther)) {  // handed over
    chain->GetIntPt(this, pts);
  } else if (const auto* helix = dynamic_cast<const Helix3d*>(ptrOther)) {  // handed over to the helix
    // The helix turns this segment into a ray and filters the hits itself, so the call does not
    // come back to this table.
    helix->GetIntPt(this, pts);
  } else if (const auto* planer = dynamic_cast<const PlanerCurve3d*>(ptrOther)) {  // the points on this segment
    std::vector<Point3d> linePts;
    // The planar curve is given only a start and a direction, so hits beyond m_pt2 are possible
    // and the loop below drops them.
    planer->GetIntPtWithRay(Ray3d(m_pt1, UnitVector3d(m_pt2 - m_pt1)), linePts);
    for (const Point3d& p : linePts) {
      if (IsOn(p)) pts.push_back(p);
    }
  } else if (const auto* pcurve = dynamic_cast<const PCurveA*>(ptrOther)) {  // handed over (adds nothing)
    pcurve->GetIntPt(this, pts);
  } else {
    // A null partner also arrives here, because each cast of it gives null. The list stays empty.
    GE3D_ASSERT_FALSE();
  }
}

// The shared template calls GetIntPt with the ray first, so the result is 0 when they meet and
// otherwise comes from the two end points.
double Line3d::GetDistanceToRay(const Ray3d& ray, NEARFAR nf) const {
  return _Line2d3dGetDistanceToRayT(*this, ray, nf);
}

bool Line3d::IsOn(const Point3d& pt) const { return IsOnSegment(m_pt1, m_pt2, pt); }

void Line3d::transformBy(const Matrix3d& mat3d) {
  GE3D_ASSERT(LocalPlacement3d::SanityCheck(mat3d));
  m_pt1.transformBy(mat3d);
  m_pt2.transformBy(mat3d);
}

Extent3d Line3d::GetExtent() const { return Extent3d({m_pt1, m_pt2}); }

// Without the qualifier the name would find this member instead of the shared template. The caller
// owns the one or two segments returned.
std::vector<Curve3d*> Line3d::Split(const double& param) const { return GE3D::Split<Line3d, Curve3d>(*this, param); }

// Both ends are evaluated from this segment, so direction is kept. An interval shorter than the
// point tolerance fails the SanityCheck of the new segment.
Line3d* Line3d::CreateSubCurve(const ParamDomain& paramInterval) const {
  GE3D_ASSERT(GetParamDomain().IsContain(paramInterval, BORDER_INCLUDE));
  return new Line3d(GetPtByParam(paramInterval.m_min), GetPtByParam(paramInterval.m_max));
}

// Testing the two ends is enough: a segment is convex, so it holds everything between two points
// that it holds.
bool Line3d::IsContainLine3d(const Line3d& line) const { return IsOn(line.m_pt1) && IsOn(line.m_pt2); }

}  // namespace GE3D
