// The ellipse and the elliptical arc: worked values, lengths by integration, parameters by point and by
// length for either orientation of the axes, feet, tangents, intersections by the solver, containment,
// transformation, dumps and archive bodies.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Lib3d/Ge3d/Angle.h"
#include "Lib3d/Ge3d/Circle2d.h"
#include "Lib3d/Ge3d/Ellipse2d.h"
#include "Lib3d/Ge3d/EllipseArc2d.h"
#include "Lib3d/Ge3d/Line2d.h"
#include "Lib3d/Ge3d/PlanerCurve3d.h"
#include "Lib3d/Ge3d/Ray2d.h"
#include "Lib3d/Pset/PropertySet.h"
#include "TestSupport.h"
#include "Lib3d/Base/Archive.h"

namespace {

using GE3D::EllipseArc2d;
using GE3D::Ellipse2d;
using GE3D::kPi;
using GE3D::Point2d;
using GE3D::Vector2d;

// Tolerance for values that follow from a few arithmetic steps. Results of the iterative solver
// and of length integration are compared with looser limits, mostly 1e-7.
constexpr double kPt = 1e-9;

void ExpectPt(const Point2d& actual, const Point2d& expected, double tol = kPt) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
}

// Whether pts holds a point within tol of p.
bool Holds(const std::vector<Point2d>& pts, const Point2d& p, double tol = 1e-7) {
  // A linear search that ignores order, so the intersection tests do not depend on the order in
  // which the solver reports its points. They check the count separately, since an extra point
  // would go unnoticed here.
  for (const Point2d& q : pts)
    if (q.distanceTo(p) < tol) return true;
  return false;
}

// Centre (1, 2), half-axis 2 along x and 1 along y, so the point at t is (1 + 2 cos t, 2 + sin t).
// The expected numbers in the tests that use it follow from this formula.
Ellipse2d Worked() { return Ellipse2d({1, 2}, {2, 0}, {0, 1}); }

TEST(Ellipse, WorkedValues) {
  const Ellipse2d e = Worked();
  const std::vector<Point2d> quads = e.GetQuadPts();
  ASSERT_EQ(quads.size(), 4u);
  // The order is part of the check: t = 0, a quarter, a half and three quarters of a turn, that is
  // the tips of +major, +minor, -major and -minor.
  ExpectPt(quads[0], {3, 2});
  ExpectPt(quads[1], {1, 3});
  ExpectPt(quads[2], {-1, 2});
  ExpectPt(quads[3], {1, 1});
  const GE3D::Extent2d box = e.GetExtent();
  EXPECT_NEAR(box.m_minX, -1, kPt);
  EXPECT_NEAR(box.m_maxX, 3, kPt);
  EXPECT_NEAR(box.m_minY, 1, kPt);
  EXPECT_NEAR(box.m_maxY, 3, kPt);
  ExpectPt(e.GetPtByParam(kPi / 2), {1, 3});
  const Vector2d d = e.FirstDerivative(0);
  EXPECT_NEAR(d.x, 0, kPt);
  EXPECT_NEAR(d.y, 1, kPt);
  // The curvature at the tip of an axis is that half-axis over the square of the other: 2 / 1² = 2
  // at t = 0 and 1 / 2² = 0.25 at t = pi / 2.
  EXPECT_NEAR(e.GetCurvature(0), 2, kPt);
  EXPECT_NEAR(e.GetCurvature(kPi / 2), 0.25, kPt);
  EXPECT_TRUE(e.IsClosed());
  EXPECT_TRUE(e.IsPeriodic());
  // 100 is far beyond 2 pi but still counts as contained, because the curve is periodic.
  EXPECT_TRUE(e.IsContainParam(100.0, GE3D::BORDER_INCLUDE));
  // The list starts with a stale point, so the check shows that it is emptied and that a closed
  // curve reports no end points.
  std::vector<Point2d> pts{{9, 9}};
  e.GetEndPt(pts);
  EXPECT_TRUE(pts.empty());
}

