// The change routine over the sample house: a refused edit leaves no undo mark, writes nothing and leaves the
// document as it was; an accepted one is one step to undo after the mark, meshes again exactly the products that
// depend on what it changed (none for names), renews their tree captions and marks the document modified.
#include <gtest/gtest.h>

#include <algorithm>

#include "App/VelaDbDatabaseIfc.h"
#include "App/VelaDbDocument.h"
#include "App/VelaMVDoc.h"
#include "App/VelaModelChange.h"
#include "App/VelaTestContext.h"
#include "AppTestSupport.h"
#include "Lib3d/Util/UndoUnit.h"
#include "LibGL/MeshA.h"
#include "LibGL/Model.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "TestGLCapabilities.h"

namespace {

using namespace APPTEST;

class ModelChange : public ::testing::Test {
 protected:
  void SetUp() override {
    VelaDbDocument* document = m_context.OpenDocument(SampleHouse());
    ASSERT_NE(document, nullptr);
    m_doc = document->GetVelaDoc();
    m_doc->m_velaDocument = document;
    m_db = dynamic_cast<VelaDbDatabaseIfc*>(document->GetDatabase());
    ASSERT_NE(m_db, nullptr);
    m_db->CreateVisualData({});
    m_doc->Modify(false);
    m_context.m_commandsRun.clear();
    // The undo mark is the command's; here the context adds it to the document's history as the command does.
    m_context.m_commandHandler = [this](const CString& name, std::vector<PSET::Property*>&) {
      if (name == L"_CmdUndoMark") m_doc->GetUndoMgr()->Add(new UTIL::UndoUnitMark());
    };
  }
  STPIF::Instance* Id(std::int64_t id) { return m_db->m_stp->FindInstanceById(id); }
  std::vector<GL3D::MeshA*> Meshes(const STPIF::Instance* product) {
    std::vector<GL3D::MeshA*> meshes;
    for (GL3D::MeshA* mesh : m_doc->GetModel()->GetMeshes()) {
      if (mesh->m_parent == product && !mesh->IsDeleted()) meshes.push_back(mesh);
    }
    return meshes;
  }
  size_t Units() { return m_doc->GetUndoMgr()->GetUnits().size(); }

