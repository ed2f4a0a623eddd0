// The drawer in the offscreen context: colours of a scene at chosen pixels, translucency, shade modes, edges,
// placements, line strips, the pick pass, and the shared GL functions.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

#include "Lib3d/Base/Exception.h"
#include "LibGL/Config.h"
#include "LibGL/DrawVbo.h"
#include "LibGL/GLColorPick.h"
#include "LibGL/GLDrawFunctions.h"
#include "LibGL/GLGlobals.h"
#include "LibGL/Model.h"
#include "LibGL/Testing/GLTestSupport.h"

namespace {

using GE3D::Point3d;
using GL3D::TESTING::Rgba;

// Side of the square framebuffer. The viewport, the projection and the pick framebuffer all take
// it, which keeps one model unit equal to one pixel.
constexpr int kSize = 64;

// Colours of a test: selection red at alpha 1, pre-selection blue at alpha 1, a shade mode the test sets.
class TestColors : public GL3D::GLDrawIF {
 public:
  // Index 1 gives m_selected and any other index gives blue, so a red pixel can come from the
  // selection colour and a blue one from another lookup.
  DRAWING::Color GLDrawIF_GetColor(const int* index) override {
    if (*index == 1) return m_selected;
    return DRAWING::Color(0, 0, 1, 1);
  }
  int GLDrawIF_GetShadeMode() override { return m_shadeMode; }
  DRAWING::Color m_selected{1, 0, 0, 1};
  int m_shadeMode = 0;
};

// A square from (x0, y0) to (x1, y1) at height z facing +z, as two triangles.
std::vector<GL3D::Triangle> Square(double x0, double y0, double x1, double y1, double z) {
  // Both triangles share the diagonal from (x0, y0) to (x1, y1). With x0 < x1 and y0 < y1 they run
  // counter-clockwise seen from +z; swapping the corners on one axis would turn the facet over.
  return {{Point3d(x0, y0, z), Point3d(x1, y0, z), Point3d(x1, y1, z)},
          {Point3d(x0, y0, z), Point3d(x1, y1, z), Point3d(x0, y1, z)}};
}

// Fixture for drawing straight into the offscreen framebuffer. Begin makes GL calls, so a test
// first obtains its context through the macro, then builds the model, calls Begin, draws and reads
// pixels back.
class DrawVboOffscreen : public ::testing::Test {
 protected:
  // Unit pixels: the model's x and y are pixels of the 64 x 64 framebuffer, z toward the viewer.
  void Begin(bool lighting = false) {
    // The framebuffer is bound first because the clear below acts on the bound one. The whole
    // state is set anew here, so a test can call Begin again before each further drawing.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, kSize, kSize);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // With an identity model view this keeps z from -100 to 100 visible, and the larger z is
    // nearer the viewer: a square at z 1 covers one at z 0.
    glOrtho(0, kSize, 0, kSize, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_BLEND);
    // The same factors weigh the alpha channel, which is why translucent pixels are expected with
    // an alpha below 255 although the clear colour has alpha 1.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    // Full ambient white light: a facet shows its material colour exactly, whatever its normal.
    const GLfloat ambient[4] = {1, 1, 1, 1};
    const GLfloat black[4] = {0, 0, 0, 1};
    // OpenGL's default global ambient of 0.2 would add to that of light 0 and brighten a material
    // of 0.5 to 0.6. Light 0 also starts with white diffuse and specular parts, so these are set
    // to black as well.
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, black);
    glLightfv(GL_LIGHT0, GL_SPECULAR, black);
    if (lighting) glEnable(GL_LIGHT0);
  }

  GL3D::TESTING::EngineGlobals m_globals;
  TestColors m_colors;
  // Takes the address of m_colors, which is therefore declared before it: members are destroyed in
  // reverse order, so the colours outlive the drawer.
  GL3D::DrawVbo m_draw{&m_colors};
  GL3D::Model m_model{nullptr};
};

