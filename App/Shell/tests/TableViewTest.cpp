// Table views in the running application: a take-off table opened over a model under the Quantities group, its
// texts as the grid shows them, a second run that only brings the table forward, a picked row that selects its
// instance, and the node that leaves the tree with the view; every take-off of a real house with the picture of
// its "Wall" table.
//
// The expected picture is made again with
//   KESTREL_UPDATE_SCREENSHOTS=1 build/test/App/Shell/AppShellTests --gtest_filter='TableView.*'
// and, for the house's picture, in the Release build (the sanitizer build takes minutes to mesh the house)
//   KESTREL_UPDATE_SCREENSHOTS=1 build/release/App/Shell/AppShellTests --gtest_filter='TakeOffOfAWholeHouse.*'
// (run from any folder, under scripts/test's environment and display; look at the picture before committing it).
#include <wx/grid.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "App/TakeOff.h"
#include "App/TreeNodeView.h"
#include "App/TreeNodeViewGroup.h"
#include "App/VelaApp.h"
#include "App/VelaDbDatabaseA.h"
#include "App/VelaDbDocument.h"
#include "App/VelaGridAccess.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaMVDoc.h"
#include "App/VelaMVMainFrm.h"
#include "App/VelaMVViewGrid2.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "LibMfc/Testing/UiTesting.h"
#include "LibPlatform/Environment.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"
#include "LibUnitTest/Prerequisite.h"
#include "ShellTestSupport.h"

