#!/usr/bin/python3
# An automation client of the running program on the session bus (DBUS_SESSION_BUS_ADDRESS) that reads and writes
# the SELECT and aggregate attributes of a model and lists the attributes of a wall.
#   automation_attributes_client.py MODEL WALLS
#       opens MODEL (the select and aggregate fixture) and WALLS (a model with walls) in the program, prints what
#       the attribute objects answer, one line per step, then ends the program
import sys

import dbus

from automation_bus import Proxy, application, quit_program


def error_of(call, *args):
    """The error name a call fails with, its message after it, or "ok"."""
    try:
        call(*args)
        return "ok"
    except dbus.exceptions.DBusException as e:
        return e.get_dbus_name().replace("Kestrel.Error.", "") + " " + e.get_dbus_message()


def code_of(call, *args):
    return error_of(call, *args).split(" ")[0]


def plain(value):
    """A bus value as plain Python values: numbers, texts, lists; object paths as texts."""
    if isinstance(value, (dbus.Array, list, dbus.Struct, tuple)):
        return [plain(v) for v in value]
    if isinstance(value, dbus.Boolean):
        return bool(value)
    if isinstance(value, (dbus.Int16, dbus.Int32, dbus.Int64, dbus.Byte, dbus.UInt32)):
        return int(value)
    if isinstance(value, dbus.Double):
        return float(value)
    return str(value)


app = application()
documents = Proxy(app.get_Documents(), "IRheaDocuments")
document = Proxy(documents.Open(sys.argv[1]), "IRheaDocument")
instances = Proxy(Proxy(document.get_STEPDocument(), "ISTEPDocument").get_Instnaces(), "ISTEPInstances")


def instance(step_id):
    return instances.FindInstance(step_id)


def attribute(step_id, name, kind):
    attributes = Proxy(Proxy(instance(step_id), "ISTEPInstance").get_Attributes(), "ISTEPAttributes")
    return Proxy(getattr(attributes, "AttributeAs" + kind)(name), "ISTEPAttribute" + kind)


def ids(paths):
    return [int(Proxy(p, "ISTEPInstance").get_Id()) if str(p) != "/" else 0 for p in paths]


# ---- SELECT
label = attribute(1, "NominalValue", "Select")
print("select", label.get_CurrentSelectTypeString(), int(label.get_CurrentSelectType()), plain(label.GetValueAsStr()),
      plain(label.GetValueAsEnum()))
rows = plain(label.get_CanBe())
print("canbe", len(rows) > 20, all(len(r) == 2 for r in rows), [r[1] for r in rows if r[0].lower() == "ifclabel"])
material = attribute(5, "RelatingMaterial", "Select")
print("reference", "[" + str(material.get_CurrentSelectTypeString()) + "]", int(material.get_CurrentSelectType()),
      material.GetValueAsInst() == instance(3))
label.SetValueAsBool("IFCBOOLEAN", True)
first = plain(label.GetValueAsBool())
label.SetValueAsBool("IFCBOOLEAN", False)
print("bool", first, plain(label.GetValueAsBool()))
label.SetValueAsLogical("IFCLOGICAL", 7)
print("logical 7", plain(label.GetValueAsLogical()))
print("unset logical", plain(attribute(2, "NominalValue", "Select").GetValueAsLogical()))
label.SetValueAsStr("IFCLABEL", "Mur d'\u00e9t\u00e9 (a)")
print("str", plain(label.GetValueAsStr()) == ["IFCLABEL", "Mur d'\u00e9t\u00e9 (a)"])
print("inst aggrs with a text", code_of(label.SetValueAsInstAggrs, dbus.Array([instance(22), "#23"], signature="v")),
      plain(label.GetValueAsStr())[1] == "Mur d'\u00e9t\u00e9 (a)")
angle = attribute(6, "NominalValue", "Select")
print("int aggrs of shorts", code_of(angle.SetValueAsIntAggrs, "IFCCOMPOUNDPLANEANGLEMEASURE",
                                     dbus.Array([1, 2, 3], signature="n")), plain(angle.GetValueAsIntAggrs()))
angle.SetValueAsIntAggrs("IFCCOMPOUNDPLANEANGLEMEASURE", dbus.Array([1, 2, 3, 4], signature="i"))
complex_number = attribute(7, "NominalValue", "Select")
complex_number.SetValueAsRealAggrs("IFCCOMPLEXNUMBER", dbus.Array([-0.5, 4.0], signature="d"))
print("typed lists", plain(angle.GetValueAsIntAggrs()), plain(complex_number.GetValueAsRealAggrs()))
print("binary", code_of(label.SetValueAsBinary, "IFCLABEL", dbus.Array(b"\x0a\xff", signature="y")),
      code_of(label.SetValueAsBinary, "IFCLABEL", "0aff"))

