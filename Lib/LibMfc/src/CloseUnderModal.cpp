// The window manager's close of a window while a modal window is shown, taken before the toolkit drops it. Built
// alone (KESTREL_UNITY_ALONE): the X11 header defines names (None, Status, Bool) that other sources use.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/toplevel.h>

#include <cstdio>
#include <functional>
#include <utility>

#include "LibMfc/ModalWindows.h"

namespace MFC {

namespace {

// A window's take of its close.
struct Take {
  GtkWidget* widget;
  std::function<bool()> take;
};

// The window manager asks a window to close with a WM_DELETE_WINDOW message. While a modal window holds the
// toolkit's grab, the toolkit drops that message for every other window, and it never reaches a filter of the
// window's own: it is looked at here, among the filters of every event, as the X server hands it over.
GdkFilterReturn FilterDeleteMessage(GdkXEvent* native, GdkEvent*, gpointer data) {
  const auto* event = static_cast<const XEvent*>(native);
  const auto* take = static_cast<const Take*>(data);
  if (event->type != ClientMessage) return GDK_FILTER_CONTINUE;
  GdkWindow* window = gtk_widget_get_window(take->widget);
  if (!window || !GDK_IS_X11_WINDOW(window) || event->xclient.window != gdk_x11_window_get_xid(window))
    return GDK_FILTER_CONTINUE;
  GdkDisplay* display = gdk_window_get_display(window);
  if (event->xclient.message_type != gdk_x11_get_xatom_by_name_for_display(display, "WM_PROTOCOLS") ||
      static_cast<Atom>(event->xclient.data.l[0]) != gdk_x11_get_xatom_by_name_for_display(display, "WM_DELETE_WINDOW"))
    return GDK_FILTER_CONTINUE;
  if (ModalWindowTitles().empty()) return GDK_FILTER_CONTINUE;
  return take->take() ? GDK_FILTER_REMOVE : GDK_FILTER_CONTINUE;
}

void RemoveFilter(GtkWidget*, gpointer data) {
  gdk_window_remove_filter(nullptr, &FilterDeleteMessage, data);
  delete static_cast<Take*>(data);
}

}  // namespace

void TakeCloseUnderModalWindow(wxTopLevelWindow& window, std::function<bool()> take) {
  GtkWidget* widget = window.GetHandle();
  if (!widget) return;
  auto* data = new Take{widget, std::move(take)};
  gdk_window_add_filter(nullptr, &FilterDeleteMessage, data);
  // The filter and its function go with the window.
  g_signal_connect(widget, "destroy", G_CALLBACK(RemoveFilter), data);
}

}  // namespace MFC
