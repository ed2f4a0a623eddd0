// The window of an OpenGL view: a wxGLCanvas that answers the engine's window questions in framebuffer pixels.
#pragma once

#include <wx/glcanvas.h>

#include "LibGL/GLWndIF.h"

namespace MVGL {

class ViewCanvas : public wxGLCanvas, public GL3D::GLWndIF {
 public:
  ViewCanvas(wxWindow* parent, const wxGLAttributes& attributes);

  // The pixel format of every view: RGBA, double-buffered, at least 16 depth bits.
  static wxGLAttributes ViewAttributes();

  CRect GLWndIF_GetClientRect() override;
  GL3D::ClientPoint GLWndIF_ScreenToClient(GL3D::ClientPoint screen) override;
  GL3D::ClientPoint GLWndIF_GetCursorPos() override;

  // A point of the canvas in framebuffer pixels.
  GL3D::ClientPoint ToPixels(const wxPoint& logical) const;
  // The client size in framebuffer pixels.
  wxSize GetPixelSize() const;
  // Whether the canvas has its native window, which OpenGL draws through: a canvas that was on the screen once
  // keeps it while hidden.
  bool HasNativeWindow() const { return GetXWindow() != 0; }
  // Makes the native window of a canvas that was never on the screen (in a hidden frame, in a tab never chosen)
  // without showing it; false when the canvas still has none (it is in no top-level window).
  bool MakeNativeWindow();
};

}  // namespace MVGL
