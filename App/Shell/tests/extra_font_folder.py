#!/usr/bin/env python3
"""Makes a font folder that the system's font configuration would take for the program's face, for the tests that
prove the tests' own configuration (FONTCONFIG_FILE, cmake/TestFonts.cmake) leaves such folders out.

    extra_font_folder.py SOURCE_FONT FAMILY DATA_HOME

writes DATA_HOME/fonts/extra.ttf: SOURCE_FONT (a TrueType file) renamed to FAMILY. DATA_HOME is what XDG_DATA_HOME
then names: the default configuration reads its "fonts" folder, as it reads a user's own fonts. With "--check" the
script then asks fc-match, under the default configuration, for FAMILY and fails unless the answer is that file,
so that the test with the folder present cannot pass for want of an extra font.
"""

import os
import struct
import subprocess
import sys

# Name ids that carry the family: family, full name, PostScript name, typographic family.
FAMILY_NAMES = (1, 4, 6, 16)


def checksum(data):
    data += b"\0" * (-len(data) % 4)
    return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF


def renamed(font, family):
    num_tables = struct.unpack_from(">H", font, 4)[0]
    for k in range(num_tables):
        record = 12 + 16 * k
        tag, _, offset, length = struct.unpack_from(">4sIII", font, record)
        if tag == b"name":
            break
    else:
        raise SystemExit("the source font has no name table")
    table = font[offset : offset + length]
    fmt, count, strings = struct.unpack_from(">HHH", table, 0)
    if fmt != 0:
        raise SystemExit("name table format %d is not handled" % fmt)
    records = []
    pool = b""
    for i in range(count):
        platform, encoding, language, name_id, size, start = struct.unpack_from(">6H", table, 6 + 12 * i)
        text = table[strings + start : strings + start + size]
        if name_id in FAMILY_NAMES:
            value = family.replace(" ", "") if name_id == 6 else family
            text = value.encode("utf-16-be") if platform in (0, 3) else value.encode("latin-1")
        records.append(struct.pack(">6H", platform, encoding, language, name_id, len(text), len(pool)))
        pool += text
    header = struct.pack(">HHH", 0, count, 6 + 12 * count)
    table = header + b"".join(records) + pool
    # The new table goes at the end of the file; its record points there.
    out = bytearray(font)
    out += b"\0" * (-len(out) % 4)
    start = len(out)
    out += table
    struct.pack_into(">4sIII", out, record, b"name", checksum(table), start, len(table))
    return bytes(out)


def main(argv):
    check = "--check" in argv
    args = [a for a in argv if a != "--check"]
    if len(args) != 3:
        raise SystemExit(__doc__)
    source, family, data_home = args
    folder = os.path.join(data_home, "fonts")
    os.makedirs(folder, exist_ok=True)
    target = os.path.join(folder, "extra.ttf")
    with open(source, "rb") as f:
        font = f.read()
    with open(target + ".tmp", "wb") as f:
        f.write(renamed(font, family))
    os.replace(target + ".tmp", target)
    if check:
        env = dict(os.environ, XDG_DATA_HOME=data_home)
        env.pop("FONTCONFIG_FILE", None)
        answer = subprocess.run(["fc-match", "-f", "%{file}", family], env=env, check=True, capture_output=True,
                                text=True).stdout
        if os.path.realpath(answer) != os.path.realpath(target):
            raise SystemExit("the default font configuration answers %s with %s, not with the extra folder's %s"
                             % (family, answer, target))
        print("the default font configuration answers %s with %s" % (family, answer))


if __name__ == "__main__":
    main(sys.argv[1:])
