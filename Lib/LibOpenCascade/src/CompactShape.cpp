// A shape bounded by plane polygons kept as arrays, and built again from them.
#include "CompactShape.h"

#include <BRepLib_MakeEdge.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <algorithm>
#include <gp.hxx>
#include <gp_Ax3.hxx>
#include <gp_XYZ.hxx>

namespace LIBOPENCASCADE {

namespace {

// Turns a shape made of plane polygons into flat arrays and back. Make runs a Reader over the
// shape, which gathers Parts and gives up at the first thing a straight-edged, plane-faced form
// can't hold; Pack then lays the parts out in m_reals, m_ints and m_tolerances. Build runs a
// Builder, which works out where each section of those arrays starts and follows the structure
// records, making vertices, edges and faces when first needed. Reader, Pack and Builder must agree
// on section order and on how counts, indices and flags are packed into one integer: change one
// and the others must follow.
constexpr std::int32_t kOrientationMask = 3;
constexpr std::int32_t kClosedFlag = 4;
// The low three bits hold orientation and closed flag, the kind sits above them: a closed forward
// shell (kind 3) is 3 x 8 + 4 = 28.
constexpr int kKindShift = 3;
// A face's record: its number of wires times kFaceWireUnit, plus the flags.
constexpr std::int32_t kFaceDirect = 1;    // the plane's axes turn the right way
constexpr std::int32_t kFaceDefaultX = 2;  // the plane's x direction is the one gp_Ax3 takes for its normal
// Must stay above the sum of the two flags, so that dividing by it gives the wire count alone: two
// wires with both flags set is 2 x 4 + 3 = 11, and 11 / 4 = 2.
constexpr std::int32_t kFaceWireUnit = 4;
// The range is asked after this many faces read.
constexpr std::size_t kFacesPerBreakCheck = 1024;

std::int32_t Flags(const TopoDS_Shape& shape) {
  return static_cast<std::int32_t>(shape.Orientation()) | (shape.Closed() ? kClosedFlag : 0);
}

// The mask is needed because callers pass whole records, with the closed flag and a count or kind
// still in the higher bits.
TopAbs_Orientation OrientationOf(std::int32_t flags) {
  return static_cast<TopAbs_Orientation>(flags & kOrientationMask);
}

// The plane of a face's surface, trimmed or not; null for any other surface.
Handle(Geom_Plane) PlaneOf(const Handle(Geom_Surface) & surface) {
  Handle(Geom_Surface) basis = surface;
  if (auto trimmed = Handle(Geom_RectangularTrimmedSurface)::DownCast(basis)) basis = trimmed->BasisSurface();
  return Handle(Geom_Plane)::DownCast(basis);
}

// The line of an edge's curve, trimmed or not; null for any other curve.
Handle(Geom_Line) LineOf(const Handle(Geom_Curve) & curve) {
  // A null curve, as of an edge without a 3D curve, passes through as null, so EdgeIndex turns
  // such an edge down.
  Handle(Geom_Curve) basis = curve;
  if (auto trimmed = Handle(Geom_TrimmedCurve)::DownCast(basis)) basis = trimmed->BasisCurve();
  return Handle(Geom_Line)::DownCast(basis);
}

}  // namespace

// The parts as the reader finds them, packed into the arrays at the end.
struct CompactShape::Parts {
  struct Edge {
    // Both ends are zero-based indices into points, in the direction of the edge's own line, not
    // of a wire that uses it.
    std::int32_t first;
    std::int32_t last;
  };
  struct Face {
    gp_Ax3 plane;
    std::int32_t wireCount;
  };
  std::vector<gp_XYZ> points;
  // Runs in step with points, as edgeTolerances does with edges and faceTolerances with faces.
  std::vector<float> pointTolerances;
  std::vector<Edge> edges;
  std::vector<float> edgeTolerances;
  std::vector<Face> faces;
  std::vector<float> faceTolerances;
  std::vector<std::int32_t> wires;  // use count x 8 + flags
  std::vector<std::int32_t> uses;
  // Two integers for each node, parents before children: the packed kind and flags, then a face
  // index or a number of children.
  std::vector<std::int32_t> nodes;
};

// Walks the shape's parts with their locations composed and their orientations as the parent holds them.
class CompactShape::Reader {
 public:
  Reader(Parts& target, const Message_ProgressRange& range) : m_target(target), m_range(range) {}

