// Polylines: the shared implementation (parameters, segment lookup, evaluation, sub-curves, parameter
// segments, feet, duplicates) and the public planar polyline (normals, checks, copies, dumps, archives).
#include <gtest/gtest.h>

#include <memory>

#include "Lib3d/Ge3d/Circle2d.h"
#include "Lib3d/Ge3d/Line2d.h"
#include "Lib3d/Ge3d/LineSegments2d.h"
#include "Lib3d/Ge3d/Ray2d.h"
#include "Lib3d/Ge3d/Rect2d.h"
#include "Lib3d/Base/Archive.h"
#include "ValueTestSupport.h"

namespace {

using GE3D::LineSegments2d;
using GE3D::LineSegments2dImp;
using GE3D::ParamDomain;
using GE3D::Point2d;
using GE3DTEST::AssertExpression;
using GE3DTEST::ExpectPt;

// The polyline of the worked example: (0,0), (3,0), (3,4); parameters 0, 3, 7.
const std::vector<Point2d> kL = {Point2d(0, 0), Point2d(3, 0), Point2d(3, 4)};

// The default tolerance is tight. Tests whose input is itself slightly off a vertex pass a wider
// one.
void ExpectPts(const std::vector<Point2d>& pts, const std::vector<Point2d>& expected, double tol = 1e-12) {
  ASSERT_EQ(pts.size(), expected.size());
  for (std::size_t i = 0; i < pts.size(); ++i) ExpectPt(pts[i], expected[i].x, expected[i].y, tol);
}

TEST(LineSegments2dImp, ParametersAreChordLengths) {
  const LineSegments2dImp imp(kL);
  // The corner follows after 3 and the end after 3 + 4, so parameters and travelled lengths are
  // the same numbers.
  EXPECT_EQ(imp.m_Params, (std::vector<double>{0, 3, 7}));
  EXPECT_EQ(imp.GetLength(), 7);
  const ParamDomain d = imp.GetParamDomain();
  EXPECT_EQ(d.m_min, 0);
  EXPECT_EQ(d.m_max, 7);
  // The domain runs upwards in the direction of the points.
  EXPECT_TRUE(d.m_bSense);
  EXPECT_EQ(imp.GetType(), 30);
  EXPECT_FALSE(imp.IsPeriodic());
}

struct ParamCase {
  double t;
  int index;
  Point2d pt;
};

class LineSegmentsAtParam : public ::testing::TestWithParam<ParamCase> {};

// The row gives the segment index and the point together, because the evaluation depends on the
// lookup. At 3.5 the index is 1 and the point lies 3.5 - 3 = 0.5 up the second segment. A
// parameter 5e-10 past the end is still accepted and counts for the last segment.
TEST_P(LineSegmentsAtParam, SegmentAndPoint) {
  const LineSegments2dImp imp(kL);
  const ParamCase& c = GetParam();
  EXPECT_EQ(imp.GetStartIndexOfSegment(c.t), c.index) << c.t;
  ExpectPt(imp.GetPtByParam(c.t), c.pt.x, c.pt.y);
}

// An inner vertex belongs to the segment that ends there.
INSTANTIATE_TEST_SUITE_P(Cases, LineSegmentsAtParam,
                         ::testing::Values(ParamCase{0, 0, Point2d(0, 0)}, ParamCase{1.5, 0, Point2d(1.5, 0)},
                                           ParamCase{3, 0, Point2d(3, 0)}, ParamCase{3.5, 1, Point2d(3, 0.5)},
                                           ParamCase{5, 1, Point2d(3, 2)}, ParamCase{7, 1, Point2d(3, 4)},
                                           ParamCase{7 + 5e-10, 1, Point2d(3, 4 + 5e-10)}));

TEST(LineSegments2dImp, DerivativesAndRefusedParameters) {
  const LineSegments2dImp imp(kL);
  // Adding the vector to the origin turns it into a point, so that ExpectPt can compare it.
  ExpectPt(Point2d() + imp.FirstDerivative(5), 0, 1);
  // At the corner the derivative is that of the segment ending there, in line with the lookup by
  // parameter.
  ExpectPt(Point2d() + imp.FirstDerivative(3), 1, 0);
  ExpectPt(Point2d() + imp.SecondDerivative(5), 0, 0);
  EXPECT_EQ(imp.GetCurvature(2), 0);
  EXPECT_EQ(AssertExpression([&] { imp.GetPtByParam(7.1); }), "IsContainParam(param, BORDER_INCLUDE)");
  EXPECT_EQ(AssertExpression([&] { imp.FirstDerivative(-0.1); }), "IsContainParam(t, BORDER_INCLUDE)");
  // The curvature is 0 everywhere on the polyline, but a parameter outside the range is still
  // refused.
  EXPECT_EQ(AssertExpression([&] { imp.GetCurvature(8); }), "IsContainParam(param, BORDER_INCLUDE)");
}

TEST(LineSegments2dImp, ParameterOfAPoint) {
  const LineSegments2dImp imp(kL);
  // The point is 2 up the second segment, which starts at 3, so its parameter is 5.
  EXPECT_EQ(imp.GetParamByPt(Point2d(3, 2)), 5);
  EXPECT_EQ(imp.GetParamByPt(Point2d(3, 0)), 3);  // found on the earlier segment
  // Callers cannot tell a missed point from the end of the curve by this result; IsOn answers that
  // question.
  EXPECT_EQ(imp.GetParamByPt(Point2d(10, 10)), 7);  // on no segment: the whole length
  EXPECT_EQ(imp.GetLengthByPt(Point2d(1, 0)), 1);
  EXPECT_TRUE(imp.IsOn(Point2d(3, 3)));
  EXPECT_FALSE(imp.IsOn(Point2d(2, 2)));
}

TEST(LineSegments2dImp, ClosedAndSanity) {
  // Going out and back over the same segment counts as closed, since just the first and last
  // points are compared.
  EXPECT_TRUE(LineSegments2dImp({Point2d(0, 0), Point2d(1, 0), Point2d(0, 0)}).IsClosed());
  EXPECT_FALSE(LineSegments2dImp({Point2d(0, 0), Point2d(1, 0)}).IsClosed());
  // The last point misses the first by 5e-9, which is within the point tolerance, so the outline
  // is closed.
  EXPECT_TRUE(
      LineSegments2dImp({Point2d(0, 0), Point2d(1, 0), Point2d(1, 1), Point2d(0, 0.000000005)}).IsClosed());
  EXPECT_FALSE(LineSegments2dImp::SanityCheck({Point2d(0, 0)}));
  // Two points exactly 1e-8 apart are still accepted; closer neighbours, like the repeated point
  // in the next line, are not.
  EXPECT_TRUE(LineSegments2dImp::SanityCheck({Point2d(0, 0), Point2d(1e-8, 0)}));
  EXPECT_FALSE(LineSegments2dImp::SanityCheck({Point2d(0, 0), Point2d(1, 0), Point2d(1, 0)}));
  // The static check merely returns false, while the constructor of the public class turns the
  // same result into an assertion.
  EXPECT_EQ(AssertExpression([] { LineSegments2d({Point2d(0, 0), Point2d(0, 0)}); }), "SanityCheck(pts)");
  // An object built without points has no parameters, so there is no first or last one to form a
  // domain from.
  EXPECT_EQ(AssertExpression([] { LineSegments2dImp().GetParamDomain(); }), "m_Params.size() > 0");
}

struct SubCase {
  ParamDomain domain;
  std::vector<Point2d> pts;
};

class LineSegmentsSubCurve : public ::testing::TestWithParam<SubCase> {};

// The sub-curve arrives as the base class and owned by the caller. The cast proves that it is a
// polyline again before its points are read.
TEST_P(LineSegmentsSubCurve, Vertices) {
  const LineSegments2d pl(kL);
  const std::unique_ptr<GE3D::Curve2d> sub(pl.CreateSubCurve(GetParam().domain));
  const auto* polyline = dynamic_cast<const LineSegments2d*>(sub.get());
  ASSERT_NE(polyline, nullptr);
  // The wider tolerance covers the rows whose domain starts or ends 5e-10 away from a vertex.
  ExpectPts(polyline->GetPtsRef(), GetParam().pts, 1e-9);
}

// A domain that starts at 3 + 5e-10 or ends at 3 - 5e-10 counts as starting or ending at the
// corner. The corner then appears once, where a separate end point would lie too close to it. The
// row from 5 to 1 shows that a downward domain reverses the points.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineSegmentsSubCurve,
    ::testing::Values(SubCase{ParamDomain(1, 5, true), {Point2d(1, 0), Point2d(3, 0), Point2d(3, 2)}},
                      SubCase{ParamDomain(5, 1, false), {Point2d(3, 2), Point2d(3, 0), Point2d(1, 0)}},
                      SubCase{ParamDomain(0, 7, true), kL},
                      SubCase{ParamDomain(3 + 5e-10, 5, true), {Point2d(3, 0), Point2d(3, 2)}},
                      SubCase{ParamDomain(1, 3 - 5e-10, true), {Point2d(1, 0), Point2d(3, 0)}}));

