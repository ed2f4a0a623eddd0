// The log dialog.
#include "LibDlg/DlgLog.h"

#include <wx/textctrl.h>

#include "LibMfc/WxText.h"

namespace DLG {

CString JoinLogLines(const std::vector<CString>& lines) {
  CString text;
  for (const CString& line : lines) text.AppendFormat(L"%s\n", line.GetString());
  return text;
}

DlgLogSub::DlgLogSub(std::vector<CString> lines)
    : ResizeDialog(kId, 300, 300, GetAnchors()), m_lines(std::move(lines)) {}

ResizeDialog::Anchors DlgLogSub::GetAnchors() {
  return {{kIdText, kAnchorTop | kAnchorLeft | kAnchorRight | kAnchorBottom}};
}

void DlgLogSub::BuildControls() {
  SetTitle("LOG");
  SetClientSize(ConvertDialogToPixels(wxSize(338, 243)));
  const wxRect text = DialogUnitsRect(7, 7, 324, 229);
  new wxTextCtrl(this, kIdText, wxString(), text.GetPosition(), text.GetSize(), wxTE_MULTILINE | wxTE_DONTWRAP);
}

bool DlgLogSub::OnInitDialog() {
  ResizeDialog::OnInitDialog();
  if (auto* text = dynamic_cast<wxTextCtrl*>(FindWindow(kIdText))) text->ChangeValue(MFC::ToWx(JoinLogLines(m_lines)));
  return true;
}

DlgLog::DlgLog(std::vector<CString> lines) : m_lines(std::move(lines)) {}

DlgLog::~DlgLog() = default;

int DlgLog::DoModal() {
  DlgLogSub dialog(m_lines);
  return dialog.DoModal();
}

}  // namespace DLG