  // Appends the node and, recursively, all below it. False means the whole shape is refused; the
  // target is then left half filled and has to be thrown away.
  bool ReadNode(const TopoDS_Shape& shape) {
    const TopAbs_ShapeEnum kind = shape.ShapeType();
    m_target.nodes.push_back(static_cast<std::int32_t>(kind) << kKindShift | Flags(shape));
    if (kind == TopAbs_FACE) {
      // The map compares by underlying shape and location and ignores orientation, so a face held
      // by two shells, once forward and once reversed, gets one index while each node keeps its
      // own orientation. Indices start at 1 and 0 means not found, hence the - 1.
      const int known = m_faces.FindIndex(shape);
      if (known > 0) {
        m_target.nodes.push_back(known - 1);
        return true;
      }
      // With 1024 as the step, the question comes before the 1024th, 2048th, ... distinct face is
      // read; a shape with fewer faces is not interrupted.
      if (m_target.faces.size() % kFacesPerBreakCheck == kFacesPerBreakCheck - 1 && m_range.UserBreak()) return false;
      if (!ReadFace(TopoDS::Face(shape))) return false;
      // Added only once ReadFace has stored its record, so that the map's order and the order of
      // the faces array stay the same.
      m_faces.Add(shape);
      m_target.nodes.push_back(static_cast<std::int32_t>(m_target.faces.size()) - 1);
      return true;
    }
    if (kind != TopAbs_COMPOUND && kind != TopAbs_COMPSOLID && kind != TopAbs_SOLID && kind != TopAbs_SHELL) {
      return false;
    }
    // Kept as an index and not as a reference, because the children append to the same vector and
    // may move its storage. The 0 pushed next holds the place until the children are counted.
    const std::size_t countAt = m_target.nodes.size();
    m_target.nodes.push_back(0);
    std::int32_t count = 0;
    // Orientations are not composed, since the Builder nests them again, but locations are, since
    // points and planes are stored in the root's coordinates. The same part placed at two
    // locations therefore counts as two parts.
    for (TopoDS_Iterator child(shape, Standard_False, Standard_True); child.More(); child.Next()) {
      if (!ReadNode(child.Value())) return false;
      ++count;
    }
    m_target.nodes[countAt] = count;
    return true;
  }

 private:
  bool ReadFace(const TopoDS_Face& face) {
    TopLoc_Location location;
    const Handle(Geom_Plane) plane = PlaneOf(BRep_Tool::Surface(face, location));
    if (plane.IsNull()) return false;
    Parts::Face record;
    // A location that mirrors can turn the axes left-handed; Pack records that through Direct.
    record.plane = location.IsIdentity() ? plane->Position() : plane->Position().Transformed(location.Transformation());
    record.wireCount = 0;
    for (TopoDS_Iterator wire(face, Standard_False, Standard_True); wire.More(); wire.Next()) {
      if (wire.Value().ShapeType() != TopAbs_WIRE) return false;
      std::int32_t useCount = 0;
      for (TopoDS_Iterator edge(wire.Value(), Standard_False, Standard_True); edge.More(); edge.Next()) {
        if (edge.Value().ShapeType() != TopAbs_EDGE) return false;
        const std::int32_t index = EdgeIndex(TopoDS::Edge(edge.Value()));
        if (index < 0) return false;
        // Two low bits are enough for the four orientations: edge 5 used reversed (1) becomes 5 x
        // 4 + 1 = 21.
        m_target.uses.push_back(index * 4 + static_cast<std::int32_t>(edge.Value().Orientation()));
        ++useCount;
      }
      // A closed forward wire of four edges becomes 4 x 8 + 4 = 36. Wires and uses are appended in
      // reading order without gaps, so the counts alone let the Builder find where each one
      // starts.
      m_target.wires.push_back(useCount * 8 + Flags(wire.Value()));
      ++record.wireCount;
    }
    m_target.faces.push_back(record);
    m_target.faceTolerances.push_back(static_cast<float>(BRep_Tool::Tolerance(face)));
    return true;
  }

