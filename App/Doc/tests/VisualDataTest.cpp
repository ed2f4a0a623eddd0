// The visual data of a model from hand-made mesher results: prototypes per item, placed copies per product,
// solids, measured values, rebuilds, grids in the main view's lists, and messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <memory>
#include <tuple>

#include "App/VelaAux.h"
#include "App/VelaDbDatabaseIfc.h"
#include "App/VelaDbDocument.h"
#include "App/VelaMVDoc.h"
#include "App/VelaTestContext.h"
#include "App/VisualDataCreator.h"
#include "AppTestSupport.h"
#include "Lib3d/Base/Exception.h"
#include "Lib3d/Util/GlobalObjects.h"
#include "Lib3d/Util/ProgressBar.h"
#include "LibGL/Facet.h"
#include "LibGL/GLGlobals.h"
#include "LibGL/GLInfo.h"
#include "LibGL/LineSegs.h"
#include "LibGL/Model.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/SysValBool.h"
#include "LibIFC/MesherIfcStepcodeResult.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "Solid/SolidA.h"
#include "StandInViews.h"
#include "TestGLCapabilities.h"

namespace {

using namespace APPTEST;
using Results = VisualDataCreator::Imp::Results;

// A solid that counts the living solids.
class CountedSolid : public LIBSOLIDIF::SolidA {
 public:
  CountedSolid() { ++s_alive; }
  explicit CountedSolid(const GE3D::Matrix3d& matrix) : m_matrix(matrix) { ++s_alive; }
  ~CountedSolid() override { --s_alive; }
  std::vector<SectionFace> GetIntWithPlane(GE3D::Matrix3d) const override { return {}; }
  GProps GetGProps() const override { return {}; }
  std::vector<LIBSOLIDIF::FaceA*> GetFaces() const override { return {}; }
  SolidA* Copy() const override { return new CountedSolid(m_matrix); }
  void TransformBy(GE3D::Matrix3d matrix) override { m_matrix = matrix * m_matrix; }
  GE3D::Matrix3d GetMatrix() const override { return m_matrix; }
  std::vector<RayHit> GetIntRay(GE3D::Ray3d) const override { return {}; }
  GE3D::Matrix3d m_matrix;
  static inline std::atomic<int> s_alive = 0;  // copies may be made on several threads
};

class RecordingProgress : public UTIL::ProgressBarIF1 {
 public:
  void ProgressBarIF1_SetPos(double&) override {}
  void ProgressBarIF1_SetMessage(const CString& text) override { m_messages.push_back(text); }
  bool ProgressBarIF1_IsFlagSet() override { return m_cancel; }
  void ProgressBarIF1_SetFlag() override { m_cancel = true; }
  std::vector<CString> m_messages;
  bool m_cancel = false;
};

struct VisualModel {
  VelaTestContext context;
  VelaDbDocument* document = nullptr;
  VelaDbDatabaseIfc* db = nullptr;
  VelaMVDoc* doc = nullptr;

