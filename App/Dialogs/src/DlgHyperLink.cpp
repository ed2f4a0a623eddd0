// The hyperlink dialogs.
#include "App/DlgHyperLink.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <filesystem>

#include "App/DlgCaptions.h"
#include "App/VelaAppAccess.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaDialogAccess.h"
#include "App/VelaException.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaModelChange.h"
#include "Lib3d/Base/Assert.h"
#include "LibIFC/InstanceDeletion.h"
#include "LibMfc/OneLineEdit.h"
#include "LibMfc/WxText.h"
#include "LibPlatform/Desktop.h"
#include "LibPlatform/PlatformError.h"
#include "LibPlatform/Prompt.h"
#include "LibPlatform/TextConv.h"
#include "LibStepcode/AttrAggr.h"
#include "LibStepcode/AttrSelect.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/LibStepcodeCommon.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"

namespace {

// The first instance an attribute refers to, whatever its kind (reference, select, set); null for none.
STPIF::Instance* FirstReferenced(const STPIF::Instance* inst, const wchar_t* attr) {
  const std::vector<STPIF::Instance*> refs = STPIF::LibStepcodeCommon::GetAttrInstances(inst, attr);
  return refs.empty() ? nullptr : refs.front();
}

// A string attribute's text; empty when the instance lacks it or it is unset.
CString TextOf(const STPIF::Instance* inst, const wchar_t* attr) {
  return inst->HasAttr(attr) && !inst->IsNull(attr) ? inst->GetStr(attr) : CString();
}

// The one new instance of the type.
STPIF::Instance* NewInstance(const wchar_t* type) {
  const std::vector<STPIF::Instance*> made = AddInstancesOfType(type, 1);
  // The request was for one instance; this guards the front() that follows.
  GE3D_ASSERT_IMPL(made.size() == 1, L"made.size()==1", L"");
  return made.front();
}

// Points the attribute at the instance, whether it is a reference (IFC2X3) or a select (IFC4's
// RelatingPropertyDefinition).
void SetReference(STPIF::Instance* inst, const wchar_t* attr, STPIF::Instance* value) {
  // The cast fails for a plain reference, and also for an attribute that is not there, and both
  // take the other branch.
  if (auto* select = dynamic_cast<STPIF::AttrSelect*>(inst->GetAttr(attr))) {
    select->SetValueAsInst(value);
  } else {
    inst->SetInstance(attr, value);
  }
}

}  // namespace

// Holds the hyperlinks of one element while they are edited. Load reads them from the property set
// named kPsetName that a relationship ties to the element; Add and Delete change only the list in
// memory; Write puts the whole list back into the model as one change. The constructor only notes
// the id, so Load must run before anything else, as it also finds the element, the set and the
// relationship.
DlgHyperLinkLogic::DlgHyperLinkLogic(int id) : m_stp(GetSTPHelper()), m_id(id) {
  GE3D_ASSERT_IMPL(m_stp != nullptr, L"m_stp", L"");
}

// Takes the quoted string out of a typed value. For IFCTEXT('a''b') the bracket is at 7 and the
// scan starts at 9, steps over the doubled quote at 10 and stops at the closing one at 13. The 6
// characters from 8 on, both quotes included, go to the STEP decoder. Text without a bracket,
// without a quote right after it or without a closing quote gives an empty address.
CString DlgHyperLinkLogic::AddressOfValueText(const std::string& valueText) {
  const std::size_t open = valueText.find('(');
  if (open == std::string::npos || open + 1 >= valueText.size() || valueText[open + 1] != '\'') return CString();
  // The closing quote: a doubled one stands for an apostrophe of the text.
  std::size_t end = open + 2;
  while (end < valueText.size()) {
    if (valueText[end] == '\'') {
      if (end + 1 < valueText.size() && valueText[end + 1] == '\'') {
        // Both quotes are skipped at once, otherwise the second would be taken for the closing
        // one.
        end += 2;
        continue;
      }
      break;
    }
    ++end;
  }
  if (end >= valueText.size()) return CString();
  return STPIF::StepStringValueToCString(std::string_view(valueText).substr(open + 1, end - open));
}

