// The filter dialog.
#include "App/DlgFilter.h"

#include <wx/sizer.h>

#include "App/DlgCaptions.h"
#include "LibCtrl/CCheckListBox2.h"

// Lets the user filter by element types and storeys, with two check lists that each have a box to
// select all. The members go into the lists in OnInitDialog and come back only on OK, so Cancel
// keeps the values passed in. The constructor takes types before storeys, the reverse of
// DlgDisplaySetting.
DlgFilter::DlgFilter(CheckItems types, CheckItems storeys)
    : DlgVelaA(kId), m_types(std::move(types)), m_storeys(std::move(storeys)) {}

void DlgFilter::BuildControls() {
  auto* content = new wxBoxSizer(wxVERTICAL);
  // The types above, the storeys below.
  m_typesList = AddCheckListWithSelectAll(content, L"m_listTypesFilters", kIdTypes, kIdTypesAll);
  m_storeysList = AddCheckListWithSelectAll(content, L"m_listStoriesFilters", kIdStoreys, kIdStoreysAll);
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
