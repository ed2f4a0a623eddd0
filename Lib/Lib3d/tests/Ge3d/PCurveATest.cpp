// The parametric curve base: the generic lengths, parameters, feet and tangent points over a derived
// class's points and derivatives, and its fixed answers.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Lib3d/Ge3d/Angle.h"
#include "Lib3d/Ge3d/PCurveA.h"
#include "Lib3d/Ge3d/StepData.h"
#include "Lib3d/Pset/PropertySet.h"
#include "TestSupport.h"

namespace {

using GE3D::Point3d;
using GE3D::Vector3d;

// A curve evaluated "elsewhere": a straight line P(t) = (t, 0, 0) or a circle of radius r in the x-y plane.
class TestPCurve : public GE3D::PCurveA {
 public:
  // Radius 0 selects the straight line; another radius selects the circle, with the parameter as
  // the angle in radians.
  TestPCurve(double start, double end, double radius = 0.0) : m_start(start), m_end(end), m_radius(radius) {}
  CString Debug() const override { return L"TestPCurve"; }
  void Serialize(CArchive&) override {}
  std::int32_t GetType() const override { return -100; }
  TestPCurve* Copy() const override { return new TestPCurve(*this); }
  bool isEqualTo(const GE3D::Entity*) const override { return false; }
  // The sense is fixed to true, so start must lie below end or the ParamDomain constructor
  // asserts.
  GE3D::ParamDomain GetParamDomain() const override { return GE3D::ParamDomain(m_start, m_end, true); }
  // Stays false even when the circle runs a full turn, so the base class is not told that both
  // ends meet.
  bool IsClosed() const override { return false; }
  bool IsPeriodic() const override { return false; }
  void Reverse() override {}
  double GetCurvature(const double&) const override { return 0.0; }
  // The derivatives are the exact ones of GetPtByParam and must change together with it. Their
  // length is 1 on the line and the radius on the circle, so arc length is the parameter span
  // times that factor.
  Vector3d FirstDerivative(const double& t) const override {
    return m_radius == 0.0 ? Vector3d(1, 0, 0) : Vector3d(-m_radius * std::sin(t), m_radius * std::cos(t), 0);
  }
  Vector3d SecondDerivative(const double& t) const override {
    return m_radius == 0.0 ? Vector3d(0, 0, 0) : Vector3d(-m_radius * std::cos(t), -m_radius * std::sin(t), 0);
  }
  Point3d GetPtByParam(const double& t) const override {
    return m_radius == 0.0 ? Point3d(t, 0, 0) : Point3d(m_radius * std::cos(t), m_radius * std::sin(t), 0);
  }

