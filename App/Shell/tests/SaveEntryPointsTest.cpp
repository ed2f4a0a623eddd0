// Every save of a model, by every road a user or a program takes, follows one rule: window Save and Save As (with
// its Replace, by the model's own name, through ".." or a link), Ctrl+S from a table tab and from the command input,
// the typed command, automation Save and SaveAs, and the command a program sends. The modified mark says whether the
// model differs from its file (a command that changes no instance leaves none), and the frame's keys hold in every
// pane.
#include <sys/stat.h>
#include <unistd.h>
#include <wx/aui/framemanager.h>  // first: the MDI header tests wxUSE_AUI before it includes anything
#include <wx/aui/tabmdi.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "App/TakeOff.h"
#include "App/TreeNodeInst.h"
#include "App/VelaAppAccess.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaDbDatabaseIfc.h"
#include "App/VelaDbDocument.h"
#include "App/VelaException.h"
#include "App/VelaMVDoc.h"
#include "App/VelaMVMainFrm.h"
#include "App/VelaMVViewGrid2.h"
#include "Lib3d/Util/FileHelper.h"
#include "LibCtrl/CommandPromptWnd.h"
#include "LibGL/Model.h"
#include "LibGlobal/SysValHelper.h"
#include "LibMfc/DocPaneCommand.h"
#include "LibMfc/Testing/UiTesting.h"
#include "LibMfc/WxText.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/Files.h"
#include "LibPlatform/Prompt.h"
#include "LibPlatform/Unattended.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "ShellTestSupport.h"

namespace SHELLTEST {
namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

CString Text(const fs::path& path) { return PLATFORM::FromNativePath(path.string()); }

constexpr int kWallId = 70;  // a wall of the sample house

class SaveEntryPoints : public AppWindowTest {
 protected:
  // One road to a save over the model's own file. A program's road is served as the automation server serves a
  // call (nobody answers a question); its refusal is caught.
  struct EntryPoint {
    const char* name;
    bool program;
    std::function<void(VelaMVDoc*, const fs::path&)> save;
  };

