// The triangles of a plane face bounded by straight edges, made from its corners by ear clipping: holes are
// bridged into the outline, then ears are cut off one by one.
#include "PolygonFace.h"

#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Wire.hxx>
#include <algorithm>
#include <cmath>
#include <limits>

#include "LibOpenCascade/OccHelper.h"

namespace LIBOPENCASCADE {

namespace {

// The corners of the polygon being clipped as a ring of nodes; a bridge to a hole visits two corners twice,
// so a node names its corner.
class Ring {
 public:
  explicit Ring(const std::vector<Corner2d>& corners) : m_corners(corners) {}

  // Links the corners first..first+count-1 in order into a ring of their own; returns its first node.
  int AddLoop(int first, int count) {
    const int start = static_cast<int>(m_corner.size());
    for (int k = 0; k < count; ++k) {
      m_corner.push_back(first + k);
      m_next.push_back(start + (k + 1) % count);
      m_prev.push_back(start + (k + count - 1) % count);
    }
    return start;
  }

  // Joins the hole's ring (through its node h) to the ring of node o by a bridge o -> h ... h -> o.
  void Bridge(int o, int h) {
    const int o2 = Copy(o);
    const int h2 = Copy(h);
    const int on = m_next[o];
    const int hp = m_prev[h];
    Link(o, h);
    Link(o2, on);
    Link(h2, o2);
    Link(hp, h2);
  }

  // Twice the signed area of the turn p -> q -> r: negative for a left (counter-clockwise) turn.
  double Area(int p, int q, int r) const {
    const Corner2d& a = At(p);
    const Corner2d& b = At(q);
    const Corner2d& c = At(r);
    return (b.y - a.y) * (c.x - b.x) - (b.x - a.x) * (c.y - b.y);
  }

  // The hole node's bridge partner on the ring of node outer: the node the hole's leftmost corner sees
  // first to its left; -1 when none is seen.
  int FindBridge(int hole, int outer) const {
    const Corner2d h = At(hole);
    double qx = -std::numeric_limits<double>::infinity();
    int m = -1;
    int p = outer;
    do {
      const Corner2d a = At(p);
      const Corner2d b = At(m_next[p]);
      if (h.y <= a.y && h.y >= b.y && b.y != a.y) {
        const double x = a.x + (h.y - a.y) * (b.x - a.x) / (b.y - a.y);
        if (x <= h.x && x > qx) {
          qx = x;
          if (x == h.x) {
            if (h.y == a.y) return p;
            if (h.y == b.y) return m_next[p];
          }
          m = a.x < b.x ? p : m_next[p];
        }
      }
      p = m_next[p];
    } while (p != outer);
    if (m < 0) return -1;
    if (h.x == qx) return m;
    // A corner inside the triangle of the hole corner, the crossing and m may hide m: take the one at the
    // smallest angle from the ray.
    const int stop = m;
    const Corner2d mc = At(m);
    double tanMin = std::numeric_limits<double>::infinity();
    p = m;
    do {
      const Corner2d pc = At(p);
      if (h.x >= pc.x && pc.x >= mc.x && h.x != pc.x &&
          InTriangle(h.y < mc.y ? Corner2d{h.x, h.y} : Corner2d{qx, h.y}, mc,
                     h.y < mc.y ? Corner2d{qx, h.y} : Corner2d{h.x, h.y}, pc)) {
        const double tan = std::fabs(h.y - pc.y) / (h.x - pc.x);
        if (LocallyInside(p, hole) && (tan < tanMin || (tan == tanMin && pc.x > At(m).x))) {
          m = p;
          tanMin = tan;
        }
      }
      p = m_next[p];
    } while (p != stop);
    return m;
  }

  // Cuts ears off the ring of node start until two nodes are left; false when no ear is found on a whole
  // round (the polygons were not simple).
  bool Clip(int start, std::vector<std::array<int, 3>>& triangles) {
    m_cells.Build(*this, start);
    int ear = start;
    int stop = ear;
    while (m_prev[ear] != m_next[ear]) {
      const int prev = m_prev[ear];
      const int next = m_next[ear];
      if (IsEar(ear)) {
        triangles.push_back({m_corner[prev], m_corner[ear], m_corner[next]});
        Link(prev, next);
        m_cells.Remove(ear);
        ear = m_next[next];
        stop = ear;
        continue;
      }
      ear = next;
      if (ear == stop) return false;
    }
    return true;
  }

