// The tree pane without a window: items per document, insertion and removal with undo units, sorting.
#include "App/VelaTreePaneModel.h"

#include <algorithm>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Util/TreeNode.h"
#include "Lib3d/Util/UndoUnit.h"

namespace {

// An insertion or a removal in the history: one puts the node back where the other takes it away. Both flip the
// node's deleted flag, change the items of the current tree and sort the parent's items, as the pane's widget
// does.
class UndoUnitTreeNode : public UTIL::UndoUnit {
 public:
  UndoUnitTreeNode(VelaTreePaneModel* pane, UTIL::TreeNode* node, bool added)
      : m_pane(pane), m_node(node), m_added(added) {}
  void Undo() override { m_added ? Remove() : PutBack(); }
  void Redo() override { m_added ? PutBack() : Remove(); }
  // A tree item follows the model's instances: it is no change of the data.
  bool ChangesData() const override { return false; }

 private:
  // Each step sets the state it stands for (a node removed outside the history stays removed).
  void Remove() {
    m_node->SetDeleted(true);
    m_pane->DeleteTreeNodeSub(m_node);
    if (m_node->GetParent()) m_pane->SortChildren(m_node->GetParent());
  }
  void PutBack() {
    m_node->SetDeleted(false);
    m_pane->AddTreeNodeSub(m_node);
    if (m_node->GetParent()) m_pane->SortChildren(m_node->GetParent());
  }

  VelaTreePaneModel* m_pane;
  UTIL::TreeNode* m_node;
  bool m_added;
};

// Case-insensitive order of item texts, as the tree control sorts.
bool TextLess(const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; }

}  // namespace

VelaTreePaneModel::VelaTreePaneModel(UndoMgrSource undoMgrSource) : m_undoMgrSource(std::move(undoMgrSource)) {}

VelaTreePaneModel::~VelaTreePaneModel() = default;

void VelaTreePaneModel::ChangeCurrent(VelaMVDoc* key) {
  m_currentKey = key;
  m_current = &m_trees[key];
}

void VelaTreePaneModel::AddRoot(VelaMVDoc* key, UTIL::TreeNode* root) {
  ChangeCurrent(key);
  Clear(*m_current);
  m_current->root = root;
  if (root) AddTreeNodeSub(root);
}

UTIL::TreeNode* VelaTreePaneModel::GetRoot(VelaMVDoc* key) {
  const auto it = m_trees.find(key);
  GE3D_ASSERT_IMPL(it != m_trees.end(), L"m_roots.find(key) != m_roots.end()", L"");
  return it->second.root;
}

void VelaTreePaneModel::DetachRoot(VelaMVDoc* key, const UTIL::TreeNode* root) {
  const auto it = m_trees.find(key);
  if (it == m_trees.end() || !root || it->second.root != root) return;
  Clear(it->second);
  it->second.root = nullptr;
}

void VelaTreePaneModel::AddTreeNode(UTIL::TreeNode* node) { ShowOrRemove(node, true); }

void VelaTreePaneModel::DeleteTreeNode(UTIL::TreeNode* node) { ShowOrRemove(node, false); }

void VelaTreePaneModel::ShowOrRemove(UTIL::TreeNode* node, bool show) {
  GE3D_ASSERT(node);
  node->SetDeleted(!show);
  if (UTIL::DocUndoMgr* undoMgr = m_undoMgrSource ? m_undoMgrSource() : nullptr) {
    undoMgr->Add(new UndoUnitTreeNode(this, node, show));
  }
  show ? AddTreeNodeSub(node) : DeleteTreeNodeSub(node);
}

