// The grid dialog: layout, start, the building's storeys and OK.
#include "App/DlgAddGrid.h"

#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "App/CtIfcCCheckListBox.h"
#include "App/DlgCaptions.h"
#include "LibMfc/WxText.h"

// Shows the inputs of a new grid and hands them to m_logic, which holds the values and does the
// work. OnInitDialog first lets the logic read the remembered values and list the buildings, then
// copies them into the controls. OnOK goes the other way: ReadControls stores the controls in the
// logic, and the dialog closes only when m_logic.Ok answers true. In m_edits and m_spins index 0
// is the X origin, 1 the Y origin and 2 the angle.
DlgAddGrid::DlgAddGrid(DlgAddGridIF* callback, int buildingId) : DlgVelaA(kId), m_logic(callback, buildingId) {
  for (std::size_t i = 0; i < m_edits.size(); ++i) {
    m_edits[i] = std::make_unique<CT::AutoEdit>();
    m_spins[i] = std::make_unique<CT::AutoSpin>(m_edits[i].get());
  }
}

DlgAddGrid::~DlgAddGrid() = default;

void DlgAddGrid::BuildControls() {
  const int fieldWidth = ConvertDialogToPixels(wxSize(190, 0)).x;
  const int numberWidth = ConvertDialogToPixels(wxSize(56, 0)).x;
  auto* grid = new wxFlexGridSizer(2, wxSize(8, 6));
  grid->AddGrowableCol(1);
  auto label = [&](int id, const char* text) {
    grid->Add(new wxStaticText(this, id, text), 0, wxALIGN_CENTER_VERTICAL);
  };

  label(529, "IfcBuilding");
  auto* chooser = new wxChoice(this, kIdBuilding, wxDefaultPosition, wxSize(fieldWidth, -1));
  grid->Add(chooser, 1, wxEXPAND);
  // The logic fills the chooser through this attachment, so it must be made before FillBuildings
  // runs in OnInitDialog.
  m_logic.m_buildings.Attach(chooser);
  chooser->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
    RunEndingOnError([this] {
      // The logic lists the storeys of the new building before ShowStoreys copies them. Ticks the
      // user changed for the former building are lost, since SetInstances checks every row.
      m_logic.BuildingChanged();
      ShowStoreys();
    });
  });
  grid->Add(new wxStaticText(this, 530, "IfcStorey"), 0, wxALIGN_TOP);
  m_storeyList = new CtIfcCCheckListBox(L"DlgAddGrid", this, kIdStoreys, wxDefaultPosition,
                                        wxSize(fieldWidth, ConvertDialogToPixels(wxSize(0, 56)).y));
  grid->Add(m_storeyList, 1, wxEXPAND);

  // These labels, textIds and TextMembers run in step: index 1 is caption 502, kIdXDirections and
  // m_xDirections. A field added or moved in one has to be changed in all three.
  const std::pair<int, const char*> labels[5] = {
      {506, "Name"}, {502, "X Direction"}, {523, "X Label"}, {503, "Y Direction"}, {525, "Y Label"}};
  const int textIds[5] = {kIdName, kIdXDirections, kIdXLabels, kIdYDirections, kIdYLabels};
  for (std::size_t i = 0; i < m_texts.size(); ++i) {
    label(labels[i].first, labels[i].second);
    m_texts[i] = new wxTextCtrl(this, textIds[i], wxString(), wxDefaultPosition, wxSize(fieldWidth, -1));
    grid->Add(m_texts[i], 1, wxEXPAND);
  }

  label(508, "Origin");
  auto* origin = new wxBoxSizer(wxHORIZONTAL);
  const std::pair<int, const char*> originLabels[2] = {{512, "X:"}, {520, "Y:"}};
  for (int i = 0; i < 2; ++i) {
    origin->Add(new wxStaticText(this, originLabels[i].first, originLabels[i].second), 0,
                wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    origin->Add(MakeSpinField(this, kIdEdit[i], kIdSpin[i], numberWidth, *m_edits[i], *m_spins[i]), 0, wxRIGHT, 12);
  }
  grid->Add(origin);
  label(505, "Angle");
  grid->Add(MakeSpinField(this, kIdEdit[2], kIdSpin[2], numberWidth, *m_edits[2], *m_spins[2]));

  SetContentWithOkCancel(grid, 1, [this] { OnOK(); });
}

bool DlgAddGrid::OnInitDialog() {
  DlgVelaA::OnInitDialog();
  SetDialogCaptionsWithLengthUnit(this, L"IDD_ADDGRID", DlgAddGridLogic::GetCaptionTable(),
                                  DlgAddGridLogic::kLengthCaptionIds);
  // Must come before InitSpin and the texts below, which take their start values from the logic's
  // members.
  m_logic.ReadRemembered();
  InitSpin(*m_spins[0], m_logic.m_orgX, DlgAddGridLogic::kOriginMin, DlgAddGridLogic::kOriginMax,
           DlgAddGridLogic::kDigits, DlgAddGridLogic::kStep);
  InitSpin(*m_spins[1], m_logic.m_orgY, DlgAddGridLogic::kOriginMin, DlgAddGridLogic::kOriginMax,
           DlgAddGridLogic::kDigits, DlgAddGridLogic::kStep);
  InitSpin(*m_spins[2], m_logic.m_angle, DlgAddGridLogic::kAngleMin, DlgAddGridLogic::kAngleMax,
           DlgAddGridLogic::kDigits, DlgAddGridLogic::kStep);
  // Also lists the storeys of the building, which ShowStoreys then puts on screen.
  m_logic.FillBuildings();
  ShowStoreys();
  const std::array<CString*, 5> texts = TextMembers();
  for (std::size_t i = 0; i < m_texts.size(); ++i) m_texts[i]->ChangeValue(MFC::ToWx(*texts[i]));
  Layout();
  Fit();
  return true;
}

// The pointers lead to the logic's own members, so OnInitDialog reads through them and
// ReadControls writes through them with the same index for the same field.
std::array<CString*, 5> DlgAddGrid::TextMembers() {
  return {&m_logic.m_name, &m_logic.m_xDirections, &m_logic.m_xLabels, &m_logic.m_yDirections, &m_logic.m_yLabels};
}

void DlgAddGrid::ShowStoreys() { m_storeyList->SetInstances(m_logic.m_storeys); }

void DlgAddGrid::ReadControls() {
  const std::array<CString*, 5> texts = TextMembers();
  for (std::size_t i = 0; i < m_texts.size(); ++i) *texts[i] = MFC::FromWx(m_texts[i]->GetValue());
  m_logic.m_orgX = m_edits[0]->GetValue();
  m_logic.m_orgY = m_edits[1]->GetValue();
  m_logic.m_angle = m_edits[2]->GetValue();
  // Storeys and ticks are both taken from the list, so that m_checked[i] belongs to m_storeys[i].
  // Three storeys with the middle one unticked give true, false, true.
  m_logic.m_storeys = m_storeyList->GetInstances();
  m_logic.m_checked.assign(m_logic.m_storeys.size(), false);
  for (unsigned row = 0; row < m_storeyList->GetCount(); ++row)
    if (row < m_logic.m_checked.size()) m_logic.m_checked[row] = m_storeyList->IsChecked(row);
}

void DlgAddGrid::OnOK() {
  RunEndingOnError([this] {
    ReadControls();
    if (m_logic.Ok()) EndDialog(wxID_OK);
  });
}
