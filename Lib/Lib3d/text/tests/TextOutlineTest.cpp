// Text outlines: closed polylines placed by their anchor, in a Latin and a Japanese font.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "Lib3d/Ge3d/TextOutline.h"

namespace {

using Outlines = std::vector<std::vector<GE3D::Point2d>>;

// Checks the text outlines mostly through their bounding box and contour count, so that the
// expectations do not depend on exact glyph shapes. Parameterized suites run the same checks over
// several texts, anchor modes and rejected inputs, while single tests cover small sizes, blank
// text and the reuse of the output list. The path splitter is tested apart with hand-made points,
// which needs no font. A box starts inverted, and BoundsOf widens it point by point.
struct Box {
  double minX = DBL_MAX, maxX = -DBL_MAX, minY = DBL_MAX, maxY = -DBL_MAX;
};

// Without points the result stays inverted (minX above maxX), so a comparison of minX with 0 fails
// rather than passing on empty output.
Box BoundsOf(const Outlines& outlines) {
  Box b;
  for (const auto& outline : outlines) {
    for (const auto& p : outline) {
      b.minX = std::min(b.minX, p.x);
      b.maxX = std::max(b.maxX, p.x);
      b.minY = std::min(b.minY, p.y);
      b.maxY = std::max(b.maxY, p.y);
    }
  }
  return b;
}

struct TextCase {
  const wchar_t* text;
  const wchar_t* face;
  size_t outlines;  // contours of the glyphs, the same in any usual font of the script
};

// GoogleTest finds this overload through the parameter's namespace and uses it to show the case in
// failure messages.
void PrintTo(const TextCase& c, std::ostream* os) { *os << CStringA(c.text).GetString(); }

class TextOutline : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextOutline, EveryOutlineIsClosedWithoutRepeatedPoints) {
  const Outlines outlines = CreateStrFromGDIPath(GetParam().text, 6, 100.0, GetParam().face);
  EXPECT_EQ(GetParam().outlines, outlines.size());
  for (size_t i = 0; i < outlines.size(); ++i) {
    const auto& o = outlines[i];
    // The smallest closed outline has three distinct points plus the repeated first one, hence at
    // least four.
    ASSERT_GT(o.size(), 3u) << "outline " << i;
    EXPECT_EQ(o.front().x, o.back().x) << "outline " << i;
    EXPECT_EQ(o.front().y, o.back().y) << "outline " << i;
    // Both loops stop before the last point, which equals the first by design and would count as a
    // repeat.
    for (size_t a = 0; a + 1 < o.size(); ++a) {
      for (size_t b = a + 1; b + 1 < o.size(); ++b) EXPECT_FALSE(o[a].isEqualTo(o[b])) << "outline " << i;
    }
  }
}

TEST_P(TextOutline, BottomLeftAnchorPutsTheBoxCornerAtTheOrigin) {
  const Box b = BoundsOf(CreateStrFromGDIPath(GetParam().text, 6, 100.0, GetParam().face));
  EXPECT_EQ(0.0, b.minX);
  EXPECT_EQ(0.0, b.minY);
  // A line of text at a cell height of 100: glyphs within the cell, at least a little wide.
  EXPECT_GT(b.maxY, 30.0);
  EXPECT_LE(b.maxY, 100.0);
  EXPECT_GT(b.maxX, 30.0);
}

// Kestrel gives 9 outlines: two for each e, with its inner contour, and one for each of the other
// five letters.
INSTANTIATE_TEST_SUITE_P(Texts, TextOutline,
                         ::testing::Values(TextCase{L"Kestrel", L"", 9}, TextCase{L"O", L"Arial", 2},
                                           TextCase{L"\u65E5\u672C", L"Noto Sans CJK JP", 4},
                                           TextCase{L"\u65E5\u672C", L"", 4}));

class AnchorMode : public ::testing::TestWithParam<int> {};

// Each mode puts its point of the box at the origin, within one unit (the offsets are truncated).
TEST_P(AnchorMode, PlacesTheChosenPointOfTheBoxAtTheOrigin) {
  const int mode = GetParam();
  const Box plain = BoundsOf(CreateStrFromGDIPath(L"Grid A", 6, 120.0, L""));
  // Mode 6 puts the lower left corner at the origin, so the maxima are the width and height
  // themselves.
  const double w = plain.maxX, h = plain.maxY;
  const Box b = BoundsOf(CreateStrFromGDIPath(L"Grid A", mode, 120.0, L""));
  // Modes outside 0 to 8 are expected to act like mode 6: bottom row, left column.
  const int row = (mode >= 0 && mode <= 8) ? mode / 3 : 2;
  const int column = (mode >= 0 && mode <= 8) ? mode % 3 : 0;
  // Finds the anchor from the moved box: columns 0, 1 and 2 lie 0, half and all of w from the
  // left, and rows count down from the top. With w = 45.5 in mode 4, the offset -22.75 is
  // truncated to -22, which leaves anchorX at 0.75, inside the tolerance of 1.
  const double anchorX = b.minX + w * column * 0.5;
  const double anchorY = b.maxY - h * row * 0.5;
  EXPECT_NEAR(0.0, anchorX, 1.0) << "mode " << mode;
  EXPECT_NEAR(0.0, anchorY, 1.0) << "mode " << mode;
  EXPECT_NEAR(w, b.maxX - b.minX, 1e-9);
  EXPECT_NEAR(h, b.maxY - b.minY, 1e-9);
  // The offsets are whole numbers.
  EXPECT_EQ(b.minX, std::trunc(b.minX));
  EXPECT_EQ(b.minY, std::trunc(b.minY));
}