  VisualModel() {
    document = context.OpenDocument(Fixture("visual.ifc"));
    if (!document) throw std::runtime_error("visual.ifc did not open");
    db = dynamic_cast<VelaDbDatabaseIfc*>(document->GetDatabase());
    doc = document->GetVelaDoc();
    doc->m_velaDocument = document;
  }
  STPIF::Instance* Id(int id) const { return db->m_stp->FindInstanceById(id); }
  GL3D::Model* Model() const { return doc->GetModel(); }
  std::vector<GL3D::MeshA*> Live(const STPIF::Instance* source) const {
    std::vector<GL3D::MeshA*> meshes;
    for (GL3D::MeshA* mesh : Model()->GetMeshes())
      if (!mesh->IsDeleted() && mesh->m_parent == source) meshes.push_back(mesh);
    return meshes;
  }
};

LIBIFC::MesherIfcStepcodeResultMesh* MeshOf(STPIF::Instance* item, bool edges = true) {
  auto* mesh = new LIBIFC::MesherIfcStepcodeResultMesh();
  mesh->IfcShapeRepresentationItem = item;
  mesh->vertices = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  mesh->normals = {0, 0, 1, 0, 0, 1, 0, 0, 1};
  if (edges) {
    mesh->edgeCounts = {2};
    mesh->edgeVertices = {0, 0, 0, 1, 0, 0};
  }
  return mesh;
}

LIBIFC::MesherIfcStepcodeResultInstance* Placed(STPIF::Instance* product, STPIF::Instance* item, double dx) {
  auto* result = new LIBIFC::MesherIfcStepcodeResultInstance();
  result->IfcElement = product;
  result->IfcShapeRepresentationItem = item;
  result->rgba[0] = 0.5f;
  result->rgba[1] = 0.25f;
  result->rgba[2] = 1.0f;
  result->rgba[3] = 1.0f;
  result->mat3d.setOrigin(GE3D::Point3d(dx, 0, 0));
  return result;
}

LIBIFC::MesherIfcStepcodeResultProp* Value(int kind, STPIF::Instance* item, double value) {
  auto* result = new LIBIFC::MesherIfcStepcodeResultProp();
  result->kind = kind;
  result->IfcShapeRepresentationItem = item;
  result->value = value;
  return result;
}

LIBIFC::MesherIfcStepcodeResultSolid* SolidOf(STPIF::Instance* item) {
  auto* result = new LIBIFC::MesherIfcStepcodeResultSolid();
  result->IfcShapeRepresentationItem = item;
  result->solid = new CountedSolid();
  return result;
}

TEST(VisualData, PrototypesPerItemAndPlacedCopiesPerProduct) {
  VisualModel model;
  GLCapabilities gl(true);
  STPIF::Instance* wall = model.Id(10);
  STPIF::Instance* slab = model.Id(13);
  STPIF::Instance* item = model.Id(30);
  VisualDataCreator creator(model.db->m_stp, model.Model());
  creator.GetImp().CreateFromResults({MeshOf(item), SolidOf(item), Value(0, item, 1.5), Value(0, item, 2.5),
                                      Placed(wall, item, 10.0), Placed(slab, item, 20.0)});

  const std::vector<GL3D::MeshA*> prototypes = model.Live(item);
  ASSERT_EQ(prototypes.size(), 2u);  // the edge lines and the facet
  for (GL3D::MeshA* mesh : prototypes) EXPECT_FALSE(mesh->IsVisible());
  for (STPIF::Instance* product : {wall, slab}) {
    const std::vector<GL3D::MeshA*> copies = model.Live(product);
    ASSERT_EQ(copies.size(), 2u);
    for (GL3D::MeshA* copy : copies) {
      EXPECT_TRUE(copy->IsVisible());
      EXPECT_FLOAT_EQ(copy->m_color.m_red, 0.5f);
      EXPECT_FLOAT_EQ(copy->m_color.m_green, 0.25f);
    }
    auto* facet = dynamic_cast<GL3D::Facet*>(copies[1]);
    ASSERT_NE(facet, nullptr);
    // The copy shares the prototype's buffers and is placed by the mesher's matrix.
    EXPECT_EQ(facet->m_vboVertex.GetStore(), dynamic_cast<GL3D::Facet*>(prototypes[1])->m_vboVertex.GetStore());
    EXPECT_DOUBLE_EQ(facet->GetPlacedTriangles()[0][0].x, product == wall ? 10.0 : 20.0);
    auto* element = dynamic_cast<VelaAuxIfcElement*>(product->GetAuxData());
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->m_solids.size(), 1u);
  }
  EXPECT_EQ(creator.GetImp().m_propertyMaps[0].count(item), 2u);
  EXPECT_EQ(dynamic_cast<VelaAuxIfcRep*>(item->GetAuxData())->m_solid != nullptr, true);
}

struct EdgeCase {
  int id;
  bool edges;
};

class VisualDataEdges : public testing::TestWithParam<EdgeCase> {};

