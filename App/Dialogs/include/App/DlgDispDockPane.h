// The panes dialog (resource 436, "Display setting(Tool bars)"): the main frame's docking panes in a list, each
// checked while it is shown; OK shows the checked panes and hides the others.
#pragma once

#include <utility>
#include <vector>

#include "App/DlgVelaA.h"
#include "App/VelaExport.h"
#include "LibPlatform/CString.h"

class wxListCtrl;

namespace MFC {
class DocPaneA;
}

class VELA_EXPORT DlgDispDockPane : public DlgVelaA {
 public:
  static constexpr int kId = 436;
  static constexpr int kIdOk = 437, kIdCancel = 439, kIdList = 438;
  static constexpr const wchar_t* kDlgName = L"DlgDispDockPane";

  // The panes in their order, each by the name of its caption in the dialog's GUI definition ("prop", "command",
  // "proj"); the panes outlive the dialog.
  using Panes = std::vector<std::pair<CString, MFC::DocPaneA*>>;
  explicit DlgDispDockPane(Panes panes);

  // The title; one row per pane, its caption, checked when the pane is shown.
  bool OnInitDialog() override;
  // Each pane shown or hidden by its row's check; the dialog ends with wxID_OK.
  void OnOK();

  wxListCtrl* GetList() const { return m_list; }

 protected:
  void BuildControls() override;

 private:
  Panes m_panes;
  wxListCtrl* m_list = nullptr;
};
