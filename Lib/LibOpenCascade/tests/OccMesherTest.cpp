// Triangles with facet normals and edge polylines of OpenCASCADE shapes.
#include <gtest/gtest.h>

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepGProp.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Message_ProgressIndicator.hxx>
#include <Message_ProgressScope.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <cmath>
#include <functional>
#include <gp_Pln.hxx>
#include <string>
#include <vector>

#include "LibOpenCascade/OccHelper.h"
#include "LibOpenCascade/OccMesher.h"
#include "LibOpenCascade/OssSolid.h"

namespace {

using LIBOPENCASCADE::OccHelper;
using LIBOPENCASCADE::OccMesher;
using LIBOPENCASCADE::OssSolid;

struct Arrays {
  std::vector<float> vertices;
  std::vector<float> normals;
  std::vector<std::int64_t> edgeCounts;
  std::vector<float> edgeVertices;
};

Arrays MeshAll(const TopoDS_Shape& shape, double deflection = 1.0) {
  Arrays arrays;
  const OccMesher mesher(deflection);
  mesher.Mesh(shape, arrays.vertices, arrays.normals);
  mesher.MeshEdges(shape, arrays.edgeCounts, arrays.edgeVertices);
  return arrays;
}

gp_Pnt Corner(const std::vector<float>& values, size_t corner) {
  return gp_Pnt(values[3 * corner], values[3 * corner + 1], values[3 * corner + 2]);
}

TEST(OccMesher, UnitCube) {
  const Arrays cube = MeshAll(BRepPrimAPI_MakeBox(1, 1, 1).Shape());
  ASSERT_EQ(108u, cube.vertices.size());
  ASSERT_EQ(108u, cube.normals.size());
  const gp_Pnt centre(0.5, 0.5, 0.5);
  for (size_t t = 0; t < 12; ++t) {
    const gp_Vec normal(Corner(cube.normals, 3 * t).XYZ());
    EXPECT_NEAR(1.0, normal.Magnitude(), 1e-6) << "triangle " << t;
    // A unit axis vector pointing out of the cube, equal at the three corners.
    EXPECT_NEAR(1.0, std::fabs(normal.X()) + std::fabs(normal.Y()) + std::fabs(normal.Z()), 1e-6);
    EXPECT_GT(normal.Dot(gp_Vec(centre, Corner(cube.vertices, 3 * t))), 0.0) << "triangle " << t;
    for (size_t k = 1; k < 3; ++k) EXPECT_TRUE(Corner(cube.normals, 3 * t + k).IsEqual(Corner(cube.normals, 3 * t), 0));
  }
  // Every edge once per adjacent face, each from the edge's first to its last point.
  ASSERT_EQ(24u, cube.edgeCounts.size());
  const std::vector<TopoDS_Edge> edges = OccHelper::GetEdges(BRepPrimAPI_MakeBox(1, 1, 1).Shape());
  size_t point = 0;
  for (size_t e = 0; e < 24; ++e) {
    ASSERT_EQ(2, cube.edgeCounts[e]) << "edge " << e;
    TopoDS_Vertex first;
    TopoDS_Vertex last;
    TopExp::Vertices(edges[e], first, last);  // by parameter, whatever the orientation
    EXPECT_TRUE(Corner(cube.edgeVertices, point).IsEqual(BRep_Tool::Pnt(first), 1e-6)) << "edge " << e;
    EXPECT_TRUE(Corner(cube.edgeVertices, point + 1).IsEqual(BRep_Tool::Pnt(last), 1e-6)) << "edge " << e;
    point += 2;
  }
  EXPECT_EQ(3 * point, cube.edgeVertices.size());
}

TopoDS_Face Square() { return BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), 0.0, 2.0, 0.0, 2.0).Face(); }

