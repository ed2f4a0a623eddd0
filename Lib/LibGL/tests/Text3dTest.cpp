// Text in model space: the outline strips and the filled facet of a text in overlay model A, as a table of the
// outline and fill switches and placements; the fill step over hand-made contours; pixels of a filled letter.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "Lib3d/Base/Exception.h"
#include "Lib3d/Ge3d/Quaternion.h"
#include "LibGL/Config.h"
#include "LibGL/GLGlobals.h"
#include "LibGL/GLView3d.h"
#include "LibGL/GLView3dImp.h"
#include "LibGL/GLViewPortA.h"
#include "LibGL/Testing/GLTestSupport.h"
#include "LibGL/Testing/OffscreenViewWindow.h"
#include "LibGL/TextMeshes.h"
#include "LibGlobal/SysValHelper.h"

namespace {

using GE3D::Point2d;
using GE3D::Point3d;

// An engine over an offscreen window of 400 x 300 in an orthographic port where one model unit is one pixel
// from the port's centre, looking down -z; background blue, no gizmo or outline.
class Text3dTest : public ::testing::Test {
 protected:
  bool Make() {
    m_context = GL3D::TESTING::GetContext(400, 300);
    if (!m_context) return false;
    GLOBAL::SysValHelper::SetInt(L"ColorBackground", 0x00FF0000);
    GLOBAL::SysValHelper::SetBool(L"DisplayViewportOutLine", false);
    GLOBAL::SysValHelper::SetBool(L"DisplayAxis", false);
    GLOBAL::SysValHelper::SetBool(L"TextOpenGLInfoDisplay", false);
    GL3D::GetConfig().m_pView->m_PROJ_ = 1;
    m_wnd = std::make_unique<GL3D::OffscreenViewWindow>(m_context, 400, 300);
    m_wnd->SetCursor({-100, -100});
    m_engine = std::make_unique<GL3D::GLView3d>(m_wnd.get());
    m_engine->OnInitialUpdate();
    GE3D::Matrix3d view;
    view.entry[3][3] = 150.0;
    m_engine->GetImp().m_currentViewPort->m_viewMatrix = view;
    return true;
  }
  void TearDown() override {
    m_engine.reset();
    m_wnd.reset();
  }
  GL3D::TESTING::Pixels Frame() {
    m_engine->OnDraw();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return GL3D::TESTING::ReadFramebuffer();
  }

  GL3D::TESTING::EngineGlobals m_globals;
  GL3D::OffscreenContext* m_context = nullptr;
  std::unique_ptr<GL3D::OffscreenViewWindow> m_wnd;
  std::unique_ptr<GL3D::GLView3d> m_engine;
};

GE3D::Vector3d NormalOf(const GL3D::Triangle& t) { return (t[1] - t[0]).crossProduct(t[2] - t[0]).normalized(); }

struct TextCase {
  const char* name;
  bool outline;
  bool filled;
  double turnAboutX;  // radians
};

class Text3dCases : public Text3dTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(Text3dCases, LinesPerContourThenOneFacetFacingThePlacementsZ) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  const TextCase& c = GetParam();
  GE3D::Matrix3d placement =
      GE3D::Quaternion(std::cos(c.turnAboutX / 2), std::sin(c.turnAboutX / 2), 0, 0).getMatrix3d();
  placement.setOrigin(Point3d(10, 20, 30));
  const DRAWING::Color color(0.25f, 0.5f, 0.75f, 1.0f);
  std::vector<GL3D::MeshA*> out{nullptr};  // emptied first
  if (!c.outline && !c.filled) {
    try {
      m_engine->CreateStrFromGDIPath(out, L"OI", 4, placement, 50.0, L"DejaVu Sans", color, false, false);
      ADD_FAILURE() << "neither outline nor fill";
    } catch (const EXCEPTION::ExceptionAssert& e) {
      EXPECT_NE(-1, e.m_msg.Find(L"!(!outline & !filled)"));
    }
    EXPECT_TRUE(m_engine->GetImp().m_overlayA->GetMeshes().empty());
    return;
  }
  m_engine->CreateStrFromGDIPath(out, L"OI", 4, placement, 50.0, L"DejaVu Sans", color, c.outline, c.filled);
  const size_t lines = c.outline ? 3 : 0;  // O has two contours, I one
  ASSERT_EQ(lines + (c.filled ? 1 : 0), out.size());
  GL3D::Model& overlay = *m_engine->GetImp().m_overlayA;
  EXPECT_EQ(out.size(), overlay.GetMeshes().size());
  for (size_t i = 0; i < lines; ++i) {
    ASSERT_NE(nullptr, dynamic_cast<GL3D::LineSegs*>(out[i])) << i;
    EXPECT_EQ(&overlay, out[i]->m_model);
    EXPECT_TRUE(DRAWING::Color() == out[i]->m_color) << "the default mesh colour";
  }
  if (!c.filled) return;
  auto* facet = dynamic_cast<GL3D::Facet*>(out.back());
  ASSERT_NE(nullptr, facet);
  EXPECT_EQ(&overlay, facet->m_model);
  EXPECT_FLOAT_EQ(0.25f, facet->m_color.m_red);
  EXPECT_FLOAT_EQ(0.75f, facet->m_color.m_blue);
  const GE3D::Vector3d z(placement.entry[0][2], placement.entry[1][2], placement.entry[2][2]);
  ASSERT_FALSE(facet->GetTriangles().empty());
  for (const GL3D::Triangle& t : facet->GetTriangles()) {
    EXPECT_GT(NormalOf(t).dotProduct(z), 0.999);
    EXPECT_NEAR(30.0, t[0].z, 1e-9);  // in the placed plane through the placement's origin
  }
}

