// Polygons, point lists and the geometry dump: duplicate removal, plane fitting, centroids, nearest points,
// the rectangle check of corner lists, polyline texts, archives and property sets.
#include <gtest/gtest.h>

#include <memory>

#include "Lib3d/Ge3d/Plane.h"
#include "Lib3d/Ge3d/PointList.h"
#include "Lib3d/Ge3d/Polygon2d.h"
#include "Lib3d/Ge3d/Polygon3d.h"
#include "Lib3d/Ge3d/Rect2d.h"
#include "Lib3d/Util/GDebug.h"
#include "ValueTestSupport.h"

namespace {

using GE3D::Point2d;
using GE3D::Point3d;
using GE3DTEST::AssertExpression;
using GE3DTEST::ExpectPt;

// Checks the helpers that thin out point lists, fit planes to them and validate rectangle corners,
// and then the polygons that store such lists. Points closer than the tolerance count as equal:
// 5e-9 apart is a duplicate, 1e-8 is not. Removal comes in two forms, one comparing against all
// points kept so far and one against the last kept point alone. Plane fitting returns null when it
// fails, whereas loading a polygon throws or asserts.
TEST(PointList, RemoveDuplicatesKeepsTheFirstOfEach) {
  std::vector<Point2d> pts = {Point2d(0, 0), Point2d(1, 0), Point2d(0, 0), Point2d(1, 0), Point2d(2, 0)};
  GE3D::RemoveDuplicatePts(pts);
  ASSERT_EQ(pts.size(), 3u);
  ExpectPt(pts[2], 2, 0, 0);
  std::vector<Point3d> pts3 = {Point3d(0, 0, 0), Point3d(0, 0, 5e-9), Point3d(1, 0, 0), Point3d(1, 0, 0)};
  GE3D::RemoveDuplicatePts(pts3);
  ASSERT_EQ(pts3.size(), 2u);
  ExpectPt(pts3[1], 1, 0, 0, 0);
}

TEST(PointList, RemoveAdjacentDuplicatesComparesNeighbours) {
  std::vector<Point2d> pts = {Point2d(0, 0), Point2d(1, 0), Point2d(0, 0), Point2d(1, 0), Point2d(2, 0)};
  GE3D::RemoveAdjacentDuplicatePts(pts);
  // The same list shrank to three points above, but here no two equal points are neighbours, so
  // all five stay.
  EXPECT_EQ(pts.size(), 5u);
  pts = {Point2d(0, 0), Point2d(0, 5e-9), Point2d(1, 0)};
  GE3D::RemoveAdjacentDuplicatePts(pts);
  ASSERT_EQ(pts.size(), 2u);
  ExpectPt(pts[1], 1, 0, 0);
  pts.clear();
  GE3D::RemoveAdjacentDuplicatePts(pts);
  EXPECT_TRUE(pts.empty());
  // In space the same: each point against the last one kept, so a slow drift of small steps keeps its ends.
  std::vector<Point3d> pts3 = {Point3d(0, 0, 0), Point3d(0, 0, 5e-9), Point3d(0, 0, 1e-8),
                               Point3d(1, 0, 0), Point3d(1, 0, 0),    Point3d(0, 0, 0)};
  GE3D::RemoveAdjacentDuplicatePts(pts3);
  ASSERT_EQ(pts3.size(), 4u);
  // The middle point was dropped, so this one is measured from (0, 0, 0). At exactly 1e-8 it is no
  // longer a duplicate.
  ExpectPt(pts3[1], 0, 0, 1e-8, 0);
  ExpectPt(pts3[2], 1, 0, 0, 0);
  ExpectPt(pts3[3], 0, 0, 0, 0);
}

TEST(PointList, ShortSegmentsOfPlanePoints) {
  using GE3D::Common2d::HasShortDistanceSegment;
  // Fewer than two points form no segment.
  EXPECT_FALSE(HasShortDistanceSegment({}));
  EXPECT_FALSE(HasShortDistanceSegment({Point2d(0, 0)}));
  EXPECT_TRUE(HasShortDistanceSegment({Point2d(0, 0), Point2d(0, 5e-9)}));
  EXPECT_FALSE(HasShortDistanceSegment({Point2d(0, 0), Point2d(0, 2e-8)}));
  // Only neighbours: a closed outline repeating its first point is no short segment.
  EXPECT_FALSE(HasShortDistanceSegment({Point2d(0, 0), Point2d(1, 0), Point2d(0, 0)}));
  // The last segment is examined too.
  EXPECT_TRUE(HasShortDistanceSegment({Point2d(0, 0), Point2d(1, 0), Point2d(1, 5e-9)}));
}

TEST(PointList, AdjacentDuplicatesOnlyBetweenNeighbours) {
  EXPECT_FALSE(GE3D::HasAdjacentDuplicatePts({}));
  EXPECT_FALSE(GE3D::HasAdjacentDuplicatePts({Point3d(1, 1, 1)}));
  EXPECT_FALSE(GE3D::HasAdjacentDuplicatePts({Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(0, 0, 0)}));
  EXPECT_TRUE(GE3D::HasAdjacentDuplicatePts({Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(1, 0, 5e-9)}));
}

// An open outline at height 1, counter-clockwise seen from +z, which gives the normal (0, 0, 1)
// and d = -1.
const std::vector<Point3d> kSquare = {Point3d(0, 0, 1), Point3d(1, 0, 1), Point3d(1, 1, 1), Point3d(0, 1, 1)};

TEST(PointList, PlaneOfAnOpenOutline) {
  EXPECT_TRUE(GE3D::CanCreatePlane(kSquare));
  std::vector<Point3d> closed = kSquare;
  closed.push_back(kSquare.front());
  // The outline must not repeat its first point at the end.
  EXPECT_FALSE(GE3D::CanCreatePlane(closed));
  EXPECT_FALSE(GE3D::CanCreatePlane({Point3d(0, 0, 0), Point3d(1, 0, 0)}));
  // Two equal neighbours are enough to refuse a list whose other points would span a plane.
  EXPECT_FALSE(GE3D::CanCreatePlane({Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(1, 0, 0), Point3d(0, 1, 0)}));
  // The caller owns the plane.
  const std::unique_ptr<GE3D::Plane> plane(GE3D::CreatePlaneFromPts(kSquare));
  ASSERT_NE(plane, nullptr);
  EXPECT_NEAR(plane->normal.z, 1, 1e-15);
  EXPECT_NEAR(plane->d, -1, 1e-15);
}

TEST(PointList, PlaneThroughTheCentroidWhenTheEndsLineUp) {
  // The first, second and last point lie on one line; the centroid gives the plane.
  const std::vector<Point3d> pts = {Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(3, 2, 0), Point3d(2, 0, 0)};
  const std::unique_ptr<GE3D::Plane> plane(GE3D::CreatePlaneFromPts(pts));
  ASSERT_NE(plane, nullptr);
  // The centroid is (1.5, 0.5, 0), off the line y = 0. Which side the normal points to is left
  // open, hence the absolute value.
  EXPECT_NEAR(std::fabs(plane->normal.z), 1, 1e-15);
  // The centroid of points on one line lies on that line too, so it cannot help and the result is
  // null.
  EXPECT_EQ(GE3D::CreatePlaneFromPts({Point3d(0, 0, 0), Point3d(1, 1, 1), Point3d(2, 2, 2)}), nullptr);
  EXPECT_EQ(GE3D::CreatePlaneFromPts({Point3d(0, 0, 0), Point3d(1, 1, 1)}), nullptr);
}

TEST(PointList, CentroidOfTriangleCorners) {
  const std::vector<std::array<Point3d, 3>> triangles = {{Point3d(0, 0, 0), Point3d(3, 0, 0), Point3d(0, 3, 0)},
                                                         {Point3d(0, 0, 3), Point3d(3, 0, 3), Point3d(0, 3, 3)}};
  // The mean of the six corners: x and y are 6 / 6 = 1, and z is 9 / 6 = 1.5.
  ExpectPt(GE3D::GetCenterPt(triangles), 1, 1, 1.5);
}

// A corner list and the code expected for it: 0 for a rectangle, 1 for a count other than four, 2
// for corners that are not square, 3 for coinciding neighbours.
struct RectCheckCase {
  const char* name;
  std::vector<Point2d> pts;
  int expected;
};

class RectSanityCheck : public ::testing::TestWithParam<RectCheckCase> {};

TEST_P(RectSanityCheck, Code) { EXPECT_EQ(GE3D::Rect2d::SanityCheck(GetParam().pts), GetParam().expected); }

// Both directions of travel are accepted. In the case rhombus the sides (2, 0) and (1, 1) have the
// dot product 2, so they are not perpendicular. In lastOnFirst the ends lie 5e-9 apart, so the
// closing side is tested as well. That list is no rectangle either, yet it yields 3, so
// coincidence takes precedence over the angles.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectSanityCheck,
    ::testing::Values(RectCheckCase{"rectangle", {Point2d(0, 0), Point2d(2, 0), Point2d(2, 1), Point2d(0, 1)}, 0},
                      RectCheckCase{"clockwise", {Point2d(0, 0), Point2d(0, 1), Point2d(2, 1), Point2d(2, 0)}, 0},
                      RectCheckCase{"rhombus", {Point2d(0, 0), Point2d(2, 0), Point2d(3, 1), Point2d(1, 1)}, 2},
                      RectCheckCase{
                          "fivePoints", {Point2d(0, 0), Point2d(2, 0), Point2d(2, 1), Point2d(0, 1), Point2d(0, 0)}, 1},
                      RectCheckCase{"coincident", {Point2d(0, 0), Point2d(0, 0), Point2d(2, 1), Point2d(0, 1)}, 3},
                      RectCheckCase{"lastOnFirst", {Point2d(0, 0), Point2d(2, 0), Point2d(2, 1), Point2d(0, 5e-9)}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Polygon, DumpsAsPolylineText) {
  const GE3D::Polygon2d p2({Point2d(1, 2), Point2d(3, 4)});
  // Planar polygons use the same 3D header but write two coordinates per line.
  EXPECT_EQ(GE3DTEST::Narrow(p2.Debug()), "_POLYLINE3D\n1.000000,2.000000\n3.000000,4.000000\n");
  const GE3D::Polygon3d p3({Point3d(1, 2, 3)});
  EXPECT_EQ(GE3DTEST::Narrow(p3.Debug()), "_POLYLINE3D\n1.000000,2.000000,3.000000\n");
  EXPECT_EQ(UTIL_DEBUG::GDEBUG::GetDefault().m_decimals, 6);
  // An empty list still yields the header line.
  EXPECT_EQ(GE3DTEST::Narrow(UTIL_DEBUG::GDEBUG::PolylineStr(std::vector<Point3d>{})), "_POLYLINE3D\n");
}

TEST(Polygon, ArchiveAndPropertySet) {
  GE3D::Polygon3d p(kSquare);
  const auto bytes = GE3DTEST::Store(p);
  // 124 bytes: 4, then an 8-byte count, then 28 for each of the four points, 24 of which are its
  // coordinates.
  EXPECT_EQ(bytes.size(), 4u + 8 + 4 * (4 + 24));
  const GE3D::Polygon3d loaded = GE3DTEST::LoadValue<GE3D::Polygon3d>(bytes);
  ASSERT_EQ(loaded.m_pts.size(), 4u);
  ExpectPt(loaded.m_pts[2], 1, 1, 1, 0);
  const std::unique_ptr<PSET::PropertySet> set(p.GetPset());
  ASSERT_EQ(set->m_props.size(), 4u);
  // The children carry the type name of a point, not an index.
  EXPECT_EQ(set->m_props[0]->GetName(), GE3D::GetPsetName<Point3d>());
  EXPECT_EQ(p.GetType(), 36);

  GE3D::Polygon2d p2({Point2d(1, 2), Point2d(3, 4)});
  const GE3D::Polygon2d loaded2 = GE3DTEST::LoadValue<GE3D::Polygon2d>(GE3DTEST::Store(p2));
  ASSERT_EQ(loaded2.m_pts.size(), 2u);
  ExpectPt(loaded2.m_pts[1], 3, 4, 0);
  EXPECT_EQ(p2.GetType(), 35);
}

TEST(Polygon, CountBeyondTheDataIsRefusedBeforeAllocating) {
  GE3D::Polygon3d p(kSquare);
  std::vector<std::uint8_t> bytes = GE3DTEST::Store(p);
  // The count starts after the first 4 bytes with its lowest byte first, so this is its highest
  // byte and 0x40 there adds 2^62.
  bytes[4 + 7] = 0x40;  // a count of about 4.6e18 points
  CArchive ar{std::move(bytes)};
  // Reserving memory for that many points would fail in another way, so the count has to be
  // compared with the remaining data first.
  EXPECT_THROW(GE3D::Polygon3d loaded(ar), CArchiveException);
  // A default archive is in storing mode, which the loading constructor refuses.
  CArchive storing;
  EXPECT_EQ(AssertExpression([&] { GE3D::Polygon2d loaded(storing); }), "!ar.IsStoring()");
}

}  // namespace
