#!/usr/bin/python3
# An automation client of the running program on the session bus (DBUS_SESSION_BUS_ADDRESS).
#   automation_client.py calls   waits for the program's name, creates the application object through its class
#                                object and prints what it answers, by name, by DISPID and as errors
#   automation_client.py quit    asks a new application object to end the program
#   automation_client.py variables
#                                reads and writes system variables of every type through a new application object
#                                and prints each answer, errors with their messages; puts the values back
#   automation_client.py start   the same as calls, without waiting: the bus starts the program for the first
#                                call, CreateInstance on the class object's path (no StartServiceByName)
#   automation_client.py documents MODEL FOLDER
#                                drives the documents and views of the program, which opens MODEL from its
#                                command line; writes only below FOLDER; ends the program
#   automation_client.py closewaiting MODEL
#                                opens MODEL, sends it a command that would wait for input (refused at once),
#                                closes it, then ends the program
#   automation_client.py edits MODEL BLOBS FOLDER
#                                opens MODEL (duplex.ifc) and BLOBS (two blob textures), writes every scalar
#                                attribute kind with the client's undo marks, deletes a wall with openings and
#                                saves it validated below FOLDER; ends the program
#   automation_client.py prompts MODEL
#                                opens MODEL and drives its utility and editor, the points, prompt options and
#                                results, and enumerates an instance's attributes; ends the program
#   automation_client.py send PATH COMMAND
#                                sends the command to the document object PATH and prints how it ended
#   automation_client.py nowait MODEL FOLDER
#                                no call waits for a person: opens of what is no IFC model, the quit of a changed
#                                model, a command with a file question, commands refused while one waits, and
#                                the quit that cancels the waiting command and ends the program; every call has
#                                a time limit
#   automation_client.py quitdialog MODEL
#                                a command that would show its dialog is refused at once, no dialog holds the
#                                program, and the quit ends it
import os
import sys
import time

import dbus

from automation_bus import LIMIT, NAME, STATE, WORK, Proxy, bus, until

mode = sys.argv[1]

CLASS_OBJECT = "/Kestrel/ClassObject/RheaApplication"


def proxy(path, interface):
    return Proxy(path, interface)


def error_of(call, *args, **options):
    """The error name a call fails with and its message (its lines joined by " | "), or "ok"."""
    try:
        call(*args, **options)
        return "ok"
    except dbus.exceptions.DBusException as e:
        message = " | ".join(e.get_dbus_message().splitlines())
        return e.get_dbus_name().replace("Kestrel.Error.", "") + " " + message


if mode == "send":
    # Blocks while the command waits for input.
    print("send", error_of(proxy(sys.argv[2], "IRheaDocument").SendCommand, sys.argv[3], timeout=WORK))
    sys.exit(0)

# The time limit of a call that must not wait for anybody: a call that hangs fails the client.
PROMPT = LIMIT
if mode == "start":
    # A plain method call to the name nobody holds yet: the bus starts the program and hands it the call once it
    # holds the name (a proxy object would ask for the start itself).
    print("owned before", bus.name_has_owner(NAME))
    path = bus.call_blocking(NAME, CLASS_OBJECT, "Kestrel.IClassFactory", "CreateInstance", "", (), timeout=WORK)
else:
    print("name", bool(until(lambda: bus.name_has_owner(NAME))))
    path = Proxy(CLASS_OBJECT, "IClassFactory").CreateInstance()
app = Proxy(path, "IRheaApplication")
if mode == "quit":
    app.Quit()
    print("quit")
    sys.exit(0)


def wait_for_count(documents, count):
    until(lambda: documents.get_Count() == count)
    return documents.get_Count()


def end_program():
    app.Quit()
    print("ended", bool(until(lambda: not bus.name_has_owner(NAME), WORK)))



def shown(value):
    """A value as the bus gave it: numbers as such, arrays in brackets, texts quoted."""
    if isinstance(value, (dbus.Array, list)):
        return "[" + ", ".join(shown(v) for v in value) + "]"
    if isinstance(value, (dbus.Boolean, bool)):
        return str(bool(value))
    if isinstance(value, float):
        return repr(float(value))
    if isinstance(value, str):
        return '"%s"' % value
    return str(int(value))


def matrix_of(view):
    """The view's matrix, once its OpenGL has started with its first frame."""
    deadline = time.time() + STATE
    while True:
        try:
            return [float(x) for x in view.get_ViewMatrix()]
        except dbus.exceptions.DBusException as e:
            if "has not been drawn yet" not in e.get_dbus_message() or time.time() > deadline:
                raise
            time.sleep(0.2)


