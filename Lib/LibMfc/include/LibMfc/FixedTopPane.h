// How the main frame docks a bar of its own above the documents: at the top, in a layer of its own, with no
// caption, border, gripper or buttons, neither moved nor floated nor resized, as high as the bar wants.
#pragma once

#include <wx/aui/framemanager.h>

namespace MFC {

// A higher layer lies further out: the ribbon's layer is above the bars under it.
inline wxAuiPaneInfo FixedTopPane(const char* name, int layer, const wxSize& best) {
  return wxAuiPaneInfo()
      .Name(name)
      .Top()
      .Layer(layer)
      .CaptionVisible(false)
      .PaneBorder(false)
      .Gripper(false)
      .CloseButton(false)
      .Floatable(false)
      .Movable(false)
      .Dockable(false)
      .Resizable(false)
      .MinSize(-1, best.y)
      .BestSize(best);
}

}  // namespace MFC
