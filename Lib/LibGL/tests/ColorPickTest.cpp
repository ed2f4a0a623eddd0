// Picking by colour: the id encoding and its inverse, and the pick framebuffer in the offscreen context.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "Lib3d/Base/Exception.h"
#include "LibGL/GLColorPick.h"
#include "LibGL/GLGlobals.h"
#include "LibGL/Testing/GLTestSupport.h"

namespace {

// One id with the four colour bytes it must encode to. The same bytes must decode back to the id,
// so one row checks both directions.
struct IdCase {
  int id;
  int r, g, b, a;  // bytes
};

class PickIdColor : public ::testing::TestWithParam<IdCase> {};

// IdToColor gives channels as floats from 0 to 1. They are rounded rather than truncated, because
// a product such as 11.9999 would lose a whole step and name another id. Decoding starts from the
// expected bytes, not from the floats, so an error in one direction can't cancel one in the other.
TEST_P(PickIdColor, EncodesAndDecodes) {
  const IdCase& c = GetParam();
  float r, g, b, a;
  GL3D::IdToColor(c.id, r, g, b, a);
  EXPECT_EQ(c.r, std::lround(r * 255)) << c.id;
  EXPECT_EQ(c.g, std::lround(g * 255)) << c.id;
  EXPECT_EQ(c.b, std::lround(b * 255)) << c.id;
  EXPECT_EQ(c.a, std::lround(a * 255)) << c.id;
  EXPECT_EQ(c.id, GL3D::ColorToId(c.r, c.g, c.b, c.a)) << c.id;
}

// The lowest byte of the id goes to red, the next to green, the third to blue, and alpha counts
// down from 255 by the top byte. 65548 is 12 + 0 * 256 + 1 * 65536, hence 12, 0, 1, 255. INT_MAX
// has 127 on top, hence alpha 128.
INSTANTIATE_TEST_SUITE_P(Ids, PickIdColor,
                         ::testing::Values(IdCase{1, 1, 0, 0, 255}, IdCase{65793, 1, 1, 1, 255},
                                           IdCase{65548, 12, 0, 1, 255}, IdCase{16777215, 255, 255, 255, 255},
                                           IdCase{16777216, 0, 0, 0, 254}, IdCase{16777217, 1, 0, 0, 254},
                                           IdCase{INT_MAX, 255, 255, 255, 128}));

TEST(PickIdColor, BlackWithFullAlphaIsNoMesh) {
  EXPECT_EQ(0, GL3D::ColorToId(0, 0, 0, 255));
  // Positive ids reach a top byte of 127 at most, so their alpha stays at 128 or above; alpha 0
  // decodes to 0, whatever the other channels hold.
  EXPECT_EQ(0, GL3D::ColorToId(5, 6, 7, 0));  // an alpha no id has
}

TEST(PickFboStatus, NamesEveryStatus) {
  const std::pair<GLenum, const wchar_t*> names[] = {
      {GL_FRAMEBUFFER_UNDEFINED, L"GL_FRAMEBUFFER_UNDEFINED"},
      {GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT, L"GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT"},
      {GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT, L"GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT"},
      {GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER, L"GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER"},
      {GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER, L"GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER"},
      {GL_FRAMEBUFFER_UNSUPPORTED, L"GL_FRAMEBUFFER_UNSUPPORTED"}};
  for (const auto& [status, name] : names) EXPECT_EQ(CString(name), GL3D::FBOStatusName(status));
  // A complete framebuffer is no failure to name, so asking for its name is a caller's error and
  // throws.
  EXPECT_THROW(GL3D::FBOStatusName(GL_FRAMEBUFFER_COMPLETE), EXCEPTION::ExceptionAssert);
}

class PickBufferOffscreen : public ::testing::Test {
 protected:
  // As a fixture member this outlives the locals of the test body, the pick buffer among them.
  GL3D::TESTING::EngineGlobals m_globals;
};

// Draws a rectangle of window pixels in the colour of the id with the pick program.
void DrawId(int id, int x0, int y0, int x1, int y1, int w, int h) {
  glUseProgram(GL3D::GetColorPickShader().m_program);
  float r, g, b, a;
  GL3D::IdToColor(id, r, g, b, a);
  // glUniform4f sets the uniform of the program in use, so it must follow glUseProgram.
  glUniform4f(GL3D::GetColorPickShader().m_location, r, g, b, a);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // With a viewport of w by h, one unit is one pixel, so the corners can be given in window
  // pixels.
  glOrtho(0, w, 0, h, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  // Ids from 1 << 24 up have an alpha below 255; blending would mix them with the background into
  // other ids.
  glDisable(GL_BLEND);
  glRecti(x0, y0, x1, y1);
  glUseProgram(0);
}

TEST_F(PickBufferOffscreen, OddSizeIsCompleteAndClearedHoldsNoIds) {
  KESTREL_REQUIRE_GL_CONTEXT(context, 37, 21);
  GL3D::GLColorPickFBO fbo(37, 21);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo.m_fbo);
  CString message;
  EXPECT_TRUE(GL3D::CheckFBOStatus(message)) << message.GetString();
  // The clear colour gives the bytes 0, 0, 0, 255, which decode to 0, the value for no mesh.
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  EXPECT_TRUE(fbo.GetIds().empty());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  EXPECT_EQ(GL3D::GetColorPickShader().m_location, fbo.GetUniformLocation());
  // GL reports an unknown uniform as -1.
  EXPECT_GE(fbo.GetUniformLocation(), 0);
}

TEST_F(PickBufferOffscreen, IdsDrawnWithThePickShaderReadBack) {
  KESTREL_REQUIRE_GL_CONTEXT(context, 64, 32);
  GL3D::GLColorPickFBO fbo(64, 32);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo.m_fbo);
  glViewport(0, 0, 64, 32);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const int ids[] = {1, 65548, (1 << 24) + 5, INT_MAX};
  // Each id fills the left 8 pixels of a 16 pixel column: the second covers x from 16 to 23 and is
  // read at 20. The gaps keep the background, as at x = 12.
  for (int i = 0; i < 4; ++i) DrawId(ids[i], i * 16, 0, i * 16 + 8, 32, 64, 32);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ids[i], fbo.ReadId(i * 16 + 4, 16)) << ids[i];
  EXPECT_EQ(0, fbo.ReadId(12, 16));  // background
  EXPECT_EQ((std::set<int>{ids[0], ids[1], ids[2], ids[3]}), fbo.GetIds());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

