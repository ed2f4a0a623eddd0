// The plan and elevation view dialog: layout, start, the planes' "On", the interlocked choosers and OK.
#include "App/DlgAddPlan.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "App/DlgCaptions.h"

// Lays out three plane groups and carries their values between the controls and m_logic. The index
// 0, 1 or 2 means upper clipping, work and lower clipping plane in the edits, the spins, the
// choosers and the id arrays alike. BuildControls must have run before OnInitDialog, which loads
// the remembered inputs into m_logic and copies them to the controls. On OK the way is reversed:
// ReadControls fills m_logic, and its Ok decides whether the dialog ends.
DlgAddPlan::DlgAddPlan(int kind, DlgAddPlanIF* callback) : DlgVelaA(kId), m_logic(kind, callback) {
  for (std::size_t i = 0; i < m_edits.size(); ++i) {
    m_edits[i] = std::make_unique<CT::AutoEdit>();
    m_spins[i] = std::make_unique<CT::AutoSpin>(m_edits[i].get());
  }
}

DlgAddPlan::~DlgAddPlan() = default;

void DlgAddPlan::BuildControls() {
  const int chooserWidth = ConvertDialogToPixels(wxSize(150, 0)).x;
  const int numberWidth = ConvertDialogToPixels(wxSize(50, 0)).x;
  auto* content = new wxBoxSizer(wxVERTICAL);
  // One plane: its group, "On" (clipping planes only), the instance chooser and the offset.
  struct PlaneIds {
    int group, label, offsetLabel;
    const char* caption;
  };
  // The row order is the shared plane index, so moving a row would pair a group with another
  // plane's offset and chooser.
  const PlaneIds planes[3] = {
      {543, 540, 541, "Clipping Plane Upper"}, {544, 571, 574, "Work Plane"}, {545, 555, 557, "Clipping Plane Lower"}};
  for (int p = 0; p < 3; ++p) {
    auto* box = new wxStaticBoxSizer(new wxStaticBox(this, planes[p].group, planes[p].caption), wxVERTICAL);
    wxWindow* parent = box->GetStaticBox();
    if (p != 1) {
      // A reference to the member pointer, so that the assignment below fills m_upperOn or
      // m_lowerOn, which EnablePlanes reads.
      wxCheckBox*& on = p == 0 ? m_upperOn : m_lowerOn;
      on = new wxCheckBox(parent, p == 0 ? kIdUpperOn : kIdLowerOn, "On");
      on->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { RunEndingOnError([this] { EnablePlanes(); }); });
      box->Add(on, 0, wxALL, 4);
    }
    auto* row = new wxFlexGridSizer(2, wxSize(8, 4));
    row->AddGrowableCol(1);
    row->Add(new wxStaticText(parent, planes[p].label, "IfcBuildingStorey"), 0, wxALIGN_CENTER_VERTICAL);
    auto* chooser = new wxChoice(parent, kIdChooser[p], wxDefaultPosition, wxSize(chooserWidth, -1));
    row->Add(chooser, 1, wxEXPAND);
    row->Add(new wxStaticText(parent, planes[p].offsetLabel, "Offset"), 0, wxALIGN_CENTER_VERTICAL);
    wxSizer* field = MakeSpinField(parent, kIdEdit[p], kIdSpin[p], numberWidth, *m_edits[p], *m_spins[p], kOffsetUnit);
    row->Add(field);
    box->Add(row, 0, wxEXPAND | wxALL, 4);
    content->Add(box, 0, wxEXPAND | wxBOTTOM, 6);
    m_logic.m_choosers[p].Attach(chooser);
    // The plane index is captured by value because the loop variable is gone when the event
    // arrives. The check box is copied first, since ChooserChanged looks only at the logic's flag.
    chooser->Bind(wxEVT_CHOICE, [this, p](wxCommandEvent&) {
      RunEndingOnError([this, p] {
        m_logic.m_interlock = m_interlock->GetValue();
        m_logic.ChooserChanged(p);
      });
    });
  }
  m_interlock = new wxCheckBox(this, kIdInterlock, "Interlocking IfcBuildingStorey comboboxes");
  content->Add(m_interlock, 0, wxBOTTOM, 6);
  m_negate = new wxCheckBox(this, kIdNegate, "Negate Direction");
  content->Add(m_negate, 0, wxBOTTOM, 6);
  AddProjectionChoice(this, content, 547, kIdOrthographic, kIdPerspective, m_orthographic, m_perspective);

  SetContentWithOkCancel(
      content, 1, [this] { OnOK(); }, kIdCancel);
}

bool DlgAddPlan::OnInitDialog() {
  DlgVelaA::OnInitDialog();
  SetDialogCaptions(this, m_logic.GetDlgName(), m_logic.GetCaptionTable());
  m_logic.ReadRemembered();
  // A plan has no direction to negate. Hiding the box comes before Layout and Fit, so that no gap
  // is left for it.
  m_negate->Show(m_logic.GetKind() == DlgAddPlanLogic::kElevation);
  for (int p = 0; p < 3; ++p) {
    InitSpin(*m_spins[p], m_logic.m_offsets[p], DlgAddPlanLogic::kOffsetMin, DlgAddPlanLogic::kOffsetMax,
             DlgAddPlanLogic::kOffsetDigits, DlgAddPlanLogic::kOffsetStep);
    m_logic.m_choosers[p].SetEntityType(m_logic.GetEntityType(), 0);
  }
  m_upperOn->SetValue(m_logic.m_upperOn);
  m_lowerOn->SetValue(m_logic.m_lowerOn);
  m_interlock->SetValue(m_logic.m_interlock);
  m_negate->SetValue(m_logic.m_negate);
  (m_logic.m_viewType == 0 ? m_orthographic : m_perspective)->SetValue(true);
  // SetValue sends no check box event, so the enabled state has to be brought in line by hand.
  EnablePlanes();
  Layout();
  Fit();
  return true;
}

// The work plane, index 1, has no "On" and stays enabled. Disabling a field keeps its content, so
// ReadControls still takes the offset of a plane that is off.
void DlgAddPlan::EnablePlanes() {
  for (int p : {0, 2}) {
    const bool on = (p == 0 ? m_upperOn : m_lowerOn)->GetValue();
    for (int id : {kIdChooser[p], kIdEdit[p], kIdSpin[p]}) FindWindow(id)->Enable(on);
  }
}

void DlgAddPlan::ReadControls() {
  m_logic.m_upperOn = m_upperOn->GetValue();
  m_logic.m_lowerOn = m_lowerOn->GetValue();
  m_logic.m_interlock = m_interlock->GetValue();
  // For a plan the hidden box is not read, and m_negate stays false as ReadRemembered left it.
  if (m_logic.GetKind() == DlgAddPlanLogic::kElevation) m_logic.m_negate = m_negate->GetValue();
  m_logic.m_viewType = m_orthographic->GetValue() ? 0 : 1;
  for (int p = 0; p < 3; ++p) m_logic.m_offsets[p] = m_edits[p]->GetValue();
}

void DlgAddPlan::OnOK() {
  RunEndingOnError([this] {
    ReadControls();
    // A false result means the message was already shown, and the dialog stays open with its
    // inputs.
    if (m_logic.Ok()) EndDialog(wxID_OK);
  });
}
