// Log files of the program: text appended to files in the user's state folder.
#include "LibPlatform/LogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "LibPlatform/Environment.h"
#include "LibPlatform/PlatformError.h"

namespace PLATFORM {

namespace {

// Creates the missing folders of path (not the last component) with mode 0700.
void MakeParentFolders(const std::string& path) {
  for (size_t pos = path.find('/', 1); pos != std::string::npos; pos = path.find('/', pos + 1)) {
    const std::string folder = path.substr(0, pos);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return;  // the open below reports it
  }
}

}  // namespace

void AppendToLogFile(const CString& path, std::string_view bytes) {
  const std::string native = ToNativePath(path);
  MakeParentFolders(native);
  const int fd = ::open(native.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) throw PlatformError(DescribeSystemError(L"Cannot open the log file", path, errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw PlatformError(CString(L"The log file is not a regular file [") + path + L"]");
  }
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      throw PlatformError(DescribeSystemError(L"Cannot write the log file", path, err));
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  ::close(fd);
}

}  // namespace PLATFORM
