#!/usr/bin/python3
# The automation client of bench/automation_calls, on the session bus (DBUS_SESSION_BUS_ADDRESS) of a running
# program that serves automation:
#   automation_calls.py FILE CALLS
# opens FILE in the program, then measures on the same bus, one after the other:
#   ping_us  org.freedesktop.DBus.Peer.Ping to the program (the bare round trip);
#   find_us  FindInstance of the model's instances plus entName of the instance it answers, for CALLS STEP ids
#            spread evenly over the file (taken from the file's own lines);
#   item_us  Item(n) of its Instnaces plus Id of the instance it answers, for CALLS positions spread evenly over
#            Count;
# each the mean time of one call (a look-up and its question are two calls). Prints one JSON line: file,
# instances, ping_us, find_us, item_us; then ends the program.
import json
import re
import sys
import time

import dbus

from bench_bus import NAME, bus, call, open_model

model, calls = sys.argv[1], int(sys.argv[2])
app, _, instances = open_model("automation_calls.py", model)
count = int(call(instances, "ISTEPInstances", "get_Count"))

# The ids of the file's instances, in file order, and CALLS of them spread evenly.
with open(model, "rb") as f:
    ids = [int(m.group(1)) for m in re.finditer(rb"^\s*#(\d+)\s*=", f.read(), re.M)]
spread_ids = [ids[(i * len(ids)) // calls] for i in range(calls)]
positions = [1 + (i * count) // calls for i in range(calls)]


def mean_us(work, n):
    start = time.perf_counter()
    work()
    return (time.perf_counter() - start) * 1e6 / n


def pings():
    for _ in range(calls):
        bus.call_blocking(NAME, "/", "org.freedesktop.DBus.Peer", "Ping", "", (), timeout=600)


def finds():
    for id in spread_ids:
        found = call(instances, "ISTEPInstances", "FindInstance", "i", id)
        call(found, "ISTEPInstance", "get_entName")


def items():
    for position in positions:
        item = call(instances, "ISTEPInstances", "Item", "v", dbus.Int32(position))
        call(item, "ISTEPInstance", "get_Id")


# A short warm-up of each, so that the first calls' costs (the bus's and the program's) are not measured.
saved = calls
calls = min(100, saved)
pings()
calls = saved
ping_us = mean_us(pings, calls)
find_us = mean_us(finds, 2 * calls)
item_us = mean_us(items, 2 * calls)
print(json.dumps({"file": model, "instances": count, "ping_us": round(ping_us, 2), "find_us": round(find_us, 2),
                  "item_us": round(item_us, 2)}))
sys.stdout.flush()
call(app, "IRheaApplication", "Quit")
