// The list of the process's global objects.
#include "Lib3d/Util/GlobalObjects.h"

#include <algorithm>
#include <numeric>

namespace UTIL {

// Runs registered construct callbacks in ascending row order and the matching destroy callbacks in
// the reverse of the order completed. Entries have to be joined before Build; Release ends the
// built state, at the latest in the destructor, and does nothing when nothing is built.
GlobalObjects& GlobalObjects::Get() {
  static GlobalObjects list;
  return list;
}

GlobalObjects::~GlobalObjects() { Release(); }

void GlobalObjects::Join(GlobalRow row, std::string id, std::function<void()> construct,
                         std::function<void()> destroy) {
  GE3D_ASSERT(!IsBuilt());
  const bool known = std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.id == id; });
  if (known) return;
  m_entries.push_back({row, std::move(id), std::move(construct), std::move(destroy)});
}

void GlobalObjects::Build() {
  GE3D_ASSERT(!IsBuilt());
  const std::vector<size_t> order = Order();
  m_constructed.clear();
  // Set before the first construct, because Release returns at once while this is false and the
  // catch block needs it to undo a partial build.
  m_built = true;
  try {
    for (size_t i : order) {
      m_entries[i].construct();
      m_constructed.push_back(i);
    }
  } catch (...) {
    Release();
    throw;
  }
}

void GlobalObjects::Release() noexcept {
  if (!m_built) return;
  while (!m_constructed.empty()) {
    const size_t i = m_constructed.back();
    m_constructed.pop_back();
    try {
      m_entries[i].destroy();
    } catch (...) {
      // A destructor that fails must not keep the others from running.
    }
  }
  m_built = false;
}

std::vector<size_t> GlobalObjects::Order() const {
  std::vector<size_t> order(m_entries.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Stable, so entries of equal row keep the order in which they joined: rows 2, 1, 2 give indices
  // 1, 0, 2.
  std::stable_sort(order.begin(), order.end(),
                   [this](size_t a, size_t b) { return m_entries[a].row < m_entries[b].row; });
  return order;
}

std::vector<std::string> GlobalObjects::GetOrder() const {
  std::vector<std::string> ids;
  for (size_t i : Order()) ids.push_back(m_entries[i].id);
  return ids;
}

}  // namespace UTIL
