// The filter dialog.
#include "App/DlgFilter.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include "App/DlgCaptions.h"
#include "LibCtrl/CCheckListBox2.h"

DlgFilter::DlgFilter(CheckItems types, CheckItems storeys)
    : DlgVelaA(kId), m_types(std::move(types)), m_storeys(std::move(storeys)) {}

void DlgFilter::BuildControls() {
  const wxSize listSize = ConvertDialogToPixels(wxSize(160, 80));
  auto* content = new wxBoxSizer(wxVERTICAL);
  // Each list with its Select All below it: the types above, the storeys below.
  auto addList = [&](const wchar_t* key, int listId, int allId) {
    auto* list = new CT::CCheckListBox2(key, this, listId, wxDefaultPosition, listSize, wxLB_SORT);
    auto* all = new wxButton(this, allId, wxString());
    all->Bind(wxEVT_BUTTON, [list](wxCommandEvent&) { list->ToggleCheckAll(); });
    content->Add(list, 1, wxEXPAND | wxBOTTOM, 4);
    content->Add(all, 0, wxALIGN_RIGHT | wxBOTTOM, 8);
    return list;
  };
  m_typesList = addList(L"m_listTypesFilters", kIdTypes, kIdTypesAll);
  m_storeysList = addList(L"m_listStoriesFilters", kIdStoreys, kIdStoreysAll);
  SetContentWithOkCancel(content, 1, [this] {
    m_types = m_typesList->GetItems();
    m_storeys = m_storeysList->GetItems();
    EndDialog(wxID_OK);
  });
}

bool DlgFilter::OnInitDialog() {
  DlgVelaA::OnInitDialog();
  SetDialogCaptions(
      this, L"VELA_IDD_FILTER_LIST_ALLSEL",
      {{kIdStoreysAll, L"VELA_IDD_FILTER_LIST_STORIES_ALLSEL"}, {kIdTypesAll, L"VELA_IDD_FILTER_LIST_TYPES_ALLSEL"}});
  m_typesList->SetItems(m_types);
  m_storeysList->SetItems(m_storeys);
  return true;
}
