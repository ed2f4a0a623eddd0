// An OpenGL context without any window: an EGL pbuffer on Mesa's surfaceless platform, for pixel tests and for
// images drawn in batch. No X server or Wayland compositor is needed.
#pragma once

#include <memory>

namespace GL3D {

// A compatibility-profile context whose framebuffer 0 is a pbuffer of the asked size (RGBA8, 24-bit depth),
// made current on construction, with GLEW's entry points loaded. Set LIBGL_ALWAYS_SOFTWARE=1 before the first
// context of the process for the same pixels on every machine (llvmpipe).
class OffscreenContext {
 public:
  // Throws GE3D::Exception naming the step that failed (no EGL display, no configuration, no context, GLEW).
  OffscreenContext(int width, int height);
  // Forgets the vertex buffers of the context (their names die with it) and destroys it.
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  // Makes the context current on the calling thread; false when EGL refuses.
  bool MakeCurrent();
  bool IsCurrent() const;
  // Replaces the pbuffer by one of the new size (the context and its objects stay) and makes it current.
  void Resize(int width, int height);
  int GetWidth() const;
  int GetHeight() const;
  // The renderer string of the context (for example "llvmpipe (LLVM 15.0.6, 256 bits)").
  const char* GetRenderer() const;

 private:
  struct Imp;
  std::unique_ptr<Imp> m_imp;
};

}  // namespace GL3D