  // Gives the zero-based index of the edge, storing it on first sight, or -1 when it can't be made
  // again as a segment between its two vertices.
  std::int32_t EdgeIndex(const TopoDS_Edge& edge) {
    const int known = m_edges.FindIndex(edge);
    if (known > 0) return known - 1;
    if (BRep_Tool::Degenerated(edge)) return -1;
    TopoDS_Vertex first;
    TopoDS_Vertex last;
    // The ends are those of the forward edge, so first belongs to from and last to to in the
    // checks below. The direction in which a wire runs the edge is kept in its use.
    TopExp::Vertices(TopoDS::Edge(edge.Oriented(TopAbs_FORWARD)), first, last);
    if (first.IsNull() || last.IsNull() || first.IsSame(last)) return -1;
    TopLoc_Location location;
    double from = 0.0;
    double to = 0.0;
    const Handle(Geom_Line) line = LineOf(BRep_Tool::Curve(edge, location, from, to));
    if (line.IsNull()) return -1;
    // The segment must run between its vertices, as the one made again will.
    const gp_Trsf& trsf = location.Transformation();
    const gp_Pnt start = line->Value(from).Transformed(trsf);
    const gp_Pnt end = line->Value(to).Transformed(trsf);
    const double tolerance = BRep_Tool::Tolerance(edge);
    const gp_Pnt firstPoint = BRep_Tool::Pnt(first);
    const gp_Pnt lastPoint = BRep_Tool::Pnt(last);
    // Each end may miss its vertex by the two tolerances together: 0.001 on the edge and 0.002 on
    // the vertex allow 0.003. Two distinct vertices at one point are refused because no line can
    // be drawn through them.
    if (start.Distance(firstPoint) > tolerance + BRep_Tool::Tolerance(first) ||
        end.Distance(lastPoint) > tolerance + BRep_Tool::Tolerance(last) ||
        firstPoint.Distance(lastPoint) <= gp::Resolution()) {
      return -1;
    }
    // A braced list is evaluated left to right, so a new first vertex is numbered before a new
    // last one.
    m_target.edges.push_back({VertexIndex(first, firstPoint), VertexIndex(last, lastPoint)});
    m_target.edgeTolerances.push_back(static_cast<float>(tolerance));
    m_edges.Add(edge);
    return static_cast<std::int32_t>(m_target.edges.size()) - 1;
  }

  // Vertices are told apart by identity, not position: two unshared vertices at one point stay two
  // points, and only their coordinates may be merged, by Pack.
  std::int32_t VertexIndex(const TopoDS_Vertex& vertex, const gp_Pnt& point) {
    const int known = m_vertices.FindIndex(vertex);
    if (known > 0) return known - 1;
    m_vertices.Add(vertex);
    m_target.points.push_back(point.XYZ());
    m_target.pointTolerances.push_back(static_cast<float>(BRep_Tool::Tolerance(vertex)));
    return static_cast<std::int32_t>(m_target.points.size()) - 1;
  }

  Parts& m_target;
  // Held by reference, like the target, so both must outlive the reader.
  const Message_ProgressRange& m_range;
  TopTools_IndexedMapOfShape m_vertices;
  TopTools_IndexedMapOfShape m_edges;
  TopTools_IndexedMapOfShape m_faces;
};

// Makes each vertex, edge and face once, in the order the structure first uses them.
class CompactShape::Builder {
 public:
  // Finds the section starts by adding up the counts. A cube with 8 shared vertices, 12 edges, 6
  // faces, 6 wires and 24 uses has no position indices, so edges start at 0, faces at 24, wires at
  // 30, uses at 36 and nodes at 60.
  explicit Builder(const CompactShape& source)
      : m_source(source),
        m_edgesAt(source.m_coordCount > 0 ? source.m_pointCount : 0),
        m_facesAt(m_edgesAt + 2 * source.m_edgeCount),
        m_wiresAt(m_facesAt + source.m_faceCount),
        m_usesAt(m_wiresAt + source.m_wireCount),
        m_vertices(source.m_pointCount),
        m_edges(source.m_edgeCount),
        m_faces(source.m_faceCount),
        m_firstWires(source.m_faceCount),
        m_planesAt(source.m_faceCount),
        m_firstUses(source.m_wireCount) {
    std::int32_t wire = 0;
    std::size_t plane =
        3 * static_cast<std::size_t>(source.m_coordCount > 0 ? source.m_coordCount : source.m_pointCount);
    for (std::int32_t f = 0; f < source.m_faceCount; ++f) {
      const std::int32_t record = source.m_ints[m_facesAt + f];
      m_firstWires[f] = wire;
      wire += record / kFaceWireUnit;
      m_planesAt[f] = plane;
      // Planes take 6 or 9 numbers, so a face's start can't be had by multiplication and is summed
      // up here: after a cube's 24 coordinates the first plane is at 24, and the second at 30 or
      // 33.
      plane += (record & kFaceDefaultX) != 0 ? 6 : 9;
    }
    std::int32_t use = 0;
    for (std::int32_t w = 0; w < source.m_wireCount; ++w) {
      m_firstUses[w] = use;
      use += source.m_ints[m_wiresAt + w] / 8;
    }
  }

