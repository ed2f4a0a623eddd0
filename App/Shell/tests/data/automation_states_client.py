#!/usr/bin/python3
# An automation client that meets the running program in one of its states, while a person (keys sent through the
# X server's test extension) or another client holds it, and prints what each call answers, one line per call.
#   automation_states_client.py ROW MODEL
#     opening   the program opens MODEL from its command line: commands and writes sent meanwhile are refused (or
#               run once the model is open), never nested in the open; then the quit
#     quitopening
#               the quit while the program opens MODEL from its command line
#     clientdialog
#               commands that would show a dialog, sent by a client, are refused at once naming the dialog; one that
#               would wait for a pick names the pick; nothing is left holding the program, and a command runs after
#     waiting   a person's command waits for a pick (Delete with nothing selected): every call of the members' table
#               (the calls that run, change or end a model, the quit) is refused; Escape ends the wait; then the quit
#     question  a person's command asks its question (Delete of a selected wall): the members' table is refused;
#               Escape answers the box; then the quit
#     print     a person's Print dialog (Ctrl+P) is open: the members' table is refused, the dialog stays; Escape
#               closes it; then the quit
#     filedialog
#               a person's File Open dialog (Ctrl+O) is open: the members' table is refused; Escape; then the quit
#     messagebox
#               a changed model, and the person's exit asks in a message box whether to save it: the members' table
#               is refused, a save is not; Escape answers the box; then the quit
#   automation_states_client.py send PATH COMMAND
#     sends the command to the document object PATH and prints how it ended
import os
import subprocess
import sys
import time

import dbus

from automation_bus import LIMIT, STATE, WORK, Proxy, answer, application, quit_and_wait, send_row, until, \
    until_answered
from automation_person import Person

row = sys.argv[1]
if row == "send":
    send_row()

model = sys.argv[2]


def sending(document_path, command):
    """A client of its own that sends the command; returned once the program refuses other commands meanwhile."""
    sender = subprocess.Popen([sys.executable, __file__, "send", document_path, command], stdout=subprocess.PIPE,
                              text=True)
    document = Proxy(document_path, "IRheaDocument")
    said = until_answered(lambda: answer(document.SendCommand, "_CmdRedraw"), lambda said: said != "ok")
    return sender, said if said != "ok" else "the command never ran"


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


def members(document_path, held):
    """Every call that would run, change or end a model, or end the program, while a person is asked something: each
    answer printed, the reason it was refused written HELD (the sentence after the colon)."""
    document = Proxy(document_path, "IRheaDocument")
    view_path = Proxy(document.get_Views(), "IRheaViews").Item(1)
    view = Proxy(view_path, "IRheaView3D")
    step = Proxy(document.get_STEPDocument(), "ISTEPDocument")
    instances = Proxy(step.get_Instnaces(), "ISTEPInstances")
    wall_path = instances.FindInstances("IfcWall", True)[0]
    wall = Proxy(wall_path, "ISTEPInstance")
    wall_id = dbus.Int32(wall.get_Id())
    name = Proxy(Proxy(wall.get_Attributes(), "ISTEPAttributes").AttributeAsStr("Name"), "ISTEPAttributeStr")
    table = (("SendCommand", document.SendCommand, "_CmdRedraw"), ("UndoMark", document.UndoMark),
             ("Undo", document.Undo), ("Redo", document.Redo), ("put_Value", name.put_Value, "Changed"),
             ("CreateInstance", instances.CreateInstance, "IfcWall"),
             ("DeleteInstance", instances.DeleteInstance, wall_path), ("Select", view.Select, wall_id),
             ("Vectorize", view.Vectorize, wall_id), ("Zoom", view.Zoom, wall_id),
             ("Open", documents.Open, model), ("Add", documents.Add), ("View.Close", view.Close),
             ("Document.Close", document.Close), ("Documents.Close", documents.Close), ("Quit", app.Quit))
    for member, call, *args in table:
        said = short(answer(call, *args), model)
        print(member, said.replace(held, "HELD"))
    print("count", documents.get_Count())


def escape_until_gone(person, window, title):
    """The person's Escape in the window; whether no window of the title is left within the state budget."""
    person.press(window, "Escape")
    return bool(until(lambda: not person.find(title, within=0)))


def delete_key(person, wall_id):
    """The person's Delete in the model's window, the selection made first by the client (None: nothing)."""
    person.click_middle()
    # The click taken before the client's selection, which it would otherwise replace.
    person.settled(person.find("Kestrel ", whole=False))
    view = Proxy(Proxy(document.get_Views(), "IRheaViews").Item(1), "IRheaView3D")
    # The click may have picked something: the selection is made anew (no ids: none).
    view.Select(dbus.Array([wall_id] if wall_id else [], signature="i"))
    person.press(person.find("Kestrel ", whole=False), "Delete")


app = application()
documents = Proxy(app.get_Documents(), "IRheaDocuments")

