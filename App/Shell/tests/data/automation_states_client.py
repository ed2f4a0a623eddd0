#!/usr/bin/python3
# An automation client that meets the running program in one of its states, while a person (keys sent through the
# X server's test extension) or another client holds it, and prints what each call answers, one line per call.
#   automation_states_client.py ROW MODEL
#     opening   the program opens MODEL from its command line: commands and writes sent meanwhile are refused (or
#               run once the model is open), never nested in the open; then the quit
#     waiting   a second client's command waits for input: commands, writes and opens are refused; the second
#               client is killed and its command is cancelled, so that commands run again; then the quit
#     dialog    a second client's command shows its dialog: writes are refused; the document's close cancels the
#               command and closes its dialog, the document goes; then the quit
#     escape    Escape pressed in the dialogs of "Add section", "Add plan" and "Quantities": each command's call
#               answers the cancel; then the quit
#     filedialog
#               a person's File Open dialog (Ctrl+O) is open: commands are refused; the quit ends the dialog and
#               the program
#     quitopening
#               the quit while the program opens MODEL from its command line
#     messagebox
#               a changed model, and the person's exit asks in a message box whether to save it: commands and
#               writes are refused, the quit too while the model is changed; once saved, the quit ends the box and
#               the program
# Every call of the table has a limit of a minute; the end of the program is waited for and printed.
#   automation_states_client.py send PATH COMMAND
#     sends the command to the document object PATH and prints how it ended
import ctypes
import os
import subprocess
import sys
import time

import dbus

from automation_bus import LIMIT, Proxy, answer, application, quit_and_wait, send_row

row = sys.argv[1]
if row == "send":
    send_row()

