// Triangles with facet normals and edge polylines of OpenCASCADE shapes.
#include <gtest/gtest.h>

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <cmath>
#include <gp_Pln.hxx>
#include <vector>

#include "LibOpenCascade/OccHelper.h"
#include "LibOpenCascade/OccMesher.h"

namespace {

using LIBOPENCASCADE::OccHelper;
using LIBOPENCASCADE::OccMesher;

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

}  // namespace
