// Extents, bounding spheres and triangles: growth and validity, the curve of a box, corners, overlap,
// scaling, transformation, and their dumps, archives and property sets.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Lib3d/Ge3d/Angle.h"
#include "Lib3d/Ge3d/BoundingSphere.h"
#include "Lib3d/Ge3d/Extent1d.h"
#include "Lib3d/Ge3d/Extent2d.h"
#include "Lib3d/Ge3d/Extent3d.h"
#include "Lib3d/Ge3d/Line2d.h"
#include "Lib3d/Ge3d/Rect2d.h"
#include "Lib3d/Ge3d/Tetra2d.h"
#include "Lib3d/Ge3d/Tetra3d.h"
#include "ValueTestSupport.h"

namespace {

using GE3D::Extent2d;
using GE3D::Extent3d;
using GE3D::Point2d;
using GE3D::Point3d;
using GE3DTEST::AssertExpression;
using GE3DTEST::ExpectPt;

// Sets the four bounds directly instead of growing the box, so a test can build flat, inverted or
// unbounded boxes that Add would not give it. The order is both x bounds and then both y bounds,
// not two corner points: Box(0, 4, 1, 3) spans x 0 to 4 and y 1 to 3.
Extent2d Box(double minX, double maxX, double minY, double maxY) {
  Extent2d e;
  e.m_minX = minX;
  e.m_maxX = maxX;
  e.m_minY = minY;
  e.m_maxY = maxY;
  return e;
}

// An extent starts invalid, and the first point added becomes both its minimum and its maximum, so
// a single point gives a valid box of size zero.
TEST(Extent3d, EmptyUntilGrown) {
  Extent3d e;
  EXPECT_FALSE(e.IsValid());
  e.Add(Point3d(1, 2, 3));
  EXPECT_TRUE(e.IsValid());
  EXPECT_EQ(e.GetWidth(), 0);
  EXPECT_EQ(e.m_maxZ - e.m_minZ, 0);
  // All eight corners fall on the one point. The trailing 0 is the tolerance, so the coordinates
  // must match exactly.
  for (const Point3d& pt : e.GetCornerPts()) ExpectPt(pt, 1, 2, 3, 0);
  // Growing an empty box by another box makes it that box.
  Extent3d grown;
  grown.Add(e);
  EXPECT_EQ(grown.m_minX, 1);
  EXPECT_EQ(grown.m_maxZ, 3);
  // An empty point list is accepted and leaves the box invalid. BoundingSphere asserts on the same
  // input.
  EXPECT_FALSE(Extent3d(std::vector<Point3d>{}).IsValid());
}

struct ValidCase {
  Extent2d box;
  bool valid;
};

class Extent2dValidity : public ::testing::TestWithParam<ValidCase> {};

TEST_P(Extent2dValidity, FollowsTheBounds) { EXPECT_EQ(GetParam().box.IsValid(), GetParam().valid); }

// Equal bounds count as valid, so the box with both y bounds at 1 passes although it has no
// height. One axis whose maximum lies below its minimum is enough to make the whole box invalid,
// whatever the other axis holds.
INSTANTIATE_TEST_SUITE_P(Cases, Extent2dValidity,
                         ::testing::Values(ValidCase{Extent2d(), false}, ValidCase{Box(0, 2, 1, 1), true},
                                           ValidCase{Box(3, 2, 0, 1), false}, ValidCase{Box(0, 2, 0, -1), false},
                                           ValidCase{Box(0, -DBL_MAX, 0, 1), false},
                                           ValidCase{Box(DBL_MAX, 1, 0, 1), false},
                                           ValidCase{Box(-5, 5, -1, 1), true}));

// The kind of curve depends on the shape of the box: 2 by 1 gives a rectangle, while a box flat in
// y gives the segment from (0, 1) to (2, 1). The returned curve belongs to the caller, hence the
// unique_ptr.
TEST(Extent2d, CurveIsARectangleOrASegment) {
  std::unique_ptr<GE3D::Curve2d> rect(Box(0, 2, 0, 1).CreateCurve2d());
  EXPECT_EQ(rect->GetType(), GE3D::TypeRect2d);
  std::unique_ptr<GE3D::Curve2d> line(Box(0, 2, 1, 1).CreateCurve2d());
  // Has to stop the test on a mismatch, because the static_cast below does no check of its own.
  ASSERT_EQ(line->GetType(), GE3D::TypeLine2d);
  const auto* segment = static_cast<const GE3D::Line2d*>(line.get());
  // For a 2D point the last number is the tolerance, not a z value.
  ExpectPt(segment->m_pt1, 0, 1, 0);
  ExpectPt(segment->m_pt2, 2, 1, 0);
  // A one-point box is valid but would give a segment with equal ends, so the failure comes from
  // the segment's own check. An empty box is stopped earlier by IsValid().
  EXPECT_EQ(AssertExpression([] { Box(1, 1, 1, 1).CreateCurve2d(); }), "SanityCheck(pt1, pt2)");
  EXPECT_EQ(AssertExpression([] { Extent2d().CreateCurve2d(); }), "IsValid()");
}

TEST(Extent2d, RectangleAndBoxPoints) {
  const std::unique_ptr<GE3D::Rect2d> rect(Box(0, 4, 1, 3).CreateRect2d());
  // The centre is the middle of the bounds: (0 + 4) / 2 = 2 and (1 + 3) / 2 = 2.
  ExpectPt(rect->m_center, 2, 2, 0);
  EXPECT_EQ(rect->GetWidth(), 4);
  EXPECT_EQ(rect->GetHeight(), 2);
  EXPECT_EQ(rect->m_angle, 0);
  // Points run counter-clockwise from the corner with both minima; callers that index them depend
  // on this order.
  const auto pts = Box(0, 4, 1, 3).GetBoxPts();
  ASSERT_EQ(pts.size(), 4u);
  ExpectPt(pts[0], 0, 1, 0);
  ExpectPt(pts[1], 4, 1, 0);
  ExpectPt(pts[2], 4, 3, 0);
  ExpectPt(pts[3], 0, 3, 0);
  // A box without height has no rectangle and there is no fallback to a segment as in
  // CreateCurve2d. GetBoxPts fails with the same check, so it refuses flat boxes too.
  EXPECT_EQ(AssertExpression([] { Box(0, 4, 1, 1).CreateRect2d(); }), "Rect2d::SanityCheck(p1, p2)");
  EXPECT_EQ(AssertExpression([] { Box(0, 4, 1, 1).GetBoxPts(); }), "Rect2d::SanityCheck(p1, p2)");
  // An empty box has no rectangle (its size would be infinite).
  EXPECT_EQ(AssertExpression([] { Extent2d().CreateRect2d(); }), "IsValid()");
}

struct OverlapCase {
  // Becomes the suffix of the test's name, so it must be unique in this list and hold only
  // letters, digits and underscores.
  const char* name;
  Extent2d a;
  Extent2d b;
  bool expected;
};

class Extent2dOverlap : public ::testing::TestWithParam<OverlapCase> {};

// Both call orders are tried, since the flat and one-point cases could take a different path
// depending on which box is the receiver.
TEST_P(Extent2dOverlap, IsSymmetric) {
  const OverlapCase& c = GetParam();
  EXPECT_EQ(c.a.IsOverlap(c.b), c.expected);
  EXPECT_EQ(c.b.IsOverlap(c.a), c.expected);
}

// Borders belong to the box, so sharing an edge or just a corner is an overlap, while a gap of
// 0.001 is not. In plusSign neither box holds a corner of the other, so a test that looked at
// corners alone would miss it. The flat cases show that a box without height still crosses
// another, even when both are flat.
INSTANTIATE_TEST_SUITE_P(Cases, Extent2dOverlap,
                         ::testing::Values(OverlapCase{"crossing", Box(0, 2, 0, 2), Box(1, 3, 1, 3), true},
                                           OverlapCase{"touchingEdge", Box(0, 1, 0, 1), Box(1, 2, 0, 1), true},
                                           OverlapCase{"touchingCorner", Box(0, 1, 0, 1), Box(1, 2, 1, 2), true},
                                           OverlapCase{"inside", Box(0, 10, 0, 10), Box(2, 3, 2, 3), true},
                                           OverlapCase{"plusSign", Box(0, 10, 4, 6), Box(4, 6, 0, 10), true},
                                           OverlapCase{"apart", Box(0, 1, 0, 1), Box(1.001, 2, 0, 1), false},
                                           OverlapCase{"flatCrossingBox", Box(-1, 3, 0.5, 0.5), Box(0, 2, 0, 1), true},
                                           OverlapCase{"flatApart", Box(-1, 3, 2, 2), Box(0, 2, 0, 1), false},
                                           OverlapCase{"flatCrossingFlat", Box(-1, 1, 0, 0), Box(0, 0, -1, 1), true},
                                           // A box that is a single point has no curve; it is still tested as a point.
                                           OverlapCase{"pointInside", Box(0.5, 0.5, 0.5, 0.5), Box(0, 1, 0, 1), true},
                                           OverlapCase{"pointOutside", Box(5, 5, 5, 5), Box(0, 1, 0, 1), false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Extent2d, OverlapNeedsValidBoxes) {
  // The text tells which side was invalid: "IsValid()" stands for the receiver and
  // "other.IsValid()" for the argument.
  EXPECT_EQ(AssertExpression([] { Extent2d().IsOverlap(Box(0, 1, 0, 1)); }), "IsValid()");
  EXPECT_EQ(AssertExpression([] { Box(0, 1, 0, 1).IsOverlap(Extent2d()); }), "other.IsValid()");
}

TEST(Extent2d, EmergeScalesAboutTheCentre) {
  Extent2d e = Box(0, 2, 0, 4);
  // The ratio multiplies the size and keeps the centre. In x the centre is 1 and the half width
  // grows from 1 to 2, giving -1 to 3; in y the centre is 2 and the half height grows from 2 to 4,
  // giving -2 to 6.
  e.Emerge(2);
  EXPECT_EQ(e.m_minX, -1);
  EXPECT_EQ(e.m_maxX, 3);
  EXPECT_EQ(e.m_minY, -2);
  EXPECT_EQ(e.m_maxY, 6);
  // Emerge changes the box in place, so the second ratio needs a fresh one.
  e = Box(0, 2, 0, 4);
  e.Emerge(0.5);
  EXPECT_EQ(e.m_minX, 0.5);
  EXPECT_EQ(e.m_maxX, 1.5);
  EXPECT_EQ(e.m_minY, 1);
  EXPECT_EQ(e.m_maxY, 3);
  // A ratio of zero would collapse the box to its centre and is refused.
  EXPECT_EQ(AssertExpression([&] { e.Emerge(0); }), "ratio > 0.0");
}

TEST(Extent3d, BoxPointsMatchTheCorners) {
  const Extent3d e(std::vector<Point3d>{Point3d(1, 2, 3), Point3d(4, 6, 5)});
  const auto corners = e.GetCornerPts();
  const auto box = e.GetBoxPts();
  ASSERT_EQ(corners.size(), 8u);
  ASSERT_EQ(box.size(), 8u);
  // Four corners at the lower z come first, then four at the upper z. Index 2 lies diagonally
  // opposite index 0 on the lower face, and index 7 is (min x, max y) on the upper one.
  ExpectPt(corners[0], 1, 2, 3, 0);
  ExpectPt(corners[2], 4, 6, 3, 0);
  ExpectPt(corners[4], 1, 2, 5, 0);
  ExpectPt(corners[7], 1, 6, 5, 0);
  for (std::size_t i = 0; i < 8; ++i) ExpectPt(box[i], corners[i].x, corners[i].y, corners[i].z);
  // A box of one point has eight equal box points.
  Extent3d point;
  point.Add(Point3d(1, 1, 1));
  for (const Point3d& pt : point.GetBoxPts()) ExpectPt(pt, 1, 1, 1);
  // An empty 3D box is stopped by the rectangle check on its width and height, not by IsValid().
  // That check lets zero sizes through, as the one-point box above shows.
  EXPECT_EQ(AssertExpression([] { Extent3d().GetBoxPts(); }),
            "Rect2d::SanityCheck(Point2d::kOrigin, 0.0, GetWidth(), GetHeight())");
}

// Turning the unit square by 45 degrees sends its corners to (0, 0), (h, h), (-h, h) and (0, 2h),
// with h the square root of 0.5. Moving only the stored minimum and maximum would give a box
// without width, so all the corners have to count.
TEST(Extent3d, TransformedBoxEnclosesTheTurnedCube) {
  Extent3d cube(std::vector<Point3d>{Point3d(0, 0, 0), Point3d(1, 1, 1)});
  GE3D::Vector3d x = GE3D::Vector3d::kXAxis;
  GE3D::Vector3d y = GE3D::Vector3d::kYAxis;
  x.rotateBy(GE3D::kPi / 4, GE3D::Vector3d::kZAxis);
  y.rotateBy(GE3D::kPi / 4, GE3D::Vector3d::kZAxis);
  GE3D::Matrix3d m;
  m.setCoordSystem(Point3d::kOrigin, x, y, GE3D::Vector3d::kZAxis);
  cube.transformBy(m);
  const double h = std::sqrt(0.5);
  EXPECT_NEAR(cube.m_minX, -h, 1e-12);
  EXPECT_NEAR(cube.m_maxX, h, 1e-12);
  EXPECT_NEAR(cube.m_minY, 0, 1e-12);
  EXPECT_NEAR(cube.m_maxY, std::sqrt(2.0), 1e-12);
  EXPECT_EQ(cube.m_minZ, 0);
  EXPECT_EQ(cube.m_maxZ, 1);
  GE3D::Matrix3d scaled;
  // Stretches the y axis to length 3. A placement needs unit axes, so the box refuses the matrix.
  scaled.entry[1][1] = 3;
  EXPECT_EQ(AssertExpression([&] { cube.transformBy(scaled); }), "LocalPlacement3d::SanityCheck(mat3d)");
}

TEST(BoundingSphere, CentreOfTheBoxAndFarthestPoint) {
  GE3D::BoundingSphere s1({Point3d(0, 0, 0), Point3d(2, 0, 0)});
  ExpectPt(s1.m_pt, 1, 0, 0, 0);
  EXPECT_EQ(s1.m_rad, 1);
  // The box of these points runs from (0, 0) to (2, 2), so the centre is (1, 1), which is none of
  // the given points, and the radius is the distance to the farthest of them.
  GE3D::BoundingSphere s2({Point3d(0, 0, 0), Point3d(2, 0, 0), Point3d(0, 2, 0)});
  ExpectPt(s2.m_pt, 1, 1, 0, 0);
  EXPECT_DOUBLE_EQ(s2.m_rad, std::sqrt(2.0));
  EXPECT_EQ(AssertExpression([] { GE3D::BoundingSphere s(std::vector<Point3d>{}); }), "pts.size() > 0");
  // A default sphere has the largest finite radius, not zero.
  const GE3D::BoundingSphere d;
  EXPECT_EQ(d.m_rad, DBL_MAX);
}

TEST(Tetra3d, NormalAndCollinearityCheck) {
  // The last argument turns on the collinearity check. The normal follows the order of the points
  // by the right-hand rule, so x towards y gives +z.
  const GE3D::Tetra3d t(Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(0, 1, 0), true);
  const GE3D::UnitVector3d n = t.GetNormal();
  ExpectPt(Point3d(n.x, n.y, n.z), 0, 0, 1, 0);
  // The text "(none)" means that no assertion failed: with the flag off, three points in a row are
  // accepted.
  EXPECT_EQ(AssertExpression([] { GE3D::Tetra3d c(Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(2, 0, 0), false); }),
            "(none)");
  EXPECT_EQ(AssertExpression([] { GE3D::Tetra3d c(Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(2, 0, 0), true); }),
            "SanityCheck(pt1, pt2, pt3)");
  const GE3D::Tetra3d flat(Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(2, 0, 0), false);
  // The edges of a collinear triangle have a zero cross product, which cannot be normalised, so a
  // triangle built without the check fails only here.
  EXPECT_EQ(AssertExpression([&] { flat.GetNormal(); }), "!IsNan()");
}

TEST(Tetra3d, DumpArchiveAndPropertySet) {
  GE3D::Tetra3d t(Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(0, 1, 0.5), false);
  EXPECT_EQ(GE3DTEST::MaskIds(GE3DTEST::Narrow(t.Debug())),
            "Tetra3d[N] start\n    0.0000,0.0000,0.0000\n    1.0000,0.0000,0.0000\n    0.0000,1.0000,0.5000\n");
  const GE3D::Tetra3d loaded = GE3DTEST::LoadValue<GE3D::Tetra3d>(GE3DTEST::Store(t));
  ExpectPt(loaded.p3, 0, 1, 0.5, 0);
  const std::unique_ptr<PSET::PropertySet> set(t.GetPset());
  // Must hold before m_props[2] is read and cast below.
  ASSERT_EQ(set->m_props.size(), 3u);
  const auto* p3 = static_cast<const PSET::PropertySet*>(set->m_props[2]);
  EXPECT_EQ(GE3DTEST::ChildNames(*p3), (std::vector<std::string>{"x", "y", "z"}));
  EXPECT_EQ(t.GetType(), 22);
  GE3D::Tetra2d t2(Point2d(1, 2), Point2d(3, 4), Point2d(5, 6));
  const GE3D::Tetra2d loaded2 = GE3DTEST::LoadValue<GE3D::Tetra2d>(GE3DTEST::Store(t2));
  ExpectPt(loaded2.p2, 3, 4, 0);
  EXPECT_EQ(t2.GetType(), 21);
}

TEST(Extent, DumpsArchivesAndPropertySets) {
  GE3D::Extent1d e1;
  e1.Add(-1);
  e1.Add(2);
  EXPECT_TRUE(e1.IsValid());
  EXPECT_EQ(GE3DTEST::MaskIds(GE3DTEST::Narrow(e1.Debug())),
            "Extent1d[N] start\n    m_min=-1.000000, m_maxX=2.000000\n");
  // Four bytes precede the two 8-byte doubles, 20 in all.
  EXPECT_EQ(GE3DTEST::Store(e1).size(), 4u + 16);  // both bounds
  Extent2d e2 = Box(0, 1, 2, 3);
  EXPECT_EQ(GE3DTEST::MaskIds(GE3DTEST::Narrow(e2.Debug())),
            "Extent2d[N] start\n    m_min=0.000000, m_maxX=1.000000, m_minY=2.000000, m_maxY=3.000000\n");
  const Extent2d loaded2 = GE3DTEST::LoadValue<Extent2d>(GE3DTEST::Store(e2));
  EXPECT_EQ(loaded2.m_maxY, 3);
  Extent3d e3(std::vector<Point3d>{Point3d(0, 1, 2), Point3d(3, 4, 5)});
  EXPECT_EQ(GE3DTEST::MaskIds(GE3DTEST::Narrow(e3.Debug())),
            "Extent3d[N] start\n    m_minX=0.000000, m_maxX=3.000000, m_minY=1.000000, m_maxY=4.000000, "
            "m_minZ=2.000000, m_maxZ=5.000000,\n");
  const Extent3d loaded3 = GE3DTEST::LoadValue<Extent3d>(GE3DTEST::Store(e3));
  EXPECT_EQ(loaded3.m_maxZ, 5);
  const std::unique_ptr<PSET::PropertySet> set(e3.GetPset());
  // Order matters as well as the names: minimum before maximum, axis by axis.
  EXPECT_EQ(GE3DTEST::ChildNames(*set), (std::vector<std::string>{"minX", "maxX", "minY", "maxY", "minZ", "maxZ"}));
  GE3D::BoundingSphere s({Point3d(0, 0, 0), Point3d(2, 0, 0)});
  EXPECT_EQ(GE3DTEST::MaskIds(GE3DTEST::Narrow(s.Debug())),
            "BoundingSphere[N] start\n    m_pt.x=1.000000, m_pt.y=0.000000, m_pt.z=0.000000, m_rad=1.000000\n");
  const std::unique_ptr<PSET::PropertySet> sphereSet(s.GetPset());
  ASSERT_EQ(sphereSet->m_props.size(), 2u);
  EXPECT_EQ(GE3DTEST::Narrow(sphereSet->m_props[1]->GetName()), "rad");
  EXPECT_EQ(s.GetType(), 41);
}

}  // namespace