  int Next(int node) const { return m_next[node]; }
  const Corner2d& At(int node) const { return m_corners[static_cast<std::size_t>(m_corner[node])]; }

 private:
  static bool InTriangle(const Corner2d& a, const Corner2d& b, const Corner2d& c, const Corner2d& p) {
    return (c.x - p.x) * (a.y - p.y) >= (a.x - p.x) * (c.y - p.y) &&
           (a.x - p.x) * (b.y - p.y) >= (b.x - p.x) * (a.y - p.y) &&
           (b.x - p.x) * (c.y - p.y) >= (c.x - p.x) * (b.y - p.y);
  }
  static bool Same(const Corner2d& a, const Corner2d& b) { return a.x == b.x && a.y == b.y; }

  // Whether the diagonal from a to b starts inside the polygon at a.
  bool LocallyInside(int a, int b) const {
    return Area(m_prev[a], a, m_next[a]) < 0 ? Area(a, b, m_next[a]) >= 0 && Area(a, m_prev[a], b) >= 0
                                             : Area(a, b, m_prev[a]) < 0 || Area(a, m_next[a], b) < 0;
  }

  // Whether node p, another node than the ear's three, lies in the ear's triangle and is not convex (the corners
  // of the triangle itself, met again through a bridge, aside).
  bool Blocks(const Corner2d& pa, const Corner2d& pb, const Corner2d& pc, int p) const {
    const Corner2d& pp = At(p);
    if (Same(pp, pa) || Same(pp, pb) || Same(pp, pc)) return false;
    return InTriangle(pa, pb, pc, pp) && Area(m_prev[p], p, m_next[p]) >= 0;
  }

  // A convex corner whose triangle holds no corner of the ring that is not convex (on its sides included).
  bool IsEar(int ear) const {
    const int a = m_prev[ear];
    const int c = m_next[ear];
    if (Area(a, ear, c) >= 0) return false;
    const Corner2d& pa = At(a);
    const Corner2d& pb = At(ear);
    const Corner2d& pc = At(c);
    if (m_cells.Active()) {
      return !m_cells.AnyInBox(std::min({pa.x, pb.x, pc.x}), std::min({pa.y, pb.y, pc.y}), std::max({pa.x, pb.x, pc.x}),
                               std::max({pa.y, pb.y, pc.y}),
                               [&](int p) { return p != a && p != ear && p != c && Blocks(pa, pb, pc, p); });
    }
    for (int p = m_next[c]; p != a; p = m_next[p]) {
      if (Blocks(pa, pb, pc, p)) return false;
    }
    return true;
  }

  // The nodes of a large ring by the cell of a grid over their box they lie in, so that an ear's triangle is
  // checked against the nodes near it instead of the whole ring (which made a polygon of 100,000 corners cost
  // minutes). Clipped nodes are left out.
  class Cells {
   public:
    // Rings of this many nodes and more are indexed; smaller ones are walked whole.
    static constexpr std::size_t kMinNodes = 64;

    void Build(const Ring& ring, int start) {
      std::vector<int> nodes;
      int p = start;
      do {
        nodes.push_back(p);
        p = ring.m_next[p];
      } while (p != start);
      if (nodes.size() < kMinNodes) return;
      m_minX = m_minY = std::numeric_limits<double>::infinity();
      double maxX = -m_minX;
      double maxY = -m_minY;
      for (const int node : nodes) {
        const Corner2d& c = ring.At(node);
        m_minX = std::min(m_minX, c.x);
        m_minY = std::min(m_minY, c.y);
        maxX = std::max(maxX, c.x);
        maxY = std::max(maxY, c.y);
      }
      if (!std::isfinite(m_minX) || !std::isfinite(m_minY) || !std::isfinite(maxX) || !std::isfinite(maxY)) return;
      m_side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(nodes.size()))));
      m_scaleX = maxX > m_minX ? m_side / (maxX - m_minX) : 0.0;
      m_scaleY = maxY > m_minY ? m_side / (maxY - m_minY) : 0.0;
      // Nodes sorted by cell: the nodes of cell k are m_nodes[m_first[k] .. m_first[k + 1]).
      m_first.assign(static_cast<std::size_t>(m_side) * m_side + 1, 0);
      for (const int node : nodes) ++m_first[CellOf(ring.At(node)) + 1];
      for (std::size_t k = 1; k < m_first.size(); ++k) m_first[k] += m_first[k - 1];
      std::vector<int> fill(m_first.begin(), m_first.end() - 1);
      m_nodes.assign(nodes.size(), -1);
      for (const int node : nodes) m_nodes[static_cast<std::size_t>(fill[CellOf(ring.At(node))]++)] = node;
      m_removed.assign(ring.m_corner.size(), false);
    }

