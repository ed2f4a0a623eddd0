// The test display through Xlib.
#include "TestDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>

namespace SHELLTEST {

namespace {

Display* Dpy(void* display) { return static_cast<Display*>(display); }

}  // namespace

// XOpenDisplay gives null when no server can be reached, and nothing is thrown. The methods that
// talk to the server test m_display first and then return 0, false or a 1 x 1 size, or do nothing.
TestDisplay::TestDisplay() : m_display(XOpenDisplay(nullptr)) {}

TestDisplay::TestDisplay(const std::string& name) : m_display(XOpenDisplay(name.c_str())) {}

TestDisplay::~TestDisplay() {
  if (m_display) XCloseDisplay(Dpy(m_display));
}

// Candidates come from the root window's client list or else from its direct children. Each is
// matched by the process id in its _NET_WM_PID property, and the viewable match with the greatest
// area wins.
unsigned long TestDisplay::MainWindowOf(int pid) const {
  if (!m_display) return 0;
  Display* display = Dpy(m_display);
  const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
  Window* children = nullptr;
  unsigned count = 0;
  // A window manager lists its clients (their windows are its frames' children); without one they are the root's.
  {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_CLIENT_LIST", False), 0,
                           4096, False, XA_WINDOW, &type, &format, &items, &after, &data) == Success &&
        data && format == 32 && items > 0) {
      // Format 32 data arrives as an array of longs, the width of a Window, so it can be read as
      // window ids in place. Like the list from XQueryTree it is Xlib's memory, and the one XFree
      // after the loop releases either.
      children = static_cast<Window*>(static_cast<void*>(data));
      count = static_cast<unsigned>(items);
    } else {
      // A reply of another format or without items can still carry a buffer, which has to go
      // before the fallback.
      if (data) XFree(data);
      Window root = 0, parent = 0;
      if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
    }
  }
  Window found = 0;
  long foundArea = 0;
  for (unsigned i = 0; i < count; ++i) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const bool hasPid = XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                                           &items, &after, &data) == Success &&
                        data && items == 1 && format == 32;
    // Xlib hands 32-bit properties over as longs.
    const long owner = hasPid ? *reinterpret_cast<const long*>(data) : -1;
    if (data) XFree(data);
    XWindowAttributes attributes;
    if (owner != pid || !XGetWindowAttributes(display, children[i], &attributes)) continue;
    const long area = static_cast<long>(attributes.width) * attributes.height;
    // A 1280 x 850 frame (1088000) beats a 200 x 100 dialog (20000), whichever is listed first. Of
    // equal areas the first one stays.
    if (attributes.map_state == IsViewable && area > foundArea) {
      found = children[i];
      foundArea = area;
    }
  }
  if (children) XFree(children);
  return found;
}

bool TestDisplay::HasWindowManager() const {
  if (!m_display) return false;
  Display* display = Dpy(m_display);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  const bool found =
      XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False),
                         0, 1, False, XA_WINDOW, &type, &format, &items, &after, &data) == Success &&
      data && items == 1;
  if (data) XFree(data);
  return found;
}

wxSize TestDisplay::LeastSizeOf(unsigned long window) const {
  XSizeHints hints{};
  long supplied = 0;
  if (!m_display || !XGetWMNormalHints(Dpy(m_display), window, &hints, &supplied) || !(hints.flags & PMinSize))
    return wxSize(1, 1);
  // A hint of 0 is raised to 1, so callers can rely on both sides being positive.
  return wxSize(std::max(1, hints.min_width), std::max(1, hints.min_height));
}

void TestDisplay::Resize(unsigned long window, int width, int height) const {
  if (!m_display) return;
  const wxSize least = LeastSizeOf(window);
  // With a least width of 300, a request for 100 gives 300. As the least size is at least 1, a
  // zero or negative request never reaches the unsigned cast, and X refuses a zero size.
  XResizeWindow(Dpy(m_display), window, static_cast<unsigned>(std::max(width, least.x)),
                static_cast<unsigned>(std::max(height, least.y)));
  // This waits for the server only. The program may still have to handle its new size, which
  // Answers can wait for.
  XSync(Dpy(m_display), False);
}

void TestDisplay::Close(unsigned long window) const {
  if (!m_display) return;
  Display* display = Dpy(m_display);
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = window;
  close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  // The first data item names the protocol and the second carries the time.
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  close.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window.
  XSendEvent(display, window, False, NoEventMask, &close);
  XSync(display, False);
}

bool TestDisplay::Answers(unsigned long window, std::chrono::seconds budget) const {
  if (!m_display) return false;
  Display* display = Dpy(m_display);
  const Window root = DefaultRootWindow(display);
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
  // The answer is sent to the root window, to the clients that select its structure's notices.
  XWindowAttributes rootAttributes;
  XGetWindowAttributes(display, root, &rootAttributes);
  // XSelectInput replaces this connection's mask for the root, so the new bit is added to the mask
  // read just before.
  XSelectInput(display, root, rootAttributes.your_event_mask | SubstructureNotifyMask);
  // The number is shared by all TestDisplay objects of the process. Each ping gets its own, so a
  // late answer to an earlier ping isn't taken for this one.
  static long stamp = 0;
  const long sent = ++stamp;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = protocols;
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(ping);
  event.xclient.data.l[1] = sent;
  event.xclient.data.l[2] = static_cast<long>(window);
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
  const auto deadline = std::chrono::steady_clock::now() + budget;
  while (true) {
    // Xlib's own queue is emptied before polling, since events already read from the socket would
    // not wake poll. Events other than the awaited answer are dropped.
    while (XPending(display) > 0) {
      XEvent answer;
      XNextEvent(display, &answer);
      if (answer.type == ClientMessage && answer.xclient.message_type == protocols &&
          static_cast<Atom>(answer.xclient.data.l[0]) == ping && answer.xclient.data.l[1] == sent)
        return true;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // The queue is checked before the time, so even a budget of zero looks once.
    if (left.count() <= 0) return false;
    // One wait lasts at most a second: with 2500 ms left and no traffic the waits are 1000, 1000
    // and about 500 ms. Poll's result isn't needed, as the loop looks at the queue and the
    // deadline again.
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    ::poll(&connection, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
  }
}

}  // namespace SHELLTEST
