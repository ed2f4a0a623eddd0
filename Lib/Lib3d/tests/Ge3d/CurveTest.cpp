// The curve base and the planar segment, circle and rectangle as far as the geometry core uses them:
// parameters, evaluation, feet, distances, containment, offsets, transformations, dumps, archives and
// property sets, and the shared list operations.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Lib3d/Ge3d/Angle.h"
#include "Lib3d/Ge3d/Circle2d.h"
#include "Lib3d/Ge3d/Line2d.h"
#include "Lib3d/Ge3d/Rect2d.h"
#include "Lib3d/Ge3d/StepData.h"
#include "ValueTestSupport.h"

namespace {

using GE3D::BORDER_EXCLUDE;
using GE3D::BORDER_INCLUDE;
using GE3D::Circle2d;
using GE3D::k2Pi;
using GE3D::kPi;
using GE3D::Line2d;
using GE3D::Point2d;
using GE3D::Rect2d;
using GE3DTEST::AssertExpression;
using GE3DTEST::ExpectPt;

// The first end is at the origin and the segment runs along x, so a parameter on it equals the x
// coordinate and most expected values can be read off directly. It is shared between tests; those
// that move or reverse a segment work on a copy.
const Line2d kSegment(Point2d(0, 0), Point2d(10, 0));

TEST(Line2d, EndsMustDiffer) {
  // Ends 5e-9 apart already count as the same point, so the constructor refuses them although
  // their coordinates differ.
  EXPECT_EQ(AssertExpression([] { Line2d l(Point2d(0, 0), Point2d(5e-9, 0)); }), "SanityCheck(pt1, pt2)");
  EXPECT_EQ(kSegment.GetType(), 23);
}

TEST(Line2d, ParameterIsTheArcLength) {
  const GE3D::ParamDomain d = kSegment.GetParamDomain();
  EXPECT_EQ(d.m_min, 0);
  EXPECT_EQ(d.m_max, 10);
  EXPECT_TRUE(d.m_bSense);
  ExpectPt(kSegment.GetPtByParam(2.5), 2.5, 0);
  // The direction is (3, 4) / 5, so 2.5 units from (1, 1) add 1.5 in x and 2 in y. A slanted
  // segment shows that the parameter is a length and not a fraction of the segment.
  ExpectPt(Line2d(Point2d(1, 1), Point2d(4, 5)).GetPtByParam(2.5), 2.5, 3);
  EXPECT_EQ(kSegment.GetParamByLength(7), 7);
  EXPECT_EQ(kSegment.GetParamByPt(Point2d(3, 4)), 5);  // the distance from the first end, not the projection
  // The point lies behind the first end, which turns the distance 5 into -5. The sign is what
  // tells the two sides of the start apart, since the distance alone is 5 for both points.
  EXPECT_EQ(kSegment.GetParamByPt(Point2d(-3, 4)), -5);
  EXPECT_EQ(kSegment.GetLengthByPt(Point2d(3, 4)), 5);
  EXPECT_EQ(kSegment.GetLength(), 10);
}

TEST(Line2d, ParameterMayPassTheEndByLessThanTheTolerance) {
  EXPECT_EQ(AssertExpression([] { kSegment.GetPtByParam(10 + 5e-10); }), "(none)");
  // The expected text is the failed condition as written in the called method, which is why it
  // says param here and t in the two checks below. Renaming that argument in the segment class
  // makes these comparisons fail.
  EXPECT_EQ(AssertExpression([] { kSegment.GetPtByParam(10 + 2e-8); }), "IsContainParam(param, BORDER_INCLUDE)");
  EXPECT_EQ(AssertExpression([] { kSegment.GetCurvature(-1); }), "IsContainParam(t, BORDER_INCLUDE)");
  EXPECT_EQ(AssertExpression([] { kSegment.FirstDerivative(11); }), "IsContainParam(t, BORDER_INCLUDE)");
}

TEST(Line2d, TangentNormalAndDerivatives) {
  const GE3D::UnitVector2d tan = kSegment.GetTanByParam(1);
  ExpectPt(Point2d(tan.x, tan.y), 1, 0);
  // The normal is the tangent turned a quarter turn counterclockwise, (1, 0) to (0, 1), so it
  // points to the left of the running direction. OffSet with true moves the segment to that same
  // side.
  const GE3D::UnitVector2d normal = kSegment.GetNormalByParam(1);
  ExpectPt(Point2d(normal.x, normal.y), 0, 1);
  EXPECT_EQ(kSegment.SecondDerivative(3).length(), 0);
  EXPECT_EQ(kSegment.GetCurvature(3), 0);
  // The segment's parameter list has its two ends only.
  const auto tans = kSegment.GetTanBySegments();
  ASSERT_EQ(tans.size(), 2u);
  EXPECT_EQ(tans[0].x, tans[1].x);
  EXPECT_TRUE(kSegment.GetTanByParams({}).empty());
  EXPECT_EQ(kSegment.GetNormalByParams({1, 2, 3}).size(), 3u);
}

TEST(Line2d, PointsEndsAndMiddle) {
  // Five parameters are passed but two points come back: a straight segment needs its ends alone,
  // so the requested parameters do not set the number of points.
  const auto pts = kSegment.GetVectorizedPt({1, 2, 3, 4, 5});
  ASSERT_EQ(pts.size(), 2u);
  ExpectPt(pts[1], 10, 0);
  // The list starts with a foreign point so that a call which leaves it alone can be told from one
  // which clears it. A segment has neither quadrant nor tangent points, and both calls keep the
  // entry.
  std::vector<Point2d> list = {Point2d(7, 7)};
  kSegment.GetQuadPt(list);
  kSegment.GetTanPt(Point2d(5, 5), list);
  ASSERT_EQ(list.size(), 1u);  // untouched
  // Here the old content is replaced: appending would give two entries. GetEndPt below does the
  // same, leaving two points and not three. Callers that collect points over several calls need a
  // separate list for each.
  kSegment.GetMidPt(list);
  ASSERT_EQ(list.size(), 1u);
  ExpectPt(list[0], 5, 0);
  kSegment.GetEndPt(list);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_FALSE(kSegment.IsClosed());
  // The point lies on the segment, yet the answer is false even with the border included, because
  // an open curve encloses nothing.
  EXPECT_FALSE(kSegment.IsContain(Point2d(5, 0), BORDER_INCLUDE));
}

TEST(Line2d, FeetAndDistances) {
  std::vector<Point2d> feet;
  kSegment.GetPerpPt(Point2d(4, 3), feet);
  ASSERT_EQ(feet.size(), 1u);
  ExpectPt(feet[0], 4, 0);
  // The foot would fall at x = 12, beyond the end at 10. The list still holds the foot of the
  // previous call, so an empty result also proves that it is cleared when nothing is found.
  kSegment.GetPerpPt(Point2d(12, 1), feet);
  EXPECT_TRUE(feet.empty());
  EXPECT_DOUBLE_EQ(kSegment.GetDistanceTo(Point2d(12, 1)), std::sqrt(5.0));  // to the nearer end
  EXPECT_EQ(kSegment.GetDistanceTo(Point2d(4, 3)), 3);
  EXPECT_TRUE(kSegment.IsOn(Point2d(10 + 5e-9, 0)));
  EXPECT_FALSE(kSegment.IsOn(Point2d(11, 0)));
}

TEST(Line2d, SubCurvesFollowTheSense) {
  const std::unique_ptr<Line2d> part(kSegment.CreateSubCurve(GE3D::ParamDomain(2, 5, true)));
  ExpectPt(part->m_pt1, 2, 0);
  ExpectPt(part->m_pt2, 5, 0);
  // With the sense false the interval is given from its start to its end, 5 to 2, and the new
  // segment starts at x = 5. The caller owns the returned curve.
  const std::unique_ptr<Line2d> reversed(kSegment.CreateSubCurve(GE3D::ParamDomain(5, 2, false)));
  ExpectPt(reversed->m_pt1, 5, 0);
  // The interval ends at 12, past the length of 10. The delete frees the result in case the
  // assertion does not fire.
  EXPECT_EQ(AssertExpression([] { delete kSegment.CreateSubCurve(GE3D::ParamDomain(5, 12, true)); }),
            "GetParamDomain().IsContain(paramInterval, BORDER_INCLUDE)");
}

TEST(Line2d, OffsetAndTransform) {
  Line2d left = kSegment;
  left.OffSet(1, true);
  ExpectPt(left.m_pt1, 0, 1);
  ExpectPt(left.m_pt2, 10, 1);
  Line2d right = kSegment;
  right.OffSet(1, false);
  ExpectPt(right.m_pt2, 10, -1);
  Line2d turned = kSegment;
  GE3D::Matrix2d m;
  m.setToRotation(kPi / 2);
  turned.transformBy(m);
  ExpectPt(turned.m_pt2, 0, 10);
  GE3D::Matrix2d scale;
  // Doubling x alone is not a rigid motion, and a planar placement accepts no such matrix. The
  // check has to come before either end is changed, which the comparison after it confirms.
  scale.entry[0][0] = 2;
  EXPECT_EQ(AssertExpression([&] { turned.transformBy(scale); }), "LocalPlacement2d::SanityCheck(mat2d)");
  ExpectPt(turned.m_pt2, 0, 10);  // unchanged
  turned.Reverse();
  ExpectPt(turned.m_pt1, 0, 10);
}

TEST(Line2d, EqualityExtentDumpArchiveAndPropertySet) {
  // Equality respects direction: the same two ends in the opposite order make a different segment.
  // The ends themselves are compared with a tolerance, so a shift of 5e-9 does not matter.
  Line2d reversed = kSegment;
  reversed.Reverse();
  EXPECT_FALSE(kSegment.isEqualTo(&reversed));
  const Line2d copy(Point2d(0, 5e-9), Point2d(10, 0));
  EXPECT_TRUE(kSegment.isEqualTo(&copy));
  EXPECT_FALSE(kSegment.isEqualTo(nullptr));
  const GE3D::Extent2d e = Line2d(Point2d(3, 1), Point2d(-1, 2)).GetExtent();
  EXPECT_EQ(e.m_minX, -1);
  EXPECT_EQ(e.m_maxY, 2);
  Line2d l(Point2d(0, 0), Point2d(1, 2));
  EXPECT_EQ(GE3DTEST::MaskIds(GE3DTEST::Narrow(l.Debug())), "Line2d[N] start\n    0.0000,0.0000,1.0000,2.0000\n");
  const auto bytes = GE3DTEST::Store(l);
  // In total 48 bytes: each end takes 4 and two doubles of 8, and the segment adds 8 of its own.
  // The fixed size reveals a change of the archive layout even when storing and loading still
  // agree with each other.
  EXPECT_EQ(bytes.size(), 4u + 4 + 2 * (4 + 16));
  const Line2d loaded = GE3DTEST::LoadValue<Line2d>(bytes);
  EXPECT_TRUE(loaded.isEqualTo(&l));
  const std::unique_ptr<PSET::PropertySet> set(l.GetPset());
  // The set of the curve base comes first, followed by one set for each end. The base contributes
  // a named but empty set, so the ends start at index 1.
  ASSERT_EQ(set->m_props.size(), 3u);
  EXPECT_EQ(set->m_props[0]->GetName(), GE3D::GetPsetName<GE3D::Curve2d>());
  EXPECT_TRUE(static_cast<PSET::PropertySet*>(set->m_props[0])->m_props.empty());
  EXPECT_EQ(set->m_props[1]->GetName(), GE3D::GetPsetName<Point2d>());
  const std::unique_ptr<GE3D::Object> clone(l.Copy());
  EXPECT_TRUE(static_cast<Line2d*>(clone.get())->isEqualTo(&l));
}

TEST(Curve, ContainParamWidensTheDomainByTheTolerance) {
  EXPECT_TRUE(kSegment.IsContainParam(-5e-10, BORDER_INCLUDE));
  EXPECT_TRUE(kSegment.IsContainParam(10 + 5e-10, BORDER_INCLUDE));
  // The margin lies between 5e-10 and 1.1e-9, narrower than the one for points, where IsOn still
  // accepts a distance of 5e-9.
  EXPECT_FALSE(kSegment.IsContainParam(10 + 1.1e-9, BORDER_INCLUDE));
  const Circle2d circle(Point2d(0, 0), 1);
  // The circle is periodic, so values far outside 0 to 2 pi are valid parameters. For the open
  // segment the same values would fail the range check.
  EXPECT_TRUE(circle.IsContainParam(100, BORDER_INCLUDE));
  EXPECT_TRUE(circle.IsContainParam(-7, BORDER_INCLUDE));
}

TEST(Curve, ExtentPreTestOnlyForSolvedClasses) {
  const Line2d far(Point2d(100, 100), Point2d(101, 100));
  // False does not mean that the extents meet: these segments are about 100 units apart. It means
  // that the pre-test gives no verdict for this pair, and the caller has to go on to the real
  // intersection.
  EXPECT_FALSE(kSegment.IsExtentApart(&far));
  const Circle2d circle(Point2d(50, 50), 1);
  EXPECT_FALSE(circle.IsExtentApart(&kSegment));
}

const Circle2d kCircle(Point2d(1, 2), 3);

TEST(Circle2d, QuadrantPointsAndExtent) {
  const auto quads = kCircle.GetQuadPts();
  ASSERT_EQ(quads.size(), 4u);
  // The points start at angle 0 and run counterclockwise: right, top, left, bottom. The
  // comparisons go by index, so the order is part of what is tested.
  ExpectPt(quads[0], 4, 2);
  ExpectPt(quads[1], 1, 5);
  ExpectPt(quads[2], -2, 2);
  ExpectPt(quads[3], 1, -1);
  const GE3D::Extent2d e = kCircle.GetExtent();
  EXPECT_EQ(e.m_minX, -2);
  EXPECT_EQ(e.m_maxX, 4);
  EXPECT_EQ(e.m_minY, -1);
  EXPECT_EQ(e.m_maxY, 5);
  // Unlike the segment, which leaves the list alone when it has no quadrant points, the circle
  // clears it when it has no ends.
  std::vector<Point2d> list = {Point2d(9, 9)};
  kCircle.GetEndPt(list);
  EXPECT_TRUE(list.empty());
  kCircle.GetQuadPt(list);
  EXPECT_EQ(list.size(), 4u);
}

TEST(Circle2d, ParametersAreAngles) {
  EXPECT_EQ(kCircle.GetParamByPt(Point2d(4, 2)), 0);  // never 2 pi
  // The lowest point gives 3 pi / 2 and not -pi / 2: angles are brought into the range from 0 up
  // to, but without, 2 pi. As input 2 pi is still accepted and gives the start point again.
  EXPECT_NEAR(kCircle.GetParamByPt(Point2d(1, -1)), 3 * kPi / 2, 1e-15);
  ExpectPt(kCircle.GetPtByParam(k2Pi), 4, 2);
  ExpectPt(kCircle.GetPtByParam(kPi / 2), 1, 5);
  // Length is angle times radius: the leftmost point is at pi, and pi times 3 is 3 pi.
  // GetParamByLength divides by the radius again.
  EXPECT_NEAR(kCircle.GetLengthByPt(Point2d(-2, 2)), 3 * kPi, 1e-14);
  EXPECT_EQ(kCircle.GetParamByLength(3 * kPi), kPi);
  EXPECT_EQ(kCircle.GetLength(), 6 * kPi);
  // The centre has no angle of its own, so a point must lie on the circle before its parameter can
  // be asked for.
  EXPECT_EQ(AssertExpression([] { kCircle.GetParamByPt(Point2d(1, 2)); }), "IsOn(pt)");
  const GE3D::UnitVector2d tan = kCircle.GetTanByParam(0);
  ExpectPt(Point2d(tan.x, tan.y), 0, 1);
  const GE3D::UnitVector2d normal = kCircle.GetNormalByParam(0);
  ExpectPt(Point2d(normal.x, normal.y), -1, 0);  // towards the centre
  EXPECT_NEAR(kCircle.GetCurvatureSub(1.0), 1.0 / 3, 1e-15);
  EXPECT_EQ(kCircle.GetCurvature(1.0), 1.0 / 3);
}

TEST(Circle2d, SegmentsStepByTheDefaultStepLength) {
  const Circle2d small(Point2d(0, 0), 0.1);
  const auto params = small.GetParamSegments(small.GetParamDomain());
  ASSERT_EQ(params.size(), 2u);  // a step of 10 radians
  EXPECT_EQ(params[1], k2Pi);
  GE3D::ScopedStepData keep;
  // The default step is shared state, so the guard above has to exist before it is changed. A step
  // length of 3 pi / 2 on radius 3 is an angle of pi / 2: four steps, hence five parameters with
  // both ends.
  GE3D::StepData::kDefault.m_stepLength = kPi / 2 * 3;
  EXPECT_EQ(kCircle.GetParamSegments(kCircle.GetParamDomain()).size(), 5u);
  // Although the circle accepts 7 as a single parameter, an interval must lie within the domain,
  // and 7 is greater than 2 pi.
  EXPECT_EQ(AssertExpression([] { kCircle.GetParamSegments(GE3D::ParamDomain(0, 7, true)); }),
            "GetParamDomain().IsContain(paramDomain, BORDER_INCLUDE)");
}

TEST(Circle2d, FeetAndTangentPoints) {
  const Circle2d unit(Point2d(0, 0), 1);
  std::vector<Point2d> pts;
  // The line through the point and the centre meets the circle twice, and both places are feet.
  // The nearer one comes first. From the centre no direction is defined, so the list ends up
  // empty.
  unit.GetPerpPt(Point2d(2, 0), pts);
  ASSERT_EQ(pts.size(), 2u);
  ExpectPt(pts[0], 1, 0);
  ExpectPt(pts[1], -1, 0);
  unit.GetPerpPt(Point2d(0, 0), pts);
  EXPECT_TRUE(pts.empty());
  unit.GetTanPt(Point2d(2, 0), pts);
  ASSERT_EQ(pts.size(), 2u);
  // The angle at the centre has the cosine radius / distance = 1 / 2, which gives x = 0.5 and y =
  // plus or minus sqrt(3) / 2, the upper point first. A point on the circle or inside it yields
  // none.
  ExpectPt(pts[0], 0.5, std::sqrt(3.0) / 2);
  ExpectPt(pts[1], 0.5, -std::sqrt(3.0) / 2);
  unit.GetTanPt(Point2d(1, 0), pts);
  EXPECT_TRUE(pts.empty());
  unit.GetTanPt(Point2d(0, 0), pts);
  EXPECT_TRUE(pts.empty());
  EXPECT_EQ(unit.GetDistanceTo(Point2d(3, 0)), 2);
  EXPECT_EQ(unit.GetDistanceTo(Point2d(0, 0)), 1);  // from the centre: the radius
}

TEST(Circle2d, ContainmentBorderIsTheScaleTolerance) {
  const Circle2d unit(Point2d(0, 0), 1);
  // GetPerpPt finds no foot for the centre, so a containment test that relied on feet alone would
  // miss this point.
  EXPECT_TRUE(unit.IsContain(Point2d(0, 0), BORDER_EXCLUDE));
  EXPECT_TRUE(unit.IsContain(Point2d(0, 0), BORDER_INCLUDE));
  EXPECT_TRUE(unit.IsContain(Point2d(1, 0), BORDER_INCLUDE));
  EXPECT_FALSE(unit.IsContain(Point2d(1, 0), BORDER_EXCLUDE));
  EXPECT_TRUE(unit.IsContain(Point2d(0.5, 0), BORDER_EXCLUDE));
  EXPECT_TRUE(unit.IsOn(Point2d(1 + 5e-9, 0)));
  // IsOn accepts this point while IsContain with the border refuses it: the border of the
  // containment test is narrower than the on-curve tolerance. Being on the circle therefore does
  // not imply being contained in it.
  EXPECT_FALSE(unit.IsContain(Point2d(1 + 5e-9, 0), BORDER_INCLUDE));
  EXPECT_FALSE(unit.IsOn(Point2d(1 + 2e-8, 0)));
}

TEST(Circle2d, OffsetTransformAndEquality) {
  Circle2d c = kCircle;
  // True moves the circle towards its centre, which is the left side when it is run
  // counterclockwise, and the radius falls from 3 to 2. False then adds 2 to reach 4.
  c.OffSet(1, true);
  EXPECT_EQ(c.m_rad, 2);
  c.OffSet(2, false);
  EXPECT_EQ(c.m_rad, 4);
  GE3D::Matrix2d move;
  move.entry[0][2] = 5;
  c.transformBy(move);
  ExpectPt(c.m_pt, 6, 2);
  EXPECT_EQ(c.m_rad, 4);
  EXPECT_TRUE(kCircle.isEqualTo(&kCircle));
  EXPECT_FALSE(kCircle.isEqualTo(&c));
  EXPECT_FALSE(kCircle.isEqualTo(&kSegment));
  EXPECT_TRUE(kCircle.IsClosed());
  EXPECT_TRUE(kCircle.IsPeriodic());
  Circle2d r = kCircle;
  EXPECT_EQ(AssertExpression([&] { r.Reverse(); }), "FALSE");
  // A radius below the tolerance is as invalid as a centre that is not a number.
  EXPECT_FALSE(Circle2d::SanityCheck(Point2d(0, 0), 5e-9));
  EXPECT_FALSE(Circle2d::SanityCheck(Point2d(std::nan(""), 0), 1));
  EXPECT_TRUE(Circle2d::SanityCheck(Point2d(0, 0), 1));
}

TEST(Circle2d, DumpArchiveAndPropertySet) {
  Circle2d c(Point2d(1, 2), 3);
  EXPECT_EQ(GE3DTEST::MaskIds(GE3DTEST::Narrow(c.Debug())), "Circle2d[N] start\n    r=3.000000\n    1.0000,2.0000\n");
  const Circle2d loaded = GE3DTEST::LoadValue<Circle2d>(GE3DTEST::Store(c));
  EXPECT_TRUE(loaded.isEqualTo(&c));
  const std::unique_ptr<PSET::PropertySet> set(c.GetPset());
  ASSERT_EQ(set->m_props.size(), 3u);
  EXPECT_EQ(GE3DTEST::Narrow(set->m_props[2]->GetName()), "rad");
  EXPECT_EQ(c.GetType(), 26);
}

void ExpectCorners(const std::vector<Point2d>& pts, const std::vector<Point2d>& expected) {
  // A fatal failure leaves this helper, so the loop never reads past the shorter list. The calling
  // test itself continues.
  ASSERT_EQ(pts.size(), expected.size());
  for (std::size_t i = 0; i < pts.size(); ++i) ExpectPt(pts[i], expected[i].x, expected[i].y);
}

TEST(Rect2d, CornersTurnWithTheAngle) {
  ExpectCorners(Rect2d(Point2d(0, 0), 0.0, 4.0, 2.0).GetCornerPts(),
                {Point2d(-2, -1), Point2d(2, -1), Point2d(2, 1), Point2d(-2, 1)});
  // A quarter turn takes (x, y) to (-y, x), so the first corner (-2, -1) becomes (1, -2). The
  // order follows the rectangle's own axes: the list does not start again at the lower left.
  ExpectCorners(Rect2d(Point2d(0, 0), kPi / 2, 4.0, 2.0).GetCornerPts(),
                {Point2d(1, -2), Point2d(1, 2), Point2d(-1, 2), Point2d(-1, -2)});
  const Rect2d r(Point2d(0, 0), 0.0, 4.0, 2.0);
  // The outline repeats the first corner at its end, giving five points for four corners. As with
  // the segment, the requested parameters have no influence.
  ExpectCorners(r.GetVectorizedPt({1, 2}),
                {Point2d(-2, -1), Point2d(2, -1), Point2d(2, 1), Point2d(-2, 1), Point2d(-2, -1)});
  const GE3D::ParamDomain d = r.GetParamDomain();
  // The parameter runs along the perimeter, 2 * (4 + 2) = 12.
  EXPECT_EQ(d.m_max, 12);
  EXPECT_TRUE(r.IsClosed());
  EXPECT_FALSE(r.IsPeriodic());
}

TEST(Rect2d, FromTwoOrFourCorners) {
  // Opposite corners may come in either order: x from 1 to 3 and y from 1 to 4 give the centre (2,
  // 2.5) and positive sizes.
  const Rect2d two(Point2d(3, 1), Point2d(1, 4));
  ExpectPt(two.m_center, 2, 2.5);
  EXPECT_EQ(two.GetWidth(), 2);
  EXPECT_EQ(two.GetHeight(), 3);
  EXPECT_EQ(two.m_angle, 0);
  // Given clockwise, the same rectangle.
  const Rect2d four({Point2d(0, 0), Point2d(0, 1), Point2d(2, 1), Point2d(2, 0)});
  ExpectPt(four.m_center, 1, 0.5);
  // The angle belongs to the width axis, which here runs along y. The width is thus the short
  // side, although the extent is 2 wide and 1 high.
  EXPECT_NEAR(four.m_angle, kPi / 2, 1e-15);
  const GE3D::Extent2d e = four.GetExtent();
  EXPECT_NEAR(e.m_minX, 0, 1e-15);
  EXPECT_NEAR(e.m_maxX, 2, 1e-15);
  EXPECT_NEAR(e.m_maxY, 1, 1e-15);
  EXPECT_EQ(AssertExpression([] {
              // These corners form a parallelogram: the sides (2, 0) and (1, 1) are not
              // perpendicular, so no rectangle fits them.
              Rect2d r({Point2d(0, 0), Point2d(2, 0), Point2d(3, 1), Point2d(1, 1)});
            }),
            "SanityCheck(pts2d)");
  EXPECT_TRUE(Rect2d::SanityCheck(Point2d(0, 0), Point2d(1, 1)));
  EXPECT_FALSE(Rect2d::SanityCheck(Point2d(0, 0), Point2d(1, 1e-10)));
  // Sizes of zero pass in the form with centre and angle, while two corners must differ in both x
  // and y by more than the tolerance. Negative sizes are refused.
  EXPECT_TRUE(Rect2d::SanityCheck(Point2d(0, 0), 0.0, 0.0, 0.0));
  EXPECT_FALSE(Rect2d::SanityCheck(Point2d(0, 0), 0.0, -1.0, 1.0));
}

TEST(Rect2d, OffsetTransformAndEquality) {
  Rect2d r(Point2d(0, 0), 0.0, 4.0, 2.0);
  // Each side moves inwards by 0.5, so width and height both lose 1.
  r.OffSet(0.5, true);
  EXPECT_EQ(r.GetWidth(), 3);
  EXPECT_EQ(r.GetHeight(), 1);
  r.OffSet(0.5, false);
  EXPECT_EQ(r.GetWidth(), 4);
  GE3D::Matrix2d m;
  m.setToRotation(kPi / 2);
  // The shift is entered after setToRotation so that the matrix holds both. The centre at the
  // origin is moved by the shift alone, the angle takes up the rotation, and the sizes stay.
  m.entry[0][2] = 10;
  r.transformBy(m);
  ExpectPt(r.m_center, 10, 0);
  EXPECT_NEAR(r.m_angle, kPi / 2, 1e-15);
  EXPECT_NEAR(r.GetWidth(), 4, 1e-15);
  const Rect2d a(Point2d(0, 0), 0.0, 4.0, 2.0);
  const Rect2d b(Point2d(0, 0), k2Pi, 4.0, 2.0);
  EXPECT_FALSE(a.isEqualTo(&b));  // angles compared as numbers
  const Rect2d c(Point2d(5e-9, 0), 0.0, 4.0, 2.0);
  EXPECT_TRUE(a.isEqualTo(&c));
  Rect2d rev = a;
  EXPECT_EQ(AssertExpression([&] { rev.Reverse(); }), "FALSE");
  std::vector<Point2d> list = {Point2d(1, 1)};
  a.GetQuadPt(list);
  EXPECT_EQ(list.size(), 1u);
  a.GetEndPt(list);
  // The four corners replace the earlier point; appending would give five.
  EXPECT_EQ(list.size(), 4u);
}

TEST(Rect2d, DumpArchiveAndPropertySet) {
  Rect2d r(Point2d(0, 0), 0.0, 4.0, 2.0);
  // The dump shows the closed outline under the name of the polyline class, not the centre, sizes
  // and angle that the archive and the property set work with.
  EXPECT_EQ(GE3DTEST::MaskIds(GE3DTEST::Narrow(r.Debug())),
            "LineSegments2d[N] start\n    -2.0000,-1.0000\n    2.0000,-1.0000\n    2.0000,1.0000\n"
            "    -2.0000,1.0000\n    -2.0000,-1.0000\n");
  const auto bytes = GE3DTEST::Store(r);
  // The centre takes 4 + 16 bytes as in the segment's archive, and 24 is room for three doubles:
  // width, height and angle. The corners are not stored, since they follow from these values.
  EXPECT_EQ(bytes.size(), 4u + (4 + 16) + 24);
  const Rect2d loaded = GE3DTEST::LoadValue<Rect2d>(bytes);
  EXPECT_TRUE(loaded.isEqualTo(&r));
  const std::unique_ptr<PSET::PropertySet> set(r.GetPset());
  const std::vector<std::string> names = GE3DTEST::ChildNames(*set);
  ASSERT_EQ(names.size(), 5u);
  EXPECT_EQ(names[2], "Width");
  EXPECT_EQ(names[3], "Height");
  EXPECT_EQ(names[4], "Angle");
  EXPECT_EQ(r.GetType(), 25);
}

}  // namespace