TEST(Ellipse, TurnedEllipseExtentHoldsTheWholeCurve) {
  const double r2 = std::sqrt(2.0);
  // Half-axes of length 2 and 1, turned by 45 degrees. Here x(t) = r2 cos t - (r2 / 2) sin t,
  // whose largest value is sqrt(2 + 0.5) = 1.581. The tip of the long axis reaches just 1.414, so
  // a box around the four quadrant points would cut the curve off.
  const Ellipse2d e({0, 0}, {r2, r2}, {-r2 / 2, r2 / 2});
  const GE3D::Extent2d box = e.GetExtent();
  const double h = std::sqrt(2.5);
  EXPECT_NEAR(box.m_minX, -h, kPt);
  EXPECT_NEAR(box.m_maxX, h, kPt);
  EXPECT_NEAR(box.m_minY, -h, kPt);
  EXPECT_NEAR(box.m_maxY, h, kPt);
  // Samples the whole turn in steps of 0.01, which checks the box against the curve itself and not
  // just against the formula for h.
  for (double t = 0; t < 2 * kPi; t += 0.01) {
    const Point2d p = e.GetPtByParam(t);
    EXPECT_LE(std::fabs(p.x), h + kPt);
    EXPECT_LE(std::fabs(p.y), h + kPt);
  }
}

// One ellipse by its half-axes a and b, with its expected perimeter. The tolerance belongs to the
// case because the expected values carry different numbers of digits.
struct LengthCase {
  double a;
  double b;
  double expected;
  double tol;
};

class EllipseLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(EllipseLength, BySimpsonsRule) {
  const LengthCase& c = GetParam();
  // The first axis need not be the longer one, nor the second lie counter-clockwise of it.
  for (const auto& axes : {std::pair<Vector2d, Vector2d>{{c.a, 0}, {0, c.b}}, {{0, c.b}, {c.a, 0}},
                           {{c.a, 0}, {0, -c.b}}}) {
    // The centre is away from the origin on purpose: it must have no influence on the length.
    const Ellipse2d e({3, -4}, axes.first, axes.second);
    EXPECT_NEAR(e.GetLength(), c.expected, c.tol) << c.a << " x " << c.b;
  }
}

// For 3 x 3 the speed along the curve is constant, so Simpson's rule has no error beyond rounding
// and the circle's 6 pi can be held to 1e-9.
INSTANTIATE_TEST_SUITE_P(Cases, EllipseLength,
                         ::testing::Values(LengthCase{2, 1, 9.688449, 1e-6}, LengthCase{10, 1, 40.6559, 1e-4},
                                           LengthCase{3, 3, 6 * kPi, 1e-9}));

TEST(Ellipse, EqualAxesBehaveAsACircle) {
  const Ellipse2d e({0, 0}, {0, 2}, {-2, 0});
  // With both half-axes 2 the curvature must be 1 / 2 at whatever parameter is asked, even though
  // the axes start along +y instead of +x.
  for (double t : {0.0, 0.4, 2.0, 5.0}) EXPECT_NEAR(e.GetCurvature(t), 0.5, 1e-12);
}

TEST(Ellipse, ConstructionChecksTheAxes) {
  // The axes must be perpendicular; here their dot product is 2 * 0.1 = 0.2.
  EXPECT_EQ(GE3DTEST::AssertExpression([] { Ellipse2d({0, 0}, {2, 0}, {0.1, 1}); }),
            "SanityCheck(Org, AxisMajor, AxisMinor)");
  // Perpendicular, but an axis of length 1e-9 counts as having no length and is refused by the
  // same check.
  EXPECT_EQ(GE3DTEST::AssertExpression([] { Ellipse2d({0, 0}, {2, 0}, {0, 1e-9}); }),
            "SanityCheck(Org, AxisMajor, AxisMinor)");
  // A NaN coordinate is stopped by a different assertion from the one that checks the axes, hence
  // the other text.
  EXPECT_EQ(GE3DTEST::AssertExpression([] { Ellipse2d({0, 0}, {NAN, 0}, {0, 1}); }), "!IsNan()");
  EXPECT_TRUE(Ellipse2d::SanityCheck({0, 0}, {0, 5}, {-1, 0}));
}

struct AxesCase {
  const char* name;
  Vector2d a;
  Vector2d b;
  // Lets GoogleTest print the case by its name in failure messages instead of dumping its bytes.
  friend void PrintTo(const AxesCase& c, std::ostream* os) { *os << c.name; }
};

class EllipseAxes : public ::testing::TestWithParam<AxesCase> {};