INSTANTIATE_TEST_SUITE_P(Switches, Text3dCases,
                         ::testing::Values(TextCase{"outline", true, false, 0.0}, TextCase{"fill", false, true, 0.0},
                                           TextCase{"both", true, true, 0.0},
                                           TextCase{"fillTurnedAboutX", false, true, std::numbers::pi},
                                           TextCase{"neither", false, false, 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Text3dTest, JapaneseTextGivesOutlines) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  std::vector<GL3D::MeshA*> out;
  m_engine->CreateStrFromGDIPath(out, L"\u7aef\u70b9", 0, GE3D::Matrix3d(), 40.0, L"", DRAWING::Color(1, 0, 0, 1), true,
                                 true);
  KESTREL_REQUIRE(out.size() > 2, "a font with Japanese glyphs (fonts-noto-cjk)");
  EXPECT_NE(nullptr, dynamic_cast<GL3D::Facet*>(out.back()));
}

TEST_F(Text3dTest, AFilledLetterShowsTheBackgroundInItsCounterAndIsNeverPicked) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  std::vector<GL3D::MeshA*> out;
  // An O of 200 units centred on the origin (alignment 4: middle, centre), filled red.
  m_engine->CreateStrFromGDIPath(out, L"O", 4, GE3D::Matrix3d(), 200.0, L"DejaVu Sans", DRAWING::Color(1, 0, 0, 1),
                                 false, true);
  ASSERT_EQ(1u, out.size());
  const GL3D::TESTING::Pixels p = Frame();
  const GL3D::TESTING::Rgba blue{0, 0, 255, 255};
  EXPECT_TRUE(GL3D::TESTING::PixelNear(p, 200, 150, blue, 2, "the counter of the O"));
  // Along the middle row from the centre outward: background, then the letter's stroke, then background.
  int stroke = 0;
  bool beyond = false;
  for (int x = 200; x < 400; ++x) {
    const GL3D::TESTING::Rgba c = p.At(x, 150);
    const bool ink = c.r > 100 && c.b < 100;
    if (ink) ++stroke;
    if (stroke > 0 && !ink) beyond = true;
  }
  EXPECT_GT(stroke, 5) << "the right stroke of the O";
  EXPECT_TRUE(beyond) << "the background again outside the O";
  // Overlays take no part in the pick pass.
  int strokeX = 200;
  while (strokeX < 400 && !(p.At(strokeX, 150).r > 100)) ++strokeX;
  EXPECT_EQ(nullptr, m_engine->GetImp().GLViewPortAIF_GetMeshByPick({strokeX + 2, 150}));
}

// The fill step over contours made by hand: a contour of two points has no plane and is only outlined.
TEST_F(Text3dTest, AContourOfTwoPointsIsOutlinedNotFilled) {
  KESTREL_REQUIRE(Make(), GL3D::TESTING::ContextError());
  GL3D::Model& model = *m_engine->GetImp().m_overlayA;
  const std::vector<Point2d> square{Point2d(0, 0), Point2d(10, 0), Point2d(10, 10), Point2d(0, 10), Point2d(0, 0)};
  const std::vector<Point2d> two{Point2d(20, 0), Point2d(30, 0)};
  const DRAWING::Color red(1, 0, 0, 1);
  std::vector<GL3D::MeshA*> out = GL3D::CreateTextMeshes(model, {two, square}, GE3D::Matrix3d(), red, true, true);
  ASSERT_EQ(3u, out.size());
  auto* facet = dynamic_cast<GL3D::Facet*>(out[2]);
  ASSERT_NE(nullptr, facet);
  EXPECT_EQ(2u, facet->GetTriangles().size()) << "the square alone";
  for (const GL3D::Triangle& t : facet->GetTriangles()) {
    for (const Point3d& corner : t) EXPECT_LE(corner.x, 10.0);
  }
  out = GL3D::CreateTextMeshes(model, {two}, GE3D::Matrix3d(), red, false, true);
  EXPECT_TRUE(out.empty()) << "nothing to fill";
  out = GL3D::CreateTextMeshes(model, {two}, GE3D::Matrix3d(), red, true, false);
  ASSERT_EQ(1u, out.size());
  EXPECT_NE(nullptr, dynamic_cast<GL3D::LineSegs*>(out[0]));
}

}  // namespace