// Each sampled pixel isolates one rule: (8, 40) has red alone, (24, 16) green over red, (40, 16)
// green over the white background, (56, 40) the selected facet and (40, 60) the line alone.
TEST_F(DrawVboOffscreen, SceneColoursTranslucencyAndSelection) {
  KESTREL_REQUIRE_GL_CONTEXT(context, kSize, kSize);
  GL3D::GetConfig().m_pView->m_Color[GL3D::Config::ViewConfig::kDefaultMeshLine] = DRAWING::Color(0, 0, 0, 1);
  GL3D::Facet* red = m_model.CreateFacetFromTriangles(Square(0, 0, 32, 64, 0));
  red->m_color = DRAWING::Color(1, 0, 0, 1);
  // Listed before the red facet it lies over: translucent facets are drawn after every opaque one.
  GL3D::Facet* green = m_model.CreateFacetFromTriangles(Square(16, 0, 48, 32, 1));
  green->m_color = DRAWING::Color(0, 1, 0, 0.4f);
  // Puts green at index 0 and red at index 1. Drawn in this order, green would blend with the
  // white background, and (24, 16) could not come out as 0.6 x 255 = 153 red and 0.4 x 255 = 102
  // green.
  std::swap(m_model.m_facets[0], m_model.m_facets[1]);
  GL3D::Facet* selected = m_model.CreateFacetFromTriangles(Square(48, 32, 64, 64, 0));
  selected->m_color = DRAWING::Color(0, 1, 0, 1);
  // The facet's own colour is green, so red at (56, 40) can only be the selection colour.
  selected->m_state = GL3D::MeshA::kStateSelected;
  // Height 5 puts the line in front of the facets at 0 and 1, and y = 60.5 runs through the pixel
  // centres of row 60.
  m_model.CreateLineSegs({{Point3d(0, 60.5, 5), Point3d(64, 60.5, 5)}});
  Begin(true);
  m_draw.DrawModel(&m_model, nullptr);
  const GL3D::TESTING::Pixels p = GL3D::TESTING::ReadFramebuffer();
  EXPECT_TRUE(GL3D::TESTING::PixelNear(p, 8, 40, Rgba{255, 0, 0, 255}, 3, "opaque red"));
  // Alpha blends too: 0.4 x 0.4 + 0.6 x 1 = 0.76.
  EXPECT_TRUE(GL3D::TESTING::PixelNear(p, 24, 16, Rgba{153, 102, 0, 194}, 3, "green 0.4 over red"));
  EXPECT_TRUE(GL3D::TESTING::PixelNear(p, 40, 16, Rgba{153, 255, 153, 194}, 3, "green 0.4 over white"));
  EXPECT_TRUE(GL3D::TESTING::PixelNear(p, 56, 40, Rgba{255, 0, 0, 255}, 3, "selected in the selection colour"));
  EXPECT_TRUE(GL3D::TESTING::PixelNear(p, 40, 60, Rgba{0, 0, 0, 255}, 3, "line in the default line colour"));
}

TEST_F(DrawVboOffscreen, ShadeModesAndEdges) {
  KESTREL_REQUIRE_GL_CONTEXT(context, kSize, kSize);
  GL3D::Facet* red = m_model.CreateFacetFromTriangles(Square(8.5, 8.5, 55.5, 55.5, 0));
  // The half-pixel corners put the edges on pixel centres: the lower edge at y = 8.5 falls on row
  // 8, where the edge is checked. The fill is sampled at (30, 20), away from the edges and from
  // the diagonal.
  red->m_color = DRAWING::Color(1, 0, 0, 1);
  red->m_bEdge = true;
  // Mode 1 draws the opaque red at alpha 0.5 over white: green and blue become 0.5 x 0 + 0.5 x 255
  // = 128, and alpha 0.5 x 0.5 + 0.5 x 1 = 0.75, which is 191.
  m_colors.m_shadeMode = 1;
  Begin(true);
  m_draw.DrawModel(&m_model, nullptr);
  GL3D::TESTING::Pixels p = GL3D::TESTING::ReadFramebuffer();
  EXPECT_TRUE(GL3D::TESTING::PixelNear(p, 30, 20, Rgba{255, 128, 128, 191}, 3, "translucent at 0.5"));
  m_colors.m_shadeMode = 2;
  // Clears the picture of the previous mode; without this the pixel would still show the
  // translucent red and the exact white below could not hold.
  Begin(true);
  m_draw.DrawModel(&m_model, nullptr);
  p = GL3D::TESTING::ReadFramebuffer();
  EXPECT_TRUE(GL3D::TESTING::PixelNear(p, 30, 20, Rgba{255, 255, 255, 255}, 0, "no facets in mode 2"));
  m_colors.m_shadeMode = 0;
  Begin(true);
  m_draw.DrawModel(&m_model, nullptr);
  p = GL3D::TESTING::ReadFramebuffer();
  EXPECT_TRUE(GL3D::TESTING::PixelNear(p, 30, 20, Rgba{255, 0, 0, 255}, 3, "shaded"));
  EXPECT_TRUE(GL3D::TESTING::PixelNear(p, 30, 8, Rgba{0, 0, 0, 255}, 3, "black edge"));
}

