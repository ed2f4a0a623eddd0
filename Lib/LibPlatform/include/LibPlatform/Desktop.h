// Opening a web address or a document with the program the desktop chooses for it (the help file, hyperlinks).
//
// Only what cannot run anything of its own is handed on: http, https and mailto addresses, and an existing
// regular file without execute permission, named by its absolute path or a file: address. Everything else is
// refused with a PlatformError that names the target and the reason. The launch goes through GIO's default
// application for the address, never through a shell.
#pragma once

#include <functional>
#include <string>

#include "LibPlatform/CString.h"

namespace PLATFORM {

// The address that OpenWithDesktop would launch for target (a local file becomes one escaped file: address);
// throws PlatformError when the target is refused.
std::string DesktopUri(const CString& target);

// Checks the target (DesktopUri) and has the desktop open it; throws PlatformError when it is refused, when the
// desktop has no application set to open it ("Cannot open [<target>]: no application is set to open it") or
// cannot open it.
void OpenWithDesktop(const CString& target);

// What receives the checked address in place of the desktop (tests); it may throw. An empty launcher goes back
// to the desktop. Returns the previous one.
using DesktopLauncher = std::function<void(const std::string& uri)>;
DesktopLauncher SetDesktopLauncher(DesktopLauncher launcher);

}  // namespace PLATFORM