TEST_P(VisualDataEdges, FollowTheItemsType) {
  VisualModel model;
  GLCapabilities gl(true);
  STPIF::Instance* item = model.Id(GetParam().id);
  VisualDataCreator creator(model.db->m_stp, model.Model());
  creator.GetImp().CreateFromResults({MeshOf(item, false)});
  ASSERT_EQ(creator.GetImp().m_itemFacets.count(item), 1u);
  EXPECT_EQ(creator.GetImp().m_itemFacets.find(item)->second->m_bEdge, GetParam().edges) << GetParam().id;
}

INSTANTIATE_TEST_SUITE_P(VisualData, VisualDataEdges,
                         testing::Values(EdgeCase{30, false}, EdgeCase{31, true}, EdgeCase{32, true},
                                         EdgeCase{33, true}));

TEST(VisualData, WithoutVertexBuffersNoPrototypesButValuesAndSolids) {
  VisualModel model;
  GLCapabilities gl(false);
  STPIF::Instance* wall = model.Id(10);
  STPIF::Instance* item = model.Id(30);
  VisualDataCreator creator(model.db->m_stp, model.Model());
  creator.GetImp().CreateFromResults({MeshOf(item), SolidOf(item), Value(3, item, 4.0), Placed(wall, item, 0.0)});
  EXPECT_TRUE(model.Model()->GetMeshes().empty());
  EXPECT_EQ(creator.GetImp().m_propertyMaps[3].count(item), 1u);
  EXPECT_EQ(dynamic_cast<VelaAuxIfcElement*>(wall->GetAuxData())->m_solids.size(), 1u);
  EXPECT_TRUE(model.context.GetCommandPane().empty() || model.context.GetCommandPaneText().Find(L"GPU") == -1);
}

// Two runs over the same product leave one solid per placed item, not two.
TEST(VisualData, ARebuildReplacesTheProductsSolids) {
  const int before = CountedSolid::s_alive;
  {
    VisualModel model;
    GLCapabilities gl(true);
    STPIF::Instance* wall = model.Id(10);
    STPIF::Instance* item = model.Id(30);
    STPIF::Instance* other = model.Id(34);
    for (int run = 0; run < 2; ++run) {
      VisualDataCreator creator(model.db->m_stp, model.Model());
      creator.GetImp().CreateFromResults(
          {SolidOf(item), SolidOf(other), Placed(wall, item, 0.0), Placed(wall, other, 0.0)});
    }
    EXPECT_EQ(dynamic_cast<VelaAuxIfcElement*>(wall->GetAuxData())->m_solids.size(), 2u);
    // Two item solids and two placed copies live.
    EXPECT_EQ(CountedSolid::s_alive - before, 4);
  }
  EXPECT_EQ(CountedSolid::s_alive, before);
}

// A solid whose copies fail from the given copy on (counted over all threads).
class FailingSolid : public CountedSolid {
 public:
  explicit FailingSolid(int failFrom) : m_failFrom(failFrom) {}
  SolidA* Copy() const override {
    if (++m_copies >= m_failFrom) throw CString(L"copy refused");
    return CountedSolid::Copy();
  }
  int m_failFrom;
  mutable std::atomic<int> m_copies = 0;
};

// Many products placing one item: with or without the thread pool, each product's solids are its placed copies
// in the order of the results; a copy that fails is left out with one line and the others are kept.
class VisualDataSolidCopies : public testing::TestWithParam<bool> {};