TEST_P(EllipseAxes, ParameterOfAPointIsItsOwn) {
  const Ellipse2d e({1, -1}, GetParam().a, GetParam().b);
  // The values stay inside (-pi, pi), the range in which a point's parameter comes back. Stopping
  // 1e-12 short of pi avoids the seam, where rounding could turn the answer into -pi.
  for (double t : {0.0, 0.3, kPi / 2, 2.0, kPi - 1e-12, -2.5, -kPi / 2, -0.1}) {
    const Point2d p = e.GetPtByParam(t);
    EXPECT_NEAR(e.GetParamByPt(p), t, 1e-9) << GetParam().name << " t=" << t;
    // The length from parameter 0 to the point, measured the same way as the whole length.
    const double expected = e.GetLength(true, 0.0, t < 0 ? t + GE3D::k2Pi : t);
    // Length runs forward from parameter 0, so a point with a negative parameter lies near the end
    // of the turn: t = -pi / 2 is measured as 3 pi / 2, three quarters of the perimeter.
    EXPECT_NEAR(e.GetLengthByPt(p), expected, 1e-7) << GetParam().name << " t=" << t;
  }
}

TEST_P(EllipseAxes, ParameterByLengthInvertsTheLength) {
  const Ellipse2d e({0, 0}, GetParam().a, GetParam().b);
  // 6.0 is still below 2 pi, so the length stays within one turn and has a single parameter to
  // return to.
  for (double t : {0.0, 0.5, 3.0, 6.0}) {
    const double len = e.GetLength(true, 0.0, t);
    EXPECT_NEAR(e.GetParamByLength(len), t, 1e-7) << GetParam().name << " t=" << t;
  }
}

TEST_P(EllipseAxes, FeetAndTangentsLieOnTheCurve) {
  const Ellipse2d e({0, 0}, GetParam().a, GetParam().b);
  std::vector<Point2d> feet;
  e.GetPerpPt({0.3, 0.2}, feet);
  // The nearest and the farthest point of the curve are both feet, so there are at least two. A
  // point near the centre can have four, depending on the axes, so the exact count is left open.
  EXPECT_GE(feet.size(), 2u);
  for (const Point2d& f : feet) EXPECT_TRUE(e.IsOn(f)) << GetParam().name;
  std::vector<Point2d> tans;
  e.GetTanPt({5, 5}, tans);
  // (5, 5) is about 7.07 from the centre and no half-axis here exceeds 3, so the point is outside
  // and has exactly two tangents.
  EXPECT_EQ(tans.size(), 2u) << GetParam().name;
  for (const Point2d& p : tans) {
    EXPECT_TRUE(e.IsOn(p));
    // The tangent line at p passes through (5, 5).
    const GE3D::UnitVector2d tan = e.GetTanByParam(e.GetParamByPt(p));
    const Vector2d to = Point2d(5, 5) - p;
    // As tan has unit length, this cross product is the distance of (5, 5) from the tangent line,
    // so the tolerance is a length.
    EXPECT_NEAR(to.x * tan.y - to.y * tan.x, 0.0, 1e-7) << GetParam().name;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, EllipseAxes,
                         ::testing::Values(AxesCase{"longer first", {3, 0}, {0, 1}},
                                           AxesCase{"shorter first", {0, 1}, {-3, 0}},
                                           AxesCase{"clockwise", {2, 0}, {0, -1}},
                                           AxesCase{"turned clockwise", {1, 1}, {1.5, -1.5}}),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores in the name
                           // of a parameterised test, so the spaces of the readable case names are
                           // replaced.
                           std::string name = info.param.name;
                           for (char& ch : name)
                             if (ch == ' ') ch = '_';
                           return name;
                         });

TEST(Ellipse, PointContainment) {
  const Ellipse2d e = Worked();
  // These points are clear of the border, so both modes must agree. With the offset from the
  // centre divided by the half-axes, (2, 2.5) gives 0.25 + 0.25 = 0.5, inside, and (3, 3) gives 1
  // + 1 = 2, outside.
  for (int mode : {GE3D::BORDER_EXCLUDE, GE3D::BORDER_INCLUDE}) {
    EXPECT_TRUE(e.IsContain(Point2d(1, 2), mode));
    EXPECT_TRUE(e.IsContain(Point2d(2, 2.5), mode));
    EXPECT_FALSE(e.IsContain(Point2d(3, 3), mode));
    EXPECT_FALSE(e.IsContain(Point2d(10, 2), mode));
  }
  // The tip of the major axis lies on the border itself, the one place where the two modes differ.
  EXPECT_TRUE(e.IsContain(Point2d(3, 2), GE3D::BORDER_INCLUDE));
  EXPECT_FALSE(e.IsContain(Point2d(3, 2), GE3D::BORDER_EXCLUDE));
}

