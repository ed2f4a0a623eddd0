// What a tool tells the objects that listen to it: that it moved by itself, and the mouse events it handled.
#pragma once

#include "LibGL/GLWndIF.h"

namespace EVENT {

// A receiver of a tool's events, notified after the tool has reacted itself. Points are client points of the
// view window.
class EventHandlerIF {
 public:
  // The tool changed its placement by itself (not through a drag); the receiver reads the tool again.
  virtual void OnChanged() = 0;
  virtual void OnMouseWheel(unsigned flags, short delta, GL3D::ClientPoint point) = 0;
  virtual void OnLButtonDown(unsigned flags, GL3D::ClientPoint point) = 0;
  virtual void OnLButtonUp(unsigned flags, GL3D::ClientPoint point) = 0;
  virtual void OnRButtonDown(unsigned flags, GL3D::ClientPoint point) = 0;
  virtual void OnRButtonUp(unsigned flags, GL3D::ClientPoint point) = 0;
  virtual void OnMButtonDown(unsigned flags, GL3D::ClientPoint point) = 0;
  virtual void OnMButtonUp(unsigned flags, GL3D::ClientPoint point) = 0;
  virtual void OnLButtonDblClk(unsigned flags, GL3D::ClientPoint point) = 0;
  virtual void OnRButtonDblClk(unsigned flags, GL3D::ClientPoint point) = 0;
  virtual void OnMouseMove(unsigned flags, GL3D::ClientPoint point) = 0;

 protected:
  ~EventHandlerIF() = default;
};

}  // namespace EVENT