TEST_P(VisualDataSolidCopies, FollowTheResultsOrder) {
  const int before = CountedSolid::s_alive;
  {
    VisualModel model;
    GLCapabilities gl(true);
    GLOBAL::_GetSysVal<GLOBAL::SysValBool>(L"UseMultiProcesser")->SetValue(GetParam());
    STPIF::Instance* products[] = {model.Id(10), model.Id(13)};
    STPIF::Instance* item = model.Id(30);
    VisualDataCreator creator(model.db->m_stp, model.Model());
    VisualDataCreator::Imp::Results results{MeshOf(item), SolidOf(item)};
    constexpr int kPlacements = 300;
    for (int i = 0; i < kPlacements; ++i) results.push_back(Placed(products[i % 2], item, i));
    creator.GetImp().CreateFromResults(std::move(results));
    for (int p = 0; p < 2; ++p) {
      const auto& solids = dynamic_cast<VelaAuxIfcElement*>(products[p]->GetAuxData())->m_solids;
      ASSERT_EQ(solids.size(), kPlacements / 2u);
      for (std::size_t k = 0; k < solids.size(); ++k)
        EXPECT_DOUBLE_EQ(solids[k]->GetMatrix().getOrigin().x, static_cast<double>(2 * k + p)) << p << " " << k;
    }
    EXPECT_EQ(model.Live(products[0]).size(), kPlacements / 2u * 2u);  // edge lines and facet per placement

    auto* failing = new LIBIFC::MesherIfcStepcodeResultSolid();
    failing->IfcShapeRepresentationItem = model.Id(34);
    failing->solid = new FailingSolid(kPlacements / 2);
    VisualDataCreator::Imp::Results more{failing, SolidOf(item)};
    for (int i = 0; i < kPlacements; ++i) more.push_back(Placed(products[0], model.Id(34), i));
    // The other product keeps placing the good item in the same run.
    more.push_back(Placed(products[1], item, 0.0));
    VisualDataCreator again(model.db->m_stp, model.Model());
    again.GetImp().CreateFromResults(std::move(more));
    // The copies made before the first refusal stay; the refused ones are one line naming product and item.
    EXPECT_EQ(dynamic_cast<VelaAuxIfcElement*>(products[0]->GetAuxData())->m_solids.size(), kPlacements / 2u - 1u);
    EXPECT_EQ(dynamic_cast<VelaAuxIfcElement*>(products[1]->GetAuxData())->m_solids.size(), 1u);
    ASSERT_EQ(again.GetMessages().size(), 1u);
    EXPECT_EQ(again.GetMessages()[0], L"IFC Instance id=[10]. Entity Type=[" + products[0]->GetEntName() +
                                          L"]. Error=[The solid of #34 cannot be placed here: copy refused]");
    GLOBAL::_GetSysVal<GLOBAL::SysValBool>(L"UseMultiProcesser")->SetValue(true);
  }
  EXPECT_EQ(CountedSolid::s_alive, before);
}

INSTANTIATE_TEST_SUITE_P(VisualData, VisualDataSolidCopies, testing::Bool());

// A product placed far beyond any building is drawn, said once, and left out of the view's fit.
TEST(VisualData, AProductFarAwayIsSaidOnce) {
  VisualModel model;
  GLCapabilities gl(true);
  STPIF::Instance* wall = model.Id(10);
  STPIF::Instance* item = model.Id(30);
  VisualDataCreator creator(model.db->m_stp, model.Model());
  creator.GetImp().CreateFromResults(
      {MeshOf(item), Placed(wall, item, 1e20), Placed(wall, item, 2e20), Placed(model.Id(13), item, 1.0)});
  EXPECT_EQ(model.Live(wall).size(), 4u);
  ASSERT_EQ(creator.GetMessages().size(), 1u);
  EXPECT_NE(creator.GetMessages()[0].Find(L"IFC Instance id=[10]."), -1) << creator.GetMessages()[0].GetString();
  EXPECT_NE(creator.GetMessages()[0].Find(L"the view is fitted to the other products"), -1);
}

