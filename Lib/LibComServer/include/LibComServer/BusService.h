// The registration of the automation server with the user's session bus: a service file that lets the bus start
// the program when a client asks for its name. Written and removed only by the program's explicit command, for the
// calling user; nothing registers at start-up.
#pragma once

#include <string>

#include "LibPlatform/CString.h"

namespace LibComServer {

// The name the running program owns on the session bus.
inline constexpr const wchar_t* kBusName = L"Kestrel.Automation";

// The service file of the name: $XDG_DATA_HOME/dbus-1/services/Kestrel.Automation.service (~/.local/share when
// the variable is unset or not absolute).
CString BusServiceFilePath();

// The file's text: the name, and the program's absolute path as the command, quoted for the bus's command line.
std::string BusServiceFileText(const CString& program);

// Writes the service file naming the program, replacing an earlier one in one step (its folders made as needed);
// false with the reason when that fails.
bool RegisterBusService(const CString& program, CString& reason);
// Removes the service file; one that is not there is success. False with the reason when it stays.
bool UnregisterBusService(CString& reason);

}  // namespace LibComServer
