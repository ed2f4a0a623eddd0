// Temporary files, files replaced in one step, and a path as the file system names it.
#pragma once

#include <string_view>

#include "LibPlatform/CString.h"

namespace PLATFORM {

// Creates a new empty file with a unique name "<folder><prefix>XXXXXX" (mode 0600) and returns its path.
// Throws PlatformError when the folder does not take it.
CString MakeTempFile(const CString& folder, const CString& prefix);

// The path as the file system names it: absolute (against the working folder), without "." and ".." steps; the
// path as given when the working folder cannot be read.
CString AbsolutePath(const CString& path);

// Writes a file that replaces its target only when the whole content is safely on disk:
// the bytes go into a unique temporary file in the target's folder, which is flushed, synced,
// given the target's permissions and renamed over the target. Until Commit succeeds the target
// is untouched; a writer destroyed without Commit removes its temporary file.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(const CString& target);  // throws PlatformError
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  void Write(std::string_view bytes);  // throws PlatformError
  void Commit();                       // throws PlatformError
  // Permissions of the committed file (for example 0600 for a private file) in place of the target's own.
  void SetMode(unsigned mode) { m_mode = static_cast<int>(mode & 07777); }
  const CString& TempPath() const { return m_tempPath; }

 private:
  void Discard() noexcept;

  CString m_target;
  CString m_tempPath;
  int m_fd = -1;
  int m_mode = -1;  // -1: keep the target's permissions (or the umask's for a new file)
  bool m_committed = false;
};

// One-call form of AtomicFileWriter.
void WriteFileAtomically(const CString& target, std::string_view bytes);

}  // namespace PLATFORM
