// Triangles and edge polylines of OpenCASCADE shapes.
#include "LibOpenCascade/OccMesher.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_QuasiUniformDeflection.hxx>
#include <Geom_Line.hxx>
#include <Message_ProgressScope.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "Lib3d/Ge3d/Tolerance.h"
#include "PolygonFace.h"

namespace LIBOPENCASCADE {

namespace {

constexpr double kAngularDeflection = 0.5;

// Room for count more values, growing geometrically: the arrays take the faces of a shape one by one.
template <class T>
void ReserveMore(std::vector<T>& values, size_t count) {
  const size_t needed = values.size() + count;
  if (needed > values.capacity()) values.reserve(std::max(needed, 2 * values.capacity()));
}

void AppendPoint(std::vector<float>& values, const gp_XYZ& p) {
  values.push_back(static_cast<float>(p.X()));
  values.push_back(static_cast<float>(p.Y()));
  values.push_back(static_cast<float>(p.Z()));
}

// Faces for OpenCASCADE's triangulator are handed over in batches of about this many, whole solids at a time, when
// there are more (a tube along a long polyline is a compound of thousands of small solids): the range is asked
// between batches, so that a Cancel stops the work soon, also where the triangulator does not ask it itself.
constexpr int kBatchFaces = 256;
// Loops over the faces or edges of one shape ask the range after this many.
constexpr int kPartsPerBreakCheck = 1024;

// A plane face bounded by straight edges is triangulated from its corners, as OpenCASCADE's triangulator
// would (it adds no node inside a plane), without its set-up per face: most faces of a building model are
// such polygons. Every other face, and one whose loops are not simple polygons, goes to the triangulator,
// the faces of one solid in one call so that the edges they share are divided once. Stops when the range's
// indicator asks to break off.
void Triangulate(const TopoDS_Shape& shape, double deflection, const Message_ProgressRange& range) {
  BRep_Builder builder;
  std::vector<TopoDS_Compound> batches;
  int inBatch = 0;
  int seen = 0;
  std::unordered_set<const TopoDS_TShape*> made;
  // False once the range asks to break off.
  const auto take = [&](const TopoDS_Face& face) {
    if (++seen % kPartsPerBreakCheck == 0 && range.UserBreak()) return false;
    if (made.count(face.TShape().get()) != 0) return true;
    TopLoc_Location location;
    if (BRep_Tool::Triangulation(face, location).IsNull()) {
      const Handle(Poly_Triangulation) triangulation = TriangulatePolygonFace(face);
      if (!triangulation.IsNull()) {
        triangulation->Deflection(0.0);
        builder.UpdateFace(face, triangulation);
        made.insert(face.TShape().get());
        return true;
      }
    }
    if (batches.empty() || inBatch < 0) {
      batches.emplace_back();
      builder.MakeCompound(batches.back());
      inBatch = 0;
    }
    builder.Add(batches.back(), face);
    ++inBatch;
    return true;
  };
  // A full batch is closed at the end of a solid (marked by a negative count).
  for (TopExp_Explorer solids(shape, TopAbs_SOLID); solids.More(); solids.Next()) {
    for (TopExp_Explorer faces(solids.Current(), TopAbs_FACE); faces.More(); faces.Next()) {
      if (!take(TopoDS::Face(faces.Current()))) return;
    }
    if (inBatch >= kBatchFaces) inBatch = -1;
  }
  for (TopExp_Explorer faces(shape, TopAbs_FACE, TopAbs_SOLID); faces.More(); faces.Next()) {
    if (!take(TopoDS::Face(faces.Current()))) return;
  }
  IMeshTools_Parameters parameters;
  parameters.Deflection = deflection;
  parameters.Angle = kAngularDeflection;
  parameters.Relative = Standard_False;
  parameters.InParallel = Standard_False;
  if (batches.empty()) return;
  // Each batch takes a part of the range, which the triangulator asks while it works.
  Message_ProgressScope scope(range, nullptr, static_cast<double>(batches.size()));
  for (const TopoDS_Compound& batch : batches) {
    if (scope.UserBreak()) return;
    BRepMesh_IncrementalMesh(batch, parameters, scope.Next());
  }
}

}  // namespace

void OccMesher::Mesh(const TopoDS_Shape& shape, std::vector<float>& vertices, std::vector<float>& normals,
                     const Message_ProgressRange& range) const {
  Triangulate(shape, m_deflection, range);
  // The arrays take all the triangles at once: grown face by face they were copied over and over, into memory
  // touched for the first time at every step (the most of the time spent on a shape of 100,000 faces).
  std::size_t triangles = 0;
  int seen = 0;
  for (TopExp_Explorer explorer(shape, TopAbs_FACE); explorer.More(); explorer.Next()) {
    if (++seen % kPartsPerBreakCheck == 0 && range.UserBreak()) return;
    TopLoc_Location location;
    const Handle(Poly_Triangulation)& triangulation =
        BRep_Tool::Triangulation(TopoDS::Face(explorer.Current()), location);
    if (!triangulation.IsNull()) triangles += static_cast<std::size_t>(triangulation->NbTriangles());
  }
  vertices.reserve(vertices.size() + 9 * triangles);
  normals.reserve(normals.size() + 9 * triangles);
  seen = 0;
  for (TopExp_Explorer explorer(shape, TopAbs_FACE); explorer.More(); explorer.Next()) {
    if (++seen % kPartsPerBreakCheck == 0 && range.UserBreak()) return;
    MeshFace(false, TopoDS::Face(explorer.Current()), vertices, normals);
  }
}

bool OccMesher::Clean(const TopoDS_Shape& shape, const Message_ProgressRange& range) {
  // A face triangulated from its corners (marked by a deflection of 0) gave its edges no polygons: it only drops
  // its triangles. The other faces are cleaned in batches as a whole shape would be: their triangles, the
  // polygons of their edges on them and the edges' own polygons.
  BRep_Builder builder;
  TopoDS_Compound batch;
  int inBatch = 0;
  int seen = 0;
  const auto clean = [&] {
    if (inBatch == 0) return true;
    if (range.UserBreak()) return false;
    BRepTools::Clean(batch);
    inBatch = 0;
    return true;
  };
  for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
    if (seen++ % kPartsPerBreakCheck == 0 && range.UserBreak()) return false;  // asked before the first face too
    const TopoDS_Face& face = TopoDS::Face(faces.Current());
    TopLoc_Location location;
    const Handle(Poly_Triangulation)& triangulation = BRep_Tool::Triangulation(face, location);
    if (!triangulation.IsNull() && triangulation->Deflection() == 0.0) {
      builder.UpdateFace(face, Handle(Poly_Triangulation)());
      continue;
    }
    if (inBatch == 0) builder.MakeCompound(batch);
    builder.Add(batch, faces.Current());
    if (++inBatch == kBatchFaces && !clean()) return false;
  }
  if (!clean()) return false;
  // Edges outside faces keep polygons of their own.
  if (TopExp_Explorer(shape, TopAbs_EDGE, TopAbs_FACE).More()) BRepTools::Clean(shape);
  return true;
}

