// The listing commands, the self-test sequence's order and its ending, the image batch's folders and time log
// without a model and its pictures drawn offscreen, and the hot spot.
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "App/GridData.h"
#include "App/VelaAppAccess.h"
#include "App/VelaCommandAppUnitTest.h"
#include "App/VelaDbDatabaseIfc.h"
#include "App/VelaDbDocument.h"
#include "App/VelaDialogAccess.h"
#include "App/VelaException.h"
#include "App/VelaUtilTimer.h"
#include "CommandsTestSupport.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Util/GlobalObjects.h"
#include "LibGL/GLGlobals.h"
#include "LibGL/Testing/GLTestSupport.h"
#include "LibGlobal/SysValHelper.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/Files.h"
#include "LibStepcode/AttrAggr.h"
#include "StandInViews.h"

namespace {

namespace fs = std::filesystem;

class UnitTestCommands : public IfcCommandsTest {
 protected:
  UnitTestCommands()
      : IfcCommandsTest(
            {L"_CmdCommandList", L"_CmdVarList", L"_CmdHotSpot", L"_CmdCreateColumn", L"_CmdUndo", L"_CmdUndoMark"}) {}

  // The texts the run printed through the command manager's frame.
  std::vector<std::wstring> Printed(const CString& command) {
    m_hosts.log.clear();
    Run(command);
    std::vector<std::wstring> printed;
    for (const std::wstring& line : m_hosts.log)
      if (line.rfind(L"PrintMessage ", 0) == 0) printed.push_back(line.substr(13));
    return printed;
  }
};

TEST_F(UnitTestCommands, TheCommandListIsTheTableInOneMessage) {
  for (const wchar_t* command : {L"_CmdCommandList", L"?"}) {
    SCOPED_TRACE(CString(command).Str());
    const std::vector<std::wstring> printed = Printed(command);
    ASSERT_EQ(printed.size(), 1u) << "one message";
    const std::wstring& text = printed[0];
    EXPECT_EQ(text.rfind(L"_CmdAddInManager\r\n", 0), 0u) << "the first line";
    EXPECT_EQ(text.substr(text.size() - 2), L"\r\n") << "CR LF after the last line";
    for (const wchar_t* line : {L"\r\n_CmdCommandList(alias=[?])\r\n", L"\r\n_CmdViewID(alias=[ID])\r\n",
                                L"\r\n_CmdViewDist(alias=[Dist])\r\n", L"\r\n_CmdUnitTest\r\n"})
      EXPECT_NE(text.find(line), std::wstring::npos) << PLATFORM::WideToUtf8(line);
    EXPECT_EQ(text, CommandListText(m_mgr).Str());
  }
}

TEST_F(UnitTestCommands, TheVariableListHoldsBothDefinitionSetsInOrdinalOrder) {
  const std::vector<std::wstring> printed = Printed(L"var");
  ASSERT_EQ(printed.size(), 1u) << "one message";
  std::vector<std::wstring> names;
  std::wstringstream lines(printed[0]);
  for (std::wstring line; std::getline(lines, line, L'\n');) {
    ASSERT_FALSE(line.empty());
    ASSERT_EQ(line.back(), L'\r');
    names.push_back(line.substr(0, line.size() - 1));
  }
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  // A variable of the libraries' set and ones of the application's.
  for (const wchar_t* name : {L"DisplayAnimation", L"DispCommandsElapseTime", L"UseAsComExeServer"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << PLATFORM::WideToUtf8(name);
  EXPECT_EQ(printed[0].substr(printed[0].size() - 2), L"\r\n");
}

TEST_F(UnitTestCommands, TheHotSpotIsOneColumnOneUndoRemovesAndWithoutAModelItIsRefused) {
  EXPECT_EQ(Thrown<VelaCommandNotOpenDocument>([&] { m_mgr.RunCommand(L"_CmdHotSpot", {}); }),
            L"Please open document.");
  Open("spatial.ifc");
  const int columns = Live(L"IfcColumn");
  Run(L"_CmdHotSpot");
  EXPECT_EQ(Live(L"IfcColumn"), columns + 1);
  Run(L"_CmdUndo");
  EXPECT_EQ(Live(L"IfcColumn"), columns);
}

TEST(UnitTestSequence, RunsEveryStepInItsOrderAndEndsAtTheFirstFailure) {
  std::vector<CString> names;
  for (const VelaUnitTestStep& step : GetUnitTestSteps()) names.push_back(step.name);
  EXPECT_EQ(names, (std::vector<CString>{L"_CmdSaveAsImageBatch", L"_CmdDeleteUnitTest", L"IFC4Test", L"IFC2x3Test",
                                         L"AP214Test", L"DoUnitTestGetBuildings", L"UnitTest00_柱", L"UnitTest00_ドア",
                                         L"_CmdSaveTakeOffAllAsUnitTest", L"VelaDbDatabaseIfc::UnitTest(1)",
                                         L"VelaDbDatabaseIfc::UnitTest(2)", L"UnitTest1", L"UnitTestGridData"}));
  // A step of a command the program has no row for fails naming it, and runs nothing.
  for (const VelaUnitTestStep& step : GetUnitTestSteps()) {
    if (step.name.Left(4) != L"_Cmd" || GetVelaCommandFactory().Find(step.name)) continue;
    EXPECT_EQ(Thrown<VelaException>(step.run),
              L"The self-test step \"" + step.name.Str() + L"\" is not in this program.");
  }

  std::vector<int> ran;
  const auto step = [&](int n, std::function<void()> then = {}) {
    return VelaUnitTestStep{L"", [&ran, n, then] {
                              ran.push_back(n);
                              if (then) then();
                            }};
  };
  // A command that needs a document is printed and the run goes on; any other error ends it.
  VelaTestContext context;
  RunUnitTestSteps({step(1), step(2, [] { throw VelaCommandNotOpenDocument(L"_CmdZoom"); }), step(3)});
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(context.GetCommandPane(), (std::vector<CString>{L"Please open document."}));
  ran.clear();
  EXPECT_EQ(Thrown<VelaException>([&] {
              RunUnitTestSteps({step(1), step(2, [] { throw VelaException(L"step 2 failed"); }), step(3)});
            }),
            L"step 2 failed");
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

// The command stopwatch prints only when "DispCommandsElapseTime" is on: its label when it has one, then the time.
TEST(UtilTimer, PrintsItsLabelAndTheElapsedTimeWhenAsked) {
  VelaTestContext context;
  for (const bool on : {false, true}) {
    SCOPED_TRACE(on ? "on" : "off");
    GLOBAL::SysValHelper::SetBool(L"DispCommandsElapseTime", on);
    context.ClearCommandPane();
    { const VelaUtilTimer timer(L"Section view"); }
    { const VelaUtilTimer timer{CString()}; }
    const std::vector<CString>& pane = context.GetCommandPane();
    if (!on) {
      EXPECT_TRUE(pane.empty());
      continue;
    }
    ASSERT_EQ(pane.size(), 3u);
    EXPECT_EQ(pane[0], CString(L"Section view"));
    for (const CString& line : {pane[1], pane[2]}) {
      EXPECT_EQ(line.Left(13), CString(L"Elapse time=[")) << line.Str();
      EXPECT_EQ(line.Right(3), CString(L"]ms")) << line.Str();
    }
  }
}

TEST(ImageBatch, WritesIntoTheDatedFolderAndAppendsToTheTimeLogWithoutAModel) {
  std::tm date{};
  date.tm_year = 2025 - 1900;
  date.tm_mon = 2;
  date.tm_mday = 12;
  EXPECT_EQ(ImageBatchOutputFolder(L"/data/ImageBatch", date, L"1.2.3"), CString(L"/data/ImageBatch/20250312(1.2.3)"));

  const fs::path folder = fs::temp_directory_path() / ("kestrel-imagebatch-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  VelaTestContext context;
  // The display engine's process-wide objects, whose settings the batch reads again.
  UTIL::GlobalObjects displayObjects;
  GL3D::JoinGlobalObjects(displayObjects);
  displayObjects.Build();
  SetMessageBoxSwitch(false);
  GLOBAL::SysValHelper::SetBool(L"DisplayAnimation", true);
  const CString batch = PLATFORM::FromNativePath(folder.string());
  const CString first = SaveImageBatch(batch, date, L"1.2.3");
  const CString second = SaveImageBatch(batch, date, L"1.2.3");
  SetMessageBoxSwitch(true);
  EXPECT_EQ(context.m_commandsRun, (std::vector<CString>{L"_CmdFileCloseAll", L"_CmdFileCloseAll"}));
  EXPECT_TRUE(GLOBAL::SysValHelper::GetBool(L"DisplayAnimation")) << "written back";
  EXPECT_EQ(first.Left(17), CString(L"Saved as images.\n"));
  std::ifstream log(folder / "20250312(1.2.3)" / "time.log", std::ios::binary);
  std::stringstream read;
  read << log.rdbuf();
  EXPECT_EQ(read.str(), PLATFORM::WideToUtf8(first.View()) + PLATFORM::WideToUtf8(second.View()));
  fs::remove_all(folder);
}

// The image batch without any window: each model opened as the program opens it, meshed, and shown in a 3D view
// that draws in the tests' offscreen context.
class ImageBatchOffscreen : public IfcCommandsTest {
 protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 240;

  ImageBatchOffscreen()
      : IfcCommandsTest({L"_CmdFileCloseAll", L"_CmdExportAsImage"},
                        {{L"_CmdFileOpen", [this](VelaCommandFactory::Call& call) {
                            OpenAsTheProgram(dynamic_cast<PSET::PropertyStr*>(call.GetParameters().at(0))->GetValue());
                            return std::unique_ptr<COMMAND::CommandA>();
                          }}}) {
    GL3D::JoinGlobalObjects(m_displayObjects);
    m_displayObjects.Build();
    // Commands run as the main frame runs them: one that needs a model when none is open is printed.
    m_context.m_commandHandler = [this](const CString& name, std::vector<PSET::Property*>& params) {
      try {
        m_mgr.RunCommand(name, params);
      } catch (const VelaCommandNotOpenDocument& e) {
        PrintMessage(e.m_msg);
      }
    };
    m_folder = fs::temp_directory_path() / ("kestrel-imagebatch-offscreen-" + std::to_string(::getpid()));
    fs::remove_all(m_folder);
    fs::create_directories(m_folder);
    const fs::path models = fs::path(KESTREL_TEST_DATA_DIR) / ".." / ".." / ".." / ".." / "data" / "UnitTest" /
                            "Projects" / "Data" / "IFC" / "TestData" / "ImageBatch";
    for (const char* name : {"beam.ifc", "column.ifc", "wall.ifc"}) fs::copy_file(models / name, m_folder / name);
    m_date.tm_year = 2025 - 1900;
    m_date.tm_mon = 2;
    m_date.tm_mday = 12;
  }
  ~ImageBatchOffscreen() override {
    SetMessageBoxSwitch(true);
    m_views.clear();
    fs::remove_all(m_folder);
  }

  // Opens the file as the program does: the window of a model that cannot be read goes at once.
  void OpenAsTheProgram(const CString& path) {
    VelaDbDocument* document = m_context.OpenDocument(path);
    if (!document) {
      m_context.CloseDocument(GetActiveVelaMVDoc());
      return;
    }
    VelaMVDoc* doc = document->GetVelaDoc();
    doc->m_velaDocument = document;
    m_views.push_back(std::make_unique<APPTEST::StandInView3D>(doc, m_gl, kWidth, kHeight));
    if (auto* db = dynamic_cast<VelaDbDatabaseIfc*>(document->GetDatabase())) db->CreateVisualData({});
    // Building the first meshes is no change of the model.
    doc->GetUndoMgr()->Clear();
    doc->SetModifiedFlag(FALSE);
  }

  CString Batch() { return SaveImageBatch(PLATFORM::FromNativePath(m_folder.string()), m_date, L"1.2.3"); }

  UTIL::GlobalObjects m_displayObjects;
  GL3D::OffscreenContext* m_gl = GL3D::TESTING::GetContext(kWidth, kHeight);
  std::vector<std::unique_ptr<APPTEST::StandInView3D>> m_views;
  fs::path m_folder;
  std::tm m_date{};
};

TEST_F(ImageBatchOffscreen, PicturesOfEachModelAtTheViewsSizeAndAnUnreadableModelEndsTheBatch) {
  KESTREL_REQUIRE(m_gl != nullptr, GL3D::TESTING::ContextError());
  SetMessageBoxSwitch(false);
  CString first;
  try {
    first = Batch();
  } catch (const EXCEPTION::ExceptionA& e) {
    FAIL() << e.GetMessage().Str();
  }
  EXPECT_EQ(first.Left(17), CString(L"Saved as images.\n"));
  ASSERT_EQ(m_views.size(), 3u);
  for (const char* name : {"beam.ifc", "column.ifc", "wall.ifc"}) {
    SCOPED_TRACE(name);
    wxImage image;
    ASSERT_TRUE(
        image.LoadFile((m_folder / "20250312(1.2.3)" / (std::string(name) + ".png")).string(), wxBITMAP_TYPE_PNG));
    EXPECT_EQ(image.GetSize(), wxSize(kWidth, kHeight));
    // The model is drawn: a good part of the picture differs from the background of its corner.
    const unsigned char* rgb = image.GetData();
    size_t differing = 0;
    for (size_t i = 0; i < size_t{kWidth} * kHeight; ++i) {
      int distance = 0;
      for (int c = 0; c < 3; ++c) distance = std::max(distance, std::abs(int(rgb[i * 3 + c]) - int(rgb[c])));
      if (distance > 16) ++differing;
    }
    EXPECT_GT(differing, size_t{kWidth} * kHeight / 100) << "the model is drawn";
  }

  // A file that is no model, among the others: the batch ends with its name, before any picture and the log.
  std::ofstream(m_folder / "broken.ifc") << "no model at all";
  fs::remove_all(m_folder / "20250312(1.2.3)");
  GLOBAL::SysValHelper::SetBool(L"DisplayAnimation", true);
  EXPECT_EQ(Thrown<EXCEPTION::ExceptionA>([&] { Batch(); }),
            L"The image batch ends: the model [" + PLATFORM::FromNativePath((m_folder / "broken.ifc").string()).Str() +
                L"] could not be opened.");
  EXPECT_TRUE(GLOBAL::SysValHelper::GetBool(L"DisplayAnimation")) << "written back";
  EXPECT_FALSE(fs::exists(m_folder / "20250312(1.2.3)"));
}

}  // namespace

// The database's and the add-instance self-tests on a copy of the self-test data folder, opened and saved as the
// program does.
class DocumentSelfTests : public IfcCommandsTest {
 protected:
  DocumentSelfTests()
      : IfcCommandsTest({L"_CmdUndoMark"},
                        {{L"_CmdFileOpen",
                          [this](VelaCommandFactory::Call& call) -> std::unique_ptr<COMMAND::CommandA> {
                            auto* path = dynamic_cast<PSET::PropertyStr*>(call.GetParameters().at(0));
                            if (!m_context.OpenDocument(path->GetValue())) throw VelaException(L"not opened");
                            return nullptr;
                          }},
                         {L"_CmdFileSave", [](VelaCommandFactory::Call&) -> std::unique_ptr<COMMAND::CommandA> {
                            VelaMVDoc* doc = GetActiveVelaMVDoc();
                            doc->m_velaDocument->SaveAs(doc->GetPathName());
                            return nullptr;
                          }}}) {
    m_root = fs::temp_directory_path() / ("kestrel-document-selftests-" + std::to_string(::getpid()));
    fs::remove_all(m_root);
    fs::copy(fs::path(KESTREL_TEST_DATA_DIR) / ".." / ".." / ".." / ".." / "data" / "UnitTest", m_root,
             fs::copy_options::recursive);
    m_saved = PLATFORM::GetEnv(L"KESTREL_UNITTEST_ROOT");
    PLATFORM::SetEnv(L"KESTREL_UNITTEST_ROOT", PLATFORM::FromNativePath(m_root.string()).GetString());
    GL3D::JoinGlobalObjects(m_displayObjects);
    m_displayObjects.Build();
  }
  ~DocumentSelfTests() override {
    if (m_saved) {
      PLATFORM::SetEnv(L"KESTREL_UNITTEST_ROOT", m_saved->GetString());
    } else {
      PLATFORM::UnsetEnv(L"KESTREL_UNITTEST_ROOT");
    }
    fs::remove_all(m_root);
  }

  fs::path m_root;
  std::optional<CString> m_saved;
  UTIL::GlobalObjects m_displayObjects;
};

TEST_F(DocumentSelfTests, PassOnTheCopiedData) {
  EXPECT_EQ(Thrown<EXCEPTION::ExceptionA>([] { VelaDbDatabaseIfc::UnitTestStep(1); }), L"(nothing thrown)");
  EXPECT_DOUBLE_EQ(GetSTPHelper()->FindInstanceById(142)->GetReal(L"depth"), 8000.0);
  EXPECT_EQ(Thrown<EXCEPTION::ExceptionA>([] { VelaDbDatabaseIfc::UnitTestStep(2); }), L"(nothing thrown)");
  EXPECT_DOUBLE_EQ(GetSTPHelper()->FindInstanceById(214)->GetAttrAggr(L"coordinates")->GetValueAsReal(0), 3000.0);
  EXPECT_EQ(Thrown<EXCEPTION::ExceptionA>(&UnitTest1), L"(nothing thrown)");
  // The copy holds its ten walls when read again.
  VelaTestContext reader;
  VelaDbDocument* saved = reader.OpenDocument(PLATFORM::FromNativePath(
      (m_root / "Projects/Data/IFC/TestData/SelfTestCopies/CmdIFCAddInstance_column.ifc").string()));
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(GetSTPHelper()->GetDataInstMgr()->FindInstances(L"IfcWall", true).size(), 10u);
  EXPECT_EQ(Thrown<EXCEPTION::ExceptionA>(&UnitTestGridData), L"(nothing thrown)");
}

// The database's self-tests edit copies of their own (in the data folder's "SelfTestCopies"), never the models they
// are given: run twice, with every model they leave marked then saved (as Return on the question of the next run or
// of Ctrl+Q does), door.ifc and window.ifc stay as committed and get no backups; the second run starts from fresh
// copies (the first run's, edited, are closed unsaved) and asks nothing.
TEST_F(DocumentSelfTests, EditOnlyCopiesOfTheirOwnSoThatNoSaveReachesTheirModels) {
  const fs::path data = m_root / "Projects/Data/IFC/TestData";
  auto read = [](const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string door = read(data / "door.ifc");
  const std::string window = read(data / "window.ifc");
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    EXPECT_EQ(Thrown<EXCEPTION::ExceptionA>([] { VelaDbDatabaseIfc::UnitTestStep(1); }), L"(nothing thrown)");
    EXPECT_DOUBLE_EQ(GetSTPHelper()->FindInstanceById(142)->GetReal(L"depth"), 8000.0);
    EXPECT_EQ(Thrown<EXCEPTION::ExceptionA>([] { VelaDbDatabaseIfc::UnitTestStep(2); }), L"(nothing thrown)");
    int copies = 0;
    for (VelaMVDoc* doc : GetVelaMVDocs()) {
      const fs::path path(PLATFORM::ToNativePath(doc->GetPathName()));
      EXPECT_NE(path.parent_path().lexically_normal(), data.lexically_normal()) << path;
      if (path.parent_path().filename() == "SelfTestCopies") ++copies;
    }
    EXPECT_EQ(copies, 2) << "one open copy of each model";
  }
  for (VelaMVDoc* doc : GetVelaMVDocs()) doc->m_velaDocument->SaveAs(doc->GetPathName());
  EXPECT_TRUE(read(data / "door.ifc") == door);
  EXPECT_TRUE(read(data / "window.ifc") == window);
  for (const auto& entry : fs::directory_iterator(data))
    EXPECT_EQ(entry.path().filename().string().find(".ifc.1~"), std::string::npos) << entry.path();
}
