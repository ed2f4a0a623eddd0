// The section view dialog: layout, start, the planes' "On" and OK.
#include "App/DlgAddSection.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "App/DlgCaptions.h"
#include "App/VelaIfcAccess.h"
#include "LibMfc/WxText.h"

namespace {

// Shows a section's name, two clipping offsets and a work plane given as a matrix of three rows
// and four columns, and passes them to m_logic. The edits and spins lie in one flat array: 0 is
// the front offset, 1 the back offset, and from 2 on the matrix follows row by row. BuildControls,
// OnInitDialog and ReadControls all rely on that order. The controls must exist before
// OnInitDialog fills them from the remembered inputs, and OnOK reads them back before it lets the
// logic execute.
const DlgCaptionTable kCaptions = {{595, L"IDD_ADDSECTION_STATIC_NAME"},
                                   {602, L"IDD_ADDSECTION_GROUP_FRONT"},
                                   {599, L"IDD_ADDSECTION_GROUP_WP"},
                                   {601, L"IDD_ADDSECTION_GROUP_BACK"},
                                   {591, L"IDD_ADDSECTION_CANCEL"},
                                   {590, L"IDD_ADDSECTION_NEGATE"},
                                   {589, L"IDD_ADDSECTION_GROUP_VIEWTYPE"},
                                   {588, L"IDD_ADDSECTION_GROUP_VIEWTYPE_ORTHO"},
                                   {587, L"IDD_ADDSECTION_GROUP_VIEWTYPE_PARSE"},
                                   {603, L"IDD_ADDSECTION_CLIPPLANE_FRONT"},
                                   {598, L"IDD_ADDSECTION_CLIPPLANE_BACK"},
                                   {596, L"IDD_ADDSECTION_STATIC_OFFSET_FRONT"},
                                   {597, L"IDD_ADDSECTION_STATIC_OFFSET_BACK"}};

}  // namespace

DlgAddSection::DlgAddSection(DlgAddSectionIF* callback) : DlgVelaA(kId), m_logic(callback) {
  // Each spin is built on the raw pointer of the edit with the same index, so the two have to be
  // replaced together. The indices in use run from 0 to 13, the last being 2 + 2 * 4 + 3.
  for (std::size_t i = 0; i < m_edits.size(); ++i) {
    m_edits[i] = std::make_unique<CT::AutoEdit>();
    m_spins[i] = std::make_unique<CT::AutoSpin>(m_edits[i].get());
  }
}

DlgAddSection::~DlgAddSection() = default;

