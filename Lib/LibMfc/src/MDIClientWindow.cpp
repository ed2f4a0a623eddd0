// The main frame's area of child windows, split into groups of one size.
#include "LibMfc/MDIClientWindow.h"

#include <wx/aui/dockart.h>

#include <algorithm>

namespace MFC {

MDIClientWindow::MDIClientWindow(wxAuiMDIParentFrame* parent) : wxAuiMDIClientWindow(parent) {}

void MDIClientWindow::SplitEvenly(int direction) {
  const size_t count = GetPageCount();
  if (count < 2) return;
  const int groups = static_cast<int>(count);
  wxAuiDockArt* art = GetAuiManager().GetArtProvider();
  // What each group after the first adds to its share: the sash before it and its border on both sides.
  const int between = art->GetMetric(wxAUI_DOCKART_SASH_SIZE) + 2 * art->GetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE);
  const wxSize area = GetClientSize();
  // The first group keeps what the others leave.
  const auto share = [&](int length) { return std::max(1, (length - (groups - 1) * between) / groups); };
  m_splitSize = wxSize(share(area.x), share(area.y));
  for (size_t i = 1; i < count; ++i) Split(i, direction);
  m_splitSize.reset();
}

wxSize MDIClientWindow::CalculateNewSplitSize() {
  return m_splitSize ? *m_splitSize : wxAuiMDIClientWindow::CalculateNewSplitSize();
}

}  // namespace MFC
