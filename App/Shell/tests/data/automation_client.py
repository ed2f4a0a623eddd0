#!/usr/bin/python3
# An automation client of the running program on the session bus (DBUS_SESSION_BUS_ADDRESS).
#   automation_client.py calls   waits for the program's name, creates the application object through its class
#                                object and prints what it answers, by name, by DISPID and as errors
#   automation_client.py quit    asks a new application object to end the program
#   automation_client.py start   the same as calls, without waiting: the bus starts the program for the first
#                                call, CreateInstance on the class object's path (no StartServiceByName)
import sys
import time

import dbus

NAME = "Kestrel.Automation"
bus = dbus.SessionBus()
mode = sys.argv[1]

CLASS_OBJECT = "/Kestrel/ClassObject/RheaApplication"
if mode == "start":
    # A plain method call to the name nobody holds yet: the bus starts the program and hands it the call once it
    # holds the name (a proxy object would ask for the start itself).
    print("owned before", bus.name_has_owner(NAME))
    path = bus.call_blocking(NAME, CLASS_OBJECT, "Kestrel.IClassFactory", "CreateInstance", "", (), timeout=120)
else:
    deadline = time.time() + 120
    while not bus.name_has_owner(NAME) and time.time() < deadline:
        time.sleep(0.2)
    print("name", bus.name_has_owner(NAME))
    factory = dbus.Interface(bus.get_object(NAME, CLASS_OBJECT), "Kestrel.IClassFactory")
    path = factory.CreateInstance(timeout=120)
app = dbus.Interface(bus.get_object(NAME, path), "Kestrel.IRheaApplication")
if mode == "quit":
    app.Quit()
    print("quit")
    sys.exit(0)

disp = dbus.Interface(bus.get_object(NAME, path), "Kestrel.IDispatch")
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
    deadline = time.time() + 120
    while bus.name_has_owner(NAME) and time.time() < deadline:
        time.sleep(0.2)
    print("quit", not bus.name_has_owner(NAME))