TEST(LineSegments2dImp, SubCurvesThatCannotBePolylines) {
  const LineSegments2d pl(kL);
  // Shorter than the point tolerance, or ending just past a vertex: two points closer than the tolerance.
  EXPECT_EQ(AssertExpression([&] { delete pl.CreateSubCurve(ParamDomain(1, 1 + 5e-9, true)); }), "SanityCheck(pts)");
  // 3 + 5e-9 is too far from the corner to be merged with it, so the corner and the end point both
  // remain, 5e-9 apart, and are refused.
  EXPECT_EQ(AssertExpression([&] { delete pl.CreateSubCurve(ParamDomain(1, 3 + 5e-9, true)); }), "SanityCheck(pts)");
  // The domain is checked before any points are built, so the failed condition names the domain
  // and not the points.
  EXPECT_EQ(AssertExpression([&] { delete pl.CreateSubCurve(ParamDomain(1, 8, true)); }),
            "GetParamDomain().IsContain(pd, BORDER_INCLUDE)");
}

struct SegmentsCase {
  std::vector<Point2d> pts;
  ParamDomain domain;
  std::vector<double> params;
};

class LineSegmentsParamSegments : public ::testing::TestWithParam<SegmentsCase> {};

// The list begins and ends with the domain's own limits and has the inner vertices between them.
// For 1 to 5 that is 1, 3, 5, while a limit lying on a vertex, as in 3 to 5, is not listed twice.
TEST_P(LineSegmentsParamSegments, InTheDomainsDirection) {
  const LineSegments2dImp imp(GetParam().pts);
  EXPECT_EQ(imp.GetParamSegments(GetParam().domain), GetParam().params);
}

