// The site, building and storey dialogs: layout, start and OK.
#include "App/DlgAddSpatial.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "App/VelaIfcAccess.h"
#include "LibMfc/WxText.h"

// One dialog class serves site, building and storey: the kind held by the logic supplies the
// resource id, control ids and captions. The base class is initialized first, so the id is read
// before the logic is moved into its member. BuildControls creates and attaches the controls,
// OnInitDialog fills them from the remembered inputs, and OnOK passes name and number back to the
// logic.
DlgAddSpatialA::DlgAddSpatialA(DlgAddSpatialLogic logic)
    : DlgVelaA(logic.GetKind().resourceId), m_logic(std::move(logic)) {}

DlgAddSpatialA::~DlgAddSpatialA() = default;

void DlgAddSpatialA::BuildControls() {
  const DlgAddSpatialKind& kind = m_logic.GetKind();
  const int fieldWidth = ConvertDialogToPixels(wxSize(130, 0)).x;
  auto* grid = new wxFlexGridSizer(2, wxSize(8, 6));
  grid->AddGrowableCol(1);
  // The labels start empty and get their text from the caption table in OnInitDialog, so their
  // final width is not known here.
  auto label = [&](int id) { grid->Add(new wxStaticText(this, id, wxString()), 0, wxALIGN_CENTER_VERTICAL); };

  label(kind.idParentLabel);
  m_parentChooser = new wxChoice(this, kind.idParent, wxDefaultPosition, wxSize(fieldWidth, -1));
  grid->Add(m_parentChooser, 1, wxEXPAND);
  label(kind.idNameLabel);
  m_nameEdit = new wxTextCtrl(this, kind.idName, wxString(), wxDefaultPosition, wxSize(fieldWidth, -1));
  grid->Add(m_nameEdit, 1, wxEXPAND);
  // A site has no number. Its edit and spin are then never created or attached, so each later use
  // needs the same test.
  if (m_logic.HasNumber()) {
    label(kind.idNumberLabel);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_numberEdit = new wxTextCtrl(this, kind.idNumber, wxString(), wxDefaultPosition,
                                  wxSize(ConvertDialogToPixels(wxSize(60, 0)).x, -1), wxTE_RIGHT);
    auto* spin = new wxSpinButton(this, kind.idSpin, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    row->Add(m_numberEdit, 0, wxALIGN_CENTER_VERTICAL);
    row->Add(spin, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(row);
    // A level has decimals and may lie below 0: what can make a number of the spin is typed (its range and
    // decimals follow the model's unit).
    m_edit.Attach(m_numberEdit);
    m_edit.AcceptNumbersOnly();
    m_spin.Attach(spin);
  }
  m_logic.m_parents.Attach(m_parentChooser);

  SetContentWithOkCancel(grid, 1, [this] { OnOK(); });
}

// Needs m_number from ReadRemembered. The range and digits depend on the current model's length
// unit, and Init comes after all the fields are set.
void DlgAddSpatialA::SetSpin() {
  const DlgAddSpatialLogic::NumberSpin spin = DlgAddSpatialLogic::GetNumberSpin(GetCurrentLengthUnit());
  m_spin.m_fValue = m_logic.m_number;
  m_spin.m_fMin = spin.min;
  m_spin.m_fMax = spin.max;
  m_spin.m_iDigit = spin.digits;
  m_spin.m_fIncr = spin.step;
  m_spin.Init();
}

bool DlgAddSpatialA::OnInitDialog() {
  DlgVelaA::OnInitDialog();
  SetDialogCaptionsWithLengthUnit(this, m_logic.GetKind().dlgName, m_logic.GetCaptionTable(),
                                  m_logic.GetLengthCaptionIds());
  m_logic.ReadRemembered();
  // The storey sets its spin before the chooser, the building after it.
  const bool storey = m_logic.GetKind().resourceId == DlgAddSpatialLogic::kStorey.resourceId;
  // A building or a storey runs exactly one of the two SetSpin calls, a site neither.
  if (m_logic.HasNumber() && storey) SetSpin();
  m_logic.FillParents();
  if (m_logic.HasNumber() && !storey) SetSpin();
  m_nameEdit->ChangeValue(MFC::ToWx(m_logic.m_name));
  // Follows the captions, because the labels were empty when the grid was built.
  Layout();
  Fit();
  return true;
}

void DlgAddSpatialA::OnOK() {
  RunEndingOnError([this] {
    const CString name = MFC::FromWx(m_nameEdit->GetValue());
    // A site passes 0.0, which its execute function ignores.
    const double number = m_logic.HasNumber() ? m_edit.GetValue() : 0.0;
    // An exception leaving Ok skips EndDialog, so wxID_OK is returned only after the execute
    // function has succeeded.
    m_logic.Ok(name, number);
    EndDialog(wxID_OK);
  });
}
