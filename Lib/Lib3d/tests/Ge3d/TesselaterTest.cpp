// Polygon tessellation through the GLU tessellator (convex, concave, with a hole, overlapping contours,
// tilted planes) and the facets and wireframe of sectioned spines.
#include <gtest/gtest.h>

#include <cmath>

#include "Lib3d/Ge3d/GLTesselater.h"
#include "Lib3d/Ge3d/SectionedSpine.h"
#include "ValueTestSupport.h"

namespace {

using GE3D::GLTesselater;
using GE3D::Point2d;
using GE3D::Point3d;
using GE3D::SectionedSpine;
using GE3D::TriangleIdx;
using GE3D::Vector3d;
using GE3DTEST::AssertExpression;

// Flat contours are cut into triangles, and sections strung along z are joined into a prism, and
// both results are checked by geometry instead of by an exact list of triangles. Half the cross
// product of two edges serves both groups: its length gives the area and its direction the side
// the triangle faces. The tessellation cases run through one parameterized test, while
// orientation, crossings and reuse have tests of their own. The spine tests place sections with At
// and then examine the facets and edge lines.
Vector3d TriangleNormal(const Point3d& a, const Point3d& b, const Point3d& c) {
  return (b - a).crossProduct(c - a) * 0.5;  // its length is the area
}

// One contour with n corners gives n - 2 triangles, so the L with 6 corners gives 4. A hole adds
// two to that: 8 corners in two contours give 8 triangles.
struct TessCase {
  const char* name;
  std::vector<std::vector<Point3d>> contours;
  std::size_t triangles;
  std::size_t vertices;
  double area;
};

class Tessellation : public ::testing::TestWithParam<TessCase> {};

TEST_P(Tessellation, TrianglesCoverTheFilledArea) {
  const TessCase& c = GetParam();
  GLTesselater tess;
  std::vector<TriangleIdx> tris;
  std::vector<Point3d> verts;
  tess.Tesselate(c.contours, tris, verts);
  EXPECT_EQ(tris.size(), c.triangles);
  // The size must be certain before the loop below indexes into verts, so this check ends the test
  // on failure.
  ASSERT_EQ(verts.size(), c.vertices);
  // The input points come first, in order.
  std::size_t i = 0;
  // The tolerance of 0 demands that input coordinates come back unchanged.
  for (const auto& contour : c.contours)
    for (const Point3d& pt : contour) GE3DTEST::ExpectPt(verts[i++], pt.x, pt.y, pt.z, 0);
  double area = 0;
  for (const TriangleIdx& tri : tris) {
    for (std::uint64_t index : tri) ASSERT_LT(index, verts.size());
    // Areas are added without sign, so a gap or a doubled triangle changes the sum, but a flipped
    // one does not show here.
    area += TriangleNormal(verts[tri[0]], verts[tri[1]], verts[tri[2]]).length();
  }
  EXPECT_NEAR(area, c.area, 1e-12);
}

// The corners run counter-clockwise seen from +z; the orientation test depends on that.
std::vector<Point3d> Square(double x0, double y0, double size) {
  return {Point3d(x0, y0, 0), Point3d(x0 + size, y0, 0), Point3d(x0 + size, y0 + size, 0), Point3d(x0, y0 + size, 0)};
}

// Expected areas follow from whole squares: the comb is 5 * 3 minus two notches of 1 * 2, which is
// 11, and the overlapping pair is 4 + 4 minus twice the shared 1, which is 6. That pair leaves two
// L shapes of 6 corners, hence 4 + 4 triangles.
INSTANTIATE_TEST_SUITE_P(
    Cases, Tessellation,
    ::testing::Values(
        TessCase{"square", {Square(0, 0, 1)}, 2, 4, 1},
        TessCase{"concaveL",
                 {{Point3d(0, 0, 0), Point3d(2, 0, 0), Point3d(2, 1, 0), Point3d(1, 1, 0), Point3d(1, 2, 0),
                   Point3d(0, 2, 0)}},
                 4,
                 6,
                 3},
        TessCase{"concaveComb",
                 {{Point3d(0, 0, 0), Point3d(5, 0, 0), Point3d(5, 3, 0), Point3d(4, 3, 0), Point3d(4, 1, 0),
                   Point3d(3, 1, 0), Point3d(3, 3, 0), Point3d(2, 3, 0), Point3d(2, 1, 0), Point3d(1, 1, 0),
                   Point3d(1, 3, 0), Point3d(0, 3, 0)}},
                 10,
                 12,
                 11},
        TessCase{"squareWithHole", {Square(0, 0, 3), Square(1, 1, 1)}, 8, 8, 8},
        // Odd winding: the overlap stays empty, and the two crossings are new vertices 8 and 9.
        TessCase{"overlapping", {Square(0, 0, 2), Square(1, 1, 2)}, 8, 10, 6},
        TessCase{"tiltedPlane", {{Point3d(1, 0, 0), Point3d(1, 2, 0), Point3d(1, 2, 2), Point3d(1, 0, 2)}}, 2, 4, 4},
        TessCase{"nothing", {}, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Tessellation, CrossingsAreAppendedAfterTheInput) {
  GLTesselater tess;
  std::vector<TriangleIdx> tris;
  std::vector<Point3d> verts;
  tess.Tesselate({Square(0, 0, 2), Square(1, 1, 2)}, tris, verts);
  ASSERT_EQ(verts.size(), 10u);
  // (2, 1) and (1, 2), in the order the tessellator met them.
  const bool order1 = verts[8].isEqualTo(Point3d(2, 1, 0)) && verts[9].isEqualTo(Point3d(1, 2, 0));
  const bool order2 = verts[8].isEqualTo(Point3d(1, 2, 0)) && verts[9].isEqualTo(Point3d(2, 1, 0));
  EXPECT_TRUE(order1 || order2);
  // The two squares take up indices 0 to 7, so an index from 8 on refers to a crossing.
  bool usesCrossing = false;
  for (const TriangleIdx& tri : tris)
    for (std::uint64_t index : tri) usesCrossing = usesCrossing || index >= 8;
  EXPECT_TRUE(usesCrossing);
}

TEST(Tessellation, CounterClockwiseOutlineGivesCounterClockwiseTriangles) {
  GLTesselater tess;
  std::vector<TriangleIdx> tris;
  std::vector<Point3d> verts;
  // The hole runs in the same direction as the outline. Odd winding leaves it empty all the same,
  // since its inside is wound twice.
  tess.Tesselate({Square(0, 0, 3), Square(1, 1, 1)}, tris, verts);
  for (const TriangleIdx& tri : tris) EXPECT_GT(TriangleNormal(verts[tri[0]], verts[tri[1]], verts[tri[2]]).z, 0);
}

TEST(Tessellation, OneObjectServesSeveralCalls) {
  GLTesselater tess;
  std::vector<TriangleIdx> tris;
  std::vector<Point3d> verts;
  tess.Tesselate({Square(0, 0, 3), Square(1, 1, 1)}, tris, verts);
  // The same vectors are passed again without clearing. The second call must replace the 8
  // triangles and 8 vertices of the first; appending would give 10 and 12.
  tess.Tesselate({Square(0, 0, 1)}, tris, verts);
  EXPECT_EQ(tris.size(), 2u);
  EXPECT_EQ(verts.size(), 4u);
}

TEST(Tessellation, PlanarContoursKeepTheirPoints) {
  GLTesselater tess;
  std::vector<TriangleIdx> tris;
  std::vector<Point2d> verts;
  // The corner (2, 1) makes a notch in the upper edge, so the outline is concave; its 5 corners
  // still give 3 triangles.
  const std::vector<Point2d> outline = {Point2d(0, 0), Point2d(4, 0), Point2d(4, 3), Point2d(2, 1), Point2d(0, 3)};
  tess.Tesselate2d({outline}, tris, verts);
  ASSERT_EQ(verts.size(), outline.size());
  for (std::size_t i = 0; i < outline.size(); ++i) GE3DTEST::ExpectPt(verts[i], outline[i].x, outline[i].y, 0);
  EXPECT_EQ(tris.size(), 3u);
}

// ---- SectionedSpine ------------------------------------------------------------------------------------

GE3D::Matrix3d At(double z) {
  GE3D::Matrix3d m;
  // The last column holds the translation, so this moves the section along z and leaves its axes
  // alone.
  m.entry[2][3] = z;
  return m;
}

const std::vector<Point2d> kSquare2d = {Point2d(0, 0), Point2d(1, 0), Point2d(1, 1), Point2d(0, 1)};

TEST(SectionedSpine, SegmentDropsARepeatedClosingPoint) {
  // The fourth point equals the first. A section is closed implicitly, so the repeat would only
  // add an edge of length zero.
  const SectionedSpine::Segment closed({Point2d(0, 0), Point2d(1, 0), Point2d(1, 1), Point2d(0, 0)}, At(0), true);
  EXPECT_EQ(closed.m_pts2d.size(), 3u);
  const SectionedSpine::Segment open({Point2d(0, 0), Point2d(1, 0), Point2d(1, 1)}, At(0), true);
  EXPECT_EQ(open.m_pts2d.size(), 3u);
  GE3DTEST::ExpectPt(open.m_pts2d[2], 1, 1, 0);
}

TEST(SectionedSpine, SegmentChecksPointsAndPlacement) {
  const GE3D::Matrix3d id;
  const char* expected = "SanityCheck(pts2d, mat3d)";
  EXPECT_EQ(AssertExpression([&] {
              // Three points are given, but the last repeats the first and only two distinct
              // corners remain, too few for an outline.
              SectionedSpine::Segment s({Point2d(0, 0), Point2d(1, 0), Point2d(0, 0)}, id, true);
            }),
            expected);
  EXPECT_EQ(AssertExpression([&] { SectionedSpine::Segment s({Point2d(0, 0), Point2d(1, 0)}, id, true); }), expected);
  EXPECT_EQ(AssertExpression([&] { SectionedSpine::Segment s({}, id, true); }), expected);
  GE3D::Matrix3d scaled;
  // The points are valid here, so the refusal comes from the stretched x axis alone.
  scaled.entry[0][0] = 2;
  EXPECT_EQ(AssertExpression([&] { SectionedSpine::Segment s(kSquare2d, scaled, true); }), expected);
}

TEST(SectionedSpine, SectionsMustHaveTheSameCount) {
  const SectionedSpine::Segment four(kSquare2d, At(0), true);
  const SectionedSpine::Segment five({Point2d(0, 0), Point2d(1, 0), Point2d(2, 1), Point2d(1, 2), Point2d(0, 1)}, At(1),
                                     true);
  // Corner k of one section is joined to corner k of the next, which needs equal counts.
  EXPECT_FALSE(SectionedSpine::SanityCheck({four, five}));
  EXPECT_TRUE(SectionedSpine::SanityCheck({four, four}));
  EXPECT_TRUE(SectionedSpine::SanityCheck({}));
  EXPECT_EQ(AssertExpression([&] { SectionedSpine spine({four, five}, 0); }), "SanityCheck(segments)");
}

TEST(SectionedSpine, FacetsOfAPrism) {
  const SectionedSpine spine(
      {SectionedSpine::Segment(kSquare2d, At(0), true), SectionedSpine::Segment(kSquare2d, At(1), false)}, 1);
  std::vector<SectionedSpine::Facet> facets;
  spine.CreateFacet(facets);
  // Each square cap is cut into two triangles, each a facet of its own, and each of the four edges
  // gives one side facet. The end cap appears although its section is not flagged.
  ASSERT_EQ(facets.size(), 2u + 2u + 4u);
  // Caps: one triangle per facet, the first facing down, the last facing up.
  for (std::size_t i = 0; i < 4; ++i) {
    ASSERT_EQ(facets[i].size(), 1u);
    const auto& t = facets[i][0];
    const Vector3d n = TriangleNormal(t[0], t[1], t[2]);
    // Each triangle covers half of the unit square, so the z part of its normal is 0.5, with the
    // sign telling which way the cap faces.
    EXPECT_NEAR(n.z, i < 2 ? -0.5 : 0.5, 1e-12) << i;
    EXPECT_NEAR(t[0].z, i < 2 ? 0 : 1, 0) << i;
  }
  // Sides: two triangles per quad, split from S0[k] to S1[k + 1], facing out.
  for (std::size_t i = 4; i < 8; ++i) {
    ASSERT_EQ(facets[i].size(), 2u);
    const auto& first = facets[i][0];
    // The third corner lies straight above the second, which fixes the diagonal of the quad.
    GE3DTEST::ExpectPt(first[2], first[1].x, first[1].y, 1, 0);
    const Vector3d n = TriangleNormal(first[0], first[1], first[2]);
    // Seen from the centre of the cube, an outward normal points the same way as any corner of its
    // face. For the side y = 0 the normal (0, -0.5, 0) and the offset (-0.5, -0.5, -0.5) give
    // 0.25.
    const Point3d mid(0.5, 0.5, 0.5);
    EXPECT_GT(n.dotProduct(first[0] - mid), 0) << i;
  }
}

TEST(SectionedSpine, EdgeLinesOfAPrism) {
  const SectionedSpine spine(
      {SectionedSpine::Segment(kSquare2d, At(0), true), SectionedSpine::Segment(kSquare2d, At(1), true)}, 0);
  std::vector<std::vector<Point3d>> lines;
  spine.GetEdgeLines(lines);
  // Two outlines come first, then one line for each of the four corners joining the sections.
  ASSERT_EQ(lines.size(), 2u + 4u);
  // The outline repeats its first point at the end, so four corners give five points.
  ASSERT_EQ(lines[0].size(), 5u);
  GE3DTEST::ExpectPt(lines[0].back(), 0, 0, 0, 0);
  GE3DTEST::ExpectPt(lines[1][2], 1, 1, 1, 0);
  for (std::size_t i = 2; i < 6; ++i) {
    ASSERT_EQ(lines[i].size(), 2u);
    EXPECT_EQ(lines[i][0].z, 0);
    EXPECT_EQ(lines[i][1].z, 1);
  }
  // Only flagged sections give outlines.
  const SectionedSpine unflagged(
      {SectionedSpine::Segment(kSquare2d, At(0), false), SectionedSpine::Segment(kSquare2d, At(1), false)}, 0);
  lines.clear();
  unflagged.GetEdgeLines(lines);
  // The four joining lines do not depend on the flag.
  EXPECT_EQ(lines.size(), 4u);
}

TEST(SectionedSpine, WithoutSectionsNothingIsAdded) {
  // An empty list passes the constructor's check, so both calls must cope with having no first or
  // last section.
  const SectionedSpine spine({}, 0);
  std::vector<SectionedSpine::Facet> facets;
  std::vector<std::vector<Point3d>> lines;
  spine.CreateFacet(facets);
  spine.GetEdgeLines(lines);
  EXPECT_TRUE(facets.empty());
  EXPECT_TRUE(lines.empty());
}

}  // namespace
