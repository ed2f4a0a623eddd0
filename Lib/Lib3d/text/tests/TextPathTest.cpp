// Flattened text paths from the installed fonts.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Lib3d/Ge3d/TextPath.h"

namespace {

using GE3D::TextPath;

// Checks the outlines that MakeTextPath builds from a text, a cell height and a face name. A table
// of texts drives one test that walks the point list and checks figure boundaries, coordinate
// bounds and the number of figures. The tests after it mostly compare one path with another, so no
// glyph coordinates are stored here and the results do not hang on one particular font.
struct PathCase {
  const wchar_t* text;
  const wchar_t* face;
  int figures;  // contours of the glyphs, fixed by the shapes of the letters in any usual font
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << CStringA(c.text).GetString(); }

class TextPathShape : public ::testing::TestWithParam<PathCase> {};

TEST_P(TextPathShape, FiguresStartWithMoveToAndEndClosedInsideTheCells) {
  const PathCase& c = GetParam();
  const TextPath path = GE3D::MakeTextPath(c.text, 100, c.face);
  ASSERT_FALSE(path.points.empty());
  int figures = 0;
  for (size_t i = 0; i < path.points.size(); ++i) {
    const auto& p = path.points[i];
    const bool starts = p.type == TextPath::PT_MOVETO;
    // The equality works both ways: a figure starts at point 0 and right after a closing point,
    // and nowhere else.
    EXPECT_EQ(i == 0 || (path.points[i - 1].type & TextPath::PT_CLOSEFIGURE) != 0, starts) << "point " << i;
    if (!starts) {
      // PT_CLOSEFIGURE is a flag on top of the point type, so it is masked out before comparing.
      EXPECT_EQ(TextPath::PT_LINETO, p.type & ~TextPath::PT_CLOSEFIGURE) << "point " << i;
    }
    figures += starts ? 1 : 0;
    // Written from the top left corner of a 100 high cell, downward.
    EXPECT_GE(p.y, -1.0);
    EXPECT_LE(p.y, 101.0);
    EXPECT_GE(p.x, -10.0);
  }
  EXPECT_NE(0, path.points.back().type & TextPath::PT_CLOSEFIGURE);
  EXPECT_EQ(c.figures, figures);
}

// O has an outer and an inner contour; A has 2 and B has 3, giving 5; l has 1, the blank none and
// i has 2, giving 3.
INSTANTIATE_TEST_SUITE_P(Texts, TextPathShape,
                         ::testing::Values(PathCase{L"O", L"", 2}, PathCase{L"AB", L"Arial", 5},
                                           PathCase{L"l i", L"", 3}, PathCase{L"\u65E5\u672C", L"Noto Sans CJK JP", 4},
                                           PathCase{L"\u65E5", L"Arial", 3}));

TEST(TextPath, BlanksGiveNoPoints) { EXPECT_TRUE(GE3D::MakeTextPath(L"   ", 50, L"").points.empty()); }

TEST(TextPath, ScalesWithTheCellHeight) {
  const TextPath small = GE3D::MakeTextPath(L"H", 100, L"");
  const TextPath large = GE3D::MakeTextPath(L"H", 200, L"");
  ASSERT_EQ(small.points.size(), large.points.size());  // H has no curves
  for (size_t i = 0; i < small.points.size(); ++i) {
    EXPECT_NEAR(2 * small.points[i].x, large.points[i].x, 1e-9);
    EXPECT_NEAR(2 * small.points[i].y, large.points[i].y, 1e-9);
  }
}

TEST(TextPath, AdvancesFromLeftToRight) {
  const TextPath one = GE3D::MakeTextPath(L"I", 100, L"");
  const TextPath two = GE3D::MakeTextPath(L"II", 100, L"");
  // Equal counts per letter make one.points.size() the index of the second letter's first point.
  ASSERT_EQ(2 * one.points.size(), two.points.size());
  EXPECT_GT(two.points[one.points.size()].x, one.points[0].x);
}

TEST(TextPath, ZeroHeightUsesTheDefaultCell) {
  const TextPath path = GE3D::MakeTextPath(L"H", 0, L"");
  ASSERT_FALSE(path.points.empty());
  for (const auto& p : path.points) EXPECT_LE(p.y, 16.5);
}

TEST(TextPath, UnknownFaceFallsBackToAnInstalledFont) {
  EXPECT_FALSE(GE3D::MakeTextPath(L"A", 40, L"No Such Face 12345").points.empty());
}

TEST(TextPath, CallsFromSeveralThreadsAgree) {
  const TextPath expected = GE3D::MakeTextPath(L"Grid A1", 64, L"");
  std::vector<std::thread> threads;
  std::atomic<int> mismatches{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 20; ++i) {
        // Only the number of points is compared; the counter is atomic because four threads may
        // raise it.
        if (GE3D::MakeTextPath(L"Grid A1", 64, L"").points.size() != expected.points.size()) ++mismatches;
      }
    });
  }
  // The threads hold references to expected and mismatches, so they must end before the count is
  // read.
  for (auto& t : threads) t.join();
  EXPECT_EQ(0, mismatches.load());
}

}  // namespace
