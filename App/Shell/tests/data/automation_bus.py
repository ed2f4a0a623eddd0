# What the automation clients of the tests share: the session bus (DBUS_SESSION_BUS_ADDRESS), the program's name on
# it, the entry's time budgets, interfaces whose every call (their introspection included) has a budget, a call's
# answer as a line, the waits for a state the program reports, for the name and for the program's end, and the row
# that sends one command from a client of its own.
import os
import sys
import time

import dbus
from dbus._expat_introspect_parser import process_introspection_data

NAME = "Kestrel.Automation"
bus = dbus.SessionBus()


def _budgets():
    """The entry's budgets in seconds, given by the test that runs the client (KESTREL_TEST_BUDGETS, "name=seconds"
    pairs, set with the entry's other budgets in AutomationProgramTest.h and scaled there for the sanitizers); the
    defaults are those of an optimised build, for a client run by hand."""
    budgets = {"call": 30.0, "work": 120.0, "state": 60.0}
    for pair in os.environ.get("KESTREL_TEST_BUDGETS", "").split(","):
        if "=" in pair:
            name, seconds = pair.split("=", 1)
            budgets[name.strip()] = float(seconds)
    return budgets


BUDGETS = _budgets()
# A call that answers at once: one that waits for nobody (a refusal, a read, a command that needs no person).
LIMIT = BUDGETS["call"]
# A call that works on a whole model: an open, a save, a close, a command's work.
WORK = BUDGETS["work"]
# The wait for a state the program reports (a refusal naming what holds it, a window shown, its name gone).
STATE = BUDGETS["state"]


class Proxy:
    """An interface of an object. Its introspection (which gives the calls their signatures) is a call with the
    budget of a call, not the bus's default of 25 seconds that dbus-python's own introspection waits; every call
    waits the budget of work unless it names a timeout of its own."""

    def __init__(self, path, interface):
        remote = bus.get_object(NAME, path, introspect=False)
        self._name = "Kestrel." + interface
        self._interface = dbus.Interface(remote, self._name)
        self._signatures = process_introspection_data(
            remote.Introspect(dbus_interface="org.freedesktop.DBus.Introspectable", timeout=LIMIT))

    def __getattr__(self, name):
        method = getattr(self._interface, name)
        signature = self._signatures.get(self._name + "." + name)
        return lambda *args, **options: method(*args, **{"timeout": WORK, "signature": signature, **options})


def until_answered(ask, accept, within=None):
    """The first answer of ask() that accept() takes, asked again and again until the budget (the state budget
    unless given) is spent; else its last answer."""
    deadline = time.time() + (STATE if within is None else within)
    said = ask()
    while not accept(said) and time.time() < deadline:
        time.sleep(0.1)
        said = ask()
    return said


def until(check, within=None):
    """Asks check() until it answers true or the budget (the state budget unless given) is spent; its last answer."""
    return until_answered(check, bool, within)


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
        document.SendCommand(sys.argv[3], timeout=WORK)
        print("send ok", flush=True)
    except dbus.exceptions.DBusException as e:
        print("send", e.get_dbus_name().replace("Kestrel.Error.", ""),
              " | ".join(e.get_dbus_message().splitlines()), flush=True)
    sys.exit(0)


def application():
    """Waits for the program's name (printed as "name True"), then its application object."""
    print("name", bool(until(lambda: bus.name_has_owner(NAME))))
    factory = Proxy("/Kestrel/ClassObject/RheaApplication", "IClassFactory")
    return Proxy(factory.CreateInstance(), "IRheaApplication")


def quit_program(app):
    """Quits the program and prints whether its name went within the time."""
    app.Quit()
    print("ended", bool(until(lambda: not bus.name_has_owner(NAME), WORK)))


def quit_and_wait(app):
    """The quit's answer, then whether the program let go of its name within the budget of work."""
    print("quit", answer(app.Quit))
    print("ended", bool(until(lambda: not bus.name_has_owner(NAME), WORK)), flush=True)
