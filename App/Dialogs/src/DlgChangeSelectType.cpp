// The change-select-type dialog.
#include "App/DlgChangeSelectType.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>

#include "App/DlgCaptions.h"
#include "App/VelaAppAccess.h"
#include "App/VelaDialogAccess.h"
#include "App/VelaException.h"
#include "App/VelaIfcAccess.h"
#include "Lib3d/Base/Assert.h"
#include "LibMfc/WxText.h"
#include "LibStepcode/AttrType.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/WriteCheck.h"

// Lets the user choose which member type a select attribute of one instance holds, and gives the
// attribute a first value of that type. The logic class finds the attribute by instance id and
// name and reads its possible types once; the dialog shows them in a choice, whose position is the
// index passed to CanCreate, Create and Select. For an instance type the value is a newly made or
// a picked instance, for the simple types a neutral default. The dialog closes with OK when Create
// or Select returns true.
DlgChangeSelectTypeLogic::DlgChangeSelectTypeLogic(int id, const CString& attrName)
    : m_id(id), m_helper(GetSTPHelper()), m_attrName(attrName) {
  m_instance = m_helper ? m_helper->FindInstanceById(id) : nullptr;
  m_select = m_instance ? dynamic_cast<STPIF::AttrSelect*>(m_instance->GetAttr(attrName)) : nullptr;
  GE3D_ASSERT_IMPL(m_select != nullptr, L"m_select", L"");
  m_types = m_select->CanBe();
}

// One text per type, in the order of m_types and with none left out: the choice position is used
// unchanged as an index into m_types.
std::vector<CString> DlgChangeSelectTypeLogic::GetEntries() const {
  std::vector<CString> entries;
  for (const STPIF::SelectMember& type : m_types) {
    CString entry;
    entry.Format(L"%s (%s)", type.first.GetString(), STPIF::GetTypeStr(type.second).GetString());
    entries.push_back(entry);
  }
  return entries;
}

const STPIF::SelectMember& DlgChangeSelectTypeLogic::Type(int index) const {
  // An empty choice reports wxNOT_FOUND, which is -1, so the lower bound matters as much as the
  // upper one.
  GE3D_ASSERT_IMPL(index >= 0 && static_cast<std::size_t>(index) < m_types.size(), L"index", L"");
  return m_types[static_cast<std::size_t>(index)];
}

// Unlike Type, this takes any index and answers false outside the range, since OnTypeChanged also
// calls it when nothing is selected.
bool DlgChangeSelectTypeLogic::CanCreate(int index) const {
  return index >= 0 && static_cast<std::size_t>(index) < m_types.size() &&
         m_types[static_cast<std::size_t>(index)].second == STPIF::ATTRTYPE_INST;
}

bool DlgChangeSelectTypeLogic::Create(int index) {
  const STPIF::SelectMember& type = Type(index);
  if (type.second != STPIF::ATTRTYPE_INST) return false;
  std::vector<STPIF::Instance*> insts;
  try {
    // The chosen type is the one entry in the list of types, so exactly one instance is expected
    // back. Cancelling there prints its message and returns false, which leaves this dialog open.
    insts = AddInstancesWithDialog({type.first}, false);
  } catch (const VelaExceptionCanceled& cancel) {
    PrintMessage(cancel.GetMessage());
    return false;
  }
  GE3D_ASSERT_IMPL(insts.size() == 1, L"insts.size()==1", L"");
  // The check comes before the assignment, so a reference it refuses by throwing never reaches the
  // attribute.
  STPIF::CheckWrite(*m_select, STPIF::ProposedWrite::Reference(insts.front()));
  m_select->SetValueAsInst(insts.front());
  return true;
}

