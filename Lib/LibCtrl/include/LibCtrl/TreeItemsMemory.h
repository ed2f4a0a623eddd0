// The items of a tree control kept in memory: the model under the widget's implementation, and the control of
// tests and benchmarks that need no display. Rows are kRowHeight pixels high, one per item shown (top-level
// items and the children of expanded items shown), from y = 0.
#pragma once

#include <vector>

#include "LibCtrl/TreeItemsIF.h"

namespace CT {

class CtTreeCtrlIF;

class TreeItemsMemory : public TreeItemsIF {
 public:
  static constexpr int kRowHeight = 20;

  // The owner hears of selections (null: nobody does).
  explicit TreeItemsMemory(CtTreeCtrlIF* owner = nullptr);
  TreeItemsMemory(const TreeItemsMemory&) = delete;
  TreeItemsMemory& operator=(const TreeItemsMemory&) = delete;

  TreeItemId InsertItem(TreeItemId parent, const CString& text, int image, UTIL::TreeNode* node) override;
  void DeleteItem(TreeItemId item) override;
  void DeleteAllItems() override;
  void SortChildren(TreeItemId item) override;
  void SetItemText(TreeItemId item, const CString& text) override;
  void Expand(TreeItemId item, bool expand) override;
  void SelectItem(TreeItemId item) override;
  TreeItemId GetSelectedItem() const override { return m_selected; }
  TreeItemId HitTest(const wxPoint& point) const override;
  void Show(bool show) override { m_shown = show; }
  bool IsShown() const override { return m_shown; }

  bool IsItem(TreeItemId item) const override { return Find(item) != nullptr; }
  UTIL::TreeNode* GetItemNode(TreeItemId item) const override;
  CString GetItemText(TreeItemId item) const override;
  int GetItemImage(TreeItemId item) const override;
  const std::vector<TreeItemId>& GetChildItems(TreeItemId item) const override;
  TreeItemId GetParentItem(TreeItemId item) const override;
  bool IsExpanded(TreeItemId item) const override;
  std::size_t GetCount() const override { return m_count; }

  // The items shown, top to bottom (the rows of HitTest).
  std::vector<TreeItemId> GetShownItems() const;
  // The tree as text: one line per item, indented by two blanks per level, in the order shown.
  CString Dump() const;

 protected:
  // Sets the selection without telling the owner.
  void SetSelectedItemQuietly(TreeItemId item) { m_selected = item; }
  CtTreeCtrlIF* GetOwner() const { return m_owner; }

 private:
  struct Item {
    UTIL::TreeNode* node = nullptr;
    CString text;
    int image = -1;
    TreeItemId parent = 0;
    std::vector<TreeItemId> children;
    bool expanded = false;
    bool live = true;
  };

  const Item* Find(TreeItemId item) const;
  Item* Find(TreeItemId item);
  std::vector<TreeItemId>& ChildrenOf(TreeItemId item);

  CtTreeCtrlIF* m_owner;          // not owned
  TreeItemId m_prefix;            // this control's serial in the high bits of every handle
  TreeItemId m_base = 0;          // items made before the last DeleteAllItems
  std::vector<Item> m_items;      // handle = m_prefix | (m_base + index + 1)
  std::vector<TreeItemId> m_top;  // the top-level items in order
  std::size_t m_count = 0;        // live items
  TreeItemId m_selected = 0;
  bool m_shown = true;
};

}  // namespace CT
