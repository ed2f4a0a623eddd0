// Log files of the program: text appended to files in the user's state folder.
#pragma once

#include <string_view>

#include "LibPlatform/CString.h"

namespace PLATFORM {

// Appends bytes to the log file at path, creating it with mode 0600 (and its folder with mode 0700 when
// the folder is missing). The file itself is opened without following a symbolic link, so a link planted
// under a log file's name never redirects the writes; such a path is refused like any other that cannot
// be opened. Throws PlatformError when the file cannot be opened or written.
void AppendToLogFile(const CString& path, std::string_view bytes);

}  // namespace PLATFORM
