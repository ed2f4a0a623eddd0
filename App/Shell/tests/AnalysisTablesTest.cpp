// The Misc tables of the running application: the collision detection typed as a command with its dialog answered
// (the table, its rows and keys, a second run that only brings it forward, Cancel, no document, the modified flag
// untouched) and the statistics of the display meshes (names by the run counter, the columns, the flags of
// pre-selected and deleted meshes, a mesh without an instance, a row that selects its instance); walls against
// slabs of two shared models.
#include <wx/grid.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "App/CollisionDetection.h"
#include "App/DlgCollisionDetection.h"
#include "App/TreeNodeView.h"
#include "App/TreeNodeViewGroup.h"
#include "App/VelaApp.h"
#include "App/VelaDbDatabaseA.h"
#include "App/VelaDbDocument.h"
#include "App/VelaMVDoc.h"
#include "App/VelaMVMainFrm.h"
#include "App/VelaMVViewGrid2.h"
#include "Lib3d/Util/RegHelper.h"
#include "LibDlg/DlgCommon.h"
#include "LibGL/Facet.h"
#include "LibGL/Model.h"
#include "LibMfc/Testing/UiTesting.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/TextConv.h"
#include "LibStepcode/Instance.h"
#include "LibUnitTest/Prerequisite.h"
#include "ShellTestSupport.h"

