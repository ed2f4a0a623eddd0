// Test fixture: a private, temporary $XDG_CONFIG_HOME for the settings store, and the warnings it reports.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "LibPlatform/Environment.h"
#include "Lib3d/Util/RegHelper.h"

// Points the settings store at a fresh folder for each test and collects its warnings. TearDown
// undoes the process-wide changes before the folder is removed.
class TempConfigHome : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = PLATFORM::ToNativePath(PLATFORM::GetTempFolder()) + "kestrel-config-XXXXXX";
    // mkdtemp replaces the X characters in place, so pattern holds the real path afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_home = pattern;
    m_previousHome = PLATFORM::GetEnv(L"XDG_CONFIG_HOME");
    PLATFORM::SetEnv(L"XDG_CONFIG_HOME", PLATFORM::FromNativePath(m_home.string()));
    m_previousHandler = UTIL::RegHelper::SetWarningHandler([this](const CString& text) { m_warnings.push_back(text); });
    UTIL::RegHelper::s_bClearAll = false;
  }

  void TearDown() override {
    UTIL::RegHelper::s_bClearAll = false;
    UTIL::SetRegistryKey(CString(), CString());
    // The installed handler captures this fixture, so it must be gone before the fixture is.
    UTIL::RegHelper::SetWarningHandler(m_previousHandler);
    if (m_previousHome) {
      PLATFORM::SetEnv(L"XDG_CONFIG_HOME", *m_previousHome);
    } else {
      PLATFORM::UnsetEnv(L"XDG_CONFIG_HOME");
    }
    std::filesystem::remove_all(m_home);
  }

  std::filesystem::path m_home;
  std::vector<CString> m_warnings;

 private:
  // Empty when the variable was not set, which TearDown restores by unsetting it.
  std::optional<CString> m_previousHome;
  UTIL::RegHelper::WarningHandler m_previousHandler;
};