# ---- aggregates
coordinates = attribute(10, "Coordinates", "Aggregate")
before = plain(coordinates.get_values())
document.UndoMark()
coordinates.put_values(dbus.Array([3.5, -1.0, 0.0], signature="d"))
after = plain(coordinates.get_values())
document.Undo()
print("reals", before, after, plain(coordinates.get_values()))
related = attribute(21, "RelatedObjects", "Aggregate")
related.put_values(dbus.Array([instance(23), instance(4)], signature="v"))
print("instances", ids(related.get_values()))
print("with a text", code_of(related.put_values, dbus.Array([instance(22), "#23"], signature="v")),
      ids(related.get_values()))
points = attribute(20, "Points", "Aggregate")
points.DeleteByIndices(dbus.Array([2, 0], signature="i"))
print("delete 2 0", ids(points.get_values()))
points.DeleteByIndices(dbus.Array([1, 1], signature="i"))
print("delete 1 1", ids(points.get_values()))
print("delete 7", code_of(points.DeleteByIndices, dbus.Array([7], signature="i")),
      code_of(points.DeleteByIndices, dbus.Array([0], signature="n")), ids(points.get_values()))
single = attribute(5, "RelatedObjects", "Aggregate")
print("last refused", error_of(single.DeleteByIndex, 0), len(single.get_values()))
print("not an array", code_of(coordinates.put_values, dbus.Double(1.0)),
      code_of(coordinates.put_values, dbus.Array([1], signature="n")), plain(coordinates.get_values()))
list_values = attribute(30, "ListValues", "Aggregate")
print("select rows", plain(list_values.get_values()))
list_values.put_values(dbus.Array([dbus.Array(["IFCLABEL", "A"], signature="v"),
                                   dbus.Array(["IFCINTEGER", dbus.Int32(5)], signature="v")], signature="av"))
print("select rows put", plain(list_values.get_values()))
print("select row refused",
      code_of(list_values.put_values, dbus.Array([dbus.Array(["IFCNOSUCHTYPE", "x"], signature="v")], signature="av")),
      plain(list_values.get_values()))
pixels = attribute(31, "Pixel", "Aggregate")
print("binaries", plain(pixels.get_values()))
pixels.put_values(dbus.Array([dbus.Array(b"\x01", signature="y"), dbus.Array(b"\x02\x03", signature="y"),
                              dbus.Array(b"\x01\x02\x03\x04\x05", signature="y")], signature="v"))
print("binaries put", plain(pixels.get_values()))

# ---- another model: its instances are refused, then the attributes of a wall
walls_document = Proxy(documents.Open(sys.argv[2]), "IRheaDocument")
walls_instances = Proxy(Proxy(walls_document.get_STEPDocument(), "ISTEPDocument").get_Instnaces(), "ISTEPInstances")
wall_path = walls_instances.FindInstances("IfcWall", True)[0]
print("foreign instance", code_of(related.put_values, dbus.Array([wall_path], signature="v")),
      code_of(material.SetValueAsInst, wall_path), ids(related.get_values()))
wall_attributes = Proxy(Proxy(wall_path, "ISTEPInstance").get_Attributes(), "ISTEPAttributes")
count = wall_attributes.get_Count()
items = [wall_attributes.Item(i) for i in range(1, count + 1)]
print("wall", count, [str(Proxy(p, "I" + Proxy(p, "IDispatch").GetCoClassName()).get_Name()) for p in items])
print("item 1", Proxy(items[0], "IDispatch").GetCoClassName(), code_of(wall_attributes.Item, 9))
print("globalid", wall_attributes.Attribute("globalid") == items[0])
print("as int", error_of(wall_attributes.AttributeAsInt, "GlobalId").replace("\r\n", " "))
print("as real", error_of(wall_attributes.AttributeAsReal, "Height").replace("\r\n", " "))
enumerator = Proxy(wall_attributes.get__NewEnum(), "IEnumVARIANT")
walked, hr = enumerator.Next(20)
print("enum", [str(p) for p in walked] == [str(p) for p in items], int(hr))

# ---- values the schema forbids, written into the walls model: each refused, the model as it was
def walls_attribute(step_id, name, kind):
    attributes = Proxy(Proxy(walls_instances.FindInstance(step_id), "ISTEPInstance").get_Attributes(),
                       "ISTEPAttributes")
    return Proxy(getattr(attributes, "AttributeAs" + kind)(name), "ISTEPAttribute" + kind)


related_objects = walls_attribute(38331, "RelatedObjects", "Aggregate")
storey = walls_instances.FindInstance(39)
print("set twice", code_of(related_objects.put_values, dbus.Array([storey, storey], signature="v")),
      ids(related_objects.get_values()))
depth = walls_attribute(59, "Depth", "Real")
print("depth", code_of(depth.put_Value, 0.0), code_of(depth.put_Value, -1.0), float(depth.get_Value()))
dimension = walls_attribute(27, "CoordinateSpaceDimension", "Int")
print("dimension", code_of(dimension.put_Value, 0), int(dimension.get_Value()))
guid = walls_attribute(39, "GlobalId", "Str")
print("globalid taken", error_of(guid.put_Value, walls_attribute(43, "GlobalId", "Str").get_Value()),
      str(guid.get_Value()))

# A changed model is never closed by a program: saved (the test's own copy), it closes.
document.Save()
documents.Close()
quit_program(app)