void VelaTreePaneModel::AddTreeNodeSub(UTIL::TreeNode* node) {
  GE3D_ASSERT(node);
  if (!m_current) ChangeCurrent(nullptr);
  // Items are made parents first, each after its parent's other items; a flagged node is skipped with its
  // subtree, and a node already shown keeps its one item.
  std::vector<UTIL::TreeNode*> pending{node};
  while (!pending.empty()) {
    UTIL::TreeNode* next = pending.back();
    pending.pop_back();
    if (next->IsDeleted() || FindItem(next)) continue;
    auto item = std::make_unique<Item>();
    item->node = next;
    item->text = next->m_name;
    item->parent = next->GetParent() ? FindItem(next->GetParent()) : nullptr;
    SiblingsOf(item.get()).push_back(item.get());
    next->m_hItem = reinterpret_cast<uintptr_t>(item.get());
    m_current->items.emplace(next, std::move(item));
    const auto& children = next->GetChildren();
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
}

void VelaTreePaneModel::DeleteTreeNodeSub(UTIL::TreeNode* node) {
  GE3D_ASSERT(node);
  if (Item* item = FindItem(node)) RemoveItem(item);
}

void VelaTreePaneModel::Expand(UTIL::TreeNode* node, bool expand, bool recursive) {
  Item* item = FindItem(node);
  if (!item) return;
  std::vector<Item*> pending{item};
  while (!pending.empty()) {
    Item* next = pending.back();
    pending.pop_back();
    if (next->children.empty()) continue;
    next->expanded = expand;
    if (recursive) pending.insert(pending.end(), next->children.begin(), next->children.end());
  }
}

void VelaTreePaneModel::SortChildren(UTIL::TreeNode* node) {
  if (Item* item = FindItem(node)) {
    std::stable_sort(item->children.begin(), item->children.end(),
                     [](const Item* a, const Item* b) { return TextLess(a->text, b->text); });
  }
}

void VelaTreePaneModel::SetItemText(UTIL::TreeNode* node, const CString& text) {
  if (Item* item = FindItem(node)) item->text = text;
}

bool VelaTreePaneModel::IsShown(const UTIL::TreeNode* node) const { return FindItem(node) != nullptr; }

bool VelaTreePaneModel::IsExpanded(const UTIL::TreeNode* node) const {
  const Item* item = FindItem(node);
  return item && item->expanded;
}

std::vector<UTIL::TreeNode*> VelaTreePaneModel::GetChildItems(const UTIL::TreeNode* node) const {
  std::vector<UTIL::TreeNode*> nodes;
  if (!m_current) return nodes;
  const Item* item = node ? FindItem(node) : nullptr;
  if (node && !item) return nodes;
  for (const Item* child : item ? item->children : m_current->top) nodes.push_back(child->node);
  return nodes;
}

CString VelaTreePaneModel::GetItemText(const UTIL::TreeNode* node) const {
  const Item* item = FindItem(node);
  return item ? item->text : CString();
}

size_t VelaTreePaneModel::GetItemCount() const { return m_current ? m_current->items.size() : 0; }

CString VelaTreePaneModel::Dump() const {
  CString text;
  if (!m_current) return text;
  std::vector<std::pair<const Item*, int>> pending;
  for (auto it = m_current->top.rbegin(); it != m_current->top.rend(); ++it) pending.emplace_back(*it, 0);
  while (!pending.empty()) {
    const auto [item, depth] = pending.back();
    pending.pop_back();
    text += CString(L' ', 2 * depth) + item->text + L"\n";
    for (auto it = item->children.rbegin(); it != item->children.rend(); ++it) pending.emplace_back(*it, depth + 1);
  }
  return text;
}

VelaTreePaneModel::Item* VelaTreePaneModel::FindItem(const UTIL::TreeNode* node) const {
  if (!m_current || !node) return nullptr;
  const auto it = m_current->items.find(node);
  return it == m_current->items.end() ? nullptr : it->second.get();
}

std::vector<VelaTreePaneModel::Item*>& VelaTreePaneModel::SiblingsOf(Item* item) {
  return item->parent ? item->parent->children : m_current->top;
}

void VelaTreePaneModel::RemoveItem(Item* item) {
  std::erase(SiblingsOf(item), item);
  std::vector<Item*> pending{item};
  while (!pending.empty()) {
    Item* next = pending.back();
    pending.pop_back();
    pending.insert(pending.end(), next->children.begin(), next->children.end());
    next->node->m_hItem = 0;
    if (m_current->selected == next->node) m_current->selected = nullptr;
    m_current->items.erase(next->node);  // deletes next
  }
}

// The nodes are not touched: a detached tree may be gone already.
void VelaTreePaneModel::Clear(Tree& tree) {
  // Emptied with their storage: a cleared map keeps its buckets, as many as the model's nodes were.
  decltype(tree.items)().swap(tree.items);
  decltype(tree.top)().swap(tree.top);
  tree.selected = nullptr;
}

UTIL::TreeNode* VelaTreePaneModel::GetSelectedNode() { return m_current ? m_current->selected : nullptr; }

void VelaTreePaneModel::SelectNode(UTIL::TreeNode* node) {
  if (!m_current) return;
  m_current->selected = FindItem(node) ? node : nullptr;
}
