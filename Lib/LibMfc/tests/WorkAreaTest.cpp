// A rectangle kept inside a work area, without a display.
#include <gtest/gtest.h>

#include <string>

#include "LibMfc/WorkArea.h"

namespace {

struct FitCase {
  const char* name;
  wxRect rect;
  // The size differs from that of rect only where rect is wider or higher than the area; otherwise
  // only the position moves.
  wxRect fitted;
};

class FitIntoArea : public ::testing::TestWithParam<FitCase> {};

// A work area of 1280 x 994 below a panel 30 pixels high.
TEST_P(FitIntoArea, MakesTheRectangleFitInside) {
  const wxRect area(0, 30, 1280, 994);
  EXPECT_EQ(MFC::FitIntoArea(GetParam().rect, area), GetParam().fitted);
  // Checks the result against the area itself, so a mistaken expected value in the table cannot
  // pass.
  EXPECT_TRUE(area.Contains(MFC::FitIntoArea(GetParam().rect, area)));
}

// Past the right edge, 1200 + 300 exceeds 1280, so x becomes 1280 - 300 = 980; the bottom is 30 +
// 994 = 1024, giving y = 1024 - 400 = 624.
INSTANTIATE_TEST_SUITE_P(
    Cases, FitIntoArea,
    ::testing::Values(FitCase{"inside", {100, 200, 300, 400}, {100, 200, 300, 400}},
                      FitCase{"filling it", {0, 30, 1280, 994}, {0, 30, 1280, 994}},
                      FitCase{"past the right edge", {1200, 100, 300, 400}, {980, 100, 300, 400}},
                      FitCase{"past the bottom", {100, 900, 300, 400}, {100, 624, 300, 400}},
                      FitCase{"above the area", {100, 0, 300, 400}, {100, 30, 300, 400}},
                      FitCase{"left of the screen", {-50, 100, 300, 400}, {0, 100, 300, 400}},
                      FitCase{"remembered on a larger screen", {20, 40, 1438, 875}, {0, 40, 1280, 875}},
                      FitCase{"larger both ways", {10, 10, 1920, 1080}, {0, 30, 1280, 994}}),
    [](const auto& info) {
      std::string name = info.param.name;
      // GoogleTest accepts only letters, digits and underscores here, and names must stay unique
      // after the replacement. The cast keeps a negative char out of std::isalnum, where it is
      // undefined.
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

// A default wxRect has zero width and height; fitting into it must not shrink the rectangle to
// nothing.
TEST(FitIntoEmptyArea, LeavesTheRectangle) {
  EXPECT_EQ(MFC::FitIntoArea(wxRect(5, 6, 700, 800), wxRect()), wxRect(5, 6, 700, 800));
}

}  // namespace