void DlgHyperLinkLogic::Load() {
  // Everything from an earlier call is reset, so Load can be repeated and does not collect links
  // twice.
  m_links.clear();
  m_pset = m_rel = nullptr;
  m_element = m_stp->FindInstanceById(m_id);
  if (m_element) {
    for (STPIF::Instance* rel : m_stp->GetDataInstMgr()->FindInstances(L"IfcRelDefinesByProperties", true)) {
      STPIF::Instance* pset = FirstReferenced(rel, L"RelatingPropertyDefinition");
      // The name check comes first because it is cheap; the list of related objects is built only
      // for sets that match.
      if (!pset || TextOf(pset, L"Name") != kPsetName) continue;
      const std::vector<STPIF::Instance*> related = STPIF::LibStepcodeCommon::GetAttrInstances(rel, L"RelatedObjects");
      // The set may belong to other elements, so the relationship has to name this one.
      if (std::find(related.begin(), related.end(), m_element) == related.end()) continue;
      m_rel = rel;
      m_pset = pset;
      for (STPIF::Instance* property : STPIF::LibStepcodeCommon::GetAttrInstances(pset, L"HasProperties")) {
        if (!property || property->IsDeleted()) continue;
        HyperLink link{TextOf(property, L"Name"), CString(), TextOf(property, L"Description")};
        if (auto* value = dynamic_cast<STPIF::AttrSelect*>(property->GetAttr(L"NominalValue"))) {
          // A link without a value is still listed, with an empty address.
          if (!value->IsNull()) link.address = AddressOfValueText(value->GetValueText());
        }
        m_links.push_back(link);
      }
    }
  }
  SortAndSelectLast();
}

// Restores the order after every change to the list and selects the last entry. Three links give
// selection 2 and an empty list gives -1, which means none. Names compare by case, and equal names
// keep their order. After Add the selected link is the last by name, which need not be the new
// one.
void DlgHyperLinkLogic::SortAndSelectLast() {
  std::stable_sort(m_links.begin(), m_links.end(),
                   [](const HyperLink& a, const HyperLink& b) { return a.name.Compare(b.name.GetString()) < 0; });
  m_selection = static_cast<int>(m_links.size()) - 1;
}

// The pointer leads into m_links and is valid only until the list changes; null means nothing is
// selected.
const HyperLink* DlgHyperLinkLogic::GetSelected() const {
  if (m_selection < 0 || static_cast<std::size_t>(m_selection) >= m_links.size()) return nullptr;
  return &m_links[static_cast<std::size_t>(m_selection)];
}

void DlgHyperLinkLogic::Add(const HyperLink& link) {
  m_links.push_back(link);
  SortAndSelectLast();
}

void DlgHyperLinkLogic::Delete() {
  // Also covers an index out of range, so the erase below always has a valid position.
  if (!GetSelected()) return;
  m_links.erase(m_links.begin() + m_selection);
  SortAndSelectLast();
}

// Address and description are the texts now in the edits and belong to the selected link; the
// other links are written as the list holds them. With the element gone it throws, naming the
// instance as in "#42", before anything is changed.
void DlgHyperLinkLogic::Write(const CString& address, const CString& description) {
  if (!m_element) {
    CString name;
    name.Format(L"#%d", m_id);
    throw VelaNotFound(name.GetString());
  }
  if (GetSelected()) {
    HyperLink& selected = m_links[static_cast<std::size_t>(m_selection)];
    selected.address = address;
    selected.description = description;
  }
  // Links change no shape: nothing is meshed again.
  ChangeModel({{}, [this] { return WriteLinks(); }}, [](const std::vector<STPIF::Instance*>&) {});
  // Reached only if the change did not throw, so it marks a model that was really altered.
  m_written = true;
}