// With points 1 apart on the x axis, the parameters equal the x coordinates and the order is easy
// to read.
const std::vector<Point2d> kStraight = {Point2d(0, 0), Point2d(1, 0), Point2d(2, 0), Point2d(3, 0)};

// A downward domain lists its inner vertices downwards, so that the polygon does not zig-zag.
INSTANTIATE_TEST_SUITE_P(Cases, LineSegmentsParamSegments,
                         ::testing::Values(SegmentsCase{kL, ParamDomain(0, 7, true), {0, 3, 7}},
                                           SegmentsCase{kL, ParamDomain(1, 5, true), {1, 3, 5}},
                                           SegmentsCase{kL, ParamDomain(3, 5, true), {3, 5}},
                                           SegmentsCase{kStraight, ParamDomain(3, 0, false), {3, 2, 1, 0}},
                                           SegmentsCase{kStraight, ParamDomain(2.5, 0.5, false), {2.5, 2, 1, 0.5}}));

TEST(LineSegments2dImp, PointListsFeetAndExtent) {
  const LineSegments2dImp imp(kL);
  std::vector<Point2d> pts = {Point2d(9, 9)};
  // All vertices count as end points here, the inner corner included, and they replace the marker.
  imp.GetEndPt(pts);
  ExpectPts(pts, kL);
  imp.GetMidPt(pts);
  ExpectPts(pts, {Point2d(1.5, 0), Point2d(3, 2)});
  // The given parameters are ignored, because the vertices already describe a polyline exactly.
  ExpectPts(imp.GetVectorizedPt({0.5, 1.5}), kL);
  ExpectPts(imp.GetVectorizedPt(), kL);
  // A polyline has no tangent or quadrant points. Both calls leave the list as it was, so the two
  // midpoints from above remain.
  imp.GetTanPt(Point2d(5, 5), pts);
  EXPECT_EQ(pts.size(), 2u);  // untouched
  imp.GetQuadPt(pts);
  EXPECT_EQ(pts.size(), 2u);
  // A foot at an inner vertex is reported by both of its segments.
  const LineSegments2dImp straight({Point2d(0, 0), Point2d(3, 0), Point2d(6, 0)});
  // Callers that need distinct points have to remove the repeated foot themselves. The distance is
  // not affected by it.
  straight.GetPerpPt(Point2d(3, 5), pts);
  ExpectPts(pts, {Point2d(3, 0), Point2d(3, 0)});
  EXPECT_EQ(straight.GetDistanceTo(Point2d(3, 5)), 5);
  // The foot on the first segment would be at x = -3 and on the second at y = -4, both outside.
  // The origin is then nearest, at the root of 9 + 16.
  EXPECT_EQ(imp.GetDistanceTo(Point2d(-3, -4)), 5);  // no foot: the nearest vertex
  const GE3D::Extent2d e = imp.GetExtent();
  EXPECT_EQ(e.m_minX, 0);
  EXPECT_EQ(e.m_maxX, 3);
  EXPECT_EQ(e.m_maxY, 4);
  // The segments are new objects that belong to the caller, hence the loop at the end that deletes
  // them.
  const std::vector<GE3D::Line2d*> lines = imp.GetLines();
  ASSERT_EQ(lines.size(), 2u);
  ExpectPt(lines[1]->m_pt1, 3, 0);
  ExpectPt(lines[1]->m_pt2, 3, 4);
  for (GE3D::Line2d* line : lines) delete line;
}

