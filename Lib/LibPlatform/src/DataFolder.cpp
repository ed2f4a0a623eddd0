// The folder of the data that the program ships.
#include "LibPlatform/DataFolder.h"

#include <sys/stat.h>

#include "LibPlatform/Environment.h"

namespace PLATFORM {

namespace {

// Settles the data folder by the first source that applies: a non-empty KESTREL_DATA_DIR, the
// share folder next to the executable's own, then the path compiled in. Only the second is checked
// to exist.
bool IsFolder(const CString& path) {
  struct stat st {};
  return ::stat(ToNativePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

CString GetDataFolder() {
  if (const auto env = GetEnv(L"KESTREL_DATA_DIR"); env && !env->IsEmpty()) {
    // Trailing slashes are dropped, but a lone "/" stays: "/data//" becomes "/data".
    CString folder = *env;
    while (folder.GetLength() > 1 && folder.Right(1) == L"/") folder = folder.Left(folder.GetLength() - 1);
    return folder;
  }
  const CString exe = GetModulePath();
  const int slash = exe.ReverseFind(L'/');
  if (slash > 0) {
    const CString installed = exe.Left(slash) + L"/../share/kestrel";
    if (IsFolder(installed)) return installed;
  }
  return CString(KESTREL_SOURCE_DATA_DIR);
}

}  // namespace PLATFORM