// Runs inside ChangeModel. It empties the property set, fills it with a new value for each link,
// removes old values that are no longer needed and, for a first link, ties the set to the element.
std::vector<STPIF::Instance*> DlgHyperLinkLogic::WriteLinks() {
  STPIF::Instance* pset = m_pset ? m_pset : NewInstance(L"IfcPropertySet");
  pset->SetStr(L"Name", kPsetName);
  STPIF::AttrAggr* properties = pset->GetAttrAggr(L"HasProperties");
  // Copied before the set is emptied, since afterwards nothing here would know which values it
  // held.
  const std::vector<STPIF::Instance*> old = properties->GetValuesAsInst();
  properties->GetAggrImp()->DeleteAll(true);
  for (const HyperLink& link : m_links) {
    STPIF::Instance* value = NewInstance(L"IfcPropertySingleValue");
    value->SetStr(L"Name", link.name);
    value->SetStr(L"Description", link.description);
    // NominalValue is a select, so the text is stored together with its type, IfcText, the form
    // AddressOfValueText reads back.
    auto* nominal = dynamic_cast<STPIF::AttrSelect*>(value->GetAttr(L"NominalValue"));
    GE3D_ASSERT_IMPL(nominal != nullptr, L"nominal", L"");
    nominal->SetValueAsStr(L"IfcText", link.address);
    properties->AddValueAsInst(value);
  }
  // The old values that nothing else uses (no other set, no other instance) go with the write: a single value
  // shared with another set stays.
  std::vector<STPIF::Instance*> unused;
  for (STPIF::Instance* value : old) {
    // A value listed twice in the set is taken once, so that the single erase below removes it
    // completely if it is in use.
    if (value && !value->IsDeleted() && std::find(unused.begin(), unused.end(), value) == unused.end())
      unused.push_back(value);
  }
  // Asked only now that the set has let go of its old values; earlier, the set itself would have
  // counted as a user of each.
  for (const LIBIFC::InstanceInUse& used : LIBIFC::FindInstancesInUse(*m_stp, unused))
    unused.erase(std::find(unused.begin(), unused.end(), used.instance));
  if (!unused.empty()) LIBIFC::DeleteInstances(m_stp, unused);
  STPIF::Instance* rel = m_rel;
  // Load sets the relationship and the set together, so a missing relationship means that the set
  // above is new as well.
  if (!rel) {
    rel = NewInstance(L"IfcRelDefinesByProperties");
    SetReference(rel, L"RelatingPropertyDefinition", pset);
    rel->GetAttrAggr(L"RelatedObjects")->AddValueAsInst(m_element);
  }
  // Kept only once every write went through: a write that throws is taken back, the set and relationship too.
  m_pset = pset;
  m_rel = rel;
  return {pset};
}

