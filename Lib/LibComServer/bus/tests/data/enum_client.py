#!/usr/bin/python3
# Two clients on the session bus (DBUS_SESSION_BUS_ADDRESS), each on a connection of its own, take enumerators of
# the application's documents; the first leaves the bus while the second goes on with its own.
#   enum_client.py FOLDER    after the enumerators are made and again after the first client has left, waits
#                            for the test's go-ahead (the files FOLDER/made and FOLDER/left) and prints what each
#                            enumerator answered
import os
import sys
import time

import dbus

NAME = "Kestrel.Automation"
folder = sys.argv[1]
address = os.environ["DBUS_SESSION_BUS_ADDRESS"]


def documents_enumerator(connection):
    """A new enumerator of the documents of a new application object, and a maker of enumerator proxies."""
    factory = dbus.Interface(connection.get_object(NAME, "/Kestrel/ClassObject/RheaApplication"),
                             "Kestrel.IClassFactory")
    app = dbus.Interface(connection.get_object(NAME, factory.CreateInstance()), "Kestrel.IRheaApplication")
    documents = dbus.Interface(connection.get_object(NAME, app.get_Documents()), "Kestrel.IRheaDocuments")

    def enumerator(path):
        return dbus.Interface(connection.get_object(NAME, path), "Kestrel.IEnumVARIANT")

    return enumerator(documents.get__NewEnum()), enumerator


def wait_for(name):
    deadline = time.time() + 60
    while not os.path.exists(os.path.join(folder, name)) and time.time() < deadline:
        time.sleep(0.05)
    print("go", name, os.path.exists(os.path.join(folder, name)), flush=True)


leaving = dbus.bus.BusConnection(address)
staying = dbus.bus.BusConnection(address)
first, enumerator = documents_enumerator(leaving)
items, hr = first.Next(2)
print("leaving next", len(items), int(hr))
clone = enumerator(first.Clone())
items, hr = clone.Next(5)
print("clone next", len(items), int(hr))
enumerator(clone.Clone())
kept, _ = documents_enumerator(staying)
items, hr = kept.Next(1)
print("staying next", len(items), int(hr), flush=True)
wait_for("made")
leaving.close()
wait_for("left")
items, hr = kept.Next(5)
print("staying after", len(items), int(hr))
