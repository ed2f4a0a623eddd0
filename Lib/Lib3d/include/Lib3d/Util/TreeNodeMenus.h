// The context-menu entries of a tree node: one immutable list that every node of a kind shares.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "LibPlatform/CString.h"

namespace UTIL {

// Pairs of (menu text, command name) in menu order. The list never changes once made: the nodes given one list,
// and their copies, all read the same entries without copying them (a big model's tree has hundreds of thousands
// of nodes of a few dozen kinds). A node that needs other entries is assigned a new list.
class TreeNodeMenus {
 public:
  using Entry = std::pair<CString, CString>;
  using Entries = std::vector<Entry>;
  using value_type = Entry;
  using const_iterator = Entries::const_iterator;
  using iterator = const_iterator;

  TreeNodeMenus() = default;
  // Implicit: a list of entries stands wherever menus are expected. No entries share no list.
  TreeNodeMenus(Entries entries)
      : m_entries(entries.empty() ? nullptr : std::make_shared<const Entries>(std::move(entries))) {}
  TreeNodeMenus(std::initializer_list<Entry> entries) : TreeNodeMenus(Entries(entries)) {}

  const Entries& GetEntries() const {
    static const Entries kNone;
    return m_entries ? *m_entries : kNone;
  }
  const_iterator begin() const { return GetEntries().begin(); }
  const_iterator end() const { return GetEntries().end(); }
  std::size_t size() const { return GetEntries().size(); }
  bool empty() const { return GetEntries().empty(); }
  const Entry& operator[](std::size_t index) const { return GetEntries()[index]; }

  // The same entries in the same order, shared or not.
  bool operator==(const TreeNodeMenus& other) const {
    return m_entries == other.m_entries || GetEntries() == other.GetEntries();
  }
  // Whether both read one list (copies of one list do; equal lists made apart do not).
  bool IsSharedWith(const TreeNodeMenus& other) const { return m_entries == other.m_entries; }

 private:
  std::shared_ptr<const Entries> m_entries;  // null when there are no entries
};

}  // namespace UTIL
