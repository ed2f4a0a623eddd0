#!/usr/bin/env python3
"""Mutation campaign of the mesher: real models with one to ten attribute values changed, each meshed whole by
bench/mesh_model under a time limit. Counts the runs that crashed (a signal or an exit other than 0 and 1) and
the runs past the limit, and keeps each such file with the mutations made.

  mutate_mesh.py --mesh-model build/release/bench/mesh_model --model IfcOpenHouse_IFC4.ifc [--model ...]
                 [--runs N | --minutes M] [--timeout 20] [--seed S] [--keep DIR]

A mutation picks an instance line of the DATA section and one of its attribute values and replaces it: a number
by 0, its negative, 1e300, 1e-300, 1e20 or a number of another line; a reference by another instance's, by $ or by
the instance itself; an enumeration by another one of the file; $ by a number or a reference. Runs by hand (an hour
or so); not part of the tests.
"""

import argparse
import os
import random
import re
import signal
import subprocess
import sys
import tempfile
import time

LINE = re.compile(r"^(#\d+)\s*=\s*([A-Za-z0-9_]+)\s*\((.*)\)\s*;\s*$")
TOKEN = re.compile(r"#\d+|'(?:[^']|'')*'|\.[A-Z_0-9]+\.|[-+]?\d+\.?\d*(?:[Ee][-+]?\d+)?|\$|\*")


def read_model(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        lines = f.read().split("\n")
    data = [i for i, line in enumerate(lines) if LINE.match(line)]
    ids = [LINE.match(lines[i]).group(1) for i in data]
    enums = sorted({t for i in data for t in re.findall(r"\.[A-Z_0-9]+\.", lines[i])})
    numbers = [t for i in data[:2000] for t in re.findall(r"[-+]?\d+\.\d*(?:E[-+]?\d+)?", lines[i])]
    return lines, data, ids, enums, numbers


def mutate_value(token, ids, enums, numbers, own_id, rng):
    if token.startswith("#"):
        return rng.choice([rng.choice(ids), "$", own_id])
    if token.startswith(".") and token.endswith("."):
        return rng.choice(enums) if enums else "$"
    if token.startswith("'") or token == "*":
        return token
    if token == "$":
        return rng.choice(["0.", "1.", rng.choice(ids)])
    return rng.choice(["0.", "-" + token.lstrip("+-"), "1.E300", "1.E-300", "1.E20",
                       rng.choice(numbers) if numbers else "1."])


def mutate(lines, data, ids, enums, numbers, count, rng):
    lines = list(lines)
    made = []
    for _ in range(count):
        index = rng.choice(data)
        match = LINE.match(lines[index])
        if not match:
            continue
        own_id, entity, body = match.groups()
        tokens = list(TOKEN.finditer(body))
        if not tokens:
            continue
        token = rng.choice(tokens)
        value = mutate_value(token.group(0), ids, enums, numbers, own_id, rng)
        body = body[:token.start()] + value + body[token.end():]
        lines[index] = "%s=%s(%s);" % (own_id, entity, body)
        made.append("%s %s: %s -> %s" % (own_id, entity, token.group(0), value))
    return lines, made


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--mesh-model", required=True)
    parser.add_argument("--model", action="append", required=True)
    parser.add_argument("--runs", type=int, default=0)
    parser.add_argument("--minutes", type=float, default=0.0)
    parser.add_argument("--timeout", type=float, default=20.0)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--keep", default="")
    args = parser.parse_args()
    if args.runs <= 0 and args.minutes <= 0:
        args.runs = 100
    rng = random.Random(args.seed)
    models = [(path, read_model(path)) for path in args.model]
    keep = args.keep or tempfile.mkdtemp(prefix="kestrel-mutations-")
    os.makedirs(keep, exist_ok=True)
    work = tempfile.mkdtemp(prefix="kestrel-mutate-")
    counts = {"runs": 0, "crashes": 0, "over_limit": 0, "unreadable": 0}
    slowest = 0.0
    start = time.monotonic()
    while True:
        if args.runs and counts["runs"] >= args.runs:
            break
        if args.minutes and time.monotonic() - start > args.minutes * 60:
            break
        path, (lines, data, ids, enums, numbers) = rng.choice(models)
        mutated, made = mutate(lines, data, ids, enums, numbers, rng.randint(1, 10), rng)
        target = os.path.join(work, "mutated.ifc")
        with open(target, "w", encoding="utf-8") as f:
            f.write("\n".join(mutated))
        counts["runs"] += 1
        began = time.monotonic()
        process = subprocess.Popen([args.mesh_model, target], stdout=subprocess.DEVNULL,
                                   stderr=subprocess.PIPE, start_new_session=True)
        try:
            _, err = process.communicate(timeout=args.timeout)
            status = process.returncode
            kind = None
            if status < 0 or status > 1:
                kind = "crash"
            elif status == 1:
                counts["unreadable"] += 1
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            _, err = process.communicate()
            status = None
            kind = "over_limit"
        elapsed = time.monotonic() - began
        slowest = max(slowest, elapsed)
        if kind:
            counts["crashes" if kind == "crash" else "over_limit"] += 1
            name = os.path.join(keep, "%s-%05d.ifc" % (kind, counts["runs"]))
            with open(name, "w", encoding="utf-8") as f:
                f.write("\n".join(mutated))
            with open(name + ".txt", "w", encoding="utf-8") as f:
                f.write("model: %s\nstatus: %s\nseconds: %.1f\n%s\n--- stderr (end)\n%s\n" % (
                    path, status, elapsed, "\n".join(made), (err or b"").decode("utf-8", "replace")[-4000:]))
            print("%s: run %d (%s), %s" % (kind, counts["runs"], os.path.basename(path), "; ".join(made)),
                  file=sys.stderr)
    print('{"tool":"mutate_mesh","runs":%d,"crashes":%d,"over_limit":%d,"unreadable":%d,"slowest_s":%.1f,'
          '"kept":"%s"}' % (counts["runs"], counts["crashes"], counts["over_limit"], counts["unreadable"], slowest,
                            keep))
    return 0


if __name__ == "__main__":
    sys.exit(main())