  double m_start;
  double m_end;
  double m_radius;
};

// On the line, length and parameter differ by the start value 2: the point at x = 4 lies at length
// 2, and length 2 leads back to parameter 4.
TEST(PCurveA, LengthsAndParameters) {
  const TestPCurve c(2, 5);
  EXPECT_NEAR(c.GetLength(), 3, 1e-12);
  EXPECT_NEAR(c.GetLengthByPt(Point3d(4, 0, 0)), 2, 1e-9);
  EXPECT_NEAR(c.GetParamByLength(2), 4, 1e-9);
  EXPECT_NEAR(c.GetParamByPt(Point3d(4, 0, 0)), 4, 1e-9);
  // The curve is only 3 long, so no parameter belongs to length 3.5 and the search ends in an
  // assertion instead of clamping to the end.
  EXPECT_EQ(GE3DTEST::AssertExpression([&] { c.GetParamByLength(3.5); }), "params.size() > 0");
}

// A point beside the curve is an error for the parameter and the length, but an ordinary input for
// GetDistanceTo and IsOn. Callers that are unsure of a point have to ask IsOn first.
TEST(PCurveA, PointOffTheCurveHasNoParameter) {
  const TestPCurve c(2, 5);
  EXPECT_EQ(GE3DTEST::AssertExpression([&] { c.GetParamByPt(Point3d(4, 1, 0)); }), "FALSE");
  EXPECT_EQ(GE3DTEST::AssertExpression([&] { c.GetLengthByPt(Point3d(4, 1, 0)); }), "FALSE");
  EXPECT_NEAR(c.GetDistanceTo(Point3d(4, 1, 0)), 1, 1e-9);
  EXPECT_TRUE(c.IsOn(Point3d(3, 0, 0)));
  // An offset of 1e-7 is already beyond the tolerance for lying on the curve.
  EXPECT_FALSE(c.IsOn(Point3d(3, 1e-7, 0)));
}

TEST(PCurveA, SegmentsTakeTheStepLengthAsParameterStep) {
  const TestPCurve c(2, 5);
  EXPECT_EQ(c.GetParamSegments(c.GetParamDomain()), (std::vector<double>{2, 3, 4, 5}));
  // Replaces the step length until the end of this scope. A span of 3 holds seven whole steps of
  // 0.4, up to 4.8, and the end 5 follows after a shorter one: nine values with the start.
  GE3D::ScopedStepData step(0.4);
  const std::vector<double> params = c.GetParamSegments(c.GetParamDomain());
  ASSERT_EQ(params.size(), 9u);
  EXPECT_NEAR(params[1], 2.4, 1e-12);
  EXPECT_NEAR(params[7], 4.8, 1e-12);
  EXPECT_EQ(params.back(), 5);
  // The domain from 1 to 3 begins before the curve's own start at 2, so it is refused and not cut
  // down.
  EXPECT_EQ(GE3DTEST::AssertExpression([&] { c.GetParamSegments(GE3D::ParamDomain(1, 3, true)); }),
            "GetParamDomain().IsContain(paramDomain, BORDER_INCLUDE)");
}

// The list starts with a foreign point to show that results go behind what is there. The start
// comes before the end, and the middle is taken at parameter (2 + 5) / 2 = 3.5.
TEST(PCurveA, EndAndMiddlePointsAppend) {
  const TestPCurve c(2, 5);
  std::vector<Point3d> pts{Point3d(9, 9, 9)};
  c.GetEndPt(pts);
  ASSERT_EQ(pts.size(), 3u);
  EXPECT_EQ(pts[1].x, 2);
  EXPECT_EQ(pts[2].x, 5);
  c.GetMidPt(pts);
  ASSERT_EQ(pts.size(), 4u);
  EXPECT_EQ(pts[3].x, 3.5);
}

// These are the base's answers when a derived class does not override the calls. The list passed
// to GetIntPt keeps its one point, and the vectorized points and the split come back empty.
TEST(PCurveA, FixedAnswers) {
  TestPCurve c(2, 5);
  std::vector<Point3d> pts{Point3d(1, 1, 1)};
  const TestPCurve other(0, 1);
  c.GetIntPt(&other, pts);
  EXPECT_EQ(pts.size(), 1u);
  EXPECT_FALSE(c.GetExtent().IsValid());
  EXPECT_TRUE(c.GetVectorizedPt().empty());
  EXPECT_TRUE(c.GetVectorizedPt({2.5, 3}).empty());
  EXPECT_TRUE(c.Split(3).empty());
  // The move has no effect: x at parameter 3 stays 3, where a shift by 1 would make it 4.
  c.transformBy(GE3D::Matrix3d().setOrigin({1, 2, 3}));
  EXPECT_EQ(c.GetPtByParam(3).x, 3);
  // The assertion comes before any curve is returned; the delete would free one if the call did
  // return.
  EXPECT_EQ(GE3DTEST::AssertExpression([&] { delete c.CreateSubCurve(c.GetParamDomain()); }), "FALSE");
  // Both ends and an inner parameter are tried, as the answer must not depend on the position.
  for (double t : {2.0, 3.0, 5.0}) EXPECT_EQ(GE3DTEST::AssertExpression([&] { c.GetNormalByParam(t); }), "!IsNan()");
  std::unique_ptr<PSET::PropertySet> set(c.GetPset());
  // The set carries the name of Curve3d, not that of the derived class, and has no entries.
  EXPECT_EQ(set->GetName(), GE3D::GetPsetName<GE3D::Curve3d>());
  EXPECT_TRUE(set->GetProperties().empty());
}

// The tangent from a point at distance 2 touches the unit circle where cos t = 1/2. That gives x =
// 0.5 and y = plus or minus sqrt(1 - 0.25).
TEST(PCurveA, TangentPointsOfACircle) {
  const TestPCurve circle(0.0, GE3D::k2Pi, 1.0);
  std::vector<Point3d> tans;
  circle.GetTanPt(Point3d(2, 0, 0), tans);
  ASSERT_EQ(tans.size(), 2u);
  for (const Point3d& p : tans) {
    EXPECT_NEAR(p.x, 0.5, 1e-8);
    // The order of the two points is left open, so y is compared by its size.
    EXPECT_NEAR(std::fabs(p.y), std::sqrt(0.75), 1e-8);
  }
}

TEST(PCurveA, ClosedCurveFindsItsParameterByLengthUpToTheEnd) {
  // The end point is the start point again: measured through the point it would be found at length 0.
  const TestPCurve circle(0.0, GE3D::k2Pi, 1.0);
  EXPECT_NEAR(circle.GetLength(), GE3D::k2Pi, 1e-6);
  // Start and end are the same point here, so only the parameter tells them apart: the full length
  // has to give 2 pi and not 0.
  EXPECT_NEAR(circle.GetParamByLength(circle.GetLength()), GE3D::k2Pi, 1e-8);
  // With radius 1 the length equals the angle, so three quarters of a turn come back unchanged.
  EXPECT_NEAR(circle.GetParamByLength(GE3D::kPi * 1.5), GE3D::kPi * 1.5, 1e-6);
}

}  // namespace