void OccMesher::MeshFace(bool meshFirst, const TopoDS_Face& face, std::vector<float>& vertices,
                         std::vector<float>& normals) const {
  if (meshFirst) Triangulate(face, m_deflection, Message_ProgressRange());
  TopLoc_Location location;
  const Handle(Poly_Triangulation)& triangulation = BRep_Tool::Triangulation(face, location);
  if (triangulation.IsNull()) return;
  const gp_Trsf& trsf = location.Transformation();
  std::vector<gp_XYZ> nodes(triangulation->NbNodes());
  for (int i = 1; i <= triangulation->NbNodes(); ++i) nodes[i - 1] = triangulation->Node(i).Transformed(trsf).XYZ();
  const int count = triangulation->NbTriangles();
  ReserveMore(vertices, 9 * static_cast<size_t>(count));
  ReserveMore(normals, 9 * static_cast<size_t>(count));
  const bool reversed = face.Orientation() == TopAbs_REVERSED;
  const double tol = GTOL::kDefault.GetSclTol();
  for (int t = 1; t <= count; ++t) {
    int a = 0;
    int b = 0;
    int c = 0;
    triangulation->Triangle(t).Get(a, b, c);
    if (reversed) std::swap(a, c);
    const gp_XYZ& c0 = nodes[a - 1];
    const gp_XYZ& c1 = nodes[b - 1];
    const gp_XYZ& c2 = nodes[c - 1];
    AppendPoint(vertices, c0);
    AppendPoint(vertices, c1);
    AppendPoint(vertices, c2);
    gp_XYZ normal = (c1 - c0).Crossed(c2 - c0);
    const double length = normal.Modulus();
    if (length > tol) normal /= length;
    for (int k = 0; k < 3; ++k) AppendPoint(normals, normal);
  }
}

