// The mesher's triangulation of shapes into mesh and solid records, its facets, and the quantities it
// measures.
#include <gtest/gtest.h>

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeHalfSpace.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Pln.hxx>
#include <memory>
#include <vector>

#include "LibIFC/MesherIfcStepcode.h"
#include "LibIFC/MesherIfcStepcodeResult.h"
#include "LibOpenCascade/OccMesher.h"
#include "MesherIfcStepcode/MesherIfcStepcodeImp.h"
#include "Solid/SolidA.h"
#include "TestSupport.h"

namespace {

using GE3D::Point3d;
using LIBIFC::MesherIfcStepcode;
using LIBIFC::MesherIfcStepcodeResultMesh;
using LIBIFC::MesherIfcStepcodeResultProp;
using LIBIFC::MesherIfcStepcodeResultSolid;
using LIBIFCTEST::Id;

// Checks how shapes become mesh, solid and quantity records. OccMesh adds the solid record at once
// but only queues the mesh; FlushPendingMeshes turns the queue into mesh records, so tests that
// look for meshes must call it first. Facets and volumes go straight into the result list. The
// tests read that list in place through Records, and the fixture's destructor takes and deletes
// what is left.
class MesherTriangulation : public ::testing::Test {
 protected:
  ~MesherTriangulation() override {
    std::vector<LIBIFC::MesherIfcStepcodeResultA*> records = m_imp.TakeResults();
    LIBIFC::DeleteMesherResults(records);
  }

  template <class T>
  std::vector<T*> Records() const {
    // The pointers still belong to the mesher and keep the order of its list, so an index here
    // follows the order in which records of that kind were added.
    std::vector<T*> found;
    for (auto* record : m_imp.m_results)
      if (auto* typed = dynamic_cast<T*>(record)) found.push_back(typed);
    return found;
  }