namespace SHELLTEST {
namespace {

CString AnalysisFixture(const char* name) {
  return PLATFORM::FromNativePath(
      (std::filesystem::path(KESTREL_TEST_DATA_DIR) / ".." / ".." / ".." / "Analysis" / "tests" / "data" / name)
          .lexically_normal()
          .string());
}

std::map<CString, VelaMVViewGrid2*> Tables(VelaMVDoc* doc) {
  std::map<CString, VelaMVViewGrid2*> tables;
  for (wxView* view : doc->GetViewsVector()) {
    if (auto* grid = dynamic_cast<VelaMVViewGrid2*>(view)) tables[grid->GetTableName()] = grid;
  }
  return tables;
}

// The names of the table nodes under the document's Misc group.
std::vector<CString> MiscNodes(VelaMVDoc* doc) {
  std::vector<CString> names;
  std::vector<UTIL::TreeNode*> pending{doc->m_velaDocument->GetDatabase()->GetRootNode()};
  while (!pending.empty()) {
    UTIL::TreeNode* node = pending.back();
    pending.pop_back();
    if (dynamic_cast<TreeNodeViewGroupMisc*>(node)) {
      for (UTIL::TreeNode* child : node->GetChildren()) {
        if (dynamic_cast<TreeNodeViewSpread*>(child) && !child->IsDeleted()) names.push_back(child->m_name);
      }
    }
    for (UTIL::TreeNode* child : node->GetChildren()) pending.push_back(child);
  }
  std::sort(names.begin(), names.end());
  return names;
}

class AnalysisTablesTest : public AppWindowTest {
 protected:
  // Runs the command as a typed line does; the message of the error it ends with, empty when none.
  CString Run(const wchar_t* command) {
    CString error;
    try {
      App().GetMainFrame()->RunCommand(command);
    } catch (const GE3D::Exception& e) {
      error = e.GetMessage();
    }
    MFCTESTING::Pump(50);
    return error;
  }
  // Runs the collision command with the groups stored for its dialog, answered with OK (or Cancel).
  CString RunCollision(const wchar_t* group1, const wchar_t* group2, int answer = wxID_OK) {
    UTIL::RegHelper::SetStr(DlgCollisionDetectionLogic::kSection, L"m_list1", group1);
    UTIL::RegHelper::SetStr(DlgCollisionDetectionLogic::kSection, L"m_list2", group2);
    const DLG::ModalAnswerScope scope([answer](DLG::DlgCommon& dialog) {
      EXPECT_NE(nullptr, dynamic_cast<DlgCollisionDetection*>(&dialog));
      return dialog.PressButton(answer);
    });
    return Run(L"_CmdCollisionDetection");
  }
};

using CollisionTable = AnalysisTablesTest;

TEST_F(CollisionTable, ListsThePairsOnceUnderMiscAndLeavesTheModelUnmodified) {
  EXPECT_EQ(CString(L"Open a ifc file."), RunCollision(L"IfcColumn,", L"IfcSlab,"));  // no document

  VelaMVDoc* doc = App().OnFileOpen(AnalysisFixture("collision.ifc"));
  ASSERT_NE(doc, nullptr);
  MFCTESTING::Pump(50);
  ASSERT_FALSE(doc->IsModified());
  EXPECT_EQ(CString(), RunCollision(L"IfcColumn,", L"IfcBeam,IfcSlab,", wxID_CANCEL));
  EXPECT_TRUE(Tables(doc).empty());

  EXPECT_EQ(CString(), RunCollision(L"IfcColumn,", L"IfcBeam,IfcSlab,"));
  ASSERT_EQ(1u, Tables(doc).count(L"Collision Detection"));
  VelaMVViewGrid2* table = Tables(doc)[L"Collision Detection"];
  const std::vector<std::vector<CString>> text = table->GetTableText();
  const std::vector<std::vector<CString>> expected = {
      {L"Type(1)", L"Name(1)", L"#id(1)", L"Type(2)", L"Name(2)", L"#id(2)"},
      {L"IfcColumn", L"C1 through a beam", L"160", L"IfcBeam", L"B1 across a column", L"170"},
      {L"IfcColumn", L"C2 inside a slab", L"190", L"IfcSlab", L"S4 holding a column", L"180"},
      {L"IfcColumn", L"C3 placed twice", L"220", L"IfcSlab", L"S6 under the second copy", L"230"},
  };
  EXPECT_EQ(expected, text);
  for (int column = 0; column < 6; ++column) EXPECT_EQ(100, table->GetGrid()->GetColSize(column));
  EXPECT_EQ(std::vector<CString>{L"Collision Detection"}, MiscNodes(doc));
  table->SelectRow(1);  // the key is the group-1 element
  ASSERT_NE(nullptr, App().GetMainFrame()->GetShownInstance());
  EXPECT_EQ(190, App().GetMainFrame()->GetShownInstance()->GetId());

  // A second run only brings the table forward.
  EXPECT_EQ(CString(), RunCollision(L"IfcWall,", L"IfcWall,"));
  EXPECT_EQ(1u, Tables(doc).size());
  EXPECT_EQ(expected, Tables(doc)[L"Collision Detection"]->GetTableText());
  EXPECT_FALSE(doc->IsModified());

  // Once it is closed, groups that never collide give the captions alone.
  table->GetFrame()->Close(true);
  ASSERT_TRUE(MFCTESTING::PumpUntil([&] { return Tables(doc).empty(); }));
  EXPECT_EQ(CString(), RunCollision(L"IfcWall,", L"IfcSlab,"));
  ASSERT_EQ(1u, Tables(doc).count(L"Collision Detection"));
  EXPECT_EQ(1u, Tables(doc)[L"Collision Detection"]->GetTableText().size());
  EXPECT_FALSE(doc->IsModified());
}

// The run counter is process-wide: the suite runs each test in a process of its own.
using MeshStatisticsTable = AnalysisTablesTest;

TEST_F(MeshStatisticsTable, ListsEveryMeshWithItsFlagsAndSelectsTheSourceOfARow) {
  VelaMVDoc* doc = App().OnFileOpen(AnalysisFixture("collision.ifc"));
  ASSERT_NE(doc, nullptr);
  MFCTESTING::Pump(50);
  GL3D::Model* model = doc->GetModel();
  ASSERT_NE(nullptr, model);
  // A mesh of no instance, and a pre-selected mesh of the wall #100.
  const GE3D::Point3d a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
  GL3D::Facet* loose = model->CreateFacetFromTriangles({{a, b, c}});
  GL3D::Facet* wall = nullptr;
  for (GL3D::Facet* facet : model->m_facets) {
    const auto* source = dynamic_cast<const STPIF::Instance*>(facet->m_parent);
    if (source && source->GetId() == 100 && facet->IsVisible()) wall = facet;
  }
  ASSERT_NE(nullptr, wall);
  wall->m_state = GL3D::MeshA::kStatePreSelected;

  const bool modified = doc->IsModified();
  EXPECT_EQ(CString(), Run(L"_CmdShowInforAbout3DMeshes"));
  EXPECT_EQ(modified, doc->IsModified());
  ASSERT_EQ(1u, Tables(doc).count(L"3DMeshes#0"));
  VelaMVViewGrid2* table = Tables(doc)[L"3DMeshes#0"];
  const std::vector<std::vector<CString>> text = table->GetTableText();
  ASSERT_EQ(model->m_facets.size() + model->m_lineSegs.size() + 1, text.size());
  ASSERT_EQ(16u, text[0].size());
  EXPECT_EQ(CString(L"MESH ID"), text[0][0]);
  EXPECT_EQ(CString(L"MESH MAT ROW4"), text[0][15]);
  EXPECT_EQ(150, table->GetGrid()->GetColSize(8));
  EXPECT_EQ(250, table->GetGrid()->GetColSize(9));
  int wallRow = -1;
  int looseRow = -1;
  for (std::size_t i = 0; i < model->m_facets.size(); ++i) {
    if (model->m_facets[i] == wall) wallRow = static_cast<int>(i);
    if (model->m_facets[i] == loose) looseRow = static_cast<int>(i);
  }
  ASSERT_GE(wallRow, 0);
  ASSERT_GE(looseRow, 0);
  const std::vector<CString>& wallCells = text[wallRow + 1];
  EXPECT_EQ((std::vector<CString>{L"FACET", L"IfcWall", L"100"}),
            std::vector<CString>(wallCells.begin() + 1, wallCells.begin() + 4));
  EXPECT_EQ((std::vector<CString>{L"TRUE", L"TRUE", L"FALSE"}),
            std::vector<CString>(wallCells.begin() + 6, wallCells.begin() + 9));
  const std::vector<CString>& looseCells = text[looseRow + 1];
  EXPECT_EQ((std::vector<CString>{L"", L""}), std::vector<CString>(looseCells.begin() + 2, looseCells.begin() + 4));
  EXPECT_EQ(CString(L"FALSE"), looseCells[6]);
  EXPECT_EQ(CString(L"1.000000, 1.000000, 1.000000, 1.000000"), looseCells[9]);
  EXPECT_EQ(CString(L"1.0000,0.0000,0.0000,0.0000"), looseCells[12]);

  // A row selects its source instance; the row of no instance selects nothing.
  table->SelectRow(wallRow);
  ASSERT_NE(nullptr, App().GetMainFrame()->GetShownInstance());
  EXPECT_EQ(100, App().GetMainFrame()->GetShownInstance()->GetId());
  table->SelectRow(looseRow);
  EXPECT_EQ(nullptr, App().GetMainFrame()->GetShownInstance());

  // After a regeneration the meshes it replaced are listed as deleted.
  EXPECT_EQ(CString(), Run(L"_CmdRegen"));
  EXPECT_EQ(CString(), Run(L"_CmdShowInforAbout3DMeshes"));
  ASSERT_EQ(1u, Tables(doc).count(L"3DMeshes#1"));
  int deleted = 0;
  for (const std::vector<CString>& row : Tables(doc)[L"3DMeshes#1"]->GetTableText()) deleted += row[8] == L"TRUE";
  EXPECT_GT(deleted, 0);
  EXPECT_EQ((std::vector<CString>{L"3DMeshes#0", L"3DMeshes#1"}), MiscNodes(doc));

  // Without a document the run fails and its number is gone; a model without meshes gives the captions alone.
  doc->Modify(false);
  App().GetDocManager()->CloseDocuments(true);
  MFCTESTING::Pump(50);
  EXPECT_EQ(CString(L"Open a ifc file."), Run(L"_CmdShowInforAbout3DMeshes"));
  VelaMVDoc* empty = App().OnFileOpen(AnalysisFixture("collision_mm.ifc"));
  ASSERT_NE(empty, nullptr);
  MFCTESTING::Pump(50);
  EXPECT_EQ(CString(), Run(L"_CmdShowInforAbout3DMeshes"));
  ASSERT_EQ(1u, Tables(empty).count(L"3DMeshes#3"));
  EXPECT_EQ(1u, Tables(empty)[L"3DMeshes#3"]->GetTableText().size());
  EXPECT_FALSE(empty->IsModified());
}

// The collision detection of shared models, IfcWall against IfcSlab: the table under Misc, its pairs printed for
// the record, and the picture of duplex.ifc's table. The models are meshed: under the address sanitizer that takes
// many minutes, so the suite carries the CTest label "release" and scripts/test runs it in its Release leg. The
// picture is made again with
//   KESTREL_UPDATE_SCREENSHOTS=1 build/release/App/Shell/AppShellTests --gtest_filter='CollisionOfWholeModels.*'
using CollisionOfWholeModels = AnalysisTablesTest;

TEST_F(CollisionOfWholeModels, WallsAgainstSlabsOfTheDuplexAndTheOffice) {
  for (const char* name : {"duplex.ifc", "Office_A_20110811.ifc"}) {
    SCOPED_TRACE(name);
    const std::filesystem::path path = SharedData() / "ifc" / name;
    KESTREL_REQUIRE(std::filesystem::exists(path), "the shared model " + path.string());
    VelaMVDoc* doc = App().OnFileOpen(PLATFORM::FromNativePath(path.string()));
    ASSERT_NE(doc, nullptr);
    MFCTESTING::Pump(50);
    const bool modified = doc->IsModified();
    EXPECT_EQ(CString(), RunCollision(L"IfcWall,", L"IfcSlab,"));
    ASSERT_EQ(1u, Tables(doc).count(L"Collision Detection"));
    EXPECT_EQ(std::vector<CString>{L"Collision Detection"}, MiscNodes(doc));
    EXPECT_EQ(modified, doc->IsModified());
    VelaMVViewGrid2* table = Tables(doc)[L"Collision Detection"];
    const std::vector<std::vector<CString>> text = table->GetTableText();
    std::printf("%s: %zu pairs of IfcWall and IfcSlab\n", name, text.size() - 1);
    for (std::size_t row = 1; row < text.size() && row <= 5; ++row) {
      std::printf("  #%s %s - #%s %s\n", PLATFORM::WideToUtf8(text[row][2].View()).c_str(),
                  PLATFORM::WideToUtf8(text[row][1].View()).c_str(), PLATFORM::WideToUtf8(text[row][5].View()).c_str(),
                  PLATFORM::WideToUtf8(text[row][4].View()).c_str());
    }
    for (std::size_t row = 1; row < text.size(); ++row) {
      EXPECT_EQ(0, text[row][0].Find(L"IfcWall"));
      EXPECT_EQ(CString(L"IfcSlab"), text[row][3]);
    }
    if (std::string(name) == "duplex.ifc") {
      table->GetFrame()->Raise();
      MFCTESTING::Pump(200);
      const wxImage picture = MFCTESTING::CaptureWindow(table->GetGrid());
      ASSERT_TRUE(picture.IsOk());
      EXPECT_TRUE(MFCTESTING::MatchesScreenshot(
          picture, (std::filesystem::path(KESTREL_TEST_DATA_DIR) / "screens" / "duplex_collision_table.png").string()));
    }
    doc->Modify(false);
    App().GetDocManager()->CloseDocuments(true);
    MFCTESTING::Pump(50);
  }
}

}  // namespace
}  // namespace SHELLTEST
