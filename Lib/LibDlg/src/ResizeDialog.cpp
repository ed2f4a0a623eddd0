// The resizable dialog: anchored controls follow the sides of the client area.
#include "LibDlg/ResizeDialog.h"

namespace DLG {

ResizeDialog::ResizeDialog(int dialogId, int minWidth, int minHeight, Anchors anchors, bool takeIcons)
    : DlgCommon(dialogId, takeIcons), m_minWidth(minWidth), m_minHeight(minHeight), m_anchors(std::move(anchors)) {
  Bind(wxEVT_SIZE, &ResizeDialog::OnSize, this);
}

ResizeDialog::~ResizeDialog() = default;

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
  return true;
}

void ResizeDialog::LayoutAnchors() {
  if (!m_ready) return;
  const wxSize client = GetClientSize();
  const int dx = client.x - m_startClient.x, dy = client.y - m_startClient.y;
  for (const Anchored& anchored : m_started) {
    wxWindow* control = FindWindow(anchored.id);
    if (!control) continue;
    const DlgRect rect = AnchorRect(anchored.start, anchored.anchors, dx, dy);
    control->SetSize(rect.left, rect.top, rect.width, rect.height);
  }
}

void ResizeDialog::OnSize(wxSizeEvent& event) {
  LayoutAnchors();
  // The toolkit's own layout would stretch a single control over the whole client area; it only runs for a
  // dialog laid out by a sizer.
  if (GetSizer()) event.Skip();
}

}  // namespace DLG