  LIBIFCTEST::Definitions m_definitions;
  std::unique_ptr<STPIF::STPHelper> m_model = LIBIFCTEST::OpenFixture("mesher_items.ifc");
  MesherIfcStepcode m_mesher{m_model.get(), false, nullptr, nullptr};
  MesherIfcStepcode::Imp& m_imp = *m_mesher.m_imp;
};

TEST_F(MesherTriangulation, FacetNormalsByTheRightHandRule) {
  // Both triangles go into one record. For the first, the edges from its first point are (0, 1, 0)
  // and (1, 0, 0), and their cross product is (0, 0, -1). The normal is repeated for each of the
  // three vertices, so both arrays hold 18 floats.
  m_imp.MesherAddFacet(Id(*m_model, 31), {{Point3d(0, 0, 0), Point3d(0, 1, 0), Point3d(1, 0, 0)},
                                          {Point3d(0, 0, 0), Point3d(1, 1, 1), Point3d(2, 2, 2)}});
  const auto meshes = Records<MesherIfcStepcodeResultMesh>();
  ASSERT_EQ(1u, meshes.size());
  EXPECT_EQ((std::vector<float>{0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 2}), meshes[0]->vertices);
  // The first points down; the second is collinear and gets (0, 0, 1).
  EXPECT_EQ((std::vector<float>{0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 1}), meshes[0]->normals);
  EXPECT_TRUE(meshes[0]->edgeCounts.empty() && meshes[0]->edgeVertices.empty());
  // A facet must be a triangle already; two points fail the assertion.
  EXPECT_EQ("pts.size() == 3", LIBIFCTEST::AssertExpression([&] {
              m_imp.MesherAddFacet(Id(*m_model, 31), {{Point3d(0, 0, 0), Point3d(1, 0, 0)}});
            }));
}

TEST_F(MesherTriangulation, FacetedModelsByExactName) {
  struct NameCase {
    std::int64_t id;
    bool faceted;
  };
  // #15 is an IfcFacetedBrepWithVoids: its name only begins like that of #14, and it does not
  // count as faceted. The tests below use #15 where polylines are wanted and #14 where they are
  // not.
  for (const NameCase& c :
       {NameCase{14, true}, NameCase{15, false}, NameCase{16, true}, NameCase{18, true}, NameCase{31, false}})
    EXPECT_EQ(c.faceted, m_imp.IsFacetedSurfaceModel(Id(*m_model, c.id))) << "#" << c.id;
}

TEST_F(MesherTriangulation, MeshAndSolidOfAShape) {
  const TopoDS_Shape cylinder = BRepPrimAPI_MakeCylinder(3.0, 2.0).Shape();
  // The arrays of the triangulator over an untouched copy.
  const TopoDS_Shape copy = BRepBuilderAPI_Copy(cylinder, Standard_True, Standard_False).Shape();
  std::vector<float> vertices;
  std::vector<float> normals;
  std::vector<std::int64_t> counts;
  std::vector<float> points;
  // The arrays are compared for equality below, so this argument has to lead to the same triangles
  // as the mesher's own setting.
  const LIBOPENCASCADE::OccMesher mesher(1.0);
  // Meshing stores the triangulation in the faces of the shape. The copy has faces of its own, so
  // the cylinder is still without one when OccMesh gets it.
  mesher.Mesh(copy, vertices, normals);
  mesher.MeshEdges(copy, counts, points);

  STPIF::Instance* key = Id(*m_model, 15);
  m_imp.OccMesh(key, cylinder);
  // The solid at once, the mesh at the end of the chunk.
  ASSERT_EQ(1u, Records<MesherIfcStepcodeResultSolid>().size());
  EXPECT_EQ(key, Records<MesherIfcStepcodeResultSolid>()[0]->IfcShapeRepresentationItem);
  EXPECT_TRUE(Records<MesherIfcStepcodeResultMesh>().empty());
  // Until the flush the mesh exists only in this queue, and the result list holds nothing but the
  // solid.
  ASSERT_EQ(1u, m_imp.m_pendingMeshes.size());
  m_imp.FlushPendingMeshes();
  EXPECT_TRUE(m_imp.m_pendingMeshes.empty());
  const auto meshes = Records<MesherIfcStepcodeResultMesh>();
  ASSERT_EQ(1u, meshes.size());
  EXPECT_EQ(key, meshes[0]->IfcShapeRepresentationItem);
  EXPECT_EQ(vertices, meshes[0]->vertices);
  EXPECT_EQ(normals, meshes[0]->normals);
  EXPECT_EQ(counts, meshes[0]->edgeCounts);
  EXPECT_EQ(points, meshes[0]->edgeVertices);
  // The shape keeps no triangulation once its arrays are taken, and its solid still answers.
  for (TopExp_Explorer face(cylinder, TopAbs_FACE); face.More(); face.Next()) {
    TopLoc_Location location;
    EXPECT_TRUE(BRep_Tool::Triangulation(TopoDS::Face(face.Current()), location).IsNull());
  }
  LIBSOLIDIF::SolidA* solid = Records<MesherIfcStepcodeResultSolid>()[0]->solid;
  // The plane z = 1 cuts the cylinder, 2 high, halfway up, in a single circle.
  EXPECT_EQ(1u, solid->GetIntWithPlane(GE3D::Matrix3d().setOrigin(Point3d(0, 0, 1))).size());
}

TEST_F(MesherTriangulation, FacetedModelsGetNoPolylines) {
  m_imp.OccMesh(Id(*m_model, 14), BRepPrimAPI_MakeBox(1, 1, 1).Shape());
  m_imp.OccMesh(Id(*m_model, 15), BRepPrimAPI_MakeBox(1, 1, 1).Shape());
  m_imp.FlushPendingMeshes();
  const auto meshes = Records<MesherIfcStepcodeResultMesh>();
  ASSERT_EQ(2u, meshes.size());
  // 6 faces of 2 triangles, each with 3 vertices of 3 coordinates: 6 * 2 * 3 * 3 = 108.
  EXPECT_EQ(108u, meshes[0]->vertices.size());
  EXPECT_TRUE(meshes[0]->edgeCounts.empty() && meshes[0]->edgeVertices.empty());
  // One polyline for each edge of each face: the 12 edges of the box count twice.
  EXPECT_EQ(24u, meshes[1]->edgeCounts.size());
}

TEST_F(MesherTriangulation, FailedMeshLeavesNoRecord) {
  // A face that meshes and an edge without geometry, which fails the edge step.
  TopoDS_Compound compound;
  BRep_Builder builder;
  builder.MakeCompound(compound);
  builder.Add(compound, BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), 0, 1, 0, 1).Face());
  // The edge gets two vertices, marked as its start and end by their orientation, but no curve, so
  // there is nothing to compute points from.
  TopoDS_Edge bare;
  builder.MakeEdge(bare);
  builder.Add(bare, BRepBuilderAPI_MakeVertex(gp_Pnt(0, 0, 0)).Vertex().Oriented(TopAbs_FORWARD));
  builder.Add(bare, BRepBuilderAPI_MakeVertex(gp_Pnt(1, 0, 0)).Vertex().Oriented(TopAbs_REVERSED));
  builder.Add(compound, bare);
  STPIF::Instance* key = Id(*m_model, 15);
  // OccMesh reports failure by throwing, so it runs inside RunLogged here.
  EXPECT_FALSE(m_imp.RunLogged(key, [&] { m_imp.OccMesh(key, compound); }));
  EXPECT_FALSE(m_imp.RunLogged(key, [&] { m_imp.OccMesh(key, TopoDS_Shape()); }));
  m_imp.FlushPendingMeshes();
  // Neither call leaves anything, not even the solid record that a successful OccMesh adds before
  // the flush. A failed item therefore never shows up with half of its results.
  EXPECT_TRUE(m_imp.m_results.empty());
  // Both lines are for #15, and an equal line would be kept only once, so the null shape must fail
  // with a text different from that of the bare edge.
  ASSERT_EQ(2u, m_imp.m_errorLines.size());
  EXPECT_EQ(
      "IFC Instance id=[15]. Entity Type=[IfcFacetedBrepWithVoids]. Error=[Its geometry could not be built (the "
      "geometry kernel refused it).]",
      LIBIFCTEST::Narrow(m_imp.m_errorLines[0]));
}

