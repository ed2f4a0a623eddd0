// The meshes of a tool handle (centre cube or sphere, three arrows, three rotation rings) and the mesh
// primitives they are made of. Lengths are handle units: one pixel in an orthographic port, one world unit at
// 1500 units from the eye in a perspective port.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "Lib3d/Ge3d/Point2d.h"
#include "Lib3d/Util/Color.h"
#include "LibGL/MeshA.h"

namespace GL3D {

class Facet;
class Model;

namespace GLMeshPrimitive {
// The regular polygon of count corners on the circle of the radius, counter-clockwise from +x, the first
// corner not repeated. Asserts "iPolygonCnt > 2".
std::vector<GE3D::Point2d> _GetPolygon(double radius, std::size_t count);
// The frustum from the polygon of radius r0 at z = 0 to the one of radius r1 at z = length (a radius below the
// scale tolerance becomes 0.01): its triangles as one facet, or its edges as one line mesh; null when the
// sections are unusable.
MeshA* CreateFrustum(Model& model, double r0, double r1, double length, int sides, bool facets);
// The sphere of the radius around the origin from lon meridians of lat + 2 points, pole to pole, as one facet.
// Asserts "iLatitudeDiv > 0" and "iLongitudeDiv > 2".
Facet* _CreateSphereSub(Model& model, double radius, std::size_t lat, std::size_t lon);
}  // namespace GLMeshPrimitive

class ToolFigMake {
 public:
  // Multiplies the integers (truncated) and the lengths from shaft length to sphere radius by the rate; the
  // rings keep their size. Asserts "rate > 0.0".
  void Scaling(double rate);
  // The handle's meshes in the model with their parts, in order: the centre (a cube with cubeCentre, else a
  // sphere when its radius is above 0), the shaft and head of the x, y and z arrows, then with rings the xy, yz
  // and zx rings. Each mesh takes its part's colour; every part must have one
  // ("colors.find(PART_HANDLE_X) != colors.end()" and so on). A frustum that cannot be made is listed as null.
  std::vector<std::pair<int, MeshA*>> CreateHandle(Model& model, std::map<int, DRAWING::Color> colors, bool cubeCentre,
                                                   bool rings) const;
  // The triangles of the three rings (xy, yz, zx), each a tube swept round the ring's circle.
  std::vector<std::vector<Triangle>> GetRotationHandlePts() const;

  int m_sphereLatitudeDiv = 5;
  int m_sphereLongitudeDiv = 5;
  int m_arrowSides = 8;
  double m_shaftLength = 25.0;
  double m_shaftRadius = 1.0;
  double m_headLength = 6.0;
  double m_headBaseRadius = 2.0;
  double m_headTipRadius = 0.0;
  double m_cubeEdge = 5.0;
  double m_sphereRadius = 3.0;
  double m_ringTubeRadius = 6.0;
  double m_ringRadius = 50.0;
  std::uint64_t m_ringSections = 40;
};

}  // namespace GL3D