bool DlgChangeSelectTypeLogic::Select(int index) {
  const auto& [name, kind] = Type(index);
  switch (kind) {
    case STPIF::ATTRTYPE_INST: {
      int id = -1;
      try {
        id = SelectInstanceIdWithExplorer({name});
      } catch (const VelaExceptionCanceled& cancel) {
        PrintMessage(cancel.GetMessage());
        return true;
      }
      // A negative id means no instance was picked; false keeps the dialog open for another try.
      if (id < 0) return false;
      // The schema's check decides, as for every reference written from a grid (a pick of an instance deleted
      // meanwhile is refused).
      STPIF::Instance* picked = m_helper->FindInstanceById(id);
      STPIF::CheckWrite(*m_select, STPIF::ProposedWrite::Reference(picked));
      m_select->SetValueAsInst(picked);
      return true;
    }
    // The simple types need no further input. The member's name goes along with the value, because
    // several members of a select can share one kind and the name tells them apart.
    case STPIF::ATTRTYPE_ENUM:
      m_select->SetValueAsEnum(name, CString());
      return true;
    case STPIF::ATTRTYPE_REAL:
      m_select->SetValueAsReal(name, 0.0);
      return true;
    case STPIF::ATTRTYPE_STR:
      m_select->SetValueAsStr(name, CString());
      return true;
    case STPIF::ATTRTYPE_BOOL:
      // .F. is the STEP file notation for false.
      m_select->SetValue(name, L".F.");
      return true;
    case STPIF::ATTRTYPE_BINARY:
      m_select->SetValueAsBinary(name, {});
      return true;
    case STPIF::ATTRTYPE_LOGICAL:
      m_select->SetValueAsLogical(name, GE3D::LOGICAL_UNKNOWN);
      return true;
    case STPIF::ATTRTYPE_INT:
      m_select->SetValue(name, L"0");
      return true;
    case STPIF::ATTRTYPE_AGGR:
      throw VelaException(L"Not implemented[ATTRTYPE_AGGR] in DlgChangeSelectType::OnBnClickedOk()");
    default:
      GE3D_ASSERT_IMPL(false, L"FALSE", L"");
      return false;
  }
}

DlgChangeSelectType::DlgChangeSelectType(int id, const CString& attrName) : DlgVelaA(kId), m_logic(id, attrName) {}

void DlgChangeSelectType::BuildControls() {
  // Only the width is converted from dialog units; -1 leaves the height to the control.
  m_typeList = new wxChoice(this, kIdTypes, wxDefaultPosition, wxSize(ConvertDialogToPixels(wxSize(180, 0)).x, -1));
  m_typeList->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnTypeChanged(); });
  m_create = new wxButton(this, kIdCreate, "Create(&C)");
  auto* select = new wxButton(this, kIdSelect, "Select(&S)");
  auto* cancel = new wxButton(this, wxID_CANCEL, "Cancel");
  m_create->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCreate(); });
  select->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSelect(); });
  select->SetDefault();
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  buttons->Add(m_create, 0, wxRIGHT, 6);
  buttons->Add(select, 0, wxRIGHT, 6);
  buttons->Add(cancel, 0);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(m_typeList, 0, wxEXPAND | wxALL, 10);
  sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
  SetSizerAndFit(sizer);
}

bool DlgChangeSelectType::OnInitDialog() {
  DlgVelaA::OnInitDialog();
  SetDialogCaptions(this, L"IDD_CHANGE_SELECT_TYPE",
                    {{kIdCreate, L"IDD_CHANGE_SELECT_TYPE_CREATE"}, {kIdSelect, L"IDD_CHANGE_SELECT_TYPE_SELECT"}});
  for (const CString& entry : m_logic.GetEntries()) m_typeList->Append(MFC::ToWx(entry));
  if (!m_typeList->IsEmpty()) m_typeList->SetSelection(0);
  // SetSelection sends no wxEVT_CHOICE, so the state of the Create button has to be set here by
  // hand.
  OnTypeChanged();
  return true;
}

void DlgChangeSelectType::OnTypeChanged() { m_create->Enable(m_logic.CanCreate(m_typeList->GetSelection())); }

void DlgChangeSelectType::OnCreate() {
  RunEndingOnError([this] {
    if (m_logic.Create(m_typeList->GetSelection())) EndDialog(wxID_OK);
  });
}

void DlgChangeSelectType::OnSelect() {
  RunEndingOnError([this] {
    if (m_logic.Select(m_typeList->GetSelection())) EndDialog(wxID_OK);
  });
}