  // Reads one node and its whole subtree, leaving at just behind it, which is where the next
  // sibling begins. Children must be read in the order the Reader wrote them.
  TopoDS_Shape MakeNode(std::size_t& at) {
    const std::int32_t head = m_source.m_ints[at++];
    const std::int32_t value = m_source.m_ints[at++];
    const auto kind = static_cast<TopAbs_ShapeEnum>(head >> kKindShift);
    TopoDS_Shape shape;
    if (kind == TopAbs_FACE) {
      shape = MakeFaceAt(value);
    } else {
      if (kind == TopAbs_COMPOUND) {
        TopoDS_Compound compound;
        m_builder.MakeCompound(compound);
        shape = compound;
      } else if (kind == TopAbs_COMPSOLID) {
        TopoDS_CompSolid compSolid;
        m_builder.MakeCompSolid(compSolid);
        shape = compSolid;
      } else if (kind == TopAbs_SOLID) {
        TopoDS_Solid solid;
        m_builder.MakeSolid(solid);
        shape = solid;
      } else {
        TopoDS_Shell shell;
        m_builder.MakeShell(shell);
        shape = shell;
      }
      for (std::int32_t k = 0; k < value; ++k) m_builder.Add(shape, MakeNode(at));
      // Taken from the record, not worked out from the children.
      shape.Closed((head & kClosedFlag) != 0);
    }
    // The orientation is set last: adding to a reversed shape would reverse the children in it,
    // while their records already hold the orientation as seen in a forward parent.
    return shape.Oriented(OrientationOf(head));
  }

  std::size_t NodesAt() const { return static_cast<std::size_t>(m_usesAt) + m_source.m_useCount; }

 private:
  // The index counts through points, then edges, then faces: in the cube, face 2 is at 8 + 12 + 2
  // = 22.
  double Tolerance(float uniform, std::int32_t index) const {
    return m_source.m_tolerances.empty() ? uniform : m_source.m_tolerances[index];
  }

  const TopoDS_Vertex& MakeVertexAt(std::int32_t index) {
    TopoDS_Vertex& vertex = m_vertices[index];
    if (vertex.IsNull()) {
      // Without shared positions a point's index is also its position's index, and m_ints holds no
      // section for it.
      const std::int32_t coord = m_source.m_coordCount > 0 ? m_source.m_ints[index] : index;
      const double* xyz = &m_source.m_reals[3 * static_cast<std::size_t>(coord)];
      m_builder.MakeVertex(vertex, gp_Pnt(xyz[0], xyz[1], xyz[2]), Tolerance(m_source.m_pointTolerance, index));
    }
    return vertex;
  }

  const TopoDS_Edge& MakeEdgeAt(std::int32_t index) {
    TopoDS_Edge& edge = m_edges[index];
    if (edge.IsNull()) {
      const std::int32_t* ends = &m_source.m_ints[m_edgesAt + 2 * index];
      // Both references stay valid together because the vertex vector gets its full size in the
      // constructor and doesn't grow.
      edge = BRepLib_MakeEdge(MakeVertexAt(ends[0]), MakeVertexAt(ends[1])).Edge();
      const double tolerance = Tolerance(m_source.m_edgeTolerance, m_source.m_pointCount + index);
      // The new edge comes with a tolerance of its own, and a smaller stored one does not lower
      // it.
      m_builder.UpdateEdge(edge, std::max(tolerance, BRep_Tool::Tolerance(edge)));
    }
    return edge;
  }

