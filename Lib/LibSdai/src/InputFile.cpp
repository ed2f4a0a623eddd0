// The bytes of an exchange file held in memory for one read.
#include "InputFile.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "LibPlatform/Files.h"
#include "LibPlatform/TextConv.h"

namespace SDAI {

namespace {

// Brings a whole file into memory as one contiguous range. Open accepts regular files, maps them,
// and falls back to reading into an anonymous mapping that doubles when full. The kind recorded
// there tells the destructor whether there is a mapping to undo and Release whether pages may be
// given back.
std::string Describe(const char* what, const std::string& path, int err) {
  char buf[256];
  // This form of strerror_r returns the text, which need not be in buf, so the result is used and
  // not buf.
  const char* text = ::strerror_r(err, buf, sizeof buf);
  return std::string(what) + " '" + path + "': " + text;
}

// Closes the descriptor on each way out of Open; a mapping made from it stays valid after that.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : m_fd(fd) {}
  ~FileDescriptor() {
    if (m_fd >= 0) ::close(m_fd);
  }
  int Get() const { return m_fd; }

 private:
  int m_fd;
};

std::size_t PageSize() {
  static const std::size_t size = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  return size;
}

}  // namespace

std::unique_ptr<InputFile> InputFile::Borrow(std::string_view bytes) {
  std::unique_ptr<InputFile> file(new InputFile);
  file->m_kind = Kind::Borrowed;
  file->m_data = bytes.data();
  file->m_size = bytes.size();
  return file;
}

std::unique_ptr<InputFile> InputFile::Open(const std::string& path, std::string& error) {
  // Opened without waiting: a pipe named as the file would hold the open until something wrote into it.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.Get() < 0) {
    error = Describe("Cannot open", path, errno);
    return nullptr;
  }
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) {
    error = Describe("Cannot read", path, errno);
    return nullptr;
  }
  if (!S_ISREG(st.st_mode)) {
    error = "Cannot read '" + path + "': " + PLATFORM::WideToUtf8(PLATFORM::DescribeNotRegularFile(st.st_mode));
    return nullptr;
  }
  // Not waiting was needed for the open alone; the reads below expect a blocking descriptor.
  const int flags = ::fcntl(fd.Get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
    error = Describe("Cannot read", path, errno);
    return nullptr;
  }
  std::unique_ptr<InputFile> file(new InputFile);
  {
    const auto size = static_cast<std::size_t>(st.st_size);
    // mmap refuses a length of zero, so an empty file becomes an empty view with nothing to unmap.
    if (size == 0) {
      file->m_kind = Kind::Borrowed;
      file->m_data = "";
      return file;
    }
    void* p = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd.Get(), 0);
    if (p != MAP_FAILED) {
      file->m_kind = Kind::Mapped;
      file->m_data = static_cast<const char*>(p);
      file->m_size = size;
      file->m_mapSize = size;
      return file;
    }
  }
  // Files that cannot be mapped: read everything into an anonymous mapping that grows.
  std::size_t capacity = static_cast<std::size_t>(st.st_size) + PageSize();
  // The extra page leaves room for the read that returns 0 at the end, so a file of the reported
  // size needs no growth.
  char* buf = static_cast<char*>(::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  if (buf == MAP_FAILED) {
    error = Describe("Not enough memory to read", path, errno);
    return nullptr;
  }
  std::size_t size = 0;
  for (;;) {
    // The buffer must grow before the next read: a read with no room left returns 0, which would
    // pass for the end of the file.
    if (size == capacity) {
      const std::size_t bigger = capacity * 2;
      void* q = ::mremap(buf, capacity, bigger, MREMAP_MAYMOVE);
      if (q == MAP_FAILED) {
        // errno is saved first because munmap may change it.
        const int err = errno;
        ::munmap(buf, capacity);
        error = Describe("Not enough memory to read", path, err);
        return nullptr;
      }
      buf = static_cast<char*>(q);
      capacity = bigger;
    }
    const ssize_t n = ::read(fd.Get(), buf + size, capacity - size);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::munmap(buf, capacity);
      error = Describe("Cannot read", path, err);
      return nullptr;
    }
    if (n == 0) break;
    size += static_cast<std::size_t>(n);
  }
  file->m_kind = Kind::Buffer;
  file->m_data = buf;
  file->m_size = size;
  // The unmapping needs the full capacity, not the number of bytes read.
  file->m_mapSize = capacity;
  return file;
}

InputFile::~InputFile() {
  if (m_kind != Kind::Borrowed && m_data != nullptr) ::munmap(const_cast<char*>(m_data), m_mapSize);
}

void InputFile::Release(std::size_t begin, std::size_t end) {
  if (m_kind == Kind::Borrowed || end > m_size || begin >= end) return;
  const std::size_t page = PageSize();
  // The range is rounded inwards: with pages of 4096, [5000, 13000) gives first 8192 and last
  // 12288, so one page is released and the bytes around it stay.
  const std::size_t first = (begin + page - 1) / page * page;
  const std::size_t last = end / page * page;
  if (first >= last) return;
  ::madvise(const_cast<char*>(m_data) + first, last - first, MADV_DONTNEED);
}

}  // namespace SDAI
