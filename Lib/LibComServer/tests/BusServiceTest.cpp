// The session bus's service file: where it goes, its quoted command, written and replaced in one step, removed
// (absent is success), and the reasons when the folder cannot be made or the file not removed.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "LibComServer/BusService.h"
#include "LibPlatform/Environment.h"

namespace {

using namespace LibComServer;
namespace fs = std::filesystem;

// Sets a variable for the life of the scope, then puts back what was there (or nothing).
class EnvScope {
 public:
  // The member initialisers run before the body, so m_old holds the value from before Set changes
  // it. The name is kept as a bare pointer, which is why callers pass a literal that outlives the
  // scope.
  EnvScope(const wchar_t* name, const std::optional<CString>& value) : m_name(name), m_old(PLATFORM::GetEnv(name)) {
    Set(value);
  }
  ~EnvScope() { Set(m_old); }
  // A copy would put the old value back a second time, possibly over a later change.
  EnvScope(const EnvScope&) = delete;
  EnvScope& operator=(const EnvScope&) = delete;

 private:
  // An empty optional unsets the variable rather than storing an empty string, so a variable that
  // was absent before the scope is absent again after it.
  void Set(const std::optional<CString>& value) {
    if (value) {
      PLATFORM::SetEnv(m_name, value->GetString());
    } else {
      PLATFORM::UnsetEnv(m_name);
    }
  }
  const wchar_t* m_name;
  std::optional<CString> m_old;
};

class BusService : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/kestrel-busservice-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    m_root = pattern;
  }
  void TearDown() override {
    std::error_code error;
    // Deleting entries needs write and search rights on the folder, so they are given back first.
    // Both calls take an error_code and report trouble there instead of throwing out of the
    // teardown.
    fs::permissions(m_root, fs::perms::owner_all, error);
    fs::remove_all(m_root, error);
  }
  // Reads the raw bytes, so line ends and spaces count in the comparisons. A file that cannot be
  // opened reads as an empty string and shows up as a mismatch.
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  fs::path m_root;
};

TEST_F(BusService, ThePathFollowsTheDataFolderAndIgnoresARelativeOne) {
  const CString root = PLATFORM::FromNativePath(m_root.string());
  // HOME points into the test's own folder, so the fallback path does not depend on who runs the
  // test. It stays set for the whole loop, while XDG_DATA_HOME is set and restored once per case.
  EnvScope home(L"HOME", root + L"/home");
  struct Case {
    std::optional<CString> dataHome;
    CString expected;
  };
  for (const Case& c :
       {Case{root + L"/data", root + L"/data/dbus-1/services/Kestrel.Automation.service"},
        Case{CString(L"relative/data"), root + L"/home/.local/share/dbus-1/services/Kestrel.Automation.service"},
        Case{std::nullopt, root + L"/home/.local/share/dbus-1/services/Kestrel.Automation.service"}}) {
    EnvScope data(L"XDG_DATA_HOME", c.dataHome);
    EXPECT_EQ(c.expected, BusServiceFilePath());
  }
}

TEST_F(BusService, TheCommandIsTheProgramQuotedForTheBus) {
  struct Case {
    const wchar_t* program;
    const char* exec;
  };
  // Inside the quotes a double quote, dollar sign, backtick or backslash gets one backslash in
  // front, so `k`\Kestrel becomes \`k\`\\Kestrel; a space needs none. The last case expects ä as
  // its two UTF-8 bytes, C3 A4.
  for (const Case& c : {Case{L"/opt/kestrel/bin/Kestrel", "\"/opt/kestrel/bin/Kestrel\""},
                        Case{L"/home/a b/Kestrel", "\"/home/a b/Kestrel\""},
                        Case{L"/x/\"q\"/$HOME/`k`\\Kestrel", "\"/x/\\\"q\\\"/\\$HOME/\\`k\\`\\\\Kestrel\""},
                        Case{L"/Programme/Kästrel", "\"/Programme/K\xC3\xA4strel\""}}) {
    EXPECT_EQ(std::string("[D-BUS Service]\nName=Kestrel.Automation\nExec=") + c.exec + "\n",
              BusServiceFileText(c.program));
  }
}

TEST_F(BusService, RegisterWritesAndReplacesTheFileAndUnregisterRemovesIt) {
  // The data folder does not exist yet, so registering has to create it and the two levels below
  // it.
  EnvScope data(L"XDG_DATA_HOME", PLATFORM::FromNativePath((m_root / "data").string()));
  const fs::path file = m_root / "data/dbus-1/services/Kestrel.Automation.service";
  CString reason;
  ASSERT_TRUE(RegisterBusService(L"/first/Kestrel", reason)) << CStringA(reason).GetString();
  EXPECT_EQ(BusServiceFileText(L"/first/Kestrel"), Read(file));
  ASSERT_TRUE(RegisterBusService(L"/second/Kestrel", reason)) << CStringA(reason).GetString();
  // Equality with the whole text shows that the second registration replaced the first instead of
  // adding to it.
  EXPECT_EQ(BusServiceFileText(L"/second/Kestrel"), Read(file));
  EXPECT_EQ(1,
            std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()));  // no temporary left
  ASSERT_TRUE(UnregisterBusService(reason)) << CStringA(reason).GetString();
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(UnregisterBusService(reason));  // absent is success
}

TEST_F(BusService, FailuresGiveTheirReasonAndLeaveWhatWasThere) {
  // A file where the folder belongs: nothing can be written below it.
  std::ofstream(m_root / "blocked") << "a file";
  {
    // The data folder is a regular file here, so creating folders below it fails even for root,
    // which a test based on permissions could not promise.
    EnvScope data(L"XDG_DATA_HOME", PLATFORM::FromNativePath((m_root / "blocked").string()));
    CString reason;
    EXPECT_FALSE(RegisterBusService(L"/opt/Kestrel", reason));
    // Find gives -1 when the text is missing. Just the path is looked for, so the rest of the
    // message may change freely.
    EXPECT_NE(-1, reason.Find(L"blocked")) << CStringA(reason).GetString();
    EXPECT_EQ("a file", Read(m_root / "blocked"));
  }
  {
    EnvScope data(L"XDG_DATA_HOME", PLATFORM::FromNativePath((m_root / "data").string()));
    CString reason;
    // A relative program path is refused and the reason names it; the next check shows that no
    // service file was left behind.
    EXPECT_FALSE(RegisterBusService(L"relative/Kestrel", reason));
    EXPECT_NE(-1, reason.Find(L"relative/Kestrel")) << CStringA(reason).GetString();
    EXPECT_FALSE(fs::exists(m_root / "data/dbus-1/services/Kestrel.Automation.service"));
    // A folder where the file belongs cannot be removed as the file.
    fs::create_directories(m_root / "data/dbus-1/services/Kestrel.Automation.service/inside");
    // The folder has a child, so even a remove call that accepts empty folders fails on it.
    EXPECT_FALSE(UnregisterBusService(reason));
    EXPECT_NE(-1, reason.Find(L"Kestrel.Automation.service")) << CStringA(reason).GetString();
    EXPECT_TRUE(fs::exists(m_root / "data/dbus-1/services/Kestrel.Automation.service/inside"));
  }
}

}  // namespace
