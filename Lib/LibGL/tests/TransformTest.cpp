// The port tree's layout and border queries, window points, and conversions between model and window
// coordinates in the offscreen context.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "Lib3d/Base/Exception.h"
#include "Lib3d/Ge3d/CompositeCurve2d.h"
#include "Lib3d/Ge3d/Line2d.h"
#include "Lib3d/Ge3d/PlanerCurve3d.h"
#include "LibGL/GLTransform.h"
#include "LibGL/GLView3d.h"
#include "LibGL/GLView3dImp.h"
#include "LibGL/GLViewPortIso.h"
#include "LibGL/GLViewPortNodeA.h"
#include "LibGL/RubberBand.h"
#include "LibGL/Testing/GLTestSupport.h"
#include "LibGL/Testing/OffscreenViewWindow.h"

namespace {

using GE3D::Point2d;
using GE3D::Point3d;
using GL3D::GLViewPortNodeA;

// One split of a rectangle of the given width and a fixed height of 600. Each row of dims holds
// the x, y, width and height expected for one child, in the order the children were created.
struct DimCase {
  int kind;
  double ratio;
  double width;
  int dims[2][4];  // the children's GetDim
};

class PortTreeLayout : public ::testing::TestWithParam<DimCase> {};

TEST_P(PortTreeLayout, PassesTheRectangleDown) {
  const DimCase& c = GetParam();
  GLViewPortNodeA root(nullptr, c.kind, c.ratio);
  // Nothing adds the children to the root explicitly: passing it as their parent is what lets its
  // layout reach them.
  auto* first = new GLViewPortNodeA(&root, GLViewPortNodeA::kLeaf, 0);
  auto* second = new GLViewPortNodeA(&root, GLViewPortNodeA::kLeaf, 0);
  root.SetDimAll(0, 0, c.width, 600);
  GLViewPortNodeA* children[2] = {first, second};
  for (int i = 0; i < 2; ++i) {
    int d[4];
    children[i]->GetDim(d[0], d[1], d[2], d[3]);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(c.dims[i][k], d[k]) << "child " << i << " value " << k;
  }
}

// Kind 1 divides the width and kind 2 the height, the first child taking the ratio's share from
// the left or the bottom. The last case shows that fractions are dropped, not rounded: 0.3 of 1001
// is 300.3, read as 300, and the remaining 700.7 is read as 700, so the two widths add up to 1000.
INSTANTIATE_TEST_SUITE_P(Splits, PortTreeLayout,
                         ::testing::Values(DimCase{1, 0.5, 800, {{0, 0, 400, 600}, {400, 0, 400, 600}}},
                                           DimCase{2, 0.5, 800, {{0, 0, 800, 300}, {0, 300, 800, 300}}},
                                           DimCase{1, 0.3, 1001, {{0, 0, 300, 600}, {300, 0, 700, 600}}}));

TEST(PortTree, WrongChildCountsUnknownKindsAndUnlaidNodesAssert) {
  // A split with a single child cannot be laid out, just as a leaf with a child or a node of kind
  // 3 cannot.
  GLViewPortNodeA oneChild(nullptr, GLViewPortNodeA::kSplitX, 0.5);
  new GLViewPortNodeA(&oneChild, GLViewPortNodeA::kLeaf, 0);
  EXPECT_THROW(oneChild.SetDimAll(0, 0, 10, 10), EXCEPTION::ExceptionAssert);
  GLViewPortNodeA leafWithChild(nullptr, GLViewPortNodeA::kLeaf, 0);
  new GLViewPortNodeA(&leafWithChild, GLViewPortNodeA::kLeaf, 0);
  EXPECT_THROW(leafWithChild.SetDimAll(0, 0, 10, 10), EXCEPTION::ExceptionAssert);
  GLViewPortNodeA kind3(nullptr, 3, 0.5);
  EXPECT_THROW(kind3.SetDimAll(0, 0, 10, 10), EXCEPTION::ExceptionAssert);
  int x, y, w, h;
  // The failed layout left the node without a rectangle, so asking for one asserts as well;
  // DBL_MAX in the width is what an unlaid node holds.
  EXPECT_THROW(kind3.GetDim(x, y, w, h), EXCEPTION::ExceptionAssert);
  EXPECT_EQ(DBL_MAX, kind3.m_width);
}

TEST(PortTree, BordersAndTheNearestOnATie) {
  GLViewPortNodeA node(nullptr, GLViewPortNodeA::kLeaf, 0);
  node.SetDimAll(0, 0, 100, 50);
  const std::vector<GE3D::Line2d> lines = node.GetBorderLines();
  ASSERT_EQ(4u, lines.size());
  EXPECT_DOUBLE_EQ(0.0, lines[0].m_pt1.y);                                 // bottom
  EXPECT_DOUBLE_EQ(100.0, lines[1].m_pt1.x);                               // right
  EXPECT_DOUBLE_EQ(50.0, lines[2].m_pt1.y);                                // top
  EXPECT_DOUBLE_EQ(0.0, lines[3].m_pt1.x);                                 // left
  // The point is at distance 0 from two borders, and the earlier one in the list wins. Both ends
  // are checked because the right border also has one end at y = 0, its other being at 50.
  const GE3D::Line2d corner = node.GetNearestBorderLine(Point2d(100, 0));  // on bottom and right
  EXPECT_DOUBLE_EQ(0.0, corner.m_pt1.y);
  EXPECT_DOUBLE_EQ(0.0, corner.m_pt2.y);
  // The distances are 3 to the left, 25 to the bottom and the top, and 97 to the right.
  const GE3D::Line2d left = node.GetNearestBorderLine(Point2d(3, 25));
  EXPECT_DOUBLE_EQ(0.0, left.m_pt1.x);
  EXPECT_DOUBLE_EQ(0.0, left.m_pt2.x);
}

class TransformOffscreen : public ::testing::Test {
 protected:
  // An orthographic projection spanning 2 units vertically (and horizontally) over the viewport.
  static void Ortho(int w, int h) {
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1, 1, -1, 1, -10, 10);
    // The modelview matrix is left as the current one, so a later glScaled in a test changes it
    // and not the projection.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }
  static void Perspective(int w, int h) {
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60, static_cast<double>(w) / h, 1, 1000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Moving the model 20 units away puts the eye at z = 20 in model coordinates. Points with z
    // from -3 to 1 are then 19 to 23 units in front of it, between the near and far planes.
    glTranslated(0, 0, -20);
  }
};

TEST_F(TransformOffscreen, ClientToWindowAndOnePixel) {
  KESTREL_REQUIRE_GL_CONTEXT(context, 500, 400);
  GL3D::OffscreenViewWindow wnd(context, 500, 400);
  // Client y runs down from the top and window y up from the bottom, so client y 0 in a window 400
  // high becomes 400.
  const Point2d w = GL3D::GLTransform::ClientToWindow(&wnd, {0, 0});
  EXPECT_DOUBLE_EQ(0.0, w.x);
  EXPECT_DOUBLE_EQ(400.0, w.y);
  // Two units over 500 pixels make 0.004 a pixel, the same in both directions because the viewport
  // is square.
  Ortho(500, 500);
  EXPECT_NEAR(0.004, GL3D::GLOnePixLenObjIso::GetOnePixLen(), 1e-12);
}

TEST_F(TransformOffscreen, RoundTripsInBothProjections) {
  KESTREL_REQUIRE_GL_CONTEXT(context, 200, 100);
  const std::vector<Point3d> points{Point3d(0.25, -0.5, 1), Point3d(-0.9, 0.1, -3), Point3d(0, 0, 0)};
  for (int kind = 0; kind < 2; ++kind) {
    kind == 0 ? Ortho(200, 100) : Perspective(200, 100);
    // Without a port the transform works from the matrices and viewport set in GL, so it is made
    // after they are loaded in each pass.
    const GL3D::GLTransform t(nullptr);
    const std::vector<Point3d> windows = t._ObjectToWindow(points);
    ASSERT_EQ(points.size(), windows.size());
    for (size_t i = 0; i < points.size(); ++i) {
      const Point3d back = t._WindowToObject(windows[i]);
      EXPECT_NEAR(points[i].x, back.x, 1e-6) << kind << " " << i;
      EXPECT_NEAR(points[i].y, back.y, 1e-6) << kind << " " << i;
      // Depth gets the looser tolerance: in the perspective pass these points share a narrow range
      // of window depths, about 0.948 to 0.957, so rounding there grows on the way back to z.
      EXPECT_NEAR(points[i].z, back.z, 1e-5) << kind << " " << i;
      const Point3d one = t._ObjectToWindow(points[i]);
      EXPECT_DOUBLE_EQ(windows[i].x, one.x);
    }
    EXPECT_TRUE(t._ObjectToWindow(std::vector<Point3d>{}).empty());
    const auto tris = t._ObjectToWindow(std::vector<std::array<Point3d, 3>>{{points[0], points[1], points[2]}});
    ASSERT_EQ(1u, tris.size());
    // The corners keep their order within a triangle, so its third corner matches the third point
    // converted above.
    EXPECT_DOUBLE_EQ(windows[2].y, tris[0][2].y);
  }
}

TEST_F(TransformOffscreen, OrthographicRaysAreParallelAndABehindPointProjects) {
  KESTREL_REQUIRE_GL_CONTEXT(context, 200, 100);
  Ortho(200, 100);
  const GL3D::GLTransform t(nullptr);
  const GE3D::Ray3d a = t.WindowToRay(Point2d(10, 10));
  const GE3D::Ray3d b = t.WindowToRay(Point2d(150, 80));
  // A dot product of 1 also needs both directions to have unit length.
  EXPECT_NEAR(1.0, a.m_dir.dotProduct(b.m_dir), 1e-12);
  // The rays are 140 of 200 pixels and 70 of 100 pixels apart, which is 1.4 units each way, or
  // about 1.98 in all.
  EXPECT_GT(a.m_pt.distanceTo(b.m_pt), 0.5);
  Perspective(200, 100);
  EXPECT_NO_THROW(t._ObjectToWindow(Point3d(0.5, 0.5, 30)));  // behind the eye at z = 20
}

TEST_F(TransformOffscreen, SingularMatricesThrowTheWindowError) {
  KESTREL_REQUIRE_GL_CONTEXT(context, 200, 100);
  Ortho(200, 100);
  // The zero scale leaves the modelview matrix without an inverse, which both conversions from the
  // window need.
  glScaled(0, 0, 0);  // what a fit with a zoom scale of 0 would load
  const GL3D::GLTransform t(nullptr);
  EXPECT_THROW(t._WindowToObject(Point3d(10, 10, 0.5)), _WindowToObjectError);
  EXPECT_THROW(t.WindowToRay(Point2d(10, 10)), _WindowToObjectError);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

class WindowPointOffscreen : public ::testing::Test {
 protected:
  // As a fixture member this outlives the engine and the window, which are locals of the test
  // body.
  GL3D::TESTING::EngineGlobals m_globals;
};

TEST_F(WindowPointOffscreen, BackgroundAndABottomRightPort) {
  KESTREL_REQUIRE_GL_CONTEXT(context, 800, 600);
  GL3D::OffscreenViewWindow wnd(context, 800, 600);
  GL3D::GLView3d engine(&wnd);
  engine.OnInitialUpdate();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // The clear value has to be set before the clear; a depth of 1 is then what the point reads as
  // background.
  glClearDepth(1.0);
  glClear(GL_DEPTH_BUFFER_BIT);
  // A bottom-right port of a two-by-two layout, laid out by hand.
  GL3D::GLViewPortIso port(&wnd, &engine.GetImp(), nullptr, GLViewPortNodeA::kLeaf, 0);
  port.SetDimAll(400, 0, 400, 300);
  // The point lies left of the port, yet it is still converted with the window's height, 600 - 20
  // = 580, while the origin and width remain the port's.
  const GL3D::GLViewPortPoint2d p(port, {10, 20});
  EXPECT_DOUBLE_EQ(10.0, p.m_window.x);
  EXPECT_DOUBLE_EQ(580.0, p.m_window.y);
  EXPECT_DOUBLE_EQ(1.0, p.m_windowDepth.z);
  EXPECT_DOUBLE_EQ(0.0, p.m_model.x);
  EXPECT_DOUBLE_EQ(400.0, p.m_portOrigin.x);
  EXPECT_DOUBLE_EQ(0.0, p.m_portOrigin.y);
  EXPECT_DOUBLE_EQ(400.0, p.m_portWidth);
  const GL3D::GLViewPortPoint2d q(port, {700, 500});
  EXPECT_DOUBLE_EQ(100.0, q.m_window.y);  // window coordinates, not the port's
  EXPECT_DOUBLE_EQ(400.0, q.m_portOrigin.x);
}

TEST(RubberBandCurve, APlanarCompositeCurveIsRefused) {
  std::vector<GE3D::Curve2d*> members;
  members.push_back(new GE3D::Line2d(Point2d(0, 0), Point2d(1, 0)));
  auto* composite = new GE3D::CompositeCurve2d(members);
  const GE3D::PlanerCurve3d planar(composite, GE3D::Matrix3d::kIdentity, 1);
  // The braces matter: with parentheses the statement would declare a new variable named planar
  // instead of converting the curve. The composite is refused even though its one member is a
  // plain line.
  EXPECT_THROW(GL3D::RubberBandCurve2d{planar}, EXCEPTION::ExceptionAssert);
}

}  // namespace
