// The planar line segment: evaluation, parameters, feet, offset, transformation, dump, archive and
// property set.
#include "Lib3d/Ge3d/Line2d.h"

#include <cmath>

#include "Ge3d/LineRoutines.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Common.h"
#include "Lib3d/Ge3d/GeomFunctions.h"
#include "Lib3d/Ge3d/Line3d.h"
#include "Lib3d/Ge3d/LocalPlacement2d.h"
#include "Lib3d/Ge3d/PointList.h"
#include "Lib3d/Ge3d/Ray2d.h"
#include "Lib3d/Ge3d/Serialize.h"
#include "Lib3d/Pset/PropertySet.h"

namespace GE3D {

// The ends must differ, because the tangent, the derivative and the evaluation all normalize the
// vector between them.
Line2d::Line2d(const Point2d& pt1, const Point2d& pt2) : m_pt1(pt1), m_pt2(pt2) { GE3D_ASSERT(SanityCheck(pt1, pt2)); }

Line2d::Line2d(CArchive& ar) {
  GE3D_ASSERT(!ar.IsStoring());
  Serialize(ar);
}

bool Line2d::SanityCheck(const Point2d& pt1, const Point2d& pt2) { return !pt1.isEqualTo(pt2); }

// Lifts the segment into the plane z = 0. The result is a new object for the caller to delete.
Line3d* Line2d::ToLine3d() const { return new Line3d(Point3d(m_pt1.x, m_pt1.y, 0.0), Point3d(m_pt2.x, m_pt2.y, 0.0)); }

CString Line2d::Debug() const {
  CString text;
  text.Format(L"Line2d[%d] start\n", GetDebugId(this));
  text.AppendFormat(L"%s%s,%s\n", GetIndentStr(1), m_pt1.ToStr(4), m_pt2.ToStr(4));
  return text;
}

// Two integers come before the points in both directions. The constructor from an archive runs
// this same sequence, so the order is the stored layout.
void Line2d::Serialize(CArchive& ar) {
  SerializeInt(ar, 0);
  SerializeInt(ar, 0);
  m_pt1.Serialize(ar);
  m_pt2.Serialize(ar);
}

PSET::PropertySet* Line2d::GetPset() const {
  return new PSET::PropertySet(nullptr, GetPsetName<Line2d>(), {Curve2d::GetPset(), m_pt1.GetPset(), m_pt2.GetPset()});
}

// The direction counts: the same segment with its ends swapped is unequal. A null or another class
// gives false.
bool Line2d::isEqualTo(const Entity* other) const {
  const auto* line = dynamic_cast<const Line2d*>(other);
  if (!line) return false;
  return m_pt1.isEqualTo(line->m_pt1) && m_pt2.isEqualTo(line->m_pt2);
}

// The parameter is the distance from m_pt1, from 0 to the length. Evaluation, sub-curves and
// splitting rest on this.
ParamDomain Line2d::GetParamDomain() const { return ParamDomain(0.0, GetLength(), true); }

std::vector<double> Line2d::GetParamSegments(const ParamDomain& paramDomain) const {
  GE3D_ASSERT(GetParamDomain().IsContain(paramDomain, BORDER_INCLUDE));
  return paramDomain.GetParamSegments(0.0);
}

double Line2d::GetCurvature(const double& t) const {
  GE3D_ASSERT(IsContainParam(t, BORDER_INCLUDE));
  return 0.0;
}

// As the parameter is a length, the derivative is the unit direction and the same for every t.
Vector2d Line2d::FirstDerivative(const double& t) const {
  GE3D_ASSERT(IsContainParam(t, BORDER_INCLUDE));
  return (m_pt2 - m_pt1).normalize();
}

Vector2d Line2d::SecondDerivative(const double& t) const {
  GE3D_ASSERT(IsContainParam(t, BORDER_INCLUDE));
  return Vector2d::kZero;
}

// The new segment keeps the direction of this one. An interval so short that its ends count as
// equal points fails the constructor's SanityCheck.
Line2d* Line2d::CreateSubCurve(const ParamDomain& paramInterval) const {
  GE3D_ASSERT(GetParamDomain().IsContain(paramInterval, BORDER_INCLUDE));
  return new Line2d(GetPtByParam(paramInterval.m_min), GetPtByParam(paramInterval.m_max));
}

// Gives the signed distance from m_pt1, negative behind it, which is the parameter only for points
// on the line. For the segment (0,0) to (10,0) the point (3,4) gives 5, although its foot is at 3.
double Line2d::GetParamByPt(const Point2d& pt) const {
  const double d = pt.distanceTo(m_pt1);
  return (m_pt2 - m_pt1).dotProduct(pt - m_pt1) > 0.0 ? d : -d;
}

Point2d Line2d::GetPtByParam(const double& param) const {
  GE3D_ASSERT(IsContainParam(param, BORDER_INCLUDE));
  return m_pt1 + (m_pt2 - m_pt1).normalize() * param;
}

UnitVector2d Line2d::GetTanByParam(const double& param) const {
  GE3D_ASSERT(IsContainParam(param, BORDER_INCLUDE));
  return UnitVector2d(m_pt2 - m_pt1);
}

// The tangent turned a quarter to the left: a segment running along +x has the normal (0, 1).
UnitVector2d Line2d::GetNormalByParam(const double& param) const {
  GE3D_ASSERT(IsContainParam(param, BORDER_INCLUDE));
  const UnitVector2d tan = GetTanByParam(param);
  return UnitVector2d(-tan.y, tan.x);
}

// A straight segment is exact with its two ends, so the requested parameters play no part.
std::vector<Point2d> Line2d::GetVectorizedPt(const std::vector<double>& /*params*/) const { return {m_pt1, m_pt2}; }

void Line2d::GetMidPt(std::vector<Point2d>& pts) const {
  pts = {Point2d((m_pt1.x + m_pt2.x) / 2.0, (m_pt1.y + m_pt2.y) / 2.0)};
}

// A point whose foot falls beyond an end gives an empty list. The equal-ends test comes first
// because normalize needs a vector with a length.
void Line2d::GetPerpPt(const Point2d& pt, std::vector<Point2d>& feet) const {
  feet.clear();
  if (m_pt1.isEqualTo(m_pt2)) return;
  const Vector2d u = (m_pt2 - m_pt1).normalize();
  const double s = (pt - m_pt1).dotProduct(u);
  const double length = GetLength();
  // The two _Equal tests keep a foot that rounding has put just outside an end, so the point
  // returned is not clamped to the segment.
  if (_Equal(s, 0.0) || _Equal(s, length) || (0.0 <= s && s <= length)) feet.push_back(m_pt1 + u * s);
}

void Line2d::GetIntPt(const Curve2d* ptrOther, std::vector<Point2d>& pts) const {
  GE3D_ASSERT(this != ptrOther);
  pts.clear();
  // Curves with separate extents cannot meet, so this skips the intersection work below.
  if (IsExtentApart(ptrOther)) return;
  // The ray's table bounds the points to the other curve; this segment bounds them to itself.
  const Ray2d ray(m_pt1, UnitVector2d(m_pt2 - m_pt1));
  std::vector<Point2d> linePts;
  // The qualified name calls Ray2d's own routine directly, without virtual dispatch. What it
  // returns may lie beyond the segment, hence the IsOn filter that follows.
  ray.Ray2d::GetIntPt(ptrOther, linePts);
  for (const Point2d& p : linePts) {
    if (IsOn(p)) pts.push_back(p);
  }
  RemoveDuplicatePts(pts);
}

double Line2d::GetDistanceToRay(const Ray2d& ray, NEARFAR nf) const {
  return _Line2d3dGetDistanceToRayT(*this, ray, nf);
}

bool Line2d::IsOn(const Point2d& pt) const { return IsOnSegment(m_pt1, m_pt2, pt); }

void Line2d::transformBy(const Matrix2d& mat2d) {
  GE3D_ASSERT(LocalPlacement2d::SanityCheck(mat2d));
  m_pt1.transformBy(mat2d);
  m_pt2.transformBy(mat2d);
}

// With side true the segment moves to the left of its direction, else to the right: (0,0) to
// (10,0) with dist 2 goes to y = 2 or y = -2. A negative dist swaps the sides.
void Line2d::OffSet(const double& dist, const bool& side) {
  GE3D_ASSERT(!m_pt1.isEqualTo(m_pt2));
  const Vector2d u = (m_pt2 - m_pt1).normalize();
  Vector2d n(-u.y, u.x);
  if (!side) n = (-n).normalize();
  // Only the two translation entries are written, so the move relies on a default Matrix2d being
  // the identity.
  Matrix2d move;
  move.entry[0][2] = n.x * dist;
  move.entry[1][2] = n.y * dist;
  transformBy(move);
}

Extent2d Line2d::GetExtent() const { return Extent2d({m_pt1, m_pt2}); }

// The GE3D qualifier is needed because the member of the same name hides the shared template. The
// pieces are new objects that pass to the caller.
std::vector<Curve2d*> Line2d::Split(const double& param) const { return GE3D::Split<Line2d, Curve2d>(*this, param); }

}  // namespace GE3D
