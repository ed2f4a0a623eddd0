// The binary archive of geometric values and its exception.
#include "Lib3d/Base/Archive.h"

#include <bit>

namespace {

// Stores integers, doubles and flags as bytes in memory and reads them back in the same order. The
// stream operators turn a value into unsigned bits and pass it to Write or Read with a fixed byte
// count. Using the archive in the wrong direction, or reading past its end, throws a
// CArchiveException with the matching cause.
const wchar_t* CauseText(CArchiveException::Cause cause) {
  switch (cause) {
    case CArchiveException::readOnly:
      return L"CArchiveException: the archive is loading and cannot be written.";
    case CArchiveException::writeOnly:
      return L"CArchiveException: the archive is storing and cannot be read.";
    case CArchiveException::endOfFile:
      return L"CArchiveException: the archive ended before the data did.";
    case CArchiveException::badIndex:
      return L"CArchiveException: bad index.";
    case CArchiveException::badClass:
      return L"CArchiveException: bad class.";
    case CArchiveException::badSchema:
      return L"CArchiveException: bad schema.";
    default:
      return L"CArchiveException";
  }
}

}  // namespace

CArchiveException::CArchiveException(Cause cause) : GE3D::Exception(CauseText(cause)), m_cause(cause) {}

void CArchive::CheckAvailable(std::uint64_t count) const {
  if (!IsLoading()) throw CArchiveException(CArchiveException::writeOnly);
  if (count > GetRemaining()) throw CArchiveException(CArchiveException::endOfFile);
}

void CArchive::Write(std::uint64_t bits, int size) {
  if (!IsStoring()) throw CArchiveException(CArchiveException::readOnly);
  // The lowest byte goes first whatever the machine's byte order: 0x01020304 in 4 bytes is stored
  // as 04 03 02 01.
  for (int i = 0; i < size; ++i) m_bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

std::uint64_t CArchive::Read(int size) {
  // Checked before any byte is touched, so a failed read leaves m_pos where it was.
  CheckAvailable(static_cast<std::uint64_t>(size));
  std::uint64_t bits = 0;
  for (int i = 0; i < size; ++i) bits |= static_cast<std::uint64_t>(m_bytes[m_pos + i]) << (8 * i);
  m_pos += static_cast<std::size_t>(size);
  return bits;
}

CArchive& CArchive::operator<<(std::int32_t value) {
  Write(static_cast<std::uint32_t>(value), 4);
  return *this;
}

CArchive& CArchive::operator<<(std::uint64_t value) {
  Write(value, 8);
  return *this;
}

CArchive& CArchive::operator<<(double value) {
  // Keeps the exact bit pattern, so a double comes back without rounding.
  Write(std::bit_cast<std::uint64_t>(value), 8);
  return *this;
}

CArchive& CArchive::operator<<(bool value) {
  Write(value ? 1 : 0, 1);
  return *this;
}

CArchive& CArchive::operator>>(std::int32_t& value) {
  value = static_cast<std::int32_t>(static_cast<std::uint32_t>(Read(4)));
  return *this;
}

CArchive& CArchive::operator>>(std::uint64_t& value) {
  value = Read(8);
  return *this;
}

CArchive& CArchive::operator>>(double& value) {
  value = std::bit_cast<double>(Read(8));
  return *this;
}

CArchive& CArchive::operator>>(bool& value) {
  // A non-zero byte of whatever value loads as true.
  value = Read(1) != 0;
  return *this;
}

CArchive::NestingScope::NestingScope(CArchive& ar) : m_ar(ar) {
  // Throws before counting: a constructor that throws runs no destructor, so nothing would take
  // the level back.
  if (m_ar.m_nesting >= kMaxNesting) throw CArchiveException(CArchiveException::genericException);
  ++m_ar.m_nesting;
}
