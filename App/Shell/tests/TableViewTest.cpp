// Table views in the running application: a take-off table opened over a model under the Quantities group, its
// texts as the grid shows them, a second run that only brings the table forward, a picked row that selects its
// instance, and the node that leaves the tree with the view; the rows' selection cases; tables as view state
// (no undo unit, no modified flag); the printout of a long table; every take-off of a real house with the
// picture of its "Wall" table.
//
// The expected picture is made again with
//   KESTREL_UPDATE_SCREENSHOTS=1 build/test/App/Shell/AppShellTests --gtest_filter='TableView.*'
// and, for the house's picture, in the Release build (the sanitizer build takes minutes to mesh the house)
//   KESTREL_UPDATE_SCREENSHOTS=1 build/release/App/Shell/AppShellTests --gtest_filter='TakeOffOfAWholeHouse.*'
// (run from any folder, under scripts/test's environment and display; look at the picture before committing it).
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/grid.h>
#include <wx/html/htmprint.h>
#include <wx/notebook.h>

#include <algorithm>
#include <ctime>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "App/DlgFindGroup.h"
#include "App/TakeOff.h"
#include "App/TreeNodeView.h"
#include "App/TreeNodeViewGroup.h"
#include "App/VelaApp.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaCommandViewSearch.h"
#include "App/VelaDbDatabaseA.h"
#include "App/VelaDbDocument.h"
#include "App/VelaGridAccess.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaMVDoc.h"
#include "App/VelaMVMainFrm.h"
#include "App/VelaMVView3D.h"
#include "App/VelaMVViewGrid2.h"
#include "App/VelaModelChange.h"
#include "App/VelaViewAccess.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Util/DocUndoMgr.h"
#include "LibComServer/CoRheaApplication.h"
#include "LibComServer/CoRheaDocument.h"
#include "LibComServer/Collection.h"
#include "LibComServer/ComRegistry.h"
#include "LibDlg/DlgCommon.h"
#include "LibGlobal/SysValHelper.h"
#include "LibMfc/Testing/UiTesting.h"
#include "LibMfc/WxText.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/Prompt.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"
#include "LibUnitTest/Prerequisite.h"
#include "LibUnitTest/TempXdg.h"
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

// The table nodes under the document's view group of that kind.
template <class Group>
std::vector<UTIL::TreeNode*> TableNodes(VelaMVDoc* doc) {
  std::vector<UTIL::TreeNode*> nodes;
  std::vector<UTIL::TreeNode*> pending{doc->m_velaDocument->GetDatabase()->GetRootNode()};
  while (!pending.empty()) {
    UTIL::TreeNode* node = pending.back();
    pending.pop_back();
    if (dynamic_cast<Group*>(node)) {
      for (UTIL::TreeNode* child : node->GetChildren()) {
        if (dynamic_cast<TreeNodeViewSpread*>(child) && !child->IsDeleted()) nodes.push_back(child);
      }
    }
    for (UTIL::TreeNode* child : node->GetChildren()) pending.push_back(child);
  }
  return nodes;
}

std::vector<UTIL::TreeNode*> QuantityNodes(VelaMVDoc* doc) { return TableNodes<TreeNodeViewGroupQuantity>(doc); }

// The automation objects of the program for the life of the scope, as the program serves them: the class
// objects published, every document and model view made with its object, "UseAsComExeServer" on; all as it was at
// the end.
class AutomationObjects {
 public:
  explicit AutomationObjects(LibComServer::ComRheaApplication* application)
      : m_serving(GLOBAL::SysValHelper::GetBool(L"UseAsComExeServer")),
        m_factory(LibComServer::GetComObjectFactory()),
        m_application(LibComServer::GetComApplication()) {
    GLOBAL::SysValHelper::SetBool(L"UseAsComExeServer", true);
    LibComServer::SetComApplication(application);
    LibComServer::InstallComClassMakers();
    LibComServer::CoEXEInitialize();
    LibComServer::SetComObjectFactory(&LibComServer::MakeComObject);
  }
  ~AutomationObjects() {
    LibComServer::SetComObjectFactory(m_factory);
    LibComServer::CoEXEUninitialize();
    LibComServer::SetComApplication(m_application);
    GLOBAL::SysValHelper::SetBool(L"UseAsComExeServer", m_serving);
  }
  AutomationObjects(const AutomationObjects&) = delete;
  AutomationObjects& operator=(const AutomationObjects&) = delete;