INSTANTIATE_TEST_SUITE_P(Modes, AnchorMode, ::testing::Values(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -1));

TEST(TextOutlineSize, BelowOneUsesTheDefaultHeight) {
  // 0.5 truncates to 0, which selects the default cell of 16 units; the upper bound leaves half a
  // unit of slack.
  const Box b = BoundsOf(CreateStrFromGDIPath(L"H", 6, 0.5, L""));
  EXPECT_GT(b.maxY, 5.0);
  EXPECT_LT(b.maxY, 16.5);
}

TEST(TextOutlineSize, OutFormReplacesTheList) {
  // Starts with one outline, so a list that was appended to instead of emptied would end with two.
  Outlines out{{GE3D::Point2d(1, 1)}};
  CreateStrFromGDIPath(out, L"I", 6, 50.0, L"");
  EXPECT_EQ(1u, out.size());
}

// Spaces advance the pen but have no contours, so the function returns before placing anything.
TEST(TextOutlineSize, BlankTextGivesNoOutlines) { EXPECT_TRUE(CreateStrFromGDIPath(L"  ", 4, 50.0, L"").empty()); }

struct BadCase {
  const wchar_t* text;
  double size;
  const wchar_t* expression;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << CStringA(c.expression).GetString(); }

class TextOutlineBadInput : public ::testing::TestWithParam<BadCase> {};

TEST_P(TextOutlineBadInput, FailsItsAssertion) {
  try {
    // A normal return reaches FAIL, and an exception of another type passes the catch and also
    // fails the test.
    CreateStrFromGDIPath(GetParam().text, 4, GetParam().size, L"");
    FAIL() << "not thrown";
  } catch (const EXCEPTION::ExceptionAssert& e) {
    EXPECT_NE(-1, e.m_msg.Find(CString(L"Expression=[") + GetParam().expression + L"]")) << CStringA(e.m_msg).GetString();
  }
}

// NaN fails the first size check because comparisons with it are false; 1e300 passes that one and
// is stopped by the upper limit.
INSTANTIATE_TEST_SUITE_P(Cases, TextOutlineBadInput,
                         ::testing::Values(BadCase{L"", 10.0, L"str != _T(\"\")"}, BadCase{L"A", 0.0, L"fSize > 0.0"},
                                           BadCase{L"A", -3.0, L"fSize > 0.0"}, BadCase{L"A", NAN, L"fSize > 0.0"},
                                           BadCase{L"A", 1e300, L"fSize < 2147483648.0"}));

GE3D::TextPath Path(std::initializer_list<GE3D::TextPath::Point> points) { return GE3D::TextPath{points}; }

TEST(CreateLineSegFromPath, SplitsAtMoveToAndTurnsYUpward) {
  using P = GE3D::TextPath;
  // The second figure carries no close flag, which shows that only PT_MOVETO separates figures.
  const GE3D::TextPath path = Path({{0, 0, P::PT_MOVETO},
                                    {10, 0, P::PT_LINETO},
                                    {10, 4, P::PT_LINETO | P::PT_CLOSEFIGURE},
                                    {2, 2, P::PT_MOVETO},
                                    {3, 3, P::PT_LINETO}});
  Outlines out{{GE3D::Point2d(9, 9)}};
  _CreateLineSegFromGDIPath(path, 10.0, out);
  ASSERT_EQ(3u, out.size());  // appended after what was there
  // Three points and not four: the splitter does not repeat the first point.
  ASSERT_EQ(3u, out[1].size());
  EXPECT_EQ(10.0, out[1][0].y);
  // The height 10 minus the path's y of 4.
  EXPECT_EQ(6.0, out[1][2].y);
  EXPECT_EQ(10.0, out[1][2].x);
  ASSERT_EQ(2u, out[2].size());
  EXPECT_EQ(8.0, out[2][0].y);
}

TEST(CreateLineSegFromPath, EmptyPathLeavesTheListAlone) {
  Outlines out;
  _CreateLineSegFromGDIPath(GE3D::TextPath{}, 10.0, out);
  EXPECT_TRUE(out.empty());
}

}  // namespace
