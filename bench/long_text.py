#!/usr/bin/python3
# The automation client of bench/long_text, on the session bus (DBUS_SESSION_BUS_ADDRESS) of a running program that
# serves automation:
#   long_text.py FILE [NAMED_FILE] CHARACTERS
# opens FILE (an IFC4 model with a wall) in the program and sends a text of CHARACTERS characters, each the median
# of three calls:
#   bus_ms      to a member of an object that does not exist (what the bus and the program's reading of the call
#               cost by themselves);
#   refused_ms  as the wall's Name (an IfcLabel, at most 255 characters: refused);
#   written_ms  as the wall's Description (an IfcText, of any length: written);
#   read_ms     the Description read back;
# then, with NAMED_FILE (an IFC2X3 model, whose IfcLabel has no width, with a wall in the project tree), the wall's
# Name written (name_written_ms: the tree's item of the wall takes the new caption too) and read back
# (name_read_ms). It prints one JSON line: file, characters, the figures, and each write and read over bus_ms;
# then takes the writes back (undo) and ends the program.
import json
import statistics
import sys
import time

import dbus

from bench_bus import call, open_model

models, characters = sys.argv[1:-1], int(sys.argv[-1])
model = models[0]
app, document, instances = open_model("long_text.py", model)
text = "x" * characters


def wall_text(instances, model, name):
    walls = call(instances, "ISTEPInstances", "FindInstances", "sb", "IfcWall", True)
    if not walls:
        sys.exit("long_text.py: no wall in " + model)
    attributes = call(walls[0], "ISTEPInstance", "get_Attributes")
    return call(attributes, "ISTEPAttributes", "AttributeAsStr", "s", name)


def median_ms(work):
    times = []
    for _ in range(3):
        start = time.perf_counter()
        work()
        times.append((time.perf_counter() - start) * 1000.0)
    return statistics.median(times)


def refused(path, interface, method):
    try:
        call(path, interface, method, "s", text)
    except dbus.exceptions.DBusException:
        return
    sys.exit("long_text.py: %s.%s took the text" % (interface, method))


def written_and_read(attribute):
    """The medians of the text written to the attribute and read back; the text read must be the text written."""
    written = median_ms(lambda: call(attribute, "ISTEPAttributeStr", "put_Value", "s", text))
    read = []
    read_ms = median_ms(lambda: read.append(call(attribute, "ISTEPAttributeStr", "get_Value")))
    if read[-1] != text:
        sys.exit("long_text.py: %d characters read back, not the text written" % len(read[-1]))
    return written, read_ms


name = wall_text(instances, model, "Name")
description = wall_text(instances, model, "Description")
call(document, "IRheaDocument", "UndoMark")
bus_ms = median_ms(lambda: refused("/Kestrel/Object/none", "ISTEPAttributeStr", "put_Value"))
refused_ms = median_ms(lambda: refused(name, "ISTEPAttributeStr", "put_Value"))
written_ms, read_ms = written_and_read(description)
figures = {"file": model, "characters": characters, "bus_ms": round(bus_ms, 1), "refused_ms": round(refused_ms, 1),
           "written_ms": round(written_ms, 1), "read_ms": round(read_ms, 1),
           "written_over_bus": round(written_ms / bus_ms, 2), "refused_over_bus": round(refused_ms / bus_ms, 2),
           "read_over_bus": round(read_ms / bus_ms, 2)}
call(document, "IRheaDocument", "Undo")
if len(models) > 1:
    documents = call(app, "IRheaApplication", "get_Documents")
    named = call(documents, "IRheaDocuments", "Open", "s", models[1])
    step = call(named, "IRheaDocument", "get_STEPDocument")
    call(named, "IRheaDocument", "UndoMark")
    name_written_ms, name_read_ms = written_and_read(
        wall_text(call(step, "ISTEPDocument", "get_Instnaces"), models[1], "Name"))
    call(named, "IRheaDocument", "Undo")
    figures.update({"named_file": models[1], "name_written_ms": round(name_written_ms, 1),
                    "name_read_ms": round(name_read_ms, 1),
                    "name_written_over_bus": round(name_written_ms / bus_ms, 2),
                    "name_read_over_bus": round(name_read_ms / bus_ms, 2)})
print(json.dumps(figures))
sys.stdout.flush()
call(app, "IRheaApplication", "Quit")
