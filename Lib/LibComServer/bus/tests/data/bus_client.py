#!/usr/bin/python3
# An automation client on the session bus (DBUS_SESSION_BUS_ADDRESS): creates the application object through its
# class object and prints, one line each, what it sees: introspection, members by name and by Invoke, the value
# table both ways, errors with their names, messages and GetErrorInfo, and ObjectGone.
import dbus

NAME = "Kestrel.Automation"
INTROSPECTABLE = "org.freedesktop.DBus.Introspectable"
bus = dbus.SessionBus()


def obj(path):
    return bus.get_object(NAME, path)


def show(value):
    """A value with its D-Bus type, nested values included."""
    if isinstance(value, (dbus.Array, dbus.Struct)):
        return "%s[%s]" % (type(value).__name__, ", ".join(show(v) for v in value))
    if isinstance(value, dbus.Boolean):
        return "Boolean %s" % bool(value)
    if isinstance(value, dbus.Byte):
        return "Byte %d" % int(value)
    if isinstance(value, dbus.Double):
        return "Double %g" % value
    return "%s %s" % (type(value).__name__, value)


def error(call):
    try:
        call()
        return "no error"
    except dbus.exceptions.DBusException as e:
        return "%s: %s" % (e.get_dbus_name(), e.get_dbus_message())


print("classes", "RheaApplication" in obj("/Kestrel/ClassObject").Introspect(dbus_interface=INTROSPECTABLE))
factory = dbus.Interface(obj("/Kestrel/ClassObject/RheaApplication"), "Kestrel.IClassFactory")
path = factory.CreateInstance()
print("created", path.startswith("/Kestrel/Object/"))
xml = obj(path).Introspect(dbus_interface=INTROSPECTABLE)
print("interfaces", "Kestrel.IRheaApplication" in xml, "Kestrel.IDispatch" in xml,
      '<method name="GetVariable">' in xml, '<method name="get_ActiveDocument">' in xml)
app = dbus.Interface(obj(path), "Kestrel.IRheaApplication")
disp = dbus.Interface(obj(path), "Kestrel.IDispatch")
print("coclass", disp.GetCoClassName())

# The value table both ways: each value set, then read back.
values = [
    ("i2", dbus.Int16(-7)),
    ("i4", dbus.Int32(123456)),
    ("r8", dbus.Double(2.5)),
    ("bstr", dbus.String("Wand \u00e4\u20ac\U0001F600")),
    ("bool", dbus.Boolean(True)),
    ("ui1", dbus.Byte(200)),
    ("object", dbus.ObjectPath(path)),
    ("null_object", dbus.ObjectPath("/")),
    ("empty", dbus.Struct(("VT_EMPTY",), signature="s")),
    ("null", dbus.Struct(("VT_NULL",), signature="s")),
    ("ints", dbus.Array([1, 2, 3], signature="i")),
    ("texts", dbus.Array(["a", "b"], signature="s")),
    ("variants", dbus.Array([dbus.Int32(1), dbus.String("x")], signature="v")),
    ("matrix", dbus.Array([dbus.Array([1.0, 2.0, 3.0], signature="d"), dbus.Array([4.0, 5.0, 6.0], signature="d")],
                          signature="ad")),
]
for key, value in values:
    app.SetVariable(key, value)
    print("value", key, show(app.GetVariable(key)))
print("exists", bool(app.IsExistVariable("i4")), bool(app.IsExistVariable("nothing")))

# By DISPID: names in any letter case, then Invoke with the in arguments.
dispids = disp.GetIDsOfNames(["getvariable"])
result, outs = disp.Invoke(dispids[0], 1, ["i4"])
print("invoke", "0x%08x" % (dispids[0] & 0xFFFFFFFF), show(result), len(outs))
print("invoke put", error(lambda: disp.Invoke(disp.GetIDsOfNames(["SetVariable"])[0], 1, ["viaInvoke", 9])),
      show(app.GetVariable("viaInvoke")))

# Errors: the member's own, with its error object; the dispatch's; the value table's.
print("error", error(lambda: app.GetVariable("missing")))
print("errorinfo", *disp.GetErrorInfo())
print("errorinfo again", *disp.GetErrorInfo())
print("error", error(lambda: disp.GetIDsOfNames(["NoSuchMember"])))
print("error", error(lambda: disp.Invoke(0x12345, 1, [])))
print("error", error(lambda: disp.Invoke(dispids[0], 1, [1, 2, 3])))
print("error", error(lambda: app.SetVariable("bad", dbus.UInt64(5))))
print("error", error(lambda: app.SetVariable("bad", dbus.Array([dbus.Array([1], signature="i"), dbus.Array([1, 2], signature="i")], signature="ai"))))
print("error", error(lambda: disp.QueryInterface("IRheaDocument")))
print("query", disp.QueryInterface("IDispatch") == path, disp.QueryInterface("{00000000-0000-0000-C000-000000000046}") == path)

# An object its owner destroys: its calls, and its path as an argument, answer ObjectGone.
document = app.get_ActiveDocument()
print("document", document.startswith("/Kestrel/Object/"), document != path)
doc = dbus.Interface(obj(document), "Kestrel.IRheaDocument")
print("document path", doc.get_Path())
app.Quit()  # the application object destroys its document
print("gone", error(lambda: doc.get_Path()))
print("gone", error(lambda: dbus.Interface(obj(document), "Kestrel.IDispatch").GetCoClassName()))
print("gone", error(lambda: app.SetVariable("doc", dbus.ObjectPath(document))))
print("unknown", error(lambda: dbus.Interface(obj("/Kestrel/Object/999_1"), "Kestrel.IDispatch").GetCoClassName()))