 private:
  bool m_serving;
  LibComServer::ComObjectFactory m_factory;
  LibComServer::ComRheaApplication* m_application;
};

// The table's grid brought forward and compared with the expected picture.
void ExpectTablePicture(VelaMVViewGrid2* table, const char* png) {
  table->GetFrame()->Raise();
  MFCTESTING::Pump(200);
  const wxImage picture = MFCTESTING::CaptureWindow(table->GetGrid());
  ASSERT_TRUE(picture.IsOk());
  EXPECT_TRUE(MFCTESTING::MatchesScreenshot(picture,
                                            (std::filesystem::path(KESTREL_TEST_DATA_DIR) / "screens" / png).string()));
}

// Serves the program's automation objects for a while: a process of its own, so that nothing it set lingers for
// the table tests after it.
class TableViewAutomation : public AppWindowTest {
 protected:
  // The take-off fixture open with its "Door" table, the active view, and the document's automation object.
  void OpenWithDoorTable() {
    doc = App().OnFileOpen(TakeOffFixture());
    ASSERT_NE(doc, nullptr);
    TakeOffDoor();
    MFCTESTING::Pump(50);
    ASSERT_EQ(1u, Tables(doc).size());
    ASSERT_EQ(GetVelaAppContext()->GetActiveMVView(), Tables(doc).front());
    document = dynamic_cast<LibComServer::RheaDocument*>(App().ComGetActiveDocument());
    ASSERT_NE(nullptr, document);
  }

  VelaMVDoc* doc = nullptr;
  LibComServer::RheaDocument* document = nullptr;
};

// A document's automation views are its model views: a table view open beside its 3D view, and the active one,
// is neither counted nor handed out.
TEST_F(TableViewAutomation, AutomationViewsOfADocumentAreItsModelViewsAlone) {
  AutomationObjects serving(&App());
  ASSERT_NO_FATAL_FAILURE(OpenWithDoorTable());
  auto* view3d = dynamic_cast<LibComServer::ComRheaView*>(View3DOf(doc));
  ASSERT_NE(nullptr, view3d);

  LibComServer::IRheaViews* views = nullptr;
  ASSERT_EQ(S_OK, document->get_Views(&views));
  LONG count = -1;
  EXPECT_EQ(S_OK, views->get_Count(&count));
  EXPECT_EQ(1, count);
  VARIANT index;
  index.vt = VT_I4;
  index.lVal = 1;
  LibComServer::IRheaView* view = nullptr;
  ASSERT_EQ(S_OK, views->Item(index, &view));
  EXPECT_EQ(view3d->ComGetComView(), dynamic_cast<LibComServer::ComObjectA*>(view));
  view->Release();
  index.lVal = 2;
  EXPECT_EQ(E_INVALIDARG, views->Item(index, &view));
  // The enumerator reaches what Count and Item do.
  IUnknown* unknown = nullptr;
  ASSERT_EQ(S_OK, views->get__NewEnum(&unknown));
  void* asked = nullptr;
  ASSERT_EQ(S_OK, unknown->QueryInterface(LibComServer::IID_IEnumVARIANT, &asked));
  unknown->Release();
  auto* enumerator = static_cast<LibComServer::IEnumVARIANT*>(asked);
  VARIANT items[3];
  ULONG fetched = 0;
  EXPECT_EQ(S_FALSE, enumerator->Next(3, items, &fetched));
  ASSERT_EQ(1u, fetched);
  EXPECT_EQ(view3d->ComGetComView(), dynamic_cast<LibComServer::ComObjectA*>(items[0].pdispVal));
  VariantClear(&items[0]);
  enumerator->Release();

  EXPECT_TRUE(App().ComCloseDocument(document));
  MFCTESTING::Pump(50);
  EXPECT_TRUE(ModelDocs().empty());
}

