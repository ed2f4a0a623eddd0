// The space segment and ray: parameters, feet, the intersection tables built so far, distances to rays,
// splitting, transformation, dump, archive and property sets.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "Lib3d/Ge3d/Line3d.h"
#include "Lib3d/Ge3d/Ray3d.h"
#include "TestCurve3d.h"
#include "ValueTestSupport.h"

namespace {

using GE3D::Curve3d;
using GE3D::Line3d;
using GE3D::NEARFAR_FAR;
using GE3D::NEARFAR_NEAR;
using GE3D::Point3d;
using GE3D::Ray3d;
using GE3D::UnitVector3d;
using GE3DTEST::AssertExpression;
using GE3DTEST::ExpectPt;

// The segment and the ray below lie on the same line and share their origin. Where their results
// differ for one partner, the cause is the segment's limited length.
const Line3d kSegment(Point3d(0, 0, 0), Point3d(10, 0, 0));
const Ray3d kRay(Point3d(0, 0, 0), UnitVector3d(1, 0, 0));

TEST(Line3d, ParametersAndEvaluation) {
  EXPECT_EQ(kSegment.GetType(), 37);
  // The points lie 5e-9 apart, too close to form a segment, so the constructor itself refuses
  // them.
  EXPECT_EQ(AssertExpression([] { Line3d l(Point3d(1, 1, 1), Point3d(1, 1, 1 + 5e-9)); }), "SanityCheck(pt1, pt2)");
  ExpectPt(kSegment.GetPtByParam(4), 4, 0, 0);
  // A point behind the start gets a negative parameter instead of a refusal, although evaluating
  // at such a parameter is refused below.
  EXPECT_EQ(kSegment.GetParamByPt(Point3d(-2, 0, 0)), -2);
  // For a point off the line the result is its distance from the start, not its projection: (3, 4,
  // 0) gives 5, where the foot would give 3.
  EXPECT_EQ(kSegment.GetParamByPt(Point3d(3, 4, 0)), 5);
  EXPECT_EQ(kSegment.GetLengthByPt(Point3d(3, 0, 0)), 3);
  EXPECT_EQ(kSegment.GetLength(), 10);
  EXPECT_EQ(kSegment.GetParamByLength(3), 3);
  EXPECT_EQ(kSegment.GetCurvature(3), 0);
  EXPECT_EQ(AssertExpression([] { kSegment.GetPtByParam(10.1); }), "IsContainParam(param, BORDER_INCLUDE)");
  EXPECT_EQ(AssertExpression([] { kSegment.FirstDerivative(-1); }), "IsContainParam(t, BORDER_INCLUDE)");
  const UnitVector3d normal = kSegment.GetNormalByParam(1);
  // In space a line has no unique normal, so the test asks just for a right angle to the direction
  // and leaves the choice open.
  EXPECT_NEAR(normal.dotProduct(UnitVector3d(1, 0, 0)), 0, 1e-15);
  EXPECT_FALSE(kSegment.IsClosed());
  EXPECT_FALSE(kSegment.IsPeriodic());
}

TEST(Line3d, FeetDistancesAndPoints) {
  // The list starts with a marker point, to tell a list that was left alone from one that was
  // cleared.
  std::vector<Point3d> perps = {Point3d(7, 7, 7)};
  kSegment.GetPerpPt(Point3d(12, 5, 0), perps);
  ASSERT_EQ(perps.size(), 1u);  // no foot: left as it was
  ExpectPt(perps[0], 7, 7, 7);
  // Without a foot the nearest end decides: from (10, 0, 0) the point is 2 along and 5 across, so
  // the distance is the root of 4 + 25.
  EXPECT_DOUBLE_EQ(kSegment.GetDistanceTo(Point3d(12, 5, 0)), std::sqrt(29.0));
  // The foot lies 1e-10 past the end, which is within tolerance. It replaces the marker and keeps
  // its own x instead of being pulled back to 10.
  kSegment.GetPerpPt(Point3d(10.0000000001, 1, 0), perps);
  ASSERT_EQ(perps.size(), 1u);
  EXPECT_EQ(perps[0].x, 10.0000000001);
  EXPECT_EQ(kSegment.GetDistanceTo(Point3d(4, 0, 3)), 3);
  EXPECT_EQ(kSegment.GetVectorizedPt().size(), 2u);
  // The parameters passed in have no effect on a straight curve; its two ends already describe it.
  EXPECT_EQ(kSegment.GetVectorizedPt({1, 2, 3}).size(), 2u);
  EXPECT_EQ(kSegment.GetTanBySegments().size(), 2u);
  kSegment.GetMidPt(perps);
  ExpectPt(perps[0], 5, 0, 0);
  EXPECT_TRUE(kSegment.IsContainLine3d(Line3d(Point3d(1, 0, 0), Point3d(10, 0, 0))));
  // Containment needs both ends of the other segment to be inside: reaching the common end x = 10
  // is allowed, x = 11 is not.
  EXPECT_FALSE(kSegment.IsContainLine3d(Line3d(Point3d(1, 0, 0), Point3d(11, 0, 0))));
}

// One partner is tested against two targets, so a row carries two expected lists, and they differ
// where a hit falls outside 0 to 10.
struct IntCase {
  const char* name;
  std::function<Curve3d*()> make;
  std::vector<Point3d> segmentExpected;  // the segment (0,0,0)-(10,0,0) with the other curve
  std::vector<Point3d> rayExpected;      // the ray from the origin along +x with the other curve
};

class Line3dIntPt : public ::testing::TestWithParam<IntCase> {};

// The ASSERT leaves only this helper, not the calling test, so after a wrong count for the segment
// the ray is still checked. The name in the message then tells which row failed.
void ExpectPts(const std::vector<Point3d>& pts, const std::vector<Point3d>& expected, const char* name) {
  ASSERT_EQ(pts.size(), expected.size()) << name;
  for (std::size_t i = 0; i < pts.size(); ++i) ExpectPt(pts[i], expected[i].x, expected[i].y, expected[i].z);
}

TEST_P(Line3dIntPt, SegmentAndRayRows) {
  const std::unique_ptr<Curve3d> other(GetParam().make());
  // The marker must be gone afterwards even in rows that expect nothing, which shows that GetIntPt
  // clears the list first. It is set again before the ray's turn for the same reason.
  std::vector<Point3d> pts = {Point3d(9, 9, 9)};
  kSegment.GetIntPt(other.get(), pts);
  ExpectPts(pts, GetParam().segmentExpected, GetParam().name);
  pts = {Point3d(9, 9, 9)};
  kRay.GetIntPt(other.get(), pts);
  ExpectPts(pts, GetParam().rayExpected, GetParam().name);
}

// The ray is treated as a whole line, so segmentBehindTheRay still gives (-3, 0, 0) for it and
// nothing for the segment. The partner segment keeps its own limits: from y = 1 to y = 3 it never
// reaches the axis and both lists are empty. Skew partners pass at a distance of 1 and overlapping
// ones are parallel, so neither gives a point.
INSTANTIATE_TEST_SUITE_P(
    Rows, Line3dIntPt,
    ::testing::Values(
        IntCase{"segmentCrossingInBoth", [] { return new Line3d(Point3d(4, -1, 0), Point3d(4, 1, 0)); },
                {Point3d(4, 0, 0)}, {Point3d(4, 0, 0)}},
        IntCase{"segmentCrossingBeyondTheEnd", [] { return new Line3d(Point3d(12, -1, 0), Point3d(12, 1, 0)); },
                {}, {Point3d(12, 0, 0)}},
        IntCase{"segmentBehindTheRay", [] { return new Line3d(Point3d(-3, -1, 0), Point3d(-3, 1, 0)); }, {},
                {Point3d(-3, 0, 0)}},
        IntCase{"segmentShortOfTheLine", [] { return new Line3d(Point3d(4, 1, 0), Point3d(4, 3, 0)); }, {}, {}},
        IntCase{"segmentSkew", [] { return new Line3d(Point3d(4, -1, 1), Point3d(4, 1, 1)); }, {}, {}},
        IntCase{"segmentParallelOverlapping", [] { return new Line3d(Point3d(2, 0, 0), Point3d(20, 0, 0)); }, {},
                {}},
        IntCase{"rayCrossing", [] { return new Ray3d(Point3d(3, 0, 5), UnitVector3d(0, 0, 1)); },
                {Point3d(3, 0, 0)}, {Point3d(3, 0, 0)}},
        IntCase{"raySkew", [] { return new Ray3d(Point3d(3, 1, 5), UnitVector3d(0, 0, 1)); }, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Line3d, IntersectionWithItselfOrAnUnknownClassFails) {
  std::vector<Point3d> pts;
  EXPECT_EQ(AssertExpression([&] { kSegment.GetIntPt(&kSegment, pts); }), "this != ptrOther");
  EXPECT_EQ(AssertExpression([&] { kRay.GetIntPt(&kRay, pts); }), "this != ptrOther");
  // The refusal depends on the class of the partner, not on its position: neither the segment nor
  // the ray has a branch for this test curve.
  const GE3DTEST::TestLine3d unknown(Point3d(0, 0, 0), GE3D::Vector3d(0, 1, 0));
  EXPECT_EQ(AssertExpression([&] { kSegment.GetIntPt(&unknown, pts); }), "FALSE");
  EXPECT_EQ(AssertExpression([&] { kRay.GetIntPt(&unknown, pts); }), "FALSE");
}

TEST(Line3d, DistanceToRay) {
  // On a crossing even the far selector gives 0, not the distance of the farther end.
  EXPECT_EQ(kSegment.GetDistanceToRay(Ray3d(Point3d(3, 0, 5), UnitVector3d(0, 0, 1)), NEARFAR_FAR), 0);
  // The direction is opposite to the segment's, which must not matter: both ends lie at the root
  // of 9 + 16 from the line.
  const Ray3d parallel(Point3d(0, 3, 4), UnitVector3d(-1, 0, 0));
  EXPECT_DOUBLE_EQ(kSegment.GetDistanceToRay(parallel, NEARFAR_NEAR), 5);
  EXPECT_DOUBLE_EQ(kSegment.GetDistanceToRay(parallel, NEARFAR_FAR), 5);
  const Ray3d away(Point3d(12, 0, 0), UnitVector3d(0, 0, 1));  // the ends lie 12 and 2 from it
  EXPECT_DOUBLE_EQ(kSegment.GetDistanceToRay(away, NEARFAR_NEAR), 2);
  EXPECT_DOUBLE_EQ(kSegment.GetDistanceToRay(away, NEARFAR_FAR), 12);
}

TEST(Line3d, SplitSubCurveAndTransform) {
  // Split hands over ownership of the pieces, so they go into unique_ptrs once their number is
  // known to be two.
  const std::vector<Curve3d*> pieces = kSegment.Split(4);
  ASSERT_EQ(pieces.size(), 2u);
  const std::unique_ptr<Curve3d> first(pieces[0]);
  const std::unique_ptr<Curve3d> second(pieces[1]);
  EXPECT_DOUBLE_EQ(first->GetLength(), 4);
  EXPECT_DOUBLE_EQ(second->GetLength(), 6);
  // Splitting at either end must return the whole segment once. The pieces are deleted by hand
  // here because the list holds raw pointers.
  for (const double end : {0.0, 10.0}) {
    const std::vector<Curve3d*> whole = kSegment.Split(end);
    EXPECT_EQ(whole.size(), 1u);
    for (Curve3d* c : whole) delete c;
  }
  // The domain runs from 5 down to 2 with its sense off, and the sub-curve follows it: it starts
  // at x = 5 and ends at x = 2.
  const std::unique_ptr<Line3d> part(kSegment.CreateSubCurve(GE3D::ParamDomain(5, 2, false)));
  ExpectPt(part->m_pt1, 5, 0, 0);
  ExpectPt(part->m_pt2, 2, 0, 0);
  GE3D::Matrix3d move;
  // Setting the origin alone makes a pure shift, since a new matrix leaves directions as they are.
  move.setOrigin(Point3d(1, 2, 3));
  Line3d moved = kSegment;
  moved.transformBy(move);
  ExpectPt(moved.m_pt2, 11, 2, 3);
  GE3D::Matrix3d scale;
  // Stretching one axis would change lengths, so the matrix is not a valid placement and the
  // transformation is refused.
  scale.entry[0][0] = 2;
  EXPECT_EQ(AssertExpression([&] { moved.transformBy(scale); }), "LocalPlacement3d::SanityCheck(mat3d)");
  const GE3D::Extent3d box = moved.GetExtent();
  // The refused scaling left no trace: the box still ends at 11, where a doubled x would give 22.
  EXPECT_EQ(box.m_maxX, 11);
  EXPECT_EQ(box.m_minZ, 3);
  Line3d reversed = kSegment;
  reversed.Reverse();
  // Equality includes the direction, so a segment with its ends swapped differs from the original,
  // while a copy of the swapped one is equal to it.
  EXPECT_FALSE(reversed.isEqualTo(&kSegment));
  EXPECT_TRUE(reversed.isEqualTo(std::unique_ptr<Line3d>(reversed.Copy()).get()));
}

TEST(Line3d, DumpArchiveAndPropertySet) {
  const Line3d line(Point3d(0, 0, 0), Point3d(1, 2, 3));
  // MaskIds puts N in place of the identifier in the brackets, so the text can be compared as a
  // whole.
  EXPECT_EQ(GE3DTEST::MaskIds(GE3DTEST::Narrow(line.Debug())),
            "Line3d[N] start\n    0.0000,0.0000,0.0000,1.0000,2.0000,3.0000\n");
  Line3d stored = line;
  const Line3d loaded = GE3DTEST::LoadValue<Line3d>(GE3DTEST::Store(stored));
  EXPECT_TRUE(loaded.isEqualTo(&line));
  const std::unique_ptr<PSET::PropertySet> set(line.GetPset());
  // The set has an entry for the base class in front of the two others, so adding a field to the
  // segment changes this count.
  ASSERT_EQ(set->m_props.size(), 3u);
  EXPECT_EQ(set->m_props[0]->GetName(), GE3D::GetPsetName<GE3D::LinearEnt3d>());
  const std::unique_ptr<Ray3d> ray(line.ToRay3d());
  // The ray's direction has length 1, so its parameter is a distance. The second end lies at the
  // root of 1 + 4 + 9 from the first.
  ExpectPt(ray->GetPtByParam(std::sqrt(14.0)), 1, 2, 3);
}

TEST(Ray3d, WholeLineAndUnsupportedOperations) {
  EXPECT_EQ(kRay.GetType(), 38);
  // The ray extends behind its origin as well, so negative parameters are valid.
  ExpectPt(kRay.GetPtByParam(-5), -5, 0, 0);
  EXPECT_EQ(kRay.GetParamByPt(Point3d(-5, 0, 0)), -5);
  // A ray refuses a point off its line, unlike the segment, which answers with a distance.
  EXPECT_EQ(AssertExpression([] { kRay.GetParamByPt(Point3d(1, 1, 0)); }), "IsOn(pt)");
  std::vector<Point3d> pts;
  kRay.GetEndPt(pts);
  // The ray is bounded by two large finite parameters instead of infinity. That is why 1e13 is out
  // of range further down.
  ExpectPt(pts[0], -999999999999.0, 0, 0);
  ExpectPt(pts[1], 999999999999.0, 0, 0);
  EXPECT_EQ(kRay.GetVectorizedPt().size(), 2u);
  kRay.GetPerpPt(Point3d(-4, 3, 0), pts);
  // The list still held the two end points; a found foot replaces them.
  ASSERT_EQ(pts.size(), 1u);
  ExpectPt(pts[0], -4, 0, 0);
  EXPECT_EQ(kRay.GetDistanceTo(Point3d(-4, 3, 4)), 5);
  // Length, extent and splitting have no useful meaning for a line without real ends, and they
  // fail outright instead of returning the large bounds.
  EXPECT_EQ(AssertExpression([] { kRay.GetLength(); }), "FALSE");
  EXPECT_EQ(AssertExpression([] { kRay.GetExtent(); }), "FALSE");
  EXPECT_EQ(AssertExpression([] { kRay.Split(1); }), "FALSE");
  EXPECT_EQ(AssertExpression([] { kRay.GetTanByParam(1e13); }), "IsContainParam(t, BORDER_INCLUDE)");
  EXPECT_EQ(AssertExpression([] { kRay.GetNormalByParam(1e13); }), "IsContainParam(param, BORDER_INCLUDE)");
  // Cutting a piece out of the ray gives a segment, and the domain may begin behind the ray's
  // origin.
  const std::unique_ptr<Line3d> part(kRay.CreateSubCurve(GE3D::ParamDomain(-2, 3, true)));
  ExpectPt(part->m_pt1, -2, 0, 0);
}

TEST(Ray3d, EqualityWithinThePointTolerance) {
  Ray3d turned = kRay;
  // Writing the field directly avoids the normalising done by the constructor, so the deviation
  // stays exactly 5e-9.
  turned.m_dir.y = 5e-9;  // as read from an archive: not normalised again
  EXPECT_TRUE(kRay.isEqualTo(&turned));
  Ray3d reversed = kRay;
  // The reversed ray covers the same points, yet it compares as different because the direction
  // counts.
  reversed.Reverse();
  EXPECT_FALSE(kRay.isEqualTo(&reversed));
  EXPECT_FALSE(kRay.isEqualTo(&kSegment));
}

struct SkewCase {
  const char* name;
  Ray3d other;
  double dist;
};

class Ray3dDistanceToRay : public ::testing::TestWithParam<SkewCase> {};

TEST_P(Ray3dDistanceToRay, DistanceBetweenTheLines) {
  const Ray3d tilted(Point3d(1, 2, 3), UnitVector3d(1, 1, 1));
  EXPECT_NEAR(kRay.GetDistanceToRay(GetParam().other, NEARFAR_NEAR), GetParam().dist, 1e-12) << GetParam().name;
  // The same pair turned and moved keeps its distance.
  GE3D::Matrix3d place;
  // The axes are exchanged in a cycle, x to y, y to z and z to x. This is a true rotation without
  // a mirror, so the distances must stay the same.
  place.setCoordSystem(Point3d(5, -1, 2), GE3D::Vector3d(0, 1, 0), GE3D::Vector3d(0, 0, 1), GE3D::Vector3d(1, 0, 0));
  Ray3d a = kRay;
  Ray3d b = GetParam().other;
  a.transformBy(place);
  b.transformBy(place);
  EXPECT_NEAR(a.GetDistanceToRay(b, NEARFAR_NEAR), GetParam().dist, 1e-12) << GetParam().name;
  // Measuring a ray against itself is allowed, unlike intersecting it with itself, and gives 0.
  // The slanted direction makes rounding possible, hence the tolerance.
  EXPECT_NEAR(tilted.GetDistanceToRay(tilted, NEARFAR_NEAR), 0, 1e-12);
}

// The lines count as endless in both directions. For skewBehind the common normal is (0, -1, 1)
// divided by the root of 2; the point (-7, 4, -2) gives -6 over that root, in size the root of 18.
// The parallel rows have no single common normal and need the distance from a point to a line: 3
// and 4 give 5.
INSTANTIATE_TEST_SUITE_P(Cases, Ray3dDistanceToRay,
                         ::testing::Values(SkewCase{"skew", Ray3d(Point3d(7, 0, 3), UnitVector3d(0, 1, 0)), 3},
                                           SkewCase{"skewBehind", Ray3d(Point3d(-7, 4, -2), UnitVector3d(0, 1, 1)),
                                                    std::sqrt(18.0)},
                                           SkewCase{"parallel", Ray3d(Point3d(7, 3, 4), UnitVector3d(1, 0, 0)), 5},
                                           SkewCase{"opposite", Ray3d(Point3d(7, 3, 4), UnitVector3d(-1, 0, 0)), 5},
                                           SkewCase{"crossing", Ray3d(Point3d(7, 3, 0), UnitVector3d(0, 1, 0)), 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Ray3d, DistanceToRayRefusesFar) {
  // Two endless lines have no meaningful farthest distance, so the far selector is refused here
  // although the segment accepts it.
  EXPECT_EQ(AssertExpression([] { kRay.GetDistanceToRay(kRay, NEARFAR_FAR); }), "nf == NEARFAR_NEAR");
}

TEST(Ray3d, TransformTurnsTheDirection) {
  GE3D::Matrix3d place;
  // The matrix is a quarter turn about z followed by a shift. The origin of the ray moves to (1,
  // 1, 1), while its direction turns from x to y and must not take up the shift.
  place.setCoordSystem(Point3d(1, 1, 1), GE3D::Vector3d(0, 1, 0), GE3D::Vector3d(-1, 0, 0), GE3D::Vector3d(0, 0, 1));
  Ray3d moved = kRay;
  moved.transformBy(place);
  ExpectPt(moved.m_pt, 1, 1, 1);
  ExpectPt(Point3d(moved.m_dir.x, moved.m_dir.y, moved.m_dir.z), 0, 1, 0);
  Ray3d stored = moved;
  const Ray3d loaded = GE3DTEST::LoadValue<Ray3d>(GE3DTEST::Store(stored));
  EXPECT_TRUE(loaded.isEqualTo(&moved));
  const std::unique_ptr<PSET::PropertySet> set(moved.GetPset());
  EXPECT_EQ(set->m_props.size(), 3u);
  // The ray adds no heading of its own: its dump is the point's text followed by the direction's.
  // Both sides are masked so that identifiers cannot make them differ.
  EXPECT_EQ(GE3DTEST::MaskIds(GE3DTEST::Narrow(moved.Debug())),
            GE3DTEST::MaskIds(GE3DTEST::Narrow(moved.m_pt.Debug() + moved.m_dir.Debug())));
}

}  // namespace
