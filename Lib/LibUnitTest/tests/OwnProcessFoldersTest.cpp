// Every test process has settings, state, data and cache folders, a HOME and a temporary folder of its own, run by
// hand as under CTest (scripts/test-process), so that no run reads what another run or a person left there.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Lib3d/Util/RegHelper.h"
#include "LibPlatform/Environment.h"
#include "LibUnitTest/TempXdg.h"

namespace {

namespace fs = std::filesystem;

bool Below(const fs::path& path, const fs::path& root) {
  const std::string p = fs::weakly_canonical(path).string();
  const std::string r = fs::weakly_canonical(root).string();
  return p.size() > r.size() && p.compare(0, r.size(), r) == 0 && p[r.size()] == '/';
}

TEST(OwnProcessFolders, EveryFolderTheProcessWritesLiesInItsOwnAndTheSettingsGoThere) {
  const char* own = ::getenv(LIBUNITTEST::TempXdg::kOwnFolders);
  ASSERT_NE(nullptr, own) << "the process was given no folders of its own";
  ASSERT_TRUE(fs::is_directory(own)) << own;
  for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "TMPDIR"}) {
    const char* value = ::getenv(name);
    ASSERT_NE(nullptr, value) << name;
    EXPECT_TRUE(fs::is_directory(value)) << name << "=" << value;
    EXPECT_TRUE(Below(value, own)) << name << "=" << value << " is not below " << own;
    std::ofstream(fs::path(value) / "written-by-a-test") << name;  // as any test may write there
  }
  // No bus within reach, and none to be launched: the address names a socket in the process's own runtime folder
  // that nothing makes (an unset address lets the D-Bus libraries launch a bus on the display).
  const char* runtime = ::getenv("XDG_RUNTIME_DIR");
  ASSERT_NE(nullptr, runtime);
  EXPECT_TRUE(Below(runtime, own)) << runtime;
  const char* bus = ::getenv("DBUS_SESSION_BUS_ADDRESS");
  ASSERT_NE(nullptr, bus) << "an unset address lets a bus be launched";
  EXPECT_EQ(LIBUNITTEST::TempXdg::NoSessionBus(own), bus);
  EXPECT_FALSE(fs::exists(fs::path(runtime) / "no-session-bus"));
  EXPECT_EQ(nullptr, ::getenv("DBUS_STARTER_ADDRESS"));
  EXPECT_TRUE(Below(fs::temp_directory_path(), own));

  // What the program stores goes there too.
  UTIL::RegHelper::SetStr(L"OwnProcessFolders", L"Written", L"yes");
  const fs::path settings = PLATFORM::ToNativePath(UTIL::GetSettingsFilePath());
  EXPECT_TRUE(fs::is_regular_file(settings)) << settings;
  EXPECT_TRUE(Below(settings, ::getenv("XDG_CONFIG_HOME"))) << settings;
  EXPECT_EQ(CString(L"yes"), UTIL::RegHelper::GetStr(L"OwnProcessFolders", L"Written", L""));
}

}  // namespace
