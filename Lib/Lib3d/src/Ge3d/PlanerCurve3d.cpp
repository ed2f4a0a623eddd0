// The planar curve placed in space: placement and its caches, evaluation through the plane's coordinates,
// intersections with space curves, dump, archive and property set.
#include "Lib3d/Ge3d/PlanerCurve3d.h"

#include <cmath>
#include <memory>

#include "Lib3d/Base/Archive.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Common.h"
#include "Lib3d/Ge3d/CompositeCurve3d.h"
#include "Lib3d/Ge3d/GeomFunctions.h"
#include "Lib3d/Ge3d/Helix3d.h"
#include "Lib3d/Ge3d/Line2d.h"
#include "Lib3d/Ge3d/Line3d.h"
#include "Lib3d/Ge3d/LineSegments3d.h"
#include "Lib3d/Ge3d/LocalPlacement3d.h"
#include "Lib3d/Ge3d/Ray2d.h"
#include "Lib3d/Ge3d/Ray3d.h"
#include "Lib3d/Ge3d/Serialize.h"
#include "Lib3d/Pset/PropertySet.h"

namespace GE3D {

// Places a 2D curve in space, with m_mat3d taking plane coordinates to space coordinates. Queries
// about a space point first project it with GetPtOnUCS, then ask the 2D curve, and lift the answer
// back with ToSpace. The inverse matrix and the plane are caches derived from m_mat3d, so code
// that changes the matrix must call UpdateCache before the next query. The destructor deletes the
// 2D curve only when the ownership flag is 1. Loading can leave the object without a curve, which
// the assertions on m_curve guard against.
PlanerCurve3d::PlanerCurve3d(Curve2d* curve, const Matrix3d& mat3d, std::int32_t own)
    : m_bOwnCurve(0), m_curve(curve), m_mat3d(mat3d) {
  // The flag is set only after the check, so that a refused curve stays with the caller.
  GE3D_ASSERT(SanityCheck(curve, mat3d));
  UpdateCache();
  m_bOwnCurve = own;
}

// Starting with a null curve and flag 0 means Serialize finds nothing to delete when it stores the
// loaded curve.
PlanerCurve3d::PlanerCurve3d(CArchive& ar) : m_bOwnCurve(0), m_curve(nullptr) {
  GE3D_ASSERT(!ar.IsStoring());
  Serialize(ar);
}

PlanerCurve3d::~PlanerCurve3d() {
  if (m_bOwnCurve == 1) delete m_curve;
}

// Accepts only the listed 2D classes. A null curve is refused quietly, while an unlisted type also
// trips the assertion; the matrix is judged last.
bool PlanerCurve3d::SanityCheck(const Curve2d* curve, const Matrix3d& mat3d) {
  if (!curve) return false;
  switch (curve->GetType()) {
    case TypeLine2d:
    case TypeRay2d:
    case TypeRect2d:
    case TypeCircle2d:
    case TypeArc2d:
    case TypeEllipse2d:
    case TypeEllipseArc2d:
    case TypeLineSegments2d:
    case TypeCompositeCurve2d:
    case TypeBezier2d:
      break;
    default:
      GE3D_ASSERT_FALSE();
      return false;
  }
  return LocalPlacement3d::SanityCheck(mat3d);
}

// Must run after every change of m_mat3d, since GetPtOnUCS reads both caches and would otherwise
// project onto the old plane.
void PlanerCurve3d::UpdateCache() {
  m_invMat3d = m_mat3d.inverse();
  m_plane = Plane(m_mat3d);
}

// Projects onto the plane before changing coordinates, so the height above the plane is lost. With
// the identity placement, (3, 4, 7) becomes (3, 4).
Point2d PlanerCurve3d::GetPtOnUCS(const Point3d& point) const {
  Point3d pt = m_plane.GetPerpPt(point);
  pt.transformBy(m_invMat3d);
  GE3D_ASSERT(_Equal(pt.z, 0));
  return Point2d(pt.x, pt.y);
}

bool PlanerCurve3d::IsInPlane(const Point3d& pt) const {
  // The normal has unit length, so this sum is the signed distance to the plane; its size must
  // stay below the point tolerance.
  return std::fabs(m_plane.normal.dotProduct(pt - Point3d::kOrigin) + m_plane.d) < GTOL::kDefault.GetPtTol();
}

Point3d PlanerCurve3d::ToSpace(const Point2d& pt) const {
  Point3d p(pt.x, pt.y, 0.0);
  p.transformBy(m_mat3d);
  return p;
}

Vector3d PlanerCurve3d::ToSpace(const Vector2d& v) const {
  Matrix3d rotation = m_mat3d;
  // Clearing the translation column leaves the rotation alone, so a direction does not depend on
  // where the plane lies.
  for (int row = 0; row < 3; ++row) rotation.entry[row][3] = 0.0;
  Vector3d w(v.x, v.y, 0.0);
  w.transformBy(rotation);
  return w;
}

CString PlanerCurve3d::Debug() const {
  CString text;
  text.Format(L"PlanerCurve3d[%d] start\n", GetDebugId(this));
  if (m_curve) text += m_curve->Debug();
  text += m_mat3d.Debug();
  // The final newline is taken off before the replacement, or the text would end in an indented
  // empty line; it is put back on return.
  text = text.Left(text.GetLength() - 1);
  text.Replace(L"\n", CString(L"\n") + GetIndentStr(1));
  return text + L"\n";
}

void PlanerCurve3d::Serialize(CArchive& ar) {
  // The leading integer, the matrix, the type code and the curve data form the stored layout, so
  // saving and loading must keep the same order.
  SerializeInt(ar, 0);
  m_mat3d.Serialize(ar);
  if (ar.IsStoring()) {
    GE3D_ASSERT(m_curve);
    ar << m_curve->GetType();
    m_curve->Serialize(ar);
    return;
  }
  // The planar curve is created from its type code by the archive's loaders; one of another class is
  // dropped and leaves no curve.
  Curve2d* curve = nullptr;
  _SERIALIZE_GE(ar, curve);
  // The former curve is freed only after the new one has been read, and only if it was owned. From
  // then on the object owns what it loaded.
  if (m_bOwnCurve == 1) delete m_curve;
  m_curve = curve;
  m_bOwnCurve = 1;
  if (m_curve) UpdateCache();
}

// Makes a deep copy: the result owns its own 2D curve even when this object merely borrows one.
PlanerCurve3d* PlanerCurve3d::Copy() const {
  GE3D_ASSERT(m_curve);
  std::unique_ptr<Object> copy(m_curve->Copy());
  auto* curve = dynamic_cast<Curve2d*>(copy.get());
  GE3D_ASSERT(curve);
  auto* result = new PlanerCurve3d(curve, m_mat3d, 1);
  // Until the constructor has succeeded the unique_ptr remains the owner, so a failure there does
  // not leak the copy.
  copy.release();
  return result;
}

PSET::PropertySet* PlanerCurve3d::GetPset() const {
  GE3D_ASSERT(m_curve);
  return new PSET::PropertySet(nullptr, GetPsetName<PlanerCurve3d>(),
                               {Curve3d::GetPset(), m_curve->GetPset(), m_mat3d.GetPset()});
}

// Compares the placement and the 2D curve separately, so the same shape in space described by a
// different matrix and curve counts as unequal.
bool PlanerCurve3d::isEqualTo(const Entity* other) const {
  const auto* planer = dynamic_cast<const PlanerCurve3d*>(other);
  if (!planer) return false;
  GE3D_ASSERT(m_curve);
  return m_mat3d.isEqualTo(planer->m_mat3d) && m_curve->isEqualTo(planer->m_curve);
}

// Parameters are those of the 2D curve: a value t names the same point before and after placement.
ParamDomain PlanerCurve3d::GetParamDomain() const {
  GE3D_ASSERT(m_curve);
  return m_curve->GetParamDomain();
}

double PlanerCurve3d::GetParamByLength(const double& length) const {
  GE3D_ASSERT(m_curve);
  return m_curve->GetParamByLength(length);
}

std::vector<double> PlanerCurve3d::GetParamSegments(const ParamDomain& paramDomain) const {
  GE3D_ASSERT(m_curve);
  return m_curve->GetParamSegments(paramDomain);
}

double PlanerCurve3d::GetLength() const {
  GE3D_ASSERT(m_curve);
  return m_curve->GetLength();
}

bool PlanerCurve3d::IsClosed() const { return m_curve->IsClosed(); }
bool PlanerCurve3d::IsPeriodic() const { return m_curve->IsPeriodic(); }
// Changes the 2D curve itself, so a borrowed curve is reversed for its owner too.
void PlanerCurve3d::Reverse() { m_curve->Reverse(); }

double PlanerCurve3d::GetCurvature(const double& t) const {
  GE3D_ASSERT(m_curve);
  return m_curve->GetCurvature(t);
}

Vector3d PlanerCurve3d::FirstDerivative(const double& t) const {
  GE3D_ASSERT(m_curve);
  GE3D_ASSERT(m_curve->IsContainParam(t, BORDER_INCLUDE));
  // The vector overload of ToSpace is chosen here, which rotates the derivative without shifting
  // it.
  return ToSpace(m_curve->FirstDerivative(t));
}

Vector3d PlanerCurve3d::SecondDerivative(const double& t) const {
  GE3D_ASSERT(m_curve);
  GE3D_ASSERT(m_curve->IsContainParam(t, BORDER_INCLUDE));
  return ToSpace(m_curve->SecondDerivative(t));
}

// The point is projected first, so one lying off the plane gets the parameter of its projection.
double PlanerCurve3d::GetParamByPt(const Point3d& pt) const {
  GE3D_ASSERT(m_curve);
  return m_curve->GetParamByPt(GetPtOnUCS(pt));
}

double PlanerCurve3d::GetLengthByPt(const Point3d& pt) const {
  GE3D_ASSERT(m_curve);
  return m_curve->GetLengthByPt(GetPtOnUCS(pt));
}

Point3d PlanerCurve3d::GetPtByParam(const double& t) const {
  GE3D_ASSERT(m_curve);
  return ToSpace(m_curve->GetPtByParam(t));
}

UnitVector3d PlanerCurve3d::GetNormalByParam(const double& param) const {
  GE3D_ASSERT(m_curve);
  GE3D_ASSERT(m_curve->IsContainParam(param, BORDER_INCLUDE));
  return UnitVector3d(ToSpace(m_curve->GetNormalByParam(param)));
}

namespace {

// Lifts a list of plane points to space one for one, keeping their order.
std::vector<Point3d> Placed(const PlanerCurve3d& curve, const std::vector<Point2d>& pts) {
  std::vector<Point3d> placed;
  placed.reserve(pts.size());
  for (const Point2d& p : pts) placed.push_back(curve.ToSpace(p));
  return placed;
}

}  // namespace

std::vector<Point3d> PlanerCurve3d::GetVectorizedPt(const std::vector<double>& params) const {
  GE3D_ASSERT(m_curve);
  return Placed(*this, m_curve->GetVectorizedPt(params));
}

std::vector<Point3d> PlanerCurve3d::GetVectorizedPt() const {
  GE3D_ASSERT(m_curve);
  return Placed(*this, m_curve->GetVectorizedPt());
}

void PlanerCurve3d::GetEndPt(std::vector<Point3d>& pts) const {
  GE3D_ASSERT(m_curve);
  std::vector<Point2d> ends;
  m_curve->GetEndPt(ends);
  pts = Placed(*this, ends);
}

void PlanerCurve3d::GetMidPt(std::vector<Point3d>& pts) const {
  GE3D_ASSERT(m_curve);
  std::vector<Point2d> mids;
  m_curve->GetMidPt(mids);
  pts = Placed(*this, mids);
}

// The offset from the point to its projection is perpendicular to the whole plane, so the feet
// found for the projection are also the feet for the point itself. The output list is replaced.
void PlanerCurve3d::GetPerpPt(const Point3d& pt, std::vector<Point3d>& perps) const {
  GE3D_ASSERT(m_curve);
  std::vector<Point2d> feet;
  m_curve->GetPerpPt(GetPtOnUCS(pt), feet);
  perps = Placed(*this, feet);
}

void PlanerCurve3d::GetTanPt(const Point3d& pt, std::vector<Point3d>& tans) const {
  GE3D_ASSERT(m_curve);
  std::vector<Point2d> found;
  m_curve->GetTanPt(GetPtOnUCS(pt), found);
  tans = Placed(*this, found);
}

// Splits into two cases: a ray that pierces the plane gives at most one point, which must also lie
// on the curve, while a ray lying in the plane is intersected in 2D and can give several.
void PlanerCurve3d::GetIntPtWithRay(const Ray3d& ray, std::vector<Point3d>& pts) const {
  pts.clear();
  const UnitVector3d& n = m_plane.normal;
  // Both vectors have unit length, so this is the sine of the angle between ray and plane. Below
  // the tolerance the ray counts as parallel.
  if (std::fabs(n.dotProduct(ray.m_dir)) >= GTOL::kDefault.GetSclTol()) {
    Point3d crossing;
    if (GetIntPtLineAndPlane(m_plane.GetOrigin(), n, ray.m_pt, ray.m_dir, crossing) && IsOn(crossing))
      pts.push_back(crossing);
    return;
  }
  if (!IsInPlane(ray.m_pt)) return;
  // The ray lies in the plane within the tolerances: its projection is intersected in the plane, whatever
  // rounding leaves in the third coordinate.
  Point3d p1 = ray.m_pt;
  Point3d p2 = ray.m_pt + ray.m_dir;
  p1.transformBy(m_invMat3d);
  p2.transformBy(m_invMat3d);
  const Vector2d dir(p2.x - p1.x, p2.y - p1.y);
  // Protects the normalisation below from a direction that has almost no length left within the
  // plane.
  if (dir.length() < GTOL::kDefault.GetSclTol()) return;
  const Ray2d planar(Point2d(p1.x, p1.y), UnitVector2d(dir));
  std::vector<Point2d> found;
  planar.GetIntPt(m_curve, found);
  for (const Point2d& p : found) pts.push_back(ToSpace(p));
}

// The intersection table of the planar curve in space. The other curve is cast to each class in the order
// below and the first class that fits decides; a class whose row is not here yet fails "FALSE", as any
// class outside the table does. No duplicate removal.
void PlanerCurve3d::GetIntPt(const Curve3d* ptrOther, std::vector<Point3d>& pts) const {
  GE3D_ASSERT(this != ptrOther);
  GE3D_ASSERT(m_curve);
  pts.clear();
  if (const auto* line = dynamic_cast<const Line3d*>(ptrOther)) {
    if (const auto* line2d = dynamic_cast<const Line2d*>(m_curve)) {
      // A placed 2D segment is just a segment in space, so the pair can be solved as two Line3d
      // objects.
      Line3d placed(ToSpace(line2d->m_pt1), ToSpace(line2d->m_pt2));
      placed.GetIntPt(line, pts);
    } else {
      // For other 2D curves the roles are swapped and the segment's own routine does the work.
      line->GetIntPt(this, pts);
    }
  } else if (const auto* ray = dynamic_cast<const Ray3d*>(ptrOther)) {
    ray->GetIntPt(this, pts);
  } else if (const auto* polyline = dynamic_cast<const LineSegments3d*>(ptrOther)) {  // segment by segment
    // The segments returned here are freed by this method, on the normal path and in the catch
    // block alike.
    std::vector<Line3d*> lines = polyline->GetLines();
    try {
      for (const Line3d* line : lines) {
        std::vector<Point3d> found;
        // The recursive call clears its output, so each segment gets its own list, which is then
        // appended to pts.
        GetIntPt(line, found);
        pts.insert(pts.end(), found.begin(), found.end());
      }
    } catch (...) {
      for (Line3d* line : lines) delete line;
      throw;
    }
    for (Line3d* line : lines) delete line;
  } else if (const auto* chain = dynamic_cast<const CompositeCurve3d*>(ptrOther)) {
    for (const Curve3d* member : chain->GetCurves()) {
      std::vector<Point3d> found;
      GetIntPt(member, found);
      pts.insert(pts.end(), found.begin(), found.end());
    }
  } else if (const auto* helix = dynamic_cast<const Helix3d*>(ptrOther)) {  // handed over to the helix
    helix->GetIntPt(this, pts);
  } else if (const auto* planerCurve3d = dynamic_cast<const PlanerCurve3d*>(ptrOther)) {
    GE3D_ASSERT(planerCurve3d->GetCurve2d());
    // Both curves lie in one plane with the same normal: one coplanarity test for rays and curves (normals
    // within the scale tolerance, the other origin within the point tolerance of this plane).
    if (!(std::fabs(m_plane.normal.dotProduct(planerCurve3d->m_plane.normal) - 1.0) < GTOL::kDefault.GetSclTol()))
      return;
    if (!IsInPlane(planerCurve3d->m_mat3d.getOrigin())) return;
    // The other's plane coordinates in this plane's; what nearly coplanar input leaves out of the plane is
    // projected away.
    const Matrix3d r = m_mat3d.inverse() * planerCurve3d->m_mat3d;
    // The first column of r is the other curve's x axis seen in this plane's coordinates.
    const UnitVector2d x(r.entry[0][0], r.entry[1][0]);
    Matrix2d mat2d;
    // The second axis is the first one turned by a right angle, so the matrix stays a pure
    // rotation even if r is slightly tilted. An x axis of (0, 1) gives (-1, 0) as y axis. No
    // mirroring is needed because the normals were found to agree.
    mat2d.entry[0][0] = x.x;
    mat2d.entry[1][0] = x.y;
    mat2d.entry[0][1] = -x.y;
    mat2d.entry[1][1] = x.x;
    mat2d.entry[0][2] = r.entry[0][3];
    mat2d.entry[1][2] = r.entry[1][3];
    // A copy is transformed, so the other object's curve stays as it was.
    std::unique_ptr<Object> copy(planerCurve3d->GetCurve2d()->Copy());
    auto* c = dynamic_cast<Curve2d*>(copy.get());
    GE3D_ASSERT(c);
    c->transformBy(mat2d);
    std::vector<Point2d> found;
    m_curve->GetIntPt(c, found);
    for (const Point2d& p : found) pts.push_back(ToSpace(p));
  } else {
    GE3D_ASSERT_FALSE();
  }
}

// Has no computation behind it: every call trips the assertion, and the zero is not a measured
// distance.
double PlanerCurve3d::GetDistanceToRay(const Ray3d& /*ray*/, NEARFAR /*nf*/) const {
  GE3D_ASSERT_FALSE();
  return 0.0;
}

double PlanerCurve3d::GetDistanceTo(const Point3d& pt) const {
  GE3D_ASSERT(m_curve);
  std::vector<Point3d> perps;
  GetPerpPt(pt, perps);
  // The feet and then the ends only serve to show whether the curve offers candidate points; if
  // so, the base class computes the distance.
  if (perps.empty()) GetEndPt(perps);
  if (!perps.empty()) return Curve3d::GetDistanceTo(pt);
  // Every point of the curve lies in the plane, so the height and the distance within the plane combine.
  const double height = pt.distanceTo(m_plane.GetPerpPt(pt));
  // Reached when the curve reports neither feet nor ends. A height of 3 and a distance of 4 within
  // the plane give 5.
  return std::hypot(height, m_curve->GetDistanceTo(GetPtOnUCS(pt)));
}

bool PlanerCurve3d::IsOn(const Point3d& pt) const {
  GE3D_ASSERT(m_curve);
  // The plane test comes first and spares points off the plane the distance computation.
  if (!m_plane.IsOn(pt)) return false;
  return GetDistanceTo(pt) < GTOL::kDefault.GetSclTol();
}

void PlanerCurve3d::transformBy(const Matrix3d& mat3d) {
  GE3D_ASSERT(LocalPlacement3d::SanityCheck(mat3d));
  // Multiplying from the left applies the new motion after the present placement, in space
  // coordinates. The 2D curve is untouched, so a borrowed one is not altered.
  m_mat3d = mat3d * m_mat3d;
  UpdateCache();
}

void PlanerCurve3d::transformBy2(const Matrix3d& mat3d) {
  GE3D_ASSERT(LocalPlacement3d::SanityCheck(mat3d));
  m_mat3d = mat3d * m_mat3d;
  UpdateCache();
}

// Encloses the lifted corners of the 2D box, which can be larger than the tightest fit. A unit
// circle turned by 45 degrees in its plane has corners reaching 1.414 along the axes, although the
// circle reaches only 1.
Extent3d PlanerCurve3d::GetExtent() const {
  GE3D_ASSERT(m_curve);
  return Extent3d(Placed(*this, m_curve->GetExtent().GetBoxPts()));
}

// The piece keeps this object's placement and belongs to the new curve, whose caller must delete
// it.
PlanerCurve3d* PlanerCurve3d::CreateSubCurve(const ParamDomain& paramInterval) const {
  GE3D_ASSERT(m_curve);
  std::unique_ptr<Curve2d> piece(m_curve->CreateSubCurve(paramInterval));
  auto* result = new PlanerCurve3d(piece.get(), m_mat3d, 1);
  piece.release();
  return result;
}

}  // namespace GE3D