  void SetUp() override {
    AppWindowTest::SetUp();
    // After the application's start, which installs the prompt of the windows.
    m_scripted.emplace();
    m_frame = App().GetMainFrame();
    ASSERT_NE(m_frame, nullptr);
    m_folder = fs::path(::testing::TempDir()) / ("save_entry_points_" + std::to_string(::getpid()));
    fs::remove_all(m_folder);
    fs::create_directories(m_folder);
    m_backups = GLOBAL::SysValHelper::GetBool(L"MakeBackUpFile");
    m_backupCount = GLOBAL::SysValHelper::GetInt(L"MakeBackUpFileCount");
    m_server = GLOBAL::SysValHelper::GetBool(L"UseAsComExeServer");
    GLOBAL::SysValHelper::SetBool(L"MakeBackUpFile", true);
    GLOBAL::SysValHelper::SetInt(L"MakeBackUpFileCount", 5);
    GLOBAL::SysValHelper::SetBool(L"UseAsComExeServer", true);
  }
  void TearDown() override {
    m_scripted.reset();
    AppWindowTest::TearDown();
    GLOBAL::SysValHelper::SetBool(L"MakeBackUpFile", m_backups);
    GLOBAL::SysValHelper::SetInt(L"MakeBackUpFileCount", m_backupCount);
    GLOBAL::SysValHelper::SetBool(L"UseAsComExeServer", m_server);
    std::error_code ignored;
    fs::permissions(m_folder, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(m_folder, ignored);
  }

  // A copy of the source in a folder of its own, opened; null when it did not open.
  VelaMVDoc* OpenCopy(const CString& source, const fs::path& file) {
    fs::create_directories(file.parent_path());
    fs::copy_file(PLATFORM::ToNativePath(source), file, fs::copy_options::overwrite_existing);
    return App().OnFileOpen(Text(file));
  }

  void Menu(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(m_frame);
    m_frame->GetEventHandler()->ProcessEvent(event);
  }
  // A key as the toolkit hands it to the window first, pressed in the window.
  void Press(wxWindow* where, int key) {
    wxKeyEvent event(wxEVT_CHAR_HOOK);
    event.m_keyCode = key;
    event.m_controlDown = true;
    event.SetEventObject(where);
    m_frame->GetEventHandler()->ProcessEvent(event);
  }
  wxTextCtrl* CommandInput() { return m_frame->GetCommandPaneWnd()->GetPromptWnd()->GetInputCtrl(); }
  // The window of the model's table tab (made first).
  wxWindow* TableWindow(VelaMVDoc* doc) {
    TakeOffElementType(L"Wall");
    MFCTESTING::Pump(20);
    for (wxView* view : doc->GetViewsVector()) {
      if (auto* table = dynamic_cast<VelaMVViewGrid2*>(view)) return table->GetViewWindow();
    }
    return nullptr;
  }
  CString StatusText() { return MFC::FromWx(m_frame->GetStatusBar()->GetStatusText()); }

  std::vector<EntryPoint> EntryPoints() {
    auto program = [](const std::function<void()>& call) {
      PLATFORM::UnattendedCall served;
      try {
        call();
      } catch (const VelaException&) {
        // A refusal: what the test looks at is the file and the model.
      }
    };
    return {
        {"window Save", false, [this](VelaMVDoc*, const fs::path&) { Menu(wxID_SAVE); }},
        {"window Save As, its own name, Replace", false,
         [this](VelaMVDoc*, const fs::path& file) {
           m_scripted->AnswerFileName(Text(file));
           Menu(wxID_SAVEAS);
         }},
        {"window Save As through \"..\"", false,
         [this](VelaMVDoc*, const fs::path& file) {
           fs::create_directories(file.parent_path() / "sub");
           m_scripted->AnswerFileName(Text(file.parent_path() / "sub" / ".." / file.filename()));
           Menu(wxID_SAVEAS);
         }},
        {"window Save As through a link", false,
         [this](VelaMVDoc*, const fs::path& file) {
           const fs::path link = file.parent_path() / "link.ifc";
           if (!fs::is_symlink(link)) fs::create_symlink(file.filename(), link);
           m_scripted->AnswerFileName(Text(link));
           Menu(wxID_SAVEAS);
         }},
        {"Ctrl+S in a table tab", false,
         [this](VelaMVDoc* doc, const fs::path&) {
           wxWindow* table = TableWindow(doc);
           ASSERT_NE(table, nullptr);
           Press(table, 'S');
         }},
        {"Ctrl+S in the command input", false,
         [this](VelaMVDoc*, const fs::path&) {
           CommandInput()->SetFocus();
           MFCTESTING::Pump(5);
           Press(CommandInput(), 'S');
         }},
        {"typed command", false,
         [this](VelaMVDoc*, const fs::path&) { m_frame->CommandPromptWndIF_OnEnter(L"_CmdFileSave"); }},
        {"automation Save", true,
         [program](VelaMVDoc* doc, const fs::path&) { program([&] { doc->CoComIF_Save(); }); }},
        {"automation SaveAs of its own path", true,
         [program](VelaMVDoc* doc, const fs::path& file) { program([&] { doc->CoComIF_SaveAs(Text(file)); }); }},
        {"SendCommand _CmdFileSave", true,
         [program](VelaMVDoc* doc, const fs::path&) { program([&] { doc->CoComIF_SendCommand(L"_CmdFileSave"); }); }},
    };
  }

  size_t Questions() const {
    size_t count = 0;
    for (const auto& asked : m_scripted->GetAsked()) count += (asked.type & MB_YESNOCANCEL) == MB_YESNOCANCEL ? 1 : 0;
    return count;
  }

  std::optional<PLATFORM::ScriptedPrompt> m_scripted;
  VelaMVMainFrm* m_frame = nullptr;
  fs::path m_folder;
  bool m_backups = false;
  int m_backupCount = 0;
  bool m_server = false;
};

// A changed model saved by any road: the file holds the model, the file as it was is the new backup (backups on,
// as automation Save did not keep), the mark goes; an Undo afterwards takes the model away from what was saved and
// marks it again, a Redo back onto it clears the mark.
TEST_F(SaveEntryPoints, EveryRoadSavesWithItsBackupAndTheMarkFollowsUndoAfterwards) {
  int index = 0;
  for (const EntryPoint& entry : EntryPoints()) {
    SCOPED_TRACE(entry.name);
    const fs::path file = m_folder / std::to_string(index++) / "plan.ifc";
    VelaMVDoc* doc = OpenCopy(SampleHouse(), file);
    ASSERT_NE(doc, nullptr);
    EXPECT_FALSE(doc->IsModified());
    const std::string original = Bytes(file);
    auto* database = dynamic_cast<VelaDbDatabaseIfc*>(doc->m_velaDocument->FindDatabase());
    STPIF::Instance* wall = database->m_stp->FindInstanceById(kWallId);
    ASSERT_NE(wall, nullptr);
    RunCmdDelete({wall});
    ASSERT_TRUE(doc->IsModified());

    entry.save(doc, file);
    MFCTESTING::Pump(5);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(doc->GetUserReadableName().EndsWith(" *")) << doc->GetUserReadableName();
    EXPECT_EQ(doc->GetPathName(), Text(file));
    EXPECT_TRUE(Bytes(file) != original) << "the file holds the model as it is";
    EXPECT_TRUE(Bytes(file.string() + ".1~") == original) << "the file as it was is kept as the backup";
    EXPECT_EQ(Questions(), 0u);

    m_frame->RunCommand(L"_CmdUndo");
    EXPECT_FALSE(wall->IsDeleted());
    EXPECT_TRUE(doc->IsModified()) << "the model differs from its file again";
    EXPECT_TRUE(doc->GetUserReadableName().EndsWith(" *")) << doc->GetUserReadableName();
    m_frame->RunCommand(L"_CmdRedo");
    EXPECT_FALSE(doc->IsModified()) << "back as saved";
    GetVelaAppContext()->CloseVelaMVDoc(doc);
    MFCTESTING::Pump(5);
  }
}

// A command that changes no instance leaves the model unmodified, whatever its road: a regeneration of the whole
// model or of a storey makes the display again and records its meshes (an undo takes them back), but no change of
// the model, so no mark, a client's close is not refused for changes, and a save writes nothing and keeps no backup.
TEST_F(SaveEntryPoints, ACommandThatChangesNoInstanceLeavesTheModelUnmodifiedOnEveryRoad) {
  const auto program = [](const std::function<void()>& call) {
    PLATFORM::UnattendedCall served;
    call();
  };
  const auto treeMenu = [this](VelaMVDoc* doc, const wchar_t* type) {
    auto* database = dynamic_cast<VelaDbDatabaseIfc*>(doc->m_velaDocument->FindDatabase());
    ASSERT_NE(database, nullptr);
    const std::vector<TreeNodeInst*> nodes = database->FindTreeNodeInstByType(type);
    ASSERT_FALSE(nodes.empty()) << "a tree node of " << PLATFORM::WideToUtf8(type);
    m_frame->DocPaneTreeIF_OnCommand(L"_CmdRegen", nodes.front());
  };
  const struct {
    const char* name;
    std::function<void(VelaMVDoc*)> run;
  } roads[] = {
      {"typed _CmdRegen", [this](VelaMVDoc*) { m_frame->CommandPromptWndIF_OnEnter(L"_CmdRegen"); }},
      {"the tree's Regenerate of the project", [&](VelaMVDoc* doc) { treeMenu(doc, L"IfcProject"); }},
      {"the tree's Regenerate of a storey", [&](VelaMVDoc* doc) { treeMenu(doc, L"IfcBuildingStorey"); }},
      {"a client's SendCommand _CmdRegen",
       [&](VelaMVDoc* doc) { program([&] { doc->CoComIF_SendCommand(L"_CmdRegen"); }); }},
  };
  int index = 0;
  for (const auto& road : roads) {
    SCOPED_TRACE(road.name);
    const fs::path file = m_folder / ("regen" + std::to_string(index++)) / "plan.ifc";
    VelaMVDoc* doc = OpenCopy(SampleHouse(), file);
    ASSERT_NE(doc, nullptr);
    MFCTESTING::Pump(5);
    ASSERT_FALSE(doc->IsModified());
    const PLATFORM::FileStamp opened = PLATFORM::StampOfFile(Text(file));
    const std::size_t meshes = doc->GetModel()->m_facets.size();
    road.run(doc);
    MFCTESTING::Pump(5);
    EXPECT_GT(doc->GetModel()->m_facets.size(), meshes) << "the display was made again";
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(doc->GetUserReadableName().EndsWith(" *")) << doc->GetUserReadableName();
    m_frame->RunCommand(L"_CmdUndo");
    EXPECT_FALSE(doc->IsModified()) << "the regeneration taken back";
    m_frame->CommandPromptWndIF_OnEnter(L"_CmdFileSave");
    MFCTESTING::Pump(5);
    EXPECT_EQ(PLATFORM::StampOfFile(Text(file)), opened) << "nothing to write";
    EXPECT_FALSE(fs::exists(file.string() + ".1~"));
    EXPECT_EQ(Questions(), 0u);
    // A client's close of the model is not refused for changes.
    road.run(doc);
    MFCTESTING::Pump(5);
    EXPECT_NO_THROW(program([&] { App().ComCloseDocuments(); }));
    MFCTESTING::Pump(5);
    EXPECT_TRUE(ModelDocs().empty()) << "the model was closed";
    for (VelaMVDoc* left : ModelDocs()) {
      left->Modify(false);
      GetVelaAppContext()->CloseVelaMVDoc(left);
    }
    MFCTESTING::Pump(5);
  }
}

// An unchanged model saved by any road over its file as it was read: nothing is written (the file is the same file)
// and no backup is made, however often; the road answers that the model is saved.
TEST_F(SaveEntryPoints, EveryRoadWritesNothingAndKeepsNoBackupForAnUnchangedModel) {
  GLOBAL::SysValHelper::SetInt(L"MakeBackUpFileCount", 9);
  int index = 0;
  for (const EntryPoint& entry : EntryPoints()) {
    SCOPED_TRACE(entry.name);
    const fs::path file = m_folder / std::to_string(index++) / "plan.ifc";
    VelaMVDoc* doc = OpenCopy(SampleHouse(), file);
    ASSERT_NE(doc, nullptr);
    ASSERT_FALSE(doc->IsModified());
    const PLATFORM::FileStamp opened = PLATFORM::StampOfFile(Text(file));
    for (int press = 0; press < 3; ++press) {
      entry.save(doc, file);
      MFCTESTING::Pump(5);
    }
    EXPECT_EQ(PLATFORM::StampOfFile(Text(file)), opened) << "the file is the one read";
    EXPECT_FALSE(fs::exists(file.string() + ".1~"));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(Questions(), 0u);
    // The window's roads say so in the status bar (a typed command's end puts "Ready" back).
    if (!entry.program && std::string(entry.name) != "typed command") {
      EXPECT_EQ(StatusText(), CString(L"The file was saved."));
    }
    GetVelaAppContext()->CloseVelaMVDoc(doc);
    MFCTESTING::Pump(5);
  }
}

// Another instance of the program saves the model's file while this one saves it (just before this one's file
// replaces it): by every road the file keeps the other's version, the model stays marked, no backup of this save
// stays, and the window asks as for a file changed on disk (answered Cancel here) while a program's road is refused.
TEST_F(SaveEntryPoints, EveryRoadAsksOrRefusesWhenAnotherSaveReplacedTheFileMeanwhile) {
  int index = 0;
  for (const EntryPoint& entry : EntryPoints()) {
    SCOPED_TRACE(entry.name);
    const fs::path file = m_folder / std::to_string(index++) / "plan.ifc";
    VelaMVDoc* doc = OpenCopy(SampleHouse(), file);
    ASSERT_NE(doc, nullptr);
    auto* database = dynamic_cast<VelaDbDatabaseIfc*>(doc->m_velaDocument->FindDatabase());
    RunCmdDelete({database->m_stp->FindInstanceById(kWallId)});
    ASSERT_TRUE(doc->IsModified());
    const std::string theirs = Bytes(file) + "/* the other instance's save */\r\n";
    bool replaced = false;
    PLATFORM::BeforeReplaceHook previous = PLATFORM::SetBeforeReplaceHook([&](const CString& target) {
      if (replaced || target != Text(file)) return;
      replaced = true;
      std::ofstream(file.string() + ".other", std::ios::binary) << theirs;
      fs::rename(file.string() + ".other", file);
    });
    const size_t before = Questions();
    if (!entry.program) m_scripted->Answer(IDCANCEL);
    entry.save(doc, file);
    MFCTESTING::Pump(5);
    PLATFORM::SetBeforeReplaceHook(previous);
    EXPECT_TRUE(replaced);
    EXPECT_TRUE(Bytes(file) == theirs) << "the other's save stays";
    EXPECT_TRUE(doc->IsModified()) << "this window's edit is not taken for saved";
    EXPECT_FALSE(fs::exists(file.string() + ".1~"));
    EXPECT_EQ(Questions() - before, entry.program ? 0u : 1u);
    if (!entry.program) {
      EXPECT_NE(m_scripted->GetAsked().back().text.Find(L"changed on disk while the model was being saved"), -1)
          << m_scripted->GetAsked().back().text.GetString();
      EXPECT_NE(StatusText(), CString(L"The file was saved."));
    }
    doc->Modify(false);
    GetVelaAppContext()->CloseVelaMVDoc(doc);
    MFCTESTING::Pump(5);
  }
}

// A save by any road sweeps only what a killed save of the same file left: the user's files that look like
// temporary files ("<name>.tmp" and six letters, as editors name theirs) and another file's stay.
TEST_F(SaveEntryPoints, EveryRoadLeavesTheUsersFilesThatLookLikeTemporaryFiles) {
  const auto anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
  int index = 0;
  for (const EntryPoint& entry : EntryPoints()) {
    SCOPED_TRACE(entry.name);
    const fs::path folder = m_folder / std::to_string(index++);
    const fs::path file = folder / "plan.ifc";
    VelaMVDoc* doc = OpenCopy(SampleHouse(), file);
    ASSERT_NE(doc, nullptr);
    const std::vector<std::string> stay{".notes.txt.tmpABC123", ".report.docx.tmp9x8Y7z", ".plan.ifc.tmpABC123",
                                        ".other.ifc.kestrel-tmp-Ab12Cd"};
    for (const std::string& name : stay) std::ofstream(folder / name) << "the user's";
    std::ofstream(folder / ".plan.ifc.kestrel-tmp-Ab12Cd") << "half of a killed save";
    for (const auto& found : fs::directory_iterator(folder))
      if (found.path() != file) fs::last_write_time(found.path(), anHourAgo);
    doc->Modify(true);
    entry.save(doc, file);
    MFCTESTING::Pump(5);
    EXPECT_FALSE(doc->IsModified());
    for (const std::string& name : stay) EXPECT_TRUE(fs::exists(folder / name)) << name;
    EXPECT_FALSE(fs::exists(folder / ".plan.ifc.kestrel-tmp-Ab12Cd")) << "the file's own leftover goes";
    GetVelaAppContext()->CloseVelaMVDoc(doc);
    MFCTESTING::Pump(5);
  }
}

// Two files of 255-byte names that differ only in ".ifc" and ".IFC": a save of one by any road, keeping one backup,
// never takes the other's backups.
TEST_F(SaveEntryPoints, EveryRoadKeepsTheBackupsOfALongNameApartFromAnothersOfTheSameStart) {
  GLOBAL::SysValHelper::SetInt(L"MakeBackUpFileCount", 1);
  const std::string stem(251, 'n');
  int index = 0;
  for (const EntryPoint& entry : EntryPoints()) {
    if (std::string(entry.name).find("link") != std::string::npos) continue;  // a link's name is no long name
    SCOPED_TRACE(entry.name);
    const fs::path folder = m_folder / std::to_string(index++);
    const fs::path file = folder / (stem + ".ifc");
    const fs::path other = folder / (stem + ".IFC");
    VelaMVDoc* doc = OpenCopy(SampleHouse(), file);
    ASSERT_NE(doc, nullptr);
    std::ofstream(other, std::ios::binary) << "the other model";
    const CString otherBackup = UTIL::FileHelper::MakeBackup(Text(other));
    doc->Modify(true);
    entry.save(doc, file);
    MFCTESTING::Pump(5);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(Bytes(PLATFORM::ToNativePath(otherBackup)) == "the other model") << "the other's backup stays";
    EXPECT_EQ(UTIL::FileHelper::GetBackupFiles(Text(file)).size(), 1u);
    EXPECT_EQ(UTIL::FileHelper::GetBackupFiles(Text(other)), (std::map<int, CString>{{1, otherBackup}}));
    GetVelaAppContext()->CloseVelaMVDoc(doc);
    MFCTESTING::Pump(5);
  }
}

// The read of the file had problems: a save over it asks what Save asks by every road of the window (the own file
// chosen in Save As included), and a program's road is refused; Cancel, or the refusal, writes nothing.
TEST_F(SaveEntryPoints, OverAFileReadWithProblemsEveryWindowRoadAsksAndEveryProgramRoadIsRefused) {
  int index = 0;
  for (const EntryPoint& entry : EntryPoints()) {
    SCOPED_TRACE(entry.name);
    const fs::path file = m_folder / std::to_string(index++) / "plan.ifc";
    VelaMVDoc* doc = OpenCopy(Fixture("cut_off.ifc"), file);
    ASSERT_NE(doc, nullptr);
    ASSERT_GT(doc->GetFileReadProblems(), 0);
    doc->Modify(true);
    const std::string original = Bytes(file);
    const size_t before = Questions();
    if (!entry.program) m_scripted->Answer(IDCANCEL);
    entry.save(doc, file);
    MFCTESTING::Pump(5);
    EXPECT_TRUE(Bytes(file) == original);
    EXPECT_FALSE(fs::exists(file.string() + ".1~"));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(Questions() - before, entry.program ? 0u : 1u);
    if (!entry.program) {
      EXPECT_NE(m_scripted->GetAsked().back().text.Find(L"problem(s)"), -1)
          << m_scripted->GetAsked().back().text.GetString();
      EXPECT_NE(StatusText(), CString(L"The file was saved."));
    }
    GetVelaAppContext()->CloseVelaMVDoc(doc);
    MFCTESTING::Pump(5);
  }
}

// Save As onto the file that another open model was read from asks first, naming that model's window (the window)
// or is refused with its name (a program); nothing is written.
TEST_F(SaveEntryPoints, SaveAsOntoAnotherOpenModelsFileAsksNamingItsWindow) {
  const fs::path first = m_folder / "first.ifc";
  const fs::path second = m_folder / "second.ifc";
  VelaMVDoc* other = OpenCopy(SampleHouse(), second);
  ASSERT_NE(other, nullptr);
  VelaMVDoc* doc = OpenCopy(SampleHouse(), first);
  ASSERT_NE(doc, nullptr);
  doc->Modify(true);
  const std::string before = Bytes(second);

  m_scripted->AnswerFileName(Text(second));
  m_scripted->Answer(IDCANCEL);
  Menu(wxID_SAVEAS);
  ASSERT_EQ(Questions(), 1u);
  EXPECT_NE(m_scripted->GetAsked().back().text.Find(L"\"second.ifc\""), -1)
      << m_scripted->GetAsked().back().text.GetString();
  EXPECT_EQ(doc->GetPathName(), Text(first));

  {
    PLATFORM::UnattendedCall served;
    EXPECT_FALSE(doc->CoComIF_SaveAs(Text(second)));
    CString reasons;
    for (const CString& note : served.GetNotes()) reasons += note + L"\n";
    EXPECT_NE(reasons.Find(L"\"second.ifc\""), -1) << reasons.GetString();
  }
  EXPECT_TRUE(Bytes(second) == before);
  EXPECT_EQ(doc->GetPathName(), Text(first));
  EXPECT_EQ(Questions(), 1u);
}

// A save never makes a file whose name is only the extension, nor takes a folder for a file: a folder's path, with or
// without its slash, and ".ifc" in a folder are refused naming them, by the window's Save As (the dialog stays open,
// here answered with Cancel next) and by a program's SaveAs alike; nothing is made in the folder, and the model keeps
// its name.
TEST_F(SaveEntryPoints, AFolderOrANameThatIsOnlyTheExtensionIsRefusedOnEveryRoad) {
  const fs::path file = m_folder / "own" / "plan.ifc";
  VelaMVDoc* doc = OpenCopy(SampleHouse(), file);
  ASSERT_NE(doc, nullptr);
  doc->Modify(true);
  const fs::path folder = m_folder / "models";
  fs::create_directories(folder);
  const struct {
    const char* what;
    std::string target;
    const wchar_t* says;
  } targets[] = {
      {"a folder", folder.string(), L"is a folder"},
      {"a folder with its slash", folder.string() + "/", L"is a folder"},
      {"only the extension", (folder / ".ifc").string(), L"is only an extension"},
      {"only the extension, in capitals", (folder / ".IFC").string(), L"is only an extension"},
  };
  for (const auto& t : targets) {
    for (const bool program : {false, true}) {
      SCOPED_TRACE(std::string(t.what) + (program ? ", automation SaveAs" : ", window Save As"));
      CString said;
      if (program) {
        PLATFORM::UnattendedCall served;
        try {
          EXPECT_FALSE(doc->CoComIF_SaveAs(Text(t.target)));
        } catch (const GE3D::Exception& e) {
          said = e.m_msg;
        }
        for (const CString& note : served.GetNotes()) said += L"\n" + note;
      } else {
        const size_t asked = m_scripted->GetAsked().size();
        m_scripted->AnswerFileName(Text(t.target));
        m_scripted->AnswerFileName(std::nullopt);  // the dialog stays open: Cancel then
        m_scripted->Answer(IDOK);
        Menu(wxID_SAVEAS);
        MFCTESTING::Pump(5);
        ASSERT_EQ(m_scripted->GetAsked().size(), asked + 1);
        said = m_scripted->GetAsked().back().text;
      }
      EXPECT_NE(said.Find(t.says), -1) << said.GetString();
      EXPECT_TRUE(fs::is_empty(folder)) << "nothing is made in the folder";
      EXPECT_EQ(doc->GetPathName(), Text(file)) << "the model keeps its name";
      EXPECT_TRUE(doc->IsModified());
    }
  }
  doc->Modify(false);
}

// A model that may not be saved now is refused by every road before anything is asked, copied or written: while a
// model is being opened (the save comes from within the open, as an event handled meanwhile does) with the answer
// every other call gets then, and once its close was granted. The refusal names the model and says why.
TEST_F(SaveEntryPoints, WhileTheModelOpensOrOnceItsCloseWasGrantedEveryRoadIsRefusedBeforeAnyCopy) {
  std::vector<EntryPoint> roads;
  for (EntryPoint& entry : EntryPoints()) {
    // The table tab needs a model that is open; a program's roads come below, their errors kept.
    if (!entry.program && std::string(entry.name) != "Ctrl+S in a table tab") roads.push_back(std::move(entry));
  }
  roads.push_back(
      {"window Save As, nothing answered", false, [this](VelaMVDoc*, const fs::path&) { Menu(wxID_SAVEAS); }});
  roads.push_back({"automation Save", true, [](VelaMVDoc* doc, const fs::path&) { doc->CoComIF_Save(); }});
  roads.push_back({"automation SaveAs of its own path", true,
                   [](VelaMVDoc* doc, const fs::path& file) { doc->CoComIF_SaveAs(Text(file)); }});
  roads.push_back({"SendCommand _CmdFileSave", true,
                   [](VelaMVDoc* doc, const fs::path&) { doc->CoComIF_SendCommand(L"_CmdFileSave"); }});
  // What the road said: the pane's lines and the program's call's error since the mark.
  size_t printedBefore = 0;
  CString thrown;
  const auto said = [&] {
    CString text = thrown;
    const std::vector<CString>& printed = App().GetPrintedLines();
    for (size_t i = printedBefore; i < printed.size(); ++i) text += L"\n" + printed[i];
    return text;
  };
  int index = 0;
  for (const char* state : {"opening", "close granted"}) {
    for (const EntryPoint& entry : roads) {
      SCOPED_TRACE(std::string(state) + ": " + entry.name);
      const fs::path file = m_folder / std::to_string(index++) / "plan.ifc";
      std::string original;
      CString reason;
      const auto take = [&](VelaMVDoc* doc) {
        original = Bytes(file);
        printedBefore = App().GetPrintedLines().size();
        thrown.Empty();
        const size_t questions = Questions();
        if (entry.program) {
          PLATFORM::UnattendedCall served;
          try {
            entry.save(doc, file);
          } catch (const GE3D::Exception& e) {
            thrown = e.m_msg;
          }
          for (const CString& note : served.GetNotes()) thrown += L"\n" + note;
        } else {
          entry.save(doc, file);
        }
        EXPECT_EQ(Questions(), questions) << "nothing is asked";
        EXPECT_TRUE(m_scripted->GetFileQuestions().empty()) << "no file name is asked for";
        EXPECT_TRUE(Bytes(file) == original) << "nothing is written";
        EXPECT_FALSE(fs::exists(file.string() + ".1~")) << "no copy is made";
        EXPECT_NE(said().Find(reason), -1) << said().GetString();
      };
      if (std::string(state) == "opening") {
        fs::create_directories(file.parent_path());
        fs::copy_file(PLATFORM::ToNativePath(SampleHouse()), file);
        // The save's own refusal, or (a command a program sends) the refusal of every call while a model opens.
        reason = L"the model \"" + Text(file) + L"\" is still being opened. Wait for its end first.";
        // The save comes while the model is meshed, within the open.
        App().SetOpenMeshSampler([&](STPIF::STPHelper&) {
          for (VelaMVDoc* doc : ModelDocs()) {
            if (doc->GetPathName() == Text(file)) take(doc);
          }
          return std::vector<STPIF::Instance*>{};
        });
        VelaMVDoc* doc = App().OnFileOpen(Text(file));
        App().SetOpenMeshSampler(nullptr);
        ASSERT_NE(doc, nullptr);
        EXPECT_FALSE(original.empty()) << "the save came within the open";
        GetVelaAppContext()->CloseVelaMVDoc(doc);
      } else {
        VelaMVDoc* doc = OpenCopy(SampleHouse(), file);
        ASSERT_NE(doc, nullptr);
        doc->Modify(true);
        reason = L"The model \"" + Text(file) + L"\" is not saved: it has been closed.";
        doc->MarkCloseGranted();
        take(doc);
        doc->Modify(false);
        GetVelaAppContext()->CloseVelaMVDoc(doc);
      }
      MFCTESTING::Pump(5);
    }
  }
}

// The status bar tells how the last save ended: after a save that failed it no longer says the file was saved.
TEST_F(SaveEntryPoints, AFailedSaveSaysSoInTheStatusBar) {
  const fs::path file = m_folder / "plan.ifc";
  VelaMVDoc* doc = OpenCopy(SampleHouse(), file);
  ASSERT_NE(doc, nullptr);
  doc->Modify(true);
  Menu(wxID_SAVE);
  EXPECT_EQ(StatusText(), CString(L"The file was saved."));
  doc->Modify(true);
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  Menu(wxID_SAVE);
  EXPECT_EQ(StatusText(), CString(L"The file could not be saved."));
  EXPECT_TRUE(doc->IsModified());
}

// Reading a model is no change of it: it is never marked while it opens (the events go on meanwhile, and an
// automation Quit then must not be refused). A command that leaves only its undo mark (a dialog closed without OK)
// changes nothing either.
TEST_F(SaveEntryPoints, NeitherTheOpenNorAnUnconfirmedCommandMarksTheModel) {
  int samples = 0;
  int marked = 0;
  wxTimer sampler;
  sampler.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    for (VelaMVDoc* open : ModelDocs()) {
      ++samples;
      if (open->IsModified() || open->GetUserReadableName().EndsWith(" *")) ++marked;
    }
  });
  sampler.Start(1);
  VelaMVDoc* doc = OpenCopy(SampleHouse(), m_folder / "plan.ifc");
  sampler.Stop();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(marked, 0) << "of " << samples << " looks during the open";
  EXPECT_TRUE(doc->GetUndoMgr()->GetUnits().empty()) << "reading the model recorded nothing";
  m_frame->RunCommand(L"_CmdUndoMark");
  EXPECT_FALSE(doc->IsModified());
  EXPECT_FALSE(doc->GetUserReadableName().EndsWith(" *"));
}

