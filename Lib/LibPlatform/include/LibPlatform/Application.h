// The fixed identity of the application: the name of its per-user folders.
#pragma once

#include "LibPlatform/CString.h"

namespace PLATFORM {

// "Kestrel". Folders under $XDG_CONFIG_HOME and $XDG_STATE_HOME are named after it; the name never
// comes from a setting or a file, so no stored value can point those folders elsewhere.
const wchar_t* GetApplicationName();

// $XDG_CONFIG_HOME/Kestrel and $XDG_STATE_HOME/Kestrel (no trailing '/'; not created here).
CString GetApplicationConfigFolder();
CString GetApplicationStateFolder();

}  // namespace PLATFORM