if mode == "variables":
    # (name, value to set or None to read only); after each write the variable is read again. dbus-python gives a
    # Python int as VT_I4, a float as VT_R8 and a str as VT_BSTR.
    cases = [
        ("UseAsComExeServer", None),
        ("MakeBackUpFile", "No"), ("MakeBackUpFile", "maybe"), ("MakeBackUpFile", dbus.Boolean(True)),
        ("MakeBackUpFileCount", 11), ("MakeBackUpFileCount", 0), ("MakeBackUpFileCount", 10),
        ("MakeBackUpFileCount", dbus.Int16(7)), ("MakeBackUpFileCount", "7"), ("MakeBackUpFileCount", 2.5),
        ("Language", None), ("Language", 1), ("Language", "x"), ("Language", 2), ("Language", 1.0),
        ("Language", "English"),
        ("ColorBackground", None), ("ColorBackground", "Red"), ("ColorBackground", "NoSuchColour"),
        ("ColorBackground", 0x00FF00), ("ColorBackground", 2.5), ("ColorBackground", "white"),
        ("DebugUnitTest_Real", None), ("DebugUnitTest_Real", 45.5), ("DebugUnitTest_Real", 360.0),
        ("DebugUnitTest_Real", 5), ("DebugUnitTest_Real", "5"),
        ("DebugUnitTest_Str", "Wand \u00e4"), ("DebugUnitTest_Str", 3),
        ("DebugUnitTest_FilePath", "/tmp/model.ifc"), ("DebugUnitTest_FilePath", 3.0),
        ("DebugUnitTest_FolderPath", "/tmp"),
        ("Font_PropertyWindow", None), ("Font_PropertyWindow", "Sans 12"),
        ("DebugUnitTest_Point2d", None), ("DebugUnitTest_Point2d", [3.5, -4.0]),
        ("DebugUnitTest_Point2d", [1.0, 2.0, 3.0]),
        ("DebugUnitTest_Point3d", None), ("DebugUnitTest_Point3d", [0.5, 0.0, -2.0]),
        ("DebugUnitTest_Point3d", [1.0, 2.0]), ("DebugUnitTest_Point3d", "1,2,3"),
        ("DebugUnitTest_Matrix2d", None), ("DebugUnitTest_Matrix2d", [0.0, -1.0, 5.0, 1.0, 0.0, 6.0, 0.0, 0.0, 1.0]),
        ("DebugUnitTest_Matrix2d", [1.0, 0.0, 0.0, 1.0]),
        ("Ucs", None), ("Ucs", [1.0, 0.0, 0.0, 100.0, 0.0, 1.0, 0.0, 200.0, 0.0, 0.0, 1.0, 300.0, 0.0, 0.0, 0.0, 1.0]),
        ("Ucs", [1.0] * 12), ("Ucs", [1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0]),
        ("NoSuchVariable", None), ("NoSuchVariable", 1),
    ]
    for name, value in cases:
        if value is not None:
            if isinstance(value, list):
                value = dbus.Array(value, signature="d")
            print(name, "set", shown(value), error_of(app.SetVariable, name, value))
        answer = []
        error = error_of(lambda: answer.append(shown(app.GetVariable(name))))
        print(name, "get", answer[0] if answer else error)
    print("exists", [bool(app.IsExistVariable(n)) for n in ("Ucs", "Font_PropertyWindow", "NoSuchVariable", "ucs")])
    sys.exit(0)

