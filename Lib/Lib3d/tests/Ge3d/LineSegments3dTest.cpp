// The space polyline: parameters, evaluation, sub-curves, its own operations, refusals, intersections with
// segments, rays and planar curves in space, transformation, dump and archive; and a full circle placed in
// space measured from above its centre.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Lib3d/Ge3d/Circle2d.h"
#include "Lib3d/Ge3d/Line2d.h"
#include "Lib3d/Ge3d/Line3d.h"
#include "Lib3d/Ge3d/LineSegments3d.h"
#include "Lib3d/Ge3d/PlanerCurve3d.h"
#include "Lib3d/Ge3d/Ray3d.h"
#include "Lib3d/Base/Archive.h"
#include "ValueTestSupport.h"

namespace {

using GE3D::Line3d;
using GE3D::LineSegments3d;
using GE3D::ParamDomain;
using GE3D::Point3d;
using GE3DTEST::AssertExpression;
using GE3DTEST::ExpectPt;

// The worked example: parameters 0, 3, 7, 19.
const std::vector<Point3d> kL = {Point3d(0, 0, 0), Point3d(3, 0, 0), Point3d(3, 4, 0), Point3d(3, 4, 12)};

// The tolerance can be widened by the caller. A wrong count returns from here before the expected
// list is indexed.
void ExpectPts(const std::vector<Point3d>& pts, const std::vector<Point3d>& expected, double tol = 1e-12) {
  ASSERT_EQ(pts.size(), expected.size());
  for (std::size_t i = 0; i < pts.size(); ++i) ExpectPt(pts[i], expected[i].x, expected[i].y, expected[i].z, tol);
}

TEST(LineSegments3d, ParametersPointsAndTangents) {
  const LineSegments3d pl(kL);
  // The parameters are the summed segment lengths 3, 4 and 12, so a parameter is the same as the
  // length travelled.
  EXPECT_EQ(pl.m_imp->m_Params, (std::vector<double>{0, 3, 7, 19}));
  EXPECT_EQ(pl.GetLength(), 19);
  // Parameter 13 lies 13 - 7 = 6 into the last segment, which climbs along z from (3, 4, 0).
  ExpectPt(pl.GetPtByParam(13), 3, 4, 6);
  const GE3D::UnitVector3d tan = pl.GetTanByParam(13);
  ExpectPt(Point3d(tan.x, tan.y, tan.z), 0, 0, 1);
  std::vector<Point3d> mid;
  // This gives one point at half of the whole parameter range: 9.5 is 2.5 into the last segment.
  // GetMidPt below returns a midpoint for each segment instead.
  pl.GetMidParamPt(mid);
  ExpectPts(mid, {Point3d(3, 4, 2.5)});
  EXPECT_EQ(pl.GetSegmentLengths(), (std::vector<double>{3, 4, 12}));
  EXPECT_EQ(pl.GetParamByLength(4.5), 4.5);
  EXPECT_EQ(pl.GetParamByPt(Point3d(3, 4, 6)), 13);
  EXPECT_EQ(pl.GetType(), 40);
  EXPECT_FALSE(pl.IsPeriodic());
  EXPECT_FALSE(pl.IsClosed());
  pl.GetMidPt(mid);
  ExpectPts(mid, {Point3d(1.5, 0, 0), Point3d(3, 2, 0), Point3d(3, 4, 6)});
  // The feet of the three segments; the first has none from this point.
  std::vector<Point3d> feet;
  pl.GetPerpPt(Point3d(5, 2, 1), feet);
  ExpectPts(feet, {Point3d(3, 2, 0), Point3d(3, 4, 1)});
  // The foot (3, 2, 0) is nearer than (3, 4, 1): the squared distances are 4 + 1 = 5 and 4 + 4 =
  // 8.
  EXPECT_NEAR(pl.GetDistanceTo(Point3d(5, 2, 1)), std::sqrt(5.0), 1e-15);
}

TEST(LineSegments3d, NormalsOffsetsAndSplitsAreRefused) {
  LineSegments3d pl(kL);
  // The range check comes before the refusal: 1 is a valid parameter and reaches the plain
  // failure, while 20 is already stopped by the check.
  EXPECT_EQ(AssertExpression([&] { pl.GetNormalByParam(1); }), "FALSE");
  EXPECT_EQ(AssertExpression([&] { pl.GetNormalByParam(20); }), "IsContainParam(param, BORDER_INCLUDE)");
  EXPECT_EQ(AssertExpression([&] { pl.GetTanByParam(20); }), "IsContainParam(param, BORDER_INCLUDE)");
  EXPECT_EQ(AssertExpression([&] { pl.OffSet(1, true); }), "FALSE");
  EXPECT_EQ(AssertExpression([&] { pl.Split(1); }), "FALSE");
  std::vector<Point3d> pts;
  EXPECT_EQ(AssertExpression([&] { pl.GetIntPt(&pl, pts); }), "this != ptrOther");
}

TEST(LineSegments3d, SubCurveIsASpacePolyline) {
  const LineSegments3d pl(kL);
  // The ends are evaluated at 2 and 10, and the vertices at 3 and 7 between them are kept.
  // Parameter 10 is 3 up the last segment, hence (3, 4, 3).
  const std::unique_ptr<GE3D::Curve3d> sub(pl.CreateSubCurve(ParamDomain(2, 10, true)));
  const auto* polyline = dynamic_cast<const LineSegments3d*>(sub.get());
  ASSERT_NE(polyline, nullptr);
  ExpectPts(polyline->GetPtsRef(), {Point3d(2, 0, 0), Point3d(3, 0, 0), Point3d(3, 4, 0), Point3d(3, 4, 3)});
  const std::unique_ptr<GE3D::Curve3d> back(pl.CreateSubCurve(ParamDomain(10, 2, false)));
  // The cast to a reference throws if the class is wrong, so no null check is needed here as it
  // was above.
  ExpectPts(dynamic_cast<const LineSegments3d&>(*back).GetPtsRef(),
            {Point3d(3, 4, 3), Point3d(3, 4, 0), Point3d(3, 0, 0), Point3d(2, 0, 0)});
  EXPECT_EQ(pl.GetParamSegments(ParamDomain(10, 2, false)), (std::vector<double>{10, 7, 3, 2}));
}

TEST(LineSegments3d, TransformKeepsTheParameters) {
  LineSegments3d pl(kL);
  // A new matrix is the identity, so setting the four entries of the x and y part is enough for
  // the turn.
  GE3D::Matrix3d turn;  // a quarter turn about z
  turn.entry[0][0] = 0;
  turn.entry[0][1] = -1;
  turn.entry[1][0] = 1;
  turn.entry[1][1] = 0;
  pl.transformBy(turn);
  ExpectPt(pl.GetPtsRef()[3], -4, 3, 12);
  // The stored parameters are not recomputed. They stay right because a rigid move keeps lengths,
  // and that is also why the scaling below has to be refused.
  EXPECT_EQ(pl.m_imp->m_Params, (std::vector<double>{0, 3, 7, 19}));
  GE3D::Matrix3d scale;
  scale.entry[0][0] = 2;
  EXPECT_EQ(AssertExpression([&] { pl.transformBy(scale); }), "LocalPlacement3d::SanityCheck(mat3d)");
}

// The marker point shows up in the result if the called curve fails to clear the list.
std::vector<Point3d> IntPts(const GE3D::Curve3d& a, const GE3D::Curve3d* b) {
  std::vector<Point3d> pts = {Point3d(99, 99, 99)};
  a.GetIntPt(b, pts);
  return pts;
}

TEST(LineSegments3d, IntersectionsWithSegmentsRaysAndPlanarCurves) {
  const LineSegments3d pl(kL);
  const Line3d across(Point3d(3, 2, -1), Point3d(3, 2, 1));
  ExpectPts(IntPts(pl, &across), {Point3d(3, 2, 0)});
  // The call is repeated with the roles exchanged, since it then starts from the other class and
  // must find the same point.
  ExpectPts(IntPts(across, &pl), {Point3d(3, 2, 0)});
  // Through the shared vertex (3, 0, 0): reported once.
  const Line3d throughVertex(Point3d(2, -1, 0), Point3d(4, 1, 0));
  ExpectPts(IntPts(pl, &throughVertex), {Point3d(3, 0, 0)});
  const GE3D::Ray3d ray(Point3d(0, 4, 5), GE3D::UnitVector3d(1, 0, 0));
  // The ray runs at z = 5 and so meets the third segment, the upright one at (3, 4).
  ExpectPts(IntPts(ray, &pl), {Point3d(3, 4, 5)});
  ExpectPts(IntPts(pl, &ray), {Point3d(3, 4, 5)});
  const LineSegments3d other({Point3d(0, 2, 0), Point3d(6, 2, 0), Point3d(6, 2, 9)});
  // The partner's first segment crosses the second one here at y = 2. Its upright part stands at x
  // = 6 and meets nothing.
  ExpectPts(IntPts(pl, &other), {Point3d(3, 2, 0)});
  // A circle of radius 1 about (3, 4) in the plane z = 0 meets the polyline at (3, 3, 0).
  const GE3D::PlanerCurve3d circle(new GE3D::Circle2d(GE3D::Point2d(3, 4), 1), GE3D::Matrix3d(), 1);
  // On the segment x = 3 the circle would be met at y = 3 and y = 5, but the segment ends at y =
  // 4. The upright segment starts in the circle's centre and never reaches its edge.
  ExpectPts(IntPts(circle, &pl), {Point3d(3, 3, 0)}, 1e-12);
}

TEST(LineSegments3d, CopyDumpArchiveAndPropertySet) {
  LineSegments3d pl({Point3d(0, 0, 0), Point3d(1, 2, 3)});
  EXPECT_EQ(GE3DTEST::MaskIds(GE3DTEST::Narrow(pl.Debug())),
            "LineSegments3d[N] start\n    0.0000,0.0000,0.0000\n    1.0000,2.0000,3.0000\n");
  const auto bytes = GE3DTEST::Store(pl);
  // The archive gets its own copy of the bytes, and the polyline is then built straight from it.
  CArchive ar{std::vector<std::uint8_t>(bytes)};
  const LineSegments3d loaded(ar);
  EXPECT_TRUE(loaded.isEqualTo(&pl));
  const std::unique_ptr<LineSegments3d> copy(pl.Copy());
  // Reversing the copy must leave the original's first point alone, so the copy may not share its
  // points.
  copy->Reverse();
  ExpectPt(pl.GetPtsRef()[0], 0, 0, 0);
  EXPECT_FALSE(copy->isEqualTo(&pl));
  const std::unique_ptr<PSET::PropertySet> set(pl.GetPset());
  EXPECT_EQ(GE3DTEST::ChildNames(*set),
            (std::vector<std::string>{"GE3D::Curve3d const*", "GE3D::LineSegments3dImp const*"}));
}

TEST(PlanerCurve3d, FullCircleMeasuredFromAboveItsCentre) {
  // The circle of radius 3 in the plane z = 2: a pick ray along the cylinder's axis asks at its centre.
  GE3D::Matrix3d lift;
  // This entry is the shift along z, which lifts the circle's plane to z = 2.
  lift.entry[2][3] = 2;
  const GE3D::PlanerCurve3d circle(new GE3D::Circle2d(GE3D::Point2d(1, 1), 3), lift, 1);
  // At the centre the whole circle is equally near and no single foot exists, yet the answer must
  // be the radius and not 0 or a failure.
  EXPECT_EQ(circle.GetDistanceTo(Point3d(1, 1, 2)), 3);
  EXPECT_FALSE(circle.IsOn(Point3d(1, 1, 2)));
  // The point is 4 above the plane on the axis, so height and radius combine to the root of 16 +
  // 9.
  EXPECT_NEAR(circle.GetDistanceTo(Point3d(1, 1, 6)), 5, 1e-15);
  EXPECT_NEAR(circle.GetDistanceTo(Point3d(5, 1, 2)), 1, 1e-15);
  EXPECT_TRUE(circle.IsOn(Point3d(4, 1, 2)));
}

}  // namespace