    bool Active() const { return m_side > 0; }
    void Remove(int node) {
      if (Active()) m_removed[static_cast<std::size_t>(node)] = true;
    }

    // Whether test holds for a node not clipped yet in a cell that meets the box.
    template <class Test>
    bool AnyInBox(double minX, double minY, double maxX, double maxY, const Test& test) const {
      const int x0 = Column(minX);
      const int x1 = Column(maxX);
      const int y0 = Row(minY);
      const int y1 = Row(maxY);
      for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
          const std::size_t cell = static_cast<std::size_t>(y) * m_side + x;
          for (int k = m_first[cell]; k < m_first[cell + 1]; ++k) {
            const int node = m_nodes[static_cast<std::size_t>(k)];
            if (!m_removed[static_cast<std::size_t>(node)] && test(node)) return true;
          }
        }
      }
      return false;
    }

   private:
    int Clamp(double at) const { return static_cast<int>(std::clamp(at, 0.0, static_cast<double>(m_side - 1))); }
    int Column(double x) const { return Clamp((x - m_minX) * m_scaleX); }
    int Row(double y) const { return Clamp((y - m_minY) * m_scaleY); }
    std::size_t CellOf(const Corner2d& c) const {
      return static_cast<std::size_t>(Row(c.y)) * m_side + static_cast<std::size_t>(Column(c.x));
    }

    int m_side = 0;
    double m_minX = 0.0;
    double m_minY = 0.0;
    double m_scaleX = 0.0;
    double m_scaleY = 0.0;
    std::vector<int> m_first;
    std::vector<int> m_nodes;
    std::vector<bool> m_removed;
  };

  int Copy(int node) {
    m_corner.push_back(m_corner[node]);
    m_next.push_back(-1);
    m_prev.push_back(-1);
    return static_cast<int>(m_corner.size()) - 1;
  }
  void Link(int a, int b) {
    m_next[a] = b;
    m_prev[b] = a;
  }

  const std::vector<Corner2d>& m_corners;
  std::vector<int> m_corner;
  std::vector<int> m_next;
  std::vector<int> m_prev;
  Cells m_cells;
};

double SignedArea(const std::vector<Corner2d>& loop) {
  double twice = 0.0;
  for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++)
    twice += (loop[j].x - loop[i].x) * (loop[i].y + loop[j].y);
  return twice / 2.0;
}

// The curve under an edge is a straight line.
bool IsStraight(const TopoDS_Edge& edge) {
  if (BRep_Tool::Degenerated(edge)) return false;
  Standard_Real first = 0.0;
  Standard_Real last = 0.0;
  TopLoc_Location location;
  Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, location, first, last);
  while (!curve.IsNull() && curve->IsKind(STANDARD_TYPE(Geom_TrimmedCurve)))
    curve = Handle(Geom_TrimmedCurve)::DownCast(curve)->BasisCurve();
  return !curve.IsNull() && curve->IsKind(STANDARD_TYPE(Geom_Line));
}

// The corners of a wire whose edges follow one another as stored (each starts where the one before ends, the last
// ends where the first starts), as the builders of polygons and prisms make them: read in one pass. False for a
// wire in another order, which the wire explorer puts in order (it builds a map of all vertices first).
bool ChainedCorners(const TopoDS_Wire& wire, std::vector<gp_Pnt>& points) {
  points.clear();
  TopoDS_Vertex first;
  TopoDS_Vertex previous;
  for (TopoDS_Iterator it(wire); it.More(); it.Next()) {
    TopoDS_Vertex start;
    TopoDS_Vertex end;
    TopExp::Vertices(TopoDS::Edge(it.Value()), start, end, Standard_True);
    if (start.IsNull() || end.IsNull()) return false;
    if (first.IsNull()) {
      first = start;
    } else if (!start.IsSame(previous)) {
      return false;
    }
    points.push_back(BRep_Tool::Pnt(start));
    previous = end;
  }
  return !first.IsNull() && previous.IsSame(first);
}

}  // namespace

