# What the automation clients of the tests share: the session bus (DBUS_SESSION_BUS_ADDRESS), the program's name on
# it, interfaces whose calls wait as long as the program may take, a call's answer as a line, the wait for the name
# and the program's end, and the row that sends one command from a client of its own.
import sys
import time

import dbus

NAME = "Kestrel.Automation"
bus = dbus.SessionBus()


class Proxy:
    """An interface of an object whose calls wait as long as the program may take under the sanitizers."""

    def __init__(self, path, interface):
        self._interface = dbus.Interface(bus.get_object(NAME, path), "Kestrel." + interface)

    def __getattr__(self, name):
        method = getattr(self._interface, name)
        return lambda *args, **options: method(*args, **{"timeout": 240, **options})


LIMIT = 60  # seconds: a call that waits longer waits for nobody (a generous bound: sanitizer builds under load are slow)


def answer(call, *args):
    """The error name a call fails with and its message (its lines joined by " | "), or "ok"."""
    try:
        call(*args, timeout=LIMIT)
        return "ok"
    except dbus.exceptions.DBusException as e:
        return e.get_dbus_name().replace("Kestrel.Error.", "") + " " + " | ".join(e.get_dbus_message().splitlines())


def send_row():
    """The row "send PATH COMMAND" of a client run by another: sends the command to the document object PATH, prints
    how it ended and ends the client."""
    document = Proxy(sys.argv[2], "IRheaDocument")
    try:
        document.SendCommand(sys.argv[3], timeout=120)
        print("send ok", flush=True)
    except dbus.exceptions.DBusException as e:
        print("send", e.get_dbus_name().replace("Kestrel.Error.", ""),
              " | ".join(e.get_dbus_message().splitlines()), flush=True)
    sys.exit(0)


def application():
    """Waits for the program's name (printed as "name True"), then its application object."""
    deadline = time.time() + 120
    while not bus.name_has_owner(NAME) and time.time() < deadline:
        time.sleep(0.1)
    print("name", bus.name_has_owner(NAME))
    factory = dbus.Interface(bus.get_object(NAME, "/Kestrel/ClassObject/RheaApplication"), "Kestrel.IClassFactory")
    return Proxy(factory.CreateInstance(timeout=120), "IRheaApplication")


def quit_program(app):
    """Quits the program and prints whether its name went within the time."""
    app.Quit()
    deadline = time.time() + 120
    while bus.name_has_owner(NAME) and time.time() < deadline:
        time.sleep(0.2)
    print("ended", not bus.name_has_owner(NAME))


def quit_and_wait(app):
    """The quit's answer, then whether the program let go of its name within a minute."""
    start = time.time()
    print("quit", answer(app.Quit))
    while bus.name_has_owner(NAME) and time.time() < start + 60:
        time.sleep(0.1)
    print("ended", not bus.name_has_owner(NAME), flush=True)
