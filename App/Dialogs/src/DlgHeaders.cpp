// The header viewer.
#include "App/DlgHeaders.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/sizer.h>

#include "App/DlgCaptions.h"
#include "LibMfc/WxText.h"
#include "LibStepcode/Header.h"

// Shows the header entities of a model: a combo box picks one, and the list below shows its
// values. Both controls sort their entries, so the place in the combo box says nothing about the
// place in m_headers; each entry carries its header index as client data, which ShowAttributes
// reads back. The headers are held by raw pointer and must stay alive while the dialog is open.
DlgHeaders::DlgHeaders(std::vector<STPIF::Header*> headers) : DlgVelaA(kId), m_headers(std::move(headers)) {}

void DlgHeaders::BuildControls() {
  m_entities = new wxComboBox(this, kIdEntities, wxString(), wxDefaultPosition, ConvertDialogToPixels(wxSize(240, -1)),
                              0, nullptr, wxCB_READONLY | wxCB_SORT);
  m_attributes = new wxListBox(this, kIdAttributes, wxDefaultPosition, ConvertDialogToPixels(wxSize(240, 120)), 0,
                               nullptr, wxLB_SORT | wxLB_HSCROLL);
  m_entities->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { ShowAttributes(); });
  auto* content = new wxBoxSizer(wxVERTICAL);
  content->Add(m_entities, 0, wxEXPAND | wxBOTTOM, 8);
  content->Add(m_attributes, 1, wxEXPAND);
  auto* ok = new wxButton(this, wxID_OK, "OK");
  ok->SetDefault();
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(content, 1, wxEXPAND | wxALL, 10);
  sizer->Add(ok, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 10);
  SetSizerAndFit(sizer);
  // There is no Cancel button, so Escape is made to act as OK.
  SetEscapeId(wxID_OK);
}

bool DlgHeaders::OnInitDialog() {
  DlgVelaA::OnInitDialog();
  SetDialogCaptions(this, L"DlgHeaders", {});
  // Each entry knows its entity by its place in the header list (the combo box shows them sorted).
  for (std::size_t i = 0; i < m_headers.size(); ++i) {
    // The index itself is stored in the pointer, which is never dereferenced. Index 0 becomes a
    // null pointer and reads back as 0, so null is a valid value here.
    m_entities->Append(MFC::ToWx(m_headers[i]->GetName()), reinterpret_cast<void*>(i));
  }
  // The first header is looked up by name because sorting may have put it anywhere in the box.
  if (!m_headers.empty()) m_entities->SetSelection(m_entities->FindString(MFC::ToWx(m_headers.front()->GetName())));
  // Selecting from code sends no event, so the values are shown by a direct call.
  ShowAttributes();
  return true;
}

void DlgHeaders::ShowAttributes() {
  m_attributes->Clear();
  const int chosen = m_entities->GetSelection();
  // This is the case with no headers at all: the list has just been cleared and stays empty.
  if (chosen == wxNOT_FOUND) return;
  const auto index = reinterpret_cast<std::size_t>(m_entities->GetClientData(static_cast<unsigned>(chosen)));
  if (index >= m_headers.size()) return;
  for (const CString& text : m_headers[index]->GetValues()) m_attributes->Append(MFC::ToWx(text));
}
