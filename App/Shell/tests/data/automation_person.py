# A person at the program's windows on the test display (keys, clicks and the window manager's close sent through
# the X server), for the automation clients of the tests.
import ctypes
import time

from Xlib import X
from Xlib import display as xdisplay
from Xlib.protocol import event as xevent

from automation_bus import STATE


class XClientMessageEvent(ctypes.Structure):
    """Xlib's XClientMessageEvent, padded to the size of an XEvent."""
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]


class Person:
    """Keys typed into a window of the program, found by its title, as a person types them."""

    def __init__(self):
        self.x = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                      ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                      ctypes.POINTER(ctypes.c_uint)]
        self.x.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
        self.x.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
        self.x.XStringToKeysym.restype = ctypes.c_ulong
        self.x.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x.XKeycodeToKeysym.restype = ctypes.c_ulong
        self.x.XKeycodeToKeysym.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int]
        self.x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x.XFree.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.x.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.display = self.x.XOpenDisplay(None)
        # A window that is not shown yet refuses the focus: the error is ignored and the keys are pressed again.
        self.on_error = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda display, event: 0)
        self.x.XSetErrorHandler(self.on_error)

    def click_at(self, x, y):
        """A click at the point of the screen."""
        self.xtst.XTestFakeMotionEvent(self.display, 0, int(x), int(y), 0)
        self.xtst.XTestFakeButtonEvent(self.display, 1, 1, 0)
        self.xtst.XTestFakeButtonEvent(self.display, 1, 0, 0)
        self.x.XSync(self.display, 0)

    def geometry(self, window):
        """The window's place on the screen and its size: x, y, width, height."""
        link = xdisplay.Display()
        try:
            target = link.create_resource_object("window", window)
            size = target.get_geometry()
            place = target.translate_coords(link.screen().root, 0, 0)
            return -place.x, -place.y, size.width, size.height
        finally:
            link.close()

    def shown(self, window, within=STATE):
        """Whether the window is shown (mapped, so that it takes the focus) within the seconds."""
        link = xdisplay.Display()
        try:
            target = link.create_resource_object("window", window)
            deadline = time.time() + within
            while True:
                try:
                    if target.get_attributes().map_state == X.IsViewable:
                        return True
                except Exception:  # gone
                    return False
                if time.time() >= deadline:
                    return False
                time.sleep(0.05)
        finally:
            link.close()

    def command(self, main, name):
        """The command typed into the main window's command pane (its input line, the lowest line of the pane
        above the status bar) and entered."""
        x, y, width, height = self.geometry(main)
        self.click_at(x + 200, y + height - 90)
        self.settled(main)
        self.type(main, name)
        self.press(main, "Return")

    def cancel_work(self, main):
        """A click on the status bar's Cancel, at the right end of the bar (left of the size grip) in the main
        window's lowest line."""
        x, y, width, height = self.geometry(main)
        self.click_at(x + width - 59, y + height - 17)

    def click_middle(self):
        """A click in the middle of the screen (the model's view), which gives the program the keys."""
        self.xtst.XTestFakeMotionEvent(self.display, 0, self.x.XDisplayWidth(self.display, 0) // 2,
                                       self.x.XDisplayHeight(self.display, 0) // 2, 0)
        self.xtst.XTestFakeButtonEvent(self.display, 1, 1, 0)
        self.xtst.XTestFakeButtonEvent(self.display, 1, 0, 0)
        self.x.XSync(self.display, 0)
        time.sleep(0.5)

    def settled(self, window, within=STATE):
        """Whether the program answers a ping (_NET_WM_PING, as a window manager asks) sent to the window within the
        seconds. Its toolkit answers from its event loop in the order the events came: the answer says the program
        has taken every key and click sent before (so that what a client does next comes after them)."""
        link = xdisplay.Display()
        try:
            root = link.screen().root
            root.change_attributes(event_mask=X.SubstructureNotifyMask)
            protocols = link.intern_atom("WM_PROTOCOLS")
            ping = link.intern_atom("_NET_WM_PING")
            stamp = int(time.time() * 1000) & 0x7FFFFFFF
            target = link.create_resource_object("window", window)
            target.send_event(xevent.ClientMessage(window=target, client_type=protocols,
                                                   data=(32, [ping, stamp, window, 0, 0])), event_mask=X.NoEventMask)
            link.flush()
            deadline = time.time() + within
            while time.time() < deadline:
                while link.pending_events():
                    e = link.next_event()
                    if e.type == X.ClientMessage and e.client_type == protocols and e.data[1][0] == ping \
                            and e.data[1][1] == stamp:
                        return True
                time.sleep(0.02)
            return False
        finally:
            link.close()

    def windows(self):
        """The top-level windows with their titles."""
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children = ctypes.POINTER(ctypes.c_ulong)()
        count = ctypes.c_uint()
        self.x.XQueryTree(self.display, self.x.XDefaultRootWindow(self.display), ctypes.byref(root),
                          ctypes.byref(parent), ctypes.byref(children), ctypes.byref(count))
        found = []
        for i in range(count.value):
            name = ctypes.c_char_p()
            if self.x.XFetchName(self.display, children[i], ctypes.byref(name)) and name.value is not None:
                found.append((children[i], name.value.decode("utf-8", "replace")))
        if children:
            self.x.XFree(children)
        return found

    def find(self, title, whole=True, within=STATE):
        """The newest window of the title (or whose title holds it), once it is there; 0 after the seconds (0: as
        the windows are now)."""
        deadline = time.time() + within
        while True:
            matching = [w for w, name in self.windows() if (name == title if whole else title in name)]
            if matching:
                return matching[-1]
            if time.time() >= deadline:
                return 0
            time.sleep(0.1)

    def close(self, window):
        """The window asked to close (WM_DELETE_WINDOW), as its title bar's close button, Alt+F4 and the window
        manager's close ask it."""
        self.x.XInternAtom.restype = ctypes.c_ulong
        self.x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
        event = XClientMessageEvent()
        event.type = 33  # ClientMessage
        event.window = window
        event.message_type = self.x.XInternAtom(self.display, b"WM_PROTOCOLS", 0)
        event.format = 32
        event.data[0] = self.x.XInternAtom(self.display, b"WM_DELETE_WINDOW", 0)
        event.data[1] = 0  # CurrentTime
        self.x.XSendEvent(self.display, window, 0, 0, ctypes.byref(event))
        self.x.XSync(self.display, 0)

    def type(self, window, text):
        """The text typed into the window, which takes the focus first (Shift held for the characters that need it)."""
        self.x.XSetInputFocus(self.display, window, 2, 0)  # RevertToParent, CurrentTime
        self.x.XSync(self.display, 0)
        time.sleep(0.3)
        names = {"_": "underscore", ".": "period", "*": "asterisk", " ": "space", "-": "minus"}
        shift = self.x.XKeysymToKeycode(self.display, self.x.XStringToKeysym(b"Shift_L"))
        for character in text:
            keysym = self.x.XStringToKeysym(names.get(character, character).encode())
            code = self.x.XKeysymToKeycode(self.display, keysym)
            shifted = self.x.XKeycodeToKeysym(self.display, code, 0) != keysym
            if shifted:
                self.xtst.XTestFakeKeyEvent(self.display, shift, 1, 0)
            self.xtst.XTestFakeKeyEvent(self.display, code, 1, 0)
            self.xtst.XTestFakeKeyEvent(self.display, code, 0, 0)
            if shifted:
                self.xtst.XTestFakeKeyEvent(self.display, shift, 0, 0)
        self.x.XSync(self.display, 0)

    def press(self, window, *keys):
        """The keys pressed together (the first ones held) in the window, which takes the focus first."""
        self.x.XSetInputFocus(self.display, window, 2, 0)  # RevertToParent, CurrentTime
        self.x.XSync(self.display, 0)
        time.sleep(0.3)
        codes = [self.x.XKeysymToKeycode(self.display, self.x.XStringToKeysym(k.encode())) for k in keys]
        for code in codes:
            self.xtst.XTestFakeKeyEvent(self.display, code, 1, 0)
        for code in reversed(codes):
            self.xtst.XTestFakeKeyEvent(self.display, code, 0, 0)
        self.x.XSync(self.display, 0)
