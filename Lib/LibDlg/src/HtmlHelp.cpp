// The user manual.
#include "LibDlg/HtmlHelp.h"

#include <sys/stat.h>

#include <cerrno>

#include "Lib3d/Base/Exception.h"
#include "LibPlatform/DataFolder.h"
#include "LibPlatform/Desktop.h"
#include "LibPlatform/Environment.h"

namespace DLG {

// Finds the manual in the data folder and has the desktop open it, throwing first if the file does
// not exist.
CString GetHelpFilePath() { return PLATFORM::GetDataFolder() + L"/doc/UserManual.html"; }

bool ShowHtmlHelp(wxWindow* /*owner*/) {
  const CString path = GetHelpFilePath();
  struct stat info {};
  // Only ENOENT throws; after another stat failure the desktop is still asked.
  if (::stat(PLATFORM::ToNativePath(path).c_str(), &info) != 0 && errno == ENOENT)
    throw GE3D::ExceptionNotFoundFille(path.GetString());
  PLATFORM::OpenWithDesktop(path);
  return true;
}

}  // namespace DLG
