// Picking by colour: the offscreen framebuffer the pick pass draws every facet into in the colour of its id,
// the shader that writes that colour, the id encoding and its inverse, and the framebuffer status check.
//
// Encoding: red = id & 0xFF, green = (id >> 8) & 0xFF, blue = (id >> 16) & 0xFF, alpha = 255 - (id >> 24), so
// ids below 2^24 keep alpha 255 and ids up to INT_MAX stay apart. The clear colour, black with alpha 255, is 0:
// no mesh.
#pragma once

#include <set>

#include "LibPlatform/CString.h"

namespace GL3D {

// The colour of an id as floats 0 to 1.
void IdToColor(int id, float& r, float& g, float& b, float& a);
// The id of a pixel read back as bytes; 0 for the clear colour.
int ColorToId(unsigned char r, unsigned char g, unsigned char b, unsigned char a);

class GLColorPickA {
 public:
  // Every id present in the buffer.
  virtual std::set<int> GetIds() = 0;
  // Location of the id uniform in the pick program.
  virtual int GetUniformLocation() = 0;
  virtual void IdToColor(int id, float& r, float& g, float& b, float& a);
  virtual ~GLColorPickA() = default;
};

// The process's record of the pick program. Each pick buffer built compiles and links it anew; the program
// and shader it replaces are deleted (a context must be current).
class GLColorPickFBOShader {
 public:
  GLColorPickFBOShader() = default;
  virtual ~GLColorPickFBOShader() = default;
  GLColorPickFBOShader(const GLColorPickFBOShader&) = delete;
  GLColorPickFBOShader& operator=(const GLColorPickFBOShader&) = delete;

  // Deletes the program and shader, when any (a context must be current).
  void Release();

  unsigned int m_shader = 0;
  unsigned int m_program = 0;
  int m_location = -1;  // of "unique_id"
};

// An RGBA8 colour texture and a depth renderbuffer of the client size. Needs a current context with
// framebuffer support.
class GLColorPickFBO : public GLColorPickA {
 public:
  // Throws GE3D::Exception "GLDrawColorPickFBO LoadShader Error" or "GLDrawColorPickFBO FBO Status Error";
  // nothing it made stays behind then.
  GLColorPickFBO(int width, int height);
  ~GLColorPickFBO() override;
  GLColorPickFBO(const GLColorPickFBO&) = delete;
  GLColorPickFBO& operator=(const GLColorPickFBO&) = delete;

  // Binds the framebuffer and reads every pixel; the framebuffer stays bound.
  std::set<int> GetIds() override;
  int GetUniformLocation() override;
  // Binds the framebuffer and reads the id of one pixel (GL window coordinates); the framebuffer stays bound.
  int ReadId(int x, int y);

  unsigned int m_fbo = 0;
  int m_width = 0;
  int m_height = 0;
  unsigned int m_texture = 0;
  unsigned int m_depth = 0;

 private:
  void Destroy();
};

// glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER): true when complete, else false with the status name in
// message. An unknown status fails "FALSE".
bool CheckFBOStatus(CString& message);
// The name of a framebuffer status; an unknown one fails "FALSE".
CString FBOStatusName(unsigned int status);

}  // namespace GL3D
