// Test support: the per-user folders moved into a fresh private folder for the life of the object, so that what a
// test or a benchmark stores never touches the user's own and no run reads what another run (or a person) left.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace LIBUNITTEST {

class TempXdg {
 public:
  // What the object moves.
  enum class Reach {
    // The settings and state folders (XDG_CONFIG_HOME, XDG_STATE_HOME): what one test stores.
    Settings,
    // Everything a whole process may write of the user's, as scripts/test-process gives each CTest entry: the
    // settings, state, data and cache folders, HOME (anything that falls back to it) and TMPDIR (files a test names
    // itself), each made; the user's session bus is out of reach and none is launched in its place (a test that
    // needs a bus starts a private one).
    Process,
  };

  // A new folder "kestrel-<prefix>-XXXXXX" below the system's temporary folder, made only for this object, with
  // the variables of the reach pointing into it ("config" and "state" are made by whoever writes there; the
  // process's folders are made at once).
  explicit TempXdg(const std::string& prefix = "test", Reach reach = Reach::Settings) : m_pid(::getpid()) {
    std::string pattern = (std::filesystem::temp_directory_path() / ("kestrel-" + prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::system_error(errno, std::generic_category(), pattern);
    m_dir = pattern;
    if (reach == Reach::Settings) {
      Replace("XDG_CONFIG_HOME", (m_dir / "config").string());
      Replace("XDG_STATE_HOME", (m_dir / "state").string());
      return;
    }
    const char* home = ::getenv("HOME");
    // A display of the caller's keeps its key, which lies in the old HOME.
    if (::getenv("DISPLAY") != nullptr && ::getenv("XAUTHORITY") == nullptr && home != nullptr) {
      const std::filesystem::path key = std::filesystem::path(home) / ".Xauthority";
      std::error_code ignored;
      if (std::filesystem::is_regular_file(key, ignored)) Replace("XAUTHORITY", key.string());
    }
    for (const auto& [name, folder] : {std::pair{"HOME", "home"},
                                       {"XDG_CONFIG_HOME", "config"},
                                       {"XDG_STATE_HOME", "state"},
                                       {"XDG_DATA_HOME", "data"},
                                       {"XDG_CACHE_HOME", "cache"},
                                       {"TMPDIR", "tmp"}}) {
      std::filesystem::create_directories(m_dir / folder);
      Replace(name, (m_dir / folder).string());
    }
    // A runtime folder with no bus in it and an address where nothing listens, as scripts/test-process gives: with
    // the address unset, the D-Bus libraries (the toolkit's accessibility bridge, GIO) would launch a bus on the
    // display (dbus-launch --autolaunch) that outlives the process.
    std::filesystem::create_directories(m_dir / "runtime");
    std::filesystem::permissions(m_dir / "runtime", std::filesystem::perms::owner_all);
    Replace("XDG_RUNTIME_DIR", (m_dir / "runtime").string());
    Replace("DBUS_SESSION_BUS_ADDRESS", NoSessionBus(m_dir));
    for (const char* name : {"DBUS_STARTER_ADDRESS", "DBUS_STARTER_BUS_TYPE"}) Replace(name, std::nullopt);
    Replace(kOwnFolders, m_dir.string());
  }
  // The variables as they were; the folder and all in it removed (by the process that made it: a child forked
  // from it that ends leaves it to its parent).
  ~TempXdg() {
    if (::getpid() != m_pid) return;
    for (auto it = m_kept.rbegin(); it != m_kept.rend(); ++it) Set(it->first.c_str(), it->second);
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
  }
  TempXdg(const TempXdg&) = delete;
  TempXdg& operator=(const TempXdg&) = delete;

  const std::filesystem::path& Dir() const { return m_dir; }

  // The folders of a whole test or benchmark process (every test executable and benchmark makes them before
  // anything else runs, see testing/src/OwnProcessFolders.cpp): none when the runner that started the process
  // already gave it folders of its own (scripts/test-process, or a process started by a process that has them,
  // says so in KESTREL_OWN_FOLDERS), so that what the runner set, a test's own XDG_DATA_HOME included, holds.
  static std::unique_ptr<TempXdg> ForProcess(const std::string& prefix) {
    const char* own = ::getenv(kOwnFolders);
    if (own != nullptr && *own != '\0') return nullptr;
    return std::make_unique<TempXdg>(prefix, Reach::Process);
  }

  // The session bus address of a process whose own folders lie in `own`: a socket in its runtime folder that nothing
  // makes, so that every connection fails at once and nothing launches a bus instead.
  static std::string NoSessionBus(const std::filesystem::path& own) {
    return "unix:path=" + (own / "runtime" / "no-session-bus").string();
  }

  // The variable that names the folder a process's own folders lie in.
  static constexpr const char* kOwnFolders = "KESTREL_OWN_FOLDERS";

 private:
  void Replace(const char* name, const std::optional<std::string>& value) {
    const char* old = ::getenv(name);
    m_kept.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
    Set(name, value);
  }
  static void Set(const char* name, const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }

  pid_t m_pid;
  std::filesystem::path m_dir;
  std::vector<std::pair<std::string, std::optional<std::string>>> m_kept;
};

}  // namespace LIBUNITTEST