TEST(Ellipse, CurveContainment) {
  const Ellipse2d e({0, 0}, {3, 0}, {0, 2});
  const GE3D::Circle2d inside({0.5, 0}, 1);
  // Spans x from 1.5 to 3.5 and so passes the ellipse's tip at x = 3. Its centre is inside, which
  // must not be enough to count as contained.
  const GE3D::Circle2d crossing({2.5, 0}, 1);
  const Ellipse2d small({0, 0.2}, {0, 1}, {-1.5, 0});
  for (int mode : {GE3D::BORDER_EXCLUDE, GE3D::BORDER_INCLUDE}) {
    EXPECT_TRUE(e.IsContain(&inside, mode));
    EXPECT_FALSE(e.IsContain(&crossing, mode));
    EXPECT_TRUE(e.IsContain(&small, mode));
    EXPECT_FALSE(small.IsContain(&e, mode));
  }
}

TEST(Ellipse, SegmentIntersections) {
  const Ellipse2d e({0, 0}, {2, 0}, {0, 1});
  const GE3D::Line2d across({-5, 0}, {5, 0});
  std::vector<Point2d> pts;
  e.GetIntPt(&across, pts);
  ASSERT_EQ(pts.size(), 2u);
  EXPECT_TRUE(Holds(pts, {2, 0}));
  EXPECT_TRUE(Holds(pts, {-2, 0}));
  // Starts at the centre, so it leaves the ellipse once, at (0, 1). The point (0, -1) is on the
  // segment's infinite line but not on the segment, and must not be reported.
  const GE3D::Line2d inside({0, 0}, {0, 5});
  e.GetIntPt(&inside, pts);
  ASSERT_EQ(pts.size(), 1u);
  EXPECT_TRUE(Holds(pts, {0, 1}));
  const GE3D::Line2d apart({5, 5}, {6, 6});
  pts = {{1, 1}};
  e.GetIntPt(&apart, pts);
  EXPECT_TRUE(pts.empty());
}

TEST(Ellipse, RayIntersectionsAreThoseOfItsWholeLine) {
  const Ellipse2d e({0, 0}, {2, 0}, {0, 1});
  const GE3D::Ray2d ray({0, -5}, GE3D::UnitVector2d(0, 1));
  std::vector<Point2d> pts;
  e.GetIntPt(&ray, pts);
  ASSERT_EQ(pts.size(), 2u);
  EXPECT_TRUE(Holds(pts, {0, -1}));
  EXPECT_TRUE(Holds(pts, {0, 1}));
  // The origin is the centre of the ellipse, so (-2, 0) lies behind the ray. It is expected all
  // the same: callers who want only the points ahead have to filter the result.
  const GE3D::Ray2d from({0, 0}, GE3D::UnitVector2d(1, 0));
  e.GetIntPt(&from, pts);
  ASSERT_EQ(pts.size(), 2u);
  EXPECT_TRUE(Holds(pts, {2, 0}));
  EXPECT_TRUE(Holds(pts, {-2, 0}));
  const GE3D::Ray2d past({0, 3}, GE3D::UnitVector2d(1, 0));
  e.GetIntPt(&past, pts);
  EXPECT_TRUE(pts.empty());
}

TEST(Ellipse, CircleAndEllipseIntersections) {
  const Ellipse2d e({0, 0}, {2, 0}, {0, 1});
  // The radius 1.5 lies between the half-axes 1 and 2, which gives one crossing in each quadrant.
  const GE3D::Circle2d circle({0, 0}, 1.5);
  std::vector<Point2d> pts;
  e.GetIntPt(&circle, pts);
  ASSERT_EQ(pts.size(), 4u);
  for (const Point2d& p : pts) {
    EXPECT_NEAR(p.distanceTo({0, 0}), 1.5, 1e-7);
    EXPECT_TRUE(e.IsOn(p));
  }
  // The same ellipse turned by a quarter. By symmetry the crossings have |x| = |y|, and x² / 4 +
  // x² = 1 gives 2 / sqrt(5) = 0.894.
  const Ellipse2d crossed({0, 0}, {0, 2}, {-1, 0});
  e.GetIntPt(&crossed, pts);
  ASSERT_EQ(pts.size(), 4u);
  for (const Point2d& p : pts) {
    EXPECT_NEAR(std::fabs(p.x), 2 / std::sqrt(5.0), 1e-6);
    EXPECT_NEAR(std::fabs(p.y), 2 / std::sqrt(5.0), 1e-6);
  }
  // A curve meets itself everywhere, so there is no finite list to return; passing the same object
  // breaks a precondition.
  EXPECT_EQ(GE3DTEST::AssertExpression([&] { e.GetIntPt(&e, pts); }), "this != ptrOther");
}

