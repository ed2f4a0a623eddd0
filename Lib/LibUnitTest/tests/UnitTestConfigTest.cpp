// The self-test configuration and the process's global objects built and torn down around it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "LibPlatform/Environment.h"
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
  list.Join(
      UTIL::GlobalRow::kSelfTestFolders, "probe", [] {},
      [] {
        try {
          LIBUNITTEST::GetUnitTestConfig();
          std::fprintf(stderr, "probe destroyed before the configuration\n");
        } catch (const GE3D::Exception&) {
          std::fprintf(stderr, "probe destroyed after the configuration\n");
        }
      });
}

void PrintOrder() {
  for (const std::string& id : UTIL::GlobalObjects::Get().GetOrder()) std::fprintf(stderr, "built %s\n", id.c_str());
}

TEST(GlobalObjectsProcess, BuildsAndTearsDownAndExitsCleanly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        JoinAll();
        {
          UTIL::GlobalObjectsScope globals;
          LIBUNITTEST::GetUnitTestConfig().m_dataFolder = L"/tmp";
          PrintOrder();
        }
        std::exit(UTIL::GlobalObjects::Get().IsBuilt() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0),
      "built LIBUNITTEST::UnitTestConfig\nbuilt probe\nprobe destroyed before the configuration");
}

TEST(GlobalObjectsProcess, ExitDuringTheRunStillTearsDown) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        JoinAll();
        UTIL::GlobalObjects::Get().Build();
        std::exit(0);  // the list releases the objects as the process ends
      },
      ::testing::ExitedWithCode(0), "probe destroyed before the configuration");
}

}  // namespace
