// Temporary files and files replaced in one step.
#include "LibPlatform/Files.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "LibPlatform/Environment.h"
#include "LibPlatform/PlatformError.h"

namespace PLATFORM {

CString DescribeSystemError(const CString& what, const CString& path, int err) {
  char buf[256];
  const char* text = ::strerror_r(err, buf, sizeof buf);
  CString message;
  message.Format(L"%s [%s]: %s", what, path, text);
  return message;
}

CString AbsolutePath(const CString& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(ToNativePath(path), error);
  if (error) return path;
  return FromNativePath(absolute.lexically_normal().string());
}

CString MakeTempFile(const CString& folder, const CString& prefix) {
  CString dir = folder;
  if (!dir.IsEmpty() && dir[dir.GetLength() - 1] != L'/') dir += L'/';
  std::string pattern = ToNativePath(dir + prefix) + "XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  const int fd = ::mkostemp(buf.data(), O_CLOEXEC);
  if (fd < 0) throw PlatformError(DescribeSystemError(L"Cannot create a temporary file", dir, errno));
  ::close(fd);
  return FromNativePath(buf.data());
}

namespace {
CString FolderOf(const CString& path) {
  const int slash = path.ReverseFind(L'/');
  return slash < 0 ? CString(L"./") : path.Left(slash + 1);
}
CString NameOf(const CString& path) {
  const int slash = path.ReverseFind(L'/');
  return slash < 0 ? path : path.Mid(slash + 1);
}
}  // namespace

AtomicFileWriter::AtomicFileWriter(const CString& target) : m_target(target) {
  // The temporary file lives beside the target so that the final rename never crosses file systems.
  const std::string pattern = ToNativePath(FolderOf(target) + L"." + NameOf(target)) + ".tmpXXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  m_fd = ::mkostemp(buf.data(), O_CLOEXEC);
  if (m_fd < 0) throw PlatformError(DescribeSystemError(L"Cannot create a file in the folder of", target, errno));
  m_tempPath = FromNativePath(buf.data());
}

AtomicFileWriter::~AtomicFileWriter() {
  if (!m_committed) Discard();
}

void AtomicFileWriter::Discard() noexcept {
  if (m_fd >= 0) {
    ::close(m_fd);
    m_fd = -1;
  }
  if (!m_tempPath.IsEmpty()) {
    ::unlink(ToNativePath(m_tempPath).c_str());
    m_tempPath.Empty();
  }
}

void AtomicFileWriter::Write(std::string_view bytes) {
  if (m_fd < 0) throw PlatformError(CString(L"The file is closed [") + m_target + L"]");
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(m_fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      Discard();
      throw PlatformError(DescribeSystemError(L"Cannot write", m_target, err));
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
}

void AtomicFileWriter::Commit() {
  if (m_fd < 0) throw PlatformError(CString(L"The file is closed [") + m_target + L"]");
  const std::string target = ToNativePath(m_target);
  struct stat st {};
  mode_t mode = 0;
  if (m_mode >= 0) {
    mode = static_cast<mode_t>(m_mode);
  } else if (::stat(target.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  int err = 0;
  if (::fchmod(m_fd, mode) != 0) err = errno;
  if (!err && ::fsync(m_fd) != 0) err = errno;
  if (::close(m_fd) != 0 && !err) err = errno;
  m_fd = -1;
  if (!err && ::rename(ToNativePath(m_tempPath).c_str(), target.c_str()) != 0) err = errno;
  if (err) {
    Discard();
    throw PlatformError(DescribeSystemError(L"Cannot save", m_target, err));
  }
  m_committed = true;
  // Make the rename itself durable.
  const int dirFd = ::open(ToNativePath(FolderOf(m_target)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
}

void WriteFileAtomically(const CString& target, std::string_view bytes) {
  AtomicFileWriter writer(target);
  writer.Write(bytes);
  writer.Commit();
}

}  // namespace PLATFORM
