// Opening addresses and documents with the desktop's programs, through GIO.
#include "LibPlatform/Desktop.h"

#include <gio/gio.h>
#include <sys/stat.h>

#include <memory>
#include <mutex>

#include "LibPlatform/PlatformError.h"
#include "LibPlatform/TextConv.h"

namespace PLATFORM {

namespace {

std::mutex g_launcherMutex;
DesktopLauncher g_launcher;

[[noreturn]] void Refuse(const CString& target, const wchar_t* reason) {
  CString text;
  text.Format(L"Cannot open [%s]: %s", target.GetString(), reason);
  throw PlatformError(text);
}

struct GFreeDeleter {
  void operator()(void* p) const { g_free(p); }
};
using GText = std::unique_ptr<char, GFreeDeleter>;

// The file: address of an absolute local path that names an existing regular file nobody may execute.
std::string LocalDocumentUri(const CString& target, const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) Refuse(target, L"no such file");
  if (!S_ISREG(info.st_mode)) Refuse(target, L"not a regular file");
  if (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) Refuse(target, L"an executable file");
  GText uri(g_filename_to_uri(path.c_str(), nullptr, nullptr));
  if (!uri) Refuse(target, L"not a valid file name");
  return uri.get();
}

// Whether the desktop names a program for the address: the one of its scheme, or for a local file the one of its
// content type.
bool HasDefaultHandler(const std::string& uri) {
  GFile* file = g_file_new_for_uri(uri.c_str());
  GAppInfo* handler = g_file_query_default_handler(file, nullptr, nullptr);
  g_object_unref(file);
  if (!handler) return false;
  g_object_unref(handler);
  return true;
}

}  // namespace

std::string DesktopUri(const CString& target) {
  const std::string text = WideToUtf8(target.View());
  if (text.empty()) Refuse(target, L"nothing to open");
  if (text.front() == '-') Refuse(target, L"begins with a dash");
  for (const unsigned char c : text) {
    if (c < 0x20 || c == 0x7f) Refuse(target, L"holds a control character");
  }
  if (text.front() == '/') return LocalDocumentUri(target, text);
  GText scheme(g_uri_parse_scheme(text.c_str()));
  if (!scheme) Refuse(target, L"neither an absolute path nor an address");
  const std::string lower = GText(g_ascii_strdown(scheme.get(), -1)).get();
  if (lower == "http" || lower == "https" || lower == "mailto") {
    if (text.size() == lower.size() + 1) Refuse(target, L"an address without a destination");
    return text;
  }
  if (lower == "file") {
    char* hostName = nullptr;
    GText path(g_filename_from_uri(text.c_str(), &hostName, nullptr));
    GText host(hostName);
    if (!path) Refuse(target, L"not a valid file address");
    if (host && *host && std::string(host.get()) != "localhost") Refuse(target, L"a file on another computer");
    return LocalDocumentUri(target, path.get());
  }
  Refuse(target, L"only http, https and mailto addresses and local documents are opened");
}

void OpenWithDesktop(const CString& target) {
  const std::string uri = DesktopUri(target);
  DesktopLauncher launcher;
  {
    std::lock_guard lock(g_launcherMutex);
    launcher = g_launcher;
  }
  if (launcher) {
    launcher(uri);
    return;
  }
  // Without a program for it the launch would fail with the toolkit's words; the user is told plainly.
  if (!HasDefaultHandler(uri)) Refuse(target, L"no application is set to open it");
  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error)) {
    const std::wstring reason = error ? Utf8ToWide(error->message) : std::wstring(L"the desktop cannot open it");
    if (error) g_error_free(error);
    Refuse(target, reason.c_str());
  }
}

DesktopLauncher SetDesktopLauncher(DesktopLauncher launcher) {
  std::lock_guard lock(g_launcherMutex);
  DesktopLauncher previous = std::move(g_launcher);
  g_launcher = std::move(launcher);
  return previous;
}

}  // namespace PLATFORM
