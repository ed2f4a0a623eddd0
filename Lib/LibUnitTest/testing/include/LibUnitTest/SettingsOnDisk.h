// Test support: the settings file as it stands on disk, to see whether (and what) a change wrote.
#pragma once

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>

#include "Lib3d/Util/RegHelper.h"
#include "LibPlatform/Environment.h"

namespace LIBUNITTEST {

// The file's identity (a write replaces it) and its text; no file: inode 0 and no text.
struct SettingsFileState {
  ino_t inode = 0;
  std::string text;
  bool operator==(const SettingsFileState&) const = default;
};

inline SettingsFileState SettingsOnDisk() {
  SettingsFileState state;
  const std::string path = PLATFORM::ToNativePath(UTIL::GetSettingsFilePath());
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return state;
  state.inode = st.st_ino;
  std::ifstream in(path, std::ios::binary);
  state.text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return state;
}

}  // namespace LIBUNITTEST
