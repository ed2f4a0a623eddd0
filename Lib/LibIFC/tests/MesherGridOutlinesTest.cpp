// Grid curves polygonised at the mesher's vectorize interval (the step length put back afterwards, also after
// an exception, and only on the calling thread) and axis tags as text outlines centred on their circle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <thread>

#include "Lib3d/Ge3d/Circle2d.h"
#include "Lib3d/Ge3d/StepData.h"
#include "LibIFC/MesherIfcStepcode.h"
#include "MesherIfcStepcode/MesherIfcStepcodeImp.h"
#include "TestSupport.h"

namespace {

using GE3D::Point2d;
using LIBIFC::MesherIfcStepcode;

// A circle whose polygonisation fails after it saw the step length in force.
class FailingCircle : public GE3D::Circle2d {
 public:
  using GE3D::Circle2d::Circle2d;
  using GE3D::Circle2d::GetVectorizedPt;
  // Reads the step length before throwing, so the value that VectorizeCurve had put in force
  // outlives the exception and the test can compare it.
  std::vector<Point2d> GetVectorizedPt() const override {
    m_seen = GE3D::StepData::kDefault.m_stepLength;
    throw std::runtime_error("polygonisation failed");
  }
  // Mutable because the override is const; a value still 0 would mean the override was never
  // reached.
  mutable double m_seen = 0.0;
};

class MesherGridOutlines : public ::testing::Test {
 protected:
  LIBIFCTEST::Definitions m_definitions;
  std::unique_ptr<STPIF::STPHelper> m_model = LIBIFCTEST::OpenFixture("mesher_items.ifc");
  // Takes a raw pointer to the model, so it is declared after m_model: built once the model exists
  // and destroyed before it.
  MesherIfcStepcode m_mesher{m_model.get(), false, nullptr, nullptr};
};

TEST_F(MesherGridOutlines, CircleFollowsTheIntervalAndTheStepLengthComesBack) {
  const GE3D::Circle2d circle(Point2d(0, 0), 1.0);
  // 7 matches neither interval below, so reading 7 after a call cannot be a leftover from that
  // call.
  const GE3D::ScopedStepData outer(7.0);
  std::size_t counts[2] = {};
  const double intervals[2] = {0.1, 0.5};
  for (int k = 0; k < 2; ++k) {
    m_mesher.m_imp->m_config.m_vectorizeInterval = intervals[k];
    // The point (99, 99) lies far off the unit circle and marks the old content; the count leaves
    // it out and the radius check starts at index 1.
    std::vector<Point2d> points{Point2d(99, 99)};
    m_mesher.m_imp->VectorizeCurve(circle, points);
    counts[k] = points.size() - 1;
    EXPECT_EQ(99.0, points.front().x) << "appended after what the list held";
    for (std::size_t j = 1; j < points.size(); ++j) EXPECT_NEAR(1.0, points[j].distanceTo(Point2d(0, 0)), 1e-9);
    EXPECT_EQ(7.0, GE3D::StepData::kDefault.m_stepLength);
  }
  EXPECT_GT(counts[0], counts[1]);
  // About 62.8 and 12.6 steps; the bounds leave slack for rounding and a repeated closing point.
  EXPECT_GE(counts[0], 60u);  // 2 pi / 0.1 steps
  EXPECT_LE(counts[1], 15u);  // 2 pi / 0.5 steps
}

TEST_F(MesherGridOutlines, StepLengthComesBackAfterAnExceptionAndStaysOnTheCallingThread) {
  const GE3D::ScopedStepData outer(7.0);
  m_mesher.m_imp->m_config.m_vectorizeInterval = 0.25;
  const FailingCircle circle(Point2d(0, 0), 1.0);
  std::vector<Point2d> points;
  double other = 0.0;
  EXPECT_THROW(m_mesher.m_imp->VectorizeCurve(circle, points), std::runtime_error);
  // Runs while the outer 7 is still in force on this thread, so the new thread must see the
  // default-constructed length instead. The join completes the write to other before it is
  // compared.
  std::thread([&] { other = GE3D::StepData::kDefault.m_stepLength; }).join();
  EXPECT_EQ(0.25, circle.m_seen);
  EXPECT_EQ(7.0, GE3D::StepData::kDefault.m_stepLength);
  EXPECT_EQ(GE3D::StepData().m_stepLength, other);
  EXPECT_TRUE(points.empty());
}

struct Box {
  // Initialisers run in declaration order, so minX must stay first. The box starts inverted, and
  // the first Add sets all four sides.
  double minX = std::numeric_limits<double>::max(), minY = minX, maxX = -minX, maxY = -minX;
  void Add(const Point2d& p) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
};

TEST_F(MesherGridOutlines, TagIsCentredOnItsPositionAndTurnsAboutIt) {
  KESTREL_REQUIRE(!MesherIfcStepcode::Imp::CreateTagOutlines(L"A", Point2d(0, 0), 0.0, 400.0).empty(),
                  "a font for text outlines (fonts-dejavu-core)");
  const auto upright = MesherIfcStepcode::Imp::CreateTagOutlines(L"A", Point2d(10, 0), 0.0, 400.0);
  Box box;
  for (const auto& outline : upright) {
    EXPECT_GE(outline.size(), 3u);
    for (const Point2d& p : outline) box.Add(p);
  }
  // The tolerance is 5% of 400, so 20 units off centre; the height must exceed 120.
  EXPECT_NEAR(10.0, (box.minX + box.maxX) / 2, 400.0 * 0.05);
  EXPECT_NEAR(0.0, (box.minY + box.maxY) / 2, 400.0 * 0.05);
  EXPECT_GT(box.maxY - box.minY, 400.0 * 0.3);

  const auto turned = MesherIfcStepcode::Imp::CreateTagOutlines(L"A", Point2d(10, 0), std::numbers::pi / 2, 400.0);
  // Turning must keep the number and order of outlines and points, since they are compared by
  // index.
  ASSERT_EQ(upright.size(), turned.size());
  for (std::size_t i = 0; i < upright.size(); ++i) {
    ASSERT_EQ(upright[i].size(), turned[i].size());
    for (std::size_t j = 0; j < upright[i].size(); ++j) {
      // A quarter turn counter-clockwise about (10, 0): (x, y) - c goes to (-y, x) + c.
      const Point2d expected(10.0 - upright[i][j].y, upright[i][j].x - 10.0);
      // For example, an upright point (12, 3) is expected at (7, 2).
      EXPECT_NEAR(0.0, turned[i][j].distanceTo(expected), 1e-6);
    }
  }
}

// An empty tag throws instead of giving an empty list, so callers must skip untagged axes
// themselves.
TEST_F(MesherGridOutlines, EmptyTagFailsTheAssertion) {
  EXPECT_THROW(MesherIfcStepcode::Imp::CreateTagOutlines(L"", Point2d(0, 0), 0.0, 400.0), EXCEPTION::ExceptionAssert);
}

}  // namespace
