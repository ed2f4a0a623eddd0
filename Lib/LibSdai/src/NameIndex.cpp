// Open-addressing index from case-insensitive name hashes to positions.
#include "SchemaStorage.h"

namespace SDAI {

void NameIndex::Reserve(std::size_t count) {
  std::size_t size = 16;
  while (size < count * 2) size <<= 1;  // at most half full, so probes stay short
  m_slots.assign(size, Slot{0, 0});
  m_mask = size - 1;
}

void NameIndex::Insert(std::uint32_t hash, std::uint32_t position) {
  for (std::size_t i = hash & m_mask;; i = (i + 1) & m_mask) {
    if (m_slots[i].position == 0) {
      m_slots[i] = Slot{hash, position + 1};
      return;
    }
  }
}

}  // namespace SDAI
