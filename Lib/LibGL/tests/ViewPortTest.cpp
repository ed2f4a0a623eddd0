// The orthographic and the perspective port through the engine and GL3D::OffscreenViewWindow: projections,
// default matrices, fits, the wheel, the window-rectangle test, and the fits and zooms that had no answer.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cmath>

#include "LibGL/Config.h"
#include "LibGL/GLGlobals.h"
#include "LibGL/GLTransform.h"
#include "LibGL/GLView3d.h"
#include "LibGL/GLView3dImp.h"
#include "LibGL/GLViewPortIso.h"
#include "LibGL/GLViewPortParse.h"
#include "LibGL/Testing/GLTestSupport.h"
#include "LibGL/Testing/OffscreenViewWindow.h"

namespace {

using GE3D::Point3d;

// An engine over an offscreen window whose single port has the projection asked for.
// Window positions are compared to a thousandth of a pixel: the view matrix is loaded as floats.
class PortTest : public ::testing::Test {
 protected:
  GL3D::GLViewPortA* Make(int proj, int width, int height) {
    m_context = GL3D::TESTING::GetContext(width, height);
    if (!m_context) return nullptr;
    GL3D::GetConfig().m_pView->m_PROJ_ = proj;
    GL3D::GetConfig().m_pView->m_Displays[GL3D::Config::ViewConfig::kDisplayAnimation] = false;
    m_wnd = std::make_unique<GL3D::OffscreenViewWindow>(m_context, width, height);
    m_engine = std::make_unique<GL3D::GLView3d>(m_wnd.get());
    m_engine->OnInitialUpdate();
    return m_engine->GetImp().m_currentViewPort;
  }
  void TearDown() override {
    m_engine.reset();
    m_wnd.reset();
  }
  // The window rectangle (x0, y0, x1, y1) of the points under the port's matrices.
  static std::array<double, 4> WindowBox(GL3D::GLViewPortA& port, const std::vector<Point3d>& points) {
    const GL3D::GLTransform t(&port);
    std::array<double, 4> box{1e300, 1e300, -1e300, -1e300};
    for (const Point3d& w : t._ObjectToWindow(GE3D::Extent3d(points).GetCornerPts())) {
      box = {std::min(box[0], w.x), std::min(box[1], w.y), std::max(box[2], w.x), std::max(box[3], w.y)};
    }
    return box;
  }

