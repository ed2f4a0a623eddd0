// The OpenGL capability probe: whether the current implementation offers the framebuffer objects and ARB
// vertex buffers that the engine draws and picks with, found out once per process.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace GL3D {

// Where the probe reads from. No lookup by name tells support here (the platform's procedure lookup answers
// any "gl" name), so an entry point counts as found when GLEW loaded its pointer: GLEW loads only what the
// context's version and extensions offer.
class GLCapabilitySourceIF {
 public:
  virtual ~GLCapabilitySourceIF() = default;
  // glGetString(GL_EXTENSIONS), or null without a current context.
  virtual const char* GetExtensions() = 0;
  virtual bool HasEntryPoint(const char* name) = 0;
};

// The source over the current context and GLEW.
std::unique_ptr<GLCapabilitySourceIF> MakeGLCapabilitySource();

class GLInfo {
 public:
  // Probes through the source, or through the current context when none is given.
  explicit GLInfo(std::unique_ptr<GLCapabilitySourceIF> source = nullptr);
  virtual ~GLInfo();
  GLInfo(const GLInfo&) = delete;
  GLInfo& operator=(const GLInfo&) = delete;

  // Reads the extension words and looks up the entry points. Asserts "str" without an extension string.
  void Read();
  // Read on the first call only; then throws GE3D::Exception "The GPU does not suport the OpenGL FBO." or
  // "... VBO." when a capability is missing. A failed Read leaves the probe unread, so the next call tries again.
  void CheckSupport();
  // Replaces the source (null: the current context's) and forgets what was read, so the next check probes again.
  void SetSource(std::unique_ptr<GLCapabilitySourceIF> source);

  bool m_bRead = false;
  std::vector<std::string> m_extensions;
  bool m_bFBO = false;
  bool m_bVBO = false;

 private:
  std::unique_ptr<GLCapabilitySourceIF> m_source;
};

}  // namespace GL3D
