// What the tree pane asks of its owner, the application's main frame: the undo manager that records node
// insertions and removals, the image list of the trees, and what to do with a chosen context-menu entry and
// with a new selection.
#pragma once

#include "Lib3d/Util/DocUndoMgr.h"
#include "LibPlatform/CString.h"

class wxImageList;

namespace UTIL {
class TreeNode;
}

namespace MFC {

class DocPaneTreeIF {
 public:
  // The undo manager into which insertions and removals of nodes are recorded (the active document's); null
  // records nothing.
  virtual UTIL::DocUndoMgr* DocPaneTreeIF_GetUndoMgr() = 0;
  // A context-menu entry was chosen: its command name and the node whose menu it was.
  virtual void DocPaneTreeIF_OnCommand(const CString& command, UTIL::TreeNode* node) = 0;
  // The images of every tree (node icon indices point into it), or null; not handed over.
  virtual wxImageList* DocPaneTreeIF_GetImageList() = 0;
  // The selection moved to the node's item.
  virtual void DocPaneTreeIF_OnSelChanged(UTIL::TreeNode* node) = 0;

 protected:
  ~DocPaneTreeIF() = default;
};

}  // namespace MFC
