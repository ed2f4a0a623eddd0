// The tree node bound to one wrapped STEP instance, with the searches by instance and by entity type.
#pragma once

#include <vector>

#include "Lib3d/Util/TreeNode.h"
#include "LibPlatform/CString.h"

namespace STPIF {

class Instance;

class STPTreeNode : public UTIL::TreeNode {
 public:
  // The instance must not be null; it is not owned.
  STPTreeNode(TreeNode* parent, CString name, UTIL::TreeNodeMenus menus, int icon, Instance* instance);
  STPTreeNode(const STPTreeNode&) = default;
  ~STPTreeNode() override = default;
  TreeNode* Copy() const override;

  Instance* GetInstance() const { return m_instance; }

  // This node when it is bound to the instance, else the first match among the instance-node children, depth
  // first; other kinds of child are skipped with their subtrees. Null when none.
  STPTreeNode* FindTreeNodeInst(const Instance* instance);
  // Appends, in pre-order, this node and its instance-node descendants whose entity is the type or a subtype;
  // other kinds of child are skipped with their subtrees.
  void FindTreeNodeInstByType(const CString& typeName, std::vector<STPTreeNode*>& out);

 private:
  Instance* m_instance;
};

}  // namespace STPIF
