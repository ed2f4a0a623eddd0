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
  if (IsStarted()) SaveControls();
}

long ResizeDialog::GetDialogStyle() const { return wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER; }

bool ResizeDialog::OnInitDialog() {
  m_ready = false;
  m_started.clear();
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
  RestoreControls();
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
  SaveControls();
}

void ResizeDialog::SaveControls() {
  const wxRect window = GetRect();
  WriteDlgManRect(GetDialogId(), kDlgManWindow, DlgRect{window.x, window.y, window.width, window.height});
  for (wxWindow* child : GetChildren()) {
    const int id = child->GetId();
    if (id == 0 || id == -1 || child == m_statusBar || id < 0) continue;
    const wxRect rect = child->GetRect();
    CString name;
    name.Format(L"%d", id);
    WriteDlgManRect(GetDialogId(), name, DlgRect{rect.x, rect.y, rect.width, rect.height});
  }
}

void ResizeDialog::RestoreControls() {
  // The controls' rectangles belong to the window size they were kept with.
  const std::optional<DlgRect> window = ReadDlgManRect(GetDialogId(), kDlgManWindow);
  if (!window || wxSize(window->width, window->height) != GetSize()) return;
  bool moved = false;
  for (wxWindow* child : GetChildren()) {
    const int id = child->GetId();
    if (id == 0 || id == -1 || child == m_statusBar || id < 0) continue;
    CString name;
    name.Format(L"%d", id);
    if (const std::optional<DlgRect> rect = ReadDlgManRect(GetDialogId(), name)) {
      child->SetSize(rect->left, rect->top, rect->width, rect->height);
      moved = true;
    }
  }
  if (!moved) return;
  // The anchored controls follow the edges from where they now are.
  m_startClient = GetClientSize();
  for (Anchored& anchored : m_started) {
    if (wxWindow* control = FindWindow(anchored.id)) {
      const wxRect rect = control->GetRect();
      anchored.start = DlgRect{rect.x, rect.y, rect.width, rect.height};
    }
  }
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