if mode == "documents":
    model, folder = sys.argv[2], sys.argv[3]
    documents = proxy(app.get_Documents(), "IRheaDocuments")
    # The program opens the model of its command line while the client already calls: closing it is refused
    # until the model is open, then it closes.
    refusals = set()
    deadline = time.time() + WORK
    # A busy machine may start the program's own open only after the client's first calls: the model is waited for.
    while documents.get_Count() == 0 and time.time() < deadline:
        time.sleep(0.1)
    while documents.get_Count() > 0 and time.time() < deadline:
        answer = error_of(documents.Close)
        if answer != "ok":
            refusals.add(answer.replace(model, "MODEL"))
        time.sleep(0.1)
    print("closed while opening", documents.get_Count(), refusals <= {
        'E_FAIL The model "MODEL" is still being opened: it cannot be closed yet.'})
    print("opened", documents.Open(model) == documents.Item(1))
    print("count", documents.get_Count())
    first_path = documents.Item(1)
    first = proxy(first_path, "IRheaDocument")
    print("item 1 path", first.get_Path() == model)
    print("active is item 1", app.get_ActiveDocument() == first_path)
    print("item 0", error_of(documents.Item, 0).split(" ")[0])
    print("item 2", error_of(documents.Item, 2).split(" ")[0])
    print("item text", error_of(documents.Item, "1").split(" ")[0])
    print("item 1.4", documents.Item(1.4) == first_path)
    # The documents' enumerator: the one model, then nothing (S_FALSE, 1); a clone goes on from where its source
    # stood, and a Reset of the source leaves the clone alone.
    enumerator = proxy(documents.get__NewEnum(), "IEnumVARIANT")
    items, hr = enumerator.Next(10)
    print("enum next", [str(p) for p in items] == [str(first_path)], hr)
    items, hr = enumerator.Next(1)
    print("enum after end", len(items), hr)
    enumerator.Reset()
    clone = proxy(enumerator.Clone(), "IEnumVARIANT")
    print("enum skip", enumerator.Skip(5), enumerator.Next(1)[1])
    print("enum clone", [str(p) for p in clone.Next(1)[0]] == [str(first_path)])
    missing = os.path.join(folder, "missing.ifc")
    print("open missing", error_of(documents.Open, missing))
    print("open again", documents.Open(model) == first_path)
    # The views: the model's 3D view with its matrix.
    views = proxy(first.get_Views(), "IRheaViews")
    print("views", views.get_Count())
    view_path = views.Item(1)
    print("views enum", [str(p) for p in proxy(views.get__NewEnum(), "IEnumVARIANT").Next(5)[0]] == [str(view_path)])
    view = proxy(view_path, "IRheaView3D")
    print("view class", proxy(view_path, "IDispatch").GetCoClassName())
    matrix = matrix_of(view)
    print("matrix", len(matrix))
    print("matrix 12", error_of(view.put_ViewMatrix, dbus.Array(matrix[:12], signature="d")))
    stretched = [1.0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]
    stretched[0] = 2.0
    print("matrix stretched", error_of(view.put_ViewMatrix, dbus.Array(stretched, signature="d")))
    print("matrix kept", [float(x) for x in view.get_ViewMatrix()] == matrix)
    view.put_ViewMatrix(dbus.Array(matrix, signature="d"))
    print("matrix back", [float(x) for x in view.get_ViewMatrix()] == matrix)
    # The document's own objects.
    print("utility", first.get_Utility() != "/", "editor", first.get_Editor() != "/")
    proxy(first.get_Utility(), "IUtility").Prompt("A line from the client.")
    # The model's STEP document, one twin for every request, and the type descriptions of its schema.
    step_path = first.get_STEPDocument()
    step = proxy(step_path, "ISTEPDocument")
    descs = proxy(step.get_TypeDescs(), "ISTEPTypeDescs")
    label = proxy(descs.FindTypeDesc("IFCLABEL"), "ISTEPTypeDesc")
    print("step", int(step.get_SCHEMA()), first.get_STEPDocument() == step_path, descs.get_Count() > 100,
          label.get_Name(), int(label.get_Type()), label.get_TypeString(), descs.FindTypeDesc("NoSuchType"))
    entities = proxy(step.get_Entities(), "ISTEPEntities")
    column = proxy(entities.FindEntity("IFCCOLUMN"), "ISTEPEntity")
    print("entities", entities.get_Count(), column.get_Name(), len(column.GetInheritanceTree()),
          bool(column.IsDerivedFrom("ifcroot")), bool(column.IsDerivedFrom("IfcSlab")))
    # The instances: found by entity, asked about themselves, one made and taken back by the client's undo mark.
    instances = proxy(step.get_Instnaces(), "ISTEPInstances")
    count = instances.get_Count()
    walls = instances.FindInstances("IfcWall", True)
    wall = proxy(walls[0], "ISTEPInstance")
    print("walls", len(walls) > 0, wall.get_entName(), int(wall.IsDerivedFrom("IFCROOT")),
          int(wall.HasAttribute("globalid")), instances.FindInstance(wall.get_Id()) == walls[0],
          instances.FindInstance(0))
    first.UndoMark()
    made = proxy(instances.CreateInstance("IfcWall"), "ISTEPInstance")
    print("created", made.get_entName(), instances.get_Count() - count)
    first.Undo()
    print("undone", instances.get_Count() - count)
    print("unknown entity", error_of(instances.CreateInstance, "IfcNoSuchThing").split(" ")[0])
    print("delete nothing", error_of(instances.DeleteInstance, "/").split(" ")[0])
    # An attribute of the wall written with the client's undo mark, and taken back by its undo.
    attributes = proxy(wall.get_Attributes(), "ISTEPAttributes")
    name = proxy(attributes.AttributeAsStr("name"), "ISTEPAttributeStr")
    before = name.get_Value()
    first.UndoMark()
    name.put_Value("Mur d'\u00e9t\u00e9")
    print("name put", name.get_Value() == "Mur d'\u00e9t\u00e9", "undone", end=" ")
    first.Undo()
    print(name.get_Value() == before)
    print("as int", error_of(attributes.AttributeAsInt, "GlobalId").split(" ")[0])
    print("unknown command", error_of(first.SendCommand, "_CmdNoSuchCommand"))
    # A file below a regular file cannot be written; the file stays as it was.
    blocker = os.path.join(folder, "blocker")
    with open(blocker, "w") as f:
        f.write("kept")
    # The failure names the file and, on the lines after, why.
    answer = error_of(first.SaveAs, os.path.join(blocker, "copy.ifc")).split(" | ")
    print("save below a file", answer[0], "why", any("Not a directory" in line for line in answer[1:]))
    print("blocker kept", open(blocker).read() == "kept")
    saved = os.path.join(folder, "copy.ifc")
    print("save as", error_of(first.SaveAs, saved), os.path.exists(saved))
    print("path now", first.get_Path() == saved)
    # A new model: no file to save to.
    added_path = documents.Add()
    added = proxy(added_path, "IRheaDocument")
    print("count after add", documents.get_Count())
    print("save new", error_of(added.Save))
    # An object a client made is bound to nothing.
    made = proxy(proxy("/Kestrel/ClassObject/RheaDocument", "IClassFactory").CreateInstance(), "IRheaDocument")
    print("client's document", error_of(made.get_Path))
    added.Close()
    print("count after close", wait_for_count(documents, 1))
    print("closed object", error_of(added.get_Path).split(" ")[0])
    documents.Close()
    print("count after close all", wait_for_count(documents, 0))
    end_program()
    sys.exit(0)