// A placement the display cannot give a copy (it scales or distorts) costs only that product's copies of the
// item, with one line however often it comes; a mirrored one and the other product are drawn.
TEST(VisualData, APlacementThatScalesCostsOnlyItsCopies) {
  VisualModel model;
  GLCapabilities gl(true);
  STPIF::Instance* wall = model.Id(10);
  STPIF::Instance* other = model.Id(13);
  STPIF::Instance* item = model.Id(30);
  auto scaled = Placed(wall, item, 0.0);
  scaled->mat3d.entry[2][2] = 3.0;
  auto again = Placed(wall, item, 3.0);
  again->mat3d.entry[1][1] = 2.0;
  auto mirrored = Placed(wall, item, 1.0);
  mirrored->mat3d.entry[2][2] = -1.0;
  const std::size_t wallMeshes = model.Live(wall).size();
  const std::size_t otherMeshes = model.Live(other).size();
  VisualDataCreator creator(model.db->m_stp, model.Model());
  creator.GetImp().CreateFromResults({MeshOf(item), SolidOf(item), scaled, again, mirrored, Placed(other, item, 2.0)});
  // The mirrored copy is a rigid one: it is drawn.
  EXPECT_EQ(model.Live(wall).size(), wallMeshes + 2u);
  EXPECT_EQ(model.Live(other).size(), otherMeshes + 2u);
  EXPECT_EQ(dynamic_cast<VelaAuxIfcElement*>(other->GetAuxData())->m_solids.size(), 1u);
  ASSERT_EQ(creator.GetMessages().size(), 1u);
  EXPECT_NE(creator.GetMessages()[0].Find(L"IFC Instance id=[10]."), -1) << creator.GetMessages()[0].GetString();
  EXPECT_NE(creator.GetMessages()[0].Find(L"The copy of #30 cannot be placed here"), -1);
}

// Deletion of a wall's visual data takes the opening's meshes with it, and the other way round.
TEST(VisualData, DeletingAWallTakesItsOpeningAndTheRestStays) {
  VisualModel model;
  GLCapabilities gl(true);
  STPIF::Instance* wall = model.Id(10);
  STPIF::Instance* opening = model.Id(11);
  STPIF::Instance* slab = model.Id(13);
  STPIF::Instance* item = model.Id(30);
  VisualDataCreator creator(model.db->m_stp, model.Model());
  creator.GetImp().CreateFromResults(
      {MeshOf(item), Placed(wall, item, 0.0), Placed(opening, item, 0.0), Placed(slab, item, 0.0)});
  model.db->DeleteVisualData({opening});
  EXPECT_TRUE(model.Live(wall).empty());
  EXPECT_TRUE(model.Live(opening).empty());
  EXPECT_EQ(model.Live(slab).size(), 2u);
  EXPECT_EQ(model.Live(item).size(), 2u);
  // An empty list clears every mesh whose source is an instance, prototypes included.
  model.db->DeleteVisualData({});
  EXPECT_TRUE(model.Live(slab).empty());
  EXPECT_TRUE(model.Live(item).empty());
}

// After meshing: grid meshes join the main 3D view's own lists, the values replace the database's, the
// mesher's messages are reported once with the model's path first.
TEST(VisualData, TheDatabaseTakesTheRunsGridsValuesAndMessages) {
  VisualModel model;
  GLCapabilities gl(true);
  StandInView3D main(model.doc);
  StandInView3D second(model.doc);
  STPIF::Instance* grid = model.Id(22);
  STPIF::Instance* wall = model.Id(10);
  STPIF::Instance* item = model.Id(30);
  STPIF::Instance* other = model.Id(34);
  model.db->m_propertyMaps[0].emplace(other, 9.0);
  {
    VisualDataCreator creator(model.db->m_stp, model.Model());
    creator.GetImp().LoggerIF_Log(L"[IfcWall][#10]no shape");
    creator.GetImp().LoggerIF_Log(L"[IfcSlab][#13]no shape");
    model.db->ApplyVisualData({}, creator,
                              {MeshOf(grid), MeshOf(item), Value(0, item, 1.5), Value(0, item, 2.5),
                               Placed(grid, grid, 0.0), Placed(wall, item, 0.0)});
  }
  EXPECT_EQ(dynamic_cast<VelaAuxIfcElement*>(grid->GetAuxData()), nullptr);  // the grid is its own item
  const auto& lists = model.doc->GetViewMeshLists();
  ASSERT_EQ(lists.size(), 1u);
  ASSERT_EQ(lists.count(&main), 1u);
  EXPECT_EQ(lists.at(&main).Facets.size(), 1u);
  EXPECT_EQ(lists.at(&main).LineSegs.size(), 1u);
  EXPECT_EQ(lists.at(&main).Facets[0]->m_parent, grid);
  // The whole model: the maps are replaced whole.
  EXPECT_EQ(model.db->m_propertyMaps[0].count(other), 0u);
  EXPECT_EQ(model.db->m_propertyMaps[0].count(item), 2u);
  const std::vector<CString>& pane = model.context.GetCommandPane();
  ASSERT_FALSE(pane.empty());
  EXPECT_EQ(pane.back(), Fixture("visual.ifc") + L"\r\n[IfcWall][#10]no shape\r\n[IfcSlab][#13]no shape\r\n");

  // A listed rebuild replaces the keys it measured and keeps the others; the wall gets new meshes. The
  // mesher draws the grids in every run: theirs are replaced, not added again.
  model.db->m_propertyMaps[0].emplace(other, 9.0);
  std::vector<GL3D::MeshA*> old = model.Live(wall);
  const std::vector<GL3D::MeshA*> oldGrid = model.Live(grid);
  ASSERT_FALSE(oldGrid.empty());
  old.insert(old.end(), oldGrid.begin(), oldGrid.end());
  {
    VisualDataCreator creator(model.db->m_stp, model.Model());
    model.db->ApplyVisualData(
        {wall}, creator,
        {MeshOf(grid), MeshOf(item), Value(0, item, 7.0), Placed(grid, grid, 0.0), Placed(wall, item, 0.0)});
  }
  EXPECT_EQ(model.db->m_propertyMaps[0].count(other), 1u);
  ASSERT_EQ(model.db->m_propertyMaps[0].count(item), 1u);
  EXPECT_DOUBLE_EQ(model.db->m_propertyMaps[0].find(item)->second, 7.0);
  for (GL3D::MeshA* mesh : old) EXPECT_TRUE(mesh->IsDeleted());
  EXPECT_EQ(model.Live(wall).size(), 2u);
  EXPECT_EQ(model.Live(grid).size(), oldGrid.size());
}

