// A pane window docked in the main frame's AUI manager, shown and hidden through the manager.
#pragma once

#include "LibMfc/DocPaneA.h"

class wxAuiManager;
class wxAuiPaneInfo;
class wxWindow;

namespace MFC {

class DockedPane : public DocPaneA {
 public:
  // Docks the window (a child of the manager's frame) with the placement of info. The layout is applied by
  // the frame's next Update of the manager.
  DockedPane(wxAuiManager& manager, wxWindow* window, const wxAuiPaneInfo& info);
  // Takes the window out of the manager and destroys it.
  ~DockedPane() override;
  DockedPane(const DockedPane&) = delete;
  DockedPane& operator=(const DockedPane&) = delete;

  void ShowPane(bool show) override;
  bool IsPaneVisible() override;

  wxWindow* GetWindow() const { return m_pWindow; }
  // Docked (not floating) and shown.
  bool IsDocked() const;

 protected:
  wxAuiManager& m_manager;
  wxWindow* m_pWindow;  // owned through the window hierarchy; destroyed by this handle
};

}  // namespace MFC