TEST(Ellipse, Transformation) {
  Ellipse2d e({1, 1}, {2, 0}, {0, 1});
  GE3D::Matrix2d shift;
  // Entry [0][2] is the shift along x. It moves the centre from (1, 1) to (6, 1), while the axes
  // are directions with a length and stay exactly as they were.
  shift.entry[0][2] = 5;
  e.transformBy(shift);
  ExpectPt(e.m_Org, {6, 1});
  EXPECT_EQ(e.m_AxisMajor.x, 2);
  EXPECT_EQ(e.m_AxisMinor.y, 1);
  GE3D::Matrix2d turn;
  turn.setToRotation(kPi / 2);
  Ellipse2d f({0, 0}, {2, 0}, {0, 1});
  f.transformBy(turn);
  EXPECT_NEAR(f.m_AxisMajor.x, 0, kPt);
  EXPECT_NEAR(f.m_AxisMajor.y, 2, kPt);
  EXPECT_NEAR(f.m_AxisMinor.x, -1, kPt);
  EXPECT_NEAR(f.m_AxisMinor.y, 0, kPt);
  GE3D::Matrix2d scale;
  // Stretching x alone is not a rigid placement. The matrix is refused before it is applied, since
  // such a stretch can make perpendicular axes oblique.
  scale.entry[0][0] = 2;
  EXPECT_EQ(GE3DTEST::AssertExpression([&] { f.transformBy(scale); }), "LocalPlacement2d::SanityCheck(mat2d)");
}

TEST(Ellipse, UnsupportedOperations) {
  Ellipse2d e = Worked();
  // The asserted expression is the constant FALSE, so these calls fail whatever their arguments
  // are.
  EXPECT_EQ(GE3DTEST::AssertExpression([&] { e.Reverse(); }), "FALSE");
  EXPECT_EQ(GE3DTEST::AssertExpression([&] { e.OffSet(1, true); }), "FALSE");
  EXPECT_EQ(GE3DTEST::AssertExpression([&] { e.Split(1); }), "FALSE");
}

TEST(Ellipse, SubCurveIsAnEllipticalArc) {
  const Ellipse2d e = Worked();
  std::unique_ptr<GE3D::Curve2d> sub(e.CreateSubCurve(GE3D::ParamDomain(0.5, 2, true)));
  auto* arc = dynamic_cast<EllipseArc2d*>(sub.get());
  ASSERT_NE(arc, nullptr);
  EXPECT_EQ(arc->m_startAngle, 0.5);
  EXPECT_EQ(arc->m_endAngle, 2);
  // -1 lies outside the domain 0 to 2 pi. A sub-curve needs a range within that domain, although
  // the periodic ellipse accepts single parameters beyond it.
  EXPECT_EQ(GE3DTEST::AssertExpression([&] { delete e.CreateSubCurve(GE3D::ParamDomain(-1, 2, true)); }),
            "GetParamDomain().IsContain(pd, BORDER_INCLUDE)");
}

TEST(Ellipse, DumpAndPropertySet) {
  const Ellipse2d e = Worked();
  // The text is compared character by character, separators and line break included; just the
  // varying id is masked.
  EXPECT_EQ(GE3DTEST::MaskIds(GE3DTEST::Narrow(e.Debug())),
            "Ellipse2d[N] start\n    m_Org.x=1.000000, m_Org.y=2.000000, m_AxisMajor.x=2.000000, "
            "m_AxisMajor.y=0.000000, m_AxisMinor.x=0.000000m_AxisMinor.y=1.000000\n");
  std::unique_ptr<PSET::PropertySet> set(e.GetPset());
  EXPECT_EQ(set->GetName(), GE3D::GetPsetName<Ellipse2d>());
  EXPECT_EQ(set->GetProperties().size(), 4u);
}

TEST(Ellipse, SegmentationFollowsTheShorterAxis) {
  const Ellipse2d e({0, 0}, {4, 0}, {0, 2});
  const std::vector<double> params = e.GetParamSegments(e.GetParamDomain());
  ASSERT_GE(params.size(), 3u);
  // 2 pi is about 12.57 steps of 0.5, so whole steps of this size would miss the end. The check on
  // the last parameter makes sure that the curve is still closed.
  EXPECT_NEAR(params[1] - params[0], 0.5, 1e-12);
  EXPECT_NEAR(params.back(), GE3D::k2Pi, 1e-12);
  EXPECT_EQ(e.GetVectorizedPt().size(), params.size());
}

