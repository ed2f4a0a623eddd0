#!/usr/bin/python3
# An automation client that follows a model's life over the bus (open, changed, closed, saved while it opens, the
# quit while it opens) and prints what each call answers, one line per call.
#   automation_life_client.py ROW MODEL
#     closechanged  a changed model: the document's Close, its 3D view's Close and the collection's Close are
#                   refused naming it; undone back to the saved state, it closes
#     closedobject  a command that needs its menu's window is refused at once; a document closed while another
#                   client's command waits in it leaves the collection at once, and each of its objects' calls is
#                   refused with a sentence (or, once the document has gone, answers that the object is gone);
#                   nothing is written for it
#     saveopening   the program opens MODEL from its command line: Save and SaveAs sent meanwhile are refused as
#                   other calls are while a model opens, and no copy of the file is made for them; once open, the
#                   model saves
#     quitopening   the program opens MODEL from its command line: the quit while it opens
# Every call has a budget (automation_bus.py); the end of the program is waited for and printed.
import glob
import os
import subprocess
import sys
import time

import dbus

from automation_bus import LIMIT, WORK, Proxy, answer, application, quit_and_wait, send_row, until

row = sys.argv[1]
if row == "send":
    send_row()

model = sys.argv[2]


def short(text):
    return text.replace(model, "MODEL")


def wall_name(document_path):
    step = Proxy(Proxy(document_path, "IRheaDocument").get_STEPDocument(), "ISTEPDocument")
    wall = Proxy(Proxy(step.get_Instnaces(), "ISTEPInstances").FindInstances("IfcWall", True)[0], "ISTEPInstance")
    return Proxy(Proxy(wall.get_Attributes(), "ISTEPAttributes").AttributeAsStr("Name"), "ISTEPAttributeStr")


def backups():
    return sorted(glob.glob(glob.escape(model) + ".*~"))


app = application()
documents = Proxy(app.get_Documents(), "IRheaDocuments")

if row == "quitopening":
    # The model of the command line is being opened: the quit comes as soon as its document is there.
    until(lambda: documents.get_Count() != 0, WORK)
    quit_and_wait(app)
    sys.exit(0)

if row == "saveopening":
    # Sent again and again from the start: refused while the model is being opened, and no copy of the file is
    # made for a refused save; once the model is open, the save goes through.
    refusals = set()
    copies = False

    def refused_without_copy(said):
        global copies
        refusals.add(short(said))
        copies = copies or bool(backups()) or os.path.exists(model + ".copy.ifc")

    deadline = time.time() + WORK
    said = "no document yet"
    while time.time() < deadline:
        try:
            document = Proxy(documents.Item(1, timeout=LIMIT), "IRheaDocument")
            said = answer(document.Save)
            if said != "ok":
                refused_without_copy(said)
                saved_as = answer(document.SaveAs, model + ".copy.ifc")
                if saved_as == "ok":
                    # The open ended between the two calls: the model is saved (as the copy, which is its file now).
                    said = "ok"
                else:
                    refused_without_copy(saved_as)
        except dbus.exceptions.DBusException:
            said = "no document yet"
        if said == "ok":
            break
        time.sleep(0.02)
    print("saved after the open", said)
    why = "The model \"MODEL\" is not saved: the model \"MODEL\" is still being opened. Wait for its end first."
    refused = {"E_FAIL The model could not be saved to \"MODEL\". | " + why,
               "E_FAIL The model could not be saved to \"MODEL.copy.ifc\". | " + why}
    # Whether the open was still going on when a save came depends on the machine: each that came was refused.
    print("refused while opening", refusals <= refused or refusals)
    print("no copy for a refused save", not copies)
    quit_and_wait(app)
    sys.exit(0)

document_path = documents.Open(model)
document = Proxy(document_path, "IRheaDocument")

if row == "closechanged":
    print("put_Value", answer(wall_name(document_path).put_Value, "Changed"))
    print("Close", short(answer(document.Close)))
    view = Proxy(Proxy(document.get_Views(), "IRheaViews").Item(1), "IRheaView3D")
    print("view Close", short(answer(view.Close)))
    print("Documents.Close", short(answer(documents.Close)))
    print("count", documents.get_Count())
    print("Undo", answer(document.Undo))
    print("Close after the undo", answer(document.Close))
    print("count after close", documents.get_Count())
    quit_and_wait(app)
    sys.exit(0)

if row == "closedobject":
    print("expand", answer(document.SendCommand, "_CmdPropertyGridNodesExpand"))
    # A command that would wait for a pick is refused at once: nothing holds the document when it is closed.
    print("zoom", answer(document.SendCommand, "_CmdZoom"))
    views = Proxy(document.get_Views(), "IRheaViews")
    view = Proxy(views.Item(1), "IRheaView3D")
    utility = Proxy(document.get_Utility(), "IUtility")
    print("Close", answer(document.Close))
    # Gone from the collection at once, though its window may still wait for the command to end.
    print("count after close", documents.get_Count())
    closed = "E_FAIL The model \"MODEL\" has been closed: its automation objects answer no more calls."
    gone = "ObjectGone The object no longer exists: its owner has destroyed it."
    saved_as = os.path.join(os.path.dirname(model), "closed.ifc")
    for name, call, args in (("Save", document.Save, ()), ("SaveAs", document.SaveAs, (saved_as,)),
                             ("get_Path", document.get_Path, ()), ("SendCommand", document.SendCommand, ("_CmdRedraw",)),
                             ("Undo", document.Undo, ()), ("Close", document.Close, ()),
                             ("get_Views", document.get_Views, ()), ("Views.get_Count", views.get_Count, ()),
                             ("view Redraw", view.Redraw, ()), ("get_Editor", document.get_Editor, ()),
                             ("Utility.Prompt", utility.Prompt, ("hello",))):
        said = short(answer(call, *args))
        print(name, "refused" if said in (closed, gone) else said)
    print("nothing written", not os.path.exists(saved_as) and not backups())
    quit_and_wait(app)
    sys.exit(0)

print("no such row", row)
sys.exit(1)
