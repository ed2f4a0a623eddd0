#!/usr/bin/python3
# An automation client of the running program on the session bus (DBUS_SESSION_BUS_ADDRESS) that writes values a
# model cannot hold and names, saves an edited model and a new one, and times the puts of a wall's name.
#   automation_values_client.py MODEL FOLDER
#       opens MODEL (the duplex house) in the program, prints what the program answers, one line per step, saves
#       into FOLDER ("edited.ifc", "new model.ifc"), writes the milliseconds of each name put into
#       FOLDER/name_puts.txt, then ends the program
import os
import sys
import time

import dbus

from automation_bus import Proxy, application, quit_program


def error_of(call, *args):
    """The error name a call fails with and its message, or "ok"."""
    try:
        call(*args)
        return "ok"
    except dbus.exceptions.DBusException as e:
        return e.get_dbus_name().replace("Kestrel.Error.", "") + " " + " | ".join(e.get_dbus_message().splitlines())


model, folder = sys.argv[1], sys.argv[2]
app = application()
documents = Proxy(app.get_Documents(), "IRheaDocuments")
document = Proxy(documents.Open(model), "IRheaDocument")
instances = Proxy(Proxy(document.get_STEPDocument(), "ISTEPDocument").get_Instnaces(), "ISTEPInstances")


def attributes_of(path):
    return Proxy(Proxy(path, "ISTEPInstance").get_Attributes(), "ISTEPAttributes")


def attribute(path, name, kind):
    return Proxy(getattr(attributes_of(path), "AttributeAs" + kind)(name), "ISTEPAttribute" + kind)


# ---- a real that is no number, or an infinite one: refused, the value kept
depth = attribute(instances.FindInstance(59), "Depth", "Real")
before = float(depth.get_Value())
for value in (float("nan"), float("inf"), float("-inf")):
    print("depth", value, error_of(depth.put_Value, value), float(depth.get_Value()) == before)
point = instances.FindInstances("IfcCartesianPoint", False)[0]
coordinates = attribute(point, "Coordinates", "Aggregate")
kept = [float(v) for v in coordinates.get_values()]
print("coordinates", error_of(coordinates.put_values, dbus.Array([1.0, float("nan"), 2.0], signature="d")),
      [float(v) for v in coordinates.get_values()] == kept)

# ---- abstract entity types are not created; a concrete one is
count = int(instances.get_Count())
for entity in ("IfcRoot", "IFCPRODUCT", "IfcBuildingElement"):
    print("create", entity, error_of(instances.CreateInstance, entity))
print("count kept", int(instances.get_Count()) == count)
document.UndoMark()
proxy_path = instances.CreateInstance("IfcBuildingElementProxy")
print("concrete", Proxy(proxy_path, "ISTEPInstance").get_entName(), int(instances.get_Count()) - count)
document.Undo()
print("undone", int(instances.get_Count()) == count)

# ---- an attribute of a deleted instance is not written; after the undo it is
wall = instances.FindInstance(3797)
wall_name = attribute(wall, "Name", "Str")
name = str(wall_name.get_Value())
document.UndoMark()
instances.DeleteInstance(wall)
print("deleted put", error_of(wall_name.put_Value, "Gone").replace("#3797 ", "#ID "),
      str(wall_name.get_Value()) == name)
document.Undo()
print("restored put", error_of(wall_name.put_Value, "Back"), str(wall_name.get_Value()))
wall_name.put_Value(name)

# ---- a wall's name put over and over: the milliseconds of each, for the record
times = []
for i in range(41):
    start = time.perf_counter()
    wall_name.put_Value("%s %d" % (name, i))
    times.append((time.perf_counter() - start) * 1000.0)
wall_name.put_Value(name)
with open(os.path.join(folder, "name_puts.txt"), "w") as f:
    f.write(" ".join("%.2f" % t for t in times[1:]) + "\n")
print("names put", len(times), str(wall_name.get_Value()) == name)

# ---- saved files name themselves and hold every value written
edited = os.path.join(folder, "edited.ifc")
depth.put_Value(before * 2)
print("save edited", error_of(document.SaveAs, edited))
added = Proxy(documents.Add(), "IRheaDocument")
new_model = os.path.join(folder, "new model.ifc")
print("save new", error_of(added.SaveAs, new_model))
documents.Close()
quit_program(app)
