// The bytes of an exchange file held in memory for one read: mapped from a regular file (or read in one go when
// it cannot be mapped), or borrowed from a caller's buffer. Anything but a regular file is refused, and a pipe
// never waited on.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace SDAI {

class InputFile {
 public:
  // Opens the file at the path (narrow, UTF-8). On failure (also a folder, a pipe, a device) returns null and sets
  // error to a sentence naming the file and the cause.
  static std::unique_ptr<InputFile> Open(const std::string& path, std::string& error);
  // Views bytes that the caller keeps alive for as long as the object is used.
  static std::unique_ptr<InputFile> Borrow(std::string_view bytes);

  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  std::string_view Bytes() const { return {m_data, m_size}; }
  std::size_t Size() const { return m_size; }

  // Tells the system that the bytes in [begin, end) will not be read again, so that their pages can leave the
  // resident set while the rest of the file is read. Only whole pages inside the range are given back; bytes
  // read afterwards from a released page of a mapped file come back from the file, from a released page of a
  // read buffer as zeros, so only release what is done with.
  void Release(std::size_t begin, std::size_t end);

 private:
  enum class Kind { Borrowed, Mapped, Buffer };
  InputFile() = default;

  Kind m_kind = Kind::Borrowed;
  const char* m_data = nullptr;
  std::size_t m_size = 0;
  std::size_t m_mapSize = 0;
};

}  // namespace SDAI