TEST(OccMesher, ReversedFaceExchangesCornersAndKeepsNormalsOutward) {
  const TopoDS_Face face = Square();
  const OccMesher mesher(1.0);
  Arrays forward;
  mesher.MeshFace(true, face, forward.vertices, forward.normals);
  Arrays reversed;
  mesher.MeshFace(false, TopoDS::Face(face.Reversed()), reversed.vertices, reversed.normals);
  ASSERT_FALSE(forward.vertices.empty());
  ASSERT_EQ(forward.vertices.size(), reversed.vertices.size());
  for (size_t t = 0; t < forward.vertices.size() / 9; ++t) {
    EXPECT_TRUE(Corner(forward.vertices, 3 * t).IsEqual(Corner(reversed.vertices, 3 * t + 2), 0));
    EXPECT_TRUE(Corner(forward.vertices, 3 * t + 1).IsEqual(Corner(reversed.vertices, 3 * t + 1), 0));
    EXPECT_TRUE(Corner(forward.vertices, 3 * t + 2).IsEqual(Corner(reversed.vertices, 3 * t), 0));
    EXPECT_NEAR(1.0, Corner(forward.normals, 3 * t).Z(), 1e-6);
    EXPECT_NEAR(-1.0, Corner(reversed.normals, 3 * t).Z(), 1e-6);
  }
}

TEST(OccMesher, DegenerateTriangleKeepsItsShortNormal) {
  const TopoDS_Face face = Square();
  Handle(Poly_Triangulation) triangulation = new Poly_Triangulation(3, 1, Standard_False);
  triangulation->SetNode(1, gp_Pnt(0, 0, 0));
  triangulation->SetNode(2, gp_Pnt(1, 1, 0));
  triangulation->SetNode(3, gp_Pnt(2, 2, 0));
  triangulation->SetTriangle(1, Poly_Triangle(1, 2, 3));
  BRep_Builder().UpdateFace(face, triangulation);
  Arrays arrays;
  OccMesher(1.0).MeshFace(false, face, arrays.vertices, arrays.normals);
  ASSERT_EQ(9u, arrays.normals.size());
  EXPECT_LE(gp_Vec(Corner(arrays.normals, 0).XYZ()).Magnitude(), 1e-9);
}

TEST(OccMesher, FaceWithoutTriangulationAddsNothing) {
  Arrays arrays;
  arrays.vertices = {1.0f, 2.0f, 3.0f};
  OccMesher(1.0).MeshFace(false, Square(), arrays.vertices, arrays.normals);
  EXPECT_EQ(3u, arrays.vertices.size());
  EXPECT_TRUE(arrays.normals.empty());
}

TEST(OccMesher, CylinderEdgesStayWithinTheDeflection) {
  const double radius = 10.0;
  const double deflection = 0.5;
  const Arrays cylinder = MeshAll(BRepPrimAPI_MakeCylinder(radius, 4.0).Shape(), deflection);
  ASSERT_FALSE(cylinder.vertices.empty());
  size_t point = 0;
  int circles = 0;
  for (const std::int64_t count : cylinder.edgeCounts) {
    const gp_Pnt a = Corner(cylinder.edgeVertices, point);
    if (std::fabs(std::hypot(a.X(), a.Y()) - radius) < 1e-5 && count > 2 &&
        std::fabs(Corner(cylinder.edgeVertices, point + 1).Z() - a.Z()) < 1e-6) {
      ++circles;
      for (std::int64_t i = 0; i + 1 < count; ++i) {
        const gp_Pnt p = Corner(cylinder.edgeVertices, point + i);
        const gp_Pnt q = Corner(cylinder.edgeVertices, point + i + 1);
        EXPECT_NEAR(radius, std::hypot(p.X(), p.Y()), 1e-5);
        // The sagitta of the chord p-q on the circle.
        const double half = p.Distance(q) / 2.0;
        EXPECT_LE(radius - std::sqrt(radius * radius - half * half), deflection + 1e-6);
      }
    }
    point += static_cast<size_t>(count);
  }
  EXPECT_EQ(4, circles);  // two circles, each met by its cap and by the lateral face
  EXPECT_EQ(3 * point, cylinder.edgeVertices.size());
}