  // Later calls return the same face, so shells that shared it share it again; it is kept forward,
  // and MakeNode orients its own copy.
  TopoDS_Shape MakeFaceAt(std::int32_t index) {
    TopoDS_Face& face = m_faces[index];
    if (face.IsNull()) {
      const double* p = &m_source.m_reals[m_planesAt[index]];
      const std::int32_t record = m_source.m_ints[m_facesAt + index];
      gp_Ax3 axes = (record & kFaceDefaultX) != 0
                        ? gp_Ax3(gp_Pnt(p[0], p[1], p[2]), gp_Dir(p[3], p[4], p[5]))
                        : gp_Ax3(gp_Pnt(p[0], p[1], p[2]), gp_Dir(p[3], p[4], p[5]), gp_Dir(p[6], p[7], p[8]));
      // gp_Ax3 builds right-handed axes from these directions, so a left-handed plane needs its y
      // direction turned.
      if ((record & kFaceDirect) == 0) axes.YReverse();
      m_builder.MakeFace(face, new Geom_Plane(axes),
                         Tolerance(m_source.m_faceTolerance, m_source.m_pointCount + m_source.m_edgeCount + index));
      for (std::int32_t w = 0; w < record / kFaceWireUnit; ++w) {
        const std::int32_t wireIndex = m_firstWires[index] + w;
        const std::int32_t loop = m_source.m_ints[m_wiresAt + wireIndex];
        TopoDS_Wire wire;
        m_builder.MakeWire(wire);
        for (std::int32_t u = 0; u < loop / 8; ++u) {
          const std::int32_t use = m_source.m_ints[m_usesAt + m_firstUses[wireIndex] + u];
          // Undoes the Reader's packing: 21 gives edge 5, orientation 1.
          m_builder.Add(wire, MakeEdgeAt(use / 4).Oriented(OrientationOf(use % 4)));
        }
        wire.Closed((loop & kClosedFlag) != 0);
        m_builder.Add(face, wire.Oriented(OrientationOf(loop)));
      }
    }
    return face;
  }

