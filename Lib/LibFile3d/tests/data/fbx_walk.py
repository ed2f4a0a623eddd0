#!/usr/bin/env python3
# Walks the node records of a binary FBX 7.4 file without any FBX library: every record's end offset must be where
# its properties and nested records end, nested lists end in a null record, the top level ends in one, and the
# footer follows. Prints "ok <records> <Model count> <Geometry count> <Material count>" or "bad <reason>".
import struct
import sys


def main(path):
    data = open(path, "rb").read()
    if data[:23] != b"Kaydara FBX Binary  \x00\x1a\x00":
        return "bad signature"
    (version,) = struct.unpack_from("<I", data, 23)
    if version != 7400:
        return "bad version %d" % version
    counts = {"records": 0, "Model": 0, "Geometry": 0, "Material": 0}

    def skip_property(at):
        code = data[at : at + 1]
        at += 1
        sizes = {b"Y": 2, b"C": 1, b"I": 4, b"F": 4, b"D": 8, b"L": 8}
        if code in sizes:
            return at + sizes[code]
        if code in (b"S", b"R"):
            (n,) = struct.unpack_from("<I", data, at)
            return at + 4 + n
        if code in (b"f", b"d", b"l", b"i", b"b"):
            count, encoding, length = struct.unpack_from("<III", data, at)
            if encoding == 0 and length != count * {b"f": 4, b"d": 8, b"l": 8, b"i": 4, b"b": 1}[code]:
                raise ValueError("array length at %d" % at)
            return at + 12 + length
        raise ValueError("property type %r at %d" % (code, at))

    def records(at, end, depth):
        while True:
            if at + 13 > end:
                raise ValueError("record header past its parent at %d" % at)
            stop, count, length, name_length = struct.unpack_from("<IIIB", data, at)
            if stop == 0:
                if data[at : at + 13] != b"\0" * 13:
                    raise ValueError("null record at %d" % at)
                return at + 13
            if stop > end or stop <= at:
                raise ValueError("end offset %d at %d" % (stop, at))
            name = data[at + 13 : at + 13 + name_length].decode()
            counts["records"] += 1
            if depth == 1 and name in counts:
                counts[name] += 1
            props = at + 13 + name_length
            p = props
            for _ in range(count):
                p = skip_property(p)
            if p - props != length:
                raise ValueError("property list length of %s at %d" % (name, at))
            if p < stop:
                p = records(p, stop, depth + 1)
            if p != stop:
                raise ValueError("%s at %d ends at %d, not %d" % (name, at, p, stop))
            at = stop

    try:
        at = records(27, len(data), 0)
    except (ValueError, struct.error) as error:
        return "bad " + str(error)
    footer = data[at:]
    pad = 16 - (at + 20) % 16
    if len(footer) != 20 + pad + 4 + 120 + 16:
        return "bad footer length %d" % len(footer)
    if struct.unpack_from("<I", footer, 20 + pad)[0] != 7400 or footer[-16:] != bytes.fromhex(
        "f85a8c6adef5d97eece90ce3758f290b"
    ):
        return "bad footer"
    return "ok %d %d %d %d" % (counts["records"], counts["Model"], counts["Geometry"], counts["Material"])


print(main(sys.argv[1]))
