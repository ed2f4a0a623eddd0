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
  // had no room left). The pages are expected in one group.
  void SplitEvenly(int direction);

 protected:
  wxSize CalculateNewSplitSize() override;

 private:
  std::optional<wxSize> m_splitSize;  // the size of each new group while SplitEvenly runs
};

}  // namespace MFC