// The groups are added from top to bottom as front plane, work plane and back plane, although the
// two offsets are neighbours in the array. The widths are given in dialog units, so they follow
// the dialog's font.
void DlgAddSection::BuildControls() {
  const int numberWidth = ConvertDialogToPixels(wxSize(44, 0)).x;
  // An edit with its up-down, paired with the spin of the index.
  auto spinField = [&](wxWindow* parent, std::size_t index, int editId, int spinId, const wchar_t* unit = nullptr) {
    return MakeSpinField(parent, editId, spinId, numberWidth, *m_edits[index], *m_spins[index], unit);
  };
  auto* content = new wxBoxSizer(wxVERTICAL);

  auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
  nameRow->Add(new wxStaticText(this, 595, "Name"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
  m_nameEdit = new wxTextCtrl(this, kIdName, wxString());
  nameRow->Add(m_nameEdit, 1, wxEXPAND);
  content->Add(nameRow, 0, wxEXPAND | wxBOTTOM, 6);

  // A clipping plane: its "On" and its offset.
  auto plane = [&](int groupId, const char* caption, int onId, wxCheckBox*& on, int labelId, std::size_t index,
                   int editId, int spinId) {
    auto* box = new wxStaticBoxSizer(new wxStaticBox(this, groupId, caption), wxHORIZONTAL);
    // The parameter is a reference to the member pointer, so this sets m_frontOn or m_backOn.
    // EnableOffsets reads both and therefore needs both calls of this lambda to be done.
    on = new wxCheckBox(box->GetStaticBox(), onId, "On");
    box->Add(on, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    box->Add(new wxStaticText(box->GetStaticBox(), labelId, "Offset"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    box->Add(spinField(box->GetStaticBox(), index, editId, spinId, kOffsetUnit), 0, wxALL, 4);
    // Only the dialog is captured: the lambda's parameters and locals no longer exist when the box
    // is clicked.
    on->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { RunEndingOnError([this] { EnableOffsets(); }); });
    content->Add(box, 0, wxEXPAND | wxBOTTOM, 6);
  };
  plane(602, "Front Clipping Plane ", kIdFrontOn, m_frontOn, 596, 0, kIdFrontEdit, kIdFrontSpin);

  auto* workPlane = new wxStaticBoxSizer(new wxStaticBox(this, 599, "Work Plane"), wxVERTICAL);
  wxWindow* wpParent = workPlane->GetStaticBox();
  // Five columns: the row's label, the three axes and the origin. The empty cell added first keeps
  // the column titles above their fields.
  auto* grid = new wxFlexGridSizer(5, wxSize(6, 4));
  grid->Add(0, 0);
  // The axis titles have no row in kCaptions. The origin's title has a named id because
  // OnInitDialog finds it again to add the length unit.
  const int columnLabels[4] = {565, 569, 579, kIdOriginLabel};
  const char* columnTexts[4] = {"Axis X", "Axis Y", "Axis Z(Eye)", "Origin"};
  for (int c = 0; c < 4; ++c) grid->Add(new wxStaticText(wpParent, columnLabels[c], columnTexts[c]), 0, wxALIGN_CENTER);
  const int rowLabels[3] = {550, 552, 554};
  const char* rowTexts[3] = {"X:", "Y:", "Z:"};
  for (int r = 0; r < 3; ++r) {
    grid->Add(new wxStaticText(wpParent, rowLabels[r], rowTexts[r]), 0, wxALIGN_CENTER_VERTICAL);
    // Row 1, column 3, the origin's y, gets index 2 + 1 * 4 + 3 = 9. ReadControls repeats this
    // formula, so both have to change together.
    for (int c = 0; c < 4; ++c) grid->Add(spinField(wpParent, 2 + r * 4 + c, kIdMatrixEdit[r][c], kIdMatrixSpin[r][c]));
  }
  workPlane->Add(grid, 0, wxALL, 4);
  content->Add(workPlane, 0, wxEXPAND | wxBOTTOM, 6);
  // The x axis is shown, not entered: it follows from y and z.
  for (int r = 0; r < 3; ++r) {
    // The fields are found by id, so this has to follow the loop that creates them.
    FindWindow(kIdMatrixEdit[r][0])->Disable();
    FindWindow(kIdMatrixSpin[r][0])->Disable();
  }

  plane(601, "Back Clipping Plane", kIdBackOn, m_backOn, 597, 1, kIdBackEdit, kIdBackSpin);

  m_negate = new wxCheckBox(this, kIdNegate, "Negate Direction");
  content->Add(m_negate, 0, wxBOTTOM, 6);
  AddProjectionChoice(this, content, 589, kIdOrthographic, kIdPerspective, m_orthographic, m_perspective);

  SetContentWithOkCancel(
      content, 1, [this] { OnOK(); }, kIdCancel);
}

bool DlgAddSection::OnInitDialog() {
  DlgVelaA::OnInitDialog();
  SetDialogCaptions(this, L"IDD_ADDSECTION", kCaptions);
  // The origin is a length in the model's unit; the offsets say their millimetres beside their fields.
  FindWindow(kIdOriginLabel)->SetLabel(MFC::ToWx(L"Origin (" + GetCurrentLengthUnit().name + L")"));
  // The spins and check boxes below take their start values from the logic, so the settings are
  // read before them.
  m_logic.ReadRemembered();
  using L = DlgAddSectionLogic;
  InitSpin(GetFrontSpin(), m_logic.m_frontOffset, L::kOffsetMin, L::kOffsetMax, L::kOffsetDigits, L::kOffsetStep);
  InitSpin(GetBackSpin(), m_logic.m_backOffset, L::kOffsetMin, L::kOffsetMax, L::kOffsetDigits, L::kOffsetStep);
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) {
      // The first three columns are parts of direction vectors and the fourth is a length, hence
      // the two sets of range, digits and step.
      if (c < 3) {
        InitSpin(GetMatrixSpin(r, c), m_logic.m_matrix[r][c], L::kAxisMin, L::kAxisMax, L::kAxisDigits, L::kAxisStep);
      } else {
        InitSpin(GetMatrixSpin(r, c), m_logic.m_matrix[r][c], L::kOriginMin, L::kOriginMax, L::kOriginDigits,
                 L::kOriginStep);
      }
    }
  }
  // ChangeValue sets the text without sending a text event, as SetValue would.
  m_nameEdit->ChangeValue(MFC::ToWx(m_logic.m_name));
  m_frontOn->SetValue(m_logic.m_frontOn);
  m_backOn->SetValue(m_logic.m_backOn);
  m_negate->SetValue(m_logic.m_negate);
  (m_logic.m_viewType == 0 ? m_orthographic : m_perspective)->SetValue(true);
  // Setting the check boxes from code sends no event, so the offsets are enabled or disabled here
  // for the first time.
  EnableOffsets();
  // The sizes are worked out last, since the captions and the origin's title with its unit may
  // have changed the widths.
  Layout();
  Fit();
  return true;
}

// The edit and its spin are switched together. The number in a disabled edit is kept and still
// read on OK, so it is remembered for the next time.
void DlgAddSection::EnableOffsets() {
  for (int id : {kIdFrontEdit, kIdFrontSpin}) FindWindow(id)->Enable(m_frontOn->GetValue());
  for (int id : {kIdBackEdit, kIdBackSpin}) FindWindow(id)->Enable(m_backOn->GetValue());
}

// Copies every input without checking it; the blank name is turned away later in the logic's Ok.
// The view type is 0 for orthographic and 1 for perspective.
void DlgAddSection::ReadControls() {
  m_logic.m_name = MFC::FromWx(m_nameEdit->GetValue());
  m_logic.m_frontOn = m_frontOn->GetValue();
  m_logic.m_backOn = m_backOn->GetValue();
  m_logic.m_negate = m_negate->GetValue();
  m_logic.m_viewType = m_orthographic->GetValue() ? 0 : 1;
  m_logic.m_frontOffset = m_edits[0]->GetValue();
  m_logic.m_backOffset = m_edits[1]->GetValue();
  for (int r = 0; r < 3; ++r) {
    // The disabled x column is read as well: MakeSectionFrame falls back on it when y and z are
    // parallel.
    for (int c = 0; c < 4; ++c) m_logic.m_matrix[r][c] = m_edits[2 + r * 4 + c]->GetValue();
  }
}

// The controls are read before Ok, which works on the logic's fields alone. When Ok returns false
// the dialog stays open for a correction.
void DlgAddSection::OnOK() {
  RunEndingOnError([this] {
    ReadControls();
    if (m_logic.Ok()) EndDialog(wxID_OK);
  });
}
