// The entity-type chooser.
#include "App/DlgSelectType.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/sizer.h>

#include "App/DlgAddInstanceLogic.h"
#include "App/DlgCaptions.h"
#include "App/VelaAppAccess.h"
#include "App/VelaAppContextIF.h"
#include "LibMfc/WxText.h"
#include "LibPlatform/Prompt.h"

// Lets the user pick or type the name of an entity type and accepts it only when it is among the
// offered ones. The logic part holds the names and the check without touching a window; the dialog
// fills its combo box from it and hands the text back on OK. Start has to run before Ok, because
// it loads the names that Ok checks against, and OnInitDialog sees to that.
DlgSelectTypeLogic::DlgSelectTypeLogic(STPIF::STPHelper* helper, std::vector<CString> baseTypes)
    : m_helper(helper), m_baseTypes(std::move(baseTypes)) {}

void DlgSelectTypeLogic::Start() { m_names = GetOfferedEntityNames(m_helper, m_baseTypes); }

bool DlgSelectTypeLogic::Ok(const CString& text) {
  // The text is kept as typed, not in the list's spelling, and is stored before the check, so the
  // result counts only once Ok has returned true.
  m_result = text;
  if (IsOfferedEntityName(m_names, text)) return true;
  VelaMessageBox(GetVelaMsg(L"MSG_THERE_IS_NO_TYPE"), MB_OK);
  return false;
}

DlgSelectType::DlgSelectType(STPIF::STPHelper* helper, std::vector<CString> baseTypes)
    : DlgVelaA(kId), m_logic(helper, std::move(baseTypes)) {}

void DlgSelectType::BuildControls() {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  m_chooser = new wxComboBox(this, kIdChooser, wxString(), wxDefaultPosition,
                             wxSize(ConvertDialogToPixels(wxSize(200, 0)).x, -1), 0, nullptr, wxCB_DROPDOWN);
  row->Add(m_chooser, 1, wxALIGN_CENTER_VERTICAL);
  SetContentWithOkCancel(row, 0, [this] { OnOK(); })->SetDefault();
}

bool DlgSelectType::OnInitDialog() {
  DlgVelaA::OnInitDialog();
  SetDialogCaptions(this, L"IDD_SELECT_TYPE", {});
  m_logic.Start();
  for (const CString& name : m_logic.GetNames()) m_chooser->Append(MFC::ToWx(name));
  if (!m_chooser->IsListEmpty()) m_chooser->SetSelection(0);
  return true;
}

void DlgSelectType::OnOK() {
  RunEndingOnError([this] {
    // A refused name leaves the dialog open for another try.
    if (m_logic.Ok(MFC::FromWx(m_chooser->GetValue()))) EndDialog(wxID_OK);
  });
}
