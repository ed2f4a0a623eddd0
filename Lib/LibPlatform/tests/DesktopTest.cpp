// Opening targets with the desktop: what is handed on, what is refused, and how a local file is addressed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "LibPlatform/Desktop.h"
#include "LibPlatform/PlatformError.h"
#include "LibPlatform/TextConv.h"

namespace fs = std::filesystem;

namespace {

// A folder with a document, an executable and a sub-folder; the desktop replaced by a recorder.
class Desktop : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() / ("kestrel-desktop-" + std::to_string(::getpid()));
    fs::create_directories(m_dir / "folder");
    Touch(m_dir / "manual.html", 0644);
    Touch(m_dir / "tool.sh", 0755);
    m_previous = PLATFORM::SetDesktopLauncher([this](const std::string& uri) { m_launched.push_back(uri); });
  }
  void TearDown() override {
    PLATFORM::SetDesktopLauncher(m_previous);
    fs::remove_all(m_dir);
  }
  static void Touch(const fs::path& path, int mode) {
    std::ofstream(path) << "<html></html>";
    fs::permissions(path, static_cast<fs::perms>(mode));
  }
  CString Path(const std::string& name) const { return CString(PLATFORM::Utf8ToWide((m_dir / name).string())); }

  fs::path m_dir;
  std::vector<std::string> m_launched;
  PLATFORM::DesktopLauncher m_previous;
};

TEST_F(Desktop, HandsOnAddressesAndDocumentsOnly) {
  const std::string documentUri = "file://" + (m_dir / "manual.html").string();
  struct Case {
    CString target;
    std::optional<std::string> launched;  // nothing: refused
  };
  const Case cases[] = {
      {L"http://example.org/a?b=c", "http://example.org/a?b=c"},
      {L"https://example.org/", "https://example.org/"},
      {L"HTTPS://example.org/", "HTTPS://example.org/"},
      {L"mailto:someone@example.org", "mailto:someone@example.org"},
      {Path("manual.html"), documentUri},
      {CString(PLATFORM::Utf8ToWide(documentUri)), documentUri},
      {L"-x", std::nullopt},
      {L"--help", std::nullopt},
      {L"javascript:x", std::nullopt},
      {L"smb://h/s", std::nullopt},
      {L"ftp://example.org/f", std::nullopt},
      {L"mailto:", std::nullopt},
      {L"manual.html", std::nullopt},
      {L"", std::nullopt},
      {Path("missing.html"), std::nullopt},
      {Path("tool.sh"), std::nullopt},
      {Path("folder"), std::nullopt},
      {CString(L"https://example.org/\nrm"), std::nullopt},
      {Path("manual.html") + L"\t", std::nullopt},
      {L"file://otherhost" + Path("manual.html"), std::nullopt},
  };
  for (const Case& c : cases) {
    m_launched.clear();
    const std::string name = PLATFORM::WideToUtf8(c.target.View());
    if (c.launched) {
      EXPECT_NO_THROW(PLATFORM::OpenWithDesktop(c.target)) << name;
      EXPECT_EQ(m_launched, std::vector<std::string>{*c.launched}) << name;
    } else {
      try {
        PLATFORM::OpenWithDesktop(c.target);
        ADD_FAILURE() << "accepted: " << name;
      } catch (const PLATFORM::PlatformError& error) {
        // The message names the target.
        EXPECT_NE(error.Message().Find(c.target.GetString()), -1) << error.what();
      }
      EXPECT_TRUE(m_launched.empty()) << name;
    }
  }
}

TEST_F(Desktop, ALocalFileBecomesOneEscapedAddress) {
  const fs::path odd = m_dir / "my 'manual' \"1\" 説明書.html";
  Touch(odd, 0600);
  PLATFORM::OpenWithDesktop(CString(PLATFORM::Utf8ToWide(odd.string())));
  ASSERT_EQ(m_launched.size(), 1u);
  const std::string expected =
      "file://" + m_dir.string() + "/my%20'manual'%20%221%22%20%E8%AA%AC%E6%98%8E%E6%9B%B8.html";
  EXPECT_EQ(m_launched[0], expected);
}

// A desktop that names no program for the file (its folders of programs and settings empty): the refusal says so
// plainly and names the file, in place of the toolkit's words. The folders are read once per process, at the first
// question: this suite runs in a process of its own.
TEST(DesktopWithoutPrograms, SaysThatNoApplicationIsSetToOpenTheFile) {
  const fs::path empty = fs::temp_directory_path() / ("kestrel-desktop-empty-" + std::to_string(::getpid()));
  fs::create_directories(empty / "data");
  fs::create_directories(empty / "config");
  const fs::path manual = empty / "UserManual.html";
  std::ofstream(manual) << "<html></html>";
  fs::permissions(manual, static_cast<fs::perms>(0644));
  for (const char* name : {"XDG_DATA_HOME", "XDG_DATA_DIRS"}) ::setenv(name, (empty / "data").c_str(), 1);
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"}) ::setenv(name, (empty / "config").c_str(), 1);
  const PLATFORM::DesktopLauncher previous = PLATFORM::SetDesktopLauncher({});
  const CString path(PLATFORM::Utf8ToWide(manual.string()));
  try {
    PLATFORM::OpenWithDesktop(path);
    ADD_FAILURE() << "opened without a program for it";
  } catch (const PLATFORM::PlatformError& e) {
    EXPECT_EQ(e.Message(), L"Cannot open [" + path + L"]: no application is set to open it");
  }
  PLATFORM::SetDesktopLauncher(previous);
  fs::remove_all(empty);
}

TEST_F(Desktop, ALauncherErrorReachesTheCaller) {
  PLATFORM::SetDesktopLauncher([](const std::string&) { throw PLATFORM::PlatformError(L"no browser"); });
  EXPECT_THROW(PLATFORM::OpenWithDesktop(L"https://example.org/"), PLATFORM::PlatformError);
}

}  // namespace
