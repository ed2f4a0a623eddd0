// Axis-aligned boxes of one, two and three dimensions: validity, corners, overlap, scaling and
// transformation, dumps, archives and property sets.
#include <cmath>
#include <memory>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Extent1d.h"
#include "Lib3d/Ge3d/Extent2d.h"
#include "Lib3d/Ge3d/Extent3d.h"
#include "Lib3d/Ge3d/GeomFunctions.h"
#include "Lib3d/Ge3d/Line2d.h"
#include "Lib3d/Ge3d/LocalPlacement3d.h"
#include "Lib3d/Ge3d/Rect2d.h"
#include "Lib3d/Ge3d/Serialize.h"
#include "Lib3d/Pset/PropertySet.h"
#include "ValueDump.h"

namespace GE3D {

namespace {

// The header line of a dump with one indentation level after it.
CString DumpHeader(const wchar_t* className, const void* object) {
  CString text;
  text.Format(L"%s[%d] start\n%s", className, GetDebugId(object), GetIndentStr(1));
  return text;
}

// Within the scale tolerance of a bound, or between the bounds.
bool IsInsideRange(double value, double lower, double upper, double tol) {
  return std::fabs(value - lower) < tol || std::fabs(value - upper) < tol || (lower <= value && value <= upper);
}

bool IsInsideBox(const Point2d& pt, const Extent2d& box, double tol) {
  return IsInsideRange(pt.x, box.m_minX, box.m_maxX, tol) && IsInsideRange(pt.y, box.m_minY, box.m_maxY, tol);
}

// The outline points of a valid box: the rectangle's corners and the first again, or the two ends of the
// segment a flat box becomes. A box that is one point within the point tolerance cannot become a curve;
// its outline is its two coinciding corners.
std::vector<Point2d> OutlinePts(const Extent2d& box, const wchar_t* typeCheck) {
  const Point2d minPt(box.m_minX, box.m_minY);
  const Point2d maxPt(box.m_maxX, box.m_maxY);
  if (minPt.isEqualTo(maxPt)) return {minPt, maxPt};
  const std::unique_ptr<Curve2d> curve(box.CreateCurve2d());
  GE3D_ASSERT_IMPL(curve->GetType() == TypeLine2d || curve->GetType() == TypeRect2d, typeCheck, L"");
  return curve->GetVectorizedPt();
}

}  // namespace

// ---- Extent1d ------------------------------------------------------------------------------------------

CString Extent1d::Debug() const {
  CString text = DumpHeader(L"Extent1d", this);
  text.AppendFormat(L"m_min=%f, m_maxX=%f\n", m_min, m_max);
  return text;
}

void Extent1d::Serialize(CArchive& ar) { SerializeDoubles(ar, {&m_min, &m_max}); }

PSET::PropertySet* Extent1d::GetPset() const {
  return PSET::NewRealSet(GetPsetName<Extent1d>(), {{L"minX", m_min}, {L"maxX", m_max}});
}

// ---- Extent2d ------------------------------------------------------------------------------------------

Extent2d::Extent2d(const std::vector<Point2d>& pts) : Extent2d() {
  for (const Point2d& pt : pts) Add(pt);
}

Extent2d::Extent2d(CArchive& ar) : Extent2d() {
  GE3D_ASSERT(!ar.IsStoring());
  Serialize(ar);
}

bool Extent2d::IsValid() const {
  if (m_minX == DBL_MAX || m_minY == DBL_MAX || m_maxX == -DBL_MAX || m_maxY == -DBL_MAX) return false;
  return !(m_minX > m_maxX) && !(m_minY > m_maxY);
}

Curve2d* Extent2d::CreateCurve2d() const {
  GE3D_ASSERT(IsValid());
  const double tol = GTOL::kDefault.GetPtTol();
  if (GetWidth() > tol && GetHeight() > tol) return CreateRect2d();
  return new Line2d(Point2d(m_minX, m_minY), Point2d(m_maxX, m_maxY));
}

Rect2d* Extent2d::CreateRect2d() const {
  // An empty or inverted box would give a rectangle of infinite or mirrored size.
  GE3D_ASSERT(IsValid());
  const double cx = (m_minX + m_maxX) / 2.0;
  const double cy = (m_minY + m_maxY) / 2.0;
  const double hw = GetWidth() / 2.0;
  const double hh = GetHeight() / 2.0;
  const Point2d p1(cx + hw, cy + hh);
  const Point2d p2(cx - hw, cy - hh);
  GE3D_ASSERT(Rect2d::SanityCheck(p1, p2));
  return new Rect2d(p1, p2);
}

std::vector<Point2d> Extent2d::GetBoxPts() const {
  const std::unique_ptr<Rect2d> rect(CreateRect2d());
  const Point2d& c = rect->m_center;
  const double hw = rect->GetWidth() / 2.0;
  const double hh = rect->GetHeight() / 2.0;
  return {Point2d(c.x - hw, c.y - hh), Point2d(c.x + hw, c.y - hh), Point2d(c.x + hw, c.y + hh),
          Point2d(c.x - hw, c.y + hh)};
}

bool Extent2d::IsOverlap(const Extent2d& other) const {
  GE3D_ASSERT(IsValid());
  GE3D_ASSERT(other.IsValid());
  const std::vector<Point2d> pts1 = OutlinePts(*this, L"c1->GetType() == TypeLine2d || c1->GetType() == TypeRect2d");
  const std::vector<Point2d> pts2 = OutlinePts(other, L"c2->GetType() == TypeLine2d || c2->GetType() == TypeRect2d");
  const double tol = GTOL::kDefault.GetSclTol();
  for (const Point2d& pt : pts1) {
    if (IsInsideBox(pt, other, tol)) return true;
  }
  for (const Point2d& pt : pts2) {
    if (IsInsideBox(pt, *this, tol)) return true;
  }
  // No corner inside the other box: the boxes meet only where edges cross, as in a plus sign.
  const bool bInfinite = false;
  for (std::size_t i = 0; i + 1 < pts1.size(); ++i) {
    for (std::size_t j = 0; j + 1 < pts2.size(); ++j) {
      Point2d hit;
      double t = 0.0;
      if (GetIntPtLineAndLine(bInfinite, pts1[i], pts1[i + 1], pts2[j], pts2[j + 1], hit, t)) return true;
    }
  }
  return false;
}

void Extent2d::Emerge(double ratio) {
  GE3D_ASSERT(ratio > 0.0);
  const double w = GetWidth();
  const double h = GetHeight();
  const double gx = (w * ratio - w) / 2.0;
  const double gy = (h * ratio - h) / 2.0;
  m_maxX += gx;
  m_minX -= gx;
  m_maxY += gy;
  m_minY -= gy;
}

CString Extent2d::Debug() const {
  CString text = DumpHeader(L"Extent2d", this);
  text.AppendFormat(L"m_min=%f, m_maxX=%f, m_minY=%f, m_maxY=%f\n", m_minX, m_maxX, m_minY, m_maxY);
  return text;
}

void Extent2d::Serialize(CArchive& ar) { SerializeDoubles(ar, {&m_minX, &m_maxX, &m_minY, &m_maxY}); }

PSET::PropertySet* Extent2d::GetPset() const {
  return PSET::NewRealSet(GetPsetName<Extent2d>(),
                          {{L"minX", m_minX}, {L"maxX", m_maxX}, {L"minY", m_minY}, {L"maxY", m_maxY}});
}

// ---- Extent3d ------------------------------------------------------------------------------------------

Extent3d::Extent3d(const std::vector<Point3d>& pts) : Extent3d() {
  for (const Point3d& pt : pts) Add(pt);
}

Extent3d::Extent3d(CArchive& ar) : Extent3d() {
  GE3D_ASSERT(!ar.IsStoring());
  Serialize(ar);
}

bool Extent3d::IsValid() const {
  if (m_minX == DBL_MAX || m_minY == DBL_MAX || m_minZ == DBL_MAX) return false;
  if (m_maxX == -DBL_MAX || m_maxY == -DBL_MAX || m_maxZ == -DBL_MAX) return false;
  return !(m_minX > m_maxX) && !(m_minY > m_maxY) && !(m_minZ > m_maxZ);
}

std::vector<Point3d> Extent3d::GetCornerPts() const {
  return {Point3d(m_minX, m_minY, m_minZ), Point3d(m_maxX, m_minY, m_minZ), Point3d(m_maxX, m_maxY, m_minZ),
          Point3d(m_minX, m_maxY, m_minZ), Point3d(m_minX, m_minY, m_maxZ), Point3d(m_maxX, m_minY, m_maxZ),
          Point3d(m_maxX, m_maxY, m_maxZ), Point3d(m_minX, m_maxY, m_maxZ)};
}

std::vector<Point3d> Extent3d::GetBoxPts() const {
  GE3D_ASSERT(Rect2d::SanityCheck(Point2d::kOrigin, 0.0, GetWidth(), GetHeight()));
  // The corners of the axis-parallel rectangle of the box about the origin, counter-clockwise. (A box of one
  // point has no outline polyline, so the corners are taken without building the rectangle.)
  const double w = GetWidth() / 2.0;
  const double h = GetHeight() / 2.0;
  const std::vector<Point2d> outline = {Point2d(-w, -h), Point2d(w, -h), Point2d(w, h), Point2d(-w, h)};
  std::vector<Point3d> pts;
  pts.reserve(8);
  for (const Point2d& pt : outline) pts.emplace_back(pt.x, pt.y, 0.0);
  const Vector3d depth = Vector3d::kZAxis * (m_maxZ - m_minZ);
  for (std::size_t i = 0; i < outline.size(); ++i) pts.push_back(pts[i] + depth);
  Matrix3d move;
  move.setOrigin(Point3d((m_minX + m_maxX) / 2.0, (m_minY + m_maxY) / 2.0, m_minZ));
  for (Point3d& pt : pts) pt.transformBy(move);
  return pts;
}

void Extent3d::transformBy(const Matrix3d& mat3d) {
  GE3D_ASSERT(LocalPlacement3d::SanityCheck(mat3d));
  const std::vector<Point3d> corners = GetCornerPts();
  *this = Extent3d();
  for (Point3d corner : corners) Add(corner.transformBy(mat3d));
}

CString Extent3d::Debug() const {
  CString text = DumpHeader(L"Extent3d", this);
  text.AppendFormat(L"m_minX=%f, m_maxX=%f, m_minY=%f, m_maxY=%f, m_minZ=%f, m_maxZ=%f,\n", m_minX, m_maxX, m_minY,
                    m_maxY, m_minZ, m_maxZ);
  return text;
}

void Extent3d::Serialize(CArchive& ar) { SerializeDoubles(ar, {&m_minX, &m_maxX, &m_minY, &m_maxY, &m_minZ, &m_maxZ}); }

PSET::PropertySet* Extent3d::GetPset() const {
  return PSET::NewRealSet(GetPsetName<Extent3d>(), {{L"minX", m_minX},
                                                    {L"maxX", m_maxX},
                                                    {L"minY", m_minY},
                                                    {L"maxY", m_maxY},
                                                    {L"minZ", m_minZ},
                                                    {L"maxZ", m_maxZ}});
}

}  // namespace GE3D
