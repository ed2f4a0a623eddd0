// The project-tree node of one STEP instance, captioned with the instance's display label.
#pragma once

#include "App/VelaContextMenus.h"
#include "App/VelaExport.h"
#include "LibStepcode/STPTreeNode.h"

class VELA_EXPORT TreeNodeInst : public STPIF::STPTreeNode {
 public:
  // Under the parent (which adopts it), captioned "%s (#%d) %s" of the instance; the instance is not owned and
  // must not be null.
  TreeNodeInst(STPIF::Instance* instance, UTIL::TreeNode* parent, UTIL::TreeNodeMenus menus, int icon);
  // A new node without parent or children with the same caption, icon, menus and instance.
  UTIL::TreeNode* Copy() const override;
};