if mode == "edits":
    import os

    model, blobs, folder = sys.argv[2], sys.argv[3], sys.argv[4]
    documents = proxy(app.get_Documents(), "IRheaDocuments")
    document_path = documents.Open(model)
    document = proxy(document_path, "IRheaDocument")
    step = proxy(document.get_STEPDocument(), "ISTEPDocument")
    instances = proxy(step.get_Instnaces(), "ISTEPInstances")

    def attribute(id, name, kind):
        attributes = proxy(proxy(instances.FindInstance(id), "ISTEPInstance").get_Attributes(), "ISTEPAttributes")
        return proxy(getattr(attributes, "AttributeAs" + kind)(name), "ISTEPAttribute" + kind)

    def show(value):
        if isinstance(value, dbus.ObjectPath):
            return "/" if value == "/" else "#%d" % proxy(value, "ISTEPInstance").get_Id()
        if isinstance(value, (dbus.Byte, int)) and not isinstance(value, dbus.Boolean):
            return "%02x" % int(value) if isinstance(value, dbus.Byte) else str(value)
        if isinstance(value, dbus.Array):
            return "[" + " ".join(show(v) for v in value) + "]"
        if isinstance(value, dbus.Boolean):
            return str(bool(value))
        return str(value)

    def edit(label, read, *puts):
        """The value, each put as it reads back, and the value after one undo behind the client's mark."""
        line = [label, show(read())]
        document.UndoMark()
        for put in puts:
            answer = error_of(put)
            line.append(show(read()) if answer == "ok" else answer)
        document.Undo()
        line.append("undone " + show(read()))
        print(" ".join(line))

    # The scalar kinds of a real IFC2X3 model, each taken back by one undo behind the client's mark.
    exponent = attribute(19, "LengthExponent", "Int")
    edit("int", exponent.get_Value, lambda: exponent.put_Value(2), lambda: exponent.put_Value(-7))
    depth = attribute(59, "Depth", "Real")
    edit("real", depth.get_Value, lambda: depth.put_Value(3.25))
    precedence = attribute(6639, "ParameterTakesPrecedence", "Bool")
    edit("bool", precedence.get_Value, lambda: precedence.put_Value(True), lambda: precedence.put_Value(False))
    # Through Invoke a 4-byte 1 is coerced to VARIANT_TRUE first, as automation clients do.
    invoke = Proxy(precedence._interface.object_path, "IDispatch")
    value_id = invoke.GetIDsOfNames(["Value"])[0]
    edit("bool invoked 1", precedence.get_Value, lambda: invoke.Invoke(value_id, 4, [dbus.Int32(1)]))
    self_intersect = attribute(8453, "SelfIntersect", "Logical")
    edit("logical", self_intersect.get_Value, *[lambda v=v: self_intersect.put_Value(v) for v in (1, 3, 2, 0, 1)])
    composition = attribute(39, "CompositionType", "Enum")
    print("enums", show(composition.GetEnums()))
    edit("enum", composition.GetValues, lambda: composition.SetValue("partial"), lambda: composition.SetValue("XXX"))
    # A placement of one product: placed relative to another placement, then to none.
    placement = attribute(487, "PlacementRelTo", "Inst")
    print("accepts", proxy(placement.get_Entity(), "ISTEPEntity").get_Name(),
          "description unset", bool(attribute(39, "Description", "Str").get_IsNull()))
    edit("instance", placement.get_Value, lambda: placement.put_Value(instances.FindInstance(1917)),
         lambda: placement.put_Value("/"))
    relative = attribute(38, "PlacementRelTo", "Inst")
    edit("cycle", relative.get_Value, lambda: relative.put_Value(instances.FindInstance(487)))
    # The binary kind, on a model of its own; its instances are refused by the other model's attributes.
    blob_path = documents.Open(blobs)
    blob_instances = proxy(proxy(proxy(blob_path, "IRheaDocument").get_STEPDocument(), "ISTEPDocument").get_Instnaces(),
                           "ISTEPInstances")
    edit("foreign", placement.get_Value, lambda: placement.put_Value(blob_instances.FindInstance(3)))
    blob_attributes = [proxy(proxy(blob_instances.FindInstance(id), "ISTEPInstance").get_Attributes(),
                             "ISTEPAttributes") for id in (1, 2)]
    code, unset = [proxy(a.AttributeAsBinary("RasterCode"), "ISTEPAttributeBinary") for a in blob_attributes]
    print("binary unset", error_of(unset.get_Value))
    blob_document = proxy(blob_path, "IRheaDocument")
    document = blob_document
    edit("binary", code.get_Value, lambda: code.put_Value(dbus.Array([0x0B, 0xFE, 0x01], signature="y")),
         lambda: code.put_Value("0aff"))
    edit("binary set", unset.get_IsNull, lambda: unset.put_Value(dbus.Array([0x0A, 0xFF], signature="y")))

    # A wall with openings deleted behind the client's mark: the validated save refuses and leaves the file as it
    # was; the undo brings the wall back and the save passes.
    document = proxy(document_path, "IRheaDocument")
    app.SetVariable("ValidationAsWritingAIFCFile", True)
    target = os.path.join(folder, "validated.ifc")
    with open(target, "w") as f:
        f.write("kept")
    wall_path = instances.FindInstance(3797)
    wall = proxy(wall_path, "ISTEPInstance")
    count = instances.get_Count()
    document.UndoMark()
    print("delete wall", error_of(instances.DeleteInstance, wall_path), bool(wall.get_IsDeleted()),
          count - instances.get_Count())
    print("delete again", error_of(instances.DeleteInstance, wall_path))
    # The wall went as the program deletes: its openings, the relations left without it and the shape
    # representations that only the layer A-WALL-MBNI still named went along, so the validated save writes the model.
    deleted = os.path.join(folder, "deleted.ifc")
    print("save validated", error_of(document.SaveAs, deleted), open(deleted).read().startswith("ISO-10303-21;"))
    # A new wall has no GlobalId: the refusal names the file and, on the lines after, the new wall.
    made = proxy(instances.CreateInstance("IfcWall"), "ISTEPInstance")
    made_id = made.get_Id()
    answer = error_of(document.SaveAs, target).replace(target, "TARGET").split(" | ")
    print("save refused", answer[0], "why",
          any(line.startswith("#%d: Ifcwall attribute 'GlobalId'" % made_id) for line in answer[1:]),
          "kept", open(target).read() == "kept")
    document.Undo()
    print("undone", bool(wall.get_IsDeleted()), count - instances.get_Count())
    print("save after undo", error_of(document.SaveAs, target), open(target).read().startswith("ISO-10303-21;"))
    documents.Close()
    end_program()
    sys.exit(0)

