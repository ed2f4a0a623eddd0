// Planes: construction, feet of perpendiculars, coordinate system, intersections and on-plane test.
#include "Lib3d/Ge3d/Plane.h"

#include <cmath>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/GeomFunctions.h"
#include "Lib3d/Ge3d/LocalPlacement3d.h"
#include "Lib3d/Ge3d/Serialize.h"
#include "Lib3d/Ge3d/Tetra3d.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Pset/PropertySet.h"

namespace GE3D {

Plane::Plane(const Matrix3d& mat3d) : normal(), d(0.0) {
  GE3D_ASSERT_IMPL(LocalPlacement3d::SanityCheck(mat3d), L"SanityCheck(mat3d)", L"");
  const auto& m = mat3d.entry;
  // Column 2 as it stands: the check above holds it to unit length within the scale tolerance.
  normal.x = m[0][2];
  normal.y = m[1][2];
  normal.z = m[2][2];
  // Points p of the plane satisfy normal . p + d = 0. Putting in the origin from column 3 gives d:
  // origin (0, 0, 5) with normal (0, 0, 1) gives d = -5.
  d = -(m[0][3] * m[0][2] + m[1][3] * m[1][2] + m[2][3] * m[2][2]);
}

// The order of the points sets the side of the normal: (0,0,0), (1,0,0), (0,1,0) gives +z, and
// exchanging the last two gives -z.
Plane::Plane(const Point3d& a, const Point3d& b, const Point3d& c) : normal(), d(0.0) {
  GE3D_ASSERT_IMPL(Tetra3d::SanityCheck(a, b, c), L"SanityCheck(a, b, c)", L"");
  normal = (b - a).crossProduct(c - a);
  // Uses the stored normal and not the raw cross product, so that d and normal belong to the same
  // equation; the normal must therefore be set first.
  d = -(a - Point3d::kOrigin).dotProduct(normal);
}

Plane::Plane(const Point3d& pt, const UnitVector3d& normal_) : normal(normal_), d(0.0) {
  d = -(pt - Point3d::kOrigin).dotProduct(normal);
}

Plane::Plane(CArchive& ar) : normal(), d(0.0) {
  GE3D_ASSERT(!ar.IsStoring());
  Serialize(ar);
}

// Removes from v its part along the normal. For the plane z = 5 with normal +z and the point (1,
// 2, 8), v . normal is 3, h is -3 and the foot is (1, 2, 5).
Point3d Plane::GetPerpPt(const Point3d& p) const {
  const Point3d o = GetOrigin();
  const Vector3d v = p - o;
  const double h = -v.dotProduct(normal);
  return o + v + normal * h;
}

// The x and y axes are derived from the normal alone, so a plane built from a matrix does not in
// general give that matrix back.
Matrix3d Plane::GetMatrix3d() const {
  Vector3d xAxis;
  Vector3d yAxis;
  GetArbitraryAxis(normal, xAxis, yAxis);
  Matrix3d mat;
  mat.setCoordSystem(GetOrigin(), xAxis, yAxis, normal);
  return mat;
}

bool Plane::GetIntLine(const Plane& other, Point3d& pt, Vector3d& dir) const {
  const Vector3d c = normal.crossProduct(other.normal);
  // For unit normals this length is the sine of the angle between the planes. Parallel planes,
  // coincident ones included, return false with pt and dir untouched.
  if (c.length() < GTOL::kDefault.GetSclTol()) return false;
  dir = c.normalized();
  // A direction in this plane across the line: from this plane's origin it reaches the line at its point
  // nearest to that origin.
  const UnitVector3d w(dir.crossProduct(normal));
  return GetIntPtLineAndPlane(other.GetOrigin(), other.normal, GetOrigin(), w, pt);
}

bool Plane::IsOn(const Point3d& p) const {
  const Point3d o = GetOrigin();
  const Vector3d v = p - o;
  // Near the origin v is too short to give a reliable direction, so such a point is accepted
  // before v is normalized.
  if (v.length() < GTOL::kDefault.GetPtTol()) return true;
  // This compares the sine of the angle between v and the plane, not a distance, so the permitted
  // offset grows with the distance from the plane's origin.
  return std::fabs(v.normalized().dotProduct(normal)) < GTOL::kDefault.GetSclTol();
}

bool Plane::GetIntPt(const Point3d& p, const UnitVector3d& dir, Point3d& out) const {
  return GetIntPtLineAndPlane(GetOrigin(), normal, p, dir, out);
}

// Intersects the infinite line through both points first and then keeps the result only if it lies
// on the segment. Use out only when true is returned, as it may already hold a point beyond the
// segment.
bool Plane::GetIntPtWithSegment(const Point3d& p1, const Point3d& p2, Point3d& out) const {
  const UnitVector3d dir(p2 - p1);
  if (!GetIntPtLineAndPlane(GetOrigin(), normal, p1, dir, out)) return false;
  return IsOnSegment(p1, p2, out);
}

CString Plane::Debug() const {
  CString text;
  text.Format(L"Plane[%d] start\n%s%f,%f,%f,%f\n", GetDebugId(this), GetIndentStr(1), normal.x, normal.y, normal.z, d);
  return text;
}

void Plane::Serialize(CArchive& ar) {
  SerializeInt(ar, 0);
  normal.Serialize(ar);
  SerializeDouble(ar, d);
}

PSET::PropertySet* Plane::GetPset() const {
  return new PSET::PropertySet(nullptr, GetPsetName<Plane>(),
                               {normal.GetPset(), new PSET::PropertyReal(nullptr, L"d", d)});
}

}  // namespace GE3D
