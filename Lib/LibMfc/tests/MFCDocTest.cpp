// The document base without windows: saves with numbered backups and their failures, the title marker and
// the recent-file list.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/log.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <thread>

#include "Lib3d/Base/Exception.h"
#include "Lib3d/Util/FileHelper.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/SysValBool.h"
#include "LibGlobal/SysValInt.h"
#include "LibMfc/MFCDoc.h"
#include "LibMfc/MFCDocManager.h"
#include "LibMfc/Testing/UiTesting.h"
#include "LibMfc/WxText.h"
#include "LibPlatform/Files.h"
#include "LibPlatform/Prompt.h"
#include "LibPlatform/Unattended.h"
#include "LibUnitTest/WriteTargets.h"
#include "MfcTestSupport.h"

namespace {

using namespace MFCTEST;

enum class SaveMode {
  kWrite,                       // the document's own write
  kReturnFalse,                 // the save fails without a word
  kThrowError,                  // the save throws the system's own error
  kReplaceThenThrowInt,         // the file replaced by the new one, then something that is no error class
  kReplaceThenLockFolderThrow,  // the same, and the folder is locked so that the file cannot be put back
};

class TestDoc : public MFC::MFCDoc {
 public:
  bool OnSaveDocument(const wxString& path) override {
    if (m_beforeWrite) m_beforeWrite();
    switch (m_mode) {
      case SaveMode::kWrite:
        return MFC::MFCDoc::OnSaveDocument(path);
      case SaveMode::kReturnFalse:
        return false;
      case SaveMode::kThrowError:
        throw GE3D::Exception(L"The disk is full.");
      case SaveMode::kReplaceThenThrowInt:
        MFC::MFCDoc::OnSaveDocument(path);
        throw 42;
      case SaveMode::kReplaceThenLockFolderThrow:
        MFC::MFCDoc::OnSaveDocument(path);
        if (m_lockFolder) m_lockFolder();
        throw 42;
    }
    return false;
  }
  wxSTD ostream& SaveObject(wxSTD ostream& out) override {
    out << "new";
    return out;
  }
  // The file-name question is the program's; here only counted.
  bool SaveAs() override {
    ++m_saveAsCalls;
    return false;
  }

  SaveMode m_mode = SaveMode::kWrite;
  int m_saveAsCalls = 0;
  std::function<void()> m_beforeWrite;
  std::function<void()> m_lockFolder;
};

// Takes the file permissions of another user for the calling thread, so that a folder without write
// permission refuses writes also when the tests run as root (whose groups still apply: the test files give
// their group what they give others).
class ScopedOtherUser {
 public:
  ScopedOtherUser() {
    if (::geteuid() == 0) {
      m_previous = ::setfsuid(65534);
      m_active = true;
    }
  }
  ~ScopedOtherUser() {
    if (m_active) ::setfsuid(static_cast<uid_t>(m_previous));
  }
  ScopedOtherUser(const ScopedOtherUser&) = delete;
  ScopedOtherUser& operator=(const ScopedOtherUser&) = delete;

 private:
  int m_previous = 0;
  bool m_active = false;
};

class DocSave : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_wxStarted);
    m_manager = std::make_unique<MFC::MFCDocManager>(&m_context);
    m_path = m_folder.Work() / "model.ifc";
    WriteFile(m_path, "old");
    // Writable by every user: a save that fails halfway writes it as another user too.
    fs::permissions(m_path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
    m_doc.SetFilename(MFC::ToWx(Wide(m_path)));
    m_doc.SetDocumentSaved(true);
  }

  void SetBackups(bool on, int count) {
    GLOBAL::_GetSysVal<GLOBAL::SysValBool>(L"MakeBackUpFile")->SetValue(on);
    GLOBAL::_GetSysVal<GLOBAL::SysValInt>(L"MakeBackUpFileCount")->SetValue(count);
  }
  fs::path Backup(int number) const { return m_path.string() + "." + std::to_string(number) + "~"; }
  void MakeBackups(const std::vector<int>& numbers) {
    for (int n : numbers) WriteFile(Backup(n), "backup " + std::to_string(n));
  }
  std::vector<int> BackupNumbers() const {
    std::vector<int> numbers;
    for (const auto& [number, path] : UTIL::FileHelper::GetBackupFiles(Wide(m_path))) numbers.push_back(number);
    return numbers;
  }
  // Everything in the working folder with its content.
  std::map<std::string, std::string> WorkFiles() const {
    std::map<std::string, std::string> files;
    for (const auto& name : TestFolder::Names(m_folder.Work())) files[name] = ReadFile(m_folder.Work() / name);
    return files;
  }

  // First: starting wxWidgets installs the user interface's services, which the script below must replace.
  bool m_wxStarted = MFCTESTING::StartWx();
  TestFolder m_folder;
  StartedGlobal m_global;
  PLATFORM::ScriptedPrompt m_prompt;
  FakeContext m_context;
  std::unique_ptr<MFC::MFCDocManager> m_manager;  // the documents' manager, and with it their context
  TestDoc m_doc;
  fs::path m_path;
};

struct BackupCase {
  const char* name;
  bool enabled;
  int count;
  std::vector<int> before;
  std::vector<int> after;
};

class DocSaveBackups : public DocSave, public ::testing::WithParamInterface<BackupCase> {};

