// Temporary files, files replaced in one step, the environment and the prompt service.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "LibPlatform/Application.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/Files.h"
#include "LibPlatform/PlatformError.h"
#include "LibPlatform/Prompt.h"
#include "LibUnitTest/Prerequisite.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() / ("kestrel-test-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
  }
  void TearDown() override {
    fs::permissions(m_dir, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(m_dir);
  }
  CString Path(const char* name) const { return PLATFORM::FromNativePath((m_dir / name).string()); }
  size_t EntryCount() const { return static_cast<size_t>(std::distance(fs::directory_iterator(m_dir), {})); }
  fs::path m_dir;
};

TEST_F(TempDir, TempFilesAreUniqueAndPrivate) {
  const CString folder = PLATFORM::FromNativePath(m_dir.string());
  const CString a = PLATFORM::MakeTempFile(folder, L"MyT");
  const CString b = PLATFORM::MakeTempFile(folder + L"/", L"MyT");
  EXPECT_NE(a, b);
  struct stat st {};
  ASSERT_EQ(0, ::stat(PLATFORM::ToNativePath(a).c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 0777);
  EXPECT_EQ(0, st.st_size);
  EXPECT_THROW(PLATFORM::MakeTempFile(folder + L"/missing", L"x"), PLATFORM::PlatformError);
}

TEST_F(TempDir, AtomicWriteReplacesTargetAndKeepsItsPermissions) {
  const CString target = Path("model.ifc");
  { std::ofstream(m_dir / "model.ifc") << "old"; }
  fs::permissions(m_dir / "model.ifc", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  PLATFORM::WriteFileAtomically(target, "new content");
  EXPECT_EQ("new content", ReadFile(m_dir / "model.ifc"));
  EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
            fs::status(m_dir / "model.ifc").permissions() & fs::perms::all);
  EXPECT_EQ(1u, EntryCount());  // no temporary file left behind
}

TEST_F(TempDir, UncommittedWriteLeavesTargetUntouched) {
  { std::ofstream(m_dir / "model.ifc") << "good"; }
  {
    PLATFORM::AtomicFileWriter writer(Path("model.ifc"));
    writer.Write("half of a new fi");
  }  // abandoned, as after an exception
  EXPECT_EQ("good", ReadFile(m_dir / "model.ifc"));
  EXPECT_EQ(1u, EntryCount());
}

// A folder whose name is a regular file's cannot be written into, by root either (permission bits do not stop root).
TEST_F(TempDir, WriteIntoAFolderThatIsAFileFailsLoudly) {
  { std::ofstream(m_dir / "blocker") << "old"; }
  EXPECT_THROW(PLATFORM::WriteFileAtomically(Path("blocker/x.csv"), "a"), PLATFORM::PlatformError);
  EXPECT_EQ("old", ReadFile(m_dir / "blocker"));
  EXPECT_EQ(1u, EntryCount());
}

TEST_F(TempDir, WriteIntoMissingFolderFailsLoudly) {
  EXPECT_THROW(PLATFORM::WriteFileAtomically(Path("missing/x.csv"), "a"), PLATFORM::PlatformError);
}

TEST(Environment, VariablesAndFolders) {
  PLATFORM::SetEnv(L"KESTREL_TEST_VAR", L"\x65e5\x672c");
  ASSERT_TRUE(PLATFORM::GetEnv(L"KESTREL_TEST_VAR").has_value());
  EXPECT_EQ(CString(L"\x65e5\x672c"), *PLATFORM::GetEnv(L"KESTREL_TEST_VAR"));
  PLATFORM::UnsetEnv(L"KESTREL_TEST_VAR");
  EXPECT_FALSE(PLATFORM::GetEnv(L"KESTREL_TEST_VAR").has_value());

  const auto oldConfig = PLATFORM::GetEnv(L"XDG_CONFIG_HOME");
  const auto oldHome = PLATFORM::GetEnv(L"HOME");
  PLATFORM::SetEnv(L"XDG_CONFIG_HOME", L"/tmp/cfg");
  EXPECT_EQ(CString(L"/tmp/cfg/Kestrel"), PLATFORM::GetApplicationConfigFolder());
  PLATFORM::SetEnv(L"XDG_CONFIG_HOME", L"relative/ignored");
  PLATFORM::SetEnv(L"HOME", L"/home/u");
  EXPECT_EQ(CString(L"/home/u/.config"), PLATFORM::GetConfigHome());
  if (oldConfig)
    PLATFORM::SetEnv(L"XDG_CONFIG_HOME", *oldConfig);
  else
    PLATFORM::UnsetEnv(L"XDG_CONFIG_HOME");
  if (oldHome) PLATFORM::SetEnv(L"HOME", *oldHome);

  const CString exe = PLATFORM::GetModulePath();
  EXPECT_EQ(L'/', exe[0]);
  EXPECT_NE(-1, exe.Find(L"LibPlatformTests"));
}

// The login name comes from the user database, so a changed $USER does not change it.
TEST(Environment, LoginNameOfTheEffectiveUser) {
  const passwd* entry = ::getpwuid(::geteuid());
  KESTREL_REQUIRE(entry != nullptr, "an entry of the effective user in the user database");
  const auto oldUser = PLATFORM::GetEnv(L"USER");
  PLATFORM::SetEnv(L"USER", L"somebody-else");
  EXPECT_EQ(PLATFORM::GetLoginName(), PLATFORM::FromNativePath(entry->pw_name));
  if (oldUser) {
    PLATFORM::SetEnv(L"USER", *oldUser);
  } else {
    PLATFORM::UnsetEnv(L"USER");
  }
}

TEST(Prompt, HeadlessQuestionIsAnErrorNotAWait) {
  ASSERT_EQ(nullptr, PLATFORM::GetPromptService());
  EXPECT_THROW(PLATFORM::MessageBox(L"Save changes?", L"Kestrel", MB_YESNOCANCEL), PLATFORM::PromptUnanswered);
}

TEST(Prompt, ScriptedAnswersInOrderAndRecordsQuestions) {
  {
    PLATFORM::ScriptedPrompt script;
    script.Answer(IDYES);
    script.Answer(IDCANCEL);
    EXPECT_EQ(IDYES, PLATFORM::MessageBox(L"first", L"c", MB_YESNO));
    EXPECT_EQ(IDCANCEL, PLATFORM::MessageBox(L"second", L"c", MB_YESNOCANCEL));
    EXPECT_THROW(PLATFORM::MessageBox(L"third"), PLATFORM::PromptUnanswered);
    ASSERT_EQ(3u, script.GetAsked().size());
    EXPECT_EQ(CString(L"second"), script.GetAsked()[1].text);
    EXPECT_EQ(MB_YESNOCANCEL, script.GetAsked()[1].type);
  }
  EXPECT_EQ(nullptr, PLATFORM::GetPromptService());
  EXPECT_TRUE(PLATFORM::IsAnswerOf(MB_YESNOCANCEL, IDCANCEL));
  EXPECT_FALSE(PLATFORM::IsAnswerOf(MB_YESNO, IDCANCEL));
}

TEST(Prompt, FileNamesAreScriptedAndHeadlessOnesAreErrors) {
  PLATFORM::FileNameQuestion question;
  question.open = false;
  question.proposedName = L"plan.ifc";
  EXPECT_THROW(PLATFORM::AskFileName(question), PLATFORM::PromptUnanswered);
  PLATFORM::ScriptedPrompt script;
  script.AnswerFileName(CString(L"/tmp/plan.ifc"));
  script.AnswerFileName(std::nullopt);
  EXPECT_EQ(std::optional<CString>(L"/tmp/plan.ifc"), PLATFORM::AskFileName(question));
  EXPECT_EQ(std::nullopt, PLATFORM::AskFileName(question));
  EXPECT_THROW(PLATFORM::AskFileName(question), PLATFORM::PromptUnanswered);
  ASSERT_EQ(3u, script.GetFileQuestions().size());
  EXPECT_FALSE(script.GetFileQuestions()[0].open);
  EXPECT_EQ(CString(L"plan.ifc"), script.GetFileQuestions()[0].proposedName);
  // A service that only shows message boxes cannot ask for a file.
  struct BoxesOnly : PLATFORM::PromptIF {
    int PromptIF_MessageBox(const CString&, const CString&, unsigned) override { return IDOK; }
  } boxes;
  PLATFORM::PromptIF* previous = PLATFORM::SetPromptService(&boxes);
  EXPECT_THROW(PLATFORM::AskFileName(question), PLATFORM::PromptUnanswered);
  PLATFORM::SetPromptService(previous);
}

}  // namespace