if mode == "prompts":
    def made(coclass, interface):
        """A new object of the class through its class object: its path and an interface of it."""
        path = proxy("/Kestrel/ClassObject/" + coclass, "IClassFactory").CreateInstance()
        return path, proxy(path, interface)

    documents = proxy(app.get_Documents(), "IRheaDocuments")
    document = proxy(documents.Open(sys.argv[2]), "IRheaDocument")
    # The utility: one line in the command pane, the progress bar set and cleared.
    utility = proxy(document.get_Utility(), "IUtility")
    utility.Prompt("A line from the utility.")
    print("progress", error_of(utility.ProgressBarSetMessage, "Counting"), error_of(utility.ProgressBarSetPos, 3, 4),
          error_of(utility.ProgressBarSetPos, 1, 0), error_of(utility.ProgressBarClear))
    # The editor: a new result of 5 for every integer question; the other questions answer nothing.
    editor = proxy(document.get_Editor(), "IEditor")
    options_path, options = made("PromptIntegerOptions", "IPromptIntegerOptions")
    options.put_Message("How many?")
    options.put_UseDefaultValue(True)
    options.put_DefaultValue(9)
    options.put_Keywords(dbus.Array(["A"], signature="s"))
    options.put_Keywords(dbus.Array(["B"], signature="s"))
    print("options", options.get_Message(), bool(options.get_UseDefaultValue()), int(options.get_DefaultValue()),
          [str(k) for k in options.get_Keywords()])
    first, second = editor.GetInteger(options_path), editor.GetInteger("/")
    answers = [proxy(r, "IPromptIntegerResult") for r in (first, second)]
    print("integer", [int(a.get_Value()) for a in answers], [str(a.get_StringResult()) for a in answers],
          first != second, proxy(first, "IDispatch").GetCoClassName())
    print("others", editor.GetPoint("/"), editor.GetDouble("/"), editor.GetString("/"), editor.GetKeywords("/"),
          editor.GetEntity("/"))
    # Points, point options and results made by the client.
    point_path, point = made("GePoint3d", "IGePoint3d")
    print("point", float(point.get_x()), float(point.get_y()), float(point.get_z()), end=" ")
    point.put_x(1.5)
    point.put_z(-2.0)
    print(float(point.get_x()))
    _, point_options = made("PromptPointOptions", "IPromptPointOptions")
    point_options.put_BasePoint(point_path)
    base = proxy(point_options.get_BasePoint(), "IGePoint3d")
    print("base point", [float(base.get_x()), float(base.get_y()), float(base.get_z())],
          bool(point_options.get_UseBasePoint()))
    _, point_result = made("PromptPointResult", "IPromptPointResult")
    value = proxy(point_result.get_Value(), "IGePoint3d")
    print("point result", [float(value.get_x()), float(value.get_y()), float(value.get_z())])
    _, integer = made("PromptIntegerResult", "IPromptIntegerResult")
    print("new integer result", int(integer.get_Value()))
    _, flat = made("GePoint2d", "IGePoint2d")
    flat.put_y(0.25)
    print("point 2d", float(flat.get_x()), float(flat.get_y()))
    _, unbound = made("Utility", "IUtility")
    print("client's utility", error_of(unbound.Prompt, "x"))
    _, unbound_editor = made("Editor", "IEditor")
    print("client's editor", error_of(unbound_editor.GetInteger, "/"))
    # An instance's attributes walked by their enumerator: the objects Item(1) .. Item(Count) hand out.
    step = proxy(document.get_STEPDocument(), "ISTEPDocument")
    wall = proxy(proxy(step.get_Instnaces(), "ISTEPInstances").FindInstances("IfcWall", True)[0], "ISTEPInstance")
    attributes = proxy(wall.get_Attributes(), "ISTEPAttributes")
    count = attributes.get_Count()
    by_item = [str(attributes.Item(i)) for i in range(1, count + 1)]
    enumerator = proxy(attributes.get__NewEnum(), "IEnumVARIANT")
    items, hr = enumerator.Next(count + 5)
    print("attributes", count, [str(p) for p in items] == by_item, hr, len(set(by_item)))
    print("attribute classes", [str(proxy(p, "IDispatch").GetCoClassName()) for p in items])
    enumerator.Reset()
    print("attributes again", [str(p) for p in enumerator.Next(2)[0]] == by_item[:2])
    end_program()
    sys.exit(0)

