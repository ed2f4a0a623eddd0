// The modal windows found through the toolkit's own list of windows: a box shown by gtk_dialog_run (every message
// box) and the file dialog are no top-level windows of wxWidgets' list, so both lists are looked at.
#include "LibMfc/ModalWindows.h"

#include <gtk/gtk.h>
#include <wx/dialog.h>
#include <wx/toplevel.h>

#include <utility>

#include "LibMfc/WxText.h"

namespace MFC {

namespace {

// The toolkit's modal windows that are shown, the oldest first (the toolkit lists the newest first).
std::vector<GtkWindow*> ShownModalWindows() {
  std::vector<GtkWindow*> windows;
  GList* list = gtk_window_list_toplevels();
  for (GList* item = list; item != nullptr; item = item->next) {
    auto* window = GTK_WINDOW(item->data);
    if (gtk_widget_get_visible(GTK_WIDGET(window)) && gtk_window_get_modal(window))
      windows.insert(windows.begin(), window);
  }
  g_list_free(list);
  return windows;
}

CString TitleOf(GtkWindow* window) {
  const char* title = gtk_window_get_title(window);
  return title ? FromWx(wxString::FromUTF8(title)) : CString();
}

wxDialog* WxDialogOf(GtkWindow* window) {
  for (wxWindow* top : wxTopLevelWindows) {
    auto* dialog = dynamic_cast<wxDialog*>(top);
    if (dialog && dialog->GetHandle() == GTK_WIDGET(window)) return dialog;
  }
  return nullptr;
}

}  // namespace

std::vector<CString> ModalWindowTitles() {
  std::vector<CString> titles;
  for (GtkWindow* window : ShownModalWindows()) titles.push_back(TitleOf(window));
  return titles;
}

std::vector<CString> EndModalWindows() {
  std::vector<CString> ended;
  // The newest first: each ends its own loop, inner loops before the outer ones.
  std::vector<GtkWindow*> windows = ShownModalWindows();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    GtkWindow* window = *it;
    if (wxDialog* dialog = WxDialogOf(window); dialog && dialog->IsModal()) {
      dialog->EndModal(wxID_CANCEL);
    } else if (GTK_IS_DIALOG(window)) {
      // A box of gtk_dialog_run, or the file dialog, whose answer wxWidgets turns into its EndModal.
      gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_CANCEL);
    } else {
      continue;
    }
    ended.insert(ended.begin(), TitleOf(window));
  }
  return ended;
}

namespace {

// The "event" signal comes before the window's "delete-event", whose handler (the toolkit's) drops a close while a
// modal window is shown: a close taken here stops the signal.
gboolean OnWindowEvent(GtkWidget*, GdkEvent* event, gpointer data) {
  if (event->type != GDK_DELETE || ShownModalWindows().empty()) return FALSE;
  return (*static_cast<std::function<bool()>*>(data))() ? TRUE : FALSE;
}

void DeleteTake(gpointer data, GClosure*) { delete static_cast<std::function<bool()>*>(data); }

}  // namespace

void TakeCloseUnderModalWindow(wxTopLevelWindow& window, std::function<bool()> take) {
  GtkWidget* widget = window.GetHandle();
  if (!widget) return;
  g_signal_connect_data(widget, "event", G_CALLBACK(OnWindowEvent), new std::function<bool()>(std::move(take)),
                        &DeleteTake, GConnectFlags(0));
}

namespace {

// A close of a modal window that works: handed to the object's onClose, and taken.
gboolean OnWorkingWindowEvent(GtkWidget*, GdkEvent* event, gpointer data) {
  if (event->type != GDK_DELETE) return FALSE;
  try {
    (*static_cast<std::function<void()>*>(data))();
  } catch (...) {
    // A close that could not be handed on is dropped, as the toolkit drops it.
  }
  return TRUE;
}

}  // namespace

ModalGrabsReleased::ModalGrabsReleased(std::function<void()> onClose) {
  if (onClose) m_onClose = std::make_unique<std::function<void()>>(std::move(onClose));
  for (GtkWindow* window : ShownModalWindows()) {
    if (m_onClose) {
      g_object_ref(window);
      m_watched.emplace_back(window,
                             g_signal_connect(window, "event", G_CALLBACK(OnWorkingWindowEvent), m_onClose.get()));
    }
    if (!gtk_widget_has_grab(GTK_WIDGET(window))) continue;
    gtk_grab_remove(GTK_WIDGET(window));
    g_object_ref(window);
    m_released.push_back(window);
  }
}

ModalGrabsReleased::~ModalGrabsReleased() {
  for (void* released : m_released) {
    auto* window = static_cast<GtkWindow*>(released);
    if (gtk_widget_get_visible(GTK_WIDGET(window)) && gtk_window_get_modal(window) &&
        !gtk_widget_has_grab(GTK_WIDGET(window)))
      gtk_grab_add(GTK_WIDGET(window));
    g_object_unref(window);
  }
  for (const auto& [window, handler] : m_watched) {
    if (g_signal_handler_is_connected(window, handler)) g_signal_handler_disconnect(window, handler);
    g_object_unref(window);
  }
}

}  // namespace MFC
