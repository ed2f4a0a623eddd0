// Instances by STEP file id.
#include "LibSdai/IdIndex.h"

#include <algorithm>

namespace SDAI {

namespace {
// Maps ids to instances through two stores: non-negative ids below DenseLimit index an array
// directly, all others go into a hash table with linear probing. Insert chooses the store and
// grows the table before it is more than half full, so a probe for an absent id ends at an empty
// slot.
std::size_t HashId(std::int64_t id, std::size_t mask) {
  std::uint64_t h = static_cast<std::uint64_t>(id) * 0x9E3779B97F4A7C15ull;
  return static_cast<std::size_t>(h >> 32) & mask;
}
}  // namespace

SDAI_Application_instance* IdIndex::FindHashed(std::int64_t id) const {
  const std::size_t mask = m_slots.size() - 1;
  for (std::size_t i = HashId(id, mask);; i = (i + 1) & mask) {
    const Slot& s = m_slots[i];
    if (s.id == id) return s.instance;
    if (s.id == kEmpty) return nullptr;
  }
}

void IdIndex::InsertHashed(std::int64_t id, SDAI_Application_instance* instance) {
  const std::size_t mask = m_slots.size() - 1;
  for (std::size_t i = HashId(id, mask);; i = (i + 1) & mask) {
    if (m_slots[i].id == kEmpty) {
      m_slots[i] = Slot{id, instance};
      ++m_hashed;
      return;
    }
  }
}

void IdIndex::Grow() {
  std::vector<Slot> old;
  old.swap(m_slots);
  m_slots.assign(old.empty() ? 64 : old.size() * 2, Slot{kEmpty, nullptr});
  m_hashed = 0;
  for (const Slot& s : old) {
    if (s.id != kEmpty) InsertHashed(s.id, s.instance);
  }
}

SDAI_Application_instance* IdIndex::Insert(std::int64_t id, SDAI_Application_instance* instance) {
  // The first instance with an id stays; a caller detects a duplicate by getting back another
  // pointer than it passed.
  if (SDAI_Application_instance* existing = Find(id)) return existing;
  if (id >= 0 && static_cast<std::uint64_t>(id) < DenseLimit()) {
    const auto i = static_cast<std::size_t>(id);
    if (i >= m_dense.size()) m_dense.resize(std::max(i + 1, m_dense.size() + m_dense.size() / 2));
    m_dense[i] = instance;
  } else {
    // With 64 slots the 33rd entry gives 66 > 64 and doubles the table; an empty table grows to 64
    // here.
    if ((m_hashed + 1) * 2 > m_slots.size()) Grow();
    InsertHashed(id, instance);
  }
  ++m_count;
  return instance;
}

void IdIndex::Reserve(std::size_t n) {
  m_dense.reserve(2 * (m_count + n) + 1024);
}

void IdIndex::Clear() {
  m_dense.clear();
  m_slots.clear();
  m_slots.shrink_to_fit();
  m_hashed = 0;
  m_count = 0;
}

}  // namespace SDAI
