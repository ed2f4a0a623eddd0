// The properties pane of the main frame as a captioned, empty window docked in the frame.
#include <wx/aui/framemanager.h>
#include <wx/panel.h>
#include <wx/settings.h>

#include "Lib3d/Pset/PropertySet.h"
#include "LibMfc/DocPaneProperties.h"
#include "LibMfc/MFCMainFrameMDI.h"
#include "PaneInfo.h"

namespace MFC {

namespace {

// Control id of the pane window.
constexpr int kIdPropertiesPane = 7018;

wxWindow* MakeEmptyPaneWindow(MFCMainFrameMDI* frame, int id) {
  auto* panel = new wxPanel(frame, id);
  panel->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
  return panel;
}

}  // namespace

DocPaneProperties::DocPaneProperties(DocPanePropertiesIF* owner, MFCMainFrameMDI* frame, const CString& caption)
    : DockedPane(frame->GetAuiManager(), MakeEmptyPaneWindow(frame, kIdPropertiesPane),
                 PaneInfo(L"properties", caption).Right().Layer(0).Row(0).Position(1).BestSize(260, 320)),
      m_IF(owner) {}

void DocPaneProperties::SetPropertySets(std::vector<PSET::PropertySet*> sets) {
  for (PSET::PropertySet* set : sets) delete set;
}

}  // namespace MFC