if row == "quitopening":
    # The model of the command line is being opened (or has just been opened on a fast machine).
    quit_and_wait(app)
    sys.exit(0)

if row == "opening":
    # Sent again and again from the start: refused while the model is being opened, never run inside the open.
    refusals = set()
    deadline = time.time() + WORK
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

document_path = documents.Open(model)
document = Proxy(document_path, "IRheaDocument")

HELD_BY_COMMAND = "the command \"_CmdDelete\" is still running (it waits for input or shows a dialog). Answer it, " \
    "cancel it or wait for its end first."


def window_held(title):
    return "the window \"" + title + "\" waits for a person's answer. Answer or close it first."


if row == "clientdialog":
    # Each answers at once: nobody would answer the dialog or pick the object.
    for command in ("_CmdIFCAddInstance", "_CmdViewSection", "_CmdViewPlan", "_CmdViewQuantity", "_CmdOption",
                    "_CmdZoom", "_CmdDelete"):
        print(command, answer(document.SendCommand, command))
    step = Proxy(document.get_STEPDocument(), "ISTEPDocument")
    instances = Proxy(step.get_Instnaces(), "ISTEPInstances")
    opening = Proxy(instances.FindInstances("IfcOpeningElement", True)[0], "ISTEPInstance")
    view = Proxy(Proxy(document.get_Views(), "IRheaViews").Item(1), "IRheaView3D")
    print("Select opening", answer(view.Select, dbus.Int32(opening.get_Id())))
    print("_CmdDelete", answer(document.SendCommand, "_CmdDelete"))
    print("after them", answer(document.SendCommand, "_CmdRedraw"))
    quit_and_wait(app)
    sys.exit(0)

if row in ("waiting", "question"):
    person = Person()
    step = Proxy(document.get_STEPDocument(), "ISTEPDocument")
    wall = Proxy(Proxy(step.get_Instnaces(), "ISTEPInstances").FindInstances("IfcWall", True)[0], "ISTEPInstance")
    # The person acts once, and the client waits for the program to report the person's command holding it (keys
    # pressed again while the first were not yet taken would stay queued behind that state and change it).
    delete_key(person, dbus.Int32(wall.get_Id()) if row == "question" else None)
    print("held", bool(until(lambda: HELD_BY_COMMAND in answer(document.SendCommand, "_CmdRedraw"))))
    members(document_path, HELD_BY_COMMAND)
    # The person's Escape ends the wait (or answers the box), and the program is free again.
    if row == "question":
        print("box gone", escape_until_gone(person, person.find("Kestrel"), "Delete"))
    else:
        person.press(person.find("Kestrel ", whole=False), "Escape")
    print("after Escape", until_answered(lambda: answer(document.SendCommand, "_CmdRedraw"), lambda said: said == "ok"))
    quit_and_wait(app)
    sys.exit(0)

def open_with_key(person, key, title):
    """The window a person's Ctrl+key opens over the main window once it is shown, or 0."""
    person.click_middle()
    person.press(person.find("Kestrel ", whole=False), "Control_L", key)
    return person.find(title, within=STATE)


if row == "print":
    person = Person()
    shown = open_with_key(person, "p", "Print")
    print("Print shown", shown != 0)
    members(document_path, window_held("Print"))
    print("Print still shown", person.find("Print", within=1) == shown)
    print("Print gone", escape_until_gone(person, shown, "Print"))
    quit_and_wait(app)
    sys.exit(0)

if row == "filedialog":
    person = Person()
    opened = open_with_key(person, "o", "Open")
    print("Open shown", opened != 0)
    # The dialog waits for the person: nothing runs inside it, nothing ends it.
    until(lambda: answer(document.SendCommand, "_CmdRedraw") != "ok")
    members(document_path, window_held("Open"))
    print("Open gone", escape_until_gone(person, opened, "Open"))
    quit_and_wait(app)
    sys.exit(0)

if row == "messagebox":
    # A changed model, and the person's exit (Ctrl+Q) asks whether to save it in a message box.
    writes(document_path)
    person = Person()
    # The box is titled as the program's own hidden windows are: it is the one more of them.
    before = {w for w, name in person.windows() if name == "Kestrel"}
    person.click_middle()
    person.press(person.find("Kestrel ", whole=False), "Control_L", "q")
    boxes = until(lambda: {w for w, name in person.windows() if name == "Kestrel"} - before) or set()
    print("box shown", len(boxes) > 0)
    members(document_path, window_held("Kestrel"))
    # A save changes no model: the person's question stays, and it no longer has changes to ask about.
    print("Save", answer(document.Save))
    # The box is only hidden once answered: the program tells when nobody is asked any more.
    for box in boxes:
        person.press(box, "Escape")
    print("after Escape", until_answered(lambda: answer(document.SendCommand, "_CmdRedraw"), lambda said: said == "ok"))
    quit_and_wait(app)
    sys.exit(0)

print("no such row", row)
sys.exit(1)
