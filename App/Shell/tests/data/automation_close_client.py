#!/usr/bin/python3
# A client that closes the running program by one road in one state, and prints what it saw, one line per step.
#   automation_close_client.py ROAD-STATE MODEL
#   automation_close_client.py ROAD-working-KIND MODEL
#   automation_close_client.py ROAD-closing-KIND MODEL
# The states:
#   opening   the program opens MODEL from its command line: the close comes while a call finds it still being
#             opened (its meshing threads working, the status bar pumping events for them)
#   waiting   a person pressed Delete with nothing selected: the delete command waits for a pick
#   question  a person pressed Ctrl+A and Delete: the deletion's question ("Delete 90 instances? ...") waits for the
#             person's answer
#   working   a long task of the KIND works, held at its first step by the program's test hook
#             (KESTREL_HOLD_LONG_TASKS=KIND, which the test sets) until it is cancelled: a person's command typed
#             into the command pane and its dialog answered by keys (section, plan, elevation, takeoff, search,
#             collision, export), or the project tree's build of MODEL being opened (tree: from the command line,
#             then from a client's Open). The person first clicks the status bar's Cancel: the task ends, its dialog
#             is gone and the program is free and still runs; then the task is started again, and the road ends it
#   closing   as working, for a task that works under its dialog (section, plan, elevation), but the person closes
#             that dialog (WM_DELETE_WINDOW: its title bar's close, Alt+F4 on it) instead of the Cancel: its Cancel
# The roads:
#   window    the main window asked to close (WM_DELETE_WINDOW: its title bar's close, Alt+F4, the window manager's)
#   session   SIGTERM, with which a desktop session ends its programs
#   client    the client's Quit (refused while a person is asked something: it goes once the person has answered;
#             a command that only works is cancelled by it)
#   exit      the person's Ctrl+Q (Exit)
# Then whether the program let go of its name within the budget of work; the test waits for its exit status.
#   automation_close_client.py open MODEL
#     a client of its own that opens MODEL (its call waits while the open works) and ends when the call has
#     answered
import os
import signal
import subprocess
import sys
import time

import dbus

from automation_bus import LIMIT, NAME, STATE, WORK, Proxy, answer, application, bus, until
from automation_person import Person

if sys.argv[1] == "open":
    try:
        Proxy(Proxy(Proxy("/Kestrel/ClassObject/RheaApplication", "IClassFactory").CreateInstance(),
                    "IRheaApplication").get_Documents(), "IRheaDocuments").Open(sys.argv[2])
    except dbus.exceptions.DBusException:
        pass  # the program ended meanwhile
    sys.exit(0)

road, state, kind = (sys.argv[1].split("-") + [""])[:3]
model = sys.argv[2]

# The person's command as the program reports it to a client while it holds the program (from its start, before it
# reaches its wait or its question).
RUNNING = "the command \"_CmdDelete\" is still running"
OPENING = "is still being opened"
# A command whose long task works.
WORKING = "is still running (it is working)"

# The person's road to each long task: the command typed into the command pane, then the dialogs' keys, each
# dialog's by its title: a text typed, or keys pressed together. The same keys start the task again (a dialog keeps
# what it was given before: a name typed again is added to it, a type added again is the same type).
TASKS = {
    "section": ("_CmdViewSection", [("Add section", "S", ("Shift_L", "Tab"), ("Return",))]),
    "plan": ("_CmdViewPlan", [("Add plan", ("Shift_L", "Tab"), ("Return",))]),
    "elevation": ("_CmdViewElevation", [("Add Elevation", ("Shift_L", "Tab"), ("Return",))]),
    "takeoff": ("_CmdViewQuantity", [("Quantities", ("Shift_L", "Tab"), ("Return",))]),
    # Every field of the search by property set checked (as it comes first) and given ".*" (the regular expression
    # is on): each property of the model; Return is the page's OK.
    "search": ("_CmdViewSearch", [("Search", ("Tab",), ".*", ("Tab",), ("Tab",), ("Tab",), ".*", ("Tab",), ("Tab",),
                                   ("Tab",), ".*", ("Return",))]),
    # Walls against walls: each group's Add, the type typed into its chooser; then OK.
    "collision": ("_CmdCollisionDetection", [("Collision Detection", ("Tab",), ("Return",)),
                                             ("Select Type", "IfcWall", ("Shift_L", "Tab"), ("Return",)),
                                             ("Collision Detection", ("Tab",), ("Tab",), ("Return",)),
                                             ("Select Type", "IfcWall", ("Shift_L", "Tab"), ("Return",)),
                                             ("Collision Detection", ("Tab",), ("Tab",), ("Return",))]),
    # The file question's Return saves beside the model under the name it offers.
    "export": ("_CmdExportAsSTL", [("Save As", ("Return",))]),
}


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


