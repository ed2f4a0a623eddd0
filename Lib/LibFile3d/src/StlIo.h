// File access and progress shared by the STL, OBJ and FBX readers and writers: a buffered writer over an atomic
// replace, a reader that knows the file's size, and the progress report with its cancel check.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Lib3d/Util/ProgressBar.h"
#include "LibPlatform/CString.h"
#include "LibPlatform/Files.h"

namespace STL {

// Collects the bytes in a buffer of about 1 MiB and hands each full buffer to the atomic writer in one call.
// Until Commit the target is untouched; destroyed without Commit, the temporary file goes. Every failure of the
// system becomes GE3D::Exception with the path and the system's reason.
class BufferedFileOut {
 public:
  explicit BufferedFileOut(const CString& target);
  void Append(std::string_view bytes) {
    m_buffer.append(bytes);
    if (m_buffer.size() >= kFlushSize) Flush();
  }
  std::string& Buffer() { return m_buffer; }
  void FlushIfFull() {
    if (m_buffer.size() >= kFlushSize) Flush();
  }
  void Commit();
  // Commits the files together, all or none (PLATFORM::CommitTogether).
  static void CommitTogether(const std::vector<BufferedFileOut*>& files);

  static constexpr std::size_t kFlushSize = 1u << 20;

 private:
  void Flush();

  CString m_target;
  PLATFORM::AtomicFileWriter m_writer;
  std::string m_buffer;
};

// A regular file open for reading. Opening a missing, unreadable or non-regular file raises GE3D::Exception
// with the path and the reason.
class FileIn {
 public:
  explicit FileIn(const CString& path);
  ~FileIn();
  FileIn(const FileIn&) = delete;
  FileIn& operator=(const FileIn&) = delete;

  std::uint64_t Size() const { return m_size; }
  // Reads exactly count bytes at the current position; fewer bytes raise GE3D::Exception.
  void ReadExact(void* buffer, std::size_t count);
  // The rest of the file.
  std::string ReadAll();

 private:
  CString m_path;
  int m_fd = -1;
  std::uint64_t m_size = 0;
};

// Reports k / total and asks the cancel flag at every multiple of the interval; true when cancelled.
class ProgressTicker {
 public:
  ProgressTicker(UTIL::ProgressBarIF1* sink, std::uint64_t interval)
      : m_sink(sink), m_interval(interval ? interval : 1) {}
  bool Cancelled(std::uint64_t k, std::uint64_t total) {
    if (!m_sink || k % m_interval != 0) return false;
    double fraction = total ? static_cast<double>(k) / static_cast<double>(total) : 0.0;
    m_sink->ProgressBarIF1_SetPos(fraction);
    return m_sink->ProgressBarIF1_IsFlagSet();
  }
  void Start(const CString& message) {
    if (!m_sink) return;
    m_sink->ProgressBarIF1_SetMessage(message);
    double zero = 0.0;
    m_sink->ProgressBarIF1_SetPos(zero);
  }

 private:
  UTIL::ProgressBarIF1* m_sink;
  std::uint64_t m_interval;
};

// "%e" and "%f" with six decimals, byte for byte as printf writes them in the C locale, whatever the locale.
void AppendScientific(std::string& out, double value);
void AppendFixed(std::string& out, double value);

// The file's error: "<what> [<path>]".
[[noreturn]] void ThrowFileError(const CString& what, const CString& path);

}  // namespace STL