// Asks first, then opens the address stored in the link, not text typed since. A missing file and
// a refusal by the desktop both end up in the one message box at the end.
void DlgHyperLinkLogic::Open() {
  const HyperLink* link = GetSelected();
  if (!link) return;
  CString question;
  question.Format(GetVelaMsg(L"MSG_HYPERLINK_OPEN?").GetString(), link->address.GetString());
  if (VelaMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  CString error;
  const std::string path = PLATFORM::WideToUtf8(link->address.View());
  std::error_code code;
  // Only an address starting with a slash is treated as a local file and looked up; web addresses
  // go straight to the desktop. The error code overload is used so that an unreadable path counts
  // as missing instead of throwing.
  if (!path.empty() && path.front() == '/' && !std::filesystem::exists(path, code)) {
    error = GetVelaMsg(L"MSG_HYPERLINK_FILE_NOT_FOUND");
  } else {
    try {
      PLATFORM::OpenWithDesktop(link->address);
    } catch (const PLATFORM::PlatformError& refused) {
      error = refused.Message();
    }
  }
  if (!error.IsEmpty()) VelaMessageBox(error, MB_OK | MB_ICONERROR);
}

DlgHyperLink::DlgHyperLink(int id) : DlgVelaA(kId), m_logic(id) {}

void DlgHyperLink::BuildControls() {
  const int editWidth = ConvertDialogToPixels(wxSize(200, 0)).x;
  m_list = new wxListBox(this, kIdList, wxDefaultPosition, ConvertDialogToPixels(wxSize(90, 80)), 0, nullptr,
                         wxLB_SINGLE | wxLB_NEEDED_SB);
  m_address = new wxTextCtrl(this, kIdAddress, wxString(), wxDefaultPosition, wxSize(editWidth, -1));
  m_description = new wxTextCtrl(this, kIdDescription, wxString(), wxDefaultPosition,
                                 wxSize(editWidth, ConvertDialogToPixels(wxSize(0, 40)).y), wxTE_MULTILINE);
  m_open = new wxButton(this, kIdOpen, "Open");
  auto* add = new wxButton(this, kIdAdd, "Add");
  auto* remove = new wxButton(this, kIdDelete, "Delete");
  m_ok = new wxButton(this, kIdOk, "OK");
  auto* cancel = new wxButton(this, wxID_CANCEL, "Cancel");

  auto* fields = new wxBoxSizer(wxVERTICAL);
  fields->Add(new wxStaticText(this, kIdAddressCap, "Adress"), 0, wxBOTTOM, 2);
  fields->Add(m_address, 0, wxEXPAND | wxBOTTOM, 8);
  fields->Add(new wxStaticText(this, kIdDescriptionCap, "Description"), 0, wxBOTTOM, 2);
  fields->Add(m_description, 1, wxEXPAND);
  auto* content = new wxBoxSizer(wxHORIZONTAL);
  content->Add(m_list, 0, wxEXPAND | wxRIGHT, 10);
  content->Add(fields, 1, wxEXPAND);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  for (wxButton* button : {m_open, add, remove}) buttons->Add(button, 0, wxRIGHT, 6);
  buttons->AddStretchSpacer();
  buttons->Add(m_ok, 0, wxRIGHT, 6);
  buttons->Add(cancel, 0);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(content, 1, wxEXPAND | wxALL, 10);
  sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
  SetSizerAndFit(sizer);

  m_list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnListSelectionChanged(); });
  m_list->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { OnOpen(); });
  m_open->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOpen(); });
  add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdd(); });
  remove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); });
  m_ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); });
  // A change typed into either edit is a change to write.
  for (wxTextCtrl* edit : {m_address, m_description})
    edit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { m_ok->Enable(); });
  // The event is not skipped, so the default handling does not close the dialog and OnCloseBox can
  // still keep it open.
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCloseBox(); });
}

bool DlgHyperLink::OnInitDialog() {
  DlgVelaA::OnInitDialog();
  SetDialogCaptions(this, L"IDD_HYPERLINK",
                    {{kIdAddressCap, L"IDD_HYPERLINK_ADDRESS_CAP"},
                     {kIdDescriptionCap, L"IDD_HYPERLINK_DESCRIPTION_CAP"},
                     {kIdOpen, L"IDD_HYPERLINK_OPEN"},
                     {kIdAdd, L"IDD_HYPERLINK_ADD"},
                     {kIdDelete, L"IDD_HYPERLINK_DELETE"},
                     {kIdOk, L"IDD_HYPERLINK_OK"}});
  m_logic.Load();
  Refresh();
  // Must follow Refresh, which enables OK through ShowLink when a link is selected; a list just
  // loaded holds nothing to write yet.
  m_ok->Disable();
  return true;
}

// Rebuilds the list box from the logic. The box is not sorted, so its positions are those of the
// links and the selection can be passed across unchanged.
void DlgHyperLink::Refresh() {
  m_list->Clear();
  for (const HyperLink& link : m_logic.GetLinks()) m_list->Append(MFC::ToWx(link.name));
  if (m_logic.GetSelection() >= 0) m_list->SetSelection(m_logic.GetSelection());
  // Selecting from code sends no event, so the edits are filled by a direct call.
  ShowLink();
}

void DlgHyperLink::ShowLink() {
  const HyperLink* link = m_logic.GetSelected();
  // ChangeValue: showing a link is no change to write.
  MFC::ShowInOneLineEdit(*m_address, link ? link->address : CString());
  m_description->ChangeValue(link ? MFC::ToWx(link->description) : wxString());
  m_open->Enable(link != nullptr);
  m_ok->Enable(link != nullptr);
}

// Reads the address edit back along with the stored address it was filled from. This must be the
// same link ShowLink displayed, so the logic's selection may not move between the two without a
// ShowLink.
CString DlgHyperLink::ShownAddress() const {
  const HyperLink* link = m_logic.GetSelected();
  return MFC::ReadOneLineEdit(*m_address, link ? link->address : CString());
}

