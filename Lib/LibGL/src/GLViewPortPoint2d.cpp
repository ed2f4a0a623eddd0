// A mouse position read back in a view port.
#include "LibGL/GLViewPortPoint2d.h"

#include "GLApi.h"
#include "LibGL/GLTransform.h"
#include "LibGL/GLViewPortA.h"

namespace GL3D {

// Turns a client position into window coordinates, reads the depth there and, where something was
// drawn, finds the model point; a GL context must be current.
GLViewPortPoint2d::GLViewPortPoint2d(GLViewPortA& port, ClientPoint client) : m_client(client) {
  int x, y, w, h;
  port.GetDim(x, y, w, h);
  m_portWidth = w;
  m_portHeight = h;
  m_portOrigin = GE3D::Point2d(x, y);
  const CRect rect = port.GetWnd()->GLWndIF_GetClientRect();
  // Client y runs down, GL y runs up: in a window 600 high, y 100 becomes 500.
  m_window = GE3D::Point2d(client.x, (rect.bottom - rect.top) - client.y);
  GLfloat depth = 1.0f;
  glReadPixels(static_cast<GLint>(m_window.x), static_cast<GLint>(m_window.y), 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT,
               &depth);
  m_windowDepth = GE3D::Point3d(m_window.x, m_window.y, depth);
  if (depth > 0.0f && depth < 1.0f) m_model = GLTransform(&port)._WindowToObject(m_windowDepth);
}

}  // namespace GL3D
