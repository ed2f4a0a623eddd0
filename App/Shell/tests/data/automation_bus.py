# What the automation clients of the tests share: the session bus (DBUS_SESSION_BUS_ADDRESS), the program's name on
# it, interfaces whose calls wait as long as the program may take, the wait for the name and the program's end.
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


def application():
    """Waits for the program's name (printed as "name True"), then its application object."""
    deadline = time.time() + 120
    while not bus.name_has_owner(NAME) and time.time() < deadline:
        time.sleep(0.2)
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
