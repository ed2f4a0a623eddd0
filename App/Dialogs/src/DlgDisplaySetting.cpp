// The display setting of storeys and element types.
#include "App/DlgDisplaySetting.h"

#include <wx/sizer.h>

#include "App/DlgCaptions.h"
#include "LibCtrl/CCheckListBox2.h"

// Lets the user tick storeys and element types in two check lists, each with a box that selects
// all. The dialog works on its own copies: OnInitDialog hands them to the lists, and OK alone
// reads the lists back into the members, so after Cancel they still hold what was passed in.
// Storeys come first here, whereas DlgFilter takes the types first; both have the same type, so
// the compiler does not notice a swap.
DlgDisplaySetting::DlgDisplaySetting(CheckItems storeys, CheckItems types)
    : DlgVelaA(kId), m_storeys(std::move(storeys)), m_types(std::move(types)) {}

void DlgDisplaySetting::BuildControls() {
  auto* content = new wxBoxSizer(wxVERTICAL);
  // The storeys above, the types below.
  m_storeysList = AddCheckListWithSelectAll(content, kKeyStoreys, kIdStoreys, kIdStoreysAll, kIdStoreysCaption);
  m_typesList = AddCheckListWithSelectAll(content, kKeyTypes, kIdTypes, kIdTypesAll, kIdTypesCaption);
  SetContentWithOkCancel(content, 1, [this] {
    m_storeys = m_storeysList->GetItems();
    m_types = m_typesList->GetItems();
    EndDialog(wxID_OK);
  });
}

bool DlgDisplaySetting::OnInitDialog() {
  DlgVelaA::OnInitDialog();
  SetDialogCaptions(this, L"VELA_IDD_DIPLAY_SETTING",
                    {{kIdStoreysCaption, L"VELA_IDD_DIPLAY_SETTING_LIST_STORIES_CAP"},
                     {kIdTypesCaption, L"VELA_IDD_DIPLAY_SETTING_LIST_CLASSES_CAP"},
                     {kIdStoreysAll, L"VELA_IDD_DIPLAY_SETTING_LIST_STORIES_ALLSEL"},
                     {kIdTypesAll, L"VELA_IDD_DIPLAY_SETTING_LIST_CLASSES_ALLSEL"}});
  m_storeysList->SetItems(m_storeys);
  m_typesList->SetItems(m_types);
  // Computed after captions and items are in place, so that the minimum size fits them.
  GetSizer()->SetSizeHints(this);
  return true;
}