std::vector<std::array<int, 3>> TriangulatePolygon(const std::vector<Corner2d>& outer,
                                                   const std::vector<std::vector<Corner2d>>& holes) {
  std::vector<Corner2d> corners = outer;
  for (const std::vector<Corner2d>& hole : holes) corners.insert(corners.end(), hole.begin(), hole.end());
  if (outer.size() < 3) return {};
  Ring ring(corners);
  const int start = ring.AddLoop(0, static_cast<int>(outer.size()));
  // Each hole by its leftmost corner, leftmost hole first.
  std::vector<int> leftmost;
  int first = static_cast<int>(outer.size());
  for (const std::vector<Corner2d>& hole : holes) {
    if (hole.size() < 3) return {};
    int node = ring.AddLoop(first, static_cast<int>(hole.size()));
    int best = node;
    for (std::size_t k = 1; k < hole.size(); ++k) {
      node = ring.Next(node);
      const Corner2d& c = ring.At(node);
      const Corner2d& b = ring.At(best);
      if (c.x < b.x || (c.x == b.x && c.y < b.y)) best = node;
    }
    leftmost.push_back(best);
    first += static_cast<int>(hole.size());
  }
  std::sort(leftmost.begin(), leftmost.end(), [&](int a, int b) {
    const Corner2d& ca = ring.At(a);
    const Corner2d& cb = ring.At(b);
    return ca.x != cb.x ? ca.x < cb.x : ca.y < cb.y;
  });
  for (const int hole : leftmost) {
    const int partner = ring.FindBridge(hole, start);
    if (partner < 0) return {};
    ring.Bridge(partner, hole);
  }
  std::vector<std::array<int, 3>> triangles;
  triangles.reserve(corners.size() + 2 * holes.size());
  if (!ring.Clip(start, triangles) || triangles.size() != corners.size() - 2 + 2 * holes.size()) return {};
  return triangles;
}

bool PolygonFaceLoops(const TopoDS_Face& face, PolygonLoops& polygon) {
  const TopoDS_Face local = TopoDS::Face(face.Located(TopLoc_Location()).Oriented(TopAbs_FORWARD));
  TopLoc_Location surfaceLocation;
  const Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(local, surfaceLocation));
  if (plane.IsNull()) return false;
  gp_Ax3 position = plane->Position();
  if (!surfaceLocation.IsIdentity()) position.Transform(surfaceLocation.Transformation());
  polygon.origin = position.Location();
  polygon.u = position.XDirection();
  polygon.normal = polygon.u.Crossed(position.YDirection());
  polygon.v = polygon.normal.Crossed(polygon.u);
  polygon.loops.clear();
  for (TopoDS_Iterator wires(local); wires.More(); wires.Next()) {
    if (wires.Value().ShapeType() != TopAbs_WIRE) return false;
    const TopoDS_Wire& wire = TopoDS::Wire(wires.Value());
    int edges = 0;
    for (TopoDS_Iterator it(wire); it.More(); it.Next()) {
      if (it.Value().ShapeType() != TopAbs_EDGE || !IsStraight(TopoDS::Edge(it.Value()))) return false;
      ++edges;
    }
    std::vector<gp_Pnt> points;
    if (!ChainedCorners(wire, points)) {
      points.clear();
      for (BRepTools_WireExplorer explorer(wire, local); explorer.More(); explorer.Next())
        points.push_back(BRep_Tool::Pnt(explorer.CurrentVertex()));
    }
    if (points.size() < 3 || static_cast<int>(points.size()) != edges) return false;
    polygon.loops.push_back(std::move(points));
  }
  return !polygon.loops.empty();
}

double PolygonLoops::Area() const {
  double area = 0.0;
  for (const std::vector<gp_Pnt>& loop : loops) {
    gp_XYZ twice(0.0, 0.0, 0.0);
    for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++)
      twice += (loop[j].XYZ() - origin.XYZ()).Crossed(loop[i].XYZ() - origin.XYZ());
    area += twice.Dot(normal.XYZ()) / 2.0;
  }
  return area;
}

