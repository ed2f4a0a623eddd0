// Test support: the per-user settings and state folders (XDG_CONFIG_HOME, XDG_STATE_HOME) moved into a fresh
// private folder for the life of the object, so that what a test stores never touches the user's own.
#pragma once

#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace LIBUNITTEST {

class TempXdg {
 public:
  // A new folder "kestrel-<prefix>-XXXXXX" below the system's temporary folder, made only for this object, with
  // the two variables pointing at its "config" and "state" folders (made by whoever writes there).
  explicit TempXdg(const std::string& prefix = "test") {
    std::string pattern = (std::filesystem::temp_directory_path() / ("kestrel-" + prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::system_error(errno, std::generic_category(), pattern);
    m_dir = pattern;
    m_config = Replace("XDG_CONFIG_HOME", m_dir / "config");
    m_state = Replace("XDG_STATE_HOME", m_dir / "state");
  }
  // The variables as they were; the folder and all in it removed.
  ~TempXdg() {
    Restore("XDG_CONFIG_HOME", m_config);
    Restore("XDG_STATE_HOME", m_state);
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
  }
  TempXdg(const TempXdg&) = delete;
  TempXdg& operator=(const TempXdg&) = delete;

  const std::filesystem::path& Dir() const { return m_dir; }

 private:
  static std::optional<std::string> Replace(const char* name, const std::filesystem::path& value) {
    const char* old = ::getenv(name);
    std::optional<std::string> kept = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
    ::setenv(name, value.c_str(), 1);
    return kept;
  }
  static void Restore(const char* name, const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }

  std::filesystem::path m_dir;
  std::optional<std::string> m_config;
  std::optional<std::string> m_state;
};

}  // namespace LIBUNITTEST
