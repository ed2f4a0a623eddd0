// The log dialog.
#include "LibDlg/DlgLog.h"

#include <wx/button.h>
#include <wx/display.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "LibMfc/WorkArea.h"
#include "LibMfc/WxText.h"

namespace DLG {

// Shows lines of text in a resizable window whose one button is OK. The lines are joined into one
// text, each ended by a line break, and put into the field at the start, after the base has
// restored the remembered size. The window is then fitted into the work area of its display.
CString JoinLogLines(const std::vector<CString>& lines) {
  CString text;
  for (const CString& line : lines) text.AppendFormat(L"%s\n", line.GetString());
  return text;
}

DlgLogSub::DlgLogSub(std::vector<CString> lines)
    : ResizeDialog(kId, 300, 300, GetAnchors()), m_lines(std::move(lines)) {}

// The field is tied to all four sides and so grows with the window; OK keeps its size and its
// distance to the bottom right corner.
ResizeDialog::Anchors DlgLogSub::GetAnchors() {
  return {{kIdText, kAnchorTop | kAnchorLeft | kAnchorRight | kAnchorBottom}, {wxID_OK, kAnchorRight | kAnchorBottom}};
}

void DlgLogSub::BuildControls() {
  SetTitle("LOG");
  SetClientSize(ConvertDialogToPixels(wxSize(338, 243)));
  // The field leaves room for OK above the status bar with its size grip.
  const wxRect text = DialogUnitsRect(7, 7, 324, 203);
  new wxTextCtrl(this, kIdText, wxString(), text.GetPosition(), text.GetSize(), wxTE_MULTILINE | wxTE_DONTWRAP);
  const wxRect ok = DialogUnitsRect(281, 214, 50, 14);
  auto* button = new wxButton(this, wxID_OK, "OK", ok.GetPosition(), ok.GetSize());
  button->SetDefault();
  // There is no Cancel button here, so Escape is made to act as OK.
  SetEscapeId(wxID_OK);
}

void DlgLogSub::FitIntoWorkArea() {
  const int index = wxDisplay::GetFromWindow(this);
  const wxRect work = wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
  const wxRect rect = MFC::FitIntoArea(GetRect(), work);
  // The size is set only when fitting changed the rectangle, which spares a needless layout.
  if (rect != GetRect()) SetSize(rect);
}

bool DlgLogSub::OnInitDialog() {
  ResizeDialog::OnInitDialog();
  if (auto* text = dynamic_cast<wxTextCtrl*>(FindWindow(kIdText))) text->ChangeValue(MFC::ToWx(JoinLogLines(m_lines)));
  FitIntoWorkArea();
  if (wxWindow* ok = FindWindow(wxID_OK)) ok->SetFocus();
  return true;
}

DlgLog::DlgLog(std::vector<CString> lines) : m_lines(std::move(lines)) {}

DlgLog::~DlgLog() = default;

int DlgLog::DoModal() {
  DlgLogSub dialog(m_lines);
  return dialog.DoModal();
}

}  // namespace DLG