TEST(OccMesher, EachDistinctEdgeGivesThePolylineOfEveryOccurrence) {
  // The polylines of MeshEdges are those of MeshEdge over every edge occurrence.
  for (const TopoDS_Shape& shape : {BRepPrimAPI_MakeBox(3, 2, 1).Shape(), BRepPrimAPI_MakeCylinder(5.0, 2.0).Shape()}) {
    const OccMesher mesher(0.2);
    Arrays shared;
    mesher.MeshEdges(shape, shared.edgeCounts, shared.edgeVertices);
    Arrays each;
    for (TopExp_Explorer explorer(shape, TopAbs_EDGE); explorer.More(); explorer.Next())
      mesher.MeshEdge(TopoDS::Edge(explorer.Current()), each.edgeCounts, each.edgeVertices);
    EXPECT_EQ(each.edgeCounts, shared.edgeCounts);
    EXPECT_EQ(each.edgeVertices, shared.edgeVertices);
  }
}

TEST(OccMesher, TriangulationDroppedAndMadeAgainGivesTheSameArrays) {
  const TopoDS_Shape shape = BRepPrimAPI_MakeCylinder(5.0, 2.0).Shape();
  const Arrays first = MeshAll(shape);
  BRepTools::Clean(shape);
  const Arrays again = MeshAll(shape);
  EXPECT_EQ(first.vertices, again.vertices);
  EXPECT_EQ(first.normals, again.normals);
  EXPECT_EQ(first.edgeCounts, again.edgeCounts);
  EXPECT_EQ(first.edgeVertices, again.edgeVertices);
}

TEST(OccMesher, SphereAndConeMeshWithTheirDegenerateEdges) {
  // The poles of a sphere and the apex of a cone are degenerate edges: polylines whose points coincide.
  for (const TopoDS_Shape& shape : {BRepPrimAPI_MakeSphere(3.0).Shape(), BRepPrimAPI_MakeCone(2.0, 0.0, 4.0).Shape()}) {
    const Arrays arrays = MeshAll(shape, 0.1);
    EXPECT_FALSE(arrays.vertices.empty());
    size_t edges = 0;
    size_t point = 0;
    for (TopExp_Explorer explorer(shape, TopAbs_EDGE); explorer.More(); explorer.Next(), ++edges) {
      ASSERT_LT(edges, arrays.edgeCounts.size());
      const std::int64_t count = arrays.edgeCounts[edges];
      if (BRep_Tool::Degenerated(TopoDS::Edge(explorer.Current()))) {
        for (std::int64_t i = 1; i < count; ++i)
          EXPECT_TRUE(Corner(arrays.edgeVertices, point + i).IsEqual(Corner(arrays.edgeVertices, point), 1e-6));
      }
      point += static_cast<size_t>(count);
    }
    EXPECT_EQ(edges, arrays.edgeCounts.size());
  }
}

// A closed polygon wire through the points of the XY plane.
TopoDS_Wire Loop(const std::vector<std::pair<double, double>>& points) {
  BRepBuilderAPI_MakePolygon polygon;
  for (const auto& [x, y] : points) polygon.Add(gp_Pnt(x, y, 0.0));
  polygon.Close();
  return polygon.Wire();
}

// The face of the outline with the holes cut out (the holes' wires turned to run against the outline).
TopoDS_Face PolygonFace(const std::vector<std::pair<double, double>>& outline,
                        const std::vector<std::vector<std::pair<double, double>>>& holes = {}) {
  BRepBuilderAPI_MakeFace make(Loop(outline), Standard_True);
  for (const auto& hole : holes) make.Add(TopoDS::Wire(Loop(hole).Reversed()));
  return make.Face();
}

struct Triangles {
  size_t count = 0;
  double area = 0.0;
  gp_XYZ weightedNormal;  // the sum of area times unit normal
};

Triangles Summary(const std::vector<float>& vertices, const std::vector<float>& normals) {
  Triangles summary;
  for (size_t t = 0; t < vertices.size() / 9; ++t) {
    const gp_Pnt a = Corner(vertices, 3 * t);
    const gp_XYZ cross =
        (Corner(vertices, 3 * t + 1).XYZ() - a.XYZ()).Crossed(Corner(vertices, 3 * t + 2).XYZ() - a.XYZ());
    ++summary.count;
    summary.area += cross.Modulus() / 2.0;
    summary.weightedNormal += Corner(normals, 3 * t).XYZ() * (cross.Modulus() / 2.0);
  }
  return summary;
}

