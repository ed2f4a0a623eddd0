// What the display engine asks of a view window: its client rectangle, the conversion of screen points into
// client points and the cursor's client position. The view gives its canvas; tests give their own.
#pragma once

#include "LibPlatform/Rect.h"

namespace GL3D {

// A point in pixels: client points have their origin at the top left of the client area, y downward.
struct ClientPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const ClientPoint&, const ClientPoint&) = default;
};

class GLWndIF {
 public:
  // The client rectangle: left and top 0, right and bottom the client width and height in pixels.
  virtual CRect GLWndIF_GetClientRect() = 0;
  // A point of the screen in client coordinates of this window.
  virtual ClientPoint GLWndIF_ScreenToClient(ClientPoint screen) = 0;
  // Where the cursor is now, in client coordinates (it may lie outside the client area).
  virtual ClientPoint GLWndIF_GetCursorPos() = 0;

 protected:
  ~GLWndIF() = default;
};

}  // namespace GL3D
