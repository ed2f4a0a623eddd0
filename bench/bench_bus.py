# What the benchmarks' automation clients share: the session bus (DBUS_SESSION_BUS_ADDRESS) of a running program
# that serves automation, a method call straight on the connection, and the model opened in the program.
import sys
import time

import dbus

NAME = "Kestrel.Automation"
bus = dbus.SessionBus()


def call(path, interface, method, signature="", *args):
    """One method call straight on the connection (no proxy, no introspection), waiting as long as it takes."""
    return bus.call_blocking(NAME, path, "Kestrel." + interface, method, signature, args, timeout=600)


def open_model(client, model):
    """Waits for the program's name (the client, named in the message, ends without it), opens the model and answers
    the application object, the model's document and the document's instances."""
    deadline = time.time() + 120
    while not bus.name_has_owner(NAME) and time.time() < deadline:
        time.sleep(0.2)
    if not bus.name_has_owner(NAME):
        sys.exit(client + ": the program did not take the name " + NAME)
    app = call("/Kestrel/ClassObject/RheaApplication", "IClassFactory", "CreateInstance")
    documents = call(app, "IRheaApplication", "get_Documents")
    document = call(documents, "IRheaDocuments", "Open", "s", model)
    step = call(document, "IRheaDocument", "get_STEPDocument")
    return app, document, call(step, "ISTEPDocument", "get_Instnaces")
