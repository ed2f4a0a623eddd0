# Reads an STL file with numpy-stl and prints what the tests compare: the triangle count, the largest distance
# between a stored normal and the unit normal numpy-stl computes from the vertices, the volume from its mass
# properties, and every vertex as float32 (repr). Run with Debian's /usr/bin/python3 (python3-stl, python3-numpy).
import sys
import warnings

import numpy
from stl import mesh

warnings.simplefilter("ignore")
m = mesh.Mesh.from_file(sys.argv[1], calculate_normals=False)
stored = numpy.array(m.normals, dtype=numpy.float64)
v = numpy.array(m.vectors, dtype=numpy.float64)
computed = numpy.cross(v[:, 1] - v[:, 0], v[:, 2] - v[:, 0])
computed /= numpy.linalg.norm(computed, axis=1)[:, None]
print("count", len(m.vectors))
print("normal_deviation", float(numpy.abs(stored - computed).max()) if len(m.vectors) else 0.0)
volume, _, _ = m.get_mass_properties()
print("volume", float(volume))
for tri in m.vectors:
    for p in tri:
        print("vertex", *(repr(float(numpy.float32(c))) for c in p))
