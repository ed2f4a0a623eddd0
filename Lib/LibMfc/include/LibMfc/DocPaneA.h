// The handle through which the main frame shows, hides and asks about each of its dockable panes.
#pragma once

namespace MFC {

class DocPaneA {
 public:
  // Shows or hides the pane; a pane being shown is also activated.
  virtual void ShowPane(bool show) = 0;
  virtual bool IsPaneVisible() = 0;
  virtual ~DocPaneA() = default;
};

}  // namespace MFC
