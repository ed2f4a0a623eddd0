// File access and progress shared by the STL readers and writers.
#include "StlIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

#include "Lib3d/Base/Exception.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/PlatformError.h"

namespace STL {

namespace {

// Wraps the platform's atomic writer and POSIX file reads for the format code and turns their
// failures into GE3D::Exception. Output gathers in a string, goes to the writer in large pieces
// and reaches the target at a commit, which flushes first. Input is opened and measured once in
// the constructor, then read forward from the current position. The number formatting at the end
// appends straight to such a buffer.
PLATFORM::AtomicFileWriter OpenWriter(const CString& target) {
  try {
    return PLATFORM::AtomicFileWriter(target);
  } catch (const PLATFORM::PlatformError& e) {
    throw GE3D::Exception(e.Message());
  }
}

void AppendChars(std::string& out, double value, std::chars_format format) {
  // Wide enough for every double in fixed notation with six decimals (309 digits, sign, point).
  char buf[400];
  // The longest result has 317 characters, so the buffer suffices. to_chars writes no terminating
  // zero; result.ptr marks the end. In scientific form 1.5 gives 1.500000e+00.
  const auto result = std::to_chars(buf, buf + sizeof(buf), value, format, 6);
  out.append(buf, result.ptr);
}

}  // namespace

void ThrowFileError(const CString& what, const CString& path) { throw GE3D::Exception(what + L" [" + path + L"]"); }

BufferedFileOut::BufferedFileOut(const CString& target) : m_target(target), m_writer(OpenWriter(target)) {
  // Callers test for a full buffer after appending, so the extra 4096 bytes let a record cross the
  // limit without the string growing.
  m_buffer.reserve(kFlushSize + 4096);
}

void BufferedFileOut::Flush() {
  if (m_buffer.empty()) return;
  try {
    m_writer.Write(m_buffer);
  } catch (const PLATFORM::PlatformError& e) {
    throw GE3D::Exception(e.Message());
  }
  // Reached only after a successful write; if the write throws, the bytes stay in the buffer.
  m_buffer.clear();
}

void BufferedFileOut::CommitTogether(const std::vector<BufferedFileOut*>& files) {
  std::vector<PLATFORM::AtomicFileWriter*> writers;
  for (BufferedFileOut* file : files) {
    // All the files are flushed before the joint commit, so a write that fails here leaves every
    // target as it was.
    file->Flush();
    writers.push_back(&file->m_writer);
  }
  try {
    PLATFORM::CommitTogether(writers);
  } catch (const PLATFORM::PlatformError& e) {
    throw GE3D::Exception(e.Message());
  }
}

void BufferedFileOut::Commit() {
  // The bytes since the last full buffer are still in memory; without this the file would lose its
  // tail.
  Flush();
  try {
    m_writer.Commit();
  } catch (const PLATFORM::PlatformError& e) {
    throw GE3D::Exception(e.Message());
  }
}

FileIn::FileIn(const CString& path) : m_path(path) {
  m_fd = ::open(PLATFORM::ToNativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (m_fd < 0) throw GE3D::Exception(PLATFORM::DescribeSystemError(L"Cannot open", path, errno));
  struct stat st {};
  if (::fstat(m_fd, &st) != 0) {
    // close may change errno, so the reason is saved first. The descriptor is closed by hand
    // because a constructor that throws does not run the destructor.
    const int err = errno;
    ::close(m_fd);
    throw GE3D::Exception(PLATFORM::DescribeSystemError(L"Cannot read", path, err));
  }
  // A directory can be opened for reading too, and outside regular files st_size is no measure of
  // the data.
  if (!S_ISREG(st.st_mode)) {
    ::close(m_fd);
    ThrowFileError(L"The path is not a regular file", path);
  }
  m_size = static_cast<std::uint64_t>(st.st_size);
}

FileIn::~FileIn() {
  if (m_fd >= 0) ::close(m_fd);
}

void FileIn::ReadExact(void* buffer, std::size_t count) {
  char* p = static_cast<char*>(buffer);
  while (count > 0) {
    const ssize_t n = ::read(m_fd, p, count);
    if (n < 0) {
      // A signal interrupted the call before any byte arrived; the read is simply repeated.
      if (errno == EINTR) continue;
      throw GE3D::Exception(PLATFORM::DescribeSystemError(L"Cannot read", m_path, errno));
    }
    if (n == 0) ThrowFileError(L"The file ends before its data", m_path);
    // read may return fewer bytes than asked, so the loop goes on with the remainder.
    p += n;
    count -= static_cast<std::size_t>(n);
  }
}

std::string FileIn::ReadAll() {
  std::string text;
  // The size is just a hint for the allocation; the loop runs until read reports the end, so a
  // file that has grown is still read whole.
  text.reserve(static_cast<std::size_t>(m_size));
  char buf[1 << 16];
  for (;;) {
    const ssize_t n = ::read(m_fd, buf, sizeof(buf));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw GE3D::Exception(PLATFORM::DescribeSystemError(L"Cannot read", m_path, errno));
    }
    if (n == 0) break;
    text.append(buf, static_cast<std::size_t>(n));
  }
  return text;
}

void AppendScientific(std::string& out, double value) { AppendChars(out, value, std::chars_format::scientific); }

void AppendFixed(std::string& out, double value) { AppendChars(out, value, std::chars_format::fixed); }

}  // namespace STL
