// The application's own project-tree nodes (root, view groups, views): a caption, an icon and a context-menu
// key, whose menu comes from the tree-node context-menu table; and the root of a document's tree.
#pragma once

#include "App/VelaExport.h"
#include "Lib3d/Util/TreeNode.h"
#include "LibPlatform/CString.h"

class VELA_EXPORT VelaTreeNodeA : public UTIL::TreeNode {
 public:
  // Under the parent (null: a root), with the menu entries of the first entry of the tree-node context-menu
  // table whose key equals key exactly; an empty key, or none equal, gives no menu.
  VelaTreeNodeA(UTIL::TreeNode* parent, CString caption, CString key, int icon);
  const CString& GetKey() const { return m_key; }

 protected:
  // The fields of other (caption, icon, menus, key) without parent or children, for Copy.
  struct CopyOf {};
  VelaTreeNodeA(CopyOf, const VelaTreeNodeA& other);

 private:
  CString m_key;
};

// The root of a document's tree: "TREENODE_PROJECT", key "Project", icon 0.
class VELA_EXPORT TreeNodeProject : public VelaTreeNodeA {
 public:
  TreeNodeProject();
  UTIL::TreeNode* Copy() const override;

 private:
  TreeNodeProject(CopyOf tag, const TreeNodeProject& other) : VelaTreeNodeA(tag, other) {}
};
