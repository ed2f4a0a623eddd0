// Whole frames through the engine's OnDraw in an orthographic port of 400 x 300 whose scale makes one model unit
// one pixel from the port's centre: colours, the outline, rubber bands, a NaN view matrix, picks.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Lib3d/Ge3d/LineSegments3d.h"
#include "LibGL/Config.h"
#include "LibGL/GLGlobals.h"
#include "LibGL/GLView3d.h"
#include "LibGL/GLView3dImp.h"
#include "LibGL/GLViewPortA.h"
#include "LibGL/Testing/GLTestSupport.h"
#include "LibGL/Testing/OffscreenViewWindow.h"
#include "LibGlobal/SysValHelper.h"

namespace {

using GE3D::Point3d;
using GL3D::TESTING::PixelNear;
using GL3D::TESTING::Rgba;

// Corners are in model units from the port's centre: with the view of the fixture, (x, y) lands on
// window pixel (200 + x, 150 + y), counted from the bottom left.
std::vector<GL3D::Triangle> Square(double x0, double y0, double x1, double y1, double z) {
  return {{Point3d(x0, y0, z), Point3d(x1, y0, z), Point3d(x1, y1, z)},
          {Point3d(x0, y0, z), Point3d(x1, y1, z), Point3d(x0, y1, z)}};
}

// Fixture that owns a window and an engine drawing into it. Each test calls Make first, because
// the context may be unavailable, then changes the model, port or settings and draws with Frame.
class FrameTest : public ::testing::Test {
 protected:
  bool Make() {
    m_context = GL3D::TESTING::GetContext(400, 300);
    // Returns before anything is created, so TearDown then only resets empty pointers.
    if (!m_context) return false;
    using GLOBAL::SysValHelper;
    // The lowest byte is red, then green, then blue: 0x00FF0000 is blue and 0x000000FF red.
    SysValHelper::SetInt(L"ColorBackground", 0x00FF0000);           // blue
    SysValHelper::SetInt(L"ColorSelectedShell", 0x0000FF00);        // green, alpha 0.5
    SysValHelper::SetInt(L"ColorRubberbandRectRight", 0x000000FF);  // red
    SysValHelper::SetInt(L"ColorRubberbandRectLeft", 0x0000FF00);   // green
    SysValHelper::SetInt(L"ColorRubberband", 0x00000000);           // black
    SysValHelper::SetInt(L"ColorViewPortEdgeCurrent", 0x00FFFFFF);  // white
    SysValHelper::SetBool(L"DisplayViewportOutLine", false);
    GL3D::GetConfig().m_pView->m_PROJ_ = 1;
    m_wnd = std::make_unique<GL3D::OffscreenViewWindow>(m_context, 400, 300);
    // Outside the 400 x 300 window, so the cursor rests over none of the tested pixels.
    m_wnd->SetCursor({-100, -100});
    m_engine = std::make_unique<GL3D::GLView3d>(m_wnd.get());
    m_engine->OnInitialUpdate();
    // Fetched after OnInitialUpdate and borrowed from the engine: it must not be deleted here, nor
    // used once the engine is reset.
    m_port = m_engine->GetImp().m_currentViewPort;
    GE3D::Matrix3d view;
    // The scale sits in the homogeneous element: coordinates are divided by 150, half the port's
    // height. So y = 150 becomes 1, the upper edge, and a step of 1 is 1/150 of the half height,
    // one pixel.
    view.entry[3][3] = 150.0;  // one unit of the model is one pixel
    m_port->m_viewMatrix = view;
    return true;
  }
  GL3D::TESTING::Pixels Frame() {
    m_engine->OnDraw();
    // The read is meant for the window's framebuffer, whichever one OnDraw left bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return GL3D::TESTING::ReadFramebuffer();
  }
  void TearDown() override {
    // The engine was built on a raw pointer to the window, so it goes first, while the window
    // still exists.
    m_engine.reset();
    m_wnd.reset();
  }

