// The planar ray: its whole line as parameter, feet and distances, the intersection table over the planar
// curve classes built so far, distance to another ray, offsets, transformation, dump, archive and property
// set.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "Lib3d/Ge3d/Angle.h"
#include "Lib3d/Ge3d/Arc2d.h"
#include "Lib3d/Ge3d/Circle2d.h"
#include "Lib3d/Ge3d/Line2d.h"
#include "Lib3d/Ge3d/LineSegments2d.h"
#include "Lib3d/Ge3d/Ray2d.h"
#include "Lib3d/Ge3d/Ray3d.h"
#include "Lib3d/Ge3d/Rect2d.h"
#include "ValueTestSupport.h"

namespace {

using GE3D::BORDER_INCLUDE;
using GE3D::Circle2d;
using GE3D::Curve2d;
using GE3D::Line2d;
using GE3D::Point2d;
using GE3D::Ray2d;
using GE3D::UnitVector2d;
using GE3DTEST::AssertExpression;
using GE3DTEST::ExpectPt;

// The ray most tests share. It starts at the origin along +x, so a parameter on it is simply the x
// coordinate. It is const, and tests that move a ray work on a copy.
const Ray2d kRay(Point2d(0, 0), UnitVector2d(1, 0));

// A planar curve of a class that no intersection table knows.
class Unknown2d : public GE3D::Curve2d {
 public:
  // The overrides return fixed values just so that the class can be instantiated. The test that
  // uses it expects the intersection to stop with an assertion.
  CString Debug() const override { return L""; }
  void Serialize(CArchive&) override {}
  std::int32_t GetType() const override { return GE3D::TypeBezier2d; }
  Unknown2d* Copy() const override { return new Unknown2d(*this); }
  bool isEqualTo(const GE3D::Entity*) const override { return false; }
  GE3D::ParamDomain GetParamDomain() const override { return GE3D::ParamDomain(0, 1, true); }
};

// The direction is a unit vector, so parameter, signed length and distance from the start point
// are the same number. Negative values are valid because the class covers the line on both sides
// of its start.
TEST(Ray2d, ParameterIsTheSignedDistanceOverTheWholeLine) {
  EXPECT_EQ(kRay.GetType(), 24);
  const GE3D::ParamDomain d = kRay.GetParamDomain();
  // The unbounded line is given finite limits, and range checks compare against these.
  EXPECT_EQ(d.m_min, -999999999999.0);
  EXPECT_EQ(d.m_max, 999999999999.0);
  EXPECT_TRUE(d.m_bSense);
  EXPECT_EQ(kRay.GetParamByPt(Point2d(-3, 0)), -3);
  EXPECT_EQ(kRay.GetLengthByPt(Point2d(4, 0)), 4);
  // A parameter exists only for points on the line. (3, 1) is 1 away from it and is refused
  // instead of being projected.
  EXPECT_EQ(AssertExpression([] { kRay.GetParamByPt(Point2d(3, 1)); }), "IsOn(pt)");
  ExpectPt(kRay.GetPtByParam(-2), -2, 0);
  ExpectPt(kRay.GetPtByParam(1e13), 1e13, 0);  // evaluated without complaint
  // 1e13 lies beyond the upper limit of about 1e12. Tangent and derivative check the range while
  // GetPtByParam above does not, so a caller cannot rely on the point evaluation to catch a bad
  // parameter.
  EXPECT_EQ(AssertExpression([] { kRay.GetTanByParam(1e13); }), "IsContainParam(param, BORDER_INCLUDE)");
  EXPECT_EQ(AssertExpression([] { kRay.FirstDerivative(1e13); }), "IsContainParam(t, BORDER_INCLUDE)");
  EXPECT_EQ(kRay.GetParamByLength(7), 7);
  EXPECT_EQ(kRay.GetCurvature(5), 0);
  EXPECT_EQ(kRay.SecondDerivative(5).length(), 0);
}

// Length, extent and splitting are refused with an assertion, whereas the closed, periodic and
// containment queries answer false.
TEST(Ray2d, UnsupportedOperationsFailFalse) {
  EXPECT_EQ(AssertExpression([] { kRay.GetLength(); }), "FALSE");
  EXPECT_EQ(AssertExpression([] { kRay.GetExtent(); }), "FALSE");
  EXPECT_EQ(AssertExpression([] { kRay.Split(0); }), "FALSE");
  EXPECT_FALSE(kRay.IsClosed());
  EXPECT_FALSE(kRay.IsPeriodic());
  // False even for the start point and for the ray itself. Whether a point lies on the line is
  // answered by IsOn.
  EXPECT_FALSE(kRay.IsContain(Point2d(0, 0), BORDER_INCLUDE));
  EXPECT_FALSE(kRay.IsContain(&kRay, BORDER_INCLUDE));
}

TEST(Ray2d, EndsMiddleAndVectorizedPoints) {
  std::vector<Point2d> pts;
  kRay.GetEndPt(pts);
  ASSERT_EQ(pts.size(), 2u);
  ExpectPt(pts[0], -999999999999.0, 0);
  ExpectPt(pts[1], 999999999999.0, 0);
  // The parameters passed in do not select points: three go in and the two ends of the domain come
  // out.
  const auto vectorized = kRay.GetVectorizedPt({1, 2, 3});
  ASSERT_EQ(vectorized.size(), 2u);
  ExpectPt(vectorized[1], 999999999999.0, 0);
  EXPECT_EQ(kRay.GetVectorizedPt().size(), 2u);
  // GetMidPt replaces the list, which held two points before. The middle of the symmetric domain
  // is parameter 0, the start point.
  kRay.GetMidPt(pts);
  ASSERT_EQ(pts.size(), 1u);
  ExpectPt(pts[0], 0, 0);
  // Unlike GetMidPt, these two neither clear nor extend the list, so the one point left from above
  // must still be there.
  kRay.GetQuadPt(pts);
  kRay.GetTanPt(Point2d(1, 1), pts);
  EXPECT_EQ(pts.size(), 1u);  // untouched
  EXPECT_EQ(kRay.GetTanBySegments().size(), 2u);
}

TEST(Ray2d, FootOnEitherSideOfTheOrigin) {
  // Three stale points are put in so that the size check below proves the list is replaced and not
  // appended to.
  std::vector<Point2d> feet = {Point2d(1, 1), Point2d(2, 2), Point2d(3, 3)};
  kRay.GetPerpPt(Point2d(3, 4), feet);
  ASSERT_EQ(feet.size(), 1u);
  ExpectPt(feet[0], 3, 0);
  EXPECT_EQ(kRay.GetDistanceTo(Point2d(3, 4)), 4);
  // The foot (-3, 0) lies behind the start point and still counts, so the distance is 4 on both
  // sides.
  EXPECT_EQ(kRay.GetDistanceTo(Point2d(-3, 4)), 4);
  // The two offsets, 5e-9 and 2e-8, bracket the tolerance within which a point counts as being on
  // the line.
  EXPECT_TRUE(kRay.IsOn(Point2d(-50, 5e-9)));
  EXPECT_FALSE(kRay.IsOn(Point2d(-50, 2e-8)));
  // The normal is the direction turned a quarter turn anticlockwise, so it points to the left of
  // the ray.
  const UnitVector2d normal = kRay.GetNormalByParam(0);
  ExpectPt(Point2d(normal.x, normal.y), 0, 1);
}

// The intersection table, one row per class built so far, with the worked values of the ray along +x.
struct IntCase {
  const char* name;
  // A factory and not a finished curve: the parameter is shared by the test framework, while the
  // test takes ownership of the curve it has made and deletes it.
  std::function<Curve2d*()> make;
  std::vector<Point2d> expected;
};

class Ray2dIntPt : public ::testing::TestWithParam<IntCase> {};

// Points are compared index by index, so a row fixes their order as well as their values.
TEST_P(Ray2dIntPt, GivesThePointsOfTheWholeLine) {
  const std::unique_ptr<Curve2d> other(GetParam().make());
  std::vector<Point2d> pts = {Point2d(99, 99)};  // cleared first
  kRay.GetIntPt(other.get(), pts);
  // Both lists are indexed below, so a different size has to end the test here.
  ASSERT_EQ(pts.size(), GetParam().expected.size()) << GetParam().name;
  for (std::size_t i = 0; i < pts.size(); ++i) ExpectPt(pts[i], GetParam().expected[i].x, GetParam().expected[i].y);
}

// Hits behind the start point count, as segmentBehind shows. Parallel and coincident lines give no
// points. The touching circle has its centre at distance 1 from the line and radius 1, so its two
// crossings merge into one. The arc covers only the first quarter of its circle and loses the
// crossing at (4, 0).
INSTANTIATE_TEST_SUITE_P(
    Rows, Ray2dIntPt,
    ::testing::Values(
        IntCase{"segmentAhead", [] { return new Line2d(Point2d(5, -1), Point2d(5, 1)); }, {Point2d(5, 0)}},
        IntCase{"segmentBehind", [] { return new Line2d(Point2d(-5, -1), Point2d(-5, 1)); }, {Point2d(-5, 0)}},
        IntCase{"segmentOffTheLine", [] { return new Line2d(Point2d(5, 1), Point2d(5, 2)); }, {}},
        IntCase{"segmentParallel", [] { return new Line2d(Point2d(0, 1), Point2d(5, 1)); }, {}},
        IntCase{"segmentEndOnLine", [] { return new Line2d(Point2d(2, 0), Point2d(3, 4)); }, {Point2d(2, 0)}},
        IntCase{"rayCrossing", [] { return new Ray2d(Point2d(3, -3), UnitVector2d(0, 1)); }, {Point2d(3, 0)}},
        IntCase{"rayParallel", [] { return new Ray2d(Point2d(0, 2), UnitVector2d(1, 0)); }, {}},
        IntCase{"rayOpposite", [] { return new Ray2d(Point2d(0, 2), UnitVector2d(-1, 0)); }, {}},
        IntCase{"rayOnTheSameLine", [] { return new Ray2d(Point2d(4, 0), UnitVector2d(-1, 0)); }, {}},
        IntCase{"circleTwice", [] { return new Circle2d(Point2d(5, 0), 1); }, {Point2d(6, 0), Point2d(4, 0)}},
        IntCase{"circleTouching", [] { return new Circle2d(Point2d(5, 1), 1); }, {Point2d(5, 0)}},
        IntCase{"circleApart", [] { return new Circle2d(Point2d(5, 3), 1); }, {}},
        IntCase{"arcBeforeCircle",
                [] { return new GE3D::Arc2d(Point2d(5, 0), 1, 0, GE3D::kPi / 2, true); },
                {Point2d(6, 0)}},
        IntCase{"polylineSegmentBySegment",
                [] {
                  // The first segment crosses y = 0 at x = 2. The second falls from (2, 1) to (4,
                  // -1) and crosses at x = 3. The points come in the order of the segments.
                  return new GE3D::LineSegments2d({Point2d(2, -1), Point2d(2, 1), Point2d(4, -1)});
                },
                {Point2d(2, 0), Point2d(3, 0)}},
        IntCase{"rectangleThroughItsPolyline",
                [] { return new GE3D::Rect2d(Point2d(0, 0), 0.0, 4.0, 2.0); },
                {Point2d(2, 0), Point2d(-2, 0)}},
        IntCase{"polylineVertexOnce",
                [] {
                  // Both segments end on the line at (2, 0), so each finds that point, but the
                  // shared vertex must be listed once.
                  return new GE3D::LineSegments2d({Point2d(1, -1), Point2d(2, 0), Point2d(3, -1)});
                },
                {Point2d(2, 0)}}),
    [](const auto& info) { return std::string(info.param.name); });

// The first check compares addresses, not geometry. An equal ray at another address passes it and
// then gives no points because the two lines coincide.
TEST(Ray2d, IntersectionWithItselfOrAnUnknownClassFails) {
  EXPECT_EQ(AssertExpression([] {
              std::vector<Point2d> pts;
              kRay.GetIntPt(&kRay, pts);
            }),
            "this != ptrOther");
  const Ray2d same = kRay;
  EXPECT_TRUE(kRay.GetIntPts(&same).empty());  // an identical copy runs normally
  // The temporary curve lives until the end of the full expression, so the raw pointer stays valid
  // during the call.
  EXPECT_EQ(AssertExpression([] { kRay.GetIntPts(std::make_unique<Unknown2d>().get()); }), "FALSE");
}

// Parallel lines keep their distance whichever way they point. The line through (7, 5) along (1,
// 1) meets the x axis at (2, 0), behind its own start point, and the distance is still 0.
TEST(Ray2d, DistanceToAnotherRay) {
  EXPECT_EQ(kRay.GetDistanceToRay(Ray2d(Point2d(0, 2), UnitVector2d(1, 0)), GE3D::NEARFAR_NEAR), 2);
  EXPECT_EQ(kRay.GetDistanceToRay(Ray2d(Point2d(7, -2), UnitVector2d(-1, 0)), GE3D::NEARFAR_NEAR), 2);
  EXPECT_EQ(kRay.GetDistanceToRay(Ray2d(Point2d(7, 5), UnitVector2d(1, 1)), GE3D::NEARFAR_NEAR), 0);
  // Only the near distance is supported, and asking for the far one is refused.
  EXPECT_EQ(AssertExpression([] { kRay.GetDistanceToRay(kRay, GE3D::NEARFAR_FAR); }), "nf == NEARFAR_NEAR");
}

TEST(Ray2d, OffsetReverseAndTransform) {
  Ray2d left = kRay;
  // True moves the ray to its left, false to its right, by the given distance. The direction stays
  // the same.
  left.OffSet(1, true);
  ExpectPt(left.m_pt, 0, 1);
  Ray2d right = kRay;
  right.OffSet(1, false);
  ExpectPt(right.m_pt, 0, -1);
  Ray2d reversed = kRay;
  // Reversing flips the direction and keeps the start point. The same points are covered, yet the
  // two rays are not equal, because direction is part of equality.
  reversed.Reverse();
  ExpectPt(reversed.m_pt, 0, 0);
  ExpectPt(Point2d(reversed.m_dir.x, reversed.m_dir.y), -1, 0);
  EXPECT_FALSE(kRay.isEqualTo(&reversed));

  GE3D::Matrix2d turn;  // a quarter turn about the origin, then a move by (1, 2)
  turn.entry[0][0] = 0;
  turn.entry[0][1] = -1;
  turn.entry[1][0] = 1;
  turn.entry[1][1] = 0;
  turn.entry[0][2] = 1;
  turn.entry[1][2] = 2;
  Ray2d moved(Point2d(1, 0), UnitVector2d(1, 0));
  // The start point (1, 0) turns to (0, 1) and then moves to (1, 3). The direction is only turned,
  // to (0, 1), because a translation must not affect it.
  moved.transformBy(turn);
  ExpectPt(moved.m_pt, 1, 3);
  ExpectPt(Point2d(moved.m_dir.x, moved.m_dir.y), 0, 1);
  GE3D::Matrix2d scale;
  scale.entry[0][0] = 2;
  Ray2d kept = kRay;
  // Stretching one axis is not a rigid placement. The check has to run before anything is written,
  // since the ray is expected to be unchanged afterwards.
  EXPECT_EQ(AssertExpression([&] { kept.transformBy(scale); }), "LocalPlacement2d::SanityCheck(mat2d)");
  EXPECT_TRUE(kept.isEqualTo(&kRay));
}

TEST(Ray2d, SubCurveIsASegment) {
  // The parameters -2 and 3 become the end points of a bounded segment, which the caller owns.
  const std::unique_ptr<Line2d> part(kRay.CreateSubCurve(GE3D::ParamDomain(-2, 3, true)));
  ExpectPt(part->m_pt1, -2, 0);
  ExpectPt(part->m_pt2, 3, 0);
  EXPECT_EQ(kRay.GetParamSegments(GE3D::ParamDomain(-2, 3, true)), (std::vector<double>{-2, 3}));
  // The whole requested domain must lie inside the ray's own limits, and 1e13 exceeds the upper
  // one.
  EXPECT_EQ(AssertExpression([] { kRay.GetParamSegments(GE3D::ParamDomain(0, 1e13, true)); }),
            "GetParamDomain().IsContain(paramDomain, BORDER_INCLUDE)");
}

TEST(Ray2d, EqualityCopyArchiveAndPropertySet) {
  // The direction (3, 4) is normalised to (0.6, 0.8), the values expected from the conversion to
  // space at the end.
  const Ray2d ray(Point2d(1.5, -2), UnitVector2d(3, 4));
  EXPECT_TRUE(ray.isEqualTo(std::unique_ptr<Ray2d>(ray.Copy()).get()));
  EXPECT_TRUE(ray.isEqualTo(&ray));
  const Line2d line(Point2d(0, 0), Point2d(1, 0));
  EXPECT_FALSE(ray.isEqualTo(&line));
  Ray2d stored = ray;
  const auto bytes = GE3DTEST::Store(stored);
  // The start point and the direction take 4 + 2 * 8 = 20 bytes each, which with the two leading
  // groups of 4 makes 48.
  EXPECT_EQ(bytes.size(), 4u + 4u + 20u + 20u);
  const Ray2d loaded = GE3DTEST::LoadValue<Ray2d>(bytes);
  // Compared exactly: loading must give back the stored direction bit for bit.
  EXPECT_EQ(loaded.m_dir.x, ray.m_dir.x);
  EXPECT_EQ(loaded.m_pt.y, -2);
  const std::unique_ptr<PSET::PropertySet> set(ray.GetPset());
  EXPECT_EQ(set->GetName(), GE3D::GetPsetName<Ray2d>());
  EXPECT_EQ(GE3DTEST::ChildNames(*set),
            (std::vector<std::string>{GE3DTEST::Narrow(GE3D::GetPsetName<Curve2d>()),
                                      GE3DTEST::Narrow(GE3D::GetPsetName<Point2d>()),
                                      GE3DTEST::Narrow(GE3D::GetPsetName<GE3D::Vector2d>())}));
  EXPECT_EQ(GE3DTEST::MaskIds(GE3DTEST::Narrow(ray.Debug())),
            GE3DTEST::MaskIds(GE3DTEST::Narrow(ray.m_pt.Debug() + ray.m_dir.Debug())));
  // The ray is placed in the plane z = 0, and the new object belongs to the caller.
  const std::unique_ptr<GE3D::Ray3d> space(ray.ToRay3d());
  GE3DTEST::ExpectPt(space->m_pt, 1.5, -2, 0);
  GE3DTEST::ExpectPt(GE3D::Point3d(space->m_dir.x, space->m_dir.y, space->m_dir.z), 0.6, 0.8, 0);
}

}  // namespace