// The editing keys act on the active model wherever the focus is: Ctrl+Z and Ctrl+Y from the command input; Ctrl+Q
// from the empty document area with no model open.
TEST_F(SaveEntryPoints, TheFramesKeysHoldInTheCommandInputAndOnTheEmptyDocumentArea) {
  VelaMVDoc* doc = OpenCopy(SampleHouse(), m_folder / "plan.ifc");
  ASSERT_NE(doc, nullptr);
  auto* database = dynamic_cast<VelaDbDatabaseIfc*>(doc->m_velaDocument->FindDatabase());
  STPIF::Instance* wall = database->m_stp->FindInstanceById(kWallId);
  ASSERT_NE(wall, nullptr);
  RunCmdDelete({wall});
  ASSERT_TRUE(wall->IsDeleted());
  CommandInput()->SetFocus();
  MFCTESTING::Pump(5);
  Press(CommandInput(), 'Z');
  EXPECT_FALSE(wall->IsDeleted()) << "Ctrl+Z undid the delete";
  EXPECT_FALSE(doc->IsModified());
  Press(CommandInput(), 'Y');
  EXPECT_TRUE(wall->IsDeleted()) << "Ctrl+Y redid it";
  GetVelaAppContext()->CloseVelaMVDoc(doc);
  ASSERT_TRUE(MFCTESTING::PumpUntil([this] { return ModelDocs().empty(); }));

  int exits = 0;
  auto exit = [&exits](wxCommandEvent&) { ++exits; };
  m_frame->Bind(wxEVT_MENU, exit, wxID_EXIT);
  Press(m_frame->GetClientWindow(), 'Q');
  m_frame->Unbind(wxEVT_MENU, exit, wxID_EXIT);
  EXPECT_EQ(exits, 1);
}

// As the window system hands them over: a click on the empty document area with no model open, then Ctrl+Q,
// exits as the application menu's Exit does (the exit is only counted here).
TEST_F(SaveEntryPoints, CtrlQAfterAClickOnTheEmptyDocumentAreaExits) {
  ASSERT_TRUE(ModelDocs().empty());
  m_frame->Raise();
  MFCTESTING::Pump(50);
  int exits = 0;
  auto exit = [&exits](wxCommandEvent&) { ++exits; };
  m_frame->Bind(wxEVT_MENU, exit, wxID_EXIT);
  wxUIActionSimulator input;
  const wxRect area = m_frame->GetClientWindow()->GetScreenRect();
  input.MouseMove(area.GetPosition() + wxPoint(area.width / 2, area.height / 2));
  MFCTESTING::Pump(50);
  input.MouseClick();
  MFCTESTING::Pump(100);
  input.Char('q', wxMOD_CONTROL);
  MFCTESTING::PumpUntil([&] { return exits > 0; }, 2000);
  m_frame->Unbind(wxEVT_MENU, exit, wxID_EXIT);
  EXPECT_EQ(exits, 1);
}

}  // namespace
}  // namespace SHELLTEST
