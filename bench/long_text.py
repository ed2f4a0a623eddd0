#!/usr/bin/python3
# The automation client of bench/long_text, on the session bus (DBUS_SESSION_BUS_ADDRESS) of a running program that
# serves automation:
#   long_text.py FILE CHARACTERS
# opens FILE (an IFC4 model with a wall) in the program and sends a text of CHARACTERS characters, each the median
# of three calls:
#   bus_ms      to a member of an object that does not exist (what the bus and the program's reading of the call
#               cost by themselves);
#   refused_ms  as the wall's Name (an IfcLabel, at most 255 characters: refused);
#   written_ms  as the wall's Description (an IfcText, of any length: written);
#   read_ms     the Description read back;
# and prints one JSON line: file, characters, the four figures, written_over_bus and refused_over_bus; then takes
# the writes back (undo) and ends the program.
import json
import statistics
import sys
import time

import dbus

from bench_bus import call, open_model

model, characters = sys.argv[1], int(sys.argv[2])
app, document, instances = open_model("long_text.py", model)
walls = call(instances, "ISTEPInstances", "FindInstances", "sb", "IfcWall", True)
if not walls:
    sys.exit("long_text.py: no wall in " + model)
attributes = call(walls[0], "ISTEPInstance", "get_Attributes")
name = call(attributes, "ISTEPAttributes", "AttributeAsStr", "s", "Name")
description = call(attributes, "ISTEPAttributes", "AttributeAsStr", "s", "Description")
text = "x" * characters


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


call(document, "IRheaDocument", "UndoMark")
bus_ms = median_ms(lambda: refused("/Kestrel/Object/none", "ISTEPAttributeStr", "put_Value"))
refused_ms = median_ms(lambda: refused(name, "ISTEPAttributeStr", "put_Value"))
written_ms = median_ms(lambda: call(description, "ISTEPAttributeStr", "put_Value", "s", text))
read = []
read_ms = median_ms(lambda: read.append(call(description, "ISTEPAttributeStr", "get_Value")))
if len(read[-1]) != characters:
    sys.exit("long_text.py: %d characters read back" % len(read[-1]))
print(json.dumps({"file": model, "characters": characters, "bus_ms": round(bus_ms, 1),
                  "refused_ms": round(refused_ms, 1), "written_ms": round(written_ms, 1),
                  "read_ms": round(read_ms, 1), "written_over_bus": round(written_ms / bus_ms, 2),
                  "refused_over_bus": round(refused_ms / bus_ms, 2)}))
sys.stdout.flush()
call(document, "IRheaDocument", "Undo")
call(app, "IRheaApplication", "Quit")
