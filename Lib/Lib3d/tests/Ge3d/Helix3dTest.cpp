// The helix: points, derivatives, length, segmentation, feet and intersections by the solver, the two
// placements of a move, the refused operations, dump, archive and property set.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Lib3d/Ge3d/Angle.h"
#include "Lib3d/Ge3d/Helix3d.h"
#include "Lib3d/Ge3d/Line3d.h"
#include "Lib3d/Ge3d/Plane.h"
#include "Lib3d/Ge3d/Ray3d.h"
#include "Lib3d/Ge3d/StepData.h"
#include "Lib3d/Pset/PropertySet.h"
#include "TestSupport.h"
#include "Lib3d/Base/Archive.h"

namespace {

using GE3D::Helix3d;
using GE3D::k2Pi;
using GE3D::kPi;
using GE3D::Matrix3d;
using GE3D::Point3d;

// The default tolerance suits values computed directly from a parameter; results of the solver are
// compared with a looser one, 1e-8 or 1e-7.
void ExpectPt(const Point3d& actual, const Point3d& expected, double tol = 1e-9) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

// R = 1, H = 2 over one turn from t0.
Helix3d Turn(double t0 = 0.0, const Matrix3d& placement = Matrix3d()) { return Helix3d(placement, 1, 2, t0, t0 + k2Pi); }

// For this helix the point at t is (cos t, sin t, 2t / 2 pi), so half a turn gives (-1, 0, 1).
// Unrolled, the turn is the long side of a right triangle with sides 2 pi and 2, which gives the
// length.
TEST(Helix3d, WorkedValues) {
  const Helix3d h = Turn();
  ExpectPt(h.GetPtByParam(kPi), {-1, 0, 1});
  // Adding the vector to the origin makes it a point that ExpectPt can compare. The z part is the
  // rise per radian, 2 / (2 pi).
  ExpectPt(Point3d(0, 0, 0) + h.FirstDerivative(0), {0, 1, 1 / kPi});
  EXPECT_NEAR(h.GetLength(), std::sqrt(4 * kPi * kPi + 4), 1e-12);
  EXPECT_FALSE(h.IsClosed());
  EXPECT_FALSE(h.IsPeriodic());
  std::vector<Point3d> ends;
  h.GetEndPt(ends);
  ASSERT_EQ(ends.size(), 2u);
  ExpectPt(ends[0], {1, 0, 0});
  ExpectPt(ends[1], {1, 0, 2});
  std::vector<Point3d> mid;
  h.GetMidPt(mid);
  ExpectPt(mid.at(0), {-1, 0, 1});
  // Towards the axis, across it.
  const GE3D::UnitVector3d n = h.GetNormalByParam(kPi / 2);
  ExpectPt(Point3d(0, 0, 0) + n, {0, -1, 0});
}

TEST(Helix3d, LengthDependsOnlyOnRadiusRiseAndSweep) {
  // This turn runs from pi to 3 pi. The rise is counted from the start angle, so the point at pi
  // is still at height 0.
  const Helix3d later = Turn(kPi);
  EXPECT_NEAR(later.GetLength(), Turn().GetLength(), 1e-12);
  ExpectPt(later.GetPtByParam(kPi), {-1, 0, 0});
}

// Without a rise the full turn is a circle and its ends meet.
TEST(Helix3d, NoRiseOverATurnIsClosed) { EXPECT_TRUE(Helix3d(Matrix3d(), 1, 0, 0, k2Pi).IsClosed()); }

TEST(Helix3d, SecondDerivativeChecksTheDomainTheOthersDoNot) {
  const Helix3d h = Turn();
  EXPECT_EQ(GE3DTEST::AssertExpression([&] { h.SecondDerivative(k2Pi + 0.001); }),
            "IsContainParam(t, BORDER_INCLUDE)");
  const double t = k2Pi + 0.001;
  // Past the end of the domain the formula simply goes on, so a caller who needs a point on the
  // curve has to check the parameter first.
  ExpectPt(h.GetPtByParam(t), {std::cos(t), std::sin(t), 2 * t / k2Pi});
  EXPECT_NEAR(h.FirstDerivative(t).z, 1 / kPi, 1e-12);
}

TEST(Helix3d, SegmentationStepsInRadians) {
  const Helix3d h = Turn();
  const std::vector<double> params = h.GetParamSegments(h.GetParamDomain());
  // Steps of one radian from the start, then the end itself: the last interval is the short one,
  // from 6 to 2 pi.
  const std::vector<double> expected{0, 1, 2, 3, 4, 5, 6, k2Pi};
  ASSERT_EQ(params.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(params[i], expected[i], 1e-12);
  EXPECT_EQ(h.GetVectorizedPt().size(), expected.size());
  {
    GE3D::ScopedStepData step(0.5);
    // Steps of 0.5 give 13 values from 0 to 6, and the end makes 14.
    EXPECT_EQ(h.GetParamSegments(h.GetParamDomain()).size(), 14u);
  }
  // The requested range must lie within the curve's own domain; here -1 is before the start at 0.
  EXPECT_EQ(GE3DTEST::AssertExpression([&] { h.GetParamSegments(GE3D::ParamDomain(-1, 1, true)); }),
            "GetParamDomain().IsContain(paramDomain, BORDER_INCLUDE)");
}

TEST(Helix3d, MeetsAPlaneOnceATurn) {
  const Helix3d h = Turn();
  std::vector<Point3d> pts;
  h.GetIntPtWithPlane(GE3D::Plane(Point3d(0, 0, 0.5), GE3D::UnitVector3d(0, 0, 1)), pts);
  ASSERT_EQ(pts.size(), 1u);
  // Height 0.5 is a quarter of the rise, so the plane is met at t = pi / 2.
  ExpectPt(pts[0], {0, 1, 0.5}, 1e-8);
}

TEST(Helix3d, FeetAndDistance) {
  const Helix3d h = Turn();
  // From a point on the axis every parameter is a foot; from outside the radius the nearest point counts.
  const Point3d p(3, 0, 0);
  // The nearest point is the start, (1, 0, 0).
  EXPECT_NEAR(h.GetDistanceTo(p), 2, 1e-8);
  EXPECT_TRUE(h.IsOn(h.GetPtByParam(2.0)));
  // The point has the right radius and a height within the turn, but at height 1 the helix is on
  // the other side of the axis.
  EXPECT_FALSE(h.IsOn(Point3d(1, 0, 1)));
}

TEST(Helix3d, LineAndRayIntersections) {
  const Helix3d h = Turn();
  // The line x = -1, z = 1 runs through the point at t = pi.
  const GE3D::Ray3d ray(Point3d(-1, -5, 1), GE3D::UnitVector3d(0, 1, 0));
  std::vector<Point3d> pts;
  h.GetIntPt(&ray, pts);
  ASSERT_EQ(pts.size(), 1u);
  ExpectPt(pts[0], {-1, 0, 1}, 1e-8);
  const GE3D::Line3d reaching(Point3d(-1, -5, 1), Point3d(-1, 5, 1));
  // The list is reused without clearing. Each call replaces its contents, so one point is expected
  // again, not two.
  h.GetIntPt(&reaching, pts);
  ASSERT_EQ(pts.size(), 1u);
  // A segment that ends before the helix gives nothing, though the ray beyond it would.
  const GE3D::Line3d shortOf(Point3d(-1, -5, 1), Point3d(-1, -2, 1));
  h.GetIntPt(&shortOf, pts);
  EXPECT_TRUE(pts.empty());
  // A curve cannot be intersected with itself.
  EXPECT_EQ(GE3DTEST::AssertExpression([&] { h.GetIntPt(&h, pts); }), "this != ptrOther");
}

// Both curves have the same x and y at equal parameters, with heights 2t / 2 pi and 2 - 2t / 2 pi,
// which agree at t = pi. The other two meetings join the start of one curve to the end of the
// other. Results follow the parameter of the first helix.
TEST(Helix3d, TwoHelicesMeetWhereTheyCross) {
  const Helix3d up = Turn();
  // A left-handed turn coming down from height 2 about the same axis: it crosses the right-handed one at its
  // two ends and half way.
  Matrix3d raised;
  raised.setOrigin(Point3d(0, 0, 2));
  const Helix3d down(raised, 1, -2, 0, k2Pi);
  std::vector<Point3d> pts;
  up.GetIntPt(&down, pts);
  ASSERT_EQ(pts.size(), 3u);
  ExpectPt(pts[0], {1, 0, 0}, 1e-7);
  ExpectPt(pts[1], {-1, 0, 1}, 1e-7);
  ExpectPt(pts[2], {1, 0, 2}, 1e-7);
}

TEST(Helix3d, MoveInItsOwnFrameOrInSpace) {
  Matrix3d placement;
  placement.setOrigin(Point3d(10, 0, 0));
  Matrix3d turn;
  // A quarter turn about z that sends x to y.
  turn.entry[0][0] = 0;
  turn.entry[0][1] = -1;
  turn.entry[1][0] = 1;
  turn.entry[1][1] = 0;
  Helix3d own = Turn(0, placement);
  // Applied inside the helix's own frame: the origin stays at x = 10 and only the start point
  // turns, from (11, 0, 0) to (10, 1, 0).
  own.transformBy(turn);
  EXPECT_NEAR(own.m_mat3d.getOrigin().x, 10, 1e-12);
  ExpectPt(own.GetPtByParam(0), {10, 1, 0});
  Helix3d world = Turn(0, placement);
  // Applied in space, the same turn carries the placement's origin along, from (10, 0, 0) to (0,
  // 10, 0).
  world.transformByWorld(turn);
  ExpectPt(world.m_mat3d.getOrigin(), {0, 10, 0});
  Matrix3d scale;
  scale.entry[0][0] = 2;
  EXPECT_EQ(GE3DTEST::AssertExpression([&] { own.transformBy(scale); }), "LocalPlacement3d::SanityCheck(mat3d)");
}

TEST(Helix3d, RefusedOperations) {
  Helix3d h = Turn();
  // Each of these calls has to end in a failing assertion, so code handling curves in general
  // cannot rely on them for a helix. The delete takes care of the curve CreateSubCurve would hand
  // over.
  for (const auto& call : std::vector<std::function<void()>>{
           [&] { h.GetCurvature(1); }, [&] { h.GetExtent(); }, [&] { h.GetParamByPt(Point3d()); },
           [&] { h.GetLengthByPt(Point3d()); }, [&] { h.GetParamByLength(1); }, [&] { h.Reverse(); },
           [&] { h.Split(1); }, [&] { delete h.CreateSubCurve(h.GetParamDomain()); }}) {
    EXPECT_EQ(GE3DTEST::AssertExpression(call), "FALSE");
  }
}

TEST(Helix3d, ConstructionChecksItsValues) {
  // Equal angles leave no sweep, and below a zero radius leaves no helix. A height of zero is
  // allowed.
  EXPECT_EQ(GE3DTEST::AssertExpression([] { Helix3d(Matrix3d(), 1, 2, 1, 1); }),
            "SanityCheck(mat3d, radius, height, startAngle, endAngle)");
  EXPECT_EQ(GE3DTEST::AssertExpression([] { Helix3d(Matrix3d(), 0, 2, 0, 1); }),
            "SanityCheck(mat3d, radius, height, startAngle, endAngle)");
}

TEST(Helix3d, ArchiveCopyAndEquality) {
  Matrix3d placement;
  placement.setOrigin(Point3d(1, 2, 3));
  Helix3d h(placement, 2, 5, 0.5, 7);
  CArchive out;
  h.Serialize(out);
  // Four bytes, then the placement as four bytes and 16 doubles, then four doubles for radius,
  // height and both angles: 168 in all.
  EXPECT_EQ(out.GetBytes().size(), 4u + (4 + 16 * 8) + 4 * 8);
  CArchive in{std::vector<std::uint8_t>(out.GetBytes())};
  const Helix3d loaded(in);
  EXPECT_TRUE(loaded.isEqualTo(&h));
  std::unique_ptr<Helix3d> copy(h.Copy());
  EXPECT_TRUE(copy->isEqualTo(&h));
  // Even a difference of 1e-6 in one value makes the curves unequal.
  copy->m_Height += 1e-6;
  EXPECT_FALSE(copy->isEqualTo(&h));
}

TEST(Helix3d, DumpAndPropertySet) {
  const Helix3d h = Turn();
  const std::string text = GE3DTEST::Narrow(h.Debug());
  // Only the start and the closing part of the dump are compared, so the text in the brackets may
  // vary.
  EXPECT_EQ(text.rfind("Helix3d[", 0), 0u) << text;
  EXPECT_NE(text.find(", m_Radius=1.000000, m_Height=2.000000, m_startAngle=0.000000, m_endAngle=6.283185\n"),
            std::string::npos)
      << text;
  std::unique_ptr<PSET::PropertySet> set(h.GetPset());
  ASSERT_EQ(set->GetProperties().size(), 6u);
  // The first entry carries the name of the base curve's property set; the helix's own values
  // follow it.
  EXPECT_EQ(set->GetProperties()[0]->GetName(), GE3D::GetPsetName<GE3D::Curve3d>());
  EXPECT_EQ(set->GetProperties()[1]->GetName(), CString(L"r"));
  EXPECT_EQ(set->GetProperties()[4]->GetName(), CString(L"endAngle"));
}

}  // namespace