// The square 0..16 goes to 40..56 by the facet's placement, then to 44..60 in x by the model's.
// Pixel (50, 48) lies inside the result, (8, 8) would be covered if the facet's placement were
// lost, and (42, 48) if the model's were.
TEST_F(DrawVboOffscreen, PlacementsKeepTheMatrixStack) {
  KESTREL_REQUIRE_GL_CONTEXT(context, kSize, kSize);
  GL3D::Facet* f = m_model.CreateFacetFromTriangles(Square(0, 0, 16, 16, 0));
  f->m_color = DRAWING::Color(0, 0, 1, 1);
  GE3D::Matrix3d shift;
  shift.setOrigin(Point3d(40, 40, 0));
  f->transformBy(shift);
  // Cleared because the matrix set next is no longer the identity. Element 12 is the x translation
  // in OpenGL's column-major order.
  m_model.m_bIdentity = false;
  m_model.m_modelMatrix[12] = 4.0f;  // the model moves everything 4 pixels right
  Begin(true);
  GLint before = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &before);
  m_draw.DrawModel(&m_model, nullptr);
  GLint after = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &after);
  // A push without its pop would leave the depth one higher, and repeated frames would in the end
  // overflow the stack.
  EXPECT_EQ(before, after);
  const GL3D::TESTING::Pixels p = GL3D::TESTING::ReadFramebuffer();
  EXPECT_TRUE(GL3D::TESTING::PixelNear(p, 50, 48, Rgba{0, 0, 255, 255}, 3, "placed"));
  EXPECT_TRUE(GL3D::TESTING::PixelNear(p, 8, 8, Rgba{255, 255, 255, 255}, 0, "not at the origin"));
  EXPECT_TRUE(GL3D::TESTING::PixelNear(p, 42, 48, Rgba{255, 255, 255, 255}, 0, "moved by the model"));
}

TEST_F(DrawVboOffscreen, PushMatrixHelperPopsWhenItsScopeEndsByAnException) {
  KESTREL_REQUIRE_GL_CONTEXT(context, kSize, kSize);
  // glPushMatrix works on the stack of the current matrix mode, and the depth compared here is
  // that of the model view stack.
  glMatrixMode(GL_MODELVIEW);
  GLint before = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &before);
  try {
    GL3D::GlPushMatrixHelper guard;
    const double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1};
    guard.Push(m);
    // Unwinding destroys the guard before the handler is entered, so its destructor has to undo
    // the push for the depths to match.
    throw std::runtime_error("out");
  } catch (const std::runtime_error&) {
  }
  GLint after = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &after);
  EXPECT_EQ(before, after);
}

TEST_F(DrawVboOffscreen, StripsThreeZeroTwoDrawTwoSeparatePolylines) {
  KESTREL_REQUIRE_GL_CONTEXT(context, kSize, kSize);
  GL3D::GetConfig().m_pView->m_Color[GL3D::Config::ViewConfig::kDefaultMeshLine] = DRAWING::Color(0, 0, 0, 1);
  // Strip lengths 3, 0 and 2 with an empty one in the middle: the last strip starts at point 3 of
  // the five, and the empty strip must neither shift that start nor join its neighbours. The .5
  // coordinates run the lines through pixel centres.
  m_model.CreateLineSegs({{Point3d(4.5, 10.5, 0), Point3d(20.5, 10.5, 0), Point3d(20.5, 30.5, 0)},
                          {},
                          {Point3d(40.5, 50.5, 0), Point3d(60.5, 50.5, 0)}});
  Begin();
  m_draw.DrawModel(&m_model, nullptr);
  const GL3D::TESTING::Pixels p = GL3D::TESTING::ReadFramebuffer();
  EXPECT_TRUE(GL3D::TESTING::PixelNear(p, 12, 10, Rgba{0, 0, 0, 255}, 3, "first strip"));
  EXPECT_TRUE(GL3D::TESTING::PixelNear(p, 20, 20, Rgba{0, 0, 0, 255}, 3, "first strip, second segment"));
  EXPECT_TRUE(GL3D::TESTING::PixelNear(p, 50, 50, Rgba{0, 0, 0, 255}, 3, "third strip"));
  // The third point (20.5, 30.5) and the fourth (40.5, 50.5) are not joined: the midpoint stays white.
  EXPECT_TRUE(GL3D::TESTING::PixelNear(p, 30, 40, Rgba{255, 255, 255, 255}, 0, "no joining segment"));
}

