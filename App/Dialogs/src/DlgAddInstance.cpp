// The add-instance dialog: layout, start, keys and OK.
#include "App/DlgAddInstance.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include "App/DlgCaptions.h"
#include "LibCtrl/DigitsFilter.h"
#include "LibMfc/WxText.h"

// Asks for an entity type and, where wanted, a count, and passes both to m_logic, which checks
// them and adds the instances. BuildControls ties m_edit and m_spin to the count's controls;
// OnInitDialog sets their range and fills the chooser with the names that m_logic.Start has
// gathered. The OK button and Enter both lead to OnOK, which closes the dialog only when the logic
// accepts the input.
DlgAddInstance::DlgAddInstance(STPIF::STPHelper* helper, std::vector<CString> baseTypes, bool showCount)
    : DlgVelaA(kId), m_logic(helper, std::move(baseTypes), showCount) {}

DlgAddInstance::~DlgAddInstance() = default;

void DlgAddInstance::BuildControls() {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  m_chooser = new wxComboBox(this, kIdChooser, wxString(), wxDefaultPosition,
                             wxSize(ConvertDialogToPixels(wxSize(130, 0)).x, -1), 0, nullptr,
                             wxCB_DROPDOWN | wxCB_SORT | wxTE_PROCESS_ENTER);
  m_countEdit = new wxTextCtrl(this, kIdCount, wxString(), wxDefaultPosition,
                               wxSize(ConvertDialogToPixels(wxSize(36, 0)).x, -1), wxTE_RIGHT | wxTE_PROCESS_ENTER);
  auto* spin = new wxSpinButton(this, kIdSpin, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
  m_spinButton = spin;
  row->Add(m_chooser, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  row->Add(m_countEdit, 0, wxALIGN_CENTER_VERTICAL);
  row->Add(spin, 0, wxALIGN_CENTER_VERTICAL);
  CT::AllowDigitsOnly(m_countEdit);
  m_edit.Attach(m_countEdit);
  m_spin.Attach(spin);

  SetContentWithOkCancel(row, 0, [this] { OnOK(); })->SetDefault();

  // Escape ends the dialog as Cancel does (the base's escape id). Enter presses OK only from the dialog's own
  // fields, while the dialog is shown and modal: nothing typed elsewhere ever adds instances.
  for (wxWindow* field : {static_cast<wxWindow*>(m_chooser), static_cast<wxWindow*>(m_countEdit)}) {
    field->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent& event) {
      if (IsModal() && (event.GetEventObject() == m_chooser || event.GetEventObject() == m_countEdit)) OnOK();
    });
  }
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { EndDialog(wxID_CANCEL); });
}

bool DlgAddInstance::OnInitDialog() {
  DlgVelaA::OnInitDialog();
  SetDialogCaptions(this, L"IDD_ADDINSTANCE", {});
  // The count starts at 1 and goes in whole steps, with no decimals.
  m_spin.m_fValue = 1.0;
  m_spin.m_fMin = DlgAddInstanceLogic::kCountMin;
  m_spin.m_fMax = DlgAddInstanceLogic::kCountMax;
  m_spin.m_iDigit = 0;
  m_spin.m_fIncr = 1.0;
  m_spin.Init();
  if (!m_logic.ShowsCount()) {
    // The controls are hidden but stay alive, because OnOK still reads m_edit. The logic ignores
    // that value when no count is shown and makes one instance.
    m_countEdit->Hide();
    m_spinButton->Hide();
  }
  m_logic.Start();
  // Freezing stops the box from repainting for each name added; every Freeze needs its Thaw.
  m_chooser->Freeze();
  for (const CString& name : m_logic.GetNames()) m_chooser->Append(MFC::ToWx(name));
  m_chooser->Thaw();
  if (m_chooser->GetCount() > 0) m_chooser->SetSelection(0);
  Layout();
  return true;
}

void DlgAddInstance::OnOK() {
  RunEndingOnError([this] {
    // The text is read and not the row number: the box sorts its rows itself and also takes typed
    // names, so a row need not match an index of GetNames.
    const CString text = MFC::FromWx(m_chooser->GetValue());
    if (m_logic.Ok(text, m_edit.GetValue())) EndDialog(wxID_OK);
  });
}