def opening_refusal():
    """What a command sent to the model being opened answers."""
    try:
        return refusal(documents.Item(1, timeout=LIMIT))
    except dbus.exceptions.DBusException:
        return "no document yet"


def held(times):
    """Whether the program's output (KESTREL_TEST_PROGRAM_OUTPUT, given by the test) says that a task of the kind was
    held the number of times: the task is at work, and it is this one."""
    line = "The long task \"" + kind + "\" is held until it is cancelled."
    with open(os.environ["KESTREL_TEST_PROGRAM_OUTPUT"], errors="replace") as output:
        return output.read().count(line) >= times


def dialogs_shown():
    """The task's dialogs that are shown."""
    titles = {title for title, *keys in TASKS.get(kind, ("", []))[1]}
    return [w for w, name in person.windows() if name in titles and person.shown(w, 0)]


def start_task():
    """The person's command typed into the command pane, and its dialogs answered."""
    command, dialogs = TASKS[kind]
    person.command(main_window(person), command)
    shown = []  # the dialogs met, the newest last
    for title, *keys in dialogs:
        window = person.find(title)
        person.shown(window)
        # A dialog shown over this one (a chooser) has gone first, and the program has taken what came before.
        for above in shown[shown.index(window) + 1:] if window in shown else []:
            until(lambda: not person.shown(above, 0))
        if window not in shown:
            shown.append(window)
        person.settled(window)
        for key in keys:
            if isinstance(key, str):
                person.type(window, key)
            else:
                person.press(window, *key)


app = application()
documents = Proxy(app.get_Documents(), "IRheaDocuments")
person = Person()

if state in ("working", "closing"):
    stl = os.path.splitext(model)[0] + ".stl"
    # The task at work: held at its first step (the hold's line), the program reporting what holds it.
    if kind == "tree":
        print("working", bool(until(lambda: held(1) and OPENING in opening_refusal())))
    else:
        document_path = documents.Open(model)
        start_task()
        print("working", bool(until(lambda: held(1) and WORKING in refusal(document_path))))
    # The person's click on the status bar's Cancel ends the task: its dialogs are gone, the window answers, and the
    # program is free (a command sent answers; the open ended without a model) and still runs.
    if state == "closing":
        person.close(dialogs_shown()[0])
    else:
        person.cancel_work(main_window(person))
    if kind == "tree":
        ended = until(lambda: documents.get_Count() == 0 and "no document yet" == opening_refusal())
    else:
        ended = until(lambda: refusal(document_path) == "ok")
    print("cancelled", bool(ended) and not dialogs_shown() and person.settled(main_window(person))
          and bus.name_has_owner(NAME))
    if kind == "export":
        # Nothing was written: the export ended before its file.
        print("no file", not os.path.exists(stl))
    # The task again, at work: the road ends it.
    opener = None
    if kind == "tree":
        opener = subprocess.Popen([sys.executable, __file__, "open", model])
        print("working again", bool(until(lambda: held(2) and OPENING in opening_refusal())))
    else:
        start_task()
        print("working again", bool(until(lambda: held(2) and WORKING in refusal(document_path))))
elif state == "opening":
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
if state in ("working", "closing") and opener:
    opener.wait(WORK)
