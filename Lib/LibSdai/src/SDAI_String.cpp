// STRING and BINARY values of the STEP data-access library.
#include "LibSdai/SDAI_String.h"

#include <cstring>

#include "LibPlatform/Memory.h"

namespace SDAI {

// Keeps string values as zero-terminated heap copies in a TextCell, and binary values as
// upper-case hex digits in such a cell. A binary value carries a leading digit from 0 to 3, which
// Assign adds when the text has no double quotes and asStr drops again when it is 0. Objects
// living in an arena are destroyed without releasing their memory.
void TextCell::Assign(std::string_view text) {
  char* copy = new char[text.size() + 1];
  PLATFORM::PreferHugePages(copy, text.size() + 1);  // a text of megabytes (a client's, written whole)
  if (!text.empty()) std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  // Freed only after the copy is made, so text may view this cell's own buffer.
  Free();
  m_data = copy;
  m_size = static_cast<std::uint32_t>(text.size());
  m_state = kSet | kHeap;
}

void TextCell::CopyFrom(const TextCell& other) {
  if (other.IsNull()) {
    SetNull();
  } else {
    Assign(other.View());
  }
}

}  // namespace SDAI

void SDAI_String::operator delete(SDAI_String* p, std::destroying_delete_t) {
  // Read first, because the destructor ends the life of the cell that holds the flag.
  const bool arena = (p->m_cell.m_flags & SDAI::StorageFlag::kArena) != 0;
  p->~SDAI_String();
  if (!arena) ::operator delete(p);
}

void SDAI_Binary::operator delete(SDAI_Binary* p, std::destroying_delete_t) {
  const bool arena = (p->m_cell.m_flags & SDAI::StorageFlag::kArena) != 0;
  p->~SDAI_Binary();
  if (!arena) ::operator delete(p);
}

namespace {
bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
char Upper(char c) { return (c >= 'a' && c <= 'f') ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

bool SDAI_Binary::Assign(std::string_view text) {
  std::string digits;
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    const std::string_view inner = text.substr(1, text.size() - 2);
    if (inner.empty() || inner[0] < '0' || inner[0] > '3') return false;
    for (char c : inner) {
      if (!IsHex(c)) return false;
      digits.push_back(Upper(c));
    }
  } else {
    if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'') text = text.substr(1, text.size() - 2);
    // Unquoted a1 is stored as 0A1 and asStr gives A1; an empty text is stored as 0 and comes back
    // empty.
    digits.push_back('0');
    for (char c : text) {
      if (!IsHex(c)) return false;
      digits.push_back(Upper(c));
    }
  }
  // Reached only when each digit passed, so a refused text leaves the old value.
  m_cell.Assign(digits);
  return true;
}

std::string SDAI_Binary::asStr() const {
  const std::string_view digits = m_cell.View();
  if (digits.size() >= 1 && digits[0] == '0') return std::string(digits.substr(1));
  return std::string(digits);
}