TEST_P(DocSaveBackups, KeepsTheNewestBackupsAfterASave) {
  const BackupCase& c = GetParam();
  SetBackups(c.enabled, c.count);
  MakeBackups(c.before);
  EXPECT_EQ(m_doc.DoFileSave(), TRUE) << c.name;
  EXPECT_EQ(ReadFile(m_path), "new") << c.name;
  EXPECT_EQ(BackupNumbers(), c.after) << c.name;
  for (int n : c.after) {
    // Backups that stay keep their content; the new one holds the file as it was before the save.
    const bool isNew = std::find(c.before.begin(), c.before.end(), n) == c.before.end();
    EXPECT_EQ(ReadFile(Backup(n)), isNew ? "old" : "backup " + std::to_string(n)) << c.name << " backup " << n;
  }
  EXPECT_TRUE(TestFolder::Names(m_folder.Tmp()).empty()) << c.name << ": the temporary copy is removed";
  EXPECT_TRUE(m_prompt.GetAsked().empty()) << c.name;
  EXPECT_FALSE(m_doc.IsModified());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DocSaveBackups,
    ::testing::Values(BackupCase{"first backup", true, 5, {}, {1}},
                      BackupCase{"gaps: 1, 2, 7 at count 5", true, 5, {1, 2, 7}, {1, 2, 7, 8}},
                      BackupCase{"1 to 6 at count 5", true, 5, {1, 2, 3, 4, 5, 6}, {3, 4, 5, 6, 7}},
                      BackupCase{"count 1", true, 1, {1, 2, 3}, {4}}, BackupCase{"off", false, 5, {1, 2}, {1, 2}}));

struct FailureCase {
  const char* name;
  SaveMode mode;
  bool backups;
  bool readOnlyFolder;    // the folder refuses writes during the whole save
  const wchar_t* report;  // the text reported, or null to skip that check
};