TEST(LineSegments2dImp, ReverseRecomputesTheParameters) {
  LineSegments2dImp imp(kL);
  imp.Reverse();
  ExpectPts(imp.m_Pts, {Point2d(3, 4), Point2d(3, 0), Point2d(0, 0)});
  // The segment of length 4 now comes first, so the corner moves from 3 to 4. Keeping the old
  // parameters would assign wrong lengths to the segments.
  EXPECT_EQ(imp.m_Params, (std::vector<double>{0, 4, 7}));
}

TEST(LineSegments2dImp, RefusedOperations) {
  LineSegments2dImp imp(kL);
  const LineSegments2d wrapper(kL);
  // The implementation object is not itself a public polyline, so even the comparison with itself
  // is false, while a wrapper with the same points is equal.
  EXPECT_FALSE(imp.isEqualTo(&imp));  // only a wrapper compares
  EXPECT_TRUE(imp.isEqualTo(&wrapper));
  // The table pairs a name with a call, so that the message can tell which operation did not
  // refuse. All of them fail with the same bare condition, which would not say it.
  const std::pair<const char*, std::function<void()>> refused[] = {
      {"Debug", [&] { imp.Debug(); }},
      {"Copy", [&] { delete imp.Copy(); }},
      {"GetParamByLength", [&] { imp.GetParamByLength(1); }},
      {"GetNormalByParam", [&] { imp.GetNormalByParam(1); }},
      {"IsContain(pt)", [&] { imp.IsContain(Point2d(1, 1), GE3D::BORDER_INCLUDE); }},
      {"IsContain(curve)", [&] { imp.IsContain(&wrapper, GE3D::BORDER_INCLUDE); }},
      {"OffSet", [&] { imp.OffSet(1, true); }},
      {"Split", [&] { imp.Split(1); }},
  };
  for (const auto& [name, call] : refused) EXPECT_EQ(AssertExpression(call), "FALSE") << name;
}

TEST(LineSegments2d, NormalsTangentsAndOwnOperations) {
  const LineSegments2d pl(kL);
  // The normal is the tangent turned a quarter to the left: (1, 0) gives (0, 1), and (0, 1) gives
  // (-1, 0).
  ExpectPt(Point2d() + pl.GetNormalByParam(1), 0, 1);
  ExpectPt(Point2d() + pl.GetNormalByParam(5), -1, 0);
  ExpectPt(Point2d() + pl.GetTanByParam(3), 1, 0);  // the first segment's
  EXPECT_EQ(AssertExpression([&] { pl.GetNormalByParam(7.1); }), "IsContainParam(param, BORDER_INCLUDE)");
  EXPECT_EQ(AssertExpression([&] { pl.GetTanByParam(-1); }), "IsContainParam(param, BORDER_INCLUDE)");
  std::vector<Point2d> mid;
  pl.GetMidParamPt(mid);
  // Half of the range 0 to 7 is 3.5, which is 0.5 up the second segment.
  ExpectPts(mid, {Point2d(3, 0.5)});
  EXPECT_EQ(pl.GetSegmentLengths(), (std::vector<double>{3, 4}));
  EXPECT_EQ(pl.GetParamByLength(2.5), 2.5);
  // Two segments give three normals, as many as there are vertices.
  EXPECT_EQ(pl.GetNormalBySegments().size(), 3u);
  EXPECT_FALSE(pl.IsPeriodic());
  EXPECT_EQ(pl.GetType(), 30);
}

