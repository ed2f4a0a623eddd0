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
# Then whether the program let go of its name within the budget of work; the test waits for its exit status.
import os
import signal
import sys
import time

import dbus

from automation_bus import LIMIT, NAME, STATE, WORK, Proxy, answer, application, bus, until
from automation_person import Person

road, state = sys.argv[1].split("-")
model = sys.argv[2]

# The person's command as the program reports it to a client while it holds the program (from its start, before it
# reaches its wait or its question).
RUNNING = "the command \"_CmdDelete\" is still running"
OPENING = "is still being opened"


def refusal(document_path):
    """What a command sent now answers (the program's state as a client meets it)."""
    return answer(Proxy(document_path, "IRheaDocument").SendCommand, "_CmdRedraw")


def until_refused(document_path, reason):
    """Whether a command sent again and again is refused for the reason within the state budget."""
    return bool(until(lambda: reason in refusal(document_path)))


def boxes(person):
    """The program's windows of its own title (its hidden ones, and a message box)."""
    return [w for w, name in person.windows() if name == "Kestrel"]


def main_window(person):
    return person.find("Kestrel ", whole=False)


def free(document_path):
    """The person's Escape ends the wait or answers the question; whether the program then reports itself free."""
    person.press(person.find("Kestrel") if state == "question" else main_window(person), "Escape")
    return bool(until(lambda: refusal(document_path) == "ok"))


app = application()
documents = Proxy(app.get_Documents(), "IRheaDocuments")
person = Person()

if state == "opening":
    # The model of the command line: the close comes as soon as a call finds it being opened.
    seen = False
    deadline = time.time() + WORK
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
    document_path = documents.Open(model)
    window = main_window(person)
    # The person acts once, and the client waits for the state the program reports. (A person who acted again
    # while the program had not yet taken the first keys would leave keys queued behind the state, and these would
    # change it after the client saw it: a click and an Escape queued behind a Delete end its wait.)
    person.click_middle()
    if state == "waiting":
        person.press(window, "Escape")  # the click's own pick, if it picked anything, is let go
        person.press(window, "Delete")
        print("waiting", until_refused(document_path, RUNNING))
    elif state == "question":
        # The question is a window of the program's own title, one more than its hidden ones; the command that asks
        # it holds the program meanwhile.
        before = len(boxes(person))
        person.press(window, "Control_L", "a")
        person.press(window, "Delete")
        print("question", bool(until(lambda: len(boxes(person)) > before and RUNNING in refusal(document_path))))

if road == "window":
    person.close(main_window(person))
    if state == "question":
        # The toolkit keeps the main window while its modal question is shown: the close changes nothing, and
        # the question stays with its model. The close is sent and taken by the program once an answer to a later
        # call shows it has come round its loop (the close, which came first, is handled by then).
        refusal(document_path)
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

print("ended", bool(until(lambda: not bus.name_has_owner(NAME), WORK)), flush=True)
