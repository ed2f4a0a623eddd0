// The fixed identity of the application: the name of its per-user folders.
#include "LibPlatform/Application.h"

#include "LibPlatform/Environment.h"

namespace PLATFORM {

const wchar_t* GetApplicationName() { return L"Kestrel"; }

CString GetApplicationConfigFolder() { return GetConfigHome() + L"/" + GetApplicationName(); }
CString GetApplicationStateFolder() { return GetStateHome() + L"/" + GetApplicationName(); }

}  // namespace PLATFORM
