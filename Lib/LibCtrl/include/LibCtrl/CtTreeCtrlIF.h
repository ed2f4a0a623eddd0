// What a tree control tells its owner, the tree pane: a new selection, a right click, a key before the control
// handles it.
#pragma once

#include <wx/gdicmn.h>

#include "LibCtrl/TreeItemId.h"

namespace CT {

class CtTreeCtrlIF {
 public:
  // The selection moved to the item (never 0).
  virtual void CtTreeCtrlIF_Selchanged(TreeItemId item) = 0;
  // The right mouse button was clicked over the control at the point (the control's client coordinates).
  virtual void CtTreeCtrlIF_RightClick(const wxPoint& clientPoint) = 0;
  // A key went down in the control (the toolkit's key code: Enter 13, Escape 27); true when the owner took it,
  // and then the control does not handle it.
  virtual bool CtTreeCtrlIF_PreTranslateKeyDown(int keyCode) = 0;

 protected:
  ~CtTreeCtrlIF() = default;
};

}  // namespace CT
