// The take-off commands of the running application: _CmdViewQuantity typed with the chooser answered (each key's
// builder, "ALL" over tables already open, Cancel, an unknown key) and the batch _CmdSaveTakeOffAllAsUnitTest over
// a copy of the sample folder (the self-test root KESTREL_UNITTEST_ROOT, set before the application starts: the
// batch suites run each test in a process of its own): the tables of every document, the CSV files read back by
// Python's csv module, a second run of the day, an empty folder, a document that fails and a batch that cannot
// start, the message-box switch back on after each. The whole shared models run in the Release leg.
#include <wx/listbox.h>
#include <wx/stdpaths.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "App/DlgQuantity.h"
#include "App/TakeOff.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaCommandAnalysis.h"
#include "App/VelaCommandFactory.h"
#include "App/VelaCommandMgr.h"
#include "App/VelaGridAccess.h"
#include "App/VelaMVDoc.h"
#include "App/VelaMVMainFrm.h"
#include "App/VelaMVViewGrid2.h"
#include "Lib3d/Base/Exception.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "LibDlg/DlgCommon.h"
#include "LibMfc/Testing/UiTesting.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/TextConv.h"
#include "LibUnitTest/Prerequisite.h"
#include "ShellTestSupport.h"

namespace SHELLTEST {
namespace {

namespace fs = std::filesystem;

fs::path AnalysisData() {
  return (fs::path(KESTREL_TEST_DATA_DIR) / ".." / ".." / ".." / "Analysis" / "tests" / "data").lexically_normal();
}

std::map<CString, VelaMVViewGrid2*> TakeOffTables(VelaMVDoc* doc) {
  std::map<CString, VelaMVViewGrid2*> tables;
  for (wxView* view : doc->GetViewsVector()) {
    if (auto* grid = dynamic_cast<VelaMVViewGrid2*>(view)) tables[grid->GetTableName()] = grid;
  }
  return tables;
}

const std::vector<CString> kAllTables = {L"Beam", L"Column", L"Door", L"Footing", L"ReinforcingBar",
                                         L"Slab", L"Space",  L"Wall", L"Window"};

std::vector<CString> Names(const std::map<CString, VelaMVViewGrid2*>& tables) {
  std::vector<CString> names;
  for (const auto& [name, table] : tables) names.push_back(name);
  return names;
}

// Runs the command as a typed line does; the message of the error it ends with, empty when none.
CString RunTyped(VelaApp& app, const wchar_t* command) {
  CString error;
  try {
    app.GetMainFrame()->RunCommand(command);
  } catch (const GE3D::Exception& e) {
    error = e.GetMessage();
  }
  MFCTESTING::Pump(50);
  return error;
}

class TakeOffCommand : public AppWindowTest {
 protected:
  // _CmdViewQuantity with the chooser's row of the key chosen and OK pressed (or Cancel).
  CString RunQuantity(const CString& key, int answer = wxID_OK) {
    const DLG::ModalAnswerScope scope([&](DLG::DlgCommon& dialog) {
      auto* quantity = dynamic_cast<DlgQuantity*>(&dialog);
      EXPECT_NE(nullptr, quantity);
      if (!quantity) return dialog.PressButton(wxID_CANCEL);
      const auto& keys = DlgQuantityLogic::Keys();
      const auto at = std::find(keys.begin(), keys.end(), key);
      EXPECT_NE(keys.end(), at);
      quantity->GetList()->SetSelection(static_cast<int>(at - keys.begin()));
      return dialog.PressButton(answer);
    });
    return RunTyped(App(), L"_CmdViewQuantity");
  }
};

TEST_F(TakeOffCommand, EachKeyRunsItsBuilderAndAllBuildsTheRestLeavingTheModelUnmodified) {
  VelaMVDoc* doc = App().OnFileOpen(PLATFORM::FromNativePath((AnalysisData() / "takeoff.ifc").string()));
  ASSERT_NE(doc, nullptr);
  MFCTESTING::Pump(50);
  ASSERT_FALSE(doc->IsModified());

  // Cancel cancels the command, as the other dialogs' Cancel does.
  EXPECT_EQ(CString(L"*Cancel*"), RunQuantity(L"Column", wxID_CANCEL));
  EXPECT_TRUE(TakeOffTables(doc).empty());

  // The structural keys name the third column after what the sweep measures.
  const struct {
    const wchar_t* key;
    const wchar_t* third;
  } cases[] = {{L"Column", L"Height"}, {L"Slab", L"Thickness"}, {L"Beam", L"Length"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(CString(), RunQuantity(c.key));
    ASSERT_EQ(1u, TakeOffTables(doc).count(c.key));
    const std::vector<std::vector<CString>> text = TakeOffTables(doc)[c.key]->GetTableText();
    ASSERT_FALSE(text.empty());
    ASSERT_GE(text[0].size(), 3u);
    EXPECT_EQ(CString(c.third), text[0][2]);
  }
  EXPECT_EQ(CString(), RunQuantity(L"Door"));
  VelaMVViewGrid2* door = TakeOffTables(doc)[L"Door"];
  ASSERT_NE(nullptr, door);
  const std::vector<std::vector<CString>> doors = door->GetTableText();

  // "ALL" builds the other five and only brings the four open ones forward.
  EXPECT_EQ(CString(), RunQuantity(L"ALL"));
  EXPECT_EQ(kAllTables, Names(TakeOffTables(doc)));
  EXPECT_EQ(door, TakeOffTables(doc)[L"Door"]);
  EXPECT_EQ(doors, door->GetTableText());
  EXPECT_EQ(9u, doc->GetViewsVector().size() - 1);  // the 3D view and nine tables
  EXPECT_FALSE(doc->IsModified());

  // A key the chooser never answers is a failed assertion of the builder's choice.
  EXPECT_THROW(TakeOffByKey(L"all"), EXCEPTION::ExceptionAssert);
  EXPECT_THROW(TakeOffByKey(L""), EXCEPTION::ExceptionAssert);
}

TEST(TakeOffOutputFolder, IsTheDateAsEightDigitsAndTheVersionInParentheses) {
  EXPECT_EQ(CString(L"/s/TakeOff/20260105(1.2.3)/"), GetTakeOffOutputFolder(L"/s/TakeOff", 2026, 1, 5, L"1.2.3"));
  EXPECT_EQ(CString(L"/s/TakeOff/20261231()/"), GetTakeOffOutputFolder(L"/s/TakeOff", 2026, 12, 31, L""));
}

// The batch over a copy of the sample folder, whose models are the test's: the root of the self-test data is a
// private folder that holds only IFC/TestData/TakeOff, set before the application starts.
class TakeOffBatch : public AppWindowTest {
 protected:
  TakeOffBatch() {
    m_root = fs::temp_directory_path() / ("kestrel-takeoff-batch-" + std::to_string(::getpid()));
    fs::remove_all(m_root);
    fs::create_directories(Folder());
    PLATFORM::SetEnv(L"KESTREL_UNITTEST_ROOT", PLATFORM::FromNativePath(m_root.string()));
  }
  ~TakeOffBatch() override { fs::remove_all(m_root); }

  fs::path Folder() const { return m_root / "Projects" / "Data" / "IFC" / "TestData" / "TakeOff"; }
  void AddSample(const fs::path& from, const char* as = nullptr) {
    fs::copy_file(from, Folder() / (as ? fs::path(as) : from.filename()));
  }
  // The sample models the project commits for the batch.
  void AddProjectSamples() {
    const fs::path samples = (fs::path(KESTREL_TEST_DATA_DIR) / ".." / ".." / ".." / ".." / "data" / "UnitTest" /
                              "Projects" / "Data" / "IFC" / "TestData" / "TakeOff")
                                 .lexically_normal();
    ASSERT_TRUE(fs::is_directory(samples)) << samples;
    for (const fs::directory_entry& entry : fs::directory_iterator(samples)) AddSample(entry.path());
  }
  fs::path Output() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return fs::path(GetTakeOffOutputFolder(PLATFORM::FromNativePath(Folder().string()), local.tm_year + 1900,
                                           local.tm_mon + 1, local.tm_mday, App().GetProductVersion())
                        .Str());
  }
  std::vector<fs::path> CsvFiles() {
    std::vector<fs::path> files;
    if (fs::is_directory(Output())) {
      for (const fs::directory_entry& entry : fs::directory_iterator(Output())) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
  }
  // Every CSV file of the folder by name, each cell as Python's csv module reads it (comma, double quotes: the
  // settings' defaults) with a unit separator after each cell and a record separator after each row, in UTF-8. One
  // Python run for the folder: a fork of this process under the address sanitizer takes seconds.
  static std::map<std::string, std::string> ReadByPython(const fs::path& folder) {
    const std::string command =
        "python3 -c 'import csv, os, sys\n"
        "for name in sorted(os.listdir(sys.argv[1])):\n"
        "  sys.stdout.buffer.write(name.encode() + bytes([29]))\n"
        "  for row in csv.reader(open(os.path.join(sys.argv[1], name), newline=\"\", encoding=\"utf-8\")):\n"
        "    sys.stdout.buffer.write(\"\".join(c + chr(31) for c in row).encode() + bytes([30]))\n"
        "  sys.stdout.buffer.write(bytes([28]))' '" +
        folder.string() + "'";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
      char buffer[4096];
      size_t n = 0;
      while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
      pclose(pipe);
    }
    std::map<std::string, std::string> files;
    for (size_t begin = 0, end = 0; (end = out.find('\x1c', begin)) != std::string::npos; begin = end + 1) {
      const size_t mark = out.find('\x1d', begin);
      if (mark == std::string::npos || mark > end) break;
      files[out.substr(begin, mark - begin)] = out.substr(mark + 1, end - mark - 1);
    }
    return files;
  }
  static std::string Expected(const std::vector<std::vector<CString>>& text) {
    std::string out;
    for (const std::vector<CString>& row : text) {
      for (const CString& cell : row) out += PLATFORM::WideToUtf8(cell.GetString()) + '\x1f';
      out += '\x1e';
    }
    return out;
  }
  // Every document has the nine tables, and each table its CSV file "<file name>(<table>).csv" as the view shows it.
  void ExpectNineTablesAndTheirFiles(size_t documents) {
    KESTREL_REQUIRE(std::system("python3 -c 'import csv' 2>/dev/null") == 0, "python3 with its csv module");
    const std::vector<VelaMVDoc*> docs = ModelDocs();
    ASSERT_EQ(documents, docs.size());
    const std::map<std::string, std::string> read = ReadByPython(Output());
    for (VelaMVDoc* doc : docs) {
      const std::string file = fs::path(doc->GetPathName().Str()).filename().string();
      SCOPED_TRACE(file);
      const std::map<CString, VelaMVViewGrid2*> tables = TakeOffTables(doc);
      EXPECT_EQ(kAllTables, Names(tables));
      EXPECT_FALSE(doc->IsModified());
      for (const auto& [name, table] : tables) {
        const std::string csv = file + "(" + PLATFORM::WideToUtf8(name.GetString()) + ").csv";
        ASSERT_EQ(1u, read.count(csv)) << csv;
        EXPECT_EQ(Expected(table->GetTableText()), read.at(csv)) << csv;
      }
    }
    EXPECT_EQ(documents * kAllTables.size(), read.size());
  }
  CString ClosingLine() { return L"CSV files are Saved in [" + PLATFORM::FromNativePath(Output().string()) + L"]"; }

  fs::path m_root;
};

TEST_F(TakeOffBatch, AnEmptyFolderGivesNoTableOnlyTheClosingLine) {
  ASSERT_TRUE(GetMessageBoxSwitch());
  EXPECT_EQ(CString(), RunTyped(App(), L"_CmdSaveTakeOffAllAsUnitTest"));
  EXPECT_TRUE(ModelDocs().empty());
  EXPECT_FALSE(fs::exists(Output()));
  EXPECT_TRUE(PrintedStartsWith(ClosingLine()));
  EXPECT_TRUE(GetMessageBoxSwitch());
}

TEST_F(TakeOffBatch, EveryDocumentGetsNineTablesAndTheirCsvFilesAgainOnASecondRun) {
  AddProjectSamples();
  // An open model is closed first.
  ASSERT_NE(nullptr, App().OnFileOpen(PLATFORM::FromNativePath((AnalysisData() / "collision.ifc").string())));
  EXPECT_EQ(CString(), RunTyped(App(), L"_CmdSaveTakeOffAllAsUnitTest"));
  EXPECT_TRUE(GetMessageBoxSwitch());
  EXPECT_TRUE(PrintedStartsWith(ClosingLine()));
  ExpectNineTablesAndTheirFiles(3);

  // A second run of the day writes the same files again.
  for (const fs::path& csv : CsvFiles()) std::ofstream(csv, std::ios::trunc) << "stale";
  EXPECT_EQ(CString(), RunTyped(App(), L"_CmdSaveTakeOffAllAsUnitTest"));
  ExpectNineTablesAndTheirFiles(3);
  EXPECT_TRUE(GetMessageBoxSwitch());
}

// A document whose step fails (a table whose name makes no file name: its file cannot be written) is reported and
// keeps the tables built; the other documents are written.
TEST_F(TakeOffBatch, ADocumentThatFailsIsReportedAndTheOthersGoOn) {
  AddProjectSamples();
  std::vector<VelaCommandFactory::Row> rows{
      {L"_CmdFileOpen", [this](VelaCommandFactory::Call& call) -> std::unique_ptr<COMMAND::CommandA> {
         const CString path = dynamic_cast<PSET::PropertyStr*>(call.GetParameters().at(0))->GetValue();
         EXPECT_NE(App().OnFileOpen(path), nullptr);
         if (fs::path(path.Str()).filename() == "rebar.ifc") AddGrid(1, L"No/File", {{L"A", 50}}, nullptr);
         return nullptr;
       }}};
  rows.insert(rows.end(), GetVelaCommandFactory().GetRows().begin(), GetVelaCommandFactory().GetRows().end());
  const VelaCommandFactory factory(rows);
  App().GetMainFrame()->GetCommandMgr()->SetFactory(&factory);
  const CString error = RunTyped(App(), L"_CmdSaveTakeOffAllAsUnitTest");
  App().GetMainFrame()->GetCommandMgr()->SetFactory(nullptr);
  EXPECT_EQ(CString(), error);
  EXPECT_TRUE(GetMessageBoxSwitch());
  EXPECT_TRUE(PrintedStartsWith(ClosingLine()));
  const std::vector<CString> printed = Printed();
  EXPECT_NE(printed.end(), std::find_if(printed.begin(), printed.end(),
                                        [](const CString& line) { return line.Find(L"No/File") >= 0; }));
  const std::vector<VelaMVDoc*> docs = ModelDocs();
  ASSERT_EQ(3u, docs.size());
  size_t files = 0;
  for (VelaMVDoc* doc : docs) {
    const std::string file = fs::path(doc->GetPathName().Str()).filename().string();
    SCOPED_TRACE(file);
    const size_t tables = TakeOffTables(doc).size();
    EXPECT_EQ(file == "rebar.ifc" ? 10u : 9u, tables);
    for (const fs::path& csv : CsvFiles()) files += csv.filename().string().rfind(file + "(", 0) == 0;
  }
  EXPECT_EQ(18u, files);
  EXPECT_EQ(18u, CsvFiles().size());
}

TEST_F(TakeOffBatch, ABatchThatCannotCloseAModifiedModelEndsWithTheSwitchOnAgain) {
  AddProjectSamples();
  VelaMVDoc* doc = App().OnFileOpen(PLATFORM::FromNativePath((AnalysisData() / "collision.ifc").string()));
  ASSERT_NE(doc, nullptr);
  doc->Modify(true);
  EXPECT_NE(CString(), RunTyped(App(), L"_CmdSaveTakeOffAllAsUnitTest"));
  EXPECT_TRUE(GetMessageBoxSwitch());
  EXPECT_EQ(std::vector<VelaMVDoc*>{doc}, ModelDocs());
  EXPECT_FALSE(fs::exists(Output()));
  doc->Modify(false);
}

// The shared models beside the project's samples (linked, not copied): every document gets its nine tables and
// files. The models are meshed: the suite runs in the Release leg.
using TakeOffBatchOfWholeModels = TakeOffBatch;

TEST_F(TakeOffBatchOfWholeModels, TheDuplexAndTheHouseGetNineTablesAndTheirFiles) {
  AddProjectSamples();
  for (const char* name : {"duplex.ifc", "AC20-FZK-Haus.ifc"}) {
    const fs::path model = SharedData() / "ifc" / name;
    KESTREL_REQUIRE(fs::exists(model), "the shared model " + model.string());
    fs::create_symlink(model, Folder() / name);
  }
  EXPECT_EQ(CString(), RunTyped(App(), L"_CmdSaveTakeOffAllAsUnitTest"));
  EXPECT_TRUE(GetMessageBoxSwitch());
  ExpectNineTablesAndTheirFiles(5);
  for (VelaMVDoc* doc : ModelDocs()) {
    const std::string file = fs::path(doc->GetPathName().Str()).filename().string();
    std::printf("%s: %zu walls, %zu spaces, %zu windows\n", file.c_str(),
                TakeOffTables(doc)[L"Wall"]->GetTableText().size() - 1,
                TakeOffTables(doc)[L"Space"]->GetTableText().size() - 1,
                TakeOffTables(doc)[L"Window"]->GetTableText().size() - 1);
  }
}

}  // namespace
}  // namespace SHELLTEST
