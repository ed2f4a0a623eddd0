// STRING and BINARY values of the STEP data-access library, kept as the text an exchange file writes:
// a string with its apostrophes and escapes ("'a''b'"), a binary as its hex digits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>

#include "LibSdai/SdaiTypes.h"

namespace SDAI {
class Arena;

// The text of a value and its state: unset, borrowed (from an arena) or owned (on the heap).
class TextCell {
 public:
  TextCell() = default;
  explicit TextCell(std::string_view text) { Assign(text); }
  TextCell(const TextCell& other) { CopyFrom(other); }
  TextCell& operator=(const TextCell& other) {
    if (this != &other) CopyFrom(other);
    return *this;
  }
  ~TextCell() { Free(); }

  bool IsNull() const { return (m_state & kSet) == 0; }
  void SetNull() {
    Free();
    m_data = nullptr;
    m_size = 0;
    m_state = 0;
  }
  void Assign(std::string_view text);
  // Points at text that outlives the cell (an arena's copy of it).
  void Borrow(std::string_view text) {
    Free();
    m_data = text.data();
    m_size = static_cast<std::uint32_t>(text.size());
    m_state = kSet;
  }
  std::string_view View() const { return {m_data == nullptr ? "" : m_data, m_size}; }
  bool Equals(const TextCell& other) const { return IsNull() == other.IsNull() && View() == other.View(); }

 private:
  static constexpr std::uint8_t kSet = 1;
  static constexpr std::uint8_t kHeap = 2;
  void Free() {
    if (m_state & kHeap) delete[] m_data;
  }
  void CopyFrom(const TextCell& other);

  const char* m_data = nullptr;
  std::uint32_t m_size = 0;
  std::uint8_t m_state = 0;

 public:
  std::uint8_t m_flags = 0;  // StorageFlag of the object holding the cell
};
static_assert(sizeof(TextCell) == 16, "a text cell is sixteen bytes");

}  // namespace SDAI

class SDAI_String {
 public:
  SDAI_String() = default;
  // A null pointer gives an unset string.
  SDAI_String(const char* text) {  // NOLINT: converts like the text it holds
    if (text != nullptr) m_cell.Assign(text);
  }
  SDAI_String(std::string_view text) : m_cell(text) {}  // NOLINT
  SDAI_String(const std::string& text) : m_cell(text) {}  // NOLINT
  SDAI_String(const SDAI_String& other) : m_cell(other.m_cell) { m_cell.m_flags = 0; }
  SDAI_String& operator=(const SDAI_String& other) {
    const std::uint8_t flags = m_cell.m_flags;
    m_cell = other.m_cell;
    m_cell.m_flags = flags;
    return *this;
  }
  SDAI_String& operator=(std::string_view text) {
    m_cell.Assign(text);
    return *this;
  }
  SDAI_String& operator=(const char* text) {
    if (text == nullptr) m_cell.SetNull();
    else m_cell.Assign(text);
    return *this;
  }
  SDAI_String& operator=(const std::string& text) { return *this = std::string_view(text); }

  bool is_null() const { return m_cell.IsNull(); }
  void set_null() { m_cell.SetNull(); }
  // The stored text, with its apostrophes; empty when unset.
  std::string asStr() const { return std::string(m_cell.View()); }
  std::string_view View() const { return m_cell.View(); }
  std::size_t size() const { return m_cell.View().size(); }
  bool empty() const { return m_cell.View().empty(); }
  bool operator==(const SDAI_String& other) const { return m_cell.Equals(other.m_cell); }
  bool operator!=(const SDAI_String& other) const { return !(*this == other); }

  void operator delete(SDAI_String* p, std::destroying_delete_t);
  std::uint8_t& StorageFlags() { return m_cell.m_flags; }
  SDAI::TextCell& Cell() { return m_cell; }
  const SDAI::TextCell& Cell() const { return m_cell; }

 private:
  SDAI::TextCell m_cell;
};

// A BINARY value. The exchange file writes "n" followed by hex digits, n being the count of unused bits of the
// first digit; the value keeps those characters. The program's view (asStr, assignment of text without double
// quotes) is whole bytes as hex digits, two per byte.
class SDAI_Binary {
 public:
  SDAI_Binary() = default;
  SDAI_Binary(const SDAI_Binary& other) : m_cell(other.m_cell) { m_cell.m_flags = 0; }
  SDAI_Binary& operator=(const SDAI_Binary& other) {
    const std::uint8_t flags = m_cell.m_flags;
    m_cell = other.m_cell;
    m_cell.m_flags = flags;
    return *this;
  }
  // Hex digits of whole bytes ("0aff", also between apostrophes), or the exchange-file form between double
  // quotes ("\"00AFF\""). False, and nothing changed, for other text.
  bool Assign(std::string_view text);
  SDAI_Binary& operator=(const char* text) {
    if (text == nullptr) m_cell.SetNull();
    else Assign(text);
    return *this;
  }

  bool is_null() const { return m_cell.IsNull(); }
  void set_null() { m_cell.SetNull(); }
  // Hex digits of whole bytes when the value has no unused bits; otherwise the digits as the file writes them.
  std::string asStr() const;
  // The characters between the double quotes of the exchange file ("0AFF").
  std::string_view FileDigits() const { return m_cell.View(); }
  bool operator==(const SDAI_Binary& other) const { return m_cell.Equals(other.m_cell); }

  void operator delete(SDAI_Binary* p, std::destroying_delete_t);
  std::uint8_t& StorageFlags() { return m_cell.m_flags; }
  SDAI::TextCell& Cell() { return m_cell; }
  const SDAI::TextCell& Cell() const { return m_cell; }

 private:
  SDAI::TextCell m_cell;
};
