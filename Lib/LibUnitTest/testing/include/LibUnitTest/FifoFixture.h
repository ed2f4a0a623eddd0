// Test support: a named pipe (FIFO) where a file belongs, and a bounded wait for code that reads it, so that a
// reader that would block on the pipe fails its test instead of hanging the test program.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <system_error>
#include <utility>

namespace LIBUNITTEST {

class FifoFixture {
 public:
  // Makes the pipe at path (mode 0600); throws when the system refuses.
  explicit FifoFixture(std::filesystem::path path) : m_path(std::move(path)) {
    if (::mkfifo(m_path.c_str(), 0600) != 0) throw std::system_error(errno, std::generic_category(), m_path.string());
  }
  ~FifoFixture() {
    std::error_code ignored;
    std::filesystem::remove(m_path, ignored);
  }
  FifoFixture(const FifoFixture&) = delete;
  FifoFixture& operator=(const FifoFixture&) = delete;

  const std::filesystem::path& Path() const { return m_path; }

  // Runs work on another thread and waits at most `limit` for it. True when it returned in time. A reader still
  // waiting on the pipe then is let go (a writer opens the pipe and closes it again, which gives the reader the
  // end of the data), so that the test can fail and the program go on.
  template <typename Work>
  bool ReturnsWithin(Work work, std::chrono::seconds limit = std::chrono::seconds(20)) {
    std::future<void> done = std::async(std::launch::async, std::move(work));
    if (done.wait_for(limit) == std::future_status::ready) {
      done.get();
      return true;
    }
    while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
      const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) ::close(fd);
    }
    return false;
  }

 private:
  std::filesystem::path m_path;
};

}  // namespace LIBUNITTEST