if mode == "twomodels":
    # Two models open, the first active: the second's document and view objects act on the second only.
    first_model, second_model, folder = sys.argv[2:5]
    documents = proxy(app.get_Documents(), "IRheaDocuments")
    first_path = documents.Open(first_model)
    second_path = documents.Open(second_model)
    first, second = proxy(first_path, "IRheaDocument"), proxy(second_path, "IRheaDocument")
    print("count", documents.get_Count(), "items", [documents.Item(1), documents.Item(2)] == [first_path, second_path])
    print("paths", first.get_Path() == first_model, second.get_Path() == second_model)

    def instances_of(document):
        return proxy(proxy(document.get_STEPDocument(), "ISTEPDocument").get_Instnaces(), "ISTEPInstances")

    def view_of(document):
        views = proxy(document.get_Views(), "IRheaViews")
        return proxy(views.Item(1), "IRheaView3D")

    first_instances, second_instances = instances_of(first), instances_of(second)
    first_count, second_count = first_instances.get_Count(), second_instances.get_Count()

    def made():
        """The instances each model has gained."""
        return first_instances.get_Count() - first_count, second_instances.get_Count() - second_count

    # Views jump to their new matrix, so that the matrix read after a zoom is where it ends.
    app.SetVariable("DisplayAnimation", False)
    first_view, second_view = view_of(first), view_of(second)
    first_matrix, second_matrix = matrix_of(first_view), matrix_of(second_view)
    # A change of the first's own, which an undo run on the first would take back.
    first.UndoMark()
    first_instances.CreateInstance("IfcWall")
    first.Activate()
    print("first active", app.get_ActiveDocument() == first_path, "made", made())
    second.UndoMark()
    second_instances.CreateInstance("IfcWall")
    print("second made", made())
    first.Activate()
    second.Undo()
    print("second undone", made(), "active is second", app.get_ActiveDocument() == second_path)
    first.Activate()
    second.Redo()
    print("second redone", made())
    first.Activate()
    second.SendCommand("_CmdUndo")
    print("second's command", made())
    print("unknown command", error_of(second.SendCommand, "_CmdNoSuchCommand"))
    # The second's view: one wall of the second model selected by its id (an id that no instance has is passed
    # over) and deleted by the second's own command, which its undo takes back.
    wall_path = second_instances.FindInstances("IfcWall", True)[0]
    wall = proxy(wall_path, "ISTEPInstance")
    wall_id = int(wall.get_Id())
    first.Activate()
    second_view.Select(dbus.Array([wall_id, 99999999], signature="i"))
    first.Activate()
    second.SendCommand("_CmdDelete")
    print("deleted", bool(wall.get_IsDeleted()), "first unchanged", made()[0])
    second.Undo()
    print("undone", bool(wall.get_IsDeleted()))
    # Zoomed to the wall, then to the whole model again.
    empty = dbus.Struct(("VT_EMPTY",), signature="s")
    first.Activate()
    second_view.Zoom(empty)
    whole_matrix = matrix_of(second_view)
    first.Activate()
    second_view.Zoom(dbus.Int32(wall_id))
    print("zoomed", app.get_ActiveDocument() == second_path, matrix_of(second_view) != whole_matrix,
          "first's view kept", matrix_of(first_view) == first_matrix)
    second_view.Zoom(empty)
    print("zoom object", error_of(second_view.Zoom, wall_path), "zoom ids",
          error_of(second_view.Zoom, dbus.Array([wall_id, 99999999], signature="i")),
          "ids in variants", error_of(second_view.Zoom, dbus.Array([wall_id], signature="v")).split(" ")[0])
    print("select all", error_of(second_view.Select, empty), "select object", error_of(second_view.Select, wall_path))
    print("first's view kept", matrix_of(first_view) == first_matrix, "first unchanged", made()[0])
    # A changed model is never closed by a program: saved (the test's own copies), they close.
    first.Save()
    second.Save()
    documents.Close()
    print("count after close all", wait_for_count(documents, 0))
    end_program()
    sys.exit(0)