TEST_F(PickBufferOffscreen, RebuildsLeaveNoObjectsBehind) {
  KESTREL_REQUIRE_GL_CONTEXT(context, 16, 16);
  auto fbo = std::make_unique<GL3D::GLColorPickFBO>(16, 16);
  for (int i = 0; i < 100; ++i) {
    // The names are copied now, since the old buffer and its members are gone after the reset.
    const GLuint program = GL3D::GetColorPickShader().m_program;
    const GLuint shader = GL3D::GetColorPickShader().m_shader;
    const GLuint framebuffer = fbo->m_fbo;
    const GLuint texture = fbo->m_texture;
    const GLuint depth = fbo->m_depth;
    fbo.reset();  // as a resize does: the old buffer goes, then the new one is built
    fbo = std::make_unique<GL3D::GLColorPickFBO>(16 + i % 3, 16);
    // GL may hand out a freed name again. An equal name then belongs to the new object and is
    // rightly alive, so only names that differ are checked.
    if (program != GL3D::GetColorPickShader().m_program) {
      EXPECT_FALSE(glIsProgram(program)) << i;
    }
    if (shader != GL3D::GetColorPickShader().m_shader) {
      EXPECT_FALSE(glIsShader(shader)) << i;
    }
    if (framebuffer != fbo->m_fbo) {
      EXPECT_FALSE(glIsFramebuffer(framebuffer)) << i;
    }
    if (texture != fbo->m_texture) {
      EXPECT_FALSE(glIsTexture(texture)) << i;
    }
    if (depth != fbo->m_depth) {
      EXPECT_FALSE(glIsRenderbuffer(depth)) << i;
    }
  }
}

}  // namespace
