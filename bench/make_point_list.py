#!/usr/bin/env python3
"""Writes an IFC4 exchange file whose bulk is one IFCCARTESIANPOINTLIST3D of many short triples, the shape of
tessellated geometry, for bench/step_open:

    make_point_list.py OUT [--points N] [--faces]

N triples (10^6 by default, about 11 MB) written as "(3.,7.,1.)"; with --faces an IFCTRIANGULATEDFACESET over
them adds N/3 index triples."""
import argparse


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out")
    parser.add_argument("--points", type=int, default=1_000_000)
    parser.add_argument("--faces", action="store_true")
    args = parser.parse_args()
    n = args.points
    with open(args.out, "w", newline="") as f:
        f.write("ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('ViewDefinition [ReferenceView]'),'2;1');\n"
                "FILE_NAME('points.ifc','2026-01-01T00:00:00',(''),(''),'bench','bench','');\n"
                "FILE_SCHEMA(('IFC4'));\nENDSEC;\nDATA;\n")
        f.write("#1=IFCCARTESIANPOINTLIST3D((")
        # Digits cycle with different periods so that neighbouring triples differ.
        f.write(",".join("(%d.,%d.,%d.)" % (i % 10, (i // 10) % 10, (i * 7) % 10) for i in range(n)))
        f.write("));\n")
        if args.faces:
            faces = n // 3
            f.write("#2=IFCTRIANGULATEDFACESET(#1,$,.T.,(")
            f.write(",".join("(%d,%d,%d)" % (3 * i + 1, 3 * i + 2, 3 * i + 3) for i in range(faces)))
            f.write("),$);\n")
        f.write("ENDSEC;\nEND-ISO-10303-21;\n")


if __name__ == "__main__":
    main()
