// Process environment, the running executable's path, per-user folders and time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "LibPlatform/CString.h"

namespace PLATFORM {

// Environment variables (UTF-8 in the process environment, wide here).
std::optional<CString> GetEnv(const wchar_t* name);
void SetEnv(const wchar_t* name, const wchar_t* value);
void UnsetEnv(const wchar_t* name);

// Full path of the running executable (/proc/self/exe).
CString GetModulePath();

// The folder for temporary files ($TMPDIR or /tmp), with a trailing '/'.
CString GetTempFolder();

// Per-user folders: $XDG_CONFIG_HOME (~/.config), $XDG_STATE_HOME (~/.local/state),
// $XDG_RUNTIME_DIR (falls back to the temp folder). No trailing '/'.
CString GetConfigHome();
CString GetStateHome();
CString GetRuntimeDir();

// Seconds since 1970 (UTC).
int64_t NowSeconds();

// The login name of the user the process runs as (the user database's entry of the effective user, else $USER,
// else $LOGNAME); empty when none is known.
CString GetLoginName();

// Path text for the file system: the wide path as UTF-8 bytes.
std::string ToNativePath(const CString& path);
CString FromNativePath(const std::string& path);

}  // namespace PLATFORM