TEST(Ellipse, PlacedInSpace) {
  // The first axis runs along z with length 3 and the second along x with length 1. In the
  // ellipse's own plane they become local x and y, and parameter 0 must map back to the tip (0, 0,
  // 3).
  std::unique_ptr<GE3D::PlanerCurve3d> placed(GE3D::CreatePlanerEllipse({0, 0, 0}, {0, 0, 3}, {1, 0, 0}));
  const auto* e = dynamic_cast<const Ellipse2d*>(placed->GetCurve2d());
  ASSERT_NE(e, nullptr);
  EXPECT_NEAR(e->m_AxisMajor.x, 3, 1e-12);
  EXPECT_NEAR(e->m_AxisMinor.y, 1, 1e-12);
  const GE3D::Point3d start = placed->GetPtByParam(0);
  EXPECT_NEAR(start.z, 3, 1e-12);
  EXPECT_NEAR(start.x, 0, 1e-12);
  // (1, 0, 0) and (1, 1, 0) are not perpendicular. "(none)" stands for no failed assertion, so any
  // assertion passes this check.
  EXPECT_NE(GE3DTEST::AssertExpression([] { delete GE3D::CreatePlanerEllipse({0, 0, 0}, {1, 0, 0}, {1, 1, 0}); }),
            "(none)");
}

// ---- Elliptical arc -------------------------------------------------------------------------------------

EllipseArc2d UnitArc(double start, double end, bool sense) {
  // Both half-axes are 1, so the parameter is the plain angle and an arc's length equals the
  // difference of its parameters.
  return EllipseArc2d({0, 0}, {1, 0}, {0, 1}, start, end, sense);
}

TEST(EllipseArc, ConstructionMovesTheStartByWholeTurns) {
  // With sense true the start must lie below the end. The end is kept and the start goes back a
  // turn: pi / 2 - 2 pi = -3 pi / 2.
  const EllipseArc2d a = UnitArc(kPi / 2, 0, true);
  EXPECT_NEAR(a.m_startAngle, -3 * kPi / 2, 1e-12);
  EXPECT_EQ(a.m_endAngle, 0);
  // With sense false the start must lie above the end, so 1 goes up a turn to 1 + 2 pi.
  const EllipseArc2d b = UnitArc(1, 5, false);
  EXPECT_NEAR(b.m_startAngle, 1 + GE3D::k2Pi, 1e-12);
  const EllipseArc2d full = UnitArc(0, GE3D::k2Pi, true);
  EXPECT_EQ(full.m_startAngle, 0);
  EXPECT_TRUE(full.IsClosed());
  EXPECT_FALSE(full.IsPeriodic());
}

TEST(EllipseArc, ConstructionChecks) {
  // An arc may cover one full turn but no more; 2e-9 beyond it is already refused.
  EXPECT_EQ(GE3DTEST::AssertExpression([] { UnitArc(0, GE3D::k2Pi + 2e-9, true); }),
            "SanityCheck(Org, AxisMajor, AxisMinor, m_startAngle, m_endAngle, bSense)");
  // Equal angles could mean an empty arc or a full turn, so they are refused by a check of their
  // own.
  EXPECT_EQ(GE3DTEST::AssertExpression([] { UnitArc(1, 1, true); }), "!_Equal(start, end)");
  EXPECT_EQ(GE3DTEST::AssertExpression([] { EllipseArc2d({0, 0}, {1, 0}, {1, 1}, 0, 1, true); }),
            "SanityCheck(Org, AxisMajor, AxisMinor)");
}

TEST(EllipseArc, ReverseRunsTheSamePointsTheOtherWay) {
  EllipseArc2d a({0, 0}, {2, 0}, {0, 1}, 0, kPi / 2, true);
  const double length = a.GetLength();
  a.Reverse();
  EXPECT_NEAR(a.m_startAngle, kPi / 2, 1e-12);
  EXPECT_NEAR(a.m_endAngle, 0, 1e-12);
  EXPECT_FALSE(a.m_bSense);
  EXPECT_NEAR(a.GetLength(), length, 1e-12);
  std::vector<Point2d> ends;
  a.GetEndPt(ends);
  // The ends come in the direction of travel, so the former end (0, 1) is now first.
  ExpectPt(ends[0], {0, 1});
  ExpectPt(ends[1], {2, 0});
}

