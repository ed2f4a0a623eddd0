// The tree pane's logic: a tree control per document, roots, node insertion and removal with undo units,
// context menus and selections.
#include <algorithm>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Util/TreeNode.h"
#include "Lib3d/Util/UndoUnit.h"
#include "LibMfc/DocPaneTree.h"
#include "LibMfc/DocPaneTreeIF.h"
#include "LibMfc/VirtualKeys.h"

namespace MFC {

namespace {

// Removing a node: flip its deleted flag, delete its items and sort its parent's items. Putting it back: flip
// the flag, insert its items and sort the parent's items, so that a node put back lands among its siblings in
// alphabetical order. Both act on the current tree.
void RemoveNode(DocPaneTree::Imp& pane, UTIL::TreeNode* node) {
  node->SetDeleted(!node->IsDeleted());
  pane.DeleteTreeNodeSub(node);
  if (node->GetParent()) pane.SortChildren(node->GetParent());
}

void PutNodeBack(DocPaneTree::Imp& pane, UTIL::TreeNode* node) {
  node->SetDeleted(!node->IsDeleted());
  pane.AddTreeNodeSub(node);
  if (node->GetParent()) pane.SortChildren(node->GetParent());
}

}  // namespace

// The insertion of a node in the history: undo removes it, redo puts it back. Neither owns the node.
class UndoUnitTreeNodeAdd : public UTIL::UndoUnit {
 public:
  UndoUnitTreeNodeAdd(DocPaneTree::Imp* pane, UTIL::TreeNode* node) : m_pane(pane), m_node(node) {}
  void Undo() override { RemoveNode(*m_pane, m_node); }
  void Redo() override { PutNodeBack(*m_pane, m_node); }
  // A tree item follows the model's instances: it is no change of the data.
  bool ChangesData() const override { return false; }

 private:
  DocPaneTree::Imp* m_pane;
  UTIL::TreeNode* m_node;
};

// The removal of a node in the history: undo puts it back, redo removes it.
class UndoUnitTreeNodeDel : public UTIL::UndoUnit {
 public:
  UndoUnitTreeNodeDel(DocPaneTree::Imp* pane, UTIL::TreeNode* node) : m_pane(pane), m_node(node) {}
  void Undo() override { PutNodeBack(*m_pane, m_node); }
  void Redo() override { RemoveNode(*m_pane, m_node); }
  // A tree item follows the model's instances: it is no change of the data.
  bool ChangesData() const override { return false; }

