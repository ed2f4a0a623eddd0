// Tree nodes bound to wrapped instances and their searches.
#include "LibStepcode/STPTreeNode.h"

#include "Lib3d/Base/Assert.h"
#include "LibStepcode/Instance.h"

namespace STPIF {

STPTreeNode::STPTreeNode(TreeNode* parent, CString name, UTIL::TreeNodeMenus menus, int icon, Instance* instance)
    : TreeNode(parent, std::move(name), std::move(menus), icon), m_instance(instance) {
  GE3D_ASSERT(m_instance);
}

UTIL::TreeNode* STPTreeNode::Copy() const { return new STPTreeNode(*this); }

// Both searches walk with a stack of their own, so that a deep tree cannot overflow the thread's stack.
STPTreeNode* STPTreeNode::FindTreeNodeInst(const Instance* instance) {
  std::vector<STPTreeNode*> stack{this};
  while (!stack.empty()) {
    STPTreeNode* node = stack.back();
    stack.pop_back();
    if (node->m_instance == instance) return node;
    const auto& children = node->GetChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      if (auto* child = dynamic_cast<STPTreeNode*>(*it)) stack.push_back(child);
    }
  }
  return nullptr;
}

void STPTreeNode::FindTreeNodeInstByType(const CString& typeName, std::vector<STPTreeNode*>& out) {
  std::vector<STPTreeNode*> stack{this};
  while (!stack.empty()) {
    STPTreeNode* node = stack.back();
    stack.pop_back();
    if (node->m_instance->IsDerivedFrom(typeName)) out.push_back(node);
    const auto& children = node->GetChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      if (auto* child = dynamic_cast<STPTreeNode*>(*it)) stack.push_back(child);
    }
  }
}

}  // namespace STPIF
