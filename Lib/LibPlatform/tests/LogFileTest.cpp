// Log files appended in the state folder, never through a symbolic link; the shipped data folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "LibPlatform/DataFolder.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/LogFile.h"
#include "LibPlatform/PlatformError.h"

namespace fs = std::filesystem;

namespace {

// Tests appending to log files and finding the data folder. The fixture gives each test an empty
// folder of its own under the system's temporary folder and deletes it afterwards; the data folder
// test works on an environment variable instead and restores it.
class LogFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep test processes running at the same time out of each other's
    // folders.
    m_dir = fs::temp_directory_path() / ("kestrel-log-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
  }
  void TearDown() override { fs::remove_all(m_dir); }
  // Binary mode keeps the \r\n endings as written; a file that cannot be opened reads as an empty
  // string.
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path m_dir;
};

TEST_F(LogFile, AppendsAndCreatesPrivateFileAndFolders) {
  // Neither state nor Kestrel exists yet, so the first append has to create both.
  const fs::path file = m_dir / "state" / "Kestrel" / "open.log";
  PLATFORM::AppendToLogFile(PLATFORM::FromNativePath(file.string()), "one\r\n");
  PLATFORM::AppendToLogFile(PLATFORM::FromNativePath(file.string()), "two\r\n");
  EXPECT_EQ("one\r\ntwo\r\n", Read(file));
  struct stat st {};
  ASSERT_EQ(0, ::stat(file.c_str(), &st));
  // The mask drops the file type bits that st_mode also holds.
  EXPECT_EQ(0600u, st.st_mode & 0777u);
  ASSERT_EQ(0, ::stat(file.parent_path().c_str(), &st));
  EXPECT_EQ(0700u, st.st_mode & 0777u);
}

TEST_F(LogFile, RefusesASymbolicLinkAndLeavesItsTargetAlone) {
  const fs::path target = m_dir / "precious.txt";
  // The temporary stream closes at the end of this statement, so the text is in the file before
  // the append is tried.
  std::ofstream(target) << "keep";
  const fs::path link = m_dir / "open.log";
  fs::create_symlink(target, link);
  EXPECT_THROW(PLATFORM::AppendToLogFile(PLATFORM::FromNativePath(link.string()), "x"), PLATFORM::PlatformError);
  EXPECT_EQ("keep", Read(target));
}

TEST_F(LogFile, RefusesAFolder) {
  EXPECT_THROW(PLATFORM::AppendToLogFile(PLATFORM::FromNativePath(m_dir.string()), "x"), PLATFORM::PlatformError);
}

TEST(DataFolder, EnvironmentOverridesAndTrailingSlashGoes) {
  const auto saved = PLATFORM::GetEnv(L"KESTREL_DATA_DIR");
  PLATFORM::SetEnv(L"KESTREL_DATA_DIR", L"/opt/kestrel/data/");
  EXPECT_EQ(CString(L"/opt/kestrel/data"), PLATFORM::GetDataFolder());
  PLATFORM::UnsetEnv(L"KESTREL_DATA_DIR");
  // Not installed: the source tree's data folder, which ships the template model.
  EXPECT_TRUE(fs::exists(PLATFORM::ToNativePath(PLATFORM::GetDataFolder() + L"/Template/Template_Metric_ENG.ifc")));
  // If the variable was not set at the start, the UnsetEnv above has already restored that state.
  if (saved) PLATFORM::SetEnv(L"KESTREL_DATA_DIR", *saved);
}

}  // namespace
