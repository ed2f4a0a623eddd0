// Screen text through a port's DrawText2D and the snap captions: lines and their baselines, texts that look like
// formats, Japanese glyphs from a fallback face, the statistics text of a frame, the caption of each snap kind.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <climits>
#include <numbers>

#include "Lib3d/Base/Exception.h"
#include "LibGL/Config.h"
#include "LibGL/GLGlobals.h"
#include "LibGL/GLStringDrawerW.h"
#include "LibGL/GLView3d.h"
#include "LibGL/GLView3dImp.h"
#include "LibGL/GLViewPortA.h"
#include "LibGL/Testing/GLTestSupport.h"
#include "LibGL/Testing/OffscreenViewWindow.h"
#include "LibGlobal/SysValHelper.h"

namespace {

using GE3D::Point2d;

// The lit pixels of a picture: where any channel differs from the background by more than a few steps.
struct Ink {
  // Zero here means no pixel passed the threshold; the bounds below then still hold their starting
  // values, so check the count before using them.
  int count = 0;
  // The bounds start inverted so that the first lit pixel sets all four. Without ink they stay
  // inverted, and a difference such as maxX - minX would overflow.
  int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
  std::vector<bool> rows;  // rows that hold ink
};

// Searches the half-open window [x0, x1) by [y0, y1), clamped to the picture, so the default
// arguments cover all of it.
Ink FindInk(const GL3D::TESTING::Pixels& p, GL3D::TESTING::Rgba background, int x0 = 0, int y0 = 0, int x1 = INT_MAX,
            int y1 = INT_MAX) {
  Ink ink;
  // Sized to the whole picture even for a smaller window, so that rows is indexed by the picture's
  // own y.
  ink.rows.assign(static_cast<size_t>(p.Height()), false);
  for (int y = std::max(0, y0); y < std::min(p.Height(), y1); ++y) {
    for (int x = std::max(0, x0); x < std::min(p.Width(), x1); ++x) {
      const GL3D::TESTING::Rgba c = p.At(x, y);
      // The three differences are summed and alpha is ignored. On black, a grey of 9 sums to 27
      // and counts as background, while a grey of 10 sums to 30 and counts as ink.
      if (std::abs(c.r - background.r) + std::abs(c.g - background.g) + std::abs(c.b - background.b) < 30) continue;
      ++ink.count;
      ink.minX = std::min(ink.minX, x);
      ink.maxX = std::max(ink.maxX, x);
      ink.minY = std::min(ink.minY, y);
      ink.maxY = std::max(ink.maxY, y);
      ink.rows[static_cast<size_t>(y)] = true;
    }
  }
  return ink;
}

class TextTest : public ::testing::Test {
 protected:
  // Called by each test instead of from SetUp, so that a test can choose its window size and hand
  // a false result to KESTREL_REQUIRE. Without a context it returns before any setting or member
  // other than m_context changes.
  bool Make(int width = 400, int height = 600) {
    m_context = GL3D::TESTING::GetContext(width, height);
    if (!m_context) return false;
    GLOBAL::SysValHelper::SetBool(L"TextOpenGLInfoDisplay", false);
    GLOBAL::SysValHelper::SetBool(L"DisplayViewportOutLine", false);
    GLOBAL::SysValHelper::SetBool(L"DisplayAxis", false);
    GLOBAL::SysValHelper::SetInt(L"ColorBackground", 0x00FF0000);  // blue
    m_wnd = std::make_unique<GL3D::OffscreenViewWindow>(m_context, width, height);
    m_wnd->SetCursor({-100, -100});
    m_engine = std::make_unique<GL3D::GLView3d>(m_wnd.get());
    m_engine->OnInitialUpdate();
    // Borrowed from the engine: valid only until TearDown resets m_engine.
    m_port = m_engine->GetImp().m_currentViewPort;
    return true;
  }
  // The engine was given a raw pointer to the window, so it has to go first. After a failed Make
  // both pointers are empty and the resets do nothing.
  void TearDown() override {
    m_engine.reset();
    m_wnd.reset();
  }
  // The text drawn in white on black with nothing else.
  GL3D::TESTING::Pixels Draw(const CString& text, Point2d at, int size = -12, const CString& face = L"") {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Switches the port to pixel drawing before the text, whose position is given in window pixels
    // with y growing upward.
    m_port->BeginPixelDrawing();
    m_port->DrawText2D(at, text, size, DRAWING::Color(1, 1, 1, 1), face);
    glFinish();
    return GL3D::TESTING::ReadFramebuffer();
  }

