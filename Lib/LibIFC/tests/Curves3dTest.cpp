// IFC curves as space curves: circles, polylines (repeated points dropped), lines, composite curves with their
// joint check, kinds that give no curve, composites that contain themselves, and many threads at once.
#include <gtest/gtest.h>

#include <thread>

#include "CurveText.h"
#include "Lib3d/Ge3d/Tolerance.h"
#include "LibIFC/IfcGe3dInterop.h"
#include "LibIFC/LIBIFCCommon.h"
#include "TestSupport.h"

namespace {

using LIBIFC::IfcGe3dInterop;
using LIBIFC::LIBIFCCommon;
using LIBIFCTEST::Id;

struct CurveCase {
  int id;
  const char* expected;  // the curve's text (CurveText.h), or the error text
};

class SpaceCurves : public ::testing::TestWithParam<CurveCase> {
 protected:
  void SetUp() override {
    m_model = LIBIFCTEST::OpenFixture("curves3d.ifc");
    m_common = std::make_unique<LIBIFCCommon>(m_model.get());
    m_interop = std::make_unique<IfcGe3dInterop>(m_common.get());
  }
  std::string Convert(int id) const {
    std::string text;
    const std::string error = LIBIFCTEST::ErrorText([&] {
      const std::unique_ptr<GE3D::Curve3d> curve(m_interop->GetGeometory3d(Id(*m_model, id)));
      text = LIBIFCTEST::Text(curve.get());
    });
    return error == "<none>" ? text : error;
  }

  std::unique_ptr<STPIF::STPHelper> m_model;
  std::unique_ptr<LIBIFCCommon> m_common;
  std::unique_ptr<IfcGe3dInterop> m_interop;
};

TEST_P(SpaceCurves, Converted) { EXPECT_EQ(Convert(GetParam().id), GetParam().expected) << "#" << GetParam().id; }

constexpr const char* kJoined =
    "Composite3d[Polyline3d(10,-10,0 10.0005,0,0) Planar(0,0,0;1,0,0;0,0,1;Arc(0,0;10;0..1.570796;ccw))]";

INSTANTIATE_TEST_SUITE_P(
    Cases, SpaceCurves,
    ::testing::Values(
        // A circle without Position lies in the global xy plane about the origin.
        CurveCase{10, "Planar(0,0,0;1,0,0;0,0,1;Circle(0,0;5))"},
        CurveCase{20, "Planar(0,0,0;1,0,0;0,0,1;Circle(0,0;10))"},
        // A polyline of 2D points lies in z = 0; a repeated point is dropped.
        CurveCase{11, "Polyline3d(0,0,0 100,0,0 100,50,0)"}, CurveCase{12, "Polyline3d(0,0,0 1,0,0 1,1,0)"},
        // A line as long as its vector.
        CurveCase{16, "Line3d(0,0,0 0,0,3)"},
        // Segments 0.0005 apart join; 0.002 apart do not.
        CurveCase{30, kJoined},
        CurveCase{31,
                  "[IfcCompositeCurve][#31]Composite curve segment's points doesn't coincident each other "
                  "[31][IfcCompositeCurve]"},
        // One segment, reversed: that curve itself, reversed; a composite of one composite: the inner one.
        CurveCase{33, "Polyline3d(10.0005,0,0 10,-10,0)"}, CurveCase{42, kJoined},
        // A kind without a space curve gives none; as a segment it fails the whole composite.
        CurveCase{35, "null"}, CurveCase{37, "[IfcBezierCurve][#35]No support[35][IfcBezierCurve]"},
        CurveCase{39, "[IfcCompositeCurve][#39]The profile or curve #39 refers to itself."}));

TEST_F(SpaceCurves, APolylineOfOnePointFailsItsCheck) {
  EXPECT_EQ(LIBIFCTEST::AssertExpression([&] { delete m_interop->GetGeometory3d(Id(*m_model, 13)); }),
            "SanityCheck(pts)");
}

TEST_F(SpaceCurves, TolerancesAfterwardsAsBefore) {
  const GTOL::ScopedTol keep;
  GTOL::SetPtTol(2e-8);
  GTOL::SetSclTol(3e-9);
  EXPECT_EQ(Convert(30), kJoined);
  EXPECT_EQ(GTOL::kDefault.GetPtTol(), 2e-8);
  EXPECT_EQ(GTOL::kDefault.GetSclTol(), 3e-9);
  EXPECT_NE(Convert(31), "<none>");
  EXPECT_EQ(GTOL::kDefault.GetPtTol(), 2e-8);
  EXPECT_EQ(GTOL::kDefault.GetSclTol(), 3e-9);
}

// One converter serves 8 threads converting the same directrices at once, with the same results as one thread.
TEST_F(SpaceCurves, ManyThreadsConvertAtOnce) {
  const std::vector<int> ids = {10, 11, 12, 16, 20, 21, 30, 31, 33, 37, 39, 42};
  const auto convertAll = [&] {
    std::string text;
    for (int round = 0; round < 20; ++round) {
      for (int id : ids) text += Convert(id) + "\n";
    }
    return text;
  };
  const std::string expected = convertAll();
  std::vector<std::string> answers(8);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < answers.size(); ++t) {
    threads.emplace_back([&, t] { answers[t] = convertAll(); });
  }
  for (std::thread& thread : threads) thread.join();
  for (const std::string& answer : answers) EXPECT_EQ(answer, expected);
}

}  // namespace