TEST(EllipseArc, LowerHalfPointHasANegativeAngleAndItsLength) {
  const EllipseArc2d a = UnitArc(kPi, GE3D::k2Pi, true);
  // On this arc's domain, pi to 2 pi, the point sits at 3 pi / 2, but its parameter comes back as
  // -pi / 2. Code that compares it with the arc's angles has to allow for a whole turn.
  EXPECT_NEAR(a.GetParamByPt({0, -1}), -kPi / 2, 1e-9);
  EXPECT_NEAR(a.GetLengthByPt({0, -1}), kPi / 2, 1e-7);
  EXPECT_EQ(a.GetLengthByPt({-1, 0}), 0.0);
  // (0, 1) is on the full circle but not on its lower half, and a point off the arc breaks the
  // precondition.
  EXPECT_EQ(GE3DTEST::AssertExpression([&] { a.GetParamByPt({0, 1}); }), "IsOn(pt)");
}

TEST(EllipseArc, ParameterByLengthReachesBothEnds) {
  for (bool sense : {true, false}) {
    const EllipseArc2d a({0, 0}, {3, 0}, {0, 1}, sense ? 0.5 : 2.5, sense ? 2.5 : 0.5, sense);
    EXPECT_NEAR(a.GetParamByLength(0), a.m_startAngle, 1e-8) << sense;
    EXPECT_NEAR(a.GetParamByLength(a.GetLength()), a.m_endAngle, 1e-8) << sense;
    // A length beyond the arc's own matches no parameter, which is an assertion and not a clamp to
    // the end.
    EXPECT_EQ(GE3DTEST::AssertExpression([&] { a.GetParamByLength(a.GetLength() + 1); }), "params.size() > 0");
  }
}

TEST(EllipseArc, SenseFalseNegatesOnlyTheFirstDerivative) {
  const EllipseArc2d up({0, 0}, {2, 0}, {0, 1}, 0, 1, true);
  const EllipseArc2d down({0, 0}, {2, 0}, {0, 1}, 1, 0, false);
  const Vector2d d1 = up.FirstDerivative(0.5);
  const Vector2d d2 = down.FirstDerivative(0.5);
  // Running the other way flips the sign once per derivative, so it shows in the first and cancels
  // in the second.
  EXPECT_EQ(d1.x, -d2.x);
  EXPECT_EQ(d1.y, -d2.y);
  EXPECT_EQ(up.SecondDerivative(0.5).x, down.SecondDerivative(0.5).x);
}

TEST(EllipseArc, QuadrantPointsAndExtentAreTheWholeEllipses) {
  // The arc covers only 0.1 radians near (2, 0), yet the far tip (-2, 0) is reported and the box
  // reaches it. An arc's extent is therefore an outer bound, not a tight fit.
  const EllipseArc2d a({0, 0}, {2, 0}, {0, 1}, 0.1, 0.2, true);
  std::vector<Point2d> quads;
  a.GetQuadPt(quads);
  ASSERT_EQ(quads.size(), 4u);
  ExpectPt(quads[2], {-2, 0});
  EXPECT_NEAR(a.GetExtent().m_minX, -2, kPt);
}

TEST(EllipseArc, OpenArcContainsNothing) {
  const EllipseArc2d a = UnitArc(0, kPi, true);
  // A point just gets the answer false on an open arc, whereas asking about a curve asserts.
  EXPECT_FALSE(a.IsContain(Point2d(0, 0.1), GE3D::BORDER_INCLUDE));
  const GE3D::Line2d inner({0, 0.1}, {0, 0.2});
  EXPECT_EQ(GE3DTEST::AssertExpression([&] { a.IsContain(&inner, GE3D::BORDER_INCLUDE); }), "IsClosed()");
  EXPECT_EQ(GE3DTEST::AssertExpression([&] { a.Split(1); }), "FALSE");
}

TEST(EllipseArc, EitherSenseFindsTheSamePoints) {
  const EllipseArc2d up({0, 0}, {2, 0}, {0, 1}, 0.2, 2.9, true);
  const EllipseArc2d down({0, 0}, {2, 0}, {0, 1}, 2.9, 0.2, false);
  // On the arc y = sin t, so y = 0.5 is met at t = 0.524 and 2.618, both within 0.2 to 2.9.
  const GE3D::Line2d across({-3, 0.5}, {3, 0.5});
  std::vector<Point2d> a;
  std::vector<Point2d> b;
  up.GetIntPt(&across, a);
  down.GetIntPt(&across, b);
  ASSERT_EQ(a.size(), 2u);
  ASSERT_EQ(b.size(), 2u);
  for (const Point2d& p : a) EXPECT_TRUE(Holds(b, p));
  // A tangent from (0, 3) touches where 3 sin t = 1, at t = 0.340 and 2.802, again both within the
  // arc.
  up.GetTanPt({0, 3}, a);
  down.GetTanPt({0, 3}, b);
  ASSERT_EQ(a.size(), 2u);
  ASSERT_EQ(b.size(), 2u);
  for (const Point2d& p : a) EXPECT_TRUE(Holds(b, p));
}

