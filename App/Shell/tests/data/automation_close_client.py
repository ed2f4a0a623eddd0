#!/usr/bin/python3
# A client that closes the running program by one road in one state, and prints what it saw, one line per step.
#   automation_close_client.py ROAD-STATE MODEL
# The states:
#   opening   the program opens MODEL from its command line: the close comes while a call finds it still being
#             opened (its meshing threads working, the status bar pumping events for them)
#   waiting   a person pressed Delete with nothing selected: the delete command waits for a pick
#   question  a person pressed Ctrl+A and Delete: the deletion's question ("Delete 90 instances? ...") waits for the
#             person's answer
# The roads:
#   window    the main window asked to close (WM_DELETE_WINDOW: its title bar's close, Alt+F4, the window manager's)
#   session   SIGTERM, with which a desktop session ends its programs
#   client    the client's Quit (refused while a person is asked something: it goes once the person has answered)
#   exit      the person's Ctrl+Q (Exit)
# Then whether the program let go of its name within a minute; the test waits for its exit status.
import os
import signal
import sys
import time

import dbus

from automation_bus import LIMIT, NAME, Proxy, answer, application, bus
from automation_person import Person

road, state = sys.argv[1].split("-")
model = sys.argv[2]

RUNNING = "is still running"
OPENING = "is still being opened"


def refusal(document_path):
    """What a command sent now answers (the program's state as a client meets it)."""
    return answer(Proxy(document_path, "IRheaDocument").SendCommand, "_CmdRedraw")


def until_refused(document_path, reason, within=60):
    """Whether a command sent again and again is refused for the reason within the seconds."""
    deadline = time.time() + within
    while time.time() < deadline:
        if reason in refusal(document_path):
            return True
        time.sleep(0.1)
    return False


def boxes(person):
    """The program's windows of its own title (its hidden ones, and a message box)."""
    return [w for w, name in person.windows() if name == "Kestrel"]


def main_window(person):
    return person.find("Kestrel ", whole=False)


def free(document_path):
    """The person's Escape ends the wait or answers the question; whether the program is free again."""
    for _ in range(20):
        person.press(person.find("Kestrel") if state == "question" else main_window(person), "Escape")
        deadline = time.time() + 2
        while time.time() < deadline:
            if refusal(document_path) == "ok":
                return True
            time.sleep(0.2)
    return False


app = application()
documents = Proxy(app.get_Documents(), "IRheaDocuments")
person = Person()

if state == "opening":
    # The model of the command line: the close comes as soon as a call finds it being opened.
    seen = False
    deadline = time.time() + 120
    while time.time() < deadline and not seen:
        try:
            said = refusal(documents.Item(1, timeout=LIMIT))
        except dbus.exceptions.DBusException:
            said = "no document yet"
        if said == "ok":
            break
        seen = OPENING in said
    print("opening", seen)
else:
    document_path = documents.Open(model, timeout=300)
    window = main_window(person)
    if state == "waiting":
        for _ in range(10):
            person.click_middle()
            person.press(window, "Escape")  # the click's own pick, if it picked anything, is let go
            person.press(window, "Delete")
            if until_refused(document_path, RUNNING, within=5):
                break
        print("waiting", RUNNING in refusal(document_path))
    elif state == "question":
        # The question is a window of the program's own title, one more than its hidden ones; the command that asks
        # it holds the program meanwhile.
        before = len(boxes(person))
        shown = False
        for _ in range(10):
            person.click_middle()
            person.press(window, "Control_L", "a")
            person.press(window, "Delete")
            deadline = time.time() + 10
            while not shown and time.time() < deadline:
                shown = len(boxes(person)) > before and RUNNING in refusal(document_path)
                time.sleep(0.2)
            if shown:
                break
        print("question", shown)

if road == "window":
    person.close(main_window(person))
    if state == "question":
        # The toolkit keeps the main window while its modal question is shown: the close changes nothing, and
        # the question stays with its model; the client's quit then ends it.
        time.sleep(3)
        print("question kept", bool(boxes(person)) and RUNNING in refusal(document_path))
        # Once the person has answered it, the window's close ends the program.
        print("free", free(document_path))
        person.close(main_window(person))
elif road == "session":
    pid = dbus.Interface(bus.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus"),
                         "org.freedesktop.DBus").GetConnectionUnixProcessID(NAME)
    os.kill(int(pid), signal.SIGTERM)
elif road == "client":
    if state in ("waiting", "question"):
        # A client never ends what a person is being asked: the quit is refused until the person has answered.
        print("quit refused", answer(app.Quit).startswith("E_FAIL The program does not quit"))
        print("free", free(document_path))
    print("quit", answer(app.Quit))
elif road == "exit":
    person.press(main_window(person), "Control_L", "q")

deadline = time.time() + 60
while bus.name_has_owner(NAME) and time.time() < deadline:
    time.sleep(0.1)
print("ended", not bus.name_has_owner(NAME), flush=True)
