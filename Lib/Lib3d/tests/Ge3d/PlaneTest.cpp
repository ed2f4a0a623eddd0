// Planes: construction from coordinate systems, points and normals; feet, coordinate systems, intersection
// lines, on-plane tests, line and segment intersections; dump, archive and property set.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Lib3d/Ge3d/Plane.h"
#include "ValueTestSupport.h"

namespace {

using GE3D::Matrix3d;
using GE3D::Plane;
using GE3D::Point3d;
using GE3D::UnitVector3d;
using GE3D::Vector3d;
using GE3DTEST::AssertExpression;
using GE3DTEST::ExpectPt;

// Checks planes stored as a unit normal and a constant d, where normal · point + d is 0 for points
// on the plane. The tests build planes from a matrix, three points or a point and a normal, and
// compare the four numbers within 1e-15. They then use such planes for feet, intersections and
// archives. Input that gives no plane or no direction has to stop in an assertion, whose
// expression text is compared.
void ExpectNormal(const Plane& p, double a, double b, double c, double d) {
  EXPECT_NEAR(p.normal.x, a, 1e-15);
  EXPECT_NEAR(p.normal.y, b, 1e-15);
  EXPECT_NEAR(p.normal.z, c, 1e-15);
  EXPECT_NEAR(p.d, d, 1e-15);
}

TEST(Plane, FromACoordinateSystem) {
  ExpectNormal(Plane(Matrix3d()), 0, 0, 1, 0);
  Matrix3d m;
  m.entry[2][3] = 5;
  // The last column holds the origin (0, 0, 5), so d = -(1 * 5) = -5.
  ExpectNormal(Plane(m), 0, 0, 1, -5);
  // A system standing on its side: z axis along x, origin (3, 0, 0).
  m.setCoordSystem(Point3d(3, 7, 1), Vector3d(0, 1, 0), Vector3d(0, 0, 1), Vector3d(1, 0, 0));
  // The 7 and the 1 of the origin drop out against the normal (1, 0, 0), which leaves d = -3.
  ExpectNormal(Plane(m), 1, 0, 0, -3);
  Matrix3d scaled;
  // The y axis now has length 2, so the axes are no longer all unit vectors and the constructor
  // asserts.
  scaled.entry[1][1] = 2;
  EXPECT_EQ(AssertExpression([&] { Plane p(scaled); }), "SanityCheck(mat3d)");
}

TEST(Plane, FromThreePointsByTheRightHandRule) {
  ExpectNormal(Plane(Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(0, 1, 0)), 0, 0, 1, 0);
  ExpectNormal(Plane(Point3d(0, 0, 0), Point3d(0, 1, 0), Point3d(1, 0, 0)), 0, 0, -1, 0);
  // The edges (4, 0, 0) and (0, 3, 0) have the cross product (0, 0, 12), which is normalised to
  // (0, 0, 1).
  ExpectNormal(Plane(Point3d(0, 0, 2), Point3d(4, 0, 2), Point3d(0, 3, 2)), 0, 0, 1, -2);
  // Points on one line give parallel edges, whose zero cross product has no direction for a
  // normal.
  EXPECT_EQ(AssertExpression([] { Plane p(Point3d(0, 0, 0), Point3d(1, 1, 1), Point3d(2, 2, 2)); }),
            "SanityCheck(a, b, c)");
}

TEST(Plane, FromAPointAndANormal) {
  const Plane p(Point3d(1, 2, 3), UnitVector3d(0, 1, 0));
  ExpectNormal(p, 0, 1, 0, -2);
  // The origin is the plane's point nearest to the world origin, -d * normal = (0, 2, 0), and not
  // the point (1, 2, 3) passed in.
  ExpectPt(p.GetOrigin(), 0, 2, 0);
}

TEST(Plane, FootOfThePerpendicular) {
  const Plane p(Point3d(0, 0, 2), UnitVector3d(0, 0, 1));
  ExpectPt(p.GetPerpPt(Point3d(3, 4, 7)), 3, 4, 2);
  const Plane slanted(Point3d(1, 0, 0), UnitVector3d(1, 1, 0));
  // The point lies sqrt(2) above the plane along (1, 1, 0) / sqrt(2), so the foot is (2, 1, 5) -
  // (1, 1, 0) = (1, 0, 5).
  ExpectPt(slanted.GetPerpPt(Point3d(2, 1, 5)), 1, 0, 5);
}

TEST(Plane, CoordinateSystemAtTheOrigin) {
  const Plane p(Point3d(5, 5, 2), UnitVector3d(0, 0, 1));
  const Matrix3d m = p.GetMatrix3d();
  ExpectPt(m.getOrigin(), 0, 0, 2);
  EXPECT_EQ(m.entry[0][0], 1);  // the arbitrary x axis of +z
  EXPECT_EQ(m.entry[1][1], 1);
  EXPECT_EQ(m.entry[2][2], 1);
  EXPECT_EQ(m.entry[3][3], 1);
}

TEST(Plane, IntersectionLine) {
  const Plane z0(Point3d(0, 0, 0), UnitVector3d(0, 0, 1));
  const Plane x0(Point3d(0, 0, 0), UnitVector3d(1, 0, 0));
  Point3d pt;
  Vector3d dir;
  ASSERT_TRUE(z0.GetIntLine(x0, pt, dir));
  ExpectPt(pt, 0, 0, 0);
  // The direction is this normal cross the other: z cross x is +y. Swapping the two planes
  // therefore reverses it, as the next call shows.
  ExpectPt(Point3d(dir.x, dir.y, dir.z), 0, 1, 0);
  ASSERT_TRUE(x0.GetIntLine(z0, pt, dir));
  ExpectPt(Point3d(dir.x, dir.y, dir.z), 0, -1, 0);
  // The point nearest to this plane's origin.
  const Plane z2(Point3d(0, 0, 2), UnitVector3d(0, 0, 1));
  const Plane x3(Point3d(3, 0, 0), UnitVector3d(1, 0, 0));
  ASSERT_TRUE(z2.GetIntLine(x3, pt, dir));
  ExpectPt(pt, 3, 0, 2);
  // Parallel planes leave both outputs as they were.
  pt = Point3d(9, 9, 9);
  dir = Vector3d(8, 8, 8);
  EXPECT_FALSE(z0.GetIntLine(z2, pt, dir));
  ExpectPt(pt, 9, 9, 9, 0);
  EXPECT_EQ(dir.x, 8);
}

// What counts is the height over the distance from the plane's origin: 0.001 / 1 is refused, while
// 1e-7 / 1000 = 1e-10 passes.
TEST(Plane, OnTestComparesADirection) {
  const Plane p(Point3d(0, 0, 0), UnitVector3d(0, 0, 1));
  EXPECT_TRUE(p.IsOn(Point3d(5e-9, 0, 0)));
  EXPECT_TRUE(p.IsOn(Point3d(1, 0, 1e-10)));
  EXPECT_FALSE(p.IsOn(Point3d(1, 0, 0.001)));
  EXPECT_TRUE(p.IsOn(Point3d(1000, 0, 1e-7)));  // the allowed distance grows with the distance from the origin
}

TEST(Plane, LineAndSegmentIntersections) {
  const Plane p(Point3d(0, 0, 0), UnitVector3d(0, 0, 1));
  Point3d hit;
  EXPECT_TRUE(p.GetIntPt(Point3d(1, 2, 3), UnitVector3d(0, 0, 1), hit));
  ExpectPt(hit, 1, 2, 0);
  EXPECT_FALSE(p.GetIntPt(Point3d(1, 2, 3), UnitVector3d(1, 0, 0), hit));
  EXPECT_FALSE(p.GetIntPt(Point3d(1, 2, 0), UnitVector3d(1, 0, 0), hit));  // in the plane
  EXPECT_TRUE(p.GetIntPtWithSegment(Point3d(0, 0, -1), Point3d(0, 0, 1), hit));
  ExpectPt(hit, 0, 0, 0);
  hit = Point3d(9, 9, 9);
  EXPECT_FALSE(p.GetIntPtWithSegment(Point3d(0, 0, 1), Point3d(0, 0, 2), hit));
  ExpectPt(hit, 0, 0, 0);  // the hit of the line is written all the same
  // A segment that merely touches the plane with an end point counts as a hit.
  EXPECT_TRUE(p.GetIntPtWithSegment(Point3d(0, 0, 0), Point3d(0, 0, 2), hit));
  // Equal ends leave a zero vector as the direction, and normalising it fails.
  EXPECT_EQ(AssertExpression([&] { p.GetIntPtWithSegment(Point3d(1, 1, 1), Point3d(1, 1, 1), hit); }), "!IsNan()");
}

TEST(Plane, DumpArchiveAndPropertySet) {
  Plane p(Point3d(0, 0, 2), UnitVector3d(0, 0, 1));
  EXPECT_EQ(GE3DTEST::MaskIds(GE3DTEST::Narrow(p.Debug())),
            "Plane[N] start\n    0.000000,0.000000,1.000000,-2.000000\n");
  const auto bytes = GE3DTEST::Store(p);
  // The 40 bytes hold 24 for the three doubles of the normal and 8 for d, besides two parts of 4
  // bytes.
  EXPECT_EQ(bytes.size(), 4u + (4 + 24) + 8);
  ExpectNormal(GE3DTEST::LoadValue<Plane>(bytes), 0, 0, 1, -2);
  // The caller owns the returned set, so it goes straight into a unique_ptr.
  const std::unique_ptr<PSET::PropertySet> set(p.GetPset());
  ASSERT_EQ(set->m_props.size(), 2u);
  EXPECT_EQ(GE3DTEST::Narrow(set->m_props[1]->GetName()), "d");
  EXPECT_EQ(p.GetType(), 15);
  const Plane empty;
  EXPECT_EQ(empty.normal.length(), 0);
}

}  // namespace