class DocSaveFailures : public DocSave, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DocSaveFailures, LeaveFileAndBackupsAsTheyWereWithOneReport) {
  const FailureCase& c = GetParam();
  SetBackups(c.backups, 5);
  MakeBackups({1, 2, 3, 4, 5, 6});
  m_doc.m_mode = c.mode;
  const auto before = WorkFiles();
  m_prompt.Answer(IDOK);
  BOOL result = TRUE;
  if (c.readOnlyFolder) {
    fs::permissions(m_folder.Work(), fs::perms::owner_write, fs::perm_options::remove);
    ScopedOtherUser otherUser;
    result = m_doc.DoFileSave();
  } else {
    result = m_doc.DoFileSave();
  }
  fs::permissions(m_folder.Work(), fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(result, FALSE) << c.name;
  EXPECT_EQ(WorkFiles(), before) << c.name;
  EXPECT_TRUE(TestFolder::Names(m_folder.Tmp()).empty()) << c.name << ": the temporary copy is removed";
  ASSERT_EQ(m_prompt.GetAsked().size(), 1u) << c.name;
  EXPECT_EQ(m_prompt.GetAsked()[0].type, MB_OK | MB_ICONERROR);
  if (c.report) {
    EXPECT_EQ(m_prompt.GetAsked()[0].text, CString(c.report)) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DocSaveFailures,
    ::testing::Values(
        FailureCase{"save returns false", SaveMode::kReturnFalse, true, false, nullptr},
        FailureCase{"save throws the system's error", SaveMode::kThrowError, true, false, L"The disk is full."},
        FailureCase{"save throws an int after replacing the file", SaveMode::kReplaceThenThrowInt, true, false,
                    L"An unexpected error occurred."},
        FailureCase{"the system's error without backups", SaveMode::kThrowError, false, false, L"The disk is full."},
        FailureCase{"read-only folder", SaveMode::kWrite, true, true, nullptr},
        FailureCase{"read-only folder without backups", SaveMode::kWrite, false, true, nullptr}));

TEST_F(DocSave, ModifiedDocumentAsksBeforeItCloses) {
  SetBackups(false, 5);
  m_doc.SetTitleText(L"model.ifc");
  struct Case {
    int answer;
    bool closes;
    const char* content;  // of the file afterwards
  };
  for (const Case& c : {Case{IDCANCEL, false, "old"}, Case{IDNO, true, "old"}, Case{IDYES, true, "new"}}) {
    m_doc.SetModifiedFlag(TRUE);
    m_prompt.Answer(c.answer);
    EXPECT_EQ(m_doc.OnSaveModified(), c.closes) << c.answer;
    EXPECT_EQ(m_doc.IsModified(), !c.closes) << c.answer;
    EXPECT_EQ(ReadFile(m_path), c.content) << c.answer;
  }
  ASSERT_EQ(m_prompt.GetAsked().size(), 3u);
  EXPECT_EQ(m_prompt.GetAsked()[0].text, CString(L"Save changes to model.ifc?"));
  EXPECT_EQ(m_prompt.GetAsked()[0].type, MB_YESNOCANCEL | MB_ICONEXCLAMATION);
  // An unmodified document closes without a question.
  EXPECT_TRUE(m_doc.OnSaveModified());
  EXPECT_EQ(m_prompt.GetAsked().size(), 3u);
}

TEST_F(DocSave, FalseReportNamesTheFile) {
  m_doc.m_mode = SaveMode::kReturnFalse;
  m_prompt.Answer(IDOK);
  EXPECT_EQ(m_doc.DoFileSave(), FALSE);
  ASSERT_EQ(m_prompt.GetAsked().size(), 1u);
  EXPECT_EQ(m_prompt.GetAsked()[0].text, L"The document could not be saved to \"" + Wide(m_path) + L"\".");
}

TEST_F(DocSave, TakenBackupNameFailsBeforeAnythingChanges) {
  // Ten digits are no backup number, so the next backup's name is taken by a file of the user's.
  SetBackups(true, 5);
  MakeBackups({999999999});
  WriteFile(Backup(1000000000), "the user's");
  const auto before = WorkFiles();
  m_prompt.Answer(IDOK);
  EXPECT_EQ(m_doc.DoFileSave(), FALSE);
  EXPECT_EQ(WorkFiles(), before);
  EXPECT_TRUE(TestFolder::Names(m_folder.Tmp()).empty());
  ASSERT_EQ(m_prompt.GetAsked().size(), 1u);
  EXPECT_EQ(m_prompt.GetAsked()[0].text,
            L"File exists already and can not overrite it.[" + Wide(Backup(1000000000)) + L"]");
}

TEST_F(DocSave, FileThatCannotBePutBackKeepsItsBackupAndNamesIt) {
  SetBackups(true, 5);
  m_doc.m_mode = SaveMode::kReplaceThenLockFolderThrow;
  // The folder refuses writes only once the backup is made and the file replaced.
  std::optional<ScopedOtherUser> otherUser;
  m_doc.m_lockFolder = [&] {
    fs::permissions(m_folder.Work(), fs::perms::owner_write, fs::perm_options::remove);
    otherUser.emplace();
  };
  m_prompt.Answer(IDOK);
  const BOOL result = m_doc.DoFileSave();
  otherUser.reset();
  fs::permissions(m_folder.Work(), fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(result, FALSE);
  EXPECT_TRUE(TestFolder::Names(m_folder.Tmp()).empty()) << "nothing goes into the temporary folder";
  EXPECT_EQ(ReadFile(Backup(1)), "old");
  ASSERT_EQ(m_prompt.GetAsked().size(), 1u);
  const CString text = m_prompt.GetAsked()[0].text;
  EXPECT_NE(text.Find(L"An unexpected error occurred."), -1) << text.GetString();
  EXPECT_NE(text.Find(Wide(Backup(1)).GetString()), -1) << text.GetString();
}

// The write replaces the file in one step: with backups off, nothing but the file is beside it while the save
// writes (no hidden copy of the old file that would need its room on the disk).
TEST_F(DocSave, WithoutBackupsTheSaveMakesNoCopyOfTheFile) {
  SetBackups(false, 5);
  std::vector<std::string> during;
  m_doc.m_beforeWrite = [&] { during = TestFolder::Names(m_folder.Work()); };
  EXPECT_EQ(m_doc.DoFileSave(), TRUE);
  EXPECT_EQ(during, std::vector<std::string>{"model.ifc"});
  EXPECT_EQ(ReadFile(m_path), "new");
}

TEST_F(DocSave, BackupsHaveTheModeOfTheFile) {
  // A private model gets private backups, whatever the umask gives new files.
  SetBackups(true, 5);
  fs::permissions(m_path, fs::perms::owner_read | fs::perms::owner_write);
  const mode_t umask = ::umask(022);
  const BOOL saved = m_doc.DoFileSave();
  ::umask(umask);
  ASSERT_EQ(saved, TRUE);
  EXPECT_EQ(fs::status(Backup(1)).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(m_path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(DocSave, ReadOnlyFileIsRefusedWithTheReason) {
  // 0444 is read-only for everyone, root included: decided by the permission bits, as editors do.
  for (const bool backups : {true, false}) {
    SetBackups(backups, 5);
    fs::permissions(m_path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const auto before = WorkFiles();
    m_prompt.Answer(IDOK);
    EXPECT_EQ(m_doc.DoFileSave(), FALSE) << backups;
    EXPECT_EQ(WorkFiles(), before) << backups;
    ASSERT_FALSE(m_prompt.GetAsked().empty());
    const CString text = m_prompt.GetAsked().back().text;
    EXPECT_NE(text.Find(L"read-only"), -1) << text.GetString();
    EXPECT_NE(text.Find(L"Save As"), -1) << text.GetString();
    EXPECT_NE(text.Find(Wide(m_path)), -1) << text.GetString();
  }
  EXPECT_EQ(m_doc.m_saveAsCalls, 0);
}

TEST_F(DocSave, NeedsNoRoomInTheTemporaryFolder) {
  // A temporary folder that takes no file at all (a file where the folder belongs), as a full one would.
  fs::remove_all(m_folder.Tmp());
  WriteFile(m_folder.Tmp(), "not a folder");
  for (const bool backups : {true, false}) {
    SetBackups(backups, 5);
    EXPECT_EQ(m_doc.DoFileSave(), TRUE) << backups;
    EXPECT_EQ(ReadFile(m_path), "new") << backups;
  }
  EXPECT_TRUE(m_prompt.GetAsked().empty());
  EXPECT_EQ(TestFolder::Names(m_folder.Work()), (std::vector<std::string>{"model.ifc", "model.ifc.1~"}));
  fs::remove(m_folder.Tmp());
  fs::create_directories(m_folder.Tmp());
}

TEST_F(DocSave, StaleTemporaryFilesOfAKilledSaveGoAtTheNextSave) {
  // Only the file's own: the user's files that look like temporary files, and another file's, stay.
  SetBackups(false, 5);
  for (const char* name : {".model.ifc.kestrel-tmp-X1y2Z3", ".other.ifc.kestrel-tmp-X1y2Z3", ".notes.txt.tmpABC123",
                           ".report.docx.tmp9x8Y7z", ".model.ifc.tmpX1y2Z3"}) {
    WriteFile(m_folder.Work() / name, "half of a model");
    fs::last_write_time(m_folder.Work() / name, fs::file_time_type::clock::now() - std::chrono::hours(1));
  }
  EXPECT_EQ(m_doc.DoFileSave(), TRUE);
  EXPECT_EQ(TestFolder::Names(m_folder.Work()),
            (std::vector<std::string>{".model.ifc.tmpX1y2Z3", ".notes.txt.tmpABC123", ".other.ifc.kestrel-tmp-X1y2Z3",
                                      ".report.docx.tmp9x8Y7z", "model.ifc"}));
}

// A save whose process is killed (kill -9) while it writes leaves the file as it was and adds no backup, so that
// repeated interrupted saves never push the real older backups out; the temporary file it left goes when the model
// is next opened (or saved: above). The test runs its own program again as the saving process, which says where it
// stands by a file of its own and then waits to be killed: the test waits for that file, never for a time.
struct KilledSaveCase {
  const char* name;
  const char* point;     // where the save stands when it is killed: "write" (before it writes), "replace" (its new
                         // file complete, just before it replaces the file)
  bool leavesTemporary;  // whether its temporary file is left beside the file
};

class DocSaveKilled : public DocSave, public ::testing::WithParamInterface<KilledSaveCase> {};

TEST_P(DocSaveKilled, LeavesTheFileAndItsBackupsAndTheTemporaryFileGoesAtTheNextOpen) {
  const KilledSaveCase& c = GetParam();
  SetBackups(true, 5);
  if (const char* child = std::getenv("KESTREL_KILLED_SAVE_FILE")) {
    // The saving process: the model's file, where to stop, and the file that says it stopped there.
    const std::string ready = std::getenv("KESTREL_KILLED_SAVE_READY");
    const auto stop = [ready] {
      WriteFile(ready, "stopped");
      for (;;) ::pause();
    };
    const fs::path file = child;
    m_doc.SetFilename(MFC::ToWx(Wide(file)));
    if (std::string(c.point) == "write") m_doc.m_beforeWrite = stop;
    PLATFORM::SetBeforeReplaceHook([&](const CString& target) {
      if (std::string(c.point) == "replace" && target == Wide(file)) stop();
    });
    m_doc.DoFileSave();
    ADD_FAILURE() << "the save ran to its end";
    return;
  }
  MakeBackups({1, 2});
  const auto before = WorkFiles();
  const fs::path ready = m_folder.Dir() / "ready";
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const std::string filter = std::string("--gtest_filter=") +
                               ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "." +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    ::setenv("KESTREL_KILLED_SAVE_FILE", m_path.c_str(), 1);
    ::setenv("KESTREL_KILLED_SAVE_READY", ready.c_str(), 1);
    const std::string log = (m_folder.Dir() / "child.log").string();
    if (!std::freopen(log.c_str(), "w", stdout) || !std::freopen(log.c_str(), "a", stderr)) ::_exit(126);
    ::execl("/proc/self/exe", "/proc/self/exe", filter.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Until the saving process says it stands where it is killed (or it ended: then it failed).
  int status = 0;
  bool ended = false;
  while (!fs::exists(ready) && !ended) {
    ended = ::waitpid(pid, &status, WNOHANG) == pid;
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_FALSE(ended) << c.name << ": the saving process ended first\n" << ReadFile(m_folder.Dir() / "child.log");
  ASSERT_EQ(::kill(pid, SIGKILL), 0);
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  fs::remove(ready);
  fs::remove(m_folder.Dir() / "child.log");

  // The file as it was, no backup added, and the save's temporary file where it stopped after it began to write.
  auto after = WorkFiles();
  std::vector<std::string> temporaries;
  for (auto it = after.begin(); it != after.end();) {
    if (PLATFORM::IsTempFileOf(L"model.ifc", it->first)) {
      temporaries.push_back(it->first);
      it = after.erase(it);
    } else {
      ++it;
    }
  }
  EXPECT_EQ(after, before) << c.name;
  EXPECT_EQ(BackupNumbers(), (std::vector<int>{1, 2})) << c.name;
  EXPECT_EQ(temporaries.size(), c.leavesTemporary ? 1u : 0u) << c.name;

  // The next open of the model takes the leftover away. (Its process is a later one than the killed save's: this one
  // started before it, so the file is made to look as old as a leftover of an earlier run.)
  for (const std::string& name : temporaries)
    fs::last_write_time(m_folder.Work() / name, fs::file_time_type::clock::now() - std::chrono::hours(1));
  TestDoc opened;
  EXPECT_TRUE(opened.OnOpenDocument(MFC::ToWx(Wide(m_path)))) << c.name;
  EXPECT_EQ(WorkFiles(), before) << c.name << ": only the file and its backups are left";
}

INSTANTIATE_TEST_SUITE_P(Points, DocSaveKilled,
                         ::testing::Values(KilledSaveCase{"killed before it writes", "write", false},
                                           KilledSaveCase{"killed with its new file complete", "replace", true}));

TEST_F(DocSave, SaveOverALinkReplacesTheFileItNames) {
  SetBackups(true, 5);
  fs::create_directories(m_folder.Work() / "store");
  fs::rename(m_path, m_folder.Work() / "store" / "real.ifc");
  fs::create_symlink("store/real.ifc", m_path);
  EXPECT_EQ(m_doc.DoFileSave(), TRUE);
  EXPECT_TRUE(fs::is_symlink(m_path));
  EXPECT_EQ(ReadFile(m_folder.Work() / "store" / "real.ifc"), "new");
  // The backup lies beside the file, where the next save finds it, not beside the link.
  EXPECT_EQ(ReadFile(m_folder.Work() / "store" / "real.ifc.1~"), "old");
  EXPECT_EQ(TestFolder::Names(m_folder.Work() / "store"), (std::vector<std::string>{"real.ifc", "real.ifc.1~"}));
  EXPECT_FALSE(fs::exists(Backup(1)));
  m_doc.Modify(true);
  EXPECT_EQ(m_doc.DoFileSave(), TRUE);
  EXPECT_EQ(TestFolder::Names(m_folder.Work() / "store"),
            (std::vector<std::string>{"real.ifc", "real.ifc.1~", "real.ifc.2~"}));
}

TEST_F(DocSave, EveryKindOfTargetIsSavedBesideItsFileOrRefusedWithWhatItIs) {
  // Over each target: the save over the model's own file (backups off, then on) and the write of a Save As.
  const fs::path folder = m_folder.Work() / "targets";
  fs::create_directories(folder);
  LIBUNITTEST::WriteTargets targets(folder, ".ifc");
  for (const std::string& skipped : targets.Skipped())
    std::printf("[   NOTE   ] not tried here: %s\n", skipped.c_str());
  enum class Entry { kSave, kSaveWithBackups, kSaveAsWrite };
  for (const LIBUNITTEST::WriteTarget& c : targets.Cases()) {
    for (const Entry entry : {Entry::kSave, Entry::kSaveAsWrite, Entry::kSaveWithBackups}) {
      SCOPED_TRACE(c.name + (entry == Entry::kSave          ? ", save"
                             : entry == Entry::kSaveAsWrite ? ", save as"
                                                            : ", save with backups"));
      const CString path = Wide(c.path);
      const bool backups = entry == Entry::kSaveWithBackups;
      SetBackups(backups, 5);
      const std::map<std::string, std::string> before = targets.Listing();
      std::map<std::string, std::string> expected = before;
      if (c.refusal.empty()) {
        const std::string file = targets.Key(c.file);
        expected[file] = LIBUNITTEST::WriteTargets::WithContent(before.at(file), "new");
        if (backups) {
          // A backup is named "<name>.1~", the name fitted to 255 bytes (cut with a mark) where it must be.
          const size_t slash = file.rfind('/') + 1;
          const std::string name = PLATFORM::ToNativePath(PLATFORM::FitName(Wide(file.substr(slash)), 3));
          if (name != file.substr(slash)) {
            EXPECT_LE(name.size() + 3, 255u);
          }
          expected[file.substr(0, slash) + name + ".1~"] = before.at(file);
        }
      }
      CString message;
      bool saved = false;
      if (entry == Entry::kSaveAsWrite) {
        try {
          saved = m_doc.OnSaveDocument(MFC::ToWx(path));
        } catch (const GE3D::Exception& e) {
          message = e.GetMessage();
        }
      } else {
        m_doc.SetFilename(MFC::ToWx(path));
        m_doc.RememberFileStamp();  // as opened: nothing changed on disk since
        m_doc.Modify(true);         // with something to write
        m_prompt.Answer(IDOK);
        saved = m_doc.DoFileSave() == TRUE;
        if (!saved && !m_prompt.GetAsked().empty()) message = m_prompt.GetAsked().back().text;
      }
      EXPECT_EQ(saved, c.refusal.empty()) << message.GetString();
      if (!c.refusal.empty()) {
        EXPECT_NE(message.Find(CString(c.refusal)), -1) << message.GetString();
        EXPECT_NE(message.Find(path), -1) << message.GetString();
      }
      EXPECT_EQ(targets.Listing(), expected);
      // The next entry starts from the file as it was.
      if (c.refusal.empty()) WriteFile(c.file, "old");
    }
  }
}

// A save never makes a file whose name is only the extension, nor writes at a folder: the one save routine refuses
// such a target with a message naming it, on each road that hands it a path (Save As with the name, the save of
// a program's SaveAs), and the document keeps its file; nothing is added to the folder.
TEST_F(DocSave, ATargetThatIsAFolderOrOnlyAnExtensionIsRefusedNamingIt) {
  const fs::path folder = m_folder.Work() / "models";
  fs::create_directories(folder);
  const struct {
    const char* what;
    std::string path;
    const wchar_t* says;
  } cases[] = {
      {"a folder", folder.string(), L"is a folder"},
      {"a folder with its slash", folder.string() + "/", L"is a folder"},
      {"a folder not there, with its slash", (m_folder.Work() / "none").string() + "/", L"names no file"},
      {"only the extension", (folder / ".ifc").string(), L"is only an extension"},
      {"only the extension, in capitals", (folder / ".IFC").string(), L"is only an extension"},
  };
  const std::string own = m_path.string();
  enum class Road { kDoSave, kSaveToFile };
  for (const auto& c : cases) {
    for (const Road road : {Road::kDoSave, Road::kSaveToFile}) {
      SCOPED_TRACE(std::string(c.what) + (road == Road::kDoSave ? ", save as with the name" : ", the save routine"));
      m_doc.Modify(true);
      m_prompt.Answer(IDOK);
      const BOOL saved = road == Road::kDoSave ? m_doc.DoSave(Wide(c.path), true) : m_doc.SaveToFile(Wide(c.path));
      EXPECT_EQ(saved, FALSE);
      ASSERT_FALSE(m_prompt.GetAsked().empty());
      const CString message = m_prompt.GetAsked().back().text;
      EXPECT_NE(message.Find(c.says), -1) << message.GetString();
      EXPECT_NE(message.Find(UTIL::FileHelper::GetFileName(Wide(c.path)).IsEmpty()
                                 ? Wide(c.path)
                                 : UTIL::FileHelper::GetFileName(Wide(c.path))),
                -1)
          << message.GetString();
      EXPECT_TRUE(TestFolder::Names(folder).empty()) << "nothing is made in the folder";
      EXPECT_EQ(MFC::FromWx(m_doc.GetFilename()), Wide(own)) << "the document keeps its file";
      EXPECT_TRUE(m_doc.IsModified());
    }
  }
}

TEST(DocSaveTarget, NamesThatAreNoFilesAreUnfit) {
  const struct {
    const wchar_t* path;
    bool fit;
  } cases[] = {
      {L"/m/model.ifc", true}, {L"/m/.hidden.ifc", true}, {L"/m/model", true},
      {L"/m/.ifc", false},     {L"/m/.IFC", false},       {L"/m/", false},
      {L"/m/.", false},        {L"/m/..", false},         {L"model.ifc.", true},
      {L"/", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MFC::MFCDoc::DescribeUnfitTarget(c.path).IsEmpty(), c.fit) << PLATFORM::WideToUtf8(c.path);
  }
}

TEST_F(DocSave, TheFileAndItsBackupsKeepTheirOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "only the superuser may give a file to another user";
  SetBackups(true, 5);
  ASSERT_EQ(0, ::chown(m_path.c_str(), 65534, 65534));
  ASSERT_EQ(0, ::chmod(m_path.c_str(), 0600));
  EXPECT_EQ(m_doc.DoFileSave(), TRUE);
  m_doc.Modify(true);
  EXPECT_EQ(m_doc.DoFileSave(), TRUE);
  for (const fs::path& path : {m_path, Backup(1), Backup(2)}) {
    struct stat st {};
    ASSERT_EQ(0, ::stat(path.c_str(), &st)) << path;
    EXPECT_EQ(st.st_uid, 65534u) << path;
    EXPECT_EQ(st.st_gid, 65534u) << path;
    EXPECT_EQ(st.st_mode & 07777, 0600u) << path;
  }
}

// What the user answers when the file changed on disk or its read had problems, and what is on disk afterwards.
struct ConcernCase {
  const char* name;
  bool changedOnDisk;
  int readProblems;
  int answer;
  BOOL result;
  const char* content;  // of the file afterwards
  bool backup;          // a backup of the file as it was before, though backups are off
  int saveAs;           // Save As asked for
};

class DocSaveConcerns : public DocSave, public ::testing::WithParamInterface<ConcernCase> {};

TEST_P(DocSaveConcerns, AskBeforeSavingOverTheFile) {
  const ConcernCase& c = GetParam();
  SetBackups(false, 5);
  m_doc.RememberFileStamp();
  m_doc.SetFileReadProblems(c.readProblems);
  std::string before = "old";
  if (c.changedOnDisk) {
    // Another program replaces the file, as editors save.
    before = "their version";
    WriteFile(m_folder.Work() / "theirs", before);
    fs::rename(m_folder.Work() / "theirs", m_path);
  }
  m_prompt.Answer(c.answer);
  EXPECT_EQ(m_doc.DoFileSave(), c.result) << c.name;
  EXPECT_EQ(ReadFile(m_path), c.content) << c.name;
  EXPECT_EQ(fs::exists(Backup(1)), c.backup) << c.name;
  if (c.backup) {
    EXPECT_EQ(ReadFile(Backup(1)), before) << c.name;
  }
  EXPECT_EQ(m_doc.m_saveAsCalls, c.saveAs) << c.name;
  ASSERT_EQ(m_prompt.GetAsked().size(), 1u) << c.name;
  const PLATFORM::ScriptedPrompt::Asked& asked = m_prompt.GetAsked()[0];
  EXPECT_EQ(asked.type, MB_YESNOCANCEL | MB_ICONWARNING) << c.name;
  EXPECT_EQ(asked.text.Find(L"changed on disk") != -1, c.changedOnDisk) << asked.text.GetString();
  CString problems;
  problems.Format(L"reported %d problem(s)", c.readProblems);
  EXPECT_EQ(asked.text.Find(problems) != -1, c.readProblems > 0) << asked.text.GetString();
  EXPECT_NE(asked.text.Find(Wide(m_path)), -1) << asked.text.GetString();
  EXPECT_EQ(asked.text.Find(L".["), -1) << "the file is named in the sentence: " << asked.text.GetString();
  // A save that wrote the file takes its new stamp and leaves the read's problems behind: the next asks nothing.
  if (c.result == TRUE && c.saveAs == 0) {
    EXPECT_FALSE(m_doc.FileChangedOnDisk()) << c.name;
    EXPECT_EQ(m_doc.GetFileReadProblems(), 0) << c.name;
    EXPECT_EQ(m_doc.DoFileSave(), TRUE) << c.name;
    EXPECT_EQ(m_prompt.GetAsked().size(), 1u) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DocSaveConcerns,
    ::testing::Values(ConcernCase{"changed on disk, overwrite", true, 0, IDYES, TRUE, "new", true, 0},
                      ConcernCase{"changed on disk, Save As", true, 0, IDNO, FALSE, "their version", false, 1},
                      ConcernCase{"changed on disk, cancel", true, 0, IDCANCEL, FALSE, "their version", false, 0},
                      ConcernCase{"read problems, save", false, 2, IDYES, TRUE, "new", true, 0},
                      ConcernCase{"read problems, cancel", false, 2, IDCANCEL, FALSE, "old", false, 0},
                      ConcernCase{"both, save", true, 5, IDYES, TRUE, "new", true, 0}));

TEST_F(DocSave, OpeningTakesTheStampAndOnlyARealChangeCounts) {
  // The stamp is taken at the open; saving (or touching nothing) is no change on disk.
  TestDoc doc;
  wxLogNull quiet;
  ASSERT_TRUE(doc.OnOpenDocument(MFC::ToWx(Wide(m_path))));
  EXPECT_FALSE(doc.FileChangedOnDisk());
  EXPECT_TRUE(doc.IsOwnFile(Wide(m_path)));
  EXPECT_FALSE(doc.IsOwnFile(Wide(m_folder.Work() / "other.ifc")));
  WriteFile(m_path, "longer content");
  EXPECT_TRUE(doc.FileChangedOnDisk());
  fs::remove(m_path);
  EXPECT_TRUE(doc.FileChangedOnDisk());
}

TEST_F(DocSave, SaveGoesThroughTheRecentFileList) {
  SetBackups(false, 5);
  EXPECT_EQ(m_doc.DoFileSave(), TRUE);
  ASSERT_FALSE(m_context.m_recent.empty());
  EXPECT_EQ(m_context.m_recent.front(), Wide(m_path));
}

TEST_F(DocSave, OpeningAFileThatFailsStillAddsItToTheRecentFiles) {
  TestDoc doc;
  wxLogNull quiet;
  EXPECT_FALSE(doc.OnOpenDocument(MFC::ToWx(Wide(m_folder.Work() / "missing.ifc"))));
  ASSERT_FALSE(m_context.m_recent.empty());
  EXPECT_EQ(m_context.m_recent.front(), Wide(m_folder.Work() / "missing.ifc"));
}

TEST_F(DocSave, OwnWriteReplacesTheFileInOneStep) {
  // The write goes to a new file renamed over the old one: a reader holding the old file keeps it.
  SetBackups(false, 5);
  std::ifstream reader(m_path, std::ios::binary);
  const auto permissionsBefore = fs::status(m_path).permissions();
  EXPECT_EQ(m_doc.DoFileSave(), TRUE);
  std::string held;
  std::getline(reader, held);
  EXPECT_EQ(held, "old");
  EXPECT_EQ(ReadFile(m_path), "new");
  EXPECT_EQ(fs::status(m_path).permissions(), permissionsBefore) << "the file keeps its permissions";
}

// A save of a model that is unchanged over its file as it read or last wrote it has nothing to write: the file stays
// (the same file, not a copy), and no backup pushes an older version out; a save with something to write writes
// and keeps its backup as before.
TEST_F(DocSave, AnUnchangedModelOverItsFileWritesNothingAndKeepsNoBackup) {
  SetBackups(true, 9);
  m_doc.RememberFileStamp();  // as opened
  const PLATFORM::FileStamp opened = PLATFORM::StampOfFile(Wide(m_path));
  for (int press = 0; press < 9; ++press) EXPECT_EQ(m_doc.DoFileSave(), TRUE) << press;
  EXPECT_EQ(PLATFORM::StampOfFile(Wide(m_path)), opened);
  EXPECT_EQ(ReadFile(m_path), "old");
  EXPECT_TRUE(BackupNumbers().empty());

  m_doc.Modify(true);
  EXPECT_EQ(m_doc.DoFileSave(), TRUE);
  EXPECT_EQ(ReadFile(m_path), "new");
  const PLATFORM::FileStamp written = PLATFORM::StampOfFile(Wide(m_path));
  for (int press = 0; press < 9; ++press) EXPECT_EQ(m_doc.DoFileSave(), TRUE) << press;
  EXPECT_EQ(PLATFORM::StampOfFile(Wide(m_path)), written);
  EXPECT_EQ(BackupNumbers(), std::vector<int>{1});
  EXPECT_EQ(ReadFile(Backup(1)), "old");
  EXPECT_TRUE(m_prompt.GetAsked().empty());

  // Once the file changed on disk the model no longer equals it: the save asks, as ever.
  WriteFile(m_path, "their version");
  m_prompt.Answer(IDCANCEL);
  EXPECT_EQ(m_doc.DoFileSave(), FALSE);
  EXPECT_EQ(m_prompt.GetAsked().size(), 1u);
}

// Another window or program saves the file while this save writes it (after every question, just before the
// replacement): the file stays as the other made it, and this save asks as for a file changed on disk (a program's
// call is refused), so that the two never both succeed over each other.
TEST_F(DocSave, AFileReplacedWhileTheSaveWritesIsNeverWrittenOverUnasked) {
  struct Case {
    const char* name;
    bool program;
    int answer;
    BOOL result;
    const char* content;  // of the file afterwards
    bool backup;          // a backup of the other's version
    int saveAs;
  };
  const Case cases[] = {
      {"a program's save", true, 0, FALSE, "their version", false, 0},
      {"the user cancels", false, IDCANCEL, FALSE, "their version", false, 0},
      {"the user saves under another name", false, IDNO, FALSE, "their version", false, 1},
      {"the user saves over it", false, IDYES, TRUE, "new", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(m_path, "old");
    for (const auto& [number, backup] : UTIL::FileHelper::GetBackupFiles(Wide(m_path)))
      fs::remove(PLATFORM::ToNativePath(backup));
    SetBackups(false, 5);
    m_doc.RememberFileStamp();
    m_doc.Modify(true);
    m_doc.m_saveAsCalls = 0;
    bool replaced = false;
    PLATFORM::BeforeReplaceHook previous = PLATFORM::SetBeforeReplaceHook([&](const CString& target) {
      if (replaced || target != Wide(m_path)) return;
      replaced = true;
      WriteFile(m_folder.Work() / "theirs", "their version");
      fs::rename(m_folder.Work() / "theirs", m_path);
    });
    const size_t asked = m_prompt.GetAsked().size();
    BOOL result = FALSE;
    CString notes;
    if (c.program) {
      PLATFORM::UnattendedCall served;
      result = m_doc.DoFileSave();
      for (const CString& note : served.GetNotes()) notes += note;
    } else {
      m_prompt.Answer(c.answer);
      result = m_doc.DoFileSave();
    }
    PLATFORM::SetBeforeReplaceHook(previous);
    EXPECT_TRUE(replaced);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(ReadFile(m_path), c.content);
    EXPECT_EQ(fs::exists(Backup(1)), c.backup);
    if (c.backup) {
      EXPECT_EQ(ReadFile(Backup(1)), "their version");
    }
    EXPECT_EQ(m_doc.m_saveAsCalls, c.saveAs);
    EXPECT_EQ(m_doc.IsModified(), c.result == FALSE) << "the model is marked until it is saved";
    EXPECT_EQ(TestFolder::Names(m_folder.Work()).size(), c.backup ? 2u : 1u) << "no temporary file stays";
    if (c.program) {
      EXPECT_EQ(m_prompt.GetAsked().size(), asked);
      EXPECT_NE(notes.Find(L"changed on disk while the model was being saved"), -1) << notes.GetString();
    } else {
      ASSERT_EQ(m_prompt.GetAsked().size(), asked + 1);
      EXPECT_NE(m_prompt.GetAsked().back().text.Find(L"changed on disk while the model was being saved"), -1)
          << m_prompt.GetAsked().back().text.GetString();
    }
  }
}

struct TitleCase {
  const wchar_t* title;
  bool modified;
  const wchar_t* shown;
};

class DocTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(DocTitle, MarksModifiedDocuments) {
  const TitleCase& c = GetParam();
  TestDoc doc;
  doc.SetTitleText(c.title);
  doc.SetModifiedFlag(c.modified ? TRUE : FALSE);
  EXPECT_EQ(doc.GetTitleText(), CString(c.shown)) << "'" << MFC::ToWx(c.title) << "'";
  EXPECT_EQ(doc.IsModified(), c.modified);
}

INSTANTIATE_TEST_SUITE_P(Cases, DocTitle,
                         ::testing::Values(TitleCase{L"a", true, L"a *"}, TitleCase{L"a *", false, L"a"},
                                           TitleCase{L"a *", true, L"a *"}, TitleCase{L" *", false, L" *"},
                                           TitleCase{L"ab", false, L"ab"},
                                           TitleCase{L"model.ifc", true, L"model.ifc *"}));

TEST(DocTitleMarker, ModifyIsTheModifiedFlag) {
  // wxWidgets marks documents through Modify; the marker follows it both ways.
  TestDoc doc;
  doc.SetTitleText(L"a");
  doc.Modify(true);
  EXPECT_EQ(doc.GetTitleText(), CString(L"a *"));
  doc.Modify(false);
  EXPECT_EQ(doc.GetTitleText(), CString(L"a"));
}

}  // namespace