void DlgHyperLink::OnListSelectionChanged() {
  // The logic has to know the new selection before ShowLink, which asks it for the link.
  m_logic.SetSelection(m_list->GetSelection());
  ShowLink();
}

void DlgHyperLink::OnOpen() {
  RunEndingOnError([this] { m_logic.Open(); });
}

void DlgHyperLink::OnAdd() {
  RunEndingOnError([this] {
    DlgHyperLinkAdd add;
    // Cancelling the inner dialog leaves the list as it was.
    if (add.DoModal() != wxID_OK) return;
    m_logic.Add(add.GetLink());
    // The new link may have changed the order of the others, so the whole box is rebuilt.
    Refresh();
  });
}

void DlgHyperLink::OnDelete() {
  RunEndingOnError([this] {
    m_logic.Delete();
    Refresh();
  });
}

void DlgHyperLink::OnOk() {
  RunEndingOnError([this] {
    m_logic.Write(ShownAddress(), MFC::FromWx(m_description->GetValue()));
    // OnCloseBox takes an enabled OK button as a sign of unwritten changes, so it is switched off
    // once the write has succeeded. If Write throws, it stays on.
    m_ok->Disable();
    EndDialog(wxID_OK);
  });
}

// Cancel returns to the dialog, Yes writes and closes, No closes without writing. The result is
// wxID_CANCEL even after a Yes, so it does not tell whether the model was changed; the logic's
// m_written does.
void DlgHyperLink::OnCloseBox() {
  RunEndingOnError([this] {
    if (m_ok->IsEnabled()) {
      const int answer = VelaMessageBox(GetVelaMsg(L"MSG_APPLY?"), MB_YESNOCANCEL | MB_ICONQUESTION);
      if (answer == IDCANCEL) return;
      if (answer == IDYES) {
        m_logic.Write(ShownAddress(), MFC::FromWx(m_description->GetValue()));
        m_ok->Disable();
      }
    }
    EndDialog(wxID_CANCEL);
  });
}

DlgHyperLinkAdd::DlgHyperLinkAdd() : DlgVelaA(kId) {}

void DlgHyperLinkAdd::BuildControls() {
  const int editWidth = ConvertDialogToPixels(wxSize(200, 0)).x;
  auto* grid = new wxFlexGridSizer(2, 6, 8);
  grid->AddGrowableCol(1);
  // Adds one row and hands its edit back through the reference, so that OK can read it later.
  auto addRow = [&](int captionId, const char* caption, int editId, wxTextCtrl*& edit) {
    grid->Add(new wxStaticText(this, captionId, caption), 0, wxALIGN_CENTER_VERTICAL);
    edit = new wxTextCtrl(this, editId, wxString(), wxDefaultPosition, wxSize(editWidth, -1));
    grid->Add(edit, 1, wxEXPAND);
  };
  addRow(kIdNameCap, "Name", kIdName, m_name);
  addRow(kIdAddressCap, "Adress", kIdAddress, m_address);
  addRow(kIdDescriptionCap, "Description", kIdDescription, m_description);
  // The link is put together only on OK, and no field is checked, so an empty name or address is
  // accepted. The call returns the OK button, which is made the default here.
  SetContentWithOkCancel(grid, 1, [this] {
    m_link = {MFC::FromWx(m_name->GetValue()), MFC::FromWx(m_address->GetValue()),
              MFC::FromWx(m_description->GetValue())};
    EndDialog(wxID_OK);
  })->SetDefault();
}

bool DlgHyperLinkAdd::OnInitDialog() {
  DlgVelaA::OnInitDialog();
  SetDialogCaptions(this, L"IDD_HYPERLINK_ADD",
                    {{kIdNameCap, L"IDD_HYPERLINK_ADD_NAME_CAP"},
                     {kIdAddressCap, L"IDD_HYPERLINK_ADD_ADDRESS_CAP"},
                     {kIdDescriptionCap, L"IDD_HYPERLINK_ADD_DESCRIPTION_CAP"}});
  return true;
}