TEST(LineSegments2d, TransformKeepsTheParameters) {
  LineSegments2d pl(kL);
  GE3D::Matrix2d turn;  // a quarter turn about the origin
  turn.entry[0][0] = 0;
  turn.entry[0][1] = -1;
  turn.entry[1][0] = 1;
  turn.entry[1][1] = 0;
  pl.transformBy(turn);
  ExpectPt(pl.GetPtsRef()[2], -4, 3);
  // The parameters are left as they are, which is right as long as the transformation keeps
  // lengths.
  EXPECT_EQ(pl.m_imp->m_Params, (std::vector<double>{0, 3, 7}));
  GE3D::Matrix2d mirror;
  // A mirror also keeps lengths and is accepted. The scaling below is refused although it
  // stretches both axes alike.
  mirror.entry[1][1] = -1;
  pl.transformBy(mirror);
  ExpectPt(pl.GetPtsRef()[2], -4, -3);
  GE3D::Matrix2d scale;
  scale.entry[0][0] = 2;
  scale.entry[1][1] = 2;
  EXPECT_EQ(AssertExpression([&] { pl.transformBy(scale); }), "LocalPlacement2d::SanityCheck(mat2d)");
}

TEST(LineSegments2d, PartnersCopiesAndRefusals) {
  LineSegments2d pl(kL);
  std::vector<Point2d> pts;
  // The partner check comes first, so a polyline is never intersected with the very same object.
  EXPECT_EQ(AssertExpression([&] { pl.GetIntPt(&pl, pts); }), "this != ptrOther");
  const std::unique_ptr<LineSegments2d> copy(pl.Copy());
  EXPECT_TRUE(copy->isEqualTo(&pl));
  copy->Reverse();
  // The copy owns its points; with shared ones the reversal would show up in the original.
  ExpectPts(pl.GetPtsRef(), kL);  // the original is unchanged
  EXPECT_FALSE(copy->isEqualTo(&pl));
  EXPECT_EQ(AssertExpression([&] { pl.Split(1); }), "FALSE");
  EXPECT_EQ(AssertExpression([&] { pl.OffSet(1, true); }), "FALSE");
  pts = {Point2d(1, 1)};
  pl.GetQuadPt(pts);
  pl.GetTanPt(Point2d(5, 5), pts);
  // Neither call adds a point or clears the list, so the marker is still there.
  EXPECT_EQ(pts.size(), 1u);
}

TEST(LineSegments2d, DumpArchiveAndPropertySet) {
  LineSegments2d pl({Point2d(0, 0), Point2d(1, 2)});
  EXPECT_EQ(GE3DTEST::MaskIds(GE3DTEST::Narrow(pl.Debug())),
            "LineSegments2d[N] start\n    0.0000,0.0000\n    1.0000,2.0000\n");
  // The parameters load as stored, also when they are not the chord lengths.
  pl.m_imp->m_Params[1] = 5;
  const auto bytes = GE3DTEST::Store(pl);
  // The size fixes the stored layout, 80 bytes in total. Of these, 2 * 8 are the two parameters
  // and 2 * (4 + 16) the two points, so a changed field shows up here.
  EXPECT_EQ(bytes.size(), 4u + 4 + 8 + 2 * 8 + 8 + 2 * (4 + 16));
  CArchive ar{std::vector<std::uint8_t>(bytes)};
  const LineSegments2d loaded(ar);
  // The chord from (0, 0) to (1, 2) has the length root of 5, so a 5 in the loaded object can come
  // only from the archive.
  EXPECT_EQ(loaded.m_imp->m_Params, (std::vector<double>{0, 5}));
  ExpectPts(loaded.GetPtsRef(), {Point2d(0, 0), Point2d(1, 2)});
  // Cutting off 10 bytes ends the data inside the last point. Loading must throw then and not
  // return a half-filled polyline.
  std::vector<std::uint8_t> truncated(bytes.begin(), bytes.end() - 10);
  CArchive shortAr{std::move(truncated)};
  EXPECT_THROW(LineSegments2d{shortAr}, CArchiveException);
  const std::unique_ptr<PSET::PropertySet> set(pl.GetPset());
  EXPECT_EQ(GE3DTEST::ChildNames(*set),
            (std::vector<std::string>{"GE3D::Curve2d const*", "GE3D::LineSegments2dImp const*"}));
  // The second entry is a set of its own for the implementation object, with two entries inside.
  EXPECT_EQ(static_cast<const PSET::PropertySet*>(set->m_props[1])->m_props.size(), 2u);
}

}  // namespace