// Plane faces with straight edges are ear-clipped from their corners: face by face, the same number of
// triangles, the same area and the same facing as OpenCASCADE's triangulator gives.
// The corners of a star of n points about the origin, counter-clockwise: a circle when both radii are equal.
std::vector<std::pair<double, double>> Star(int n, double outer, double inner) {
  std::vector<std::pair<double, double>> corners;
  for (int k = 0; k < 2 * n; ++k) {
    const double angle = M_PI * k / n;
    const double radius = k % 2 == 0 ? outer : inner;
    corners.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
  }
  return corners;
}

TEST(OccMesher, PolygonFacesGiveTheTrianglesOfTheTriangulator) {
  const auto prism = [](const TopoDS_Face& face) { return BRepPrimAPI_MakePrism(face, gp_Vec(0, 0, 3)).Shape(); };
  const std::vector<std::pair<double, double>> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  gp_Trsf turn;
  turn.SetRotation(gp_Ax1(gp_Pnt(1, 2, 3), gp_Dir(1, 1, 1)), 0.7);
  gp_Trsf far;
  far.SetTranslation(gp_Vec(1000.0, 2000.0, 40.0));
  gp_Trsf mirror;
  mirror.SetMirror(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)));
  const struct Case {
    std::string name;
    TopoDS_Shape shape;
  } cases[] = {
      {"box", BRepPrimAPI_MakeBox(2, 3, 4).Shape()},
      {"L-shaped prism", prism(PolygonFace({{0, 0}, {6, 0}, {6, 2}, {2, 2}, {2, 5}, {0, 5}}))},
      {"corner on a straight edge", PolygonFace({{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}})},
      {"one hole", prism(PolygonFace(square, {{{2, 2}, {4, 2}, {4, 4}, {2, 4}}}))},
      {"two holes side by side",
       PolygonFace(square, {{{2, 2}, {4, 2}, {4, 4}, {2, 4}}, {{6, 2}, {8, 2}, {8, 8}, {6, 8}}})},
      // The bridge's ray from the hole's leftmost corner meets an outline corner.
      {"hole level with outline corners",
       PolygonFace({{0, 0}, {10, 0}, {10, 10}, {5, 8}, {0, 10}, {0, 4}}, {{{2, 4}, {4, 4}, {4, 8}, {2, 8}}})},
      {"reversed face", PolygonFace(square).Reversed()},
      {"turned",
       BRepBuilderAPI_Transform(prism(PolygonFace(square, {{{1, 1}, {3, 1}, {2, 3}}})), turn, Standard_True).Shape()},
      {"moved by a location", BRepPrimAPI_MakeBox(1, 1, 1).Shape().Moved(TopLoc_Location(turn))},
      {"far from the origin",
       BRepBuilderAPI_Transform(BRepPrimAPI_MakeBox(3, 2, 1).Shape(), far, Standard_True).Shape()},
      // Rings of many corners look for corners in an ear's triangle through cells of their box.
      {"star of 400 corners", prism(PolygonFace(Star(200, 100.0, 40.0)))},
      {"circle of 1,000 corners with a star hole", PolygonFace(Star(500, 100.0, 100.0), {Star(50, 30.0, 15.0)})},
      {"mirrored (left-handed planes)",
       BRepBuilderAPI_Transform(prism(PolygonFace({{0, 0}, {6, 0}, {6, 2}, {2, 2}, {2, 5}, {0, 5}})), mirror,
                                Standard_True)
           .Shape()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TopoDS_Shape ours = BRepBuilderAPI_Copy(c.shape, Standard_True, Standard_False).Shape();
    const TopoDS_Shape theirs = BRepBuilderAPI_Copy(c.shape, Standard_True, Standard_False).Shape();
    BRepMesh_IncrementalMesh(theirs, 1.0, Standard_False, 0.5, Standard_False);
    const OccMesher mesher(1.0);
    Arrays all;
    mesher.Mesh(ours, all.vertices, all.normals);
    size_t total = 0;
    int faces = 0;
    for (TopExp_Explorer a(ours, TopAbs_FACE), b(theirs, TopAbs_FACE); a.More() && b.More(); a.Next(), b.Next()) {
      ++faces;
      Arrays mine;
      Arrays reference;
      mesher.MeshFace(false, TopoDS::Face(a.Current()), mine.vertices, mine.normals);
      mesher.MeshFace(false, TopoDS::Face(b.Current()), reference.vertices, reference.normals);
      // Made from the corners, not by the triangulator (which gives its nodes parameters on the surface).
      TopLoc_Location location;
      const Handle(Poly_Triangulation)& made = BRep_Tool::Triangulation(TopoDS::Face(a.Current()), location);
      ASSERT_FALSE(made.IsNull()) << "face " << faces;
      EXPECT_FALSE(made->HasUVNodes()) << "face " << faces;
      const Triangles x = Summary(mine.vertices, mine.normals);
      const Triangles y = Summary(reference.vertices, reference.normals);
      ASSERT_GT(y.count, 0u) << "face " << faces;
      EXPECT_EQ(y.count, x.count) << "face " << faces;
      EXPECT_NEAR(y.area, x.area, 1e-4 * y.area) << "face " << faces;
      EXPECT_NEAR(0.0, (y.weightedNormal - x.weightedNormal).Modulus(), 1e-4 * y.area) << "face " << faces;
      total += mine.vertices.size();
    }
    EXPECT_EQ(total, all.vertices.size());
  }
}