TEST(EllipseArc, OnTheArcForEitherOrientationOfTheAxes) {
  // The same quarter of the ellipse, once with B counter-clockwise of A, once clockwise.
  for (const Vector2d& b : {Vector2d(0, 1), Vector2d(0, -1)}) {
    const EllipseArc2d a({0, 0}, {2, 0}, b, 0.0, kPi / 2, true);
    const Point2d inside = a.GetPtByParam(0.7);
    // Parameter 2.0 is past pi / 2: the point is on the ellipse but beyond the arc's end, so IsOn
    // has to test the range as well as the distance.
    const Point2d outside = a.GetPtByParam(2.0);
    EXPECT_TRUE(a.IsOn(inside)) << b.y;
    EXPECT_FALSE(a.IsOn(outside)) << b.y;
    std::vector<Point2d> ends;
    a.GetEndPt(ends);
    EXPECT_TRUE(a.IsOn(ends[0])) << b.y;
    EXPECT_TRUE(a.IsOn(ends[1])) << b.y;
    EXPECT_NEAR(a.GetLengthByPt(ends[1]), a.GetLength(), 1e-9) << b.y;
  }
}

TEST(EllipseArc, DumpAndPropertySet) {
  const EllipseArc2d a = UnitArc(0, 1, true);
  EXPECT_EQ(GE3DTEST::MaskIds(GE3DTEST::Narrow(a.Debug())),
            "EllipseArc2d[N] start\n    m_Org.x=0.000000,m_Org.y=0.000000,m_AxisMajor.x=1.000000,m_AxisMajor.y=0.000000,"
            "m_AxisMinor.x=0.000000,m_AxisMinor.y=1.000000,m_startAngle=0.000000,m_endAngle=1.000000,m_bSense=1,\n");
  std::unique_ptr<PSET::PropertySet> set(a.GetPset());
  ASSERT_EQ(set->GetProperties().size(), 4u);
  EXPECT_EQ(set->GetProperties()[0]->GetName(), GE3D::GetPsetName<Ellipse2d>());
  EXPECT_EQ(set->GetProperties()[3]->GetName(), CString(L"Sense"));
}

TEST(EllipseArc, ArchiveBodies) {
  Ellipse2d e = Worked();
  CArchive out;
  e.Serialize(out);
  EXPECT_EQ(out.GetBytes().size(), 4u + 3 * 20);
  EllipseArc2d a = UnitArc(0, 1, false);
  CArchive arcOut;
  a.Serialize(arcOut);
  // The arc's body is the ellipse's 64 bytes followed by 21 of its own, and the sense is the last
  // byte.
  ASSERT_EQ(arcOut.GetBytes().size(), 4u + 3 * 20 + 4 + 8 + 8 + 1);
  // Any non-zero sense byte loads as true.
  std::vector<std::uint8_t> bytes = arcOut.GetBytes();
  bytes.back() = 7;
  CArchive in{std::move(bytes)};
  const EllipseArc2d loaded(in);
  EXPECT_TRUE(loaded.m_bSense);
  // The constructor had already moved the start from 0 to 2 pi for sense false, and that value was
  // stored. Loading keeps it as it is, even though the changed sense byte now says true.
  EXPECT_EQ(loaded.m_startAngle, GE3D::k2Pi);
  EXPECT_EQ(loaded.m_endAngle, 1);
}

TEST(EllipseArc, EqualityNeedsTheArcClass) {
  const Ellipse2d e({0, 0}, {1, 0}, {0, 1});
  const EllipseArc2d full = UnitArc(0, GE3D::k2Pi, true);
  // The result depends on which side is asked: an ellipse accepts an arc with the same centre and
  // axes, but an arc does not accept a plain ellipse, even when it covers the full turn.
  EXPECT_TRUE(e.isEqualTo(&full));
  EXPECT_FALSE(full.isEqualTo(&e));
  EXPECT_TRUE(full.isEqualTo(&full));
  const EllipseArc2d part = UnitArc(0, 1, true);
  EXPECT_FALSE(full.isEqualTo(&part));
}

}  // namespace
