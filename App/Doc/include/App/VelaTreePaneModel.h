// The tree pane without a window: per framework document the items of its tree (text, order, expansion), the
// insertion and removal of nodes with undo units, and the queries through which tests and the pane's widget
// read what is shown.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "App/VelaTreePaneIF.h"
#include "Lib3d/Util/DocUndoMgr.h"

class VELA_EXPORT VelaTreePaneModel : public VelaTreePaneIF {
 public:
  // Where insertions and removals record their undo units: the active document's undo manager (null: none
  // recorded).
  using UndoMgrSource = std::function<UTIL::DocUndoMgr*()>;

  explicit VelaTreePaneModel(UndoMgrSource undoMgrSource);
  ~VelaTreePaneModel() override;
  VelaTreePaneModel(const VelaTreePaneModel&) = delete;
  VelaTreePaneModel& operator=(const VelaTreePaneModel&) = delete;

  void AddRoot(VelaMVDoc* key, UTIL::TreeNode* root) override;
  UTIL::TreeNode* GetRoot(VelaMVDoc* key) override;
  void DetachRoot(VelaMVDoc* key, const UTIL::TreeNode* root) override;
  void ChangeCurrent(VelaMVDoc* key) override;
  void AddTreeNode(UTIL::TreeNode* node) override;
  void DeleteTreeNode(UTIL::TreeNode* node) override;
  void Expand(UTIL::TreeNode* node, bool expand, bool recursive) override;
  void SortChildren(UTIL::TreeNode* node) override;
  void SetItemText(UTIL::TreeNode* node, const CString& text) override;
  UTIL::TreeNode* GetSelectedNode() override;
  // Selects the node's item in the current tree (null, or a node not shown there: no item selected). The
  // selection goes with the item.
  void SelectNode(UTIL::TreeNode* node);

  // Inserts the node's items (unless it is flagged deleted) and those of its unflagged descendants, and
  // removes a node's items with its descendants' items; neither records undo. The undo units use them.
  void AddTreeNodeSub(UTIL::TreeNode* node);
  void DeleteTreeNodeSub(UTIL::TreeNode* node);

  // What the current tree shows.
  VelaMVDoc* GetCurrentKey() const { return m_currentKey; }
  bool IsShown(const UTIL::TreeNode* node) const;
  bool IsExpanded(const UTIL::TreeNode* node) const;
  // The nodes of the item's child items in the order shown (null: the top-level items).
  std::vector<UTIL::TreeNode*> GetChildItems(const UTIL::TreeNode* node) const;
  CString GetItemText(const UTIL::TreeNode* node) const;
  // The number of items of the current tree.
  size_t GetItemCount() const;
  // The current tree as text: one line per item, indented by two blanks per level, in the order shown.
  CString Dump() const;

 private:
  struct Item {
    UTIL::TreeNode* node = nullptr;
    Item* parent = nullptr;
    std::vector<Item*> children;  // in the order shown
    CString text;
    bool expanded = false;
  };
  struct Tree {
    UTIL::TreeNode* root = nullptr;
    std::unordered_map<const UTIL::TreeNode*, std::unique_ptr<Item>> items;
    std::vector<Item*> top;
    UTIL::TreeNode* selected = nullptr;
  };

  // AddTreeNode (show) and DeleteTreeNode: the flag, the undo unit, the items.
  void ShowOrRemove(UTIL::TreeNode* node, bool show);
  Item* FindItem(const UTIL::TreeNode* node) const;
  std::vector<Item*>& SiblingsOf(Item* item);
  void RemoveItem(Item* item);
  void Clear(Tree& tree);

  UndoMgrSource m_undoMgrSource;
  std::map<VelaMVDoc*, Tree> m_trees;
  VelaMVDoc* m_currentKey = nullptr;
  Tree* m_current = nullptr;
};
