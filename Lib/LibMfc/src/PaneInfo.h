// How the panes of the main frame dock: captioned, able to float, close and resize.
#pragma once

#include <wx/aui/framemanager.h>

#include "LibMfc/WxText.h"
#include "LibPlatform/CString.h"

namespace MFC {

// Panes can float, close and resize; the side is the caller's.
inline wxAuiPaneInfo PaneInfo(const wxString& name, const CString& caption) {
  return wxAuiPaneInfo()
      .Name(name)
      .Caption(ToWx(caption))
      .CaptionVisible(true)
      .CloseButton(true)
      .Floatable(true)
      .Dockable(true)
      .MinSize(80, 60);
}

// A pane of the column right of the documents. The column is in the layer outside the command pane's, so it has
// the frame's whole height; the panes share it by their proportions.
inline wxAuiPaneInfo RightColumnPaneInfo(const wxString& name, const CString& caption, int position, int proportion) {
  wxAuiPaneInfo info = PaneInfo(name, caption).Right().Layer(1).Row(0).Position(position).BestSize(260, 320);
  info.dock_proportion = proportion;
  return info;
}

}  // namespace MFC