  GL3D::TESTING::EngineGlobals m_globals;
  GL3D::OffscreenContext* m_context = nullptr;
  std::unique_ptr<GL3D::OffscreenViewWindow> m_wnd;
  std::unique_ptr<GL3D::GLView3d> m_engine;
  GL3D::GLViewPortA* m_port = nullptr;
};

const Rgba kBlue{0, 0, 255, 255};

TEST_F(FrameTest, BackgroundFacetSelectionAndPick) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  // Covers window pixels 100..200 in both directions; the selected square covers 220..320 in x.
  // The samples at 150 and 270 are the middles of the two.
  GL3D::Facet* red = m_wnd->m_model->CreateFacetFromTriangles(Square(-100, -50, 0, 50, 0));
  red->m_color = DRAWING::Color(1, 0, 0, 1);
  GL3D::Facet* selected = m_wnd->m_model->CreateFacetFromTriangles(Square(20, -50, 120, 50, 0));
  selected->m_state = GL3D::MeshA::kStateSelected;
  // An overlay in front of the red facet: drawn, but never picked.
  m_engine->GetImp().m_overlayA->CreateFacetFromTriangles(Square(-100, 60, -60, 100, 5));
  const GL3D::TESTING::Pixels p = Frame();
  EXPECT_TRUE(PixelNear(p, 10, 10, kBlue, 2, "background"));
  EXPECT_TRUE(PixelNear(p, 150, 150, Rgba{255, 0, 0, 255}, 2, "lit red facet"));
  // Half green over half blue gives 128 each, and alpha is 0.5 x 0.5 + 0.5 x 1 = 0.75, or 191.
  EXPECT_TRUE(PixelNear(p, 270, 150, Rgba{0, 128, 128, 191}, 2, "selection at alpha 0.5 over blue"));
  EXPECT_EQ(red, m_engine->GetImp().GLViewPortAIF_GetMeshByPick({150, 150}));
  EXPECT_EQ(selected, m_engine->GetImp().GLViewPortAIF_GetMeshByPick({270, 150}));
  // Picks count y from the top, pixels from the bottom: 70 here is 230 from below, inside the
  // overlay's 210..250. At y 150 both counts give the middle.
  EXPECT_EQ(nullptr, m_engine->GetImp().GLViewPortAIF_GetMeshByPick({120, 70}));  // the overlay alone
  EXPECT_EQ(nullptr, m_engine->GetImp().GLViewPortAIF_GetMeshByPick({10, 10}));
}

TEST_F(FrameTest, OutlineOnlyWithItsSwitch) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  GL3D::TESTING::Pixels p = Frame();
  EXPECT_TRUE(PixelNear(p, 200, 1, kBlue, 2, "no outline"));
  // Changed on a running engine: the next frame has to follow the switch without the engine being
  // rebuilt.
  GLOBAL::SysValHelper::SetBool(L"DisplayViewportOutLine", true);
  p = Frame();
  // A one-pixel line along a pixel boundary lights the row or column on either side of it.
  const auto white = [&](int x0, int y0, int x1, int y1) {
    // Both bounds are inclusive and one nearly white pixel is enough, so a test strip three pixels
    // wide accepts the line on either side of the boundary.
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const Rgba c = p.At(x, y);
        if (c.r > 250 && c.g > 250 && c.b > 250) return true;
      }
    return false;
  };
  EXPECT_TRUE(white(200, 0, 200, 2)) << "bottom edge at 1";
  EXPECT_TRUE(white(0, 150, 2, 150)) << "left edge at 1";
  EXPECT_TRUE(white(397, 150, 399, 150)) << "right edge at 399";
  EXPECT_TRUE(white(200, 297, 200, 299)) << "top edge at 299";
  EXPECT_TRUE(PixelNear(p, 200, 150, kBlue, 2, "inside"));
}

struct DragCase {
  const char* name;
  double x0, y0, x1, y1;  // window points of the drag's start and of the cursor
  Rgba centre;            // at (200, 150)
};

// FrameTest already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class FrameDrag : public FrameTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(FrameDrag, RubberBandRectangleByDirection) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  const DragCase& c = GetParam();
  // The drag is written straight into the port instead of being played through mouse events. The
  // frame then has a select drag in progress from m_dragStart to m_cursor.
  m_port->m_bDragging = true;
  m_port->m_dragMode = GL3D::kMouseSelect;
  m_port->m_dragStart.m_window = GE3D::Point2d(c.x0, c.y0);
  m_port->m_cursor.m_window = GE3D::Point2d(c.x1, c.y1);
  const GL3D::TESTING::Pixels p = Frame();
  // The channels are compared one by one because the cases give no alpha.
  const Rgba got = p.At(200, 150);
  EXPECT_NEAR(c.centre.r, got.r, 2) << c.name;
  EXPECT_NEAR(c.centre.g, got.g, 2) << c.name;
  EXPECT_NEAR(c.centre.b, got.b, 2) << c.name;
}

// All three drags span (200, 150) whichever way y is counted. Half red over blue gives 128, 0, 128
// and half green 0, 128, 128. The vertical drag has zero width and passes right through the
// sample, which still has to stay blue.
INSTANTIATE_TEST_SUITE_P(Drags, FrameDrag,
                         ::testing::Values(DragCase{"to the right: red at 0.5", 100, 100, 300, 200, Rgba{128, 0, 128}},
                                           DragCase{"to the left: green at 0.5", 300, 200, 100, 100, Rgba{0, 128, 128}},
                                           DragCase{"vertical: none", 200, 100, 200, 250, Rgba{0, 0, 255}}));