TEST_F(MesherTriangulation, EmptyMeshIsDropped) {
  // A vertex has no faces or edges, so all its arrays stay empty and the flush adds no mesh
  // record. The solid record does not depend on them and is there all the same.
  m_imp.OccMesh(Id(*m_model, 15), BRepBuilderAPI_MakeVertex(gp_Pnt(1, 2, 3)).Vertex());
  m_imp.FlushPendingMeshes();
  EXPECT_TRUE(Records<MesherIfcStepcodeResultMesh>().empty());
  EXPECT_EQ(1u, Records<MesherIfcStepcodeResultSolid>().size());
}

TEST_F(MesherTriangulation, Volumes) {
  STPIF::Instance* key = Id(*m_model, 14);
  m_imp.OccGPropVolume(key, BRepPrimAPI_MakeBox(2, 3, 4).Shape());
  // A shell that is not closed: the value OpenCASCADE computes for it, not zero.
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(2, 3, 4).Shape();
  // Five of the six faces of the box, which leaves one side open.
  TopoDS_Shell open;
  BRep_Builder builder;
  builder.MakeShell(open);
  int faces = 0;
  for (TopExp_Explorer face(box, TopAbs_FACE); face.More(); face.Next())
    if (++faces <= 5) builder.Add(open, face.Current());
  GProp_GProps expected;
  // The first Standard_False is OnlyClosed: with true, OpenCASCADE would pass over the open shell
  // and the expected value would be zero.
  BRepGProp::VolumeProperties(open, expected, Standard_False, Standard_False);
  // Guards the comparison at the end, which would prove nothing if the expected value were zero.
  ASSERT_NE(0.0, expected.Mass());
  m_imp.OccGPropVolume(key, open);
  // A half-space has no volume.
  const TopoDS_Face plane = BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY())).Face();
  m_imp.OccGPropVolume(key, BRepPrimAPI_MakeHalfSpace(plane, gp_Pnt(0, 0, -1)).Solid());
  EXPECT_EQ("!shape.IsNull()", LIBIFCTEST::AssertExpression([&] { m_imp.OccGPropVolume(key, TopoDS_Shape()); }));

  const auto props = Records<MesherIfcStepcodeResultProp>();
  // Four calls but two records: the half-space adds none, and the null shape stops at the
  // assertion.
  ASSERT_EQ(2u, props.size());
  EXPECT_EQ(MesherIfcStepcodeResultProp::PROP_VOLUME, props[0]->kind);
  EXPECT_EQ(key, props[0]->IfcShapeRepresentationItem);
  EXPECT_NEAR(24.0, props[0]->value, 1e-9);
  // Compared exactly, not within a tolerance, because the mesher must get its value by the same
  // computation on the same shell.
  EXPECT_EQ(expected.Mass(), props[1]->value);
}

}  // namespace
