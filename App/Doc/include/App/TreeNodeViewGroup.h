// The project-tree groups that collect a document's views: the Views group and, below it, the groups of plans,
// elevations, sections, quantity tables, search tables and other views.
#pragma once

#include <vector>

#include "App/VelaTreeNodeA.h"

class VELA_EXPORT TreeNodeViewGroup : public VelaTreeNodeA {
 public:
  // Captioned with the "TREENODE" caption of that name in the current language.
  TreeNodeViewGroup(UTIL::TreeNode* parent, const CString& captionName, CString key, int icon);

 protected:
  TreeNodeViewGroup(CopyOf tag, const TreeNodeViewGroup& other) : VelaTreeNodeA(tag, other) {}
};

#define VELA_TREE_NODE_VIEW_GROUP(Name)                                    \
  class VELA_EXPORT Name : public TreeNodeViewGroup {                      \
   public:                                                                 \
    explicit Name(UTIL::TreeNode* parent);                                 \
    UTIL::TreeNode* Copy() const override;                                 \
                                                                           \
   private:                                                                \
    Name(CopyOf tag, const Name& other) : TreeNodeViewGroup(tag, other) {} \
  }

VELA_TREE_NODE_VIEW_GROUP(TreeNodeViewGroupViews);      // "TREENODE_VIEWS", "Views", icon 2
VELA_TREE_NODE_VIEW_GROUP(TreeNodeViewGroupPlan);       // "TREENODE_PLAN", "Plans", icon 4
VELA_TREE_NODE_VIEW_GROUP(TreeNodeViewGroupElevation);  // "TREENODE_ELEVATION", "Elevations", icon 5
VELA_TREE_NODE_VIEW_GROUP(TreeNodeViewGroupSection);    // "TREENODE_SECTION", "Sections", icon 6
VELA_TREE_NODE_VIEW_GROUP(TreeNodeViewGroupQuantity);   // "TREENODE_QUANTITY", "Quantities", icon 2
VELA_TREE_NODE_VIEW_GROUP(TreeNodeViewGroupSearch);     // "TREENODE_SEARCH", "Searches", icon 2
VELA_TREE_NODE_VIEW_GROUP(TreeNodeViewGroupMisc);       // "TREENODE_MISC", no key (no menu), icon 2

#undef VELA_TREE_NODE_VIEW_GROUP

// The groups of the class among the node, its children and their children, in tree order.
template <class Group>
void CollectViewGroups(UTIL::TreeNode* node, std::vector<UTIL::TreeNode*>& groups, int depth = 0) {
  if (!node) return;
  if (dynamic_cast<Group*>(node)) groups.push_back(node);
  if (depth == 2) return;
  for (UTIL::TreeNode* child : node->GetChildren()) CollectViewGroups<Group>(child, groups, depth + 1);
}
