// The node of the tree pane.
#include "Lib3d/Util/TreeNode.h"

namespace UTIL {

// Builds tree nodes: the constructor enters the node among its parent's children, while Copy
// constructs without a parent, so that step enters the copy nowhere.
TreeNode::TreeNode(TreeNode* parent, CString name, TreeNodeMenus menus, int icon) {
  m_parent = parent;
  if (parent) parent->AddChildren(this);
  m_hItem = 0;
  m_name = std::move(name);
  m_iconIndex = icon;
  m_menus = std::move(menus);
  m_bDeleted = false;
}

TreeNode* TreeNode::Copy() const {
  auto* node = new TreeNode(nullptr, CString(), TreeNodeMenus(), -1);
  *node = *this;
  return node;
}

}  // namespace UTIL
