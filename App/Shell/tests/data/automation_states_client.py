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
import os
import subprocess
import sys
import time

import dbus

from automation_bus import LIMIT, Proxy, answer, application, quit_and_wait, send_row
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
