// The colour-pick framebuffer, its shader and the id encoding.
#include "LibGL/GLColorPick.h"

#include <vector>

#include "GLApi.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Base/Exception.h"
#include "LibGL/GLGlobals.h"

namespace GL3D {
namespace {

// Identifies what lies under a pixel by drawing ids as colours into an offscreen framebuffer and
// decoding the bytes read back. A draw sets the shader's unique_id from IdToColor, and ReadId or
// GetIds turn the stored pixels into ids through ColorToId. The shader and program live in one
// shared record from GetColorPickShader(), which each new buffer releases and builds again. A
// current GL context is needed throughout, for the destructor too.
const char* const kShaderText = "uniform vec4 unique_id;void main () {  gl_FragColor = unique_id;}";

}  // namespace

// Red holds the lowest byte, then green and blue; alpha holds the top bits inverted, so ids below
// 2^24 are drawn opaque. Id 66051 (0x010203) gives bytes 3, 2, 1, 255, and id 0 is opaque black.
void IdToColor(int id, float& r, float& g, float& b, float& a) {
  r = static_cast<float>(id & 0xFF) / 255.0f;
  g = static_cast<float>((id >> 8) & 0xFF) / 255.0f;
  b = static_cast<float>((id >> 16) & 0xFF) / 255.0f;
  // Seven bits only: bit 31 is dropped and alpha stays within 128 to 255. Id 0x01000000 gives 254.
  a = static_cast<float>(255 - ((id >> 24) & 0x7F)) / 255.0f;
}

// The inverse for bytes read back: 3, 2, 1, 255 gives 3 + 512 + 65536 = 66051.
int ColorToId(unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
  const int high = 255 - a;
  if (high > 0x7F) return 0;  // no id has that alpha; nothing a pick pass draws
  return r + 256 * g + 65536 * b + (high << 24);
}

void GLColorPickA::IdToColor(int id, float& r, float& g, float& b, float& a) { GL3D::IdToColor(id, r, g, b, a); }

// Zeroed names make a second call harmless, and -1 is the uniform location that GL ignores.
void GLColorPickFBOShader::Release() {
  if (m_program != 0) glDeleteProgram(m_program);
  if (m_shader != 0) glDeleteShader(m_shader);
  m_program = 0;
  m_shader = 0;
  m_location = -1;
}

GLColorPickFBO::GLColorPickFBO(int width, int height) : m_width(width), m_height(height) {
  GLColorPickFBOShader& record = GetColorPickShader();
  record.Release();  // the program of the previous buffer
  record.m_shader = glCreateShader(GL_FRAGMENT_SHADER);
  glShaderSource(record.m_shader, 1, &kShaderText, nullptr);
  glCompileShader(record.m_shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(record.m_shader, GL_COMPILE_STATUS, &ok);
  // Linking is tried only after a good compile, and ok is reused, so the one test below covers
  // both failures.
  if (ok == GL_TRUE) {
    record.m_program = glCreateProgram();
    glAttachShader(record.m_program, record.m_shader);
    glLinkProgram(record.m_program);
    glGetProgramiv(record.m_program, GL_LINK_STATUS, &ok);
  }
  if (ok != GL_TRUE) {
    record.Release();
    throw GE3D::Exception(L"GLDrawColorPickFBO LoadShader Error");
  }
  glUseProgram(record.m_program);
  record.m_location = glGetUniformLocation(record.m_program, "unique_id");
  glUseProgram(0);

  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glGenTextures(1, &m_texture);
  glBindTexture(GL_TEXTURE_2D, m_texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glBindTexture(GL_TEXTURE_2D, 0);

  glGenRenderbuffers(1, &m_depth);
  glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);

  glGenFramebuffers(1, &m_fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
  CString message;
  bool complete = false;
  // A constructor that throws gets no destructor call, so both failure paths below free the GL
  // names through Destroy.
  try {
    complete = CheckFBOStatus(message);
  } catch (...) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Destroy();
    throw;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    Destroy();
    throw GE3D::Exception(L"GLDrawColorPickFBO FBO Status Error");
  }
}

GLColorPickFBO::~GLColorPickFBO() { Destroy(); }

void GLColorPickFBO::Destroy() {
  if (m_fbo != 0) glDeleteFramebuffers(1, &m_fbo);
  if (m_texture != 0) glDeleteTextures(1, &m_texture);
  if (m_depth != 0) glDeleteRenderbuffers(1, &m_depth);
  m_fbo = m_texture = m_depth = 0;
}

std::set<int> GLColorPickFBO::GetIds() {
  std::set<int> ids;
  if (m_width <= 0 || m_height <= 0) return ids;
  glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Four bytes per pixel; the cast comes first so that the product is computed in size_t, not int.
  std::vector<unsigned char> pixels(static_cast<size_t>(m_width) * m_height * 4);
  glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  for (size_t i = 0; i < pixels.size(); i += 4) {
    const int id = ColorToId(pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]);
    if (id != 0) ids.insert(id);
  }
  return ids;
}

// x and y are GL window coordinates, with y counted from the bottom. The pixel starts as the
// encoding of id 0, so a read that GL rejects answers 0. The pick framebuffer stays bound
// afterwards.
int GLColorPickFBO::ReadId(int x, int y) {
  glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  unsigned char p[4] = {0, 0, 0, 255};  // one RGBA pixel: aligned whatever the pack alignment
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  return ColorToId(p[0], p[1], p[2], p[3]);
}

int GLColorPickFBO::GetUniformLocation() { return GetColorPickShader().m_location; }

CString FBOStatusName(unsigned int status) {
  switch (status) {
    case GL_FRAMEBUFFER_UNDEFINED:
      return L"GL_FRAMEBUFFER_UNDEFINED";
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT:
      return L"GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT";
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT:
      return L"GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT";
    case GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER:
      return L"GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER";
    case GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER:
      return L"GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER";
    case GL_FRAMEBUFFER_UNSUPPORTED:
      return L"GL_FRAMEBUFFER_UNSUPPORTED";
    default:
      break;
  }
  GE3D_ASSERT_AT(false, L"FALSE", L"", L"CheckFBOStatus");
  return CString();
}

// Looks at whichever framebuffer is bound for drawing, so callers bind theirs first. The message
// is left alone on success.
bool CheckFBOStatus(CString& message) {
  const GLenum status = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER);
  if (status == GL_FRAMEBUFFER_COMPLETE) return true;
  message = FBOStatusName(status);
  return false;
}

}  // namespace GL3D