  // Declared first, hence constructed before the window and the engine and destroyed after them.
  GL3D::TESTING::EngineGlobals m_globals;
  GL3D::OffscreenContext* m_context = nullptr;
  std::unique_ptr<GL3D::OffscreenViewWindow> m_wnd;
  std::unique_ptr<GL3D::GLView3d> m_engine;
  GL3D::GLViewPortA* m_port = nullptr;
};

const GL3D::TESTING::Rgba kBlack{0, 0, 0, 255};

// SplitLines is static and works on the string alone, so no context is made. Of the five pieces
// between line feeds, the two empty ones and the one of blanks and a tab vanish.
TEST(TextLines, SplitAtLineFeedsTrimmedWithoutEmptyPieces) {
  const std::vector<CString> lines = GL3D::GLViewPortA::SplitLines(L"A\n\n  B  \n \t\n");
  ASSERT_EQ(2u, lines.size());
  EXPECT_EQ(CString(L"A"), lines[0]);
  EXPECT_EQ(CString(L"B"), lines[1]);
  EXPECT_TRUE(GL3D::GLViewPortA::SplitLines(L"").empty());
}

TEST_F(TextTest, LinesRunDownFromTheBaselineAndSkipEmptyOnes) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  const GL3D::TESTING::Pixels p = Draw(L"A\n\n  B  ", Point2d(1, 500));
  const Ink ink = FindInk(p, kBlack);
  ASSERT_GT(ink.count, 0);
  // B sits on the baseline 488, A on 500: capitals have no descent, and the empty line takes no room.
  EXPECT_EQ(488, ink.minY);
  EXPECT_LT(ink.maxY, 500 + 12);
  int firstOfA = -1;
  // Looks for an inked row with a bare row beneath it. B's lowest row is 488, so starting at 489
  // passes over B's own run and finds the bottom of the next one. If the two letters ran together,
  // firstOfA would stay -1.
  for (int y = 489; y < p.Height(); ++y) {
    if (ink.rows[static_cast<size_t>(y)] && !ink.rows[static_cast<size_t>(y - 1)]) {
      firstOfA = y;
      break;
    }
  }
  EXPECT_EQ(500, firstOfA) << "the second run of rows begins at A's baseline";
  EXPECT_GE(ink.minX, 1) << "trimmed: B starts at the line's x like A";
  // Leading spaces left on B would push its right edge outward, so this bound guards the trimming
  // too.
  EXPECT_LT(ink.maxX, 1 + 12);
}

TEST_F(TextTest, PercentSignsAreDrawnAsTheyStand) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  const Ink one = FindInk(Draw(L"%", Point2d(10, 100)), kBlack);
  const Ink two = FindInk(Draw(L"%%", Point2d(10, 100)), kBlack);
  const Ink format = FindInk(Draw(L"%s%d%n", Point2d(10, 100)), kBlack);
  ASSERT_GT(one.count, 0);
  // Exact doubling requires both glyphs to have the same pixels and not to overlap.
  EXPECT_EQ(2 * one.count, two.count) << "two percent signs, not one formatted";
  EXPECT_GT(two.maxX, one.maxX);
  EXPECT_GT(format.maxX, two.maxX) << "six characters drawn";
}

TEST_F(TextTest, JapaneseComesFromAFaceThatHasIt) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  // Two different characters that the Latin face lacks: a missing-glyph box would draw both alike.
  const GL3D::TESTING::Pixels a = Draw(L"\u7aef", Point2d(10, 100), -16);
  const GL3D::TESTING::Pixels b = Draw(L"\u70b9", Point2d(10, 100), -16);
  const Ink inkA = FindInk(a, kBlack);
  const Ink inkB = FindInk(b, kBlack);
  KESTREL_REQUIRE(inkA.count > 0, "a font with Japanese glyphs (fonts-noto-cjk)");
  EXPECT_GT(inkB.count, 0);
  // Both pictures use the same position and size, so only the glyph shapes can make them differ.
  EXPECT_NE(a.Data(), b.Data());
  EXPECT_GT(inkA.maxX - inkA.minX, 8) << "a full-width glyph";
}

