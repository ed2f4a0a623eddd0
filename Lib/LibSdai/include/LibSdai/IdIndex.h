// Instances by STEP file id: a table indexed by id while the ids stay dense, a hash table for the rest, so that
// no table is ever sized by the largest id of a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "LibSdai/PageArray.h"

class SDAI_Application_instance;

namespace SDAI {

class IdIndex {
 public:
  SDAI_Application_instance* Find(std::int64_t id) const {
    if (id >= 0 && static_cast<std::uint64_t>(id) < m_dense.size()) {
      if (SDAI_Application_instance* p = m_dense[static_cast<std::size_t>(id)]) return p;
    }
    // An id may have gone to the hash table before the dense table grew past it.
    return m_hashed == 0 ? nullptr : FindHashed(id);
  }
  // Enters the instance unless the id is taken; returns the instance that holds the id afterwards.
  SDAI_Application_instance* Insert(std::int64_t id, SDAI_Application_instance* instance);
  // Room for n more ids.
  void Reserve(std::size_t n);
  // Takes over a table indexed by id holding count instances; the index must be empty.
  void AdoptDense(PageArray<SDAI_Application_instance*>&& dense, std::size_t count) {
    m_dense = std::move(dense);
    m_count = count;
  }
  void Clear();
  std::size_t Size() const { return m_count; }

 private:
  struct Slot {
    std::int64_t id;
    SDAI_Application_instance* instance;
  };
  static constexpr std::int64_t kEmpty = INT64_MIN;
  SDAI_Application_instance* FindHashed(std::int64_t id) const;
  void InsertHashed(std::int64_t id, SDAI_Application_instance* instance);
  void Grow();
  std::size_t DenseLimit() const { return 2 * m_count + 1024; }

  PageArray<SDAI_Application_instance*> m_dense;
  std::vector<Slot> m_slots;
  std::size_t m_hashed = 0;
  std::size_t m_count = 0;
};

}  // namespace SDAI