  GL3D::TESTING::EngineGlobals m_globals;
  GL3D::OffscreenContext* m_context = nullptr;
  std::unique_ptr<GL3D::OffscreenViewWindow> m_wnd;
  std::unique_ptr<GL3D::GLView3d> m_engine;
};

TEST_F(PortTest, OrthographicSpansTheAspectByOne) {
  GL3D::GLViewPortA* port = Make(1, 800, 600);
  KESTREL_REQUIRE(port != nullptr, GL3D::TESTING::ContextError());
  ASSERT_NE(nullptr, dynamic_cast<GL3D::GLViewPortIso*>(port));
  port->SetProjection();
  GLdouble p[16];
  glGetDoublev(GL_PROJECTION_MATRIX, p);
  EXPECT_NEAR(1.0 / (800.0 / 600.0), p[0], 1e-12);  // x from -1.333 to 1.333
  EXPECT_NEAR(1.0, p[5], 1e-12);                    // y from -1 to 1
}

TEST(PortDefaults, NewPortsMatrices) {
  const GE3D::Matrix3d iso = GL3D::GLViewPortIso::DefaultViewMatrix();
  EXPECT_EQ(99999.99999999999, iso.entry[3][3]);
  EXPECT_DOUBLE_EQ(0.0, iso.entry[2][3]);
  const GE3D::Matrix3d parse = GL3D::GLViewPortParse::DefaultViewMatrix();
  EXPECT_DOUBLE_EQ(-100000.0, parse.entry[2][3]);
  EXPECT_DOUBLE_EQ(1.0, parse.entry[3][3]);
  // The isometric viewer looks from (-1, -1, sqrt 2) / 2: that direction maps onto the view's +z.
  const double s = std::sqrt(2.0);
  const double z = iso.entry[2][0] * -0.5 + iso.entry[2][1] * -0.5 + iso.entry[2][2] * s / 2;
  EXPECT_NEAR(1.0, z, 1e-12);
  EXPECT_THROW(GL3D::GLViewPortIso::CalcFitZoom(800, 600, 10, 1e300 * 1e10), EXCEPTION::ExceptionAssert);
}

TEST_F(PortTest, OrthographicWheelStepsAndDeltaZero) {
  GL3D::GLViewPortA* port = Make(1, 400, 300);
  KESTREL_REQUIRE(port != nullptr, GL3D::TESTING::ContextError());
  const double s0 = port->m_viewMatrix.entry[3][3];
  for (int i = 0; i < 10; ++i) m_engine->OnMouseWheel(0, 120, {200, 150});           // the engine passes it on
  EXPECT_NEAR(s0 / std::pow(1.15, 10), port->m_viewMatrix.entry[3][3], s0 * 1e-12);  // 4.05 times larger
  const double s1 = port->m_viewMatrix.entry[3][3];
  const int redraws = m_wnd->m_redraws;
  port->OnMouseWheel(0, 0, {200, 150});
  EXPECT_NEAR(s1 * 1.15, port->m_viewMatrix.entry[3][3], s1 * 1e-12);
  EXPECT_EQ(redraws + 1, m_wnd->m_redraws);
}

TEST_F(PortTest, PerspectiveDeltaZeroDoesNothing) {
  GL3D::GLViewPortA* port = Make(0, 400, 300);
  KESTREL_REQUIRE(port != nullptr, GL3D::TESTING::ContextError());
  const GE3D::Matrix3d before = port->m_viewMatrix;
  const int redraws = m_wnd->m_redraws;
  port->OnMouseWheel(0, 0, {200, 150});
  EXPECT_TRUE(before.isEqualTo(port->m_viewMatrix));
  EXPECT_EQ(redraws, m_wnd->m_redraws);
  port->OnMouseWheel(0, 120, {200, 150});
  EXPECT_FALSE(before.isEqualTo(port->m_viewMatrix));
  EXPECT_EQ(redraws + 1, m_wnd->m_redraws);
}

TEST_F(PortTest, PerspectiveFitOfOnePointPutsTheCameraOnIt) {
  GL3D::GLViewPortA* port = Make(0, 400, 300);
  KESTREL_REQUIRE(port != nullptr, GL3D::TESTING::ContextError());
  const GE3D::Matrix3d fit = port->FitToPoints(GL3D::GLViewPortParse::DefaultViewMatrix(), {Point3d(3, 4, 5)});
  const GE3D::Matrix3d camera = fit.inverse();
  EXPECT_NEAR(3.0, camera.entry[0][3], 1e-9);
  EXPECT_NEAR(4.0, camera.entry[1][3], 1e-9);
  EXPECT_NEAR(5.0, camera.entry[2][3], 1e-9);
}

struct FitCase {
  int width;
  int height;
  double boxWidth;  // the box seen from the top
  double boxHeight;
  bool byHeight;  // the box's height meets the port's; otherwise its width does
};

class OrthographicFit : public PortTest, public ::testing::WithParamInterface<FitCase> {};

// The box fits inside the port both ways: the side that is longer for the port's shape meets the port's edges, the
// other stays inside them (a wide box in a wide port is not fitted by its height, its ends outside).
TEST_P(OrthographicFit, FitsTheBoxInsideThePortBothWays) {
  const FitCase& c = GetParam();
  GL3D::GLViewPortA* port = Make(1, c.width, c.height);
  KESTREL_REQUIRE(port != nullptr, GL3D::TESTING::ContextError());
  const std::vector<Point3d> box{Point3d(0, 0, 0), Point3d(c.boxWidth, c.boxHeight, 0)};
  port->m_viewMatrix = port->FitToPoints(GE3D::Matrix3d::kIdentity, box);
  const std::array<double, 4> w = WindowBox(*port, box);
  if (c.byHeight) {
    EXPECT_NEAR(c.height, w[3] - w[1], 1e-3);
    EXPECT_LE(w[2] - w[0], c.width + 1e-3);
  } else {
    EXPECT_NEAR(c.width, w[2] - w[0], 1e-3);
    EXPECT_LE(w[3] - w[1], c.height + 1e-3);
  }
  EXPECT_NEAR(c.width / 2.0, (w[0] + w[2]) / 2, 1e-3);  // centred
  EXPECT_NEAR(c.height / 2.0, (w[1] + w[3]) / 2, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Ports, OrthographicFit,
                         ::testing::Values(FitCase{800, 600, 40, 10, false}, FitCase{800, 600, 10, 40, true},
                                           FitCase{800, 600, 40, 31, true}, FitCase{600, 800, 40, 10, false}));

TEST_F(PortTest, OrthographicFitOfADegenerateBoxStaysFinite) {
  GL3D::GLViewPortA* port = Make(1, 800, 600);
  KESTREL_REQUIRE(port != nullptr, GL3D::TESTING::ContextError());
  // A segment along x seen from the top: no height to fit in a wide port, so it fits by its width.
  const std::vector<Point3d> segment{Point3d(0, 0, 0), Point3d(40, 0, 0)};
  port->m_viewMatrix = port->FitToPoints(GE3D::Matrix3d::kIdentity, segment);
  EXPECT_FALSE(port->m_viewMatrix.IsNan());
  EXPECT_GT(port->m_viewMatrix.entry[3][3], 0.0);
  const std::array<double, 4> w = WindowBox(*port, segment);
  EXPECT_NEAR(800.0, w[2] - w[0], 1e-3);
  // One point: the zoom scale stays, the point is centred.
  GE3D::Matrix3d base = GE3D::Matrix3d::kIdentity;
  base.entry[3][3] = 7.0;
  const GE3D::Matrix3d one = port->FitToPoints(base, {Point3d(5, 6, 0)});
  EXPECT_DOUBLE_EQ(7.0, one.entry[3][3]);
  port->m_viewMatrix = one;
  const std::array<double, 4> c = WindowBox(*port, {Point3d(5, 6, 0)});
  EXPECT_NEAR(400.0, c[0], 1e-3);
  EXPECT_NEAR(300.0, c[1], 1e-3);
}

TEST_F(PortTest, WindowRectOfAVerticalLineIsFalse) {
  GL3D::GLViewPortA* port = Make(1, 400, 300);
  KESTREL_REQUIRE(port != nullptr, GL3D::TESTING::ContextError());
  port->m_viewMatrix = GE3D::Matrix3d::kIdentity;
  EXPECT_FALSE(m_engine->IsWindowRect(Point3d(0, 0, 0), Point3d(0, 0.5, 0)));
  EXPECT_TRUE(m_engine->IsWindowRect(Point3d(0, 0, 0), Point3d(0.5, 0.5, 0)));
}

TEST_F(PortTest, PerspectiveZoomRectOverNothingLeavesTheView) {
  GL3D::GLViewPortA* port = Make(0, 400, 300);
  KESTREL_REQUIRE(port != nullptr, GL3D::TESTING::ContextError());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glClear(GL_DEPTH_BUFFER_BIT);  // nothing drawn: every depth is 1
  const GE3D::Matrix3d before = port->m_viewMatrix;
  EXPECT_NO_THROW(port->ZoomRect({10, 10}, {100, 80}));
  EXPECT_TRUE(before.isEqualTo(port->m_viewMatrix));
}

TEST_F(PortTest, OrthographicWheelKeepsThePointUnderTheCursorInASplitPort) {
  GL3D::GLViewPortA* port = Make(1, 800, 600);
  KESTREL_REQUIRE(port != nullptr, GL3D::TESTING::ContextError());
  // The port as the right half of a split layout.
  port->SetDimAll(400, 0, 400, 600);
  port->m_viewMatrix = GE3D::Matrix3d::kIdentity;
  const GL3D::ClientPoint cursor{700, 100};
  port->SetGLMatrix();
  const Point3d under = GL3D::GLTransform(nullptr)._WindowToObject(Point3d(700, 500, 0.5));
  port->OnMouseWheel(0, 120, cursor);
  const Point3d w = GL3D::GLTransform(port)._ObjectToWindow(under);
  EXPECT_NEAR(700.0, w.x, 1e-3);
  EXPECT_NEAR(500.0, w.y, 1e-3);
}

// A pan drag from the client point (200, 150) to the cursor, starting from the port's view.
void StartPan(GL3D::GLViewPortA& port, GL3D::OffscreenViewWindow& wnd) {
  port.m_dragStartMatrix = port.m_viewMatrix;
  port.m_dragStart.m_client = {200, 150};
  port.m_dragStart.m_window = GE3D::Point2d(200, wnd.m_height - 150);
}

TEST_F(PortTest, OrthographicPanMovesTheModelWithTheCursor) {
  GL3D::GLViewPortA* port = Make(1, 400, 300);
  KESTREL_REQUIRE(port != nullptr, GL3D::TESTING::ContextError());
  port->m_viewMatrix.entry[3][3] *= 3.0;  // any zoom
  StartPan(*port, *m_wnd);
  port->SetGLMatrix();
  const Point3d grabbed = GL3D::GLTransform(nullptr)._WindowToObject(Point3d(200, 150, 0.5));
  port->Pan({237, 121});
  const Point3d w = GL3D::GLTransform(port)._ObjectToWindow(grabbed);
  EXPECT_NEAR(237.0, w.x, 1e-3);
  EXPECT_NEAR(300.0 - 121.0, w.y, 1e-3);
  // Every move starts again from the drag start: back at the start, the view is the start's.
  port->Pan({200, 150});
  EXPECT_TRUE(port->m_dragStartMatrix.isEqualTo(port->m_viewMatrix));
}

TEST_F(PortTest, PerspectivePanGrowsWithTheSquareOfTheOffset) {
  GL3D::GLViewPortA* port = Make(0, 400, 300);
  KESTREL_REQUIRE(port != nullptr, GL3D::TESTING::ContextError());
  StartPan(*port, *m_wnd);
  const double x0 = port->m_viewMatrix.entry[0][3];
  const double y0 = port->m_viewMatrix.entry[1][3];
  port->Pan({210, 150});
  const double right10 = port->m_viewMatrix.entry[0][3] - x0;
  EXPECT_GT(right10, 0.0) << "the model follows the cursor to the right";
  EXPECT_NEAR(y0, port->m_viewMatrix.entry[1][3], 1e-9);
  port->Pan({220, 150});
  EXPECT_NEAR(4.0 * right10, port->m_viewMatrix.entry[0][3] - x0, 1e-6 * std::fabs(right10));
  port->Pan({200, 140});
  EXPECT_GT(port->m_viewMatrix.entry[1][3] - y0, 0.0) << "up on the screen is +y of the view";
}

}  // namespace