model = sys.argv[2]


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

    def click_middle(self):
        """A click in the middle of the screen (the model's view), which gives the program the keys."""
        self.xtst.XTestFakeMotionEvent(self.display, 0, self.x.XDisplayWidth(self.display, 0) // 2,
                                       self.x.XDisplayHeight(self.display, 0) // 2, 0)
        self.xtst.XTestFakeButtonEvent(self.display, 1, 1, 0)
        self.xtst.XTestFakeButtonEvent(self.display, 1, 0, 0)
        self.x.XSync(self.display, 0)
        time.sleep(0.5)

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

    def find(self, title, whole=True, within=60):
        """The newest window of the title (or whose title holds it), once it is there; 0 after the seconds."""
        deadline = time.time() + within
        while time.time() < deadline:
            matching = [w for w, name in self.windows() if (name == title if whole else title in name)]
            if matching:
                return matching[-1]
            time.sleep(0.2)
        return 0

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


def sending(document_path, command):
    """A client of its own that sends the command; returned once the program refuses other commands meanwhile."""
    sender = subprocess.Popen([sys.executable, __file__, "send", document_path, command], stdout=subprocess.PIPE,
                              text=True)
    document = Proxy(document_path, "IRheaDocument")
    deadline = time.time() + 120
    while time.time() < deadline:
        said = answer(document.SendCommand, "_CmdRedraw")
        if said != "ok":
            return sender, said
        time.sleep(0.2)
    return sender, "the command never ran"


def writes(document_path):
    """A wall's name put and a new instance: both refused or both made."""
    step = Proxy(Proxy(document_path, "IRheaDocument").get_STEPDocument(), "ISTEPDocument")
    instances = Proxy(step.get_Instnaces(), "ISTEPInstances")
    wall = Proxy(instances.FindInstances("IfcWall", True)[0], "ISTEPInstance")
    name = Proxy(Proxy(wall.get_Attributes(), "ISTEPAttributes").AttributeAsStr("Name"), "ISTEPAttributeStr")
    print("put_Value", answer(name.put_Value, "Changed"))
    print("CreateInstance", answer(instances.CreateInstance, "IfcWall"))


def short(text, path):
    return text.replace(path, "MODEL")


app = application()
documents = Proxy(app.get_Documents(), "IRheaDocuments")

if row == "quitopening":
    # The model of the command line is being opened (or has just been opened on a fast machine).
    quit_and_wait(app)
    sys.exit(0)

if row == "opening":
    # Sent again and again from the start: refused while the model is being opened, never run inside the open.
    refusals = set()
    deadline = time.time() + 300
    said = "no document yet"
    while time.time() < deadline:
        try:
            said = answer(Proxy(documents.Item(1, timeout=LIMIT), "IRheaDocument").SendCommand, "_CmdRedraw")
        except dbus.exceptions.DBusException:
            said = "no document yet"
        if said == "ok":
            break
        if said != "no document yet":
            refusals.add(short(said, model))
        time.sleep(0.05)
    print("command after the open", said)
    # Whether the open was still going on when a command came depends on the machine: each that came was refused.
    print("refused while opening", refusals <= {
        "E_FAIL The command \"_CmdRedraw\" is not run: the model \"MODEL\" is still being opened. Wait for its end "
        "first."} or refusals)
    quit_and_wait(app)
    sys.exit(0)

document_path = documents.Open(model, timeout=300)
document = Proxy(document_path, "IRheaDocument")

if row == "waiting":
    sender, said = sending(document_path, "_CmdZoom")
    print("while waiting", said)
    writes(document_path)
    print("Open", short(answer(documents.Open, model), model))
    print("UndoMark", answer(document.UndoMark))
    # The client whose command waits leaves: its command is cancelled, and the others' commands run again.
    sender.kill()
    sender.wait()
    deadline = time.time() + LIMIT
    said = answer(document.SendCommand, "_CmdRedraw")
    while said != "ok" and time.time() < deadline:
        time.sleep(0.2)
        said = answer(document.SendCommand, "_CmdRedraw")
    print("after the sender left", said)
    quit_and_wait(app)
    sys.exit(0)

if row == "dialog":
    sender, said = sending(document_path, "_CmdIFCAddInstance")
    print("while the dialog shows", said)
    writes(document_path)
    # The close cancels the command and its dialog first; the document goes once the command has ended.
    print("Close", answer(document.Close))
    out, _ = sender.communicate(timeout=120)
    print(out.strip())
    deadline = time.time() + LIMIT
    while documents.get_Count() > 0 and time.time() < deadline:
        time.sleep(0.1)
    print("count after close", documents.get_Count())
    quit_and_wait(app)
    sys.exit(0)

if row == "escape":
    person = Person()
    for command, title in (("_CmdViewSection", "Add section"), ("_CmdViewPlan", "Add plan"),
                           ("_CmdViewQuantity", "Quantities")):
        sender, said = sending(document_path, command)
        window = person.find(title)
        print(title, "shown", window != 0)
        for _ in range(20):
            person.press(window, "Escape")
            try:
                out, _ = sender.communicate(timeout=5)
                break
            except subprocess.TimeoutExpired:
                pass  # the dialog had not taken the key yet
        print(out.strip())
    quit_and_wait(app)
    sys.exit(0)

if row == "filedialog":
    person = Person()
    opened = 0
    for _ in range(10):
        if opened:
            break
        person.click_middle()
        person.press(person.find("Kestrel ", whole=False), "Control_L", "o")
        opened = person.find("Open", within=5)
    print("Open shown", opened != 0)
    # The dialog waits for the person: nothing runs inside it.
    deadline = time.time() + 60
    said = answer(document.SendCommand, "_CmdRedraw")
    while said == "ok" and time.time() < deadline:
        time.sleep(0.2)
        said = answer(document.SendCommand, "_CmdRedraw")
    print("SendCommand", said)
    writes(document_path)
    quit_and_wait(app)
    sys.exit(0)

if row == "messagebox":
    # A changed model, and the person's exit (Ctrl+Q) asks whether to save it in a message box.
    writes(document_path)
    person = Person()
    # The box is titled as the program's own hidden windows are: it is the one more of them.
    before = len([w for w, name in person.windows() if name == "Kestrel"])
    for _ in range(10):
        person.click_middle()
        person.press(person.find("Kestrel ", whole=False), "Control_L", "q")
        deadline = time.time() + 5
        while len([w for w, name in person.windows() if name == "Kestrel"]) == before and time.time() < deadline:
            time.sleep(0.2)
        if time.time() < deadline:
            break
    deadline = time.time() + 60
    said = answer(document.SendCommand, "_CmdRedraw")
    while said == "ok" and time.time() < deadline:
        time.sleep(0.2)
        said = answer(document.SendCommand, "_CmdRedraw")
    print("SendCommand", said)
    instances = Proxy(Proxy(document.get_STEPDocument(), "ISTEPDocument").get_Instnaces(), "ISTEPInstances")
    wall = Proxy(instances.FindInstances("IfcWall", True)[0], "ISTEPInstance")
    name = Proxy(Proxy(wall.get_Attributes(), "ISTEPAttributes").AttributeAsStr("Name"), "ISTEPAttributeStr")
    print("put_Value", answer(name.put_Value, "Again"))
    print("quit with changes", short(answer(app.Quit), model))
    # Saved, the model lets the program go: the quit closes the box and ends the program.
    print("Save", answer(document.Save))
    quit_and_wait(app)
    sys.exit(0)

print("no such row", row)
sys.exit(1)
