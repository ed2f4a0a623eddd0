// The items of a tree control kept in memory.
#include "LibCtrl/TreeItemsMemory.h"

#include <algorithm>
#include <atomic>

#include "Lib3d/Base/Assert.h"
#include "LibCtrl/CtTreeCtrlIF.h"

namespace CT {

namespace {

// Keeps the items of a tree in one vector and names each by a handle made of the control's prefix
// and the item's place in the sequence of insertions. Find turns a handle back into its slot, or
// into null once the item is gone. Parents and children refer to each other by handle, so growth
// of the vector does not break the links; parent 0 stands for the top level, whose list is m_top.
// Deleting an item leaves a dead slot, while deleting all items drops the slots and raises m_base
// past the counters already used.
static_assert(sizeof(TreeItemId) >= 8, "handles keep a control serial in their high bits");

// Handles carry the serial of their control in the upper 24 bits and a counter that is never reset in the lower
// 40, so that a handle left in a node after its item went names no item of any control.
constexpr int kSerialShift = 40;
constexpr TreeItemId kCounterMask = (TreeItemId{1} << kSerialShift) - 1;

// The remainder plus one runs from 1 to 16777215, so a prefix is never zero and no handle can
// equal 0, which means "no item" or the top level.
TreeItemId NextControlPrefix() {
  static std::atomic<TreeItemId> serial{0};
  return (serial.fetch_add(1) % ((TreeItemId{1} << 24) - 1) + 1) << kSerialShift;
}

// GetChildItems returns a reference, so its answer for an unknown item needs a list that outlives
// the call.
const std::vector<TreeItemId>& NoItems() {
  static const std::vector<TreeItemId> none;
  return none;
}

}  // namespace

TreeItemsMemory::TreeItemsMemory(CtTreeCtrlIF* owner) : m_owner(owner), m_prefix(NextControlPrefix()) {}

const TreeItemsMemory::Item* TreeItemsMemory::Find(TreeItemId item) const {
  // Refuses 0 as well as handles of other controls, since m_prefix is not zero.
  if ((item & ~kCounterMask) != m_prefix) return nullptr;
  const TreeItemId counter = item & kCounterMask;
  // Testing against m_base first keeps the unsigned subtraction from wrapping. With m_base 3 and
  // two slots, counters 4 and 5 give slots 0 and 1, while 3 and 6 are refused.
  if (counter <= m_base || counter - m_base > m_items.size()) return nullptr;
  const Item& found = m_items[counter - m_base - 1];
  return found.live ? &found : nullptr;
}

TreeItemsMemory::Item* TreeItemsMemory::Find(TreeItemId item) {
  return const_cast<Item*>(static_cast<const TreeItemsMemory*>(this)->Find(item));
}

// The item must be 0 or live. The reference may point into m_items, so it holds only until that
// vector grows or is emptied.
std::vector<TreeItemId>& TreeItemsMemory::ChildrenOf(TreeItemId item) {
  if (item == 0) return m_top;
  Item* found = Find(item);
  GE3D_ASSERT(found);
  return found->children;
}

TreeItemId TreeItemsMemory::InsertItem(TreeItemId parent, const CString& text, int image, UTIL::TreeNode* node) {
  GE3D_ASSERT(parent == 0 || IsItem(parent));
  // The new counter is one above this sum, so it still fits below the serial bits.
  GE3D_ASSERT(m_base + m_items.size() < kCounterMask);
  Item item;
  item.node = node;
  item.text = text;
  item.image = image;
  item.parent = parent;
  m_items.push_back(std::move(item));
  // Taken after the push, so counters start at 1: the first item of a new control sits in slot 0
  // and has counter 1.
  const TreeItemId id = m_prefix | (m_base + m_items.size());
  // Looked up only now, because the push may have moved the items and their child lists.
  ChildrenOf(parent).push_back(id);
  ++m_count;
  return id;
}

void TreeItemsMemory::DeleteItem(TreeItemId item) {
  Item* found = Find(item);
  if (!found) return;
  // The parent is still live here, as deleting an item takes its whole subtree with it.
  std::vector<TreeItemId>& siblings = ChildrenOf(found->parent);
  siblings.erase(std::find(siblings.begin(), siblings.end(), item));
  std::vector<TreeItemId> pending{item};
  while (!pending.empty()) {
    const TreeItemId next = pending.back();
    pending.pop_back();
    Item* gone = Find(next);
    // The children are queued before their list is freed below.
    pending.insert(pending.end(), gone->children.begin(), gone->children.end());
    // The selection is dropped without telling the owner.
    if (next == m_selected) m_selected = 0;
    // The slot stays so that handles keep their places; what it held is freed.
    gone->live = false;
    gone->text = CString();
    // Swapping with an empty vector releases the memory, which clear() would keep.
    std::vector<TreeItemId>().swap(gone->children);
    --m_count;
  }
}

void TreeItemsMemory::DeleteAllItems() {
  // Must come before the slots go: after three insertions the next counter is 4, and handles 1 to
  // 3 stay refused.
  m_base += m_items.size();
  std::vector<Item>().swap(m_items);
  m_top.clear();
  m_count = 0;
  m_selected = 0;
}

void TreeItemsMemory::SortChildren(TreeItemId item) {
  // ChildrenOf asserts on a dead handle, so one is turned away here. Only direct children are
  // sorted.
  if (item != 0 && !IsItem(item)) return;
  std::vector<TreeItemId>& children = ChildrenOf(item);
  // Stable, so texts that differ only in case keep their order: "b", "A", "a" becomes "A", "a",
  // "b".
  std::stable_sort(children.begin(), children.end(),
                   [this](TreeItemId a, TreeItemId b) { return Find(a)->text.CompareNoCase(Find(b)->text) < 0; });
}

void TreeItemsMemory::SetItemText(TreeItemId item, const CString& text) {
  if (Item* found = Find(item)) found->text = text;
}

void TreeItemsMemory::Expand(TreeItemId item, bool expand) {
  Item* found = Find(item);
  // An item without children ignores the call, so expanding has an effect only after the children
  // are inserted.
  if (found && !found->children.empty()) found->expanded = expand;
}

void TreeItemsMemory::SelectItem(TreeItemId item) {
  if (!IsItem(item) || item == m_selected) return;
  // Set before the owner is told, so its handler already finds the new selection.
  m_selected = item;
  if (m_owner) m_owner->CtTreeCtrlIF_Selchanged(item);
}

std::vector<TreeItemId> TreeItemsMemory::GetShownItems() const {
  std::vector<TreeItemId> shown;
  // Pushed in reverse because the stack is taken from the back. With A expanded over A1 and
  // followed by B, the result is A, A1, B.
  std::vector<TreeItemId> pending(m_top.rbegin(), m_top.rend());
  while (!pending.empty()) {
    const TreeItemId next = pending.back();
    pending.pop_back();
    shown.push_back(next);
    const Item* item = Find(next);
    if (item->expanded) pending.insert(pending.end(), item->children.rbegin(), item->children.rend());
  }
  return shown;
}

TreeItemId TreeItemsMemory::HitTest(const wxPoint& point) const {
  // Integer division rounds towards zero, so a y just above the control would otherwise count as
  // row 0.
  if (point.y < 0 || point.x < 0) return 0;
  const std::vector<TreeItemId> shown = GetShownItems();
  const std::size_t row = static_cast<std::size_t>(point.y / kRowHeight);
  return row < shown.size() ? shown[row] : 0;
}

UTIL::TreeNode* TreeItemsMemory::GetItemNode(TreeItemId item) const {
  const Item* found = Find(item);
  return found ? found->node : nullptr;
}

CString TreeItemsMemory::GetItemText(TreeItemId item) const {
  const Item* found = Find(item);
  return found ? found->text : CString();
}

int TreeItemsMemory::GetItemImage(TreeItemId item) const {
  const Item* found = Find(item);
  return found ? found->image : -1;
}

// Refers to the stored list itself: copy it before inserting or deleting items while walking it.
const std::vector<TreeItemId>& TreeItemsMemory::GetChildItems(TreeItemId item) const {
  if (item == 0) return m_top;
  const Item* found = Find(item);
  return found ? found->children : NoItems();
}

TreeItemId TreeItemsMemory::GetParentItem(TreeItemId item) const {
  const Item* found = Find(item);
  return found ? found->parent : 0;
}

bool TreeItemsMemory::IsExpanded(TreeItemId item) const {
  const Item* found = Find(item);
  return found && found->expanded;
}

// Writes collapsed branches too, unlike GetShownItems, with two spaces for each level.
CString TreeItemsMemory::Dump() const {
  CString text;
  std::vector<std::pair<TreeItemId, int>> pending;
  for (auto it = m_top.rbegin(); it != m_top.rend(); ++it) pending.emplace_back(*it, 0);
  while (!pending.empty()) {
    // A copy, since the entry is popped before its values are used.
    const auto [id, depth] = pending.back();
    pending.pop_back();
    const Item* item = Find(id);
    text += CString(L' ', 2 * depth) + item->text + L"\n";
    for (auto it = item->children.rbegin(); it != item->children.rend(); ++it) pending.emplace_back(*it, depth + 1);
  }
  return text;
}

}  // namespace CT
