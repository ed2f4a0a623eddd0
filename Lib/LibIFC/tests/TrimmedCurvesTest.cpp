// Trimmed circles and lines in the plane and in space: the master representation, the degree rule for trim
// parameters above one turn, the model's angle unit, the sense, lines trimmed by distance and by point.
#include <gtest/gtest.h>

#include "CurveText.h"
#include "LibIFC/IfcGe3dInterop.h"
#include "LibIFC/LIBIFCCommon.h"
#include "TestSupport.h"

namespace {

using LIBIFC::IfcGe3dInterop;
using LIBIFC::LIBIFCCommon;
using LIBIFCTEST::Id;

enum class Space { k2d, k3d };

struct TrimCase {
  const char* fixture;
  Space space;
  int id;
  const char* expected;  // the curve's text (CurveText.h), or the error text
};

std::string Convert(const TrimCase& c) {
  const auto model = LIBIFCTEST::OpenFixture(c.fixture);
  LIBIFCCommon common(model.get());
  IfcGe3dInterop interop(&common);
  interop.ReadUnits();
  std::string text;
  const std::string error = LIBIFCTEST::ErrorText([&] {
    if (c.space == Space::k2d) {
      const std::unique_ptr<GE3D::Curve2d> curve(interop.GetGeometory2d_IfcTrimmedCurve(Id(*model, c.id)));
      text = LIBIFCTEST::Text(curve.get());
    } else {
      const std::unique_ptr<GE3D::Curve3d> curve(interop.GetGeometory3d(Id(*model, c.id)));
      text = LIBIFCTEST::Text(curve.get());
    }
  });
  return error == "<none>" ? text : error;
}

class TrimmedCurves : public ::testing::TestWithParam<TrimCase> {};

TEST_P(TrimmedCurves, Converted) {
  EXPECT_EQ(Convert(GetParam()), GetParam().expected) << GetParam().fixture << " #" << GetParam().id;
}

constexpr const char* kPlain = "trimmed.ifc";
constexpr const char* kDegree = "trimmed_degree.ifc";
constexpr Space k2d = Space::k2d;
constexpr Space k3d = Space::k3d;

INSTANTIATE_TEST_SUITE_P(
    Plane, TrimmedCurves,
    ::testing::Values(
        // Trim1 (parameter 0, point at pi), Trim2 (parameter 90, point at -pi / 2): PARAMETER takes the
        // parameters, 90 meaning degrees; CARTESIAN the points; UNSPECIFIED the last of each.
        TrimCase{kPlain, k2d, 10, "Arc(0,0;10;0..1.570796;ccw)"},
        TrimCase{kPlain, k2d, 11, "Arc(0,0;10;-3.141593..-1.570796;ccw)"},
        TrimCase{kPlain, k2d, 12, "Arc(0,0;10;-3.141593..-1.570796;ccw)"},
        // PARAMETER asked but only points given: the last one.
        TrimCase{kPlain, k2d, 26, "Arc(0,0;10;0..1.570796;ccw)"},
        // 2 pi exactly is scaled by the angle factor (1 here: a full turn), not taken as degrees.
        TrimCase{kPlain, k2d, 13, "Circle(0,0;10)"}, TrimCase{kDegree, k2d, 13, "Arc(0,0;10;0..0.109662;ccw)"},
        // 0 and 360 degrees: the full circle.
        TrimCase{kPlain, k2d, 14, "Circle(0,0;10)"},
        // 1.5 is radians without a unit, degrees with the degree unit.
        TrimCase{kPlain, k2d, 15, "Arc(0,0;10;0..1.5;ccw)"}, TrimCase{kDegree, k2d, 15, "Arc(0,0;10;0..0.02618;ccw)"},
        // The placement turned by 90 degrees: parameter 0 is the global angle pi / 2.
        TrimCase{kPlain, k2d, 16, "Arc(0,0;10;1.570796..3.141593;ccw)"},
        // SenseAgreement false on 0 and 90 degrees: the clockwise arc of 270 degrees.
        TrimCase{kPlain, k2d, 17, "Arc(0,0;10;6.283185..1.570796;cw)"},
        // A line's parameter counts in lengths of its vector (magnitude 5 here: 0 to 2 is 10 long), whatever
        // length its orientation is stored with; by points on its ray, also behind its start.
        TrimCase{kPlain, k2d, 18, "Line(0,0 10,0)"}, TrimCase{kPlain, k2d, 63, "Line(0,0 6,8)"},
        TrimCase{kPlain, k2d, 64, "Line(6,8 3,4)"}, TrimCase{kPlain, k2d, 19, "Line(-3,0 4,0)"},
        TrimCase{kPlain, k2d, 93, "[IfcLine][#92]The line's direction has no length."},
        TrimCase{kPlain, k2d, 25, "[IfcTrimmedCurve][#25]No support class."}));

INSTANTIATE_TEST_SUITE_P(
    Space, TrimmedCurves,
    ::testing::Values(TrimCase{kPlain, k3d, 10, "Planar(0,0,0;1,0,0;0,0,1;Arc(0,0;10;0..1.570796;ccw))"},
                      TrimCase{kPlain, k3d, 11, "Planar(0,0,0;1,0,0;0,0,1;Arc(0,0;10;-3.141593..-1.570796;ccw))"},
                      TrimCase{kPlain, k3d, 13, "Planar(0,0,0;1,0,0;0,0,1;Circle(0,0;10))"},
                      TrimCase{kDegree, k3d, 13, "Planar(0,0,0;1,0,0;0,0,1;Arc(0,0;10;0..0.109662;ccw))"},
                      TrimCase{kPlain, k3d, 14, "Planar(0,0,0;1,0,0;0,0,1;Circle(0,0;10))"},
                      TrimCase{kDegree, k3d, 15, "Planar(0,0,0;1,0,0;0,0,1;Arc(0,0;10;0..0.02618;ccw))"},
                      // Angles of points measured in the circle's own plane from its x axis.
                      TrimCase{kPlain, k3d, 51, "Planar(1,2,3;0,1,0;0,0,1;Arc(0,0;10;0..1.570796;ccw))"},
                      TrimCase{kPlain, k3d, 52, "Planar(1,2,3;0,1,0;0,0,1;Circle(0,0;10))"},
                      TrimCase{kPlain, k3d, 54, "Planar(1,2,3;0,1,0;0,0,1;Arc(0,0;10;6.283185..1.570796;cw))"},
                      TrimCase{kPlain, k3d, 53, "Line3d(1,1,1 1,1,11)"},
                      TrimCase{kPlain, k3d, 18, "Line3d(0,0,0 10,0,0)"},
                      TrimCase{kPlain, k3d, 63, "Line3d(0,0,0 6,8,0)"},
                      TrimCase{kPlain, k3d, 25, "[IfcTrimmedCurve][#25]No support class."}));

// Lines of magnitude 5 trimmed from 0 to 2 meet end to end: the composite curve and the profile outline that
// use them close the 10 x 10 square.
TEST(TrimmedLines, CompositeCurvesAndProfilesTakeTheMagnitude) {
  const auto model = LIBIFCTEST::OpenFixture(kPlain);
  LIBIFCCommon common(model.get());
  IfcGe3dInterop interop(&common);
  interop.ReadUnits();
  const char* const square = "Composite[L(0,0) L(10,0) L(10,10) L(0,10)]";
  for (const int id : {89, 90}) {
    SCOPED_TRACE(id);
    std::vector<GE3D::Curve2d*> curves;
    EXPECT_EQ(LIBIFCTEST::ErrorText([&] { curves = interop.GetGeometory2d(Id(*model, id)); }), "<none>");
    ASSERT_EQ(curves.size(), 1u);
    const std::unique_ptr<GE3D::Curve2d> outline(curves.front());
    EXPECT_EQ(LIBIFCTEST::Text(outline.get()), square);
  }
  const std::unique_ptr<GE3D::Curve3d> spatial(interop.GetGeometory3d(Id(*model, 89)));
  ASSERT_NE(spatial, nullptr);
  EXPECT_NEAR(spatial->GetLength(), 40.0, 1e-9);
}

TEST(TrimmedCurveErrors, APointOffTheLinesRayFailsTheAssertion) {
  const auto model = LIBIFCTEST::OpenFixture(kPlain);
  LIBIFCCommon common(model.get());
  const IfcGe3dInterop interop(&common);
  EXPECT_EQ(LIBIFCTEST::AssertExpression([&] { delete interop.GetGeometory2d_IfcTrimmedCurve(Id(*model, 24)); }),
            "IsOn(pt)");
  EXPECT_EQ(LIBIFCTEST::AssertExpression([&] { delete interop.GetGeometory3d(Id(*model, 24)); }), "IsOn(pt)");
}

}  // namespace