// ---- the rectangle answers by its closed polyline ------------------------------------------------------

namespace {

using GE3D::Rect2d;

TEST(Rect2dPolyline, ParametersAlongTheOutline) {
  const Rect2d rect(Point2d(0, 0), 0.0, 4.0, 2.0);
  // The outline starts at the lower left corner, runs counterclockwise and repeats the first point
  // to close itself.
  ExpectPts(rect.GetLineSegments()->GetPtsRef(),
            {Point2d(-2, -1), Point2d(2, -1), Point2d(2, 1), Point2d(-2, 1), Point2d(-2, -1)});
  EXPECT_EQ(rect.GetParamDomain().m_max, 12);
  EXPECT_EQ(rect.GetLength(), 12);
  // The lower side takes 4, so parameter 5 is 1 up the right side, its middle.
  ExpectPt(rect.GetPtByParam(5), 2, 0);
  EXPECT_EQ(rect.GetParamByPt(Point2d(2, 0)), 5);
  // The way to the middle of the upper side is 4 + 2 + 2 = 8.
  EXPECT_EQ(rect.GetLengthByPt(Point2d(0, 1)), 8);
  ExpectPt(Point2d() + rect.GetTanByParam(5), 0, 1);
  // Since the outline runs counterclockwise, the left-hand normal points into the rectangle.
  ExpectPt(Point2d() + rect.GetNormalByParam(5), -1, 0);
  EXPECT_EQ(rect.GetCurvature(1), 0);
  EXPECT_EQ(AssertExpression([&] { rect.GetCurvature(13); }), "IsContainParam(t, BORDER_INCLUDE)");
  // The corners lie at 4, 6 and 10. The closing point gets its own parameter 12 although it
  // coincides with the start.
  EXPECT_EQ(rect.GetParamSegments(rect.GetParamDomain()), (std::vector<double>{0, 4, 6, 10, 12}));
  std::vector<Point2d> pts;
  rect.GetMidPt(pts);
  ExpectPts(pts, {Point2d(0, -1), Point2d(2, 0), Point2d(0, 1), Point2d(-2, 0)});
  rect.GetPerpPt(Point2d(0, 0), pts);
  // From the centre all four sides have a foot, and the list of midpoints is replaced by them.
  EXPECT_EQ(pts.size(), 4u);
  EXPECT_EQ(rect.GetDistanceTo(Point2d(0, 3)), 2);
  EXPECT_TRUE(rect.IsOn(Point2d(2, 0.5)));
  // Parameter 3 lies on the lower side at x = 1 and 5 on the right side at y = 0, so the corner at
  // 4 is kept between them.
  const std::unique_ptr<GE3D::Curve2d> sub(rect.CreateSubCurve(ParamDomain(3, 5, true)));
  ExpectPts(dynamic_cast<const LineSegments2d&>(*sub).GetPtsRef(), {Point2d(1, -1), Point2d(2, -1), Point2d(2, 0)});
}

TEST(Rect2dPolyline, ContainmentAndIntersections) {
  const Rect2d rect(Point2d(0, 0), 0.0, 4.0, 2.0);
  EXPECT_TRUE(rect.IsContain(Point2d(0, 0), GE3D::BORDER_EXCLUDE));
  EXPECT_TRUE(rect.IsContain(Point2d(0, 0), GE3D::BORDER_INCLUDE));
  // A point on the edge is what separates the two border modes; 1e-6 outside it is already too far
  // for either.
  EXPECT_TRUE(rect.IsContain(Point2d(2, 0), GE3D::BORDER_INCLUDE));
  EXPECT_FALSE(rect.IsContain(Point2d(2, 0), GE3D::BORDER_EXCLUDE));
  EXPECT_FALSE(rect.IsContain(Point2d(2 + 1e-6, 0), GE3D::BORDER_INCLUDE));
  // Half the diagonal of this square is about 0.71, less than the distance 1 to the nearest side,
  // so it stays inside at any angle.
  const Rect2d inner(Point2d(0, 0), 0.3, 1.0, 1.0);
  EXPECT_TRUE(rect.IsContain(&inner, GE3D::BORDER_EXCLUDE));
  const Rect2d crossing(Point2d(0, 0), 0.0, 2.0, 4.0);
  EXPECT_FALSE(rect.IsContain(&crossing, GE3D::BORDER_INCLUDE));
  // The order is part of the expectation. The lower side runs from left to right, yet (1, -1)
  // comes first: within one side the points follow the outline of the other rectangle, whose right
  // side precedes its left.
  ExpectPts(rect.GetIntPts(&crossing), {Point2d(1, -1), Point2d(-1, -1), Point2d(1, 1), Point2d(-1, 1)});
  const GE3D::Line2d across(Point2d(0, -5), Point2d(0, 5));
  ExpectPts(rect.GetIntPts(&across), {Point2d(0, -1), Point2d(0, 1)});
  const GE3D::Circle2d circle(Point2d(2, 0), 0.5);
  // The circle is centred on the right side, so it cuts just that side, 0.5 above and below the
  // middle. Asking from the circle must give the same points in the same order.
  ExpectPts(rect.GetIntPts(&circle), {Point2d(2, 0.5), Point2d(2, -0.5)});
  ExpectPts(circle.GetIntPts(&rect), {Point2d(2, 0.5), Point2d(2, -0.5)});
  std::vector<Point2d> pts;
  EXPECT_EQ(AssertExpression([&] { rect.GetIntPt(&rect, pts); }), "this != ptrOther");
  // The ray runs along y = 3 and the upper side lies at y = 1, so the near distance is 2.
  EXPECT_EQ(rect.GetDistanceToRay(GE3D::Ray2d(Point2d(0, 3), GE3D::UnitVector2d(1, 0)), GE3D::NEARFAR_NEAR), 2);
}

TEST(Rect2dPolyline, RebuiltWhenTheFieldsChange) {
  Rect2d rect(Point2d(0, 0), 0.0, 4.0, 2.0);
  // Offsetting by 0.5 to this side moves all four sides inwards, so width and height each lose 1.
  // The length of 8 comes from the polyline and shows that it was rebuilt.
  rect.OffSet(0.5, true);
  EXPECT_EQ(rect.GetWidth(), 3);
  EXPECT_EQ(rect.GetHeight(), 1);
  EXPECT_EQ(rect.GetLength(), 8);
  GE3D::Matrix2d move;
  move.entry[0][2] = 10;
  rect.transformBy(move);
  // The lower left corner of the 3 by 1 rectangle was (-1.5, -0.5) and moves by 10 along x.
  ExpectPt(rect.GetLineSegments()->GetPtsRef()[0], 8.5, -0.5);
  const Rect2d copy(rect);
  // The copy has its own polyline. A shared one would go wrong as soon as either rectangle
  // changed.
  EXPECT_NE(copy.GetLineSegments(), rect.GetLineSegments());
  EXPECT_TRUE(copy.isEqualTo(&rect));
  Rect2d assigned(Point2d(0, 0), 0.0, 1.0, 1.0);
  assigned = rect;
  // Assignment must replace the polyline along with the fields; the old 1 by 1 outline would start
  // at (-0.5, -0.5).
  ExpectPt(assigned.GetLineSegments()->GetPtsRef()[0], 8.5, -0.5);
  const Rect2d loaded = GE3DTEST::LoadValue<Rect2d>(GE3DTEST::Store(rect));
  EXPECT_EQ(loaded.GetLength(), 8);
  // A rectangle without width still has an outline: there and back again.
  const Rect2d flat(Point2d(0, 0), 0.0, 0.0, 2.0);
  // The two sides of length 0 would repeat a point and are dropped, leaving three points instead
  // of five.
  EXPECT_EQ(flat.GetLineSegments()->GetPtsRef().size(), 3u);
  // Without width and height just a single point remains, which is too few for a polyline, so the
  // constructor fails.
  EXPECT_EQ(AssertExpression([] { Rect2d(Point2d(0, 0), 0.0, 0.0, 0.0); }), "SanityCheck(pts)");
  Rect2d refused(Point2d(0, 0), 0.0, 1.0, 1.0);
  EXPECT_EQ(AssertExpression([&] { refused.Reverse(); }), "FALSE");
  EXPECT_EQ(AssertExpression([&] { refused.Split(1); }), "FALSE");
}

}  // namespace
