// The properties pane of the main frame, docked on the right. Until its property grid is built it is a
// captioned, empty pane that takes the property sets to show and drops them.
#pragma once

#include <vector>

#include "LibMfc/DockedPane.h"
#include "LibPlatform/CString.h"

namespace PSET {
class PropertySet;
}

namespace MFC {

class DocPanePropertiesIF;
class MFCMainFrameMDI;

class DocPaneProperties : public DockedPane {
 public:
  // Docks an empty pane with the caption in the frame; the owner is kept for the property grid.
  DocPaneProperties(DocPanePropertiesIF* owner, MFCMainFrameMDI* frame, const CString& caption);

  // Replaces the shown sets; the pane owns them from then on.
  void SetPropertySets(std::vector<PSET::PropertySet*> sets);

 private:
  DocPanePropertiesIF* m_IF;  // not owned
};

}  // namespace MFC
