// What a window with a grid of STEP attributes (the instance explorer, the properties pane) offers the editing
// operations of the grid's context menu.
#pragma once

class wxPropertyGrid;

namespace STPIF {
class Instance;
}

class PropertyGridSubIF {
 public:
  // The STEP file id of the instance behind the top-level row that holds the selected row; -1 when there is no
  // selection or that row stands for no instance.
  virtual int PropertyGridSubIF_GetStartForExpand() = 0;
  virtual wxPropertyGrid* PropertyGridSubIF_GetPropertyGridCtrl() = 0;
  // Shows the grid anew after the model changed (the instance to show, where the window uses it).
  virtual void PropertyGridSubIF_ShowInstance(STPIF::Instance* instance) = 0;
  virtual void PropertyGridSubIF_Redraw() = 0;

 protected:
  ~PropertyGridSubIF() = default;
};