namespace SHELLTEST {
namespace {

using TableView = AppWindowTest;

CString TakeOffFixture() {
  return PLATFORM::FromNativePath((std::filesystem::path(KESTREL_TEST_DATA_DIR) / ".." / ".." / ".." / "Analysis" /
                                   "tests" / "data" / "takeoff.ifc")
                                      .lexically_normal()
                                      .string());
}

std::vector<VelaMVViewGrid2*> Tables(VelaMVDoc* doc) {
  std::vector<VelaMVViewGrid2*> tables;
  for (wxView* view : doc->GetViewsVector()) {
    if (auto* grid = dynamic_cast<VelaMVViewGrid2*>(view)) tables.push_back(grid);
  }
  return tables;
}

// The table nodes under the document's Quantities group.
std::vector<UTIL::TreeNode*> QuantityNodes(VelaMVDoc* doc) {
  std::vector<UTIL::TreeNode*> nodes;
  std::vector<UTIL::TreeNode*> pending{doc->m_velaDocument->GetDatabase()->GetRootNode()};
  while (!pending.empty()) {
    UTIL::TreeNode* node = pending.back();
    pending.pop_back();
    if (dynamic_cast<TreeNodeViewGroupQuantity*>(node)) {
      for (UTIL::TreeNode* child : node->GetChildren()) {
        if (dynamic_cast<TreeNodeViewSpread*>(child) && !child->IsDeleted()) nodes.push_back(child);
      }
    }
    for (UTIL::TreeNode* child : node->GetChildren()) pending.push_back(child);
  }
  return nodes;
}

TEST_F(TableView, ATakeOffOpensItsTableOnceUnderQuantities) {
  VelaMVDoc* doc = App().OnFileOpen(TakeOffFixture());
  ASSERT_NE(doc, nullptr);
  TakeOffDoor();
  MFCTESTING::Pump(50);
  ASSERT_EQ(1u, Tables(doc).size());
  VelaMVViewGrid2* table = Tables(doc).front();
  EXPECT_EQ(CString(L"Door"), table->GetTableName());
  const std::vector<std::vector<CString>> text = table->GetTableText();
  ASSERT_EQ(4u, text.size());
  EXPECT_EQ((std::vector<CString>{L"Storey", L"Name", L"Width", L"Height", L"Description", L"#id"}), text[0]);
  EXPECT_EQ(CString(L"#160"), text[1][5]);
  EXPECT_EQ(CString(L"#176"), text[2][5]);  // equal names in the model's order
  EXPECT_EQ(CString(L"#172"), text[3][5]);
  EXPECT_EQ(CString(L"EG"), text[1][0]);
  const std::vector<UTIL::TreeNode*> nodes = QuantityNodes(doc);
  ASSERT_EQ(1u, nodes.size());
  EXPECT_EQ(CString(L"Door"), nodes.front()->m_name);

  // A second run, also after a model change, only brings the same table forward.
  for (const auto& [sdai, instance] : GetSTPHelper()->GetDataInstMgr()->GetInstances()) {
    if (instance && instance->GetId() == 160) instance->SetStr(L"Name", L"Renamed");
  }
  TakeOffDoor();
  MFCTESTING::Pump(50);
  EXPECT_EQ(1u, Tables(doc).size());
  EXPECT_EQ(table->GetTableText(), text);
  EXPECT_EQ(1u, QuantityNodes(doc).size());

  // A picked row selects its instance; a row without one clears the properties.
  table->SelectRow(0);
  ASSERT_NE(nullptr, App().GetMainFrame()->GetShownInstance());
  EXPECT_EQ(160, App().GetMainFrame()->GetShownInstance()->GetId());
  table->SelectRow(99);
  EXPECT_EQ(nullptr, App().GetMainFrame()->GetShownInstance());

  // The node goes with the view.
  table->GetFrame()->Close(true);
  EXPECT_TRUE(MFCTESTING::PumpUntil([&] { return Tables(doc).empty(); }));
  EXPECT_TRUE(QuantityNodes(doc).empty());
}

TEST_F(TableView, CellsShowAsTextsAndAnEmptyTableHasItsCaptionsOnly) {
  VelaMVDoc* doc = App().OnFileOpen(TakeOffFixture());
  ASSERT_NE(doc, nullptr);
  std::vector<GridRec*> rows;
  rows.push_back(
      new GridRec({new PSET::PropertyStr(nullptr, L"", L"b"), new PSET::PropertyReal(nullptr, L"", 1.5),
                   new PSET::PropertyBool(nullptr, L"", true), nullptr, new PSET::PropertyInt(nullptr, L"", 4)},
                  0));
  const GridData data(std::move(rows), {});
  AddGrid(2, L"Cells", {{L"A", 80}, {L"B", -1}, {L"C", 60}, {L"D", 60}}, &data);
  AddGrid(0, L"Empty", {{L"Only", 50}}, nullptr);
  MFCTESTING::Pump(50);
  std::map<CString, VelaMVViewGrid2*> byName;
  for (VelaMVViewGrid2* t : Tables(doc)) byName[t->GetTableName()] = t;
  ASSERT_EQ(2u, byName.size());
  // The row's surplus cell is left out; a null cell is empty.
  EXPECT_EQ((std::vector<std::vector<CString>>{{L"A", L"B", L"C", L"D"}, {L"b", L"1.500000", L"TRUE", L""}}),
            byName[L"Cells"]->GetTableText());
  EXPECT_EQ((std::vector<std::vector<CString>>{{L"Only"}}), byName[L"Empty"]->GetTableText());
  EXPECT_THROW(AddGrid(2, L"Cells", {{L"A", 80}}, nullptr), EXCEPTION::ExceptionAssert);  // "!view_grid"
  EXPECT_THROW(AddGrid(5, L"Other", {{L"A", 80}}, nullptr), EXCEPTION::ExceptionAssert);  // "FALSE"
}

// Every take-off of the sample house of the shared models: the eight tables under Quantities, the walls with the
// mesher's measures (the outer walls' volumes less their openings), and the picture of the "Wall" table. The whole
// house is meshed: under the address sanitizer, where OpenCASCADE's triangulator maps memory for every face, that
// takes over eight minutes, so the suite carries the CTest label "release" and scripts/test runs it in its Release
// leg, where it takes seconds.
using TakeOffOfAWholeHouse = AppWindowTest;

TEST_F(TakeOffOfAWholeHouse, EveryTakeOffAndThePictureOfItsWallTable) {
  const std::filesystem::path house = SharedData() / "ifc" / "AC20-FZK-Haus.ifc";
  KESTREL_REQUIRE(std::filesystem::exists(house), "the shared model " + house.string());
  VelaMVDoc* doc = App().OnFileOpen(PLATFORM::FromNativePath(house.string()));
  ASSERT_NE(doc, nullptr);
  TakeOffDoor();
  TakeOffWindow();
  for (const CString& type : TakeOffElementTypes()) TakeOffElementType(type);
  TakeOffSpace();
  MFCTESTING::Pump(50);
  std::vector<CString> names;
  for (const UTIL::TreeNode* node : QuantityNodes(doc)) names.push_back(node->m_name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ((std::vector<CString>{L"Beam", L"Column", L"Door", L"Footing", L"Slab", L"Space", L"Wall", L"Window"}),
            names);

  VelaMVViewGrid2* walls = nullptr;
  for (VelaMVViewGrid2* table : Tables(doc)) {
    if (table->GetTableName() == L"Wall") walls = table;
  }
  ASSERT_NE(nullptr, walls);
  const std::vector<std::vector<CString>> text = walls->GetTableText();
  ASSERT_EQ(14u, text.size());  // the captions and 13 walls
  // Storey, name, then height, profile area and volume as the model's own quantities give them (the volume is
  // the body less its openings).
  const std::vector<CString> outer = {L"Erdgeschoss", L"Wand-Ext-ERDG-1", L"2.700000", L"2.910000", L"5.807970", L"",
                                      L"#21966"};
  EXPECT_NE(text.end(), std::find(text.begin(), text.end(), outer));
  // An upper wall clipped under the roof: the height and profile of the extrusion the clippings cut, the volume of
  // the clipped body less its openings.
  const std::vector<CString> upper = {L"Dachgeschoss", L"Wand-Ext-OG-1", L"3.500000", L"2.910000", L"5.544406", L"",
                                      L"#60012"};
  EXPECT_NE(text.end(), std::find(text.begin(), text.end(), upper));

  walls->GetFrame()->Raise();
  MFCTESTING::Pump(200);
  const wxImage picture = MFCTESTING::CaptureWindow(walls->GetGrid());
  ASSERT_TRUE(picture.IsOk());
  EXPECT_TRUE(MFCTESTING::MatchesScreenshot(
      picture, (std::filesystem::path(KESTREL_TEST_DATA_DIR) / "screens" / "ac20_wall_table.png").string()));
}

}  // namespace
}  // namespace SHELLTEST
