// Positions in an instance list by STEP file id: a table indexed by id while the ids stay dense, a hash table
// for the rest. The first position entered for an id is kept.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace STPIF {

class WrapperIndex {
 public:
  static constexpr std::size_t kNone = SIZE_MAX;

  void Insert(std::int64_t id, std::size_t position) {
    if (id >= 0 && static_cast<std::uint64_t>(id) < DenseLimit()) {
      const std::size_t i = static_cast<std::size_t>(id);
      if (i >= m_dense.size()) m_dense.resize(std::max(i + 1, m_dense.size() + m_dense.size() / 2), 0);
      if (m_dense[i] == 0 && m_sparse.find(id) == m_sparse.end()) {
        m_dense[i] = static_cast<std::uint32_t>(position + 1);
        ++m_count;
      }
      return;
    }
    if (Find(id) != kNone) return;
    m_sparse.emplace(id, position);
    ++m_count;
  }

  std::size_t Find(std::int64_t id) const {
    if (id >= 0 && static_cast<std::uint64_t>(id) < m_dense.size()) {
      if (const std::uint32_t p = m_dense[static_cast<std::size_t>(id)]) return p - 1;
    }
    if (m_sparse.empty()) return kNone;
    const auto it = m_sparse.find(id);
    return it == m_sparse.end() ? kNone : it->second;
  }

  void Reserve(std::size_t n) { m_dense.reserve(n + 1); }

 private:
  // Ids beyond this go to the hash table, so that one huge id never sizes the table.
  std::uint64_t DenseLimit() const { return 2 * static_cast<std::uint64_t>(m_count) + 1024; }

  std::vector<std::uint32_t> m_dense;  // position + 1; 0: none
  std::unordered_map<std::int64_t, std::size_t> m_sparse;
  std::size_t m_count = 0;
};

}  // namespace STPIF