// A view that goes takes its mesh lists with it: its meshes are hidden (no view shows them any more) and a view
// made later, here most likely at the same address, owns nothing; the lists of the other views stay.
TEST(VisualData, AViewThatGoesTakesItsMeshListsWithIt) {
  VisualModel model;
  GLCapabilities gl(true);
  StandInView3D first(model.doc);
  STPIF::Instance* grid = model.Id(22);
  STPIF::Instance* wall = model.Id(10);
  STPIF::Instance* item = model.Id(30);
  {
    VisualDataCreator creator(model.db->m_stp, model.Model());
    model.db->ApplyVisualData({}, creator,
                              {MeshOf(grid), MeshOf(item), Placed(grid, grid, 0.0), Placed(wall, item, 0.0)});
  }
  const auto& lists = model.doc->GetViewMeshLists();
  const std::vector<GL3D::MeshA*> gridMeshes = model.Live(grid);
  const std::vector<GL3D::MeshA*> wallMeshes = model.Live(wall);
  ASSERT_FALSE(gridMeshes.empty());
  ASSERT_FALSE(wallMeshes.empty());
  auto second = std::make_unique<StandInView3D>(model.doc);
  for (GL3D::MeshA* mesh : wallMeshes) {
    if (auto* facet = dynamic_cast<GL3D::Facet*>(mesh)) model.doc->AddViewFacet(second.get(), facet);
    if (auto* lines = dynamic_cast<GL3D::LineSegs*>(mesh)) model.doc->AddViewLineSegs(second.get(), lines);
  }
  ASSERT_EQ(lists.size(), 2u);
  const auto visibility = [](const std::vector<GL3D::MeshA*>& meshes) {
    std::vector<bool> visible;
    for (const GL3D::MeshA* mesh : meshes) visible.push_back(mesh->IsVisible());
    return visible;
  };
  const std::vector<bool> gridVisibility = visibility(gridMeshes);
  const size_t units = model.doc->GetUndoMgr()->GetUnits().size();

  second.reset();
  EXPECT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists.count(&first), 1u) << "the first view's grids stay its own";
  for (GL3D::MeshA* mesh : wallMeshes) EXPECT_TRUE(mesh->IsDeleted()) << "the closed view's own meshes go";
  EXPECT_EQ(model.doc->GetUndoMgr()->GetUnits().size(), units) << "and no undo brings them back";
  for (GL3D::MeshA* mesh : gridMeshes) EXPECT_FALSE(mesh->IsDeleted());
  EXPECT_EQ(visibility(gridMeshes), gridVisibility);
  {
    StandInView3D later(model.doc);
    EXPECT_EQ(lists.count(&later), 0u) << "a new view owns nothing";
  }

  // The document's last view goes (the document, made by no template, stays).
  const VelaMVDoc::ViewMeshLists own = lists.at(&first);
  ASSERT_FALSE(own.Facets.empty());
  model.doc->RemoveView(&first);
  EXPECT_TRUE(lists.empty());
  for (GL3D::Facet* facet : own.Facets) EXPECT_TRUE(facet->IsDeleted());
  for (GL3D::LineSegs* lines : own.LineSegs) EXPECT_TRUE(lines->IsDeleted());
  model.doc->AddView(&first);
}

