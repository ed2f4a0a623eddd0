// Lists of numbers held compactly.
#include "LibSdai/PackedNumbers.h"

#include <cstring>
#include <new>

#include "Arena.h"

namespace SDAI {

// Puts a header and its numbers in one block, taken from an arena or, when none is given, from the
// heap. The block remembers which, so Free releases heap blocks alone.
PackedNumbers* PackedNumbers::Make(std::uint32_t rows, std::uint32_t count, bool integers, Arena* arena, bool lasting) {
  const std::size_t bytes = Size(rows, count);
  void* memory = arena != nullptr ? arena->Allocate(bytes, alignof(double)) : ::operator new(bytes);
  return ::new (memory) PackedNumbers(rows, count, integers, arena == nullptr, lasting && arena != nullptr);
}

PackedNumbers* PackedNumbers::Copy(Arena* arena) const {
  PackedNumbers* copy = Make(m_rows, m_count, m_integers, arena);
  std::memcpy(static_cast<void*>(copy + 1), this + 1, Bytes() - sizeof(PackedNumbers));
  return copy;
}

void PackedNumbers::IntegersToReals() {
  if (!m_integers) return;
  // Converts in place: both types take 8 bytes, and integer k is read before the real overwrites
  // its slot.
  for (std::uint32_t k = 0; k < m_count; ++k) Reals()[k] = static_cast<double>(Ints()[k]);
  m_integers = false;
}

void PackedNumbers::Free(PackedNumbers* block) {
  if (block != nullptr && block->m_onHeap) ::operator delete(block);
}

}  // namespace SDAI