TEST_F(DrawVboOffscreen, PickPassDecodesIdsAndLeavesLinesOut) {
  KESTREL_REQUIRE_GL_CONTEXT(context, kSize, kSize);
  // Same size as the viewport, so the ids are read at the same pixel coordinates the model is
  // built in.
  GL3D::GLColorPickFBO fbo(kSize, kSize);
  GL3D::Facet* a = m_model.CreateFacetFromTriangles(Square(0, 0, 32, 64, 0));
  const int saved = GL3D::Model::GetLastId();
  // Three channels of 8 bits hold 2^24 = 16777216 values. Moving the counter past that tests an id
  // that would lose its upper part if only those channels carried it.
  GL3D::Model::SetLastIdForTesting((1 << 24) + 40);
  GL3D::Facet* high = m_model.CreateFacetFromTriangles(Square(32, 0, 64, 32, 0));
  high->m_color = DRAWING::Color(0, 1, 0, 0.4f);  // translucent facets keep their id too
  // The counter is shared by all models, so it goes back before more meshes are made. The max
  // keeps a negative saved value from being written.
  GL3D::Model::SetLastIdForTesting(std::max(saved, 0));
  m_model.CreateLineSegs({{Point3d(0, 16.5, 5), Point3d(64, 16.5, 5)}});  // over both facets
  // Has to come before the pick framebuffer is bound, since Begin binds framebuffer 0. The
  // viewport and matrices it sets belong to the context and stay in force after the switch.
  Begin();
  glBindFramebuffer(GL_FRAMEBUFFER, fbo.m_fbo);
  // Replaces the white of Begin: an empty pixel has to read back as id 0, as the check at (48, 48)
  // expects.
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // The pick shader is made current before the draw call, and passing the framebuffer instead of
  // null is what distinguishes this pass from the ordinary drawings.
  glUseProgram(GL3D::GetColorPickShader().m_program);
  m_draw.DrawModel(&m_model, &fbo);
  glUseProgram(0);
  EXPECT_EQ(a->m_id, fbo.ReadId(10, 40));
  EXPECT_EQ(high->m_id, fbo.ReadId(48, 8));
  EXPECT_EQ(a->m_id, fbo.ReadId(10, 16));  // the line over the facet picks the facet
  EXPECT_EQ(high->m_id, fbo.ReadId(48, 16));
  EXPECT_EQ(0, fbo.ReadId(48, 48));  // background
  // Unbound while fbo still exists; it is destroyed when the test's scope ends.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Runs without asking for a GL context. A refused range must leave the stored one as it was: after
// 1.5 is rejected the near value is still 0.001, and after -0.1 the line range still starts at 0.
TEST(DrawA, DepthRangeFaceAssertsAndKeepsTheRange) {
  TestColors colors;
  GL3D::DrawVbo draw(&colors);
  draw.SetDepthRangeFace(0.001, 1.0);
  EXPECT_THROW(draw.SetDepthRangeFace(1.5, 1.0), EXCEPTION::ExceptionAssert);
  double range[2];
  draw.GetDepthRangeFace(range);
  EXPECT_DOUBLE_EQ(0.001, range[0]);
  EXPECT_THROW(draw.SetDepthRangeLine(-0.1, 1.0), EXCEPTION::ExceptionAssert);
  EXPECT_DOUBLE_EQ(0.0, draw.m_lineRange[0]);
}

// One point with the expected answer; the name is printed when the case fails.
struct SideCase {
  const char* name;
  Point3d point;
  bool above;
};

class IsAbave : public ::testing::TestWithParam<SideCase> {};

TEST_P(IsAbave, AgainstTheGroundAndAWall) {
  // z >= 0 (normal +z, d 0) and x <= -5 (normal -x, offset -5: -x - 5 = 0 at x = -5).
  const std::vector<GE3D::Plane> planes{GE3D::Plane(Point3d(0, 0, 0), GE3D::UnitVector3d(0, 0, 1)),
                                        GE3D::Plane(Point3d(-5, 0, 0), GE3D::UnitVector3d(-1, 0, 0))};
  EXPECT_EQ(GetParam().above, GL3D::IsAbave(planes, GetParam().point)) << GetParam().name;
}

// On or above one plane is enough. (-7, 0, -1) is 1 under the ground but 7 - 5 = 2 beyond the
// wall, so true; (3, 3, -1) gives -1 and -3 - 5 = -8, so false. A distance of exactly 0 counts as
// above, as (-5, 0, -1) shows.
INSTANTIATE_TEST_SUITE_P(Points, IsAbave,
                         ::testing::Values(SideCase{"on the ground", Point3d(3, 3, 0), true},
                                           SideCase{"above", Point3d(3, 3, 1), true},
                                           SideCase{"below both", Point3d(3, 3, -1), false},
                                           SideCase{"beyond the wall", Point3d(-7, 0, -1), true},
                                           SideCase{"on the wall below", Point3d(-5, 0, -1), true},
                                           SideCase{"at the foot point", Point3d(-5, 0, 0), true}));

TEST(IsBellowAll, ACornerOnAPlaneIsNotBelow) {
  const std::vector<GE3D::Plane> planes{GE3D::Plane(Point3d(0, 0, 0), GE3D::UnitVector3d(0, 0, 1))};
  EXPECT_TRUE(GL3D::IsBellowAll(planes, {Point3d(0, 0, -1), Point3d(1, 0, -1), Point3d(0, 1, -2)}));
  // The second corner has distance 0 from the plane, and that alone makes the answer false though
  // the other two are below.
  EXPECT_FALSE(GL3D::IsBellowAll(planes, {Point3d(0, 0, -1), Point3d(1, 0, 0), Point3d(0, 1, -2)}));
  // An empty plane list is a broken precondition: both functions assert instead of giving an
  // answer that would hold for no planes at all.
  EXPECT_THROW(GL3D::IsBellowAll({}, {Point3d(), Point3d(), Point3d()}), EXCEPTION::ExceptionAssert);
  EXPECT_THROW(GL3D::IsAbave({}, Point3d()), EXCEPTION::ExceptionAssert);
  EXPECT_EQ(6u, GL3D::GetPlaneNos().size());
}

TEST_F(DrawVboOffscreen, LineSegmentsWithThreePointsAndWithOne) {
  KESTREL_REQUIRE_GL_CONTEXT(context, kSize, kSize);
  Begin();
  // No drawer is involved here, so the current GL colour is what the lines are expected to take.
  glColor3f(0, 0, 0);
  GL3D::DrawLineSegments({GE3D::Point2d(4.5, 4.5), GE3D::Point2d(40.5, 4.5), GE3D::Point2d(40.5, 40.5)});
  const GL3D::TESTING::Pixels p = GL3D::TESTING::ReadFramebuffer();
  EXPECT_TRUE(GL3D::TESTING::PixelNear(p, 20, 4, Rgba{0, 0, 0, 255}, 3, "first segment"));
  EXPECT_TRUE(GL3D::TESTING::PixelNear(p, 40, 20, Rgba{0, 0, 0, 255}, 3, "second segment"));
  // A closing segment from (40.5, 40.5) to (4.5, 4.5) would pass through (20.5, 20.5), the centre
  // of this pixel.
  EXPECT_TRUE(GL3D::TESTING::PixelNear(p, 20, 20, Rgba{255, 255, 255, 255}, 0, "nothing closes the polyline"));
  // A single point makes no segment and is refused by an assertion, not skipped.
  EXPECT_THROW(GL3D::DrawLineSegments({GE3D::Point2d(1, 1)}), EXCEPTION::ExceptionAssert);
}

}  // namespace