void OccMesher::MeshEdges(const TopoDS_Shape& shape, std::vector<std::int64_t>& edgeCounts,
                          std::vector<float>& edgeVertices, const Message_ProgressRange& range) const {
  // An edge shared by two faces is discretised once and its polyline given for each occurrence: the adaptor
  // runs from the edge's first to its last parameter whatever the orientation, so both are equal. The distinct
  // polylines lie in one array, and the output arrays take every occurrence at once when all are known.
  TopTools_IndexedMapOfShape distinct;
  std::vector<float> points;
  std::vector<std::size_t> ends;  // where the points of each distinct edge end in points
  std::vector<int> occurrences;   // the index of each occurrence's edge in distinct, from 1
  std::vector<std::int64_t> count;
  int seen = 0;
  for (TopExp_Explorer explorer(shape, TopAbs_EDGE); explorer.More(); explorer.Next()) {
    if (++seen % kPartsPerBreakCheck == 0 && range.UserBreak()) return;
    const TopoDS_Edge& edge = TopoDS::Edge(explorer.Current());
    int index = distinct.FindIndex(edge);
    if (index == 0) {
      count.clear();
      MeshEdge(edge, count, points);
      index = distinct.Add(edge);
      ends.push_back(points.size());
    }
    occurrences.push_back(index);
  }
  const auto start = [&](int index) { return index == 1 ? 0 : ends[index - 2]; };
  std::size_t total = 0;
  for (const int index : occurrences) total += ends[index - 1] - start(index);
  edgeCounts.reserve(edgeCounts.size() + occurrences.size());
  edgeVertices.reserve(edgeVertices.size() + total);
  for (const int index : occurrences) {
    const auto from = points.begin() + static_cast<std::ptrdiff_t>(start(index));
    const auto to = points.begin() + static_cast<std::ptrdiff_t>(ends[index - 1]);
    edgeCounts.push_back(static_cast<std::int64_t>((to - from) / 3));
    edgeVertices.insert(edgeVertices.end(), from, to);
  }
}

void OccMesher::MeshEdge(const TopoDS_Edge& edge, std::vector<std::int64_t>& edgeCounts,
                         std::vector<float>& edgeVertices) const {
  // A straight edge is its two ends, as the discretisation gives them, without its set-up (a prism over a profile
  // of 100,000 corners has 300,000 edges).
  Standard_Real first = 0.0;
  Standard_Real last = 0.0;
  TopLoc_Location location;
  const Handle(Geom_Curve)& line = BRep_Tool::Curve(edge, location, first, last);
  if (!line.IsNull() && line->DynamicType() == STANDARD_TYPE(Geom_Line) && !BRep_Tool::Degenerated(edge)) {
    edgeCounts.push_back(2);
    ReserveMore(edgeVertices, 6);
    for (const Standard_Real at : {first, last}) {
      gp_Pnt point = line->Value(at);
      if (!location.IsIdentity()) point.Transform(location.Transformation());
      AppendPoint(edgeVertices, point.XYZ());
    }
    return;
  }
  const BRepAdaptor_Curve curve(edge);
  const GCPnts_QuasiUniformDeflection points(curve, m_deflection, GeomAbs_C1);
  const int count = points.NbPoints();  // raises StdFail_NotDone when the discretisation failed
  edgeCounts.push_back(count);
  ReserveMore(edgeVertices, 3 * static_cast<size_t>(count));
  for (int i = 1; i <= count; ++i) AppendPoint(edgeVertices, points.Value(i).XYZ());
}

}  // namespace LIBOPENCASCADE