// A command sent to a document runs against the document's active view as it stands: the export of the active
// quantity table writes that table (the call used to bring the 3D view forward first, and the export refused).
TEST_F(TableViewAutomation, ACommandSentToADocumentRunsAgainstItsActiveTable) {
  AutomationObjects serving(&App());
  ASSERT_NO_FATAL_FAILURE(OpenWithDoorTable());

  const std::filesystem::path out = std::filesystem::temp_directory_path() / "kestrel-sent-export.csv";
  std::filesystem::remove(out);
  PLATFORM::ScriptedPrompt prompt;
  prompt.AnswerFileName(PLATFORM::FromNativePath(out.string()));
  prompt.Answer(IDOK);
  BSTR command = SysAllocString(L"_CmdExportAsCSV");
  EXPECT_EQ(S_OK, document->SendCommand(command));
  SysFreeString(command);
  EXPECT_EQ(GetVelaAppContext()->GetActiveMVView(), Tables(doc).front());
  ASSERT_TRUE(std::filesystem::exists(out));
  std::ifstream written(out);
  const std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
  EXPECT_NE(std::string::npos, text.find("#160")) << text;
  std::filesystem::remove(out);

  EXPECT_TRUE(App().ComCloseDocument(document));
  MFCTESTING::Pump(50);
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

  // A second run, also after a model change, only brings the same table forward, whose texts are the model's as it
  // is now.
  for (const auto& [sdai, instance] : GetSTPHelper()->GetDataInstMgr()->GetInstances()) {
    if (instance && instance->GetId() == 160) instance->SetStr(L"Name", L"Renamed");
  }
  TakeOffDoor();
  MFCTESTING::Pump(50);
  EXPECT_EQ(1u, Tables(doc).size());
  std::vector<std::vector<CString>> renamed = text;
  renamed[1][1] = L"Renamed";
  EXPECT_EQ(table->GetTableText(), renamed);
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

// A table follows the model: a row whose element a delete takes away leaves the grid, the texts and the CSV export
// (which says "Saved as" for the rows it wrote), an undo brings it back in its place and a redo takes it away again;
// on every road that deletes (the delete command, the automation's deletion as a write of the model, an undo of the
// element's creation) and for a search table as for a quantity table. A row of no element stays.
TEST_F(TableView, ATableFollowsTheModelsDeletesUndosAndRedosAndExportsOnlyItsElements) {
  const LIBUNITTEST::TempXdg folders("table-follows");
  VelaMVDoc* doc = App().OnFileOpen(TakeOffFixture());
  ASSERT_NE(doc, nullptr);
  TakeOffDoor();
  std::vector<GridRec*> rows;
  for (const std::int64_t key : {std::int64_t{172}, std::int64_t{0}})
    rows.push_back(new GridRec({new PSET::PropertyInt(nullptr, L"", static_cast<std::int32_t>(key))}, key));
  const GridData data(std::move(rows), {});
  AddGrid(0, L"Search#9", {{L"Id", 60}}, &data);
  MFCTESTING::Pump(50);
  std::map<CString, VelaMVViewGrid2*> tables;
  for (VelaMVViewGrid2* table : Tables(doc)) tables[table->GetTableName()] = table;
  ASSERT_EQ(2u, tables.size());
  VelaMVViewGrid2* doors = tables[L"Door"];
  VelaMVViewGrid2* search = tables[L"Search#9"];
  ASSERT_TRUE(doors && search);
  // The last column of each row of the grid, and of the texts the export writes.
  const auto shownIds = [](VelaMVViewGrid2* table) {
    std::vector<std::string> ids;
    for (int row = 0; row < table->GetGrid()->GetNumberRows(); ++row)
      ids.push_back(table->GetGrid()->GetCellValue(row, table->GetGrid()->GetNumberCols() - 1).ToStdString());
    return ids;
  };
  const auto textIds = [](VelaMVViewGrid2* table) {
    std::vector<std::string> ids;
    const std::vector<std::vector<CString>> text = table->GetTableText();
    for (std::size_t row = 1; row < text.size(); ++row) ids.push_back(PLATFORM::WideToUtf8(text[row].back().View()));
    return ids;
  };
  const auto exported = [&](const wchar_t* title) {
    const std::filesystem::path out = folders.Dir() / "table.csv";
    std::filesystem::remove(out);
    PLATFORM::ScriptedPrompt prompt;
    prompt.AnswerFileName(PLATFORM::FromNativePath(out.string()));
    prompt.Answer(IDOK);
    PSET::PropertyStr name(nullptr, L"", title);
    std::vector<PSET::Property*> params{&name};
    App().GetMainFrame()->RunCommand(L"_CmdExportAsCSV", params);
    std::ifstream written(out);
    return std::string((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
  };
  const std::vector<std::string> all = {"#160", "#176", "#172"};
  const std::vector<std::string> without = {"#160", "#176"};
  ASSERT_EQ(shownIds(doors), all);
  STPIF::STPHelper* model = GetSTPHelper();
  const struct {
    const char* road;
    std::function<void()> remove;
  } roads[] = {
      {"the delete command",
       [&] {
         PSET::PropertyInt id(nullptr, L"", 172);
         std::vector<PSET::Property*> params{&id};
         App().GetMainFrame()->RunCommand(L"_CmdDelete", params);
       }},
      {"a write of the model as the automation makes it",
       [&] {
         WriteModelForAutomation(*model, [&] {
           STPIF::Instance* door = model->FindInstanceById(172);
           door->Delete();
           return std::vector<STPIF::Instance*>{door};
         });
       }},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.road);
    App().GetMainFrame()->RunCommand(L"_CmdUndoMark");
    road.remove();
    MFCTESTING::Pump(50);
    ASSERT_TRUE(model->FindInstanceById(172)->IsDeleted());
    EXPECT_EQ(shownIds(doors), without);
    EXPECT_EQ(textIds(doors), without);
    EXPECT_EQ(shownIds(search), std::vector<std::string>{"0"}) << "the row of no element stays";
    const std::string csv = exported(L"Door");
    EXPECT_NE(csv.find("#176"), std::string::npos) << csv;
    EXPECT_EQ(csv.find("#172"), std::string::npos) << csv;
    EXPECT_EQ(exported(L"Search#9").find("172"), std::string::npos);
    App().GetMainFrame()->RunCommand(L"_CmdUndo");
    MFCTESTING::Pump(50);
    ASSERT_FALSE(model->FindInstanceById(172)->IsDeleted());
    EXPECT_EQ(shownIds(doors), all) << "back in its place";
    EXPECT_EQ(shownIds(search), (std::vector<std::string>{"172", "0"}));
    EXPECT_NE(exported(L"Door").find("#172"), std::string::npos);
    App().GetMainFrame()->RunCommand(L"_CmdRedo");
    MFCTESTING::Pump(50);
    EXPECT_EQ(shownIds(doors), without);
    EXPECT_EQ(textIds(search), std::vector<std::string>{"0"});
    App().GetMainFrame()->RunCommand(L"_CmdUndo");
    MFCTESTING::Pump(50);
    EXPECT_EQ(shownIds(doors), all);
  }
  // A picked row selects the element the grid shows in that row.
  App().GetMainFrame()->RunCommand(L"_CmdUndoMark");
  PSET::PropertyInt first(nullptr, L"", 160);
  std::vector<PSET::Property*> params{&first};
  App().GetMainFrame()->RunCommand(L"_CmdDelete", params);
  MFCTESTING::Pump(50);
  doors->SelectRow(0);
  ASSERT_NE(nullptr, App().GetMainFrame()->GetShownInstance());
  EXPECT_EQ(176, App().GetMainFrame()->GetShownInstance()->GetId());
}

// A table made while an element was deleted holds the element once an undo brings it back, and leaves it out again
// after the redo, in its grid and in the texts it exports, in both directions as often as they come: a take-off and
// a property search, each worked out again over its model when the model gains instances.
TEST_F(TableView, ATableMadeWhileAnElementWasDeletedHoldsItOnceItIsBack) {
  const struct {
    const char* what;
    CString file;
    std::int64_t element;
    std::function<void()> open;
    const wchar_t* table;
  } cases[] = {
      {"the door take-off", TakeOffFixture(), 172, [] { TakeOffDoor(); }, L"Door"},
      {"a search of the wall's property set",
       PLATFORM::FromNativePath((std::filesystem::path(KESTREL_TEST_DATA_DIR) / "house_psets.ifc").string()), 70,
       [] {
         SearchCriteria criteria;
         criteria.m_psetName = L"Pset_WallCommon";
         criteria.m_title = L"Search#77";
         _CmdSearchByProperty(criteria);
       },
       L"Search#77"},
      // The house's wall #60012 and its thermal transmittance, found with a regular expression.
      {"a search of the house's thermal transmittances",
       PLATFORM::FromNativePath((SharedData() / "ifc" / "AC20-FZK-Haus.ifc").string()), 60012,
       [] {
         SearchCriteria criteria;
         criteria.m_psetName = L"Pset_WallCommon";
         criteria.m_propName = L"ThermalTransmittance";
         criteria.m_propValue = L".*";
         criteria.m_regularExpression = true;
         criteria.m_title = L"Search#78";
         _CmdSearchByProperty(criteria);
       },
       L"Search#78"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.element == 60012) {
      KESTREL_REQUIRE(std::filesystem::exists(PLATFORM::ToNativePath(c.file)), "the shared model AC20-FZK-Haus.ifc");
    }
    VelaMVDoc* doc = App().OnFileOpen(c.file);
    ASSERT_NE(doc, nullptr);
    STPIF::STPHelper* model = GetSTPHelper();
    CString id;
    id.Format(L"#%lld", static_cast<long long>(c.element));
    App().GetMainFrame()->RunCommand(L"_CmdUndoMark");
    PSET::PropertyInt deleted(nullptr, L"", static_cast<std::int32_t>(c.element));
    std::vector<PSET::Property*> params{&deleted};
    App().GetMainFrame()->RunCommand(L"_CmdDelete", params);
    MFCTESTING::Pump(50);
    ASSERT_TRUE(model->FindInstanceById(c.element)->IsDeleted());
    c.open();
    MFCTESTING::Pump(50);
    VelaMVViewGrid2* table = nullptr;
    for (VelaMVViewGrid2* made : Tables(doc)) {
      if (made->GetTableName() == c.table) table = made;
    }
    ASSERT_NE(table, nullptr);
    // How many rows name the element: in the grid (any cell) and in the exported texts.
    const auto shown = [&] {
      int rows = 0;
      for (int row = 0; row < table->GetGrid()->GetNumberRows(); ++row) {
        for (int col = 0; col < table->GetGrid()->GetNumberCols(); ++col) {
          if (MFC::FromWx(table->GetGrid()->GetCellValue(row, col)) == id) {
            ++rows;
            break;
          }
        }
      }
      return rows;
    };
    const auto exported = [&] {
      int rows = 0;
      for (const std::vector<CString>& row : table->GetTableText()) {
        if (std::find(row.begin(), row.end(), id) != row.end()) ++rows;
      }
      return rows;
    };
    const int before = table->GetGrid()->GetNumberRows();
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(exported(), 0);
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      App().GetMainFrame()->RunCommand(L"_CmdUndo");
      MFCTESTING::Pump(50);
      ASSERT_FALSE(model->FindInstanceById(c.element)->IsDeleted());
      EXPECT_GE(exported(), 1) << "back in the exported texts";
      EXPECT_EQ(shown(), exported()) << "and in the grid";
      EXPECT_EQ(table->GetGrid()->GetNumberRows(), before + shown());
      App().GetMainFrame()->RunCommand(L"_CmdRedo");
      MFCTESTING::Pump(50);
      ASSERT_TRUE(model->FindInstanceById(c.element)->IsDeleted());
      EXPECT_EQ(exported(), 0);
      EXPECT_EQ(shown(), 0);
      EXPECT_EQ(table->GetGrid()->GetNumberRows(), before);
    }
    PLATFORM::ScriptedPrompt discard;
    discard.Answer(IDNO);
    doc->GetView3D()->GetFrame()->Close();
    MFCTESTING::Pump(50);
  }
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

// The rows of a table select as the grid leaves them: one row selects its instance (added to what is selected),
// several rows, a key of 0 and the key of an instance deleted since the grid was filled select nothing and clear the
// properties (the rows of a key that names no instance, or a deleted one, are not shown); texts of the kinds and a
// negative width keeping the grid's default.
TEST_F(TableView, ARowSelectsItsInstanceAndAnythingElseClearsTheProperties) {
  VelaMVDoc* doc = App().OnFileOpen(TakeOffFixture());
  ASSERT_NE(doc, nullptr);
  STPIF::STPHelper* stp = GetSTPHelper();
  STPIF::Instance* deleted = stp->FindInstanceById(176);
  ASSERT_NE(nullptr, deleted);
  stp->DeleteInstances({deleted});
  std::tm day{};
  day.tm_year = 2024 - 1900;
  day.tm_mon = 10;
  day.tm_mday = 3;
  day.tm_hour = 12;
  const auto noon = static_cast<std::int64_t>(std::mktime(&day));
  const auto row = [&](std::int64_t key) {
    return new GridRec({new PSET::PropertyReal(nullptr, L"", 1.5), new PSET::PropertyBool(nullptr, L"", true),
                        new PSET::PropertyDateTime(nullptr, L"", noon), new PSET::PropertyInt(nullptr, L"", -4)},
                       key);
  };
  const GridData data({row(160), row(0), row(99999), row(176), row(172)}, {});
  AddGrid(2, L"Keys", {{L"Real", 90}, {L"Bool", -1}, {L"Date", 70}, {L"Int", -1}}, &data);
  MFCTESTING::Pump(50);
  ASSERT_EQ(1u, Tables(doc).size());
  VelaMVViewGrid2* table = Tables(doc).front();
  wxGrid* grid = table->GetGrid();
  ASSERT_NE(nullptr, grid);
  // m rows and n columns: m + 1 lists of n texts, the captions first. The rows of a key that names no instance
  // and of the deleted instance are no rows of the model: the grid and the texts leave them out.
  const std::vector<std::vector<CString>> text = table->GetTableText();
  ASSERT_EQ(4u, text.size());
  for (const std::vector<CString>& texts : text) EXPECT_EQ(4u, texts.size());
  EXPECT_EQ((std::vector<CString>{L"1.500000", L"TRUE", L"2024/11/3", L"-4"}), text[1]);
  EXPECT_EQ(90, grid->GetColSize(0));
  EXPECT_EQ(grid->GetDefaultColSize(), grid->GetColSize(1));
  ASSERT_EQ(3, grid->GetNumberRows());
  EXPECT_EQ(CString(L"3"), MFC::FromWx(grid->GetRowLabelValue(2)));

  VelaMVMainFrm* frame = App().GetMainFrame();
  const auto shown = [&]() -> std::int64_t {
    const STPIF::Instance* instance = frame->GetShownInstance();
    return instance ? instance->GetId() : -1;
  };
  struct Case {
    const char* what;
    std::vector<int> rows;  // selected in the grid
    std::int64_t shown;     // -1: the properties are cleared
  } cases[] = {
      {"one row", {0}, 160},        {"key 0", {1}, -1},  {"another row", {2}, 172},
      {"several rows", {0, 2}, -1}, {"nothing", {}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    grid->ClearSelection();
    for (int r : c.rows) grid->SelectRow(r, true);
    table->OnGridSelection();
    EXPECT_EQ(c.shown, shown());
  }
  // A row whose instance was deleted since the grid was last filled selects nothing.
  stp->DeleteInstances({stp->FindInstanceById(172)});
  ASSERT_EQ(3, grid->GetNumberRows());
  grid->ClearSelection();
  grid->SelectRow(2, true);
  table->OnGridSelection();
  EXPECT_EQ(-1, shown());
}

// A table is view state: opening and closing one leaves the undo list as it was, and a take-off of an unmodified
// model leaves it unmodified, so that closing the model asks nothing.
TEST_F(TableView, ATableTouchesNeitherTheUndoListNorTheModifiedFlag) {
  VelaMVDoc* doc = App().OnFileOpen(TakeOffFixture());
  ASSERT_NE(doc, nullptr);
  MFCTESTING::Pump(50);
  ASSERT_FALSE(doc->IsModified());
  const std::vector<UTIL::UndoUnit*> units = doc->GetUndoMgr()->GetUnits();
  const int current = doc->GetUndoMgr()->GetCurrent();
  TakeOffDoor();
  AddGrid(0, L"Search#0", {{L"A", 40}}, nullptr);
  MFCTESTING::Pump(50);
  EXPECT_EQ(2u, Tables(doc).size());
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(units, doc->GetUndoMgr()->GetUnits());
  EXPECT_EQ(current, doc->GetUndoMgr()->GetCurrent());
  for (VelaMVViewGrid2* table : Tables(doc)) table->GetFrame()->Close(true);
  EXPECT_TRUE(MFCTESTING::PumpUntil([&] { return Tables(doc).empty(); }));
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(units, doc->GetUndoMgr()->GetUnits());
  EXPECT_TRUE(QuantityNodes(doc).empty());
}

// The printout of a long table: its HTML holds the captions once as the header and every row once, escaped,
// and it runs over several pages.
TEST_F(TableView, APrintoutHoldsEveryRowOnceOverItsPages) {
  VelaMVDoc* doc = App().OnFileOpen(TakeOffFixture());
  ASSERT_NE(doc, nullptr);
  std::vector<GridRec*> rows;
  for (int i = 0; i < 150; ++i) {
    CString name;
    name.Format(L"row<%03d>&", i);
    rows.push_back(new GridRec({new PSET::PropertyStr(nullptr, L"", name)}, 0));
  }
  const GridData data(std::move(rows), {});
  AddGrid(2, L"Long", {{L"Name", 120}}, &data);
  MFCTESTING::Pump(50);
  ASSERT_EQ(1u, Tables(doc).size());
  VelaMVViewGrid2* table = Tables(doc).front();
  const std::wstring html = VelaMVViewGrid2::TableAsHtml(L"Long", table->GetTableText()).Str();
  const auto count = [&](const std::wstring& what) {
    std::size_t n = 0;
    for (std::size_t at = html.find(what); at != std::wstring::npos; at = html.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(1u, count(L"<th>Name</th>"));
  EXPECT_EQ(150u, count(L"<tr><td>"));
  for (int i = 0; i < 150; ++i) {
    wchar_t cell[40];
    std::swprintf(cell, 40, L"<td>row&lt;%03d&gt;&amp;</td>", i);
    EXPECT_EQ(1u, count(cell)) << i;
  }

  std::unique_ptr<wxPrintout> printout(table->OnCreatePrintout());
  ASSERT_NE(nullptr, printout);
  EXPECT_EQ(wxString("Long"), printout->GetTitle());
  wxBitmap page(794, 1123);
  wxMemoryDC dc(page);
  printout->SetDC(&dc);
  printout->SetPPIScreen(96, 96);
  printout->SetPPIPrinter(96, 96);
  printout->SetPageSizePixels(794, 1123);
  printout->SetPageSizeMM(210, 297);
  printout->SetPaperRectPixels(wxRect(0, 0, 794, 1123));
  printout->OnPreparePrinting();
  int minPage = 0, maxPage = 0, from = 0, to = 0;
  printout->GetPageInfo(&minPage, &maxPage, &from, &to);
  EXPECT_EQ(1, minPage);
  EXPECT_GT(maxPage, 1) << "150 rows run over several pages";
  for (int number = minPage; number <= maxPage; ++number) EXPECT_TRUE(printout->HasPage(number));
  EXPECT_FALSE(printout->HasPage(maxPage + 1));
}

// The search command on duplex.ifc, its dialog answered as a user would: a property search opens its table
// under Searches with the hits (shown in the picture), a hyperlink search opens an empty one, Cancel none; a row
// of the table selects its element.
TEST_F(TableView, TheSearchCommandOpensItsTablesUnderSearches) {
  const LIBUNITTEST::TempXdg folders("search-command");
  const std::filesystem::path duplex = SharedData() / "ifc" / "duplex.ifc";
  KESTREL_REQUIRE(std::filesystem::exists(duplex), "the shared model " + duplex.string());
  VelaMVDoc* doc = App().OnFileOpen(PLATFORM::FromNativePath(duplex.string()));
  ASSERT_NE(doc, nullptr);
  MFCTESTING::Pump(50);
  const auto searchTables = [&] {
    std::map<CString, VelaMVViewGrid2*> tables;
    for (VelaMVViewGrid2* table : Tables(doc)) tables[table->GetTableName()] = table;
    return tables;
  };
  const auto nodeNames = [&] {
    std::vector<CString> names;
    for (const UTIL::TreeNode* node : TableNodes<TreeNodeViewGroupSearch>(doc)) names.push_back(node->m_name);
    std::sort(names.begin(), names.end());
    return names;
  };
  const auto type = [](wxWindow* dialog, int id, const wchar_t* text) {
    auto* combo = dynamic_cast<wxComboBox*>(dialog->FindWindow(id));
    combo->ChangeValue(text);
    wxCommandEvent edit(wxEVT_TEXT, id);
    edit.SetEventObject(combo);
    combo->GetEventHandler()->ProcessEvent(edit);
  };
  const auto untick = [](wxWindow* dialog, int id) {
    auto* box = dynamic_cast<wxCheckBox*>(dialog->FindWindow(id));
    box->SetValue(false);
    wxCommandEvent click(wxEVT_CHECKBOX, id);
    click.SetEventObject(box);
    box->GetEventHandler()->ProcessEvent(click);
  };

  {
    // The property names that end in "Offset", in any case, as a regular expression.
    DLG::ModalAnswerScope answer([&](DLG::DlgCommon& dialog) {
      untick(&dialog, DlgFindByProperty::kIdChPSetName);
      untick(&dialog, DlgFindByProperty::kIdChPValue);
      type(&dialog, DlgFindByProperty::kIdPName, L"offset$");
      return dialog.PressButton(DlgFindGroup::kIdOk);
    });
    App().GetMainFrame()->RunCommand(L"_CmdViewSearch");
  }
  MFCTESTING::Pump(50);
  std::map<CString, VelaMVViewGrid2*> tables = searchTables();
  ASSERT_EQ(1u, tables.size());
  VelaMVViewGrid2* hits = tables.begin()->second;
  EXPECT_EQ(0, hits->GetTableName().Find(L"Search#"));
  const std::vector<std::vector<CString>> text = hits->GetTableText();
  ASSERT_GT(text.size(), 1u);
  EXPECT_EQ(CString(L"Related object type name"), text[0][0]);
  for (std::size_t row = 1; row < text.size(); ++row) {
    CString name = text[row][2];
    name.MakeLower();
    EXPECT_EQ(name.GetLength() - 6, name.Find(L"offset")) << PLATFORM::WideToUtf8(text[row][2].View());
  }
  EXPECT_EQ(std::vector<CString>{hits->GetTableName()}, nodeNames());

  // The first row selects its element.
  hits->SelectRow(0);
  const STPIF::Instance* shown = App().GetMainFrame()->GetShownInstance();
  ASSERT_NE(nullptr, shown);
  EXPECT_EQ(text[1][6], CString(L"#") + CString(std::to_wstring(shown->GetId()).c_str()));

  ExpectTablePicture(hits, "duplex_search_table.png");

  {
    DLG::ModalAnswerScope answer([&](DLG::DlgCommon& dialog) {
      dynamic_cast<wxNotebook*>(dialog.FindWindow(DlgFindGroup::kIdTab))->SetSelection(DlgFindGroup::kPageHyperLink);
      return dialog.PressButton(DlgFindGroup::kIdOk);
    });
    App().GetMainFrame()->RunCommand(L"_CmdViewSearch");
  }
  {
    DLG::ModalAnswerScope answer([&](DLG::DlgCommon& dialog) { return dialog.PressButton(wxID_CANCEL); });
    App().GetMainFrame()->RunCommand(L"_CmdViewSearch");
  }
  MFCTESTING::Pump(50);
  tables = searchTables();
  ASSERT_EQ(2u, tables.size());
  VelaMVViewGrid2* links = nullptr;
  for (const auto& [name, table] : tables) {
    if (name.Find(L"HyperLink#") == 0) links = table;
  }
  ASSERT_NE(nullptr, links);
  EXPECT_EQ(1u, links->GetTableText().size()) << "duplex.ifc has no hyperlinks: the captions only";
  EXPECT_EQ(2u, nodeNames().size());
  EXPECT_FALSE(doc->IsModified());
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

  ExpectTablePicture(walls, "ac20_wall_table.png");
}

}  // namespace
}  // namespace SHELLTEST