// The drawer by itself, white on black from (x, y): the ink it leaves.
Ink DrawDirect(const CString& text, int height, int x = 10, int y = 100, const CString& face = L"DejaVu Sans") {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // Must come before glWindowPos2i: OpenGL stores the current colour with the raster position at
  // the moment that position is set.
  glColor4f(1, 1, 1, 1);
  GL3D::GLStringDrawerW drawer;
  drawer.CreateW(face, height);
  glWindowPos2i(x, y);
  drawer.DrawW(text);
  glFinish();
  return FindInk(GL3D::TESTING::ReadFramebuffer(), kBlack);
}

TEST_F(TextTest, DrawerHeightsFollowTheSignOfAFontHeight) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  // Negative: the character height; positive: the cell height, which holds ascent and descent too.
  const Ink character = DrawDirect(L"H", -24);
  const Ink cell = DrawDirect(L"H", 24);
  ASSERT_GT(cell.count, 0);
  // With -24 the letters themselves get the 24 pixels; with 24 the same span must also hold the
  // descent, so the H comes out shorter.
  EXPECT_GT(character.maxY - character.minY, cell.maxY - cell.minY);
  EXPECT_EQ(character.minY, cell.minY) << "both on the baseline";
}

TEST_F(TextTest, DrawerDrawsEveryCharacterInOrderAndKeepsNothingButTheCache) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  EXPECT_EQ(0, DrawDirect(L"", -12).count) << "an empty text draws nothing";
  // Forty characters in one call: each prefix draws the same pixels as the whole text does over its width.
  const CString forty = L"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcd";
  ASSERT_EQ(40, forty.GetLength());
  const Ink whole = DrawDirect(forty, -12, 2);
  const Ink first = DrawDirect(forty.Left(1), -12, 2);
  const Ink half = DrawDirect(forty.Left(20), -12, 2);
  EXPECT_EQ(first.minX, whole.minX) << "the first character comes first";
  EXPECT_GT(half.maxX, first.maxX);
  // Twenty more characters must add over 100 pixels, an average above 5 each.
  EXPECT_GT(whole.maxX, half.maxX + 100) << "twenty more characters after the first twenty";
  // Drawing the same text twice must give the same ink, whether or not its glyphs were already
  // cached.
  EXPECT_EQ(DrawDirect(L"%d", -12).count, DrawDirect(L"%d", -12).count);
  EXPECT_GT(DrawDirect(L"%d", -12).maxX, DrawDirect(L"%", -12).maxX) << "\"%d\" is drawn as it stands";
  // A thousand calls leave no display list, texture or error behind: glyphs live in the cache, not in GL.
  GLint texture = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
  for (int i = 0; i < 1000; ++i) {
    GL3D::GLStringDrawerW drawer;
    drawer.CreateW(L"DejaVu Sans", -12);
    glWindowPos2i(2, 100);
    // Prefix lengths cycle from 1 to 40, so the thousand calls draw each length 25 times.
    drawer.DrawW(forty.Left(1 + i % 40));
  }
  // OpenGL keeps an error flag until it is read, so one check after the loop covers all the calls.
  EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
  int lists = 0;
  // Twice as many names as there were calls, so even one list left per call would show among the
  // low names. glIsList just returns false for an unused name.
  for (GLuint name = 1; name <= 2000; ++name) lists += glIsList(name) ? 1 : 0;
  EXPECT_EQ(0, lists);
  GLint textureAfter = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &textureAfter);
  EXPECT_EQ(texture, textureAfter);
}

TEST_F(TextTest, SizesBelowTwoFail) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  // The limit applies to the magnitude: 0, 1 and -1 are refused, while 2 and -2 below are
  // accepted. Those later calls also show that the port still draws after a refusal.
  for (int size : {0, 1, -1}) {
    try {
      Draw(L"x", Point2d(1, 1), size);
      ADD_FAILURE() << size;
    } catch (const EXCEPTION::ExceptionAssert& e) {
      EXPECT_NE(-1, e.m_msg.Find(L"iSize > 1")) << size;
    }
  }
  EXPECT_NO_THROW(Draw(L"x", Point2d(1, 1), 2));
  EXPECT_NO_THROW(Draw(L"x", Point2d(1, 1), -2));
}

