// The session bus's service file of the automation server.
#include "LibComServer/BusService.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "LibPlatform/Environment.h"
#include "LibPlatform/Files.h"
#include "LibPlatform/PlatformError.h"
#include "LibPlatform/TextConv.h"

namespace LibComServer {

CString BusServiceFilePath() {
  // The data folder by the XDG rules: the variable only when it is an absolute path, else below the home folder.
  CString data;
  const std::optional<CString> variable = PLATFORM::GetEnv(L"XDG_DATA_HOME");
  if (variable && !variable->IsEmpty() && (*variable)[0] == L'/') {
    data = *variable;
  } else {
    const std::optional<CString> home = PLATFORM::GetEnv(L"HOME");
    data = (home && !home->IsEmpty() ? *home : CString(L"")) + L"/.local/share";
  }
  data.TrimRight(L'/');
  return data + L"/dbus-1/services/" + kBusName + L".service";
}

std::string BusServiceFileText(const CString& program) {
  // Inside double quotes the bus's command line takes a backslash before these characters as the character.
  std::string quoted = "\"";
  for (const char c : PLATFORM::ToNativePath(program)) {
    if (c == '"' || c == '\\' || c == '$' || c == '`') quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  return "[D-BUS Service]\nName=" + PLATFORM::WideToUtf8(std::wstring_view(kBusName)) + "\nExec=" + quoted + "\n";
}

bool RegisterBusService(const CString& program, CString& reason) {
  if (program.IsEmpty() || program[0] != L'/') {
    reason = L"The program's path is not absolute [" + program + L"]";
    return false;
  }
  const CString path = BusServiceFilePath();
  try {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(PLATFORM::ToNativePath(path)).parent_path();
    std::filesystem::create_directories(folder, error);
    if (error) {
      reason = L"Cannot create the folder [" + PLATFORM::FromNativePath(folder.string()) + L"]: " +
               CString(error.message().c_str());
      return false;
    }
    PLATFORM::WriteFileAtomically(path, BusServiceFileText(program));
  } catch (const PLATFORM::PlatformError& e) {
    reason = e.Message();
    return false;
  }
  return true;
}

bool UnregisterBusService(CString& reason) {
  const CString path = BusServiceFilePath();
  std::error_code error;
  std::filesystem::remove(PLATFORM::ToNativePath(path), error);
  if (error) {
    reason = L"Cannot remove the service file [" + path + L"]: " + CString(error.message().c_str());
    return false;
  }
  return true;
}

}  // namespace LibComServer
