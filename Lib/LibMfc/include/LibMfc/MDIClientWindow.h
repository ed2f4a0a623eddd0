// The main frame's area of child windows: a notebook of tab groups, which can put its pages side by side or one above
// the other in groups that share the area evenly.
#pragma once

#include <wx/aui/framemanager.h>  // first: the MDI header tests wxUSE_AUI before it includes anything
#include <wx/aui/tabmdi.h>

#include <optional>

namespace MFC {

class MDIClientWindow : public wxAuiMDIClientWindow {
 public:
  explicit MDIClientWindow(wxAuiMDIParentFrame* parent);

  // Puts every page after the first into a group of its own, each after the groups made before it: to the right
  // (wxRIGHT) or below (wxBOTTOM). The groups share the area evenly (the notebook's own split gives the first new
  // group half the area and every later one a fixed 180 pixels, so that with five pages or more the first group
  // had no room left). No group is made smaller than its tab row and a least view: where the area cannot hold every
  // group in a band of its own, the bands (rows or columns) each hold several groups side by side across them, in
  // the order of the pages. The pages are expected in one group.
  void SplitEvenly(int direction);

  // How many bands and how many groups in each the count of groups takes along a length (in pixels) where a group
  // needs at least the least length and a sash of the between length parts two groups.
  struct Grid {
    int bands;
    int perBand;
  };
  static Grid GridOf(int count, int length, int least, int between);

 protected:
  wxSize CalculateNewSplitSize() override;

 private:
  // Docks the groups made by the splits into the grid's bands.
  void PlaceInGrid(const Grid& grid, bool rows);

  std::optional<wxSize> m_splitSize;  // the size of each new group while SplitEvenly runs
};

}  // namespace MFC
