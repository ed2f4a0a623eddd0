// The planar rectangle: its corners, the checks of corner lists, construction from corners, offset,
// transformation, dump, archive and property set.
#include "Lib3d/Ge3d/Rect2d.h"

#include <cmath>
#include <memory>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Angle.h"
#include "Lib3d/Ge3d/Common.h"
#include "Lib3d/Ge3d/CurveContain.h"
#include "Lib3d/Ge3d/GeomFunctions.h"
#include "Lib3d/Ge3d/LineSegments2d.h"
#include "Lib3d/Ge3d/LocalPlacement2d.h"
#include "Lib3d/Ge3d/PointList.h"
#include "Lib3d/Ge3d/Serialize.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Pset/PropertySet.h"
#include "ValueDump.h"

namespace GE3D {

// Models a rotated rectangle as a centre, an angle, a width and a height, and answers most curve
// queries through a closed polyline built from those four values. GetCornerPts turns the values
// into corners, CreateLineSegments closes them into a polyline, and UpdateLineSegments stores it
// in m_lineSegments, which the object owns. Code that changes any of the four values must call
// UpdateLineSegments afterwards, or lengths, feet and intersections would still describe the old
// outline. Corners, extent, parameter domain and equality are computed straight from the four
// values.
Rect2d::Rect2d(const Point2d& center, const double& angle, const double& width, const double& height)
    : m_center(center), m_angle(angle), m_width(width), m_height(height), m_lineSegments(nullptr) {
  UpdateLineSegments();
}

// Opposite corners may come in any order, since the centre is their mean and the sizes are
// absolute differences: (5, 1) and (1, 3) give centre (3, 2), width 4 and height 2.
Rect2d::Rect2d(const Point2d& p1, const Point2d& p2)
    : m_center((p1.x + p2.x) / 2.0, (p1.y + p2.y) / 2.0),
      m_angle(0.0),
      m_width(std::fabs(p2.x - p1.x)),
      m_height(std::fabs(p2.y - p1.y)),
      m_lineSegments(nullptr) {
  UpdateLineSegments();
}

// The copy builds its own polyline, because each destructor deletes the one it holds and a shared
// pointer would be deleted twice.
Rect2d::Rect2d(const Rect2d& other)
    : LinearEnt2d(other),
      m_center(other.m_center),
      m_angle(other.m_angle),
      m_width(other.m_width),
      m_height(other.m_height),
      m_lineSegments(nullptr) {
  UpdateLineSegments();
}

Rect2d& Rect2d::operator=(const Rect2d& other) {
  if (this == &other) return *this;
  m_center = other.m_center;
  m_angle = other.m_angle;
  m_width = other.m_width;
  m_height = other.m_height;
  UpdateLineSegments();
  return *this;
}

Rect2d::~Rect2d() { delete m_lineSegments; }

// The new polyline is built before the old one is deleted, so an exception during building leaves
// the old pointer valid. On the first call from a constructor the pointer is null, and deleting
// null does nothing.
void Rect2d::UpdateLineSegments() {
  LineSegments2d* fresh = CreateLineSegments();
  delete m_lineSegments;
  m_lineSegments = fresh;
}

// The caller owns the returned polyline. The first corner is repeated to close the outline, and
// neighbouring corners that coincide, as with a zero width or height, are merged before the
// polyline is made.
LineSegments2d* Rect2d::CreateLineSegments() const {
  std::vector<Point2d> pts = GetCornerPts();
  pts.push_back(pts.front());
  RemoveAdjacentDuplicatePts(pts);
  return new LineSegments2d(pts);
}

// The first corner and its two neighbours fix everything; the third is only checked. Corners (0,
// 0), (4, 0), (4, 2), (0, 2) give width 4, height 2, centre (2, 1) and angle 0. Listed the other
// way round, from (0, 0) to (0, 2), the width is 2, the height 4 and the angle a quarter turn: the
// same outline, but GetCornerPts then starts at (4, 0).
Rect2d::Rect2d(const std::vector<Point2d>& pts2d)
    : m_center(), m_angle(0.0), m_width(0.0), m_height(0.0), m_lineSegments(nullptr) {
  GE3D_ASSERT_IMPL(SanityCheck(pts2d) == 0, L"SanityCheck(pts2d)", L"");
  const Vector2d s1 = pts2d[1] - pts2d[0];
  const Vector2d s3 = pts2d[3] - pts2d[0];
  m_width = s1.length();
  m_height = s3.length();
  m_center = pts2d[0] + s1 * 0.5 + s3 * 0.5;
  m_angle = GetAngle(s1, ANGLE_RANGE_0_2PI);
  UpdateLineSegments();
}

Rect2d::Rect2d(CArchive& ar) : m_center(), m_angle(0.0), m_width(0.0), m_height(0.0), m_lineSegments(nullptr) {
  GE3D_ASSERT(!ar.IsStoring());
  Serialize(ar);
  UpdateLineSegments();
}

// Returns 0 for a valid list, unlike the two overloads below, which return true for valid input. 1
// means not four points, 3 an edge shorter than the point tolerance, 2 a corner that is not
// square. Short edges are ruled out first, so the normalized vectors in the second loop have a
// length to divide by.
int Rect2d::SanityCheck(const std::vector<Point2d>& pts2d) {
  if (pts2d.size() != 4) return 1;
  for (std::size_t i = 0; i < 4; ++i) {
    if (pts2d[i].distanceTo(pts2d[(i + 1) % 4]) < GTOL::kDefault.GetPtTol()) return 3;
  }
  for (std::size_t i = 0; i < 4; ++i) {
    const Vector2d toPrev = (pts2d[(i + 3) % 4] - pts2d[i]).normalize();
    const Vector2d toNext = (pts2d[(i + 1) % 4] - pts2d[i]).normalize();
    // A cosine against the scale tolerance: right angles to about 1e-9 radians.
    if (std::fabs(toPrev.dotProduct(toNext)) > GTOL::kDefault.GetSclTol()) return 2;
  }
  return 0;
}

// Both coordinates must differ, otherwise the two points span a segment or a single point instead
// of a rectangle.
bool Rect2d::SanityCheck(const Point2d& p1, const Point2d& p2) {
  const Vector2d diagonal = p2 - p1;
  const double tol = GTOL::kDefault.GetSclTol();
  return std::fabs(diagonal.x) > tol && std::fabs(diagonal.y) > tol;
}

bool Rect2d::SanityCheck(const Point2d& center, const double& angle, const double& width, const double& height) {
  if (center.IsNan() || Common::IsNan(angle)) return false;
  // Zero sizes pass, while a NaN size fails because every comparison with NaN is false.
  return width >= 0.0 && height >= 0.0;
}

// The corners run counterclockwise in the rectangle's own axes, starting at (-w, -h). The first
// two matrix columns hold the turned axes and the third the centre, so one transform both rotates
// and moves each corner.
std::vector<Point2d> Rect2d::GetCornerPts() const {
  const double w = m_width / 2.0;
  const double h = m_height / 2.0;
  Vector3d xAxis = Vector3d::kXAxis;
  Vector3d yAxis = Vector3d::kYAxis;
  xAxis.rotateBy(m_angle, Vector3d::kZAxis);
  yAxis.rotateBy(m_angle, Vector3d::kZAxis);
  Matrix2d placement;
  placement.entry[0][0] = xAxis.x;
  placement.entry[1][0] = xAxis.y;
  placement.entry[0][1] = yAxis.x;
  placement.entry[1][1] = yAxis.y;
  placement.entry[0][2] = m_center.x;
  placement.entry[1][2] = m_center.y;
  std::vector<Point2d> corners = {Point2d(-w, -h), Point2d(w, -h), Point2d(w, h), Point2d(-w, h)};
  for (Point2d& corner : corners) corner.transformBy(placement);
  return corners;
}

CString Rect2d::Debug() const {
  GE3D_ASSERT(m_lineSegments);
  return m_lineSegments->Debug();
}

// Reading and writing share this one sequence, so the order of the fields is the archive format.
// The polyline is not stored; the loading constructor rebuilds it after this call.
void Rect2d::Serialize(CArchive& ar) {
  SerializeInt(ar, 0);
  m_center.Serialize(ar);
  SerializeDouble(ar, m_angle);
  SerializeDouble(ar, m_width);
  SerializeDouble(ar, m_height);
}

PSET::PropertySet* Rect2d::GetPset() const {
  return new PSET::PropertySet(
      nullptr, GetPsetName<Rect2d>(),
      {Curve2d::GetPset(), m_center.GetPset(), new PSET::PropertyReal(nullptr, L"Width", m_width),
       new PSET::PropertyReal(nullptr, L"Height", m_height), new PSET::PropertyReal(nullptr, L"Angle", m_angle)});
}

// Compares the defining values, not the outlines: a 4 by 2 rectangle and a 2 by 4 one turned by a
// quarter cover the same area but are not equal.
bool Rect2d::isEqualTo(const Entity* other) const {
  const auto* rect = dynamic_cast<const Rect2d*>(other);
  if (!rect) return false;
  return m_center.isEqualTo(rect->m_center) && _Equal(m_angle, rect->m_angle) && _Equal(m_width, rect->m_width) &&
         _Equal(m_height, rect->m_height);
}

// The domain is as long as the perimeter: 0 to 12 for a 4 by 2 rectangle.
ParamDomain Rect2d::GetParamDomain() const { return ParamDomain(0.0, 2.0 * m_width + 2.0 * m_height, true); }

// Gives five points, the first corner repeated at the end; the requested parameters are ignored
// because straight edges need no points in between.
std::vector<Point2d> Rect2d::GetVectorizedPt(const std::vector<double>& /*params*/) const {
  std::vector<Point2d> pts = GetCornerPts();
  pts.push_back(pts.front());
  return pts;
}

std::vector<double> Rect2d::GetParamSegments(const ParamDomain& paramDomain) const {
  GE3D_ASSERT(m_lineSegments);
  return m_lineSegments->GetParamSegments(paramDomain);
}

double Rect2d::GetLength() const {
  GE3D_ASSERT(m_lineSegments);
  return m_lineSegments->GetLength();
}

double Rect2d::GetCurvature(const double& t) const {
  GE3D_ASSERT(IsContainParam(t, BORDER_INCLUDE));
  GE3D_ASSERT(m_lineSegments);
  return m_lineSegments->GetCurvature(t);
}

Vector2d Rect2d::FirstDerivative(const double& t) const {
  GE3D_ASSERT(m_lineSegments);
  return m_lineSegments->FirstDerivative(t);
}

Vector2d Rect2d::SecondDerivative(const double& t) const {
  GE3D_ASSERT(m_lineSegments);
  return m_lineSegments->SecondDerivative(t);
}

Curve2d* Rect2d::CreateSubCurve(const ParamDomain& paramInterval) const {
  GE3D_ASSERT(m_lineSegments);
  return m_lineSegments->CreateSubCurve(paramInterval);
}

double Rect2d::GetParamByPt(const Point2d& pt) const {
  GE3D_ASSERT(m_lineSegments);
  return m_lineSegments->GetParamByPt(pt);
}

Point2d Rect2d::GetPtByParam(const double& param) const {
  GE3D_ASSERT(m_lineSegments);
  return m_lineSegments->GetPtByParam(param);
}

UnitVector2d Rect2d::GetTanByParam(const double& param) const {
  GE3D_ASSERT(m_lineSegments);
  return m_lineSegments->GetTanByParam(param);
}

UnitVector2d Rect2d::GetNormalByParam(const double& param) const {
  GE3D_ASSERT(m_lineSegments);
  return m_lineSegments->GetNormalByParam(param);
}

void Rect2d::GetMidPt(std::vector<Point2d>& pts) const {
  GE3D_ASSERT(m_lineSegments);
  m_lineSegments->GetMidPt(pts);
}

void Rect2d::GetPerpPt(const Point2d& pt, std::vector<Point2d>& feet) const {
  GE3D_ASSERT(m_lineSegments);
  m_lineSegments->GetPerpPt(pt, feet);
}

void Rect2d::GetIntPt(const Curve2d* ptrOther, std::vector<Point2d>& pts) const {
  GE3D_ASSERT(this != ptrOther);
  // Another rectangle is handled before the switch, which has no case for it: its outline is built
  // as a temporary polyline, freed on return, and the two polylines are intersected.
  if (const auto* rect = dynamic_cast<const Rect2d*>(ptrOther)) {
    const std::unique_ptr<LineSegments2d> other(rect->CreateLineSegments());
    const LineSegments2d* e1 = m_lineSegments;
    const LineSegments2d* e2 = other.get();
    GE3D_ASSERT(e1);
    GE3D_ASSERT(e2);
    e1->GetIntPt(e2, pts);
    return;
  }
  switch (ptrOther->GetType()) {
    case TypeLine2d:
    case TypeRay2d:
    case TypeCircle2d:
    case TypeArc2d:
    case TypeEllipse2d:
    case TypeEllipseArc2d:
    case TypeLineSegments2d:
    case TypeCompositeCurve2d:
    case TypeBezier2d:
      GE3D_ASSERT(m_lineSegments);
      m_lineSegments->GetIntPt(ptrOther, pts);
      return;
    default:
      GE3D_ASSERT_FALSE();
  }
}

double Rect2d::GetDistanceToRay(const Ray2d& ray, NEARFAR nf) const {
  return m_lineSegments->GetDistanceToRay(ray, nf);
}

bool Rect2d::IsOn(const Point2d& pt) const {
  GE3D_ASSERT(m_lineSegments);
  return m_lineSegments->IsOn(pt);
}

bool Rect2d::IsContain(const Point2d& pt, const int& mode) const { return m_lineSegments->IsContain(pt, mode); }

// The shared function takes the contained curve first and the container second, so this rectangle
// is the second argument.
bool Rect2d::IsContain(const Curve2d* other, const int& mode) const { return GE3D::IsContain(other, this, mode); }

void Rect2d::transformBy(const Matrix2d& mat2d) {
  GE3D_ASSERT(LocalPlacement2d::SanityCheck(mat2d));
  std::vector<Point2d> corners = GetCornerPts();
  for (Point2d& corner : corners) corner.transformBy(mat2d);
  // Rebuilding from the moved corners derives the new centre, angle and sizes together, and puts
  // the corners through the constructor's check. Only the values are copied over, since the
  // temporary deletes its own polyline.
  const Rect2d moved(corners);
  m_center = moved.m_center;
  m_angle = moved.m_angle;
  m_width = moved.m_width;
  m_height = moved.m_height;
  UpdateLineSegments();
}

// Each edge moves by dist, so both sizes change by twice that while centre and angle stay. With
// dist 1 a 10 by 6 rectangle becomes 8 by 4 when side is true and 12 by 8 when it is false.
void Rect2d::OffSet(const double& dist, const bool& side) {
  const double change = side ? -2.0 * dist : 2.0 * dist;
  m_width += change;
  m_height += change;
  UpdateLineSegments();
}

Extent2d Rect2d::GetExtent() const { return Extent2d(GetCornerPts()); }

}  // namespace GE3D
