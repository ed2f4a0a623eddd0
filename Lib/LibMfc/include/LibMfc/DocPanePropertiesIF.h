// What the properties pane asks of its owner, the application's main frame: context menus and descriptions of
// rows, whether a changed value is kept, what to do with the modified rows on Apply, and fresh property sets
// after undo or redo.
#pragma once

#include <vector>

#include "LibPlatform/CString.h"

class wxPGProperty;
class wxPoint;
class wxWindow;

namespace PSET {
class PropertySet;
}

namespace MFC {

class DocPanePropertiesIF {
 public:
  // A right click in the grid at the screen point, with the grid's selected row (may be null); true when the
  // owner showed a menu.
  virtual bool DocPanePropertiesIF_OnContextMenu(wxWindow* window, const wxPoint& screenPoint,
                                                 wxPGProperty* selected) = 0;
  // The description of a row that became selected; the row's client data is its PSET::Property.
  virtual CString DocPanePropertiesIF_GetDescription(wxPGProperty* item) = 0;
  // A row's value was changed by the user: true keeps it (the row is marked modified), false puts back the row's
  // starting value without the mark.
  virtual bool DocPanePropertiesIF_OnPropertyChanged(wxPGProperty* item) = 0;
  // Apply: the rows carrying the modified mark, in the order of MFC::CollectSubItems. Each row's value is read
  // with MFC::GetPropertyVariant; its client data is its PSET::Property.
  virtual void DocPanePropertiesIF_Apply(const std::vector<wxPGProperty*>& items) = 0;
  // Fresh sets describing the same objects as the given ones (after undo or redo); the pane owns the returned
  // sets and deletes the given ones afterwards.
  virtual std::vector<PSET::PropertySet*> DocPanePropertiesIF_GetPropertySets(
      const std::vector<PSET::PropertySet*>& current) = 0;

 protected:
  ~DocPanePropertiesIF() = default;
};

}  // namespace MFC