TEST_F(TextTest, StatisticsTextOnlyWithItsSwitch) {
  KESTREL_REQUIRE(Make(400, 300), GL3D::TESTING::ContextError());
  // Red text in a face of 21 pixels.
  GLOBAL::SysValHelper::SetStr(L"Font_OpenGLInfo", L"21/0/0/0/400/0/0/0/1/0/0/0/0/DejaVu Sans/255");
  const GL3D::TESTING::Rgba blue{0, 0, 255, 255};
  // Rebinds framebuffer 0 so that the read does not depend on what OnDraw left bound.
  const auto frame = [&] {
    m_engine->OnDraw();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return GL3D::TESTING::ReadFramebuffer();
  };
  // Make turned off the outline and the axis, so a frame without the statistics is bare
  // background. Only the switch changes between the two frames.
  EXPECT_EQ(0, FindInk(frame(), blue).count);
  GLOBAL::SysValHelper::SetBool(L"TextOpenGLInfoDisplay", true);
  const GL3D::TESTING::Pixels p = frame();
  // "OpenGL Info" on the baseline 300 - 21 - 1 = 278, from x 1; the statistics below it.
  const Ink title = FindInk(p, blue, 0, 278, 400, 300);
  ASSERT_GT(title.count, 0);
  EXPECT_LE(title.minX, 3);
  EXPECT_EQ(278, title.minY) << "the baseline of the first line";
  const Ink all = FindInk(p, blue);
  // Ink below row 257 lies more than a full text height under the title's baseline, too far down
  // for a descender of the title.
  EXPECT_LT(all.minY, 278 - 21) << "the statistics lines follow below";
  int red = 0;
  for (int y = 278; y < 300; ++y) {
    for (int x = 0; x < 120; ++x) {
      const GL3D::TESTING::Rgba c = p.At(x, y);
      // Only nearly pure red counts; edge pixels blended with the blue background do not.
      if (c.r > 250 && c.g < 5 && c.b < 5) ++red;
    }
  }
  EXPECT_GT(red, 0) << "in the font's colour";
}

// A null caption marks a kind for which GetSnapCaption must throw. The angle is in radians, while
// the caption shows degrees with two decimals: pi / 4 reads 45.00deg.
struct CaptionCase {
  int kind;
  double angle;
  const wchar_t* caption;
};

// GetSnapCaption is static and needs only the snap, so there is no window or engine here.
class SnapCaption : public ::testing::TestWithParam<CaptionCase> {
 protected:
  GL3D::TESTING::EngineGlobals m_globals;
};

TEST_P(SnapCaption, ReadsItsKindsMessage) {
  const CaptionCase& c = GetParam();
  GL3D::SnapMgr::Snap snap(c.kind, GE3D::Point3d(), nullptr, GE3D::Point3d(), c.angle);
  if (!c.caption) {
    try {
      GL3D::GLViewPortA::GetSnapCaption(snap);
      ADD_FAILURE() << c.kind;
    } catch (const EXCEPTION::ExceptionAssert& e) {
      EXPECT_NE(-1, e.m_msg.Find(L"FALSE")) << c.kind;
    }
    // Leaves before the comparison below, which would build a CString from the null caption.
    return;
  }
  EXPECT_EQ(CString(c.caption), GL3D::GLViewPortA::GetSnapCaption(snap)) << c.kind;
}

// Covers 0 to 17 without a gap, plus -1. Kinds 3 and 13 are refused inside the range, -1 and 17
// just outside it; 4, 5 and 6 share one caption, and only 14 and 15 print the angle.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SnapCaption,
    ::testing::Values(CaptionCase{0, 0, L"End point"}, CaptionCase{1, 0, L"Mid point"},
                      CaptionCase{2, 0, L"Center point"}, CaptionCase{3, 0, nullptr},
                      CaptionCase{4, 0, L"Intersection point"}, CaptionCase{5, 0, L"Intersection point"},
                      CaptionCase{6, 0, L"Intersection point"}, CaptionCase{7, 0, L"Tangent point"},
                      CaptionCase{8, 0, L"Perpendicular point"}, CaptionCase{9, 0, L"Near point"},
                      CaptionCase{10, 0, L"Surface point"}, CaptionCase{11, 0, L"Surface Center point"},
                      CaptionCase{12, 0, L"Surface Perpendicular point"}, CaptionCase{13, 0, nullptr},
                      CaptionCase{14, std::numbers::pi / 4, L"Polar point(45.00deg)"},
                      CaptionCase{15, 0, L"OTracking point(0.00deg)"}, CaptionCase{16, 0, L"Grid point"},
                      CaptionCase{17, 0, nullptr}, CaptionCase{-1, 0, nullptr}));

}  // namespace
