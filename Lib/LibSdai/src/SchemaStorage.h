// The memory behind one schema's descriptors: one array per descriptor class, the ancestor bit rows and the
// open-addressing name indexes.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "LibSdai/AggrTypeDescriptor.h"
#include "LibSdai/EntityDescriptor.h"
#include "LibSdai/EnumTypeDescriptor.h"
#include "LibSdai/Schema.h"
#include "LibSdai/SelectTypeDescriptor.h"

namespace SDAI {

// Maps names to positions, case-insensitively: slots hold position + 1 (0 is empty) with the name's hash.
class NameIndex {
 public:
  void Reserve(std::size_t count);
  void Insert(std::uint32_t hash, std::uint32_t position);
  // Calls match(position) for each position stored under the hash until it returns true; returns that
  // position or -1.
  template <class Match>
  int Find(std::uint32_t hash, Match&& match) const {
    if (m_slots.empty()) return -1;
    for (std::size_t i = hash & m_mask;; i = (i + 1) & m_mask) {
      const Slot& s = m_slots[i];
      if (s.position == 0) return -1;
      if (s.hash == hash && match(s.position - 1)) return static_cast<int>(s.position - 1);
    }
  }

 private:
  struct Slot {
    std::uint32_t hash;
    std::uint32_t position;
  };
  std::vector<Slot> m_slots;
  std::size_t m_mask = 0;
};

}  // namespace SDAI

struct Schema::Storage {
  std::unique_ptr<TypeDescriptor[]> simpleTypes;
  std::unique_ptr<EnumTypeDescriptor[]> enumTypes;
  std::unique_ptr<SelectTypeDescriptor[]> selectTypes;
  std::unique_ptr<AggrTypeDescriptor[]> aggrTypes;
  std::unique_ptr<EntityDescriptor[]> entities;
  std::unique_ptr<AttrDescriptor[]> attrs;
  std::unique_ptr<Inverse_attribute[]> inverses;
  std::vector<std::uint64_t> ancestorBits;
  SDAI::NameIndex entityIndex;
  SDAI::NameIndex typeIndex;
};
