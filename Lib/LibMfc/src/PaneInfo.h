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

}  // namespace MFC
