// The main frame's area of child windows, split into groups of one size.
#include "LibMfc/MDIClientWindow.h"

#include <wx/aui/dockart.h>

#include <algorithm>
#include <vector>

namespace MFC {

namespace {

// The least height of a child window's view under its tab row, and its least width: a group smaller than its tab row
// and this leaves its page no room, and a window the toolkit is asked to make zero pixels high keeps its former size
// on the screen (it cannot be made that small), where it hid the groups after it.
constexpr int kLeastView = 16;

}  // namespace

MDIClientWindow::MDIClientWindow(wxAuiMDIParentFrame* parent) : wxAuiMDIClientWindow(parent) {}

MDIClientWindow::Grid MDIClientWindow::GridOf(int count, int length, int least, int between) {
  // As many bands as the length holds at their least size, each band holding as few groups as the count then needs.
  const int fit = std::max(1, (length + between) / (least + between));
  const int perBand = (count + fit - 1) / fit;
  return Grid{(count + perBand - 1) / perBand, perBand};
}

void MDIClientWindow::SplitEvenly(int direction) {
  const size_t count = GetPageCount();
  if (count < 2) return;
  const int groups = static_cast<int>(count);
  wxAuiDockArt* art = m_mgr.GetArtProvider();
  // What each group after the first adds to its share: the sash before it and its border on both sides.
  const int between = art->GetMetric(wxAUI_DOCKART_SASH_SIZE) + 2 * art->GetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE);
  const wxSize area = GetClientSize();
  const bool rows = direction == wxBOTTOM;
  const int least = GetTabCtrlHeight() + kLeastView;
  // The groups form bands across the direction (rows one above the other, or columns side by side); when the area
  // cannot hold every group in a band of its own, each band holds several, side by side across it.
  const Grid grid = GridOf(groups, rows ? area.y : area.x, least, between);
  const int across = rows ? grid.perBand : grid.bands;
  const int along = rows ? grid.bands : grid.perBand;
  // The first group keeps what the others leave.
  const auto share = [&](int length, int parts) { return std::max(1, (length - (parts - 1) * between) / parts); };
  m_splitSize = wxSize(share(area.x, across), share(area.y, along));
  for (size_t i = 1; i < count; ++i) Split(i, direction);
  m_splitSize.reset();
  if (grid.perBand > 1) PlaceInGrid(grid, rows);
}

void MDIClientWindow::PlaceInGrid(const Grid& grid, bool rows) {
  // The groups in the order of their pages: the first one is the centre, the others were made by the splits in turn.
  std::vector<wxAuiPaneInfo*> made;
  wxAuiPaneInfoArray& panes = m_mgr.GetAllPanes();
  for (size_t i = 0; i < panes.GetCount(); ++i) {
    wxAuiPaneInfo& pane = panes.Item(i);
    if (pane.IsShown() && pane.dock_direction != wxAUI_DOCK_CENTER && pane.name != wxS("dummy")) made.push_back(&pane);
  }
  // The bands after the first are docks of the outer layer along the direction, each holding its groups side by side;
  // the first band is the centre with the rest of its groups in docks of the inner layer across it. Of docks of one
  // side, the one of the highest row lies nearest the centre.
  for (size_t i = 0; i < made.size(); ++i) {
    const int k = static_cast<int>(i) + 1;
    const int band = k / grid.perBand;
    const int member = k % grid.perBand;
    wxAuiPaneInfo& pane = *made[i];
    if (band > 0) {
      (rows ? pane.Bottom() : pane.Right()).Layer(1).Row(grid.bands - 1 - band).Position(member);
    } else {
      (rows ? pane.Right() : pane.Bottom()).Layer(0).Row(grid.perBand - 1 - member).Position(0);
    }
  }
  // A new dock takes its groups' size whole (the manager's default keeps a new dock to a third of the area).
  m_mgr.SetDockSizeConstraint(1.0, 1.0);
  m_mgr.Update();
}

wxSize MDIClientWindow::CalculateNewSplitSize() {
  return m_splitSize ? *m_splitSize : wxAuiMDIClientWindow::CalculateNewSplitSize();
}

}  // namespace MFC