 private:
  DocPaneTree::Imp* m_pane;
  UTIL::TreeNode* m_node;
};

void FindTreeNodesByItem(UTIL::TreeNode* node, CT::TreeItemId item, std::vector<UTIL::TreeNode*>& out) {
  if (!node) return;
  std::vector<UTIL::TreeNode*> pending{node};
  while (!pending.empty()) {
    UTIL::TreeNode* next = pending.back();
    pending.pop_back();
    if (next->m_hItem == item) out.push_back(next);
    const auto& children = next->GetChildren();
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
}

DocPaneTree::Imp::Imp(DocPaneTreeIF* owner, WindowIF* window, const CString& caption)
    : m_IF(owner), m_window(window), m_caption(caption) {
  GE3D_ASSERT(m_IF);
  GE3D_ASSERT(m_window);
}

DocPaneTree::Imp::~Imp() = default;

void DocPaneTree::Imp::ChangeCurrent(MFCDoc* key) {
  for (auto& [doc, tree] : m_trees) tree->Show(false);
  m_currentTree = nullptr;
  auto it = m_trees.find(key);
  if (it == m_trees.end()) {
    it = m_trees.emplace(key, m_window->CreateTree(this, m_IF->DocPaneTreeIF_GetImageList())).first;
  }
  m_currentTree = it->second.get();
  GE3D_ASSERT(m_currentTree);
  m_currentTree->Show(true);
  AdjustLayout();
}

void DocPaneTree::Imp::RemoveDocument(MFCDoc* key) {
  m_roots.erase(key);
  const auto it = m_trees.find(key);
  if (it == m_trees.end()) return;
  std::unique_ptr<CT::TreeItemsIF> tree = std::move(it->second);
  m_trees.erase(it);
  if (m_currentTree == tree.get()) m_currentTree = nullptr;
  tree->DeleteAllItems();
  tree->Show(false);
  m_window->ReleaseTree(std::move(tree));
}

void DocPaneTree::Imp::AddRoot(MFCDoc* key, UTIL::TreeNode* root) {
  ChangeCurrent(key);
  GE3D_ASSERT(GetCurrentTree());
  m_currentTree->DeleteAllItems();
  m_roots[key] = root;
  if (root) AddTreeNode(root);
  AdjustLayout();
}

UTIL::TreeNode* DocPaneTree::Imp::GetRoot(MFCDoc* key) {
  GE3D_ASSERT(m_roots.find(key) != m_roots.end());
  return m_roots[key];
}

void DocPaneTree::Imp::DetachRoot(MFCDoc* key, const UTIL::TreeNode* root) {
  const auto it = m_roots.find(key);
  if (it == m_roots.end() || !root || it->second != root) return;
  it->second = nullptr;
  if (const auto tree = m_trees.find(key); tree != m_trees.end()) tree->second->DeleteAllItems();
}

UTIL::DocUndoMgr* DocPaneTree::Imp::UndoMgr() { return m_IF->DocPaneTreeIF_GetUndoMgr(); }

void DocPaneTree::Imp::AddTreeNode(UTIL::TreeNode* node) {
  GE3D_ASSERT(node);
  auto unit = std::make_unique<UndoUnitTreeNodeAdd>(this, node);
  node->SetDeleted(false);
  if (UTIL::DocUndoMgr* undoMgr = UndoMgr()) undoMgr->Add(unit.release());
  AddTreeNodeSub(node);
}

void DocPaneTree::Imp::DeleteTreeNode(UTIL::TreeNode* node) {
  GE3D_ASSERT(node);
  auto unit = std::make_unique<UndoUnitTreeNodeDel>(this, node);
  node->SetDeleted(true);
  if (UTIL::DocUndoMgr* undoMgr = UndoMgr()) undoMgr->Add(unit.release());
  DeleteTreeNodeSub(node);
}

void DocPaneTree::Imp::AddTreeNodeSub(UTIL::TreeNode* node) {
  GE3D_ASSERT(node);
  if (!m_currentTree) return;
  CT::TreeItemsIF& tree = *m_currentTree;
  // Parents before children, each child after its parent's other items, without recursion (deep trees).
  std::vector<UTIL::TreeNode*> pending{node};
  while (!pending.empty()) {
    UTIL::TreeNode* next = pending.back();
    pending.pop_back();
    if (next->IsDeleted()) continue;
    const auto& children = next->GetChildren();
    if (tree.IsItem(next->m_hItem)) {
      // Shown already: the node keeps its one item, and only children not shown yet get theirs.
      pending.insert(pending.end(), children.rbegin(), children.rend());
      continue;
    }
    CT::TreeItemId parentItem = 0;
    if (UTIL::TreeNode* parent = next->GetParent()) {
      // A node is shown only under its parent's item; a parent without one in this tree hides its subtree.
      if (!tree.IsItem(parent->m_hItem)) continue;
      parentItem = parent->m_hItem;
    }
    next->m_hItem = tree.InsertItem(parentItem, next->m_name, next->m_iconIndex, next);
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
}

void DocPaneTree::Imp::DeleteTreeNodeSub(UTIL::TreeNode* node) {
  GE3D_ASSERT(node);
  if (m_currentTree) m_currentTree->DeleteItem(node->m_hItem);
}

void DocPaneTree::Imp::Expand(UTIL::TreeNode* node, bool expand, bool recursive) {
  if (node && m_currentTree && m_currentTree->IsItem(node->m_hItem))
    m_currentTree->ExpandTree(node->m_hItem, expand, recursive);
}

void DocPaneTree::Imp::SortChildren(UTIL::TreeNode* node) {
  if (!m_currentTree) return;
  if (!node) {
    m_currentTree->SortChildren(0);
  } else if (m_currentTree->IsItem(node->m_hItem)) {
    m_currentTree->SortChildren(node->m_hItem);
  }
}

void DocPaneTree::Imp::SetItemText(UTIL::TreeNode* node, const CString& text) {
  if (node && m_currentTree) m_currentTree->SetItemText(node->m_hItem, text);
}

UTIL::TreeNode* DocPaneTree::Imp::GetSelectedNode() const {
  return m_currentTree ? m_currentTree->GetItemNode(m_currentTree->GetSelectedItem()) : nullptr;
}

void DocPaneTree::Imp::AdjustLayout() {
  if (!m_currentTree) return;
  GE3D_ASSERT(GetCurrentTree());
  m_window->AdjustLayout(m_currentTree, m_caption);
}

void DocPaneTree::Imp::OnCommand(int nID) {
  GE3D_ASSERT(m_mapCommand.find(nID) != m_mapCommand.end());
  const auto [command, node] = m_mapCommand[nID];
  m_IF->DocPaneTreeIF_OnCommand(command, node);
}

void DocPaneTree::Imp::CtTreeCtrlIF_Selchanged(CT::TreeItemId item) {
  if (item == 0 || !m_currentTree) return;
  if (UTIL::TreeNode* node = m_currentTree->GetItemNode(item)) m_IF->DocPaneTreeIF_OnSelChanged(node);
}

void DocPaneTree::Imp::CtTreeCtrlIF_RightClick(const wxPoint& clientPoint) { ShowContextMenu(clientPoint); }

void DocPaneTree::Imp::ShowContextMenu(const wxPoint& clientPoint) {
  if (!m_currentTree) return;
  const CT::TreeItemId item = m_currentTree->HitTest(clientPoint);
  if (item == 0) return;
  m_currentTree->SelectItem(item);
  UTIL::TreeNode* node = m_currentTree->GetItemNode(item);
  if (!node) return;
  // Ids start again at the first of the routed range for every menu, so that they never leave it.
  m_mapCommand.clear();
  m_nextCommandId = kFirstMenuId;
  std::vector<std::pair<int, CString>> entries;
  for (const auto& [caption, command] : node->m_menus) {
    if (m_nextCommandId > kLastMenuId) break;
    m_mapCommand.emplace(m_nextCommandId, std::make_pair(command, node));
    entries.emplace_back(m_nextCommandId, caption);
    ++m_nextCommandId;
  }
  // A node without entries (a view's node) is selected and shows no menu: an empty one would offer nothing.
  if (entries.empty()) return;
  const int chosen = m_window->PopupMenu(m_currentTree, entries, clientPoint);
  if (chosen != 0) OnCommand(chosen);
}

bool DocPaneTree::Imp::CtTreeCtrlIF_PreTranslateKeyDown(int keyCode) { return keyCode == static_cast<int>(VK_RETURN); }

}  // namespace MFC
