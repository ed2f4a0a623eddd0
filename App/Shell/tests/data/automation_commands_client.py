#!/usr/bin/python3
# An automation client that sends every command of the command table to the program, with nobody at its window, and
# prints how each call ended, one line per command: "ok", "waits <what it would wait for>" (refused at once, naming
# the pick, the typed value or the dialog a person would have to give), "cancelled", or "fails <the error, its lines
# joined by " | ">". Each call has the budget of a call that answers at once (a call that waits for a person never
# answers and fails the row); the model is opened again whenever a command has closed it.
#   automation_commands_client.py commands-K-N MODEL
# The table is the program's own (App/res/Commands.xml), in N parts of about equal length, each sent by a row of its
# own to a program of its own (so that the rows run side by side); the row sends part K. MODEL is the model the
# commands run on.
import os
import re
import sys
import xml.etree.ElementTree as ElementTree

from automation_bus import Proxy, answer, application, quit_and_wait

table = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "res", "Commands.xml")
model = sys.argv[2]
commands = [command.get("Name") for command in ElementTree.parse(table).getroot().iter("Command")]
print("commands", len(commands))
part, parts = (int(n) for n in sys.argv[1].split("-")[1:])
commands = commands[(part - 1) * len(commands) // parts:part * len(commands) // parts]

app = application()
documents = Proxy(app.get_Documents(), "IRheaDocuments")
WAITS = re.compile(r"^E_FAIL The command \"[^\"]*\" is not run: it would wait for (.*), and no person answers a "
                   r"program's call\.")


ROOT = os.path.dirname(model)


def short(said):
    """The answer as a line of the table: ok, waits <what>, cancelled, or fails <its text>; the model's path
    written MODEL, its folder ROOT, the program's version VERSION."""
    if said == "ok":
        return "ok"
    waits = WAITS.match(said)
    if waits:
        line = "waits " + waits.group(1)
    elif " was cancelled (Escape, Cancel, " in said:
        line = "cancelled"
    else:
        line = "fails " + said
    line = line.replace(model, "MODEL").replace(ROOT, "ROOT")
    return re.sub(r"Kestrel \d+(\.\d+)*", "Kestrel VERSION", line)


for command in commands:
    if documents.get_Count() == 0:
        documents.Open(model)
    document = Proxy(documents.Open(model), "IRheaDocument")
    print(command, short(answer(document.SendCommand, command)), flush=True)
# Nothing was left holding the program: a command runs, and the program ends (what the commands changed saved first).
if documents.get_Count() == 0:
    documents.Open(model)
document = Proxy(documents.Open(model), "IRheaDocument")
print("after them", answer(document.SendCommand, "_CmdRedraw"))
answer(document.Save)
quit_and_wait(app)
