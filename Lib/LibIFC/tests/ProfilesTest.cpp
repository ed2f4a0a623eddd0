// Profile definitions and planar curves as 2D curves: every kind, the parametric outlines, composite
// curves and their tolerances, unsupported kinds and profiles that contain themselves.
#include <gtest/gtest.h>

#include <memory>

#include "CurveText.h"
#include "Lib3d/Ge3d/Angle.h"
#include "Lib3d/Ge3d/Tolerance.h"
#include "LibIFC/IfcGe3dInterop.h"
#include "LibIFC/LIBIFCCommon.h"
#include "TestSupport.h"

namespace {

using LIBIFC::IfcGe3dInterop;
using LIBIFC::LIBIFCCommon;
using LIBIFCTEST::Id;

struct ProfileCase {
  const char* fixture;
  int id;
  const char* expected;  // the curves' texts (CurveText.h), or the error text
};

// The texts of the curves of the instance, or the text of the error its conversion throws.
std::string Convert(const char* fixture, int id) {
  const auto model = LIBIFCTEST::OpenFixture(fixture);
  LIBIFCCommon common(model.get());
  IfcGe3dInterop interop(&common);
  interop.ReadUnits();
  std::string text;
  const std::string error = LIBIFCTEST::ErrorText([&] {
    const LIBIFCTEST::Curves2d curves(interop.GetGeometory2d(Id(*model, id)));
    text = LIBIFCTEST::Text(curves.Get());
  });
  return error == "<none>" ? text : error;
}

class Profiles : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(Profiles, Converted) {
  EXPECT_EQ(Convert(GetParam().fixture, GetParam().id), GetParam().expected)
      << GetParam().fixture << " #" << GetParam().id;
}

constexpr const char* k2x3 = "profiles.ifc";
constexpr const char* k4 = "profiles_ifc4.ifc";

INSTANTIATE_TEST_SUITE_P(
    Kinds, Profiles,
    ::testing::Values(
        ProfileCase{k2x3, 100, "Rect(0,0;0;100,50)"},
        // The x axis (0, -1) is 3 pi / 2, not -pi / 2.
        ProfileCase{k2x3, 101, "Rect(0,0;4.712389;100,50)"},
        // The placement's direction is not read.
        ProfileCase{k2x3, 102, "Circle(10,20;25)"}, ProfileCase{k2x3, 103, "Circle(0,0;50) | Circle(0,0;45)"},
        // The I shape without and with root fillets.
        ProfileCase{k2x3, 104,
                    "Composite[L(-100,-200) L(100,-200) L(100,-180) L(5,-180) L(5,180) L(100,180) L(100,200) "
                    "L(-100,200) L(-100,180) L(-5,180) L(-5,-180) L(-100,-180)]"},
        ProfileCase{k2x3, 105,
                    "Composite[L(-100,-200) L(100,-200) L(100,-180) A(20,-165;15;cw) L(5,-165) A(20,165;15;cw) "
                    "L(20,180) L(100,180) L(100,200) L(-100,200) L(-100,180) A(-20,165;15;cw) L(-5,165) "
                    "A(-20,-165;15;cw) L(-20,-180) L(-100,-180)]"},
        // The rotated placement turns and moves lines and arcs alike: (x, y) goes to (10 - y, 20 + x).
        ProfileCase{k2x3, 110,
                    "Composite[L(210,-80) L(210,120) L(190,120) A(175,40;15;cw) L(175,25) A(-155,40;15;cw) "
                    "L(-170,40) L(-170,120) L(-190,120) L(-190,-80) L(-170,-80) A(-155,0;15;cw) L(-155,15) "
                    "A(175,0;15;cw) L(190,0) L(190,-80)]"},
        // The L shape: outer corner (-50, -75), inner corner (-40, -65).
        ProfileCase{k2x3, 106, "Composite[L(-50,-75) L(50,-75) L(50,-65) L(-40,-65) L(-40,75) L(-50,75)]"},
        // An unset Width is the Depth: an equal-sided angle.
        ProfileCase{k2x3, 111, "Composite[L(-75,-75) L(75,-75) L(75,-65) L(-65,-65) L(-65,75) L(-75,75)]"},
        // The C shape: lips from x = 22 to 25, the inner face of the web at x = -22.
        ProfileCase{k2x3, 107,
                    "Composite[L(-25,-50) L(25,-50) L(25,-35) L(22,-35) L(22,-47) L(-22,-47) L(-22,47) L(22,47) "
                    "L(22,35) L(25,35) L(25,50) L(-25,50)]"},
        // The hollow rectangle: outer and inner boundaries joined by a slit from x = -0.001 to 0.001; unset
        // fillet radii read as 0, as explicit zeros do.
        ProfileCase{k2x3, 108,
                    "Composite[L(0.001,-30) L(50,-30) L(50,30) L(-50,30) L(-50,-30) L(-0.001,-30) L(-0.001,-25) "
                    "L(-45,-25) L(-45,25) L(45,25) L(45,-25) L(0.001,-25)]"},
        ProfileCase{k2x3, 112,
                    "Composite[L(0.001,-30) L(50,-30) L(50,30) L(-50,30) L(-50,-30) L(-0.001,-30) L(-0.001,-25) "
                    "L(-45,-25) L(-45,25) L(45,25) L(45,-25) L(0.001,-25)]"},
        ProfileCase{k2x3, 109,
                    "Composite[L(0.001,-30) A(43,-23;7;ccw) L(50,-23) A(43,23;7;ccw) L(43,30) A(-43,23;7;ccw) "
                    "L(-50,23) A(-43,-23;7;ccw) L(-43,-30) L(-0.001,-30) L(-0.001,-25) A(-43,-23;2;cw) L(-45,-23) "
                    "A(-43,23;2;cw) L(-43,25) A(43,23;2;cw) L(45,23) A(43,-23;2;cw) L(43,-25) L(0.001,-25)]"},
        // Arbitrary profiles: an open outline is closed, a closed one kept; with voids the outer curve stays
        // as it is.
        ProfileCase{k2x3, 130, "Polyline(0,0 100,0 100,50 0,0)"},
        ProfileCase{k2x3, 131, "Polyline(0,0 100,0 100,50 0,50 0,0)"},
        // A repeated point is dropped before the outline is closed.
        ProfileCase{k2x3, 144, "Polyline(0,0 100,0 100,50 0,0)"},
        ProfileCase{k2x3, 132, "Polyline(0,0 100,0 100,50) | Polyline(10,10 20,10 20,20 10,10)"},
        ProfileCase{k2x3, 133, "Polyline(0,0 100,0 100,50)"},
        ProfileCase{k2x3, 134, "Rect(0,0;0;100,50) | Circle(0,0;50) | Circle(0,0;45)"},
        ProfileCase{k2x3, 142, "Composite[Polyline(0,0 100,0) Polyline(100.0005,0 100,50)]"},
        // Planar curves.
        ProfileCase{k2x3, 150, "Circle(10,20;5)"}, ProfileCase{k2x3, 151, "Ellipse(10,20;0,10;-4,0)"},
        ProfileCase{k2x3, 152, "Line(0,0 3,0)"}, ProfileCase{k2x3, 21, "Polyline(0,0 100,0 100,50)"},
        // A composite of one reversed segment is that segment reversed.
        ProfileCase{k2x3, 170, "Polyline(100,50 100,0 0,0)"},
        // Parameterised profiles without a Position lie at the origin.
        ProfileCase{k4, 120, "Rect(0,0;0;0.4,0.4)"}, ProfileCase{k4, 121, "Circle(0,0;2)"},
        ProfileCase{k4, 122, "Circle(0,0;2) | Circle(0,0;1.5)"},
        ProfileCase{k4, 123,
                    "Composite[L(0.001,-30) L(50,-30) L(50,30) L(-50,30) L(-50,-30) L(-0.001,-30) L(-0.001,-25) "
                    "L(-45,-25) L(-45,25) L(45,25) L(45,-25) L(0.001,-25)]"},
        ProfileCase{k4, 124,
                    "Composite[L(-100,-200) L(100,-200) L(100,-180) L(5,-180) L(5,180) L(100,180) L(100,200) "
                    "L(-100,200) L(-100,180) L(-5,180) L(-5,-180) L(-100,-180)]"},
        ProfileCase{k4, 125, "Composite[L(-50,-75) L(50,-75) L(50,-65) L(-40,-65) L(-40,75) L(-50,75)]"},
        ProfileCase{k4, 126,
                    "Composite[L(-25,-50) L(25,-50) L(25,-35) L(22,-35) L(22,-47) L(-22,-47) L(-22,47) L(22,47) "
                    "L(22,35) L(25,35) L(25,50) L(-25,50)]"}));

INSTANTIATE_TEST_SUITE_P(
    Errors, Profiles,
    ::testing::Values(
        ProfileCase{k2x3, 138, "[IfcRoundedRectangleProfileDef][#138]No support[138][IfcRoundedRectangleProfileDef]"},
        ProfileCase{k2x3, 140, "[IfcDerivedProfileDef][#140]No support[140][IfcDerivedProfileDef]"},
        ProfileCase{k2x3, 139,
                    "[IfcCircleHollowProfileDef][#139]The wall of the hollow circle is not thinner than its radius."},
        ProfileCase{k2x3, 168,
                    "[IfcCompositeCurve][#168]Composite curve segment's points doesn't coincident each other "
                    "[168][IfcCompositeCurve]"},
        ProfileCase{k2x3, 135, "[IfcCompositeProfileDef][#135]The profile or curve #135 refers to itself."},
        ProfileCase{k2x3, 136,
                    "[IfcCompositeProfileDef][#136]The profile or curve #136 refers to itself through #137."},
        ProfileCase{k2x3, 172, "[IfcCompositeCurve][#172]The profile or curve #172 refers to itself."}));

TEST(ProfileErrors, AnArbitraryProfileOverAnotherCurveKindFailsTheAssertion) {
  const auto model = LIBIFCTEST::OpenFixture(k2x3);
  LIBIFCCommon common(model.get());
  const IfcGe3dInterop interop(&common);
  EXPECT_EQ(LIBIFCTEST::AssertExpression([&] { delete interop.GetGeometory2dSub(Id(*model, 143)); }), "FALSE");
  EXPECT_EQ(LIBIFCTEST::AssertExpression([&] { interop.GetPolylinePoints(Id(*model, 100)); }),
            "instance->IsDerivedFrom(_T(\"IfcPolyline\"))");
}

// The outline made from the points of a profile's polyline, read on their own, is the one the profile gives:
// open, closed, and with a repeated point.
TEST(ProfileOutlines, FromThePolylinesPointsAsFromTheProfile) {
  const auto model = LIBIFCTEST::OpenFixture(k2x3);
  LIBIFCCommon common(model.get());
  const IfcGe3dInterop interop(&common);
  for (const int id : {130, 131, 144}) {
    SCOPED_TRACE(id);
    const STPIF::Instance* profile = Id(*model, id);
    const LIBIFCTEST::Curves2d whole(interop.GetGeometory2d(profile));
    const std::unique_ptr<GE3D::Curve2d> outline(
        interop.GetClosedPolylineOutline(interop.GetPolylinePoints(profile->GetInstance(L"OuterCurve"))));
    EXPECT_EQ(LIBIFCTEST::Text(outline.get()), LIBIFCTEST::Text(whole.Get()));
  }
}

// The joint check loosens the tolerances of the converting thread for its own time only, whether it passes
// or fails.
TEST(CompositeCurves, TolerancesAfterwardsAsBefore) {
  const auto model = LIBIFCTEST::OpenFixture(k2x3);
  LIBIFCCommon common(model.get());
  const IfcGe3dInterop interop(&common);
  const GTOL::ScopedTol keep;
  GTOL::SetPtTol(2e-8);
  GTOL::SetSclTol(3e-9);
  delete interop.GetGeometory2dSub(Id(*model, 165));
  EXPECT_EQ(GTOL::kDefault.GetPtTol(), 2e-8);
  EXPECT_EQ(GTOL::kDefault.GetSclTol(), 3e-9);
  EXPECT_THROW(delete interop.GetGeometory2dSub(Id(*model, 168)), IfcGe3dInterop::Error);
  EXPECT_EQ(GTOL::kDefault.GetPtTol(), 2e-8);
  EXPECT_EQ(GTOL::kDefault.GetSclTol(), 3e-9);
}

TEST(OutlineSteps, AZeroFilletLeavesASharpCornerAndAPlacementMovesEverything) {
  std::vector<IfcGe3dInterop::OutlineStep> steps;
  IfcGe3dInterop::AddOutlineStep(steps, 0, 0, false, false);
  IfcGe3dInterop::AddOutlineStep(steps, 10, 0, false, false);
  IfcGe3dInterop::AddOutlineStep(steps, 0, 0, true, true);  // a fillet of radius 0
  IfcGe3dInterop::AddOutlineStep(steps, 0, 0, false, false);
  IfcGe3dInterop::AddOutlineStep(steps, 0, 5, true, false);  // a quarter circle of radius 5, clockwise
  IfcGe3dInterop::AddOutlineStep(steps, -5, 0, false, false);
  IfcGe3dInterop::AddOutlineStep(steps, 0, 0, false, false);  // a zero move draws nothing
  IfcGe3dInterop::AddOutlineStep(steps, -5, -5, false, false);
  GE3D::Matrix2d m;
  m.setToRotation(GE3D::kPi / 2.0);
  m.entry[0][2] = 1.0;
  m.entry[1][2] = 2.0;
  const std::unique_ptr<GE3D::CompositeCurve2d> outline(
      IfcGe3dInterop::CreateOutlineFromSteps(steps, GE3D::Point2d(5, 0), m));
  // In the table's frame: line (0,0)-(10,0), arc about (10,5) to (5,5), line back to (0,0); less the reference
  // point (5, 0), turned a quarter and moved by (1, 2).
  EXPECT_EQ(LIBIFCTEST::Text(outline.get()), "Composite[L(1,-3) A(-4,7;5;cw) L(-4,2)]");
  EXPECT_TRUE(outline->IsClosed());
}

}  // namespace
