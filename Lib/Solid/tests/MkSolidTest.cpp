// The mesh-based solids: plane surfaces from matrices, rays against planes, moves that undo the last
// placement, copies in place with the identity placement, and what such a solid does not compute.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Lib3d/Ge3d/Line3d.h"
#include "Lib3d/Ge3d/Matrix3d.h"
#include "Solid/MkFace.h"
#include "Solid/MkPlaneSurface.h"
#include "Solid/MkSolid.h"

namespace {

using GE3D::Matrix3d;
using GE3D::Point3d;
using GE3D::Ray3d;
using GE3D::UnitVector3d;
using GE3D::Vector3d;
using LIBSOLID::MkFace;
using LIBSOLID::MkPlaneSurface;
using LIBSOLID::MkSolid;

// Checks plane surfaces and mesh-based solids on geometry small enough to work out by hand. The
// helpers build placements from an origin and three axes, a one-face unit square, and a flat list
// of its points and normals. The solid tests move or copy that square and compare such lists, or
// look at single end points and ray hits. Distances are compared with small tolerances, since the
// moves go through matrix products and an inverse.
Matrix3d Placement(Point3d origin, Vector3d x, Vector3d y, Vector3d z) {
  Matrix3d m;
  m.setCoordSystem(origin, x, y, z);
  return m;
}

Matrix3d Translation(double x, double y, double z) {
  return Placement(Point3d(x, y, z), Vector3d(1, 0, 0), Vector3d(0, 1, 0), Vector3d(0, 0, 1));
}

// A quarter turn about z, then a move.
Matrix3d TurnAndMove(double x, double y, double z) {
  // The axes are the images of x, y and z: x goes to y and y to -x. So (1, 0, 0) lands at (x, y +
  // 1, z).
  return Placement(Point3d(x, y, z), Vector3d(0, 1, 0), Vector3d(-1, 0, 0), Vector3d(0, 0, 1));
}

// A solid of one face in the plane z = 0: the unit square's outline.
std::unique_ptr<MkSolid> UnitSquare() {
  // The first edge runs from (0, 0, 0) to (1, 0, 0); later tests rely on this when they read
  // ends[1] of curve 0.
  std::vector<GE3D::Curve3d*> curves{
      new GE3D::Line3d(Point3d(0, 0, 0), Point3d(1, 0, 0)), new GE3D::Line3d(Point3d(1, 0, 0), Point3d(1, 1, 0)),
      new GE3D::Line3d(Point3d(1, 1, 0), Point3d(0, 1, 0)), new GE3D::Line3d(Point3d(0, 1, 0), Point3d(0, 0, 0))};
  std::vector<LIBSOLIDIF::SurfaceA*> surfaces{new MkPlaneSurface(Point3d(0, 0, 0), UnitVector3d(0, 0, 1))};
  // The face deletes the curves and the surface, and the solid deletes the face, so the raw
  // pointers need no other clean-up.
  return std::make_unique<MkSolid>(std::vector<LIBSOLIDIF::FaceA*>{new MkFace(surfaces, curves)});
}

// The end points of every curve of every face, and each surface's point and normal.
struct Geometry {
  std::vector<Point3d> points;
  std::vector<Vector3d> normals;
};

Geometry GeometryOf(const LIBSOLIDIF::SolidA& solid) {
  Geometry g;
  for (const LIBSOLIDIF::FaceA* face : solid.GetFaces()) {
    for (const GE3D::Curve3d* curve : face->GetCurves()) {
      std::vector<Point3d> ends;
      curve->GetEndPt(ends);
      g.points.insert(g.points.end(), ends.begin(), ends.end());
    }
    for (const LIBSOLIDIF::SurfaceA* surface : face->GetSurfaces()) {
      g.points.push_back(surface->GetPoint());
      // A plane has the same normal everywhere, so a default point will do.
      g.normals.push_back(surface->GetNormal(Point3d()));
    }
  }
  return g;
}

void ExpectSameGeometry(const Geometry& a, const Geometry& b) {
  // Points are compared by index, so both solids must list faces and curves in the same order. A
  // size mismatch ends this helper before the loop could read past the shorter list.
  ASSERT_EQ(a.points.size(), b.points.size());
  for (std::size_t k = 0; k < a.points.size(); ++k) {
    EXPECT_NEAR(0.0, a.points[k].distanceTo(b.points[k]), 1e-9) << "point " << k;
  }
  ASSERT_EQ(a.normals.size(), b.normals.size());
  for (std::size_t k = 0; k < a.normals.size(); ++k) {
    EXPECT_NEAR(0.0, (a.normals[k] - b.normals[k]).length(), 1e-9) << "normal " << k;
  }
}

// The z axis is 3 long, so a normal copied without normalising would have length 3. The plane's
// origin is expected at (0, 0, 3), not at the (1, 2, 3) it was built from: it is the point of the
// plane nearest the world origin.
TEST(MkPlaneSurface, NormalOfAStretchedZAxisIsUnit) {
  const MkPlaneSurface plane(Placement(Point3d(1, 2, 3), Vector3d(1, 0, 0), Vector3d(0, 1, 0), Vector3d(0, 0, 3)));
  const UnitVector3d normal = plane.GetNormal(Point3d(50, 50, 50));
  EXPECT_NEAR(1.0, normal.length(), 1e-12);
  EXPECT_NEAR(1.0, normal.z, 1e-12);
  EXPECT_NEAR(0.0, plane.GetPoint().distanceTo(Point3d(0, 0, 3)), 1e-12);
}

// An empty expected list means that the line has no single crossing with the plane.
struct RayCase {
  const char* name;
  Point3d origin;
  UnitVector3d direction;
  std::vector<Point3d> expected;
};

// The plane is z = 2. The slanted ray climbs as fast in z as it advances in x, so it reaches the
// plane at (2, 0, 2).
TEST(MkPlaneSurface, RaysMeetTheWholePlane) {
  const MkPlaneSurface plane(Point3d(0, 0, 2), UnitVector3d(0, 0, 1));
  const RayCase cases[] = {
      {"parallel", Point3d(0, 0, 5), UnitVector3d(1, 0, 0), {}},
      {"in the plane", Point3d(0, 0, 2), UnitVector3d(0, 1, 0), {}},
      {"towards", Point3d(1, 1, 5), UnitVector3d(0, 0, -1), {Point3d(1, 1, 2)}},
      {"away: the point behind the origin", Point3d(1, 1, 5), UnitVector3d(0, 0, 1), {Point3d(1, 1, 2)}},
      {"slanted", Point3d(0, 0, 0), UnitVector3d(1, 0, 1), {Point3d(2, 0, 2)}},
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Point3d> hits = plane.GetIntRay(Ray3d(c.origin, c.direction));
    ASSERT_EQ(c.expected.size(), hits.size());
    for (std::size_t k = 0; k < hits.size(); ++k) EXPECT_NEAR(0.0, hits[k].distanceTo(c.expected[k]), 1e-9);
  }
  // The point lies 3 below the plane; its foot keeps x and y and takes z = 2.
  const std::vector<Point3d> feet = plane.GetClosestPoints(Point3d(4, 5, -1));
  ASSERT_EQ(1u, feet.size());
  EXPECT_NEAR(0.0, feet[0].distanceTo(Point3d(4, 5, 2)), 1e-12);
}

TEST(MkPlaneSurface, CopyAndMoveKeepTheCoordinateSystem) {
  MkPlaneSurface plane(Point3d(0, 0, 2), UnitVector3d(0, 0, 1));
  // Taken before the move, so that the last check can show that moving the original leaves the
  // copy at z = 2.
  const std::unique_ptr<MkPlaneSurface> copy(plane.Copy());
  EXPECT_TRUE(copy->GetMatrix().isEqualTo(plane.GetMatrix()));
  plane.TransformBy(Placement(Point3d(0, 0, 0), Vector3d(1, 0, 0), Vector3d(0, 0, 1), Vector3d(0, -1, 0)));
  // z turned onto -y: the plane z = 2 becomes y = -2 with the normal -y.
  EXPECT_NEAR(-1.0, plane.GetNormal(Point3d()).y, 1e-12);
  EXPECT_NEAR(0.0, plane.GetPoint().distanceTo(Point3d(0, -2, 0)), 1e-12);
  EXPECT_NEAR(0.0, copy->GetPoint().distanceTo(Point3d(0, 0, 2)), 1e-12);
}

// Were the two moves composed, the square's corner at the origin would end at (-195, 100, 301).
// With the first one undone it ends at (5, 0, 1), as in the reference that was moved just once.
TEST(MkSolid, SecondMoveUndoesTheFirst) {
  const std::unique_ptr<MkSolid> reference = UnitSquare();
  reference->TransformBy(TurnAndMove(5, 0, 1));
  const std::unique_ptr<MkSolid> moved = UnitSquare();
  moved->TransformBy(Translation(100, 200, 300));
  moved->TransformBy(TurnAndMove(5, 0, 1));
  ExpectSameGeometry(GeometryOf(*reference), GeometryOf(*moved));
  EXPECT_TRUE(moved->GetMatrix().isEqualTo(TurnAndMove(5, 0, 1)));
  // The quarter turn puts (1, 0, 0) at (5, 1, 1).
  std::vector<Point3d> ends;
  moved->GetFaces()[0]->GetCurves()[0]->GetEndPt(ends);
  EXPECT_NEAR(0.0, ends[1].distanceTo(Point3d(5, 1, 1)), 1e-9);
}

TEST(MkSolid, CopyOfAMovedSolidLiesInPlaceWithTheIdentity) {
  const std::unique_ptr<MkSolid> solid = UnitSquare();
  solid->TransformBy(TurnAndMove(5, 0, 1));
  const std::unique_ptr<MkSolid> copy(solid->Copy());
  // The copy's geometry already includes the move, so its placement starts again at the identity.
  EXPECT_TRUE(copy->GetMatrix().isEqualTo(Matrix3d::kIdentity));
  ExpectSameGeometry(GeometryOf(*solid), GeometryOf(*copy));
  EXPECT_NE(solid->GetFaces()[0], copy->GetFaces()[0]);
  EXPECT_NE(solid->GetFaces()[0]->GetCurves()[0], copy->GetFaces()[0]->GetCurves()[0]);
  // A move of the copy starts from where it lies.
  copy->TransformBy(Translation(0, 0, 10));
  std::vector<Point3d> ends;
  copy->GetFaces()[0]->GetCurves()[0]->GetEndPt(ends);
  // The corner goes from (5, 1, 1) to (5, 1, 11). Had the copy kept the old placement, the move
  // would have undone the turn first and put it at (1, 0, 10).
  EXPECT_NEAR(0.0, ends[1].distanceTo(Point3d(5, 1, 11)), 1e-9);
}

// The ray comes down at x = 7, y = 8, far outside the unit square, and still counts as a hit
// because the surface is the whole plane.
TEST(MkSolid, RayHitsThePlaneOutsideTheOutlineOnce) {
  const std::unique_ptr<MkSolid> solid = UnitSquare();
  const std::vector<LIBSOLIDIF::SolidA::RayHit> hits =
      solid->GetIntRay(Ray3d(Point3d(7, 8, 4), UnitVector3d(0, 0, -1)));
  ASSERT_EQ(1u, hits.size());
  EXPECT_EQ(solid->GetFaces()[0], hits[0].face);
  EXPECT_NEAR(0.0, hits[0].point.distanceTo(Point3d(7, 8, 0)), 1e-12);
  EXPECT_NEAR(1.0, hits[0].normal.z, 1e-12);
  EXPECT_TRUE(solid->GetIntRay(Ray3d(Point3d(7, 8, 4), UnitVector3d(1, 0, 0))).empty());
}

TEST(MkSolid, NoSectionsAndNoProperties) {
  const std::unique_ptr<MkSolid> solid = UnitSquare();
  // The cutting plane is z = 0, the very plane the face lies in, and the result is still empty.
  EXPECT_TRUE(solid->GetIntWithPlane(Matrix3d::kIdentity).empty());
  const LIBSOLIDIF::SolidA::GProps props = solid->GetGProps();
  EXPECT_EQ(0.0, props.m_value0 + props.m_value1 + props.m_value2 + props.m_value3);
}

}  // namespace