if mode == "closewaiting":
    documents = proxy(app.get_Documents(), "IRheaDocuments")
    document_path = documents.Open(sys.argv[2])
    print("count", documents.get_Count())
    # The command would wait for its point: refused at once, and nothing holds the document for its close.
    print("send", error_of(proxy(document_path, "IRheaDocument").SendCommand, "_CmdCreateFooting", timeout=PROMPT))
    print("close", error_of(proxy(document_path, "IRheaDocument").Close))
    print("count after close", wait_for_count(documents, 0))
    end_program()
    sys.exit(0)

if mode == "nowait":
    model, folder = sys.argv[2], sys.argv[3]
    documents = proxy(app.get_Documents(), "IRheaDocuments")
    # What is no IFC model: refused at once with the reason, no window, nobody asked.
    os.makedirs(os.path.join(folder, "models"))
    with open(os.path.join(folder, "notes.txt"), "w") as f:
        f.write("no model")
    with open(os.path.join(folder, "part.stp"), "w") as f:
        f.write("ISO-10303-21;")
    with open(os.path.join(folder, "binary.ifc"), "wb") as f:
        f.write(bytes(range(256)) * 16)
    for name in ("models", "notes.txt", "part.stp", "binary.ifc"):
        print("open", name, error_of(documents.Open, os.path.join(folder, name), timeout=PROMPT).replace(folder, "F"))
    print("count", documents.get_Count())
    print("item text", error_of(documents.Item, "abc"))
    print("item 3", error_of(documents.Item, 3))
    document_path = documents.Open(model)
    document = proxy(document_path, "IRheaDocument")
    # A changed model keeps the program running, named; once saved it lets it go.
    step = proxy(document.get_STEPDocument(), "ISTEPDocument")
    wall = proxy(proxy(step.get_Instnaces(), "ISTEPInstances").FindInstances("IfcWall", True)[0], "ISTEPInstance")
    proxy(proxy(wall.get_Attributes(), "ISTEPAttributes").AttributeAsStr("Name"), "ISTEPAttributeStr").put_Value("W")
    print("quit changed", error_of(app.Quit, timeout=PROMPT).replace(model, "MODEL"))
    print("file question", error_of(document.SendCommand, "_CmdExportAsSTL", timeout=PROMPT))
    print("save", error_of(document.Save))
    # A new model, changed, is named by its title; closed, it lets the program go.
    added = proxy(documents.Add(), "IRheaDocument")
    added_step = proxy(added.get_STEPDocument(), "ISTEPDocument")
    project = proxy(proxy(added_step.get_Instnaces(), "ISTEPInstances").FindInstances("IfcProject", True)[0],
                    "ISTEPInstance")
    added.UndoMark()
    proxy(proxy(project.get_Attributes(), "ISTEPAttributes").AttributeAsStr("Name"), "ISTEPAttributeStr").put_Value("P")
    print("quit new changed", error_of(app.Quit, timeout=PROMPT))
    # Undone back to the state it was made in, it closes (a changed model is never closed by a program).
    added.Undo()
    added.Close()
    # Commands that would wait for a pick, a dialog's answer or a typed value: each refused at once, and nothing is
    # left holding the program; the quit ends it.
    for command in ("_CmdZoom", "_CmdViewSection", "_CmdViewDiv"):
        print(command, error_of(document.SendCommand, command, timeout=PROMPT))
    print("undo mark", error_of(document.UndoMark, timeout=PROMPT))
    print("count", documents.get_Count())
    end_program()
    sys.exit(0)

