// The offscreen context over EGL's surfaceless platform.
#include "LibGL/OffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "GLApi.h"
#include "Lib3d/Base/Exception.h"
#include "LibGL/VertexBuffer.h"

namespace GL3D {
namespace {

// eglGetError reports the most recent EGL call of this thread and then resets the code, so build
// this text directly after the failing call, before another EGL call.
CString EglError(const wchar_t* step) {
  CString text;
  text.Format(L"The offscreen OpenGL context could not be made: %s (EGL error 0x%04x).", step,
              static_cast<unsigned>(eglGetError()));
  return text;
}

}  // namespace

// The handles start at EGL's "none" values, so Destroy can tell how far the constructor got and
// release just what exists.
struct OffscreenContext::Imp {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLConfig config = nullptr;
  EGLContext context = EGL_NO_CONTEXT;
  EGLSurface surface = EGL_NO_SURFACE;
  int width = 0;
  int height = 0;

  // Overwrites surface without releasing the old one, so the caller must destroy that first. The
  // size is recorded only once the surface exists.
  void MakeSurface(int w, int h) {
    const EGLint attrs[] = {EGL_WIDTH, w, EGL_HEIGHT, h, EGL_NONE};
    surface = eglCreatePbufferSurface(display, config, attrs);
    if (surface == EGL_NO_SURFACE) throw GE3D::Exception(EglError(L"no pbuffer"));
    width = w;
    height = h;
  }

  // Reached from the destructor and from the constructor's catch block. Resetting display at the
  // end turns a second call into a no-op.
  void Destroy() noexcept {
    if (display == EGL_NO_DISPLAY) return;
    if (context != EGL_NO_CONTEXT) {
      // ForgetVertexBufferContext runs only if this context could be made current.
      if (eglMakeCurrent(display, surface, surface, context)) ForgetVertexBufferContext();
      // EGL puts off destroying a context that is still current, so it is released from the thread
      // first.
      eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      eglDestroyContext(display, context);
    }
    if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
    // The display stays initialised for the rest of the process: it is one per process and shared by every
    // context on it, and terminating it would unload the driver under contexts made later.
    display = EGL_NO_DISPLAY;
  }
};

OffscreenContext::OffscreenContext(int width, int height) : m_imp(std::make_unique<Imp>()) {
  Imp& m = *m_imp;
  try {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) throw GE3D::Exception(EglError(L"no eglGetPlatformDisplayEXT"));
    m.display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (m.display == EGL_NO_DISPLAY) throw GE3D::Exception(EglError(L"no surfaceless display"));
    EGLint major = 0;
    EGLint minor = 0;
    if (!eglInitialize(m.display, &major, &minor)) throw GE3D::Exception(EglError(L"eglInitialize failed"));
    // EGL starts out bound to OpenGL ES, and the bound API decides what eglCreateContext makes, so
    // this must come before that call.
    if (!eglBindAPI(EGL_OPENGL_API)) throw GE3D::Exception(EglError(L"no desktop OpenGL"));
    // The sizes are minimums, not exact values. The pbuffer bit is needed because MakeSurface
    // draws into a pbuffer.
    const EGLint configAttrs[] = {EGL_SURFACE_TYPE,
                                  EGL_PBUFFER_BIT,
                                  EGL_RENDERABLE_TYPE,
                                  EGL_OPENGL_BIT,
                                  EGL_RED_SIZE,
                                  8,
                                  EGL_GREEN_SIZE,
                                  8,
                                  EGL_BLUE_SIZE,
                                  8,
                                  EGL_ALPHA_SIZE,
                                  8,
                                  EGL_DEPTH_SIZE,
                                  24,
                                  EGL_NONE};
    EGLint count = 0;
    // eglChooseConfig also succeeds when nothing matches and then sets count to 0, hence both
    // tests.
    if (!eglChooseConfig(m.display, configAttrs, &m.config, 1, &count) || count < 1) {
      throw GE3D::Exception(EglError(L"no RGBA8 configuration with a 24-bit depth buffer"));
    }
    const EGLint contextAttrs[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                   EGL_NONE};
    m.context = eglCreateContext(m.display, m.config, EGL_NO_CONTEXT, contextAttrs);
    if (m.context == EGL_NO_CONTEXT) throw GE3D::Exception(EglError(L"no compatibility-profile context"));
    m.MakeSurface(width, height);
    // glewInit looks up entry points through the current context, so the context must be current
    // before it.
    if (!MakeCurrent()) throw GE3D::Exception(EglError(L"eglMakeCurrent failed"));
    // Debian's GLEW is built for GLX: under EGL it answers 4 (no GLX display) after loading the GL entry points.
    const GLenum glew = glewInit();
    // Since code 4 is accepted as well, the two function pointers are what shows that loading
    // worked.
    if ((glew != GLEW_OK && glew != 4) || !__glewGenBuffersARB || !__glewBindFramebuffer) {
      throw GE3D::Exception(L"The offscreen OpenGL context could not be made: GLEW loaded no entry points.");
    }
  } catch (...) {
    // The destructor does not run for an object whose constructor threw, so the handles are
    // released here.
    m.Destroy();
    throw;
  }
}

OffscreenContext::~OffscreenContext() { m_imp->Destroy(); }

bool OffscreenContext::MakeCurrent() {
  return eglMakeCurrent(m_imp->display, m_imp->surface, m_imp->surface, m_imp->context) == EGL_TRUE;
}

bool OffscreenContext::IsCurrent() const { return eglGetCurrentContext() == m_imp->context; }

// A pbuffer cannot change its size, so it is replaced by a new one, while the context and the GL
// objects in it live on. With an unchanged size the context is just made current.
void OffscreenContext::Resize(int width, int height) {
  if (width == m_imp->width && height == m_imp->height) {
    MakeCurrent();
    return;
  }
  // A surface that is still current would outlive eglDestroySurface, so it is unbound first.
  eglMakeCurrent(m_imp->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroySurface(m_imp->display, m_imp->surface);
  m_imp->surface = EGL_NO_SURFACE;
  m_imp->MakeSurface(width, height);
  if (!MakeCurrent()) throw GE3D::Exception(EglError(L"eglMakeCurrent failed"));
  // GL sets the viewport from the surface only the first time a context is made current, so a
  // later size must be set by hand.
  glViewport(0, 0, width, height);
}

int OffscreenContext::GetWidth() const { return m_imp->width; }
int OffscreenContext::GetHeight() const { return m_imp->height; }

// glGetString returns null when no context is current; the caller then gets an empty text.
const char* OffscreenContext::GetRenderer() const {
  const GLubyte* r = glGetString(GL_RENDERER);
  return r ? reinterpret_cast<const char*>(r) : "";
}

}  // namespace GL3D