bool OccHelper::PolyhedronVolume(const TopoDS_Shape& shape, double& volume) {
  // The divergence theorem face by face, about the point OpenCASCADE's volume integration takes (the mean of
  // the vertex occurrences; it matters for an open shell): a plane face contributes the distance of its plane
  // from that point times its area, over three.
  gp_XYZ mean(0.0, 0.0, 0.0);
  int vertices = 0;
  for (TopExp_Explorer explorer(shape, TopAbs_VERTEX); explorer.More(); explorer.Next(), ++vertices)
    mean += BRep_Tool::Pnt(TopoDS::Vertex(explorer.Current())).XYZ();
  if (vertices > 0) mean /= vertices;
  const gp_Pnt centre(mean);
  double sum = 0.0;
  PolygonLoops polygon;
  for (TopExp_Explorer explorer(shape, TopAbs_FACE); explorer.More(); explorer.Next()) {
    const TopoDS_Face& face = TopoDS::Face(explorer.Current());
    if (!PolygonFaceLoops(face, polygon)) return false;
    const gp_Trsf& placement = face.Location().Transformation();
    const gp_Pnt origin = polygon.origin.Transformed(placement);
    const gp_Dir normal = polygon.normal.Transformed(placement);
    const double height = gp_Vec(centre, origin).Dot(gp_Vec(normal));
    const double contribution = height * polygon.Area() / 3.0;
    sum += face.Orientation() == TopAbs_REVERSED ? -contribution : contribution;
  }
  volume = sum;
  return true;
}

Handle(Poly_Triangulation) TriangulatePolygonFace(const TopoDS_Face& face) {
  PolygonLoops polygon;
  if (!PolygonFaceLoops(face, polygon)) return nullptr;
  const gp_Dir& u = polygon.u;
  const gp_Dir& v = polygon.v;
  const std::vector<std::vector<gp_Pnt>>& loops = polygon.loops;

  // Plane coordinates from the first corner: georeferenced models sit far from the origin.
  const gp_XYZ origin = loops.front().front().XYZ();
  std::vector<std::vector<Corner2d>> flat;
  std::size_t outer = 0;
  double outerArea = 0.0;
  for (const std::vector<gp_Pnt>& loop : loops) {
    std::vector<Corner2d> corners;
    corners.reserve(loop.size());
    for (const gp_Pnt& p : loop) {
      const gp_XYZ d = p.XYZ() - origin;
      corners.push_back({d.Dot(u.XYZ()), d.Dot(v.XYZ())});
    }
    const double area = SignedArea(corners);
    if (std::fabs(area) > std::fabs(outerArea)) {
      outerArea = area;
      outer = flat.size();
    }
    flat.push_back(std::move(corners));
  }
  // The outline runs counter-clockwise about the normal, holes the other way: anything else is left to the
  // general triangulator.
  if (!(outerArea > 0.0)) return nullptr;
  std::vector<std::vector<Corner2d>> holes;
  std::vector<const std::vector<gp_Pnt>*> order{&loops[outer]};
  for (std::size_t k = 0; k < flat.size(); ++k) {
    if (k == outer) continue;
    if (!(SignedArea(flat[k]) < 0.0)) return nullptr;
    holes.push_back(std::move(flat[k]));
    order.push_back(&loops[k]);
  }
  const std::vector<std::array<int, 3>> triangles = TriangulatePolygon(flat[outer], holes);
  if (triangles.empty()) return nullptr;

  int nodes = 0;
  for (const std::vector<gp_Pnt>* loop : order) nodes += static_cast<int>(loop->size());
  Handle(Poly_Triangulation) triangulation =
      new Poly_Triangulation(nodes, static_cast<int>(triangles.size()), Standard_False);
  int node = 1;
  for (const std::vector<gp_Pnt>* loop : order)
    for (const gp_Pnt& p : *loop) triangulation->SetNode(node++, p);
  int index = 1;
  for (const std::array<int, 3>& t : triangles)
    triangulation->SetTriangle(index++, Poly_Triangle(t[0] + 1, t[1] + 1, t[2] + 1));
  return triangulation;
}

}  // namespace LIBOPENCASCADE
