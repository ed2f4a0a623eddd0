// The one OpenGL context that every OpenGL view of the main frame draws with: made for the canvas of the view
// that first needs it, kept while any view holds it, deleted with the last one.
#pragma once

#include <memory>

class wxGLCanvas;
class wxGLContext;

namespace MVGL {

class GLContextShare {
 public:
  GLContextShare() = default;
  GLContextShare(const GLContextShare&) = delete;
  GLContextShare& operator=(const GLContextShare&) = delete;

  // The living context, or a new one made for the canvas (whose pixel format every view's canvas shares).
  std::shared_ptr<wxGLContext> Acquire(wxGLCanvas* canvas);
  // Whether a view still holds the context.
  bool IsAlive() const { return !m_context.expired(); }

 private:
  std::weak_ptr<wxGLContext> m_context;
};

}  // namespace MVGL
