// The collision-detection dialog.
#include "App/DlgCollisionDetection.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

#include "App/DlgCaptions.h"
#include "App/DlgSelectType.h"
#include "App/VelaIfcAccess.h"
#include "Lib3d/Util/RegHelper.h"
#include "LibMfc/WxText.h"

namespace {

// Keeps two lists of element type names, the two sides of a collision check, and lets the user add
// and delete entries. The logic class holds the lists, sorted and free of duplicates, and the
// dialog redraws a list box from them after a change. The lists are read from the stored settings
// when the dialog starts and written back when it is destroyed, so edits are remembered even after
// Cancel. The result lists, by contrast, are filled only by OK. These keys name the two stored
// lists, by group index.
constexpr const wchar_t* kKeys[2] = {L"m_list1", L"m_list2"};

// The order of a sorted list box: without regard to case, then by code unit.
bool ListOrder(const CString& l, const CString& r) {
  const int caseless = l.CompareNoCase(r);
  return caseless != 0 ? caseless < 0 : l.Compare(r) < 0;
}

}  // namespace

// Cuts the stored text at commas, trims the pieces and drops empty ones. "A, B," gives "A" and
// "B": the last comma leaves start at the text's length, where one more round finds an empty piece
// and ends the loop.
std::vector<CString> DlgCollisionDetectionLogic::Split(const CString& stored) {
  std::vector<CString> names;
  int start = 0;
  while (start <= stored.GetLength()) {
    int end = stored.Find(L',', start);
    if (end < 0) end = stored.GetLength();
    CString piece = stored.Mid(start, end - start);
    piece.Trim();
    if (!piece.IsEmpty()) names.push_back(piece);
    start = end + 1;
  }
  return names;
}

void DlgCollisionDetectionLogic::ReadRemembered() {
  for (int group = 0; group < 2; ++group) {
    m_groups[group].clear();
    // Going through Add rather than copying restores the order and drops duplicates, even if the
    // stored text has neither property.
    for (const CString& name : Split(UTIL::RegHelper::GetStr(kSection, kKeys[group], CString()))) Add(group, name);
  }
}

void DlgCollisionDetectionLogic::Remember() const {
  for (int group = 0; group < 2; ++group) {
    CString stored;
    // Each name is followed by a comma, the last one too; Split ignores the empty piece this
    // leaves. A name that contained a comma would come back as two.
    for (const CString& name : m_groups[group]) stored += name + L",";
    UTIL::RegHelper::SetStr(kSection, kKeys[group], stored);
  }
}

// Returns false and changes nothing when the name is already there in any letter case. Otherwise
// it inserts at the sorted place: "IfcSlab" goes between "IfcDoor" and "IfcWall".
bool DlgCollisionDetectionLogic::Add(int group, const CString& name) {
  std::vector<CString>& entries = m_groups[group];
  if (std::any_of(entries.begin(), entries.end(), [&](const CString& e) { return e.CompareNoCase(name) == 0; })) {
    return false;
  }
  entries.insert(std::upper_bound(entries.begin(), entries.end(), name, ListOrder), name);
  return true;
}

// The positions refer to the list as it was before the call, so the rest is copied in one pass
// instead of erasing one by one, which would shift later positions. Removing 1 and 3 from A, B, C,
// D leaves A, C.
void DlgCollisionDetectionLogic::Remove(int group, const std::vector<int>& positions) {
  std::vector<CString> kept;
  const std::vector<CString>& entries = m_groups[group];
  for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
    if (std::find(positions.begin(), positions.end(), i) == positions.end()) kept.push_back(entries[i]);
  }
  m_groups[group] = std::move(kept);
}

void DlgCollisionDetectionLogic::Ok() {
  m_result1 = m_groups[0];
  m_result2 = m_groups[1];
}

DlgCollisionDetection::DlgCollisionDetection() : DlgVelaA(kId) {}

DlgCollisionDetection::~DlgCollisionDetection() {
  // The groups are filled in OnInitDialog; writing them without that step would replace the stored
  // lists with empty ones.
  if (IsStarted()) m_logic.Remember();
}