// A face of 100,000 corners (a profile read from a long polyline) is made from its corners too, in time.
TEST(OccMesher, APolygonFaceOfAHundredThousandCornersIsMadeFromItsCorners) {
  const TopoDS_Face face = PolygonFace(Star(50'000, 1000.0, 999.0));
  Arrays arrays;
  OccMesher(1.0).MeshFace(true, face, arrays.vertices, arrays.normals);
  TopLoc_Location location;
  const Handle(Poly_Triangulation)& made = BRep_Tool::Triangulation(face, location);
  ASSERT_FALSE(made.IsNull());
  EXPECT_FALSE(made->HasUVNodes());
  const Triangles triangles = Summary(arrays.vertices, arrays.normals);
  EXPECT_EQ(100'000u - 2u, triangles.count);
  GProp_GProps props;
  BRepGProp::SurfaceProperties(face, props);
  EXPECT_NEAR(props.Mass(), triangles.area, 1e-5 * props.Mass());
}

// A progress indicator whose every range asks to break off, as the mesher's does once its run is cancelled.
class BreakOff : public Message_ProgressIndicator {
 public:
  Standard_Boolean UserBreak() override { return Standard_True; }
  void Show(const Message_ProgressScope&, const Standard_Boolean) override {}
};

// A compound of many small solids (a tube along a long polyline is built so) goes to the triangulator a few hundred
// faces at a time, whole solids together: the same triangles as each solid alone. A range whose indicator asks to
// break off stops the work, and the faces it has not reached give no triangles.
TEST(OccMesher, ManySolidsAreTriangulatedInBatchesThatACancelStops) {
  const auto tubes = [] {
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    for (int k = 0; k < 100; ++k)
      builder.Add(compound, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(3.0 * k, 0, 0), gp::DZ()), 1.0, 2.0).Shape());
    return compound;
  };
  Arrays one;
  OccMesher(0.5).Mesh(BRepPrimAPI_MakeCylinder(1.0, 2.0).Shape(), one.vertices, one.normals);
  Arrays all;
  OccMesher(0.5).Mesh(tubes(), all.vertices, all.normals);
  EXPECT_EQ(100u * Summary(one.vertices, one.normals).count, Summary(all.vertices, all.normals).count);

  Arrays broken;
  const Handle(Message_ProgressIndicator) indicator = new BreakOff();
  OccMesher(0.5).Mesh(tubes(), broken.vertices, broken.normals, indicator->Start());
  EXPECT_EQ(0u, broken.vertices.size());
}

// Under a range that breaks off, a prism of 3,002 faces gives few edge polylines, no compact form and keeps its
// triangles; under none, its compact form is made and cleaning takes every face's triangles (a few hundred faces at
// a time).
TEST(OccMesher, EdgesCompactFormAndCleaningBreakOff) {
  const TopoDS_Shape prism = BRepPrimAPI_MakePrism(PolygonFace(Star(1'500, 100.0, 90.0)), gp_Vec(0, 0, 3)).Shape();
  const auto triangulated = [&] {
    std::size_t count = 0;
    for (TopExp_Explorer faces(prism, TopAbs_FACE); faces.More(); faces.Next()) {
      TopLoc_Location location;
      count += BRep_Tool::Triangulation(TopoDS::Face(faces.Current()), location).IsNull() ? 0 : 1;
    }
    return count;
  };
  const OccMesher mesher(1.0);
  Arrays arrays;
  mesher.Mesh(prism, arrays.vertices, arrays.normals);
  ASSERT_EQ(3'002u, triangulated());

  const Handle(Message_ProgressIndicator) indicator = new BreakOff();
  mesher.MeshEdges(prism, arrays.edgeCounts, arrays.edgeVertices, indicator->Start());
  EXPECT_LT(arrays.edgeCounts.size(), 1'024u);
  EXPECT_EQ(nullptr, OssSolid::MakeCompact(prism, indicator->Start()));
  EXPECT_FALSE(OccMesher::Clean(prism, indicator->Start()));
  EXPECT_EQ(3'002u, triangulated());

  arrays.edgeCounts.clear();
  mesher.MeshEdges(prism, arrays.edgeCounts, arrays.edgeVertices);
  EXPECT_EQ(6u * 3'000u, arrays.edgeCounts.size());  // each edge once per face it bounds: 4 per side, 1 per cap
  const std::unique_ptr<OssSolid> compact = OssSolid::MakeCompact(prism);
  ASSERT_NE(nullptr, compact);
  EXPECT_TRUE(compact->IsCompact());
  EXPECT_TRUE(OccMesher::Clean(prism));
  EXPECT_EQ(0u, triangulated());
}

// The volume from the corners of plane faces is the integrated one, for closed solids and open shells alike
// (about the mean of the vertex occurrences); a curved face leaves it to the integration.
TEST(PolyhedronVolume, EqualsTheIntegratedVolume) {
  const auto prism = [](const TopoDS_Face& face) { return BRepPrimAPI_MakePrism(face, gp_Vec(0, 0, 3)).Shape(); };
  gp_Trsf turn;
  turn.SetRotation(gp_Ax1(gp_Pnt(1, 2, 3), gp_Dir(1, 1, 1)), 0.7);
  turn.SetTranslationPart(gp_Vec(100, -50, 7));
  gp_Trsf mirror;
  mirror.SetMirror(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)));
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(1, 2, 3), 2, 3, 4).Shape();
  TopoDS_Compound threeFaces;
  BRep_Builder builder;
  builder.MakeCompound(threeFaces);
  int kept = 0;
  for (TopExp_Explorer faces(box, TopAbs_FACE); faces.More() && kept < 3; faces.Next(), ++kept)
    builder.Add(threeFaces, faces.Current());
  const TopoDS_Shape holed =
      prism(PolygonFace({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{{2, 2}, {4, 2}, {4, 4}, {2, 4}}}));
  const struct Case {
    std::string name;
    TopoDS_Shape shape;
    bool polyhedron;
  } cases[] = {
      {"box", box, true},
      {"box moved by a location", box.Moved(TopLoc_Location(turn)), true},
      {"prism with a hole", holed, true},
      {"mirrored prism", BRepBuilderAPI_Transform(holed, mirror, Standard_True).Shape(), true},
      {"reversed box", box.Reversed(), true},
      {"open shell of three faces", threeFaces, true},
      {"open shell moved by a location", threeFaces.Moved(TopLoc_Location(turn)), true},
      {"cylinder", BRepPrimAPI_MakeCylinder(2.0, 3.0).Shape(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GProp_GProps props;
    BRepGProp::VolumeProperties(c.shape, props, Standard_False, Standard_False);
    double volume = -1.0;
    EXPECT_EQ(c.polyhedron, OccHelper::PolyhedronVolume(c.shape, volume));
    if (c.polyhedron) {
      EXPECT_NEAR(props.Mass(), volume, 1e-9 * std::max(1.0, std::fabs(props.Mass())));
    } else {
      EXPECT_EQ(-1.0, volume);
    }
  }
}

}  // namespace
