// A node of the tree pane: caption, icon, context-menu entries, the handle of its item in the tree control
// and the deleted mark that undo flips.
#pragma once

#include <cstdint>

#include "Lib3d/Util/NodeA.h"
#include "Lib3d/Util/TreeNodeMenus.h"
#include "LibPlatform/CString.h"

namespace UTIL {

class TreeNode : public NodeA<TreeNode> {
 public:
  // Pairs of (menu text, command name) shown when the node is right-clicked.
  using MenuEntries = TreeNodeMenus::Entries;

  // A node with a parent is adopted by it at once, before its own members are set, so the order of
  // creation is the order of the children.
  TreeNode(TreeNode* parent, CString name, TreeNodeMenus menus, int icon);
  TreeNode(const TreeNode&) = default;
  // Copies every member, the children list included (listed, not owned; see NodeA).
  TreeNode& operator=(const TreeNode&) = default;
  ~TreeNode() override = default;

  // A new node assigned from this one; the caller owns it. It carries this node's parent pointer without
  // being listed by that parent, and lists this node's children without owning them.
  virtual TreeNode* Copy() const;

  // The deleted mark, for the undo units that flip it.
  bool IsDeleted() const { return m_bDeleted; }
  void SetDeleted(bool deleted) { m_bDeleted = deleted; }

  uintptr_t m_hItem = 0;  // the tree control's item; 0 until the tree pane inserts the node
  CString m_name;
  int m_iconIndex = -1;     // index into the tree pane's image list
  TreeNodeMenus m_menus;    // shared with the other nodes given the same list
  bool m_bDeleted = false;  // set while the node's removal stands in the undo history
};

}  // namespace UTIL
