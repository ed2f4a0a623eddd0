// The self-test configuration and the process's global objects built and torn down around it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <optional>

#include "LibPlatform/Environment.h"
#include "LibGlobal/ProcessGlobal.h"
#include "LibGlobal/SysValInt.h"
#include "LibUnitTest/UnitTestConfig.h"

namespace {

// Restores the environment variables the tests change.
class SavedEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const wchar_t* name : {L"DEVTEST", L"KESTREL_UNITTEST_ROOT"}) m_saved.push_back({name, PLATFORM::GetEnv(name)});
  }
  void TearDown() override {
    for (const auto& [name, value] : m_saved) {
      if (value)
        PLATFORM::SetEnv(name, *value);
      else
        PLATFORM::UnsetEnv(name);
    }
  }
  std::vector<std::pair<const wchar_t*, std::optional<CString>>> m_saved;
};

using UnitTestConfig = SavedEnv;

TEST_F(UnitTestConfig, EmptyDataFolderGivesProjectsDataBelowTheBuiltInRoot) {
  PLATFORM::UnsetEnv(L"KESTREL_UNITTEST_ROOT");
  LIBUNITTEST::UnitTestConfig config;
  EXPECT_TRUE(config.m_dataFolder.IsEmpty());
  const CString folder = config.GetDataFolder();
  EXPECT_EQ(LIBUNITTEST::UnitTestConfig::GetBuiltInRoot() + L"/Projects/Data", folder);
  EXPECT_FALSE(LIBUNITTEST::UnitTestConfig::GetBuiltInRoot().IsEmpty());
  EXPECT_EQ(-1, folder.Find(L'\\'));
}

TEST_F(UnitTestConfig, EnvironmentVariableOverridesTheRoot) {
  struct Case {
    const wchar_t* root;
    const wchar_t* folder;
  };
  for (const Case& c : {Case{L"/srv/tests", L"/srv/tests/Projects/Data"}, Case{L"/srv/tests/", L"/srv/tests/Projects/Data"},
                        Case{L"C:\\dev\\kestrel\\", L"C:/dev/kestrel/Projects/Data"}}) {
    PLATFORM::SetEnv(L"KESTREL_UNITTEST_ROOT", c.root);
    EXPECT_EQ(CString(c.folder), LIBUNITTEST::UnitTestConfig().GetDataFolder()) << CStringA(c.root).GetString();
  }
  PLATFORM::SetEnv(L"KESTREL_UNITTEST_ROOT", L"");
  PLATFORM::UnsetEnv(L"KESTREL_UNITTEST_ROOT");
  const CString builtIn = LIBUNITTEST::UnitTestConfig::GetBuiltInRoot();
  PLATFORM::SetEnv(L"KESTREL_UNITTEST_ROOT", L"");
  EXPECT_EQ(builtIn, LIBUNITTEST::UnitTestConfig::GetBuiltInRoot()) << "an empty value does not count";
}

TEST_F(UnitTestConfig, SetDataFolderComesBackUnchanged) {
  LIBUNITTEST::UnitTestConfig config;
  config.m_dataFolder = L"/data/self tests";
  EXPECT_EQ(CString(L"/data/self tests"), config.GetDataFolder());
}

TEST_F(UnitTestConfig, DevTestFlagIsReadOnceAtConstruction) {
  PLATFORM::UnsetEnv(L"DEVTEST");
  LIBUNITTEST::UnitTestConfig off;
  EXPECT_FALSE(off.m_bDevTest);
  PLATFORM::SetEnv(L"DEVTEST", L"1");
  LIBUNITTEST::UnitTestConfig on;
  EXPECT_TRUE(on.m_bDevTest);
  EXPECT_FALSE(off.m_bDevTest);
  PLATFORM::SetEnv(L"DEVTEST", L"0");
  EXPECT_TRUE(on.m_bDevTest);
  EXPECT_EQ(nullptr, on.m_pProgressBar);
}

