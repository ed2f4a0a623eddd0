// The user manual: the page "doc/UserManual.html" of the shipped data, opened by the desktop's browser.
#pragma once

#include "LibPlatform/CString.h"

class wxWindow;

namespace DLG {

// The manual's path: PLATFORM::GetDataFolder() followed by "/doc/UserManual.html".
CString GetHelpFilePath();

// Opens the manual with the desktop's program for it (PLATFORM::OpenWithDesktop), without a question; true when
// it was handed on. A missing manual throws GE3D::ExceptionNotFoundFille with its path; what the desktop refuses
// throws PLATFORM::PlatformError. The owner is where a help window would belong; the browser has its own.
bool ShowHtmlHelp(wxWindow* owner);

}  // namespace DLG