// A cancelled run keeps every old mesh and prints the cancel text.
TEST(VisualData, ACancelledRebuildKeepsTheDisplay) {
  VisualModel model;
  GLCapabilities gl(true);
  RecordingProgress progress;
  model.context.m_progressBar = &progress;
  STPIF::Instance* wall = model.Id(10);
  STPIF::Instance* item = model.Id(30);
  {
    VisualDataCreator creator(model.db->m_stp, model.Model());
    model.db->ApplyVisualData({}, creator, {MeshOf(item), Placed(wall, item, 0.0)});
  }
  EXPECT_EQ(progress.m_messages.front(), CString(L"Send the vertices to the GPU Step(1)"));
  const size_t meshes = model.Model()->GetMeshes().size();
  progress.m_cancel = true;
  {
    VisualDataCreator creator(model.db->m_stp, model.Model());
    model.db->ApplyVisualData({}, creator, {SolidOf(item)});
  }
  EXPECT_EQ(model.Model()->GetMeshes().size(), meshes);
  EXPECT_EQ(model.Live(wall).size(), 2u);
  EXPECT_EQ(model.context.GetCommandPane().back(), CString(L"*Cancel*"));
}

// What a model's display shows: per visible facet its product's id, its triangle count and the sum of its
// placed corners, sorted.
std::vector<std::tuple<std::int64_t, size_t, long long>> Shown(GL3D::Model* model) {
  std::vector<std::tuple<std::int64_t, size_t, long long>> shown;
  for (const auto& [facet, triangles] : model->GetVisibleFacetTriangles()) {
    auto* product = dynamic_cast<STPIF::Instance*>(facet->m_parent);
    double sum = 0;
    for (const GL3D::Triangle& triangle : triangles)
      for (const GE3D::Point3d& point : triangle) sum += point.x + point.y + point.z;
    shown.emplace_back(product ? product->GetId() : -1, triangles.size(), std::llround(sum * 1000));
  }
  std::sort(shown.begin(), shown.end());
  return shown;
}

// The sample house meshed by the mesher itself, in parallel and on this thread alone: the same display.
TEST(VisualData, TheSameMeshesWithAndWithoutTheThreadPool) {
  const CString path = SampleHouse();
  std::vector<std::tuple<std::int64_t, size_t, long long>> shown[2];
  for (const bool parallel : {false, true}) {
    VelaTestContext context;
    GLCapabilities gl(true);
    GLOBAL::_GetSysVal<GLOBAL::SysValBool>(L"UseMultiProcesser")->SetValue(parallel);
    VelaDbDocument* document = context.OpenDocument(path);
    ASSERT_NE(document, nullptr);
    document->GetVelaDoc()->m_velaDocument = document;
    auto* db = dynamic_cast<VelaDbDatabaseIfc*>(document->GetDatabase());
    ASSERT_NE(db, nullptr);
    db->CreateVisualData({});
    shown[parallel] = Shown(document->GetVelaDoc()->GetModel());
  }
  EXPECT_EQ(shown[0].size(), 2u);  // the wall and the slab
  EXPECT_EQ(shown[0], shown[1]);
}

}  // namespace