TEST(GlobalUnitTestConfig, LivesOnlyWhileTheGlobalObjectsAreBuilt) {
  EXPECT_THROW(LIBUNITTEST::GetUnitTestConfig(), GE3D::Exception);
  UTIL::GlobalObjects list;
  LIBUNITTEST::JoinGlobalObjects(list);
  {
    UTIL::GlobalObjectsScope scope(list);
    LIBUNITTEST::UnitTestConfig& config = LIBUNITTEST::GetUnitTestConfig();
    EXPECT_TRUE(config.m_dataFolder.IsEmpty());
    EXPECT_EQ(nullptr, config.m_pProgressBar);
  }
  EXPECT_THROW(LIBUNITTEST::GetUnitTestConfig(), GE3D::Exception);
}

// Joins every library's global objects that this process has, as the program's main does, and a probe in
// the last row that tells on stderr whether the objects before it still exist when it goes.
void JoinAll() {
  UTIL::GlobalObjects& list = UTIL::GlobalObjects::Get();
  LIBUNITTEST::JoinGlobalObjects(list);
  GLOBAL::JoinGlobalObjects(list);
  list.Join(
      UTIL::GlobalRow::kSelfTestFolders, "probe", [] {},
      [] {
        try {
          LIBUNITTEST::GetUnitTestConfig();
          GLOBAL::GetProcessGlobal();
          std::fprintf(stderr, "probe destroyed before the others\n");
        } catch (const GE3D::Exception&) {
          std::fprintf(stderr, "probe destroyed after one of the others\n");
        }
      });
}

void PrintOrder() {
  for (const std::string& id : UTIL::GlobalObjects::Get().GetOrder()) std::fprintf(stderr, "built %s\n", id.c_str());
}

// A settings folder of the test's own, so that the child process writes nothing of the user's.
std::filesystem::path ChildXdgFolder() {
  return std::filesystem::temp_directory_path() / ("kestrel-globals-" + std::to_string(::getpid()));
}

TEST(GlobalObjectsProcess, BuildsStartsAndTearsDownAndExitsCleanly) {
  // Forked without exec (this test process runs no other threads), so the child writes where the parent looks.
  GTEST_FLAG_SET(death_test_style, "fast");
  const std::filesystem::path xdg = ChildXdgFolder();
  std::filesystem::remove_all(xdg);
  EXPECT_EXIT(
      {
        PLATFORM::SetEnv(L"XDG_CONFIG_HOME", PLATFORM::FromNativePath((xdg / "config").string()));
        PLATFORM::SetEnv(L"XDG_STATE_HOME", PLATFORM::FromNativePath((xdg / "state").string()));
        JoinAll();
        {
          UTIL::GlobalObjectsScope globals;
          PrintOrder();
          GLOBAL::Global& global = GLOBAL::GetProcessGlobal();
          if (GLOBAL::Global::Current() != &global) std::exit(2);
          global.Initialize({});  // the start-up reads the libraries' definitions
          GLOBAL::_GetSysVal<GLOBAL::SysValInt>(L"MakeBackUpFileCount")->SetValue(7);
          LIBUNITTEST::GetUnitTestConfig().m_dataFolder = L"/tmp";
        }
        std::exit(UTIL::GlobalObjects::Get().IsBuilt() || GLOBAL::Global::Current() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0),
      "built GLOBAL::Global\nbuilt LIBUNITTEST::UnitTestConfig\nbuilt probe\nprobe destroyed before the others");
  // The definitions wrote their variables back on the way out, into the test's folder.
  std::string settings;
  if (std::filesystem::exists(xdg / "config")) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(xdg / "config")) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path());
      settings.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  }
  EXPECT_NE(std::string::npos, settings.find("MakeBackUpFileCount")) << xdg;
  std::filesystem::remove_all(xdg);
}

TEST(GlobalObjectsProcess, ExitDuringTheRunStillTearsDown) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        JoinAll();
        UTIL::GlobalObjects::Get().Build();
        std::exit(0);  // the list releases the objects as the process ends
      },
      ::testing::ExitedWithCode(0), "probe destroyed before the others");
}

}  // namespace
