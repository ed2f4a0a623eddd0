// The resizable dialog: anchored controls follow the sides of the client area.
#include "LibDlg/ResizeDialog.h"

#include <wx/statusbr.h>

#include "LibPlatform/Prompt.h"

namespace DLG {

ResizeDialog::ResizeDialog(int dialogId, int minWidth, int minHeight, Anchors anchors, bool takeIcons)
    : DlgCommon(dialogId, takeIcons), m_minWidth(minWidth), m_minHeight(minHeight), m_anchors(std::move(anchors)) {
  Bind(wxEVT_SIZE, &ResizeDialog::OnSize, this);
}

ResizeDialog::~ResizeDialog() {
  // The controls are still there: the keeper records them as the window goes.
  if (m_keeper) m_keeper->Save();
}

long ResizeDialog::GetDialogStyle() const { return wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER; }

bool ResizeDialog::OnInitDialog() {
  m_ready = false;
  m_started.clear();
  // The keeper brings the window and the controls back as they were kept; the anchored controls follow the sides
  // from there. The base's start then puts the window where the position remembered for every dialog says.
  m_keeper = std::make_unique<UtilDlgMan>(this, DlgManSection(GetDialogId()));
  m_startClient = GetClientSize();
  for (const auto& [id, anchors] : m_anchors) {
    if (wxWindow* control = FindWindow(id)) {
      const wxRect rect = control->GetRect();
      m_started.push_back({id, anchors, DlgRect{rect.x, rect.y, rect.width, rect.height}});
    }
  }
  SetMinClientSize(wxSize(m_minWidth, m_minHeight));
  m_ready = true;
  DlgCommon::OnInitDialog();
  LayoutAnchors();
  if (!m_statusBar) {
    // The toolkit's ids stop below the framework's status-bar id (59393): the bar takes one of its own.
    m_statusBar = new wxStatusBar(this, wxID_ANY, wxSTB_SIZEGRIP);
    if (!m_statusBar) PLATFORM::MessageBox(L"CStatusBar::Create failed", CString(), MB_OK);
  }
  PlaceStatusBar();
  return true;
}

void ResizeDialog::PlaceStatusBar() {
  if (!m_statusBar) return;
  const wxSize client = GetClientSize();
  const int height = m_statusBar->GetBestSize().y;
  m_statusBar->SetSize(0, client.y - height, client.x, height);
}

void ResizeDialog::SavePlacement() {
  DlgCommon::SavePlacement();
  if (m_keeper) m_keeper->Save();
}

void ResizeDialog::LayoutAnchors() {
  if (!m_ready) return;
  const wxSize client = GetClientSize();
  const DlgRect oldClient{0, 0, m_startClient.x, m_startClient.y};
  const DlgRect newClient{0, 0, client.x, client.y};
  for (const Anchored& anchored : m_started) {
    wxWindow* control = FindWindow(anchored.id);
    if (!control) continue;
    const DlgRect rect = AnchorRect(anchored.start, anchored.anchors, oldClient, newClient);
    control->SetSize(rect.left, rect.top, rect.width, rect.height);
  }
}

void ResizeDialog::OnSize(wxSizeEvent& event) {
  LayoutAnchors();
  PlaceStatusBar();
  // The toolkit's own layout would stretch a single control over the whole client area; it only runs for a
  // dialog laid out by a sizer.
  if (GetSizer()) event.Skip();
}

}  // namespace DLG
