// The binary archive through which geometric values store and load themselves: a plain little-endian
// byte sequence of 32-bit integers, 64-bit counts, IEEE doubles and one-byte bools, with no header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Lib3d/Base/Exception.h"

// Raised by an archive on a read past the end of its data or on a use against its direction.
class CArchiveException : public GE3D::Exception {
 public:
  enum Cause { none = 0, genericException, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema };

  explicit CArchiveException(Cause cause);

  Cause m_cause;
};

// An archive has one direction for its whole life: a storing archive appends to its own buffer, a loading
// archive reads the bytes it was given from the start.
class CArchive {
 public:
  enum Mode { store = 0, load = 1 };

  // A storing archive with an empty buffer.
  CArchive() = default;
  // A loading archive over the given bytes.
  explicit CArchive(std::vector<std::uint8_t> bytes) : m_mode(load), m_bytes(std::move(bytes)) {}

  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  bool IsStoring() const { return m_mode == store; }
  bool IsLoading() const { return m_mode == load; }

  // The items. Writing to a loading archive raises readOnly, reading from a storing one writeOnly, and
  // reading past the end endOfFile (the position is left where it was).
  CArchive& operator<<(std::int32_t value);
  CArchive& operator<<(std::uint64_t value);
  CArchive& operator<<(double value);
  CArchive& operator<<(bool value);
  CArchive& operator>>(std::int32_t& value);
  CArchive& operator>>(std::uint64_t& value);
  CArchive& operator>>(double& value);
  CArchive& operator>>(bool& value);
  // Only the item types above have a defined width in the archive.
  template <class T>
  CArchive& operator<<(T) = delete;
  template <class T>
  CArchive& operator>>(T&) = delete;

  // The bytes written so far (storing) or given (loading).
  const std::vector<std::uint8_t>& GetBytes() const { return m_bytes; }
  // The read position of a loading archive.
  std::size_t GetPosition() const { return m_pos; }
  // The bytes not yet read by a loading archive.
  std::size_t GetRemaining() const { return m_bytes.size() - m_pos; }
  // Raises endOfFile unless count more bytes can be read; a loader checks a count against the data this
  // way before it allocates for it.
  void CheckAvailable(std::uint64_t count) const;

  // Objects that hold objects load them through nested calls. Past kMaxNesting levels a loading archive is refused
  // with genericException instead of exhausting the stack; each level holds a NestingScope while it loads.
  static constexpr int kMaxNesting = 64;
  class NestingScope {
   public:
    explicit NestingScope(CArchive& ar);
    ~NestingScope() { --m_ar.m_nesting; }
    NestingScope(const NestingScope&) = delete;
    NestingScope& operator=(const NestingScope&) = delete;

   private:
    CArchive& m_ar;
  };

 private:
  void Write(std::uint64_t bits, int size);
  std::uint64_t Read(int size);

  Mode m_mode = store;
  std::vector<std::uint8_t> m_bytes;
  std::size_t m_pos = 0;
  int m_nesting = 0;
};
