// The display model without OpenGL: ids, creation, copies, undoable deletion, lists, triangles and placement.
#include <gtest/gtest.h>

#include <cmath>

#include "Lib3d/Base/Exception.h"
#include "LibGL/MeshUndoUnits.h"
#include "LibGL/Model.h"
#include "ModelTestSupport.h"

namespace {

using GE3D::Point3d;
using GL3D::Facet;
using GL3D::LineSegs;
using GL3D::Model;
using GL3D::Triangle;
using GL3DTEST::TestDocument;

// Corner 1 carries the x of 1 and corner 2 the y of 1, and all three lie in z = 0. The index
// checks below rest on that order: shifted by (0, 0, 5), corner 1 reads z = 5.
const Triangle kTri{Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(0, 1, 0)};

// A source object the application would hang meshes from.
struct Source : ABSTRUCT::OBJECT {};

// A facet of the model hanging from the parent (a source, a mesh or nothing).
Facet* FacetOf(Model& model, ABSTRUCT::OBJECT* parent) {
  // The model keeps the facet, so callers never delete it, and the pointer is good only while that
  // model lives.
  Facet* facet = model.CreateFacetFromTriangles({kTri});
  facet->m_parent = parent;
  return facet;
}

// The counter is static, so it counts over all models of the process. If another test made a mesh
// first, or the order is shuffled, the premise is gone and the test is skipped instead of failing.
TEST(MeshIdFirst, FirstMeshOfTheProcessIsOne) {
  if (Model::GetLastId() != 0) GTEST_SKIP() << "other tests of this process made meshes first";
  TestDocument doc;
  Model model(&doc);
  EXPECT_EQ(1, model.CreateFacetFromTriangles({kTri})->m_id);
}

TEST(MeshIds, FollowDeletionUndoAndCopy) {
  TestDocument doc;
  Model model(&doc);
  Source a;
  // Each Step puts a mark before the next action, so one Undo takes back one action. The two undos
  // below therefore reach the deletion but leave the first creation alone, and first ends up
  // alive.
  doc.Step();
  Facet* first = model.CreateFacetFromTriangles({kTri});
  first->m_parent = &a;
  const int id1 = first->m_id;
  doc.Step();
  model.DeleteMeshes({&a});
  ASSERT_TRUE(first->IsDeleted());
  doc.Step();
  Facet* second = model.CreateFacetFromTriangles({kTri});
  EXPECT_EQ(id1 + 1, second->m_id);
  doc.m_undo.Undo();  // the second creation
  doc.m_undo.Undo();  // the deletion
  EXPECT_FALSE(first->IsDeleted());
  EXPECT_EQ(id1, first->m_id);
  EXPECT_TRUE(second->IsDeleted());
  EXPECT_EQ(id1 + 1, second->m_id);  // undo keeps the id
  // The copy gets id1 + 2 although second is marked as deleted at this point: the id of an undone
  // mesh is not given out again.
  Facet* copy = model.CopyFacet(*first);
  EXPECT_EQ(id1 + 2, copy->m_id);
  EXPECT_EQ(copy, model.FindFacet(copy->m_id));
  EXPECT_EQ(first, model.FindFacet(id1));
}

TEST(MeshCopies, ShareBuffersAndKeepEveryField) {
  TestDocument doc;
  Model model(&doc);
  Facet* source = model.CreateFacetFromTriangles({kTri});
  source->m_color = DRAWING::Color(0.2f, 0.3f, 0.4f, 0.5f);
  source->m_state = GL3D::MeshA::kStateSelected;
  source->m_bEdge = true;
  source->SetDeleted(true);
  Facet* copy = model.CopyFacet(*source);
  EXPECT_NE(source->m_id, copy->m_id);
  EXPECT_TRUE(copy->IsDeleted());  // a copy of a deleted mesh is deleted
  EXPECT_EQ(source->m_color, copy->m_color);
  EXPECT_EQ(GL3D::MeshA::kStateSelected, copy->m_state);
  EXPECT_TRUE(copy->m_bEdge);
  // Equal store pointers mean that the copy uses the same buffer and holds no second set of
  // floats. The use count of 2 is the source's handle and the copy's.
  EXPECT_EQ(source->m_vboVertex.GetStore(), copy->m_vboVertex.GetStore());
  EXPECT_EQ(source->m_vboNormal.GetStore(), copy->m_vboNormal.GetStore());
  EXPECT_EQ(2, source->m_vboVertex.UseCount());
  EXPECT_EQ(source->GetTriangles().size(), copy->GetTriangles().size());

  LineSegs* lines = model.CreateLineSegs({{Point3d(0, 0, 0), Point3d(1, 1, 1)}});
  LineSegs* lineCopy = model.CopyLineSegs(*lines);
  EXPECT_EQ(lines->m_vbo.GetStore(), lineCopy->m_vbo.GetStore());
  EXPECT_EQ(lines->m_lengths, lineCopy->m_lengths);
  EXPECT_EQ(2u, model.m_lineSegs.size());
  // A facet compiles as the argument, so the kind of mesh is checked only at run time, and a wrong
  // one ends in an ExceptionAssert.
  EXPECT_THROW(model.CopyLineSegs(*source), EXCEPTION::ExceptionAssert);
}

TEST(MeshCopies, UnitGoesToTheCallingModelAndTheMeshToTheSource) {
  TestDocument docA;
  TestDocument docB;
  Model a(&docA);
  Model b(&docB);
  Facet* source = a.CreateFacetFromTriangles({kTri});
  // Creating the source has already recorded a unit in docA. Counting from here isolates the copy,
  // whose unit goes to docB because b was the model asked, while the mesh itself joins the list of
  // a.
  const size_t unitsA = docA.UnitCount();
  Facet* copy = b.CopyFacet(*source);
  EXPECT_EQ(&a, copy->m_model);
  EXPECT_EQ(2u, a.m_facets.size());
  EXPECT_TRUE(b.m_facets.empty());
  EXPECT_EQ(unitsA, docA.UnitCount());
  EXPECT_EQ(1u, docB.UnitCount());
}

TEST(MeshUndo, CreateFacetUndoneAndRedone) {
  TestDocument doc;
  Model model(&doc);
  doc.Step();
  // A convex polygon of four corners falls into 4 - 2 = 2 triangles.
  Facet* f =
      model.CreateFacet({GE3D::Polygon3d({Point3d(0, 0, 0), Point3d(2, 0, 0), Point3d(2, 2, 0), Point3d(0, 2, 0)})});
  EXPECT_EQ(2u, doc.UnitCount());  // the mark and exactly one unit for the facet
  EXPECT_EQ(2u, f->GetTriangles().size());
  doc.m_undo.Undo();
  EXPECT_TRUE(f->IsDeleted());
  // Redo clears the mark on the same object and makes no new facet, so the pointer f stays good
  // through undo and redo.
  doc.m_undo.Redo();
  EXPECT_FALSE(f->IsDeleted());
  EXPECT_THROW(model.CreateFacet({}), EXCEPTION::ExceptionAssert);
}

TEST(MeshUndo, CappingChainAcrossTwoModelsDeletedAndRestored) {
  TestDocument doc;
  Model document(&doc);
  Model capping(&doc);
  Source element;
  Facet* facet = document.CreateFacetFromTriangles({kTri});
  facet->m_parent = &element;
  Facet* cap = capping.CreateFacetFromTriangles({kTri});
  cap->m_parent = facet;
  // The chain is capEdge, cap, facet, element. The line mesh at its end is two meshes away from
  // the source and in another model than the first of them.
  LineSegs* capEdge = capping.CreateLineSegs({{Point3d(0, 0, 0), Point3d(1, 0, 0)}});
  capEdge->m_parent = cap;
  // The mark must follow the creations. Without it the single Undo below would take them back as
  // well and leave the meshes marked as deleted.
  doc.Step();
  // The view asks its models in turn, the document's first.
  document.DeleteMeshes({&element});
  // Both models have the same owner, so the units of both calls land after the same mark and one
  // Undo restores all three meshes.
  capping.DeleteMeshes({&element});
  EXPECT_TRUE(facet->IsDeleted());
  EXPECT_TRUE(cap->IsDeleted());
  EXPECT_TRUE(capEdge->IsDeleted());
  doc.m_undo.Undo();
  EXPECT_FALSE(facet->IsDeleted());
  EXPECT_FALSE(cap->IsDeleted());
  EXPECT_FALSE(capEdge->IsDeleted());
}

// Sources of several kinds in one model, as a document holds them (elements, grids, the cut facets of capping
// meshes): a listed source marks its meshes whatever its kind, a listed mesh marks none by itself, a mesh hanging
// from a marked mesh follows it, also one whose parent was marked before this deletion (by an undo, say).
TEST(MeshUndo, SourcesOfSeveralKindsInOneModel) {
  struct OtherSource : ABSTRUCT::OBJECT {};
  TestDocument doc;
  Model model(&doc);
  Source a;
  Source b;
  OtherSource c;
  // The chains built here are ofA to a, underOfA to ofA to a, ofB to b, underB to ofB to b, ofC to
  // c, and underNone to none, which ends in null.
  Facet* ofA = FacetOf(model, &a);
  Facet* ofB = FacetOf(model, &b);
  Facet* ofC = FacetOf(model, &c);
  Facet* none = FacetOf(model, nullptr);
  Facet* underB = FacetOf(model, ofB);
  LineSegs* underOfA = model.CreateLineSegs({{Point3d(0, 0, 0), Point3d(1, 0, 0)}});
  underOfA->m_parent = ofA;
  Facet* underNone = FacetOf(model, none);
  doc.Step();
  // Listing c and a marks ofC and ofA, and underOfA follows its parent. The listed mesh none has
  // no effect, neither on itself nor on underNone, and b is not listed, so its branch stays.
  model.DeleteMeshes({&c, &a, none});
  EXPECT_TRUE(ofA->IsDeleted());
  EXPECT_FALSE(ofB->IsDeleted());
  EXPECT_TRUE(ofC->IsDeleted());
  EXPECT_FALSE(none->IsDeleted());  // a mesh is no source of its own
  EXPECT_FALSE(underB->IsDeleted());
  EXPECT_TRUE(underOfA->IsDeleted());
  EXPECT_FALSE(underNone->IsDeleted());
  ofB->SetDeleted(true);  // as an undo of its creation leaves it
  // An empty list matches no source, yet underB is marked because its parent already carries the
  // mark. Calling with an empty list is therefore not the same as not calling.
  model.DeleteMeshes({});
  EXPECT_TRUE(underB->IsDeleted());
  EXPECT_FALSE(underNone->IsDeleted());
  model.DeleteMeshes({nullptr});
  EXPECT_TRUE(none->IsDeleted());  // a mesh without a source goes with a listed null
  EXPECT_TRUE(underNone->IsDeleted());
}

TEST(MeshUndo, CappingModelAskedFirstMarksTheParentThroughItself) {
  TestDocument doc;
  Model document(&doc);
  Model capping(&doc);
  Source element;
  Facet* facet = document.CreateFacetFromTriangles({kTri});
  facet->m_parent = &element;
  Facet* cap = capping.CreateFacetFromTriangles({kTri});
  cap->m_parent = facet;
  doc.Step();
  // The chain of cap leads through facet, which belongs to the other model. Following it marks
  // facet too and records its unit in the shared undo manager, so the result doesn't depend on
  // which model is asked first.
  capping.DeleteMeshes({&element});
  EXPECT_TRUE(facet->IsDeleted());
  EXPECT_TRUE(cap->IsDeleted());
  const size_t units = doc.UnitCount();
  document.DeleteMeshes({&element});  // already marked: nothing recorded
  EXPECT_EQ(units, doc.UnitCount());
  doc.m_undo.Undo();
  EXPECT_FALSE(facet->IsDeleted());
  EXPECT_FALSE(cap->IsDeleted());
}

TEST(MeshUndo, MarkedMeshesAreSkipped) {
  TestDocument doc;
  Model model(&doc);
  Source a;
  Source b;
  Facet* f = FacetOf(model, &a);
  Facet* g = FacetOf(model, &b);
  model.DeleteMeshes({&a});
  EXPECT_TRUE(f->IsDeleted());
  // The unit for f was recorded by the first deletion, so counting from here shows that listing
  // its source again adds nothing for it.
  const size_t units = doc.UnitCount();
  model.DeleteMeshes({&a, &b});
  EXPECT_EQ(units + 1, doc.UnitCount());  // only g
  EXPECT_TRUE(g->IsDeleted());
}

TEST(MeshUndo, AMeshListedAsSourceDeletesOnlyItsChildren) {
  TestDocument doc;
  Model model(&doc);
  Source a;
  Facet* parent = model.CreateFacetFromTriangles({kTri});
  parent->m_parent = &a;
  Facet* child = model.CreateFacetFromTriangles({kTri});
  child->m_parent = parent;
  // The chain of child runs over parent to a, and only a, the first ancestor that is no mesh, is
  // compared with the list. Listing parent thus marks neither of the two.
  model.DeleteMeshes({parent});
  EXPECT_FALSE(parent->IsDeleted());
  EXPECT_FALSE(child->IsDeleted());  // the chain goes through its first non-mesh ancestor
}

TEST(MeshUndo, UnitsOfADestroyedModelDoNothing) {
  TestDocument doc;
  Source a;
  {
    // The inner scope destroys the model and its meshes while the document, with the units that
    // refer to them, lives on.
    Model model(&doc);
    Facet* f = model.CreateFacetFromTriangles({kTri});
    f->m_parent = &a;
    model.CreateLineSegs({{Point3d(0, 0, 0), Point3d(1, 0, 0)}});
    doc.Step();
    model.DeleteMeshes({&a});
  }
  // The four units are the facet's creation, the line mesh's creation, the mark and the facet's
  // deletion. The line mesh has no parent, so the deletion leaves it out.
  ASSERT_EQ(4u, doc.UnitCount());
  // The list also holds the mark, which is no mesh unit; the cast passes over it.
  for (UTIL::UndoUnit* unit : doc.m_undo.GetUnits()) {
    if (auto* mesh = dynamic_cast<GL3D::MeshUndoUnit*>(unit)) {
      EXPECT_FALSE(mesh->IsAlive());
    }
  }
  // Nothing is asserted after these calls. They walk back and forth over every unit, and one that
  // still reached for its mesh would touch freed memory.
  doc.m_undo.Undo();  // would flip freed meshes
  doc.m_undo.Undo();
  doc.m_undo.Redo();
  doc.m_undo.Redo();
}

// A model can lack undo in two ways: it has no owner at all, or its owner returns a null undo
// manager. Both have to work alike.
struct OwnerCase {
  const char* name;
  bool owner;
};

class MeshWithoutUndo : public ::testing::TestWithParam<OwnerCase> {};

TEST_P(MeshWithoutUndo, CreatesAndDeletesWithoutUnits) {
  GL3DTEST::NoUndoOwner noUndo;
  Model model(GetParam().owner ? &noUndo : nullptr);
  Source a;
  Facet* f = model.CreateFacetFromTriangles({kTri});
  f->m_parent = &a;
  model.CreateLineSegsFromPolygons({Point3d(0, 0, 0), Point3d(1, 0, 0)});
  model.CopyFacet(*f);
  model.DeleteMeshes({&a});
  EXPECT_TRUE(f->IsDeleted());
  // The three are the facet, the line mesh and the facet's copy. Deletion only sets a mark, so f
  // is still listed.
  EXPECT_EQ(3u, model.GetMeshes().size());
}

INSTANTIATE_TEST_SUITE_P(Owners, MeshWithoutUndo,
                         ::testing::Values(OwnerCase{"no owner", false}, OwnerCase{"no undo manager", true}));

TEST(ModelLists, LineMeshesBeforeFacetsDeletedIncluded) {
  Model model(nullptr);
  Facet* f1 = model.CreateFacetFromTriangles({kTri});
  LineSegs* l1 = model.CreateLineSegs({{Point3d(0, 0, 0), Point3d(1, 0, 0)}});
  Facet* f2 = model.CreateFacetFromTriangles({kTri});
  LineSegs* l2 = model.CreateLineSegs({});
  f1->SetDeleted(true);
  l2->SetVisible(false);
  // The order of creation was f1, l1, f2, l2. The list puts the line meshes first and keeps the
  // order of creation within each kind; the deleted f1, the hidden l2 and its empty content make
  // no difference.
  const std::vector<GL3D::MeshA*> expected{l1, l2, f1, f2};
  EXPECT_EQ(expected, model.GetMeshes());
}

TEST(ModelLists, VisibleFacetTrianglesSkipDeletedAndHidden) {
  Model model(nullptr);
  Facet* shown = model.CreateFacetFromTriangles({kTri, kTri});
  model.CreateFacetFromTriangles({kTri})->SetDeleted(true);
  model.CreateFacetFromTriangles({kTri})->SetVisible(false);
  GE3D::Matrix3d shift;
  shift.setOrigin(Point3d(0, 0, 5));
  shown->transformBy(shift);
  const auto visible = model.GetVisibleFacetTriangles();
  ASSERT_EQ(1u, visible.size());
  EXPECT_EQ(shown, visible[0].first);
  ASSERT_EQ(2u, visible[0].second.size());
  EXPECT_DOUBLE_EQ(5.0, visible[0].second[0][1].z);  // placed, not local
}

TEST(ModelAdd, OnlyFacetsAndLineMeshes) {
  // The model files meshes in two lists, m_facets and m_lineSegs, so a third kind has no place.
  // This one lives on the stack, and it must be refused before it is kept or given an id.
  struct OtherMesh : GL3D::MeshA {
    OtherMesh() : GL3D::MeshA(nullptr) {}
  } other;
  Model model(nullptr);
  const int before = Model::GetLastId();
  EXPECT_THROW(model.Add(&other), EXCEPTION::ExceptionAssert);
  EXPECT_EQ(before, Model::GetLastId());
  EXPECT_EQ(0, other.m_id);
}

TEST(ModelAdd, TheCounterStopsBeforeIntMax) {
  Model model(nullptr);
  const int saved = Model::GetLastId();
  // The next id is INT_MAX, the last that fits. The creation after it would overflow the counter,
  // so it throws, and the facet list still holds one mesh.
  Model::SetLastIdForTesting(INT_MAX - 1);
  EXPECT_EQ(INT_MAX, model.CreateFacetFromTriangles({kTri})->m_id);
  EXPECT_THROW(model.CreateFacetFromTriangles({kTri}), EXCEPTION::ExceptionAssert);
  EXPECT_EQ(1u, model.m_facets.size());
  // The counter belongs to the whole process: left at INT_MAX, it would make every later creation
  // throw. The checks above are EXPECTs, which don't return early and so let this line run.
  Model::SetLastIdForTesting(saved);
}

TEST(MeshBuffers, StripsOfThreeZeroAndTwoPoints) {
  // It must be installed before the mesh is made, because Floats casts the buffer's store to the
  // kind that this backend creates.
  GL3DTEST::ScopedKeepingBackend backend;
  Model model(nullptr);
  LineSegs* l = model.CreateLineSegs(
      {{Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(1, 1, 0)}, {}, {Point3d(5, 5, 5), Point3d(6, 6, 6)}});
  // The empty strip keeps its entry of 0, so lengths and strips stay in step. The five points give
  // 5 x 3 = 15 floats, and at 4 bytes each 60 bytes.
  EXPECT_EQ((std::vector<std::uint64_t>{3, 0, 2}), l->m_lengths);
  EXPECT_EQ(15u, l->m_nCount);
  EXPECT_EQ(60u, l->m_nSize);
  EXPECT_EQ(15u, GL3DTEST::KeepingBackend::Floats(l->m_vbo).size());
  EXPECT_DOUBLE_EQ(6.0, l->m_extent.m_maxZ);
}

TEST(MeshBuffers, LineLengthsBeyondTheFloatsAreRefused) {
  Model model(nullptr);
  const float floats[6] = {0, 0, 0, 1, 1, 1};
  // The lengths count points, not floats: 3 points need 9 floats and only 6 are given. Lengths {1,
  // 1} need exactly 6 and pass.
  EXPECT_THROW(model.CreateLineSegsFromBuffer({3}, floats, 6), EXCEPTION::ExceptionAssert);
  EXPECT_TRUE(model.m_lineSegs.empty());
  EXPECT_EQ(2u, model.CreateLineSegsFromBuffer({1, 1}, floats, 6)->m_lengths.size());
}

TEST(MeshBuffers, DegenerateTriangleGetsTheNormalOfZ) {
  GL3DTEST::ScopedKeepingBackend backend;
  Model model(nullptr);
  Facet* f = model.CreateFacetFromTriangles(
      {{Point3d(0, 0, 0), Point3d(1, 1, 1), Point3d(2, 2, 2)}, {Point3d(0, 0, 0), Point3d(0, 0, 1), Point3d(0, 1, 0)}});
  // Two triangles of three corners with three floats make 18. Floats 0 to 8 belong to the first
  // triangle and 9 to 17 to the second, with the same normal repeated at each corner. The first
  // triangle's corners lie on one line, so its cross product is zero and (0, 0, 1) stands in.
  const std::vector<float>& n = GL3DTEST::KeepingBackend::Floats(f->m_vboNormal);
  ASSERT_EQ(18u, n.size());
  for (int corner = 0; corner < 3; ++corner) {
    EXPECT_EQ(0.0f, n[corner * 3]);
    EXPECT_EQ(0.0f, n[corner * 3 + 1]);
    EXPECT_EQ(1.0f, n[corner * 3 + 2]);
    EXPECT_FLOAT_EQ(-1.0f, n[9 + corner * 3]);  // (0,0,1) x (0,1,0) = (-1,0,0)
  }
  // Despite its name this member counts floats: 6 corners x 3 = 18, which makes 72 bytes.
  // GetVertexCount, used further down, counts corners.
  EXPECT_EQ(18u, f->m_nVertexCount);
  EXPECT_EQ(72u, f->m_nNormalSize);
}

TEST(MeshBuffers, EmptyFacet) {
  Model model(nullptr);
  // An empty triangle list is accepted, while CreateFacet throws on an empty polygon list. The
  // facet then has an invalid extent and a null buffer whose Bind returns false.
  Facet* f = model.CreateFacetFromTriangles({});
  EXPECT_EQ(0u, f->m_nVertexCount);
  EXPECT_EQ(0u, f->m_nNormalSize);
  EXPECT_TRUE(f->GetTriangles().empty());
  EXPECT_FALSE(f->m_extent.IsValid());
  EXPECT_TRUE(f->m_vboVertex.IsNull());
  EXPECT_FALSE(f->m_vboVertex.Bind());  // nothing to draw
}

TEST(MeshBuffers, FromBufferTakesCompleteTriangles) {
  Model model(nullptr);
  const float v[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  const float n[9] = {0, 0, 1, 0, 0, 1, 0, 0, 1};
  // The last argument is the number of floats, so 9 stands for one triangle of three corners.
  Facet* f = model.CreateFacetFromBuffer(v, n, 9);
  ASSERT_EQ(1u, f->GetTriangles().size());
  EXPECT_DOUBLE_EQ(1.0, f->GetTriangles()[0][1].x);
  EXPECT_DOUBLE_EQ(1.0, f->m_extent.m_maxY);
  EXPECT_EQ(3u, f->GetVertexCount());
}

TEST(MeshPlacement, IdentityAndTranslation) {
  Model model(nullptr);
  Facet* f = model.CreateFacetFromTriangles({kTri});
  EXPECT_FALSE(f->m_bIdentity);  // as built
  // The flag is not set on a new facet, even though it is still unplaced; only this call turns it
  // on, and the next shift turns it off again.
  f->transformBy(GE3D::Matrix3d::kIdentity);
  EXPECT_TRUE(f->m_bIdentity);
  GE3D::Matrix3d shift;
  shift.setOrigin(Point3d(10, 20, 30));
  f->transformBy(shift);
  EXPECT_FALSE(f->m_bIdentity);
  EXPECT_DOUBLE_EQ(10.0, f->GetPlacedTriangles()[0][0].x);
  EXPECT_DOUBLE_EQ(30.0, f->GetPlacedTriangles()[0][2].z);
  EXPECT_DOUBLE_EQ(0.0, f->GetTriangles()[0][0].x);  // local ones stay
  EXPECT_DOUBLE_EQ(10.0, f->m_extent.m_minX);
  // In y the placed extent runs from 20 to 21, so this is 1 + 30. The height of 1 shows that the
  // box moved with the mesh and did not grow to hold both places.
  EXPECT_DOUBLE_EQ(31.0, f->m_extent.m_maxY - f->m_extent.m_minY + 30.0);
  EXPECT_DOUBLE_EQ(10.0, f->m_placement[12]);  // column order: the translation in 12 to 14
  EXPECT_DOUBLE_EQ(30.0, f->m_placement[14]);
}

TEST(MeshPlacement, ANonRigidMatrixIsRefusedUnchanged) {
  Model model(nullptr);
  Facet* f = model.CreateFacetFromTriangles({kTri});
  GE3D::Matrix3d scale;
  scale.entry[0][0] = 2.0;
  // Doubling x changes lengths, so the matrix is not rigid. The refusal comes before the placement
  // is touched, and entry 0 is still 1.
  EXPECT_THROW(f->transformBy(scale), EXCEPTION::ExceptionAssert);
  EXPECT_DOUBLE_EQ(1.0, f->m_placement[0]);
}

TEST(CreateFacet, InnerPolygonIsARegionOfItsOwn) {
  Model model(nullptr);
  const GE3D::Polygon3d outer({Point3d(0, 0, 0), Point3d(10, 0, 0), Point3d(10, 10, 0), Point3d(0, 10, 0)});
  const GE3D::Polygon3d inner({Point3d(4, 4, 0), Point3d(6, 4, 0), Point3d(6, 6, 0), Point3d(4, 6, 0)});
  Facet* f = model.CreateFacet({outer, inner});
  double area = 0;
  for (const Triangle& t : f->GetTriangles()) {
    // Half the length of the cross product is the area whatever way the triangle winds, so an
    // inner polygon wound the other way could not subtract itself. Two regions give 100 + 4 = 104,
    // a hole would give 96.
    const GE3D::Vector3d c = (t[1] - t[0]).crossProduct(t[2] - t[0]);
    area += c.length() / 2;
  }
  EXPECT_NEAR(104.0, area, 1e-9);  // the whole square and the inner square again: no hole
  EXPECT_EQ(4u, f->GetTriangles().size());
}

TEST(CreateExtrudedFacet, NullForSectionsTheSpineRefuses) {
  Model model(nullptr);
  // The closing point is given twice: the section drops one and still ends where it starts, which the spine
  // refuses.
  const std::vector<GE3D::Point2d> profile{GE3D::Point2d(0, 0), GE3D::Point2d(1, 0), GE3D::Point2d(1, 1),
                                           GE3D::Point2d(0, 0), GE3D::Point2d(0, 0)};
  EXPECT_EQ(nullptr, Model::CreateExtrudedFacet(model, GE3D::Vector3d(0, 0, 1), profile, 1));
  EXPECT_TRUE(model.m_facets.empty());
  // A single point is refused by an exception, unlike the section above, which gives null. A
  // caller has to expect both outcomes.
  EXPECT_THROW(Model::CreateExtrudedFacet(model, GE3D::Vector3d(0, 0, 1), {GE3D::Point2d(0, 0)}, 0),
               EXCEPTION::ExceptionAssert);
}

TEST(CreateExtrudedFacet, ModeOneCentresThePrism) {
  Model model(nullptr);
  const std::vector<GE3D::Point2d> square{GE3D::Point2d(0, 0), GE3D::Point2d(1, 0), GE3D::Point2d(1, 1),
                                          GE3D::Point2d(0, 1)};
  // Mode 1 shifts the prism back by half its length, so a length of 4 runs from z = -2 to 2. Mode
  // 0 below starts at the profile and runs from 0 to 4.
  Facet* centred = Model::CreateExtrudedFacet(model, GE3D::Vector3d(0, 0, 4), square, 1);
  ASSERT_NE(nullptr, centred);
  EXPECT_DOUBLE_EQ(-2.0, centred->m_extent.m_minZ);
  EXPECT_DOUBLE_EQ(2.0, centred->m_extent.m_maxZ);
  EXPECT_EQ(12u, centred->GetTriangles().size());  // two caps of two, four sides of two
  Facet* kept = Model::CreateExtrudedFacet(model, GE3D::Vector3d(0, 0, 4), square, 0);
  EXPECT_DOUBLE_EQ(0.0, kept->m_extent.m_minZ);
  EXPECT_DOUBLE_EQ(4.0, kept->m_extent.m_maxZ);
}

}  // namespace
