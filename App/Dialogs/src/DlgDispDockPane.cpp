// The panes dialog.
#include "App/DlgDispDockPane.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>

#include "App/DlgCaptions.h"
#include "LibMfc/DocPaneA.h"
#include "LibMfc/WxText.h"

// Shows the given panes as a list with check boxes and, on OK, shows or hides each pane according
// to its box. The row number is the index into m_panes from filling the list to reading it, so the
// list must not be sorted or lose rows. Cancel ends the dialog without touching a pane. The panes
// are held by pointer and must outlive the dialog.
DlgDispDockPane::DlgDispDockPane(Panes panes) : DlgVelaA(kId), m_panes(std::move(panes)) {}

void DlgDispDockPane::BuildControls() {
  // One column without a header, as a plain list with check boxes and grid lines.
  m_list = new wxListCtrl(this, kIdList, wxDefaultPosition, ConvertDialogToPixels(wxSize(160, 70)),
                          wxLC_REPORT | wxLC_NO_HEADER | wxLC_SINGLE_SEL | wxLC_HRULES | wxBORDER_SUNKEN);
  // A report list needs a column before it can show items, even with its header hidden.
  m_list->AppendColumn(wxString());
  m_list->EnableCheckBoxes();
  m_list->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    // The single column follows the list's width; Skip then lets the list do its own resizing.
    m_list->SetColumnWidth(0, m_list->GetClientSize().GetWidth());
    event.Skip();
  });
  auto* ok = new wxButton(this, kIdOk, "OK");
  ok->SetDefault();
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  buttons->Add(ok, 0, wxRIGHT, 8);
  buttons->Add(new wxButton(this, kIdCancel, "Cancel"));
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(m_list, 1, wxEXPAND | wxLEFT | wxTOP | wxRIGHT, 10);
  sizer->Add(buttons, 0, wxEXPAND | wxALL, 10);
  SetSizerAndFit(sizer);
  SetEscapeId(kIdCancel);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { RunEndingOnError([this] { OnOK(); }); }, kIdOk);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { EndDialog(wxID_CANCEL); }, kIdCancel);
}

bool DlgDispDockPane::OnInitDialog() {
  DlgVelaA::OnInitDialog();
  DlgCaptionTable names;
  // The ids in this table are row numbers, not window ids. That is why the captions are fetched
  // with GetDialogCaptions and not applied with SetDialogCaptions, which would look for child
  // windows of those ids.
  for (std::size_t i = 0; i < m_panes.size(); ++i) names.emplace_back(static_cast<int>(i), m_panes[i].first);
  const DlgCaptions captions = GetDialogCaptions(kDlgName, names);
  SetTitle(MFC::ToWx(captions.title));
  m_list->DeleteAllItems();
  for (std::size_t i = 0; i < m_panes.size(); ++i) {
    const long item = m_list->InsertItem(static_cast<long>(i), MFC::ToWx(captions.controls[i].second));
    m_list->CheckItem(item, m_panes[i].second->IsPaneVisible());
  }
  // Set again after filling, because a scroll bar that appeared with the rows narrows the client
  // area.
  m_list->SetColumnWidth(0, m_list->GetClientSize().GetWidth());
  return true;
}

void DlgDispDockPane::OnOK() {
  for (std::size_t i = 0; i < m_panes.size(); ++i)
    m_panes[i].second->ShowPane(m_list->IsItemChecked(static_cast<long>(i)));
  EndDialog(wxID_OK);
}
