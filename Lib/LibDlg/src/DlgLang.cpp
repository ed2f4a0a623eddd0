// The language dialog.
#include "LibDlg/DlgLang.h"

#include <wx/button.h>
#include <wx/choice.h>

#include "DlgCaptions.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/GlobalSysValContainer.h"
#include "LibGlobal/SysValInt.h"
#include "LibMfc/WxText.h"

namespace DLG {

namespace {

// Lets the user pick the value of the system variable "Language" from a choice list. The start
// fills the list from the variable's items and selects the present value; OK writes the selected
// index back and has the changed variables stored, while Cancel, bound in the base, leaves the
// variable alone. The outer class owns the window and forwards the modal run to it.
GLOBAL::SysValFlg* Language() { return GLOBAL::_GetSysVal<GLOBAL::SysValFlg>(L"Language"); }

}  // namespace

DlgLangImp::DlgLangImp() : DlgCommon(kId, true) {}

void DlgLangImp::BuildControls() {
  SetClientSize(ConvertDialogToPixels(wxSize(179, 48)));
  const wxRect list = DialogUnitsRect(7, 7, 165, 12);
  m_list = new wxChoice(this, kIdList, list.GetPosition(), wxSize(list.width, -1));
  const wxRect ok = DialogUnitsRect(69, 27, 50, 14);
  const wxRect cancel = DialogUnitsRect(122, 27, 50, 14);
  auto* okButton = new wxButton(this, wxID_OK, "OK", ok.GetPosition(), ok.GetSize());
  okButton->SetDefault();
  new wxButton(this, wxID_CANCEL, "Cancel", cancel.GetPosition(), cancel.GetSize());
  // An exception from OnOK is caught here, ends the dialog as cancelled and is thrown again by
  // DoModal.
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { RunEndingOnError([this] { OnOK(); }); }, wxID_OK);
}

bool DlgLangImp::OnInitDialog() {
  DlgCommon::OnInitDialog();
  // Comes after the base's start, which may set the product name as title and would otherwise
  // overwrite this one.
  SetCommonCaptions(this, L"DlgLang");
  m_list->Clear();
  for (const auto& [value, caption] : Language()->GetItems()) m_list->Append(MFC::ToWx(caption));
  m_list->SetSelection(Language()->GetValue());
  return true;
}

void DlgLangImp::OnOK() {
  // The languages' values are 0, 1, ... in list order, so the index is the value; the variable refuses any other.
  const int index = m_list->GetSelection();
  if (index != wxNOT_FOUND) Language()->SetValue(index);
  GLOBAL::StoreChangedSysVals();
  EndDialog(wxID_OK);
}

DlgLang::DlgLang() : m_imp(std::make_unique<DlgLangImp>()) {}

DlgLang::~DlgLang() = default;

int DlgLang::DoModal() { return m_imp->DoModal(); }

}  // namespace DLG
