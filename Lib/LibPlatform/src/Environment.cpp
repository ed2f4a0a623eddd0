// Process environment, the running executable's path, per-user folders and time.
#include "LibPlatform/Environment.h"

#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <vector>

namespace PLATFORM {

// Wraps the environment, the account database, the clock and path conversion behind wide strings,
// with UTF-8 used for the system calls. The folder getters and the login name read variables
// through GetEnv, which keeps an unset variable (nullopt) apart from one set to nothing. Those
// callers treat both alike and go on to a fallback. No result is cached, so a change made by
// SetEnv or UnsetEnv shows in the next call.
std::optional<CString> GetEnv(const wchar_t* name) {
  if (!name) return std::nullopt;
  const char* v = ::getenv(WideToUtf8(name).c_str());
  if (!v) return std::nullopt;
  return CString(v);
}

// A null value sets the variable to empty text rather than removing it; the last argument 1
// replaces a value already there.
void SetEnv(const wchar_t* name, const wchar_t* value) {
  ::setenv(WideToUtf8(name).c_str(), WideToUtf8(value ? value : L"").c_str(), 1);
}

void UnsetEnv(const wchar_t* name) { ::unsetenv(WideToUtf8(name).c_str()); }

CString GetModulePath() {
  std::vector<char> buf(PATH_MAX + 1);
  for (;;) {
    // readlink cuts a long path without an error and adds no terminator, so a result that fills
    // the buffer may be incomplete and is read again into one twice the size.
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) return CString();
    if (static_cast<size_t>(n) < buf.size()) return FromNativePath(std::string(buf.data(), static_cast<size_t>(n)));
    buf.resize(buf.size() * 2);
  }
}

namespace {
CString HomeSubfolder(const wchar_t* variable, const wchar_t* fallback) {
  auto v = GetEnv(variable);
  if (v && !v->IsEmpty() && (*v)[0] == L'/') return *v;  // relative values are ignored, as the XDG rules say
  auto home = GetEnv(L"HOME");
  CString base = (home && !home->IsEmpty()) ? *home : CString(L"/");
  // Avoids a doubled slash: HOME "/" becomes empty here and gives "/.config".
  base.TrimRight(L'/');
  return base + L"/" + fallback;
}
}  // namespace

CString GetTempFolder() {
  auto v = GetEnv(L"TMPDIR");
  CString folder = (v && !v->IsEmpty()) ? *v : CString(L"/tmp");
  folder.TrimRight(L'/');
  return folder + L"/";
}

CString GetConfigHome() { return HomeSubfolder(L"XDG_CONFIG_HOME", L".config"); }
CString GetStateHome() { return HomeSubfolder(L"XDG_STATE_HOME", L".local/state"); }
CString GetRuntimeDir() {
  auto v = GetEnv(L"XDG_RUNTIME_DIR");
  if (v && !v->IsEmpty() && (*v)[0] == L'/') return *v;
  CString t = GetTempFolder();
  t.TrimRight(L'/');
  return t;
}

CString GetLoginName() {
  // sysconf gives -1 when the system names no limit, hence the fallback size.
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry is no error for getpwuid_r: it returns 0 and leaves found null, so
  // both are checked before the variables are tried.
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_name != nullptr && found->pw_name[0] != '\0') {
    return FromNativePath(found->pw_name);
  }
  for (const wchar_t* variable : {L"USER", L"LOGNAME"}) {
    const auto value = GetEnv(variable);
    if (value && !value->IsEmpty()) return *value;
  }
  return CString();
}

int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string ToNativePath(const CString& path) { return WideToUtf8(path.View()); }
CString FromNativePath(const std::string& path) { return CString(Utf8ToWide(path)); }

}  // namespace PLATFORM