if mode == "quitdialog":
    documents = proxy(app.get_Documents(), "IRheaDocuments")
    document = proxy(documents.Open(sys.argv[2]), "IRheaDocument")
    print("send", error_of(document.SendCommand, "_CmdViewSection", timeout=PROMPT))
    print("while no dialog shows", error_of(document.SendCommand, "_CmdRedraw", timeout=PROMPT))
    end_program()
    sys.exit(0)

disp = Proxy(path, "IDispatch")
print("coclass", disp.GetCoClassName())
print("server", bool(app.GetVariable("UseAsComExeServer")))
dispid = disp.GetIDsOfNames(["ISEXISTVARIABLE"])[0]
result, outs = disp.Invoke(dispid, 1, ["MakeBackUpFileCount"])
print("exists", bool(result))
try:
    app.SetVariable("MakeBackUpFileCount", dbus.Int32(11))
except dbus.exceptions.DBusException as e:
    print("refused", e.get_dbus_name())
try:
    app.GetVariable("NoSuchVariable")
except dbus.exceptions.DBusException as e:
    print("error", e.get_dbus_name(), "No variables were found with the specified name" in e.get_dbus_message())
print("errorinfo", disp.GetErrorInfo()[2])
if mode == "start":
    app.Quit()
    print("quit", bool(until(lambda: not bus.name_has_owner(NAME), WORK)))