void DlgCollisionDetection::BuildControls() {
  const wxSize listSize = ConvertDialogToPixels(wxSize(110, 90));
  auto* groups = new wxBoxSizer(wxHORIZONTAL);
  const int listIds[2] = {kIdList1, kIdList2};
  const int addIds[2] = {kIdAdd1, kIdAdd2};
  const int deleteIds[2] = {kIdDelete1, kIdDelete2};
  const int captionIds[2] = {kIdCaption1, kIdCaption2};
  for (int group = 0; group < 2; ++group) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(this, captionIds[group], wxString()), 0, wxBOTTOM, 4);
    // The box has no sort style, so its positions match those in the logic's group, which
    // DeleteFromGroup depends on.
    m_lists[group] =
        new wxListBox(this, listIds[group], wxDefaultPosition, listSize, 0, nullptr, wxLB_EXTENDED | wxLB_NEEDED_SB);
    column->Add(m_lists[group], 1, wxEXPAND | wxBOTTOM, 4);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* add = new wxButton(this, addIds[group], wxString());
    m_deletes[group] = new wxButton(this, deleteIds[group], wxString());
    buttons->Add(add, 0, wxRIGHT, 4);
    buttons->Add(m_deletes[group], 0);
    column->Add(buttons, 0, wxALIGN_RIGHT);
    add->Bind(wxEVT_BUTTON, [this, group](wxCommandEvent&) { RunEndingOnError([this, group] { AddToGroup(group); }); });
    m_deletes[group]->Bind(wxEVT_BUTTON, [this, group](wxCommandEvent&) { DeleteFromGroup(group); });
    m_lists[group]->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateButtons(); });
    m_lists[group]->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
      UpdateButtons();
      // Without Skip the list box would miss its own focus handling.
      event.Skip();
    });
    groups->Add(column, 1, wxEXPAND);
    if (group == 0) {
      groups->Add(new wxStaticText(this, kIdVs, L"VS"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 10);
    }
  }
  m_ok = SetContentWithOkCancel(groups, 1, [this] {
    m_logic.Ok();
    EndDialog(wxID_OK);
  });
}

bool DlgCollisionDetection::OnInitDialog() {
  DlgVelaA::OnInitDialog();
  SetDialogCaptions(this, L"IDD_COLLISION_DETECTION",
                    {{kIdCaption1, L"IDD_COLLISION_DETECTION_CAPTION1"},
                     {kIdCaption2, L"IDD_COLLISION_DETECTION_CAPTION2"},
                     {kIdAdd1, L"IDD_COLLISION_DETECTION_ADD1"},
                     {kIdAdd2, L"IDD_COLLISION_DETECTION_ADD2"},
                     {kIdDelete1, L"IDD_COLLISION_DETECTION_DEL1"},
                     {kIdDelete2, L"IDD_COLLISION_DETECTION_DEL2"}});
  m_logic.ReadRemembered();
  ShowGroup(0);
  ShowGroup(1);
  UpdateButtons();
  return true;
}

void DlgCollisionDetection::AddToGroup(int group) {
  DlgSelectType chooser(GetSTPHelper(), {L"IfcElement"});
  // The box is redrawn only if the name was really added; a duplicate leaves it, and its
  // selection, untouched.
  if (chooser.DoModal() == wxID_OK && m_logic.Add(group, chooser.GetResult())) ShowGroup(group);
  UpdateButtons();
}

void DlgCollisionDetection::DeleteFromGroup(int group) {
  wxArrayInt selections;
  m_lists[group]->GetSelections(selections);
  m_logic.Remove(group, std::vector<int>(selections.begin(), selections.end()));
  ShowGroup(group);
  // Redrawing the box cleared its selection, so the Delete button has to be brought up to date
  // afterwards.
  UpdateButtons();
}

void DlgCollisionDetection::ShowGroup(int group) {
  m_lists[group]->Clear();
  for (const CString& name : m_logic.GetGroup(group)) m_lists[group]->Append(MFC::ToWx(name));
}

void DlgCollisionDetection::UpdateButtons() {
  for (int group = 0; group < 2; ++group) {
    wxArrayInt selections;
    // GetSelections returns the number of selected entries; the array itself is not used here.
    m_deletes[group]->Enable(m_lists[group]->GetSelections(selections) > 0);
  }
  m_ok->Enable(m_logic.CanOk());
}
