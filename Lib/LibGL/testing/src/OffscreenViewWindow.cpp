// The tests' view window over the offscreen context.
#include "LibGL/Testing/OffscreenViewWindow.h"

#include <GL/glew.h>

namespace GL3D {

OffscreenViewWindow::OffscreenViewWindow(OffscreenContext* context, int width, int height)
    : m_context(context), m_width(width), m_height(height), m_model(std::make_unique<Model>(this)) {
  m_context->Resize(width, height);
}

OffscreenViewWindow::~OffscreenViewWindow() = default;

void OffscreenViewWindow::SetClientSize(int width, int height) {
  m_width = width;
  m_height = height;
  m_context->Resize(width, height);
}

void OffscreenViewWindow::GLView3dIF_GetClientRect(double& left, double& top, double& width, double& height) {
  left = 0;
  top = 0;
  width = m_width;
  height = m_height;
}

void OffscreenViewWindow::GLView3dIF_SwapBuffers() {
  ++m_swaps;
  glFinish();  // a pbuffer has no back buffer to present
}

}  // namespace GL3D