  VelaTestContext m_context;
  GLCapabilities m_gl{true};  // meshes are made only for a device that can draw them
  VelaMVDoc* m_doc = nullptr;
  VelaDbDatabaseIfc* m_db = nullptr;
};

TEST_F(ModelChange, ARefusedEditLeavesNoMarkAndWritesNothing) {
  const size_t units = Units();
  bool written = false;
  const VelaModelEdit edit{[] { throw CString(L"refused"); },
                           [&] {
                             written = true;
                             return std::vector<STPIF::Instance*>{};
                           }};
  EXPECT_THROW(ChangeModel(edit), CString);
  EXPECT_FALSE(written);
  EXPECT_TRUE(m_context.m_commandsRun.empty()) << "no undo mark";
  EXPECT_EQ(Units(), units);
  EXPECT_FALSE(m_doc->IsModified());
}

TEST_F(ModelChange, AnEditIsOneUndoStepAndMeshesAgainWhatDependsOnIt) {
  STPIF::Instance* wall = Id(70);
  STPIF::Instance* slab = Id(87);
  const std::vector<GL3D::MeshA*> wallBefore = Meshes(wall);
  const std::vector<GL3D::MeshA*> slabBefore = Meshes(slab);
  ASSERT_FALSE(wallBefore.empty());
  ASSERT_FALSE(slabBefore.empty());
  // The placement set again (a change a shape reads) with the name.
  ChangeModel({nullptr, [&] {
                 wall->SetInstance(L"ObjectPlacement", wall->GetInstance(L"ObjectPlacement"));
                 wall->SetStr(L"Name", L"Wall A");
                 return std::vector<STPIF::Instance*>{wall};
               }});
  EXPECT_EQ(m_context.m_commandsRun, std::vector<CString>{L"_CmdUndoMark"});
  EXPECT_EQ(wall->GetStr(L"Name"), CString(L"Wall A"));
  EXPECT_TRUE(m_doc->IsModified());
  const std::vector<GL3D::MeshA*> wallAfter = Meshes(wall);
  EXPECT_FALSE(wallAfter.empty());
  for (GL3D::MeshA* mesh : wallAfter) {
    EXPECT_EQ(std::count(wallBefore.begin(), wallBefore.end(), mesh), 0) << "the wall is meshed again";
  }
  EXPECT_EQ(Meshes(slab), slabBefore) << "the slab does not depend on the wall";

  // The storey: both products depend on it. One undo takes the whole change back.
  ChangeModel({nullptr, [&] {
                 Id(45)->SetStr(L"Name", L"Floor 0");
                 Id(45)->SetInstance(L"ObjectPlacement", Id(45)->GetInstance(L"ObjectPlacement"));
                 return std::vector<STPIF::Instance*>{Id(45)};
               }});
  for (GL3D::MeshA* mesh : Meshes(slab)) EXPECT_EQ(std::count(slabBefore.begin(), slabBefore.end(), mesh), 0);
  m_doc->GetUndoMgr()->Undo();
  EXPECT_EQ(Id(45)->GetStr(L"Name"), CString(L"Ground floor"));
  EXPECT_EQ(wall->GetStr(L"Name"), CString(L"Wall A"));
}

// A part of a shape written by itself, as an automation client writes one attribute: the depth of the wall's
// extruded solid. The wall is meshed again at its new height; the slab, which shares no part with it, keeps its
// meshes.
TEST_F(ModelChange, ADepthWrittenAloneMeshesAgainTheProductThatUsesIt) {
  STPIF::Instance* wall = Id(70);
  STPIF::Instance* slab = Id(87);
  STPIF::Instance* solid = Id(64);
  ASSERT_TRUE(solid && solid->IsDerivedFrom(L"IfcExtrudedAreaSolid"));
  const std::vector<GL3D::MeshA*> wallBefore = Meshes(wall);
  const std::vector<GL3D::MeshA*> slabBefore = Meshes(slab);
  ASSERT_FALSE(wallBefore.empty());
  auto height = [](const std::vector<GL3D::MeshA*>& meshes) {
    GE3D::Extent3d extent;
    for (const GL3D::MeshA* mesh : meshes) extent.Add(mesh->m_extent);
    return extent.m_maxZ - extent.m_minZ;
  };
  EXPECT_NEAR(height(wallBefore), 2700.0, 1.0);
  ChangeModelUnmarked({nullptr, [&] {
                         solid->SetReal(L"Depth", 3000.0);
                         return std::vector<STPIF::Instance*>{solid};
                       }});
  const std::vector<GL3D::MeshA*> wallAfter = Meshes(wall);
  ASSERT_FALSE(wallAfter.empty());
  for (GL3D::MeshA* mesh : wallAfter) {
    EXPECT_EQ(std::count(wallBefore.begin(), wallBefore.end(), mesh), 0) << "the wall is meshed again";
  }
  EXPECT_NEAR(height(wallAfter), 3000.0, 1.0);
  EXPECT_EQ(Meshes(slab), slabBefore);
}

// Names, descriptions and tags shape nothing: their change meshes nothing again (the wall and the storey keep
// their meshes), and is written, marked and undone as any edit.
TEST_F(ModelChange, ANameChangeMeshesNothingAgain) {
  STPIF::Instance* wall = Id(70);
  STPIF::Instance* slab = Id(87);
  const std::vector<GL3D::MeshA*> wallBefore = Meshes(wall);
  const std::vector<GL3D::MeshA*> slabBefore = Meshes(slab);
  ASSERT_FALSE(wallBefore.empty());
  const CString name = wall->GetStr(L"Name");
  ChangeModel({nullptr, [&] {
                 wall->SetStr(L"Name", L"Wall A");
                 wall->SetStr(L"Description", L"renamed");
                 Id(45)->SetStr(L"Name", L"Floor 0");
                 return std::vector<STPIF::Instance*>{wall, Id(45)};
               }});
  EXPECT_EQ(m_context.m_commandsRun, std::vector<CString>{L"_CmdUndoMark"});
  EXPECT_EQ(wall->GetStr(L"Name"), CString(L"Wall A"));
  EXPECT_TRUE(m_doc->IsModified());
  EXPECT_EQ(Meshes(wall), wallBefore);
  EXPECT_EQ(Meshes(slab), slabBefore);
  m_doc->GetUndoMgr()->Undo();
  EXPECT_EQ(Id(45)->GetStr(L"Name"), CString(L"Ground floor"));
  EXPECT_EQ(wall->GetStr(L"Name"), name);
  EXPECT_EQ(Meshes(wall), wallBefore);
}

}  // namespace
