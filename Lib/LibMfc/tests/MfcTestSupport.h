// Test support of the user-interface bases: private settings and temporary folders, started definitions, an
// application context that records what the documents tell it, and files in a folder of the test's own.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Lib3d/Util/RegHelper.h"
#include "LibGlobal/Global.h"
#include "LibMfc/AppContextIF.h"
#include "LibPlatform/CString.h"
#include "LibPlatform/Environment.h"

namespace MFCTEST {

namespace fs = std::filesystem;

inline CString Wide(const fs::path& path) { return PLATFORM::FromNativePath(path.string()); }

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const wchar_t* name, const CString& value) : m_name(name), m_previous(PLATFORM::GetEnv(name)) {
    PLATFORM::SetEnv(name, value.GetString());
  }
  ~ScopedEnv() {
    if (m_previous) {
      PLATFORM::SetEnv(m_name, m_previous->GetString());
    } else {
      PLATFORM::UnsetEnv(m_name);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const wchar_t* m_name;
  std::optional<CString> m_previous;
};

// A fresh folder for the test (readable by every user, its temporary folder writable by every user, so that a
// test may work in it as another user), with the
// settings (XDG_CONFIG_HOME, XDG_STATE_HOME) and temporary files (TMPDIR) of the process inside it.
class TestFolder {
 public:
  TestFolder()
      : m_dir(MakeDir()),
        m_config(L"XDG_CONFIG_HOME", Wide(m_dir / "config")),
        m_state(L"XDG_STATE_HOME", Wide(m_dir / "state")),
        m_tmp(L"TMPDIR", Wide(m_dir / "tmp")) {
    fs::create_directories(m_dir / "tmp");
    fs::create_directories(m_dir / "work");
    const auto readable = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                          fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(m_dir, readable);
    fs::permissions(m_dir / "work", readable);
    fs::permissions(m_dir / "tmp", fs::perms::all);  // temporary files of any user
  }
  ~TestFolder() {
    std::error_code ec;
    fs::permissions(Work(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(m_dir, ec);
  }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const fs::path& Dir() const { return m_dir; }
  fs::path Work() const { return m_dir / "work"; }
  fs::path Tmp() const { return m_dir / "tmp"; }
  // The names in a folder, sorted.
  static std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  static fs::path MakeDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("kestrel-mfc-") + std::to_string(::getpid()) + "-" +
                       (info ? info->test_suite_name() + std::string("-") + info->name() : std::string("suite"));
    for (char& c : name)
      if (c == '/') c = '_';
    const fs::path dir = fs::temp_directory_path() / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
  }

  fs::path m_dir;
  ScopedEnv m_config;
  ScopedEnv m_state;
  ScopedEnv m_tmp;
};

// The library definitions, started as the program starts them, with the settings reset flag cleared.
class StartedGlobal {
 public:
  StartedGlobal() : m_global(std::make_unique<GLOBAL::Global>()) {
    UTIL::RegHelper::s_bClearAll = false;
    m_global->Initialize({});
  }
  ~StartedGlobal() {
    m_global.reset();
    UTIL::RegHelper::s_bClearAll = false;
  }
  StartedGlobal(const StartedGlobal&) = delete;
  StartedGlobal& operator=(const StartedGlobal&) = delete;
  GLOBAL::Global& Get() { return *m_global; }

 private:
  std::unique_ptr<GLOBAL::Global> m_global;
};

// An application context without windows that records the recent files it is given.
class FakeContext : public MFC::AppContextIF {
 public:
  MFC::MFCMainFrameMDI* AppContextIF_GetMainFrame() override { return m_pFrame; }
  COMMAND::CommandMgr* AppContextIF_GetCommandMgr() override { return nullptr; }
  MFC::MFCView* AppContextIF_GetActiveView() override { return nullptr; }
  void AppContextIF_AddToRecentFileList(const CString& path) override { m_recent.insert(m_recent.begin(), path); }
  std::vector<CString> AppContextIF_GetRecentFiles() override { return m_recent; }
  std::vector<wxDocument*> AppContextIF_GetDocuments() override { return {}; }

  MFC::MFCMainFrameMDI* m_pFrame = nullptr;
  std::vector<CString> m_recent;
};

}  // namespace MFCTEST
