// The shared operations of the space curve interface: tangents from the derivative, distances and on-curve
// tests through perpendicular feet, list operations, property sets, and the answer of an operation a class
// does not have.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Lib3d/Ge3d/LinearEnt3d.h"
#include "TestCurve3d.h"
#include "ValueTestSupport.h"

namespace {

using GE3D::Point3d;
using GE3D::Vector3d;
using GE3DTEST::AssertExpression;
using GE3DTEST::ExpectPt;
using GE3DTEST::TestLine3d;

const TestLine3d kLine(Point3d(0, 0, 1), Vector3d(2, 0, 0));  // 2 units of length per parameter unit

TEST(Curve3d, TangentIsTheNormalisedDerivative) {
  const GE3D::UnitVector3d tan = kLine.GetTanByParam(3);
  ExpectPt(Point3d(tan.x, tan.y, tan.z), 1, 0, 0);
  const auto tans = kLine.GetTanBySegments();
  ASSERT_EQ(tans.size(), 2u);
  EXPECT_EQ(kLine.GetTanByParams({1, 2, 3}).size(), 3u);
  EXPECT_TRUE(kLine.GetTanByParams({}).empty());
  const TestLine3d still(Point3d(0, 0, 0), Vector3d(0, 0, 0));
  EXPECT_EQ(AssertExpression([&] { still.GetTanByParam(0); }), "!IsNan()");
}

TEST(Curve3d, DistanceToTheFootOrElseTheNearerEnd) {
  EXPECT_EQ(kLine.GetDistanceTo(Point3d(5, 3, 1)), 3);
  EXPECT_EQ(kLine.GetDistanceTo(Point3d(203, 4, 1)), 5);  // beyond the end at x = 200
  const auto feet = kLine.GetPerpPts(Point3d(5, 3, 1));
  ASSERT_EQ(feet.size(), 1u);
  ExpectPt(feet[0], 5, 0, 1);
  const auto pts = kLine.GetPtsByParams({0, 1});
  ASSERT_EQ(pts.size(), 2u);
  ExpectPt(pts[1], 2, 0, 1);
}

TEST(Curve3d, OnTestIsStrict) {
  EXPECT_TRUE(kLine.IsOn(Point3d(7, 5e-9, 1)));
  EXPECT_FALSE(kLine.IsOn(Point3d(7, 1e-8, 1)));
  EXPECT_FALSE(kLine.IsOn(Point3d(300, 0, 1)));  // no foot inside the domain
}

TEST(Curve3d, UnsupportedOperationsFailFalseWithTheirName) {
  EXPECT_EQ(AssertExpression([] { kLine.GetExtent(); }), "FALSE");
  EXPECT_EQ(AssertExpression([] { kLine.GetLength(); }), "FALSE");
  GE3DTEST::ScopedEnv devTest("DEVTEST", "1");
  EXPECT_NE(GE3DTEST::AssertMessage([] { kLine.GetExtent(); }).find("GetExtent"), std::string::npos);
}

// A straight curve that answers nothing but its domain: its property set is the LinearEnt3d chain.
class TestLinear3d : public GE3D::LinearEnt3d {
 public:
  CString Debug() const override { return L""; }
  void Serialize(CArchive&) override {}
  std::int32_t GetType() const override { return GE3D::TypeLine3d; }
  TestLinear3d* Copy() const override { return new TestLinear3d(*this); }
  bool isEqualTo(const GE3D::Entity*) const override { return false; }
  GE3D::ParamDomain GetParamDomain() const override { return GE3D::ParamDomain(0, 1, true); }
};

TEST(Curve3d, PropertySetChain) {
  const std::unique_ptr<PSET::PropertySet> base(kLine.Curve3d::GetPset());
  EXPECT_EQ(base->GetName(), GE3D::GetPsetName<GE3D::Curve3d>());
  EXPECT_TRUE(base->m_props.empty());
  const std::unique_ptr<PSET::PropertySet> linear(TestLinear3d().GetPset());
  EXPECT_EQ(linear->GetName(), GE3D::GetPsetName<GE3D::LinearEnt3d>());
  ASSERT_EQ(linear->m_props.size(), 1u);
  EXPECT_EQ(linear->m_props[0]->GetName(), GE3D::GetPsetName<GE3D::Curve3d>());
  EXPECT_EQ(linear->m_props[0]->GetParent(), linear.get());
}

}  // namespace