TEST_F(FrameTest, RubberBandFollowsTheViewMatrix) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  // At y = 0.5 the line runs through the centres of pixel row 150. The engine is handed the
  // address of this local, which stays alive through both frames.
  const GE3D::LineSegments3d line({Point3d(-50, 0.5, 0), Point3d(50, 0.5, 0)});
  m_engine->SetRubberBands({&line});
  GL3D::TESTING::Pixels p = Frame();
  EXPECT_TRUE(PixelNear(p, 200, 150, Rgba{0, 0, 0, 255}, 2, "rubber band"));
  // Element [1][3] is the y translation, divided by the same 150 as the coordinates, so 30 moves
  // the line up by 30 pixels to row 180.
  m_port->m_viewMatrix.entry[1][3] = 30.0;
  p = Frame();
  EXPECT_TRUE(PixelNear(p, 200, 180, Rgba{0, 0, 0, 255}, 2, "moved with the view"));
  EXPECT_TRUE(PixelNear(p, 200, 150, kBlue, 2, "left its old place"));
}

TEST_F(FrameTest, ANanViewMatrixDrawsNothingInThatPort) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  // The square would cover window pixels 100..300 by 100..200, so blue at (200, 150) shows that it
  // was left out.
  m_wnd->m_model->CreateFacetFromTriangles(Square(-100, -50, 100, 50, 0))->m_color = DRAWING::Color(1, 0, 0, 1);
  // One NaN in the x translation makes the transformed x of every point NaN. The frame and the
  // pick both have to get through this, the pick answering null.
  m_port->m_viewMatrix.entry[0][3] = std::numeric_limits<double>::quiet_NaN();
  const GL3D::TESTING::Pixels p = Frame();
  EXPECT_TRUE(PixelNear(p, 200, 150, kBlue, 2, "nothing drawn"));
  EXPECT_EQ(nullptr, m_engine->GetImp().GLViewPortAIF_GetMeshByPick({200, 150}));
}

// The picture of a frame is drawn into a framebuffer of its own: the same pixels as the frame presented, rows
// from the top, also after the window's own framebuffer was overwritten (a covered window), and nothing presented.
TEST_F(FrameTest, PictureIsTheFrameDrawnApartFromTheWindow) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  GLOBAL::SysValHelper::SetBool(L"TextOpenGLInfoDisplay", false);  // its timings differ from frame to frame
  // Placed off centre in both directions, so a picture with its rows or columns reversed would
  // differ from the frame.
  GL3D::Facet* red = m_wnd->m_model->CreateFacetFromTriangles(Square(-100, 0, 0, 100, 0));  // the upper left
  red->m_color = DRAWING::Color(1, 0, 0, 1);
  const GL3D::TESTING::Pixels frame = Frame();
  // Blackens the window after its frame was read: a picture copied from the window would come out
  // black.
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  const int swaps = m_wnd->m_swaps;
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  // Asserted, like the sizes below, because the loop indexes rgb by width and height and would run
  // past a shorter buffer.
  ASSERT_TRUE(m_engine->DrawPicture(width, height, rgb));
  EXPECT_EQ(swaps, m_wnd->m_swaps);
  ASSERT_EQ(400, width);
  ASSERT_EQ(300, height);
  ASSERT_EQ(400u * 300u * 3u, rgb.size());
  // Counted and checked once, so a wrong picture gives one failure instead of up to 120000.
  int differing = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Row 0 of the picture is row 299 of the frame.
      const Rgba f = frame.At(x, height - 1 - y);  // the frame's rows from the bottom
      const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
      if (std::abs(f.r - p[0]) > 2 || std::abs(f.g - p[1]) > 2 || std::abs(f.b - p[2]) > 2) {
        ++differing;
      }
    }
  }
  EXPECT_EQ(0, differing);
  // Row 100 from the top is row 199 from the bottom, inside the red 150..250. Upside down, the
  // sample would fall on row 100 from the bottom and be blue.
  const unsigned char* upperLeft = &rgb[(static_cast<std::size_t>(100) * width + 150) * 3];
  EXPECT_EQ((std::vector<int>{255, 0, 0}), (std::vector<int>{upperLeft[0], upperLeft[1], upperLeft[2]}));
  const unsigned char* lowerRight = &rgb[(static_cast<std::size_t>(200) * width + 250) * 3];
  EXPECT_EQ((std::vector<int>{0, 0, 255}), (std::vector<int>{lowerRight[0], lowerRight[1], lowerRight[2]}));
  // The window's framebuffer holds what it held.
  EXPECT_TRUE(PixelNear(GL3D::TESTING::ReadFramebuffer(), 150, 200, Rgba{0, 0, 0, 255}, 2, "window untouched"));
}

}  // namespace
