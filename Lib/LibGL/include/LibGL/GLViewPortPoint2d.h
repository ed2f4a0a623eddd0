// A mouse position in a view port: the client point, its window point (y up), the depth read back under it
// and the model point there.
#pragma once

#include "Lib3d/Ge3d/Point2d.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "LibGL/GLWndIF.h"

namespace GL3D {

class GLViewPortA;

class GLViewPortPoint2d {
 public:
  GLViewPortPoint2d() = default;
  // Reads the port's rectangle, the window's client height and the depth at the pixel of the current read
  // framebuffer; with a depth strictly between 0 and 1 makes the port's matrices current and converts the point
  // into the model (throws _WindowToObjectError when that fails).
  GLViewPortPoint2d(GLViewPortA& port, ClientPoint client);
  virtual ~GLViewPortPoint2d() = default;

  double m_portWidth = 0;
  double m_portHeight = 0;
  ClientPoint m_client;
  GE3D::Point2d m_window;       // (client x, client height - client y)
  GE3D::Point2d m_portOrigin;   // the port's x and y in window pixels
  GE3D::Point3d m_windowDepth;  // window x, y and the depth (1 where nothing was drawn)
  GE3D::Point3d m_model;        // (0, 0, 0) unless the depth lies strictly between 0 and 1
};

}  // namespace GL3D
