// The window of an OpenGL view.
#include "ViewCanvas.h"

#include <gtk/gtk.h>
#include <wx/utils.h>

#include <cmath>

#include "LibMVGL/ViewInput.h"

namespace MVGL {

// Answers the engine in framebuffer pixels where wxWidgets works in logical units. Client sizes
// and the cursor go through ToPixels, which applies the content scale; screen points arrive in
// pixels and are divided by it first. The native window can be made ahead of the first showing.
ViewCanvas::ViewCanvas(wxWindow* parent, const wxGLAttributes& attributes)
    : wxGLCanvas(parent, attributes, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                 wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS) {}

wxGLAttributes ViewCanvas::ViewAttributes() {
  wxGLAttributes attributes;
  attributes.PlatformDefaults().RGBA().DoubleBuffer().Depth(16).EndList();
  return attributes;
}

CRect ViewCanvas::GLWndIF_GetClientRect() {
  const wxSize size = GetPixelSize();
  return CRect(0, 0, size.x, size.y);
}

GL3D::ClientPoint ViewCanvas::GLWndIF_ScreenToClient(GL3D::ClientPoint screen) {
  // A scale of zero or less counts as 1, which keeps the divisions below defined. At scale 2 the
  // screen pixel (200, 100) becomes the logical point (100, 50); ScreenToClient takes that, and
  // ToPixels doubles its answer.
  const double scale = GetContentScaleFactor() > 0 ? GetContentScaleFactor() : 1.0;
  const wxPoint logical(static_cast<int>(std::lround(screen.x / scale)),
                        static_cast<int>(std::lround(screen.y / scale)));
  return ToPixels(ScreenToClient(logical));
}

GL3D::ClientPoint ViewCanvas::GLWndIF_GetCursorPos() { return ToPixels(ScreenToClient(wxGetMousePosition())); }

GL3D::ClientPoint ViewCanvas::ToPixels(const wxPoint& logical) const {
  return ToFramebuffer(logical, GetContentScaleFactor());
}

wxSize ViewCanvas::GetPixelSize() const {
  const GL3D::ClientPoint size = ToPixels(wxPoint(GetClientSize().x, GetClientSize().y));
  return wxSize(size.x, size.y);
}

bool ViewCanvas::MakeNativeWindow() {
  if (HasNativeWindow()) return true;
  auto* widget = static_cast<GtkWidget*>(GetHandle());
  if (!widget) return false;
  // Realising a widget realises its parents up to the top-level window, none of them mapped; outside a top-level
  // window GTK cannot realise it.
  GtkWidget* top = gtk_widget_get_toplevel(widget);
  if (!top || !gtk_widget_is_toplevel(top)) return false;
  gtk_widget_realize(widget);
  // Asked anew, so that the result tells whether the window exists now.
  return HasNativeWindow();
}

}  // namespace MVGL
