// A pane window docked in the main frame's AUI manager.
#include "LibMfc/DockedPane.h"

#include <wx/aui/framemanager.h>
#include <wx/window.h>

#include "Lib3d/Base/Assert.h"

namespace MFC {

DockedPane::DockedPane(wxAuiManager& manager, wxWindow* window, const wxAuiPaneInfo& info)
    : m_manager(manager), m_pWindow(window) {
  GE3D_ASSERT(window);
  // The call stays outside the assertion, so the pane is added whatever the assertion macro
  // expands to.
  const bool added = manager.AddPane(window, info);
  GE3D_ASSERT(added);
}

DockedPane::~DockedPane() {
  // Detaching only makes the manager forget the window; it must come before Destroy, or the
  // manager would keep a pointer to a dying window.
  m_manager.DetachPane(m_pWindow);
  m_pWindow->Destroy();
}

void DockedPane::ShowPane(bool show) {
  m_manager.GetPane(m_pWindow).Show(show);
  // Show only sets a flag in the pane's info; Update applies it to the layout, before the focus
  // moves.
  m_manager.Update();
  if (show) m_pWindow->SetFocus();
}

bool DockedPane::IsPaneVisible() { return m_manager.GetPane(m_pWindow).IsShown(); }

bool DockedPane::IsDocked() const {
  const wxAuiPaneInfo& info = m_manager.GetPane(m_pWindow);
  // For an unmanaged window GetPane yields an empty info whose default flags read as docked and
  // shown, hence IsOk.
  return info.IsOk() && info.IsDocked() && info.IsShown();
}

}  // namespace MFC
