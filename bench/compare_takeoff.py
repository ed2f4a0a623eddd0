#!/usr/bin/env python3
"""Compares the take-off tables of a model (bench/takeoff --dump) with the element quantities a peer reader finds
in the file (bench/takeoff_peer.mjs), column by column:

  Slab    Thickness = Width, Profile Area = GrossArea, Volume = GrossVolume           (BaseQuantities)
  Wall    Height, Profile Area = GrossFootprintArea, Volume = GrossVolume             (body one extrusion)
  Beam    Length, Profile Area = CrossSectionArea, Volume = GrossVolume               (body one extrusion)
  Door    Width, Height;  Window  Width, Height                                       (BaseQuantities)
  Space   Volume = GrossVolume (BaseQuantities); Floor area = "GSA BIM Area" (GSA Space Areas, body one extrusion)

Lengths agree within 1 mm, areas and volumes within 1e-4 relative, in the file's units. A row the peer has no
quantity for is not compared. A difference listed in the table of expected differences (tab-separated: model file
name, STEP id or "*" for every row, column, the peer's quantity our value equals instead ("Name" in the rule's set,
"Set/Name" in another) or "-", reason) is shown with its reason, and the quantity named there must then agree with
ours; any other difference, or a listed one that no longer differs, fails.
  compare_takeoff.py OURS PEERS MODEL.ifc EXPECTED
"""
import json
import os
import re
import sys

ONE_EXTRUSION = ["IfcExtrudedAreaSolid"]
# table -> [(column, quantity set, quantity, kind, only when the body is one extrusion)]
RULES = {
    "Slab": [("Thickness", "BaseQuantities", "Width", "length", False),
             ("Profile Area", "BaseQuantities", "GrossArea", "area", False),
             ("Volume", "BaseQuantities", "GrossVolume", "volume", False)],
    "Wall": [("Height", "BaseQuantities", "Height", "length", True),
             ("Profile Area", "BaseQuantities", "GrossFootprintArea", "area", True),
             ("Volume", "BaseQuantities", "GrossVolume", "volume", True)],
    "Beam": [("Length", "BaseQuantities", "Length", "length", True),
             ("Profile Area", "BaseQuantities", "CrossSectionArea", "area", True),
             ("Volume", "BaseQuantities", "GrossVolume", "volume", True)],
    "Door": [("Width", "BaseQuantities", "Width", "length", False),
             ("Height", "BaseQuantities", "Height", "length", False)],
    "Window": [("Width", "BaseQuantities", "Width", "length", False),
               ("Height", "BaseQuantities", "Height", "length", False)],
    "Space": [("Volume", "BaseQuantities", "GrossVolume", "volume", False),
              ("Floor area", "GSA Space Areas", "GSA BIM Area", "area", True)],
}
PREFIXES = {"EXA": 1e18, "PETA": 1e15, "TERA": 1e12, "GIGA": 1e9, "MEGA": 1e6, "KILO": 1e3, "HECTO": 1e2,
            "DECA": 1e1, "DECI": 1e-1, "CENTI": 1e-2, "MILLI": 1e-3, "MICRO": 1e-6, "NANO": 1e-9}


def metres_per_unit(model):
    """The length unit of the file in metres: an SI unit with its prefix; a converted unit (feet, inches) as 1
    with a note, as the tolerance then only loosens."""
    with open(model, "r", encoding="latin-1") as f:
        for line in f:
            if ".LENGTHUNIT." not in line:
                continue
            match = re.search(r"IFCSIUNIT\(\*,\.LENGTHUNIT\.,(?:\.(\w+)\.|\$),\.METRE\.\)", line.replace(" ", ""))
            if match:
                return PREFIXES.get(match.group(1), 1.0) if match.group(1) else 1.0
            print("note: the length unit is not SI; lengths compared within 0.001 of the file's unit")
            return 1.0
    return 1.0


def agree(ours, peer, kind, unit):
    if kind == "length":
        return abs(ours - peer) <= 0.001 / unit
    return abs(ours - peer) <= 1e-4 * max(abs(ours), abs(peer)) + 1e-12


def main(argv):
    if len(argv) != 5:
        print(__doc__)
        return 2
    ours_path, peers_path, model, expected_path = argv[1:]
    unit = metres_per_unit(model)
    peer = {}
    with open(peers_path) as f:
        for line in f:
            q = json.loads(line)
            peer.setdefault((q["id"], q["set"], q["name"]), q["value"])
    expected = {}
    name = os.path.basename(model)
    with open(expected_path) as f:
        for line in f:
            if not line.strip() or line.startswith("#"):
                continue
            fields = line.rstrip("\n").split("\t")
            if len(fields) == 5 and fields[0] == name:
                expected[(fields[1] if fields[1] == "*" else int(fields[1]), fields[2])] = (fields[3], fields[4])

    compared = agreed = 0
    unexpected = []
    seen = set()
    with open(ours_path) as f:
        for line in f:
            row = json.loads(line)
            for column, qset, qname, kind, extrusion_only in RULES.get(row["table"], []):
                if extrusion_only and row["items"] != ONE_EXTRUSION:
                    continue
                theirs = peer.get((row["id"], qset, qname))
                if theirs is None:
                    continue
                compared += 1
                key = (row["id"], column)
                mine = row[column]
                listed = key if key in expected else ("*", column) if ("*", column) in expected else None
                if agree(mine, theirs, kind, unit):
                    agreed += 1
                    if key in expected:
                        unexpected.append("#%d %s %s: agrees now (%g), but is listed as a difference"
                                          % (row["id"], row["table"], column, mine))
                    continue
                text = "#%d %s %s %r: ours %.6g, peer's %s %.6g" % (row["id"], row["table"], row.get("Name", ""),
                                                                 column, mine, qname, theirs)
                if listed is None:
                    unexpected.append(text)
                    continue
                seen.add(listed)
                instead, reason = expected[listed]
                print("expected  %s  (%s)" % (text, reason))
                if instead != "-":
                    other_set, _, other_name = instead.rpartition("/")
                    other = peer.get((row["id"], other_set or qset, other_name))
                    if other is None or not agree(mine, other, kind, unit):
                        unexpected.append("%s; the listed %s (%s) does not agree either" % (text, instead, other))
    for key, (instead, reason) in sorted(expected.items()):
        if key not in seen and not any(u.startswith("#%s " % key[0]) for u in unexpected):
            unexpected.append("#%s %s: listed as a difference (%s), but none seen" % (key[0], key[1], reason))
    for text in unexpected:
        print("DIFFERS   " + text)
    print(json.dumps({"tool": "compare_takeoff", "file": name, "compared": compared, "agree": agreed,
                      "expected_differences": len(seen), "unexpected": len(unexpected)}))
    return 1 if unexpected else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