  const CompactShape& m_source;
  const std::int32_t m_edgesAt;
  const std::int32_t m_facesAt;
  const std::int32_t m_wiresAt;
  const std::int32_t m_usesAt;
  BRep_Builder m_builder;
  std::vector<TopoDS_Vertex> m_vertices;
  std::vector<TopoDS_Edge> m_edges;
  std::vector<TopoDS_Face> m_faces;
  std::vector<std::int32_t> m_firstWires;
  std::vector<std::size_t> m_planesAt;
  std::vector<std::int32_t> m_firstUses;
};

namespace {

// The one value every element has, or false.
bool Uniform(const std::vector<float>& values, float& value) {
  // No values count as uniform with 0. The value is also set when the answer is false, but goes
  // unread then, because m_tolerances is filled.
  value = values.empty() ? 0.0f : values.front();
  return std::all_of(values.begin(), values.end(), [&](float v) { return v == value; });
}

}  // namespace

// Appends to the arrays, so it must run once, on a new object.
void CompactShape::Pack(const Parts& parts) {
  m_pointCount = static_cast<std::int32_t>(parts.points.size());
  m_edgeCount = static_cast<std::int32_t>(parts.edges.size());
  m_faceCount = static_cast<std::int32_t>(parts.faces.size());
  m_wireCount = static_cast<std::int32_t>(parts.wires.size());
  m_useCount = static_cast<std::int32_t>(parts.uses.size());
  // Corners that are not shared as vertices (the faces of a face set each have their own) often lie at one
  // position: each position is kept once, and each point names its position.
  std::vector<std::int32_t> order(parts.points.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = static_cast<std::int32_t>(k);
  // Compares exactly, without a tolerance, so merging moves no corner.
  const auto less = [&](std::int32_t a, std::int32_t b) {
    const gp_XYZ& p = parts.points[a];
    const gp_XYZ& q = parts.points[b];
    if (p.X() != q.X()) return p.X() < q.X();
    if (p.Y() != q.Y()) return p.Y() < q.Y();
    return p.Z() < q.Z();
  };
  std::sort(order.begin(), order.end(), less);
  std::vector<std::int32_t> coordOf(parts.points.size());
  std::vector<std::int32_t> coords;  // the first point of each position
  for (std::size_t k = 0; k < order.size(); ++k) {
    // After sorting, equal positions are neighbours, so a point greater than the one before it
    // opens a new position.
    if (k == 0 || less(order[k - 1], order[k])) coords.push_back(order[k]);
    coordOf[order[k]] = static_cast<std::int32_t>(coords.size()) - 1;
  }
  // Worth it when the indices (4 bytes a point) cost less than the positions saved (24 bytes each).
  const bool shared = 4 * parts.points.size() < 24 * (parts.points.size() - coords.size());
  // Sharing pays once more than one point in six is a repeat: 24 points at 8 positions give 96 <
  // 384, while 6 points at 5 give 24 < 24 and stay unshared. The 0 tells the Builder that there is
  // no index section.
  m_coordCount = shared ? static_cast<std::int32_t>(coords.size()) : 0;

  std::size_t reals = 3 * (shared ? coords.size() : parts.points.size());
  // An upper bound, as planes with the default x direction take only 6; the surplus is given back
  // below.
  reals += 9 * parts.faces.size();
  m_reals.reserve(reals);
  const auto addPoint = [&](const gp_XYZ& point) { m_reals.insert(m_reals.end(), {point.X(), point.Y(), point.Z()}); };
  if (shared) {
    for (const std::int32_t point : coords) addPoint(parts.points[point]);
  } else {
    for (const gp_XYZ& point : parts.points) addPoint(point);
  }
  std::vector<std::int32_t> faceRecords;
  faceRecords.reserve(parts.faces.size());
  for (const Parts::Face& face : parts.faces) {
    const gp_Dir& normal = face.plane.Direction();
    const gp_Dir& x = face.plane.XDirection();
    const gp_Dir defaultX = gp_Ax3(face.plane.Location(), normal).XDirection();
    // Exact equality is required, since the Builder will get x from the same constructor and
    // nothing would record a small difference.
    const bool isDefault = defaultX.X() == x.X() && defaultX.Y() == x.Y() && defaultX.Z() == x.Z();
    addPoint(face.plane.Location().XYZ());
    addPoint(normal.XYZ());
    if (!isDefault) addPoint(x.XYZ());
    faceRecords.push_back(face.wireCount * kFaceWireUnit + (face.plane.Direct() ? kFaceDirect : 0) +
                          (isDefault ? kFaceDefaultX : 0));
  }
  m_reals.shrink_to_fit();

  m_ints.reserve((shared ? parts.points.size() : 0) + 2 * parts.edges.size() + parts.faces.size() + parts.wires.size() +
                 parts.uses.size() + parts.nodes.size());
  // From here on the order of the insertions is the order in which the Builder adds up its section
  // starts.
  if (shared) m_ints.insert(m_ints.end(), coordOf.begin(), coordOf.end());
  for (const Parts::Edge& edge : parts.edges) m_ints.insert(m_ints.end(), {edge.first, edge.last});
  m_ints.insert(m_ints.end(), faceRecords.begin(), faceRecords.end());
  m_ints.insert(m_ints.end(), parts.wires.begin(), parts.wires.end());
  m_ints.insert(m_ints.end(), parts.uses.begin(), parts.uses.end());
  m_ints.insert(m_ints.end(), parts.nodes.begin(), parts.nodes.end());
  if (!Uniform(parts.pointTolerances, m_pointTolerance) || !Uniform(parts.edgeTolerances, m_edgeTolerance) ||
      !Uniform(parts.faceTolerances, m_faceTolerance)) {
    m_tolerances.reserve(parts.pointTolerances.size() + parts.edgeTolerances.size() + parts.faceTolerances.size());
    m_tolerances.insert(m_tolerances.end(), parts.pointTolerances.begin(), parts.pointTolerances.end());
    m_tolerances.insert(m_tolerances.end(), parts.edgeTolerances.begin(), parts.edgeTolerances.end());
    m_tolerances.insert(m_tolerances.end(), parts.faceTolerances.begin(), parts.faceTolerances.end());
  }
}

std::shared_ptr<const CompactShape> CompactShape::Make(const TopoDS_Shape& shape, const Message_ProgressRange& range) {
  if (shape.IsNull()) return nullptr;
  Parts parts;
  Reader reader(parts, range);
  // Only the root's location is dropped; its orientation goes into the first node.
  if (!reader.ReadNode(shape.Located(TopLoc_Location()))) return nullptr;
  auto compact = std::make_shared<CompactShape>();
  compact->Pack(parts);
  return compact;
}

TopoDS_Shape CompactShape::Build() const {
  Builder builder(*this);
  // The first node is the root, so one call makes everything. The Builder's tables last for this
  // call only, which is why two builds share no topology.
  std::size_t at = builder.NodesAt();
  return builder.MakeNode(at);
}

std::size_t CompactShape::Bytes() const {
  // Counts capacity, not size, so room reserved but unused is included.
  return sizeof(*this) + m_reals.capacity() * sizeof(double) + m_ints.capacity() * sizeof(std::int32_t) +
         m_tolerances.capacity() * sizeof(float);
}

}  // namespace LIBOPENCASCADE
