// The properties pane's window: the drop-down list of the sets, the toolbar, the property grid with its
// description box and Apply, in a panel docked in the main frame.
#include "LibMfc/DocPaneProperties.h"

#include <wx/aui/framemanager.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/panel.h>
#include <wx/propgrid/manager.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <map>
#include <set>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Pset/PropertySet.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/GlobalGuiDef.h"
#include "LibMfc/CatchAtEventBoundary.h"
#include "LibMfc/DocPanePropertiesIF.h"
#include "LibMfc/MFCMainFrameMDI.h"
#include "LibMfc/MfcPropertyGridProperty.h"
#include "LibMfc/PropertyGridItems.h"
#include "LibMfc/WxFont.h"
#include "LibMfc/WxText.h"
#include "PaneInfo.h"

namespace MFC {

namespace {

// The pane's size until the frame lays it out, in which its controls are first laid out.
const wxSize kFirstPaneSize(260, 320);

wxWindow* MakePanel(MFCMainFrameMDI* frame) {
  auto* panel = new wxPanel(frame, DocPaneProperties::kIdPane, wxDefaultPosition, kFirstPaneSize);
  panel->SetSizer(new wxBoxSizer(wxVERTICAL));
  return panel;
}

// The caption of Apply in the current language ("Apply" when the definitions are not there).
wxString ApplyCaption() { return PropertiesWndCaption(L"Apply", "Apply"); }

// The toolbar's pictures, drawn here in the text colour: rows with plus boxes (expand all) and "AZ" over a
// downward arrow (alphabetical order).
wxBitmap DrawToolPicture(bool alphabetic) {
  constexpr int kSize = 16;
  wxBitmap bitmap(kSize, kSize);
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    const wxColour ink = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT);
    dc.SetPen(wxPen(ink));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    if (alphabetic) {
      wxFont font(wxFontInfo(6).Family(wxFONTFAMILY_SWISS).Bold());
      dc.SetFont(font);
      dc.SetTextForeground(ink);
      dc.DrawText("A", 1, 0);
      dc.DrawText("Z", 1, 8);
      dc.DrawLine(12, 2, 12, 14);
      dc.DrawLine(9, 11, 12, 14);
      dc.DrawLine(15, 11, 12, 14);
    } else {
      for (int row = 0; row < 2; ++row) {
        const int top = 1 + row * 8;
        dc.DrawRectangle(1, top, 7, 7);
        dc.DrawLine(3, top + 3, 6, top + 3);
        dc.DrawLine(4, top + 1, 4, top + 6);
        dc.DrawLine(10, top + 3, 15, top + 3);
      }
    }
  }
  return bitmap;
}

// The rows of the alphabetical list: the value properties of the set and of the sets nested in it, at any depth;
// a nested set without rows to show (null or empty) is a row of its own.
void CollectFlatProperties(PSET::PropertySet* set, std::vector<PSET::Property*>& flat) {
  for (PSET::Property* child : set->GetProperties()) {
    if (!child) continue;
    auto* nested = dynamic_cast<PSET::PropertySet*>(child);
    const bool hasRows = nested && !nested->IsNull() &&
                         std::any_of(nested->GetProperties().begin(), nested->GetProperties().end(),
                                     [](const PSET::Property* p) { return p != nullptr; });
    if (hasRows) {
      CollectFlatProperties(nested, flat);
    } else {
      flat.push_back(child);
    }
  }
}

// True when the property lies in the set, at any depth.
bool IsWithin(const PSET::Property* property, const PSET::PropertySet* set) {
  for (const PSET::PropertySet* at = property ? property->GetParent() : nullptr; at; at = at->GetParent()) {
    if (at == set) return true;
  }
  return false;
}

// A value row carrying the modified mark (the grid marks the groups above a changed row too; a set's group has
// no value to apply).
bool IsModifiedRow(wxPGProperty* row) {
  return row->HasFlag(wxPG_PROP_MODIFIED) && !dynamic_cast<CMFCPropertyGridGroupProperty*>(row);
}

// Makes the rows of the groups that hold a property of the states, so that each such property has its row.
void MakeRowsFor(wxPGProperty* item, const std::map<PSET::Property*, RowState>& states) {
  auto* group = dynamic_cast<CMFCPropertyGridGroupProperty*>(item);
  if (!group || !group->GetSet()) return;
  const bool holdsOne = std::any_of(states.begin(), states.end(),
                                    [&](const auto& entry) { return IsWithin(entry.first, group->GetSet()); });
  if (!holdsOne) return;
  group->CreateSubItems();
  for (unsigned i = 0; i < item->GetChildCount(); ++i) MakeRowsFor(item->Item(i), states);
}

void CollectExpanded(wxPGProperty* item, std::set<void*>& keys) {
  if (PSET::Property* prop = GetPsetProperty(item)) keys.insert(prop->GetData());
  for (unsigned i = 0; i < item->GetChildCount(); ++i) {
    wxPGProperty* child = item->Item(i);
    if (child->GetChildCount() > 0 && child->IsExpanded()) CollectExpanded(child, keys);
  }
}

void ExpandKnown(wxPGProperty* item, const std::set<void*>& keys) {
  auto* group = dynamic_cast<CMFCPropertyGridGroupProperty*>(item);
  PSET::Property* prop = GetPsetProperty(item);
  if (!group || !prop || !keys.count(prop->GetData())) return;
  group->CreateSubItems();
  if (wxPropertyGrid* grid = item->GetGrid()) grid->Expand(item);
  for (unsigned i = 0; i < item->GetChildCount(); ++i) ExpandKnown(item->Item(i), keys);
}

}  // namespace

DocPaneProperties::Imp::Imp(DocPanePropertiesIF* owner, MFCMainFrameMDI* frame, wxWindow* panel, const CString& caption)
    : m_IF(owner), m_frame(frame), m_panel(panel), m_caption(caption) {
  const wxFont guiFont = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  m_combobox = new wxChoice(panel, kIdCombo);
  m_combobox->SetFont(guiFont);
  m_toolbar =
      new wxToolBar(panel, kIdToolBar, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER);
  m_toolbar->AddTool(kIdExpandAll, "Expand all", DrawToolPicture(false), "Expand all");
  m_toolbar->AddTool(kIdAlphabetic, "Alphabetical", DrawToolPicture(true), "Alphabetical", wxITEM_CHECK);
  m_toolbar->Realize();
  m_manager = new wxPropertyGridManager();
  CreateWithDescriptionBox(m_manager, panel, kIdGrid, wxRect(wxPoint(0, 0), kFirstPaneSize),
                           wxPG_DESCRIPTION | wxPG_BOLD_MODIFIED | wxPG_SPLITTER_AUTO_CENTER);
  m_manager->AddPage();
  m_apply = new wxButton(panel, kIdApply, ApplyCaption());
  m_apply->SetFont(guiFont);

  wxSizer* sizer = panel->GetSizer();
  sizer->Add(m_combobox, 0, wxEXPAND);
  sizer->Add(m_toolbar, 0, wxEXPAND);
  sizer->Add(m_manager, 1, wxEXPAND);
  sizer->Add(m_apply, 0, wxEXPAND);
  BindEvents();
  SetFontFromSysVal();
  panel->Layout();
}

DocPaneProperties::Imp::~Imp() {
  m_panel->Unbind(wxEVT_SET_FOCUS, &Imp::OnPanelFocus, this);  // the panel outlives this logic
  // The grid's rows point at the sets: the windows go first.
  for (wxWindow* child : {static_cast<wxWindow*>(m_manager), static_cast<wxWindow*>(m_combobox),
                          static_cast<wxWindow*>(m_toolbar), static_cast<wxWindow*>(m_apply)})
    child->Destroy();
  DeleteSets();
}

wxPropertyGrid* DocPaneProperties::Imp::GetGrid() const { return m_manager->GetGrid(); }

wxPGProperty* DocPaneProperties::Imp::GetTopRow() const {
  wxPGProperty* root = GetGrid()->GetRoot();
  return root && root->GetChildCount() > 0 ? root->Item(0) : nullptr;
}

void DocPaneProperties::Imp::BindEvents() {
  m_combobox->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
    CatchAtEventBoundary(m_frame, [&] {
      const int selection = m_combobox->GetSelection();
      if (selection != wxNOT_FOUND) SetPropListBox(static_cast<unsigned>(selection));
    });
  });
  m_toolbar->Bind(wxEVT_TOOL, [this](wxCommandEvent& event) {
    CatchAtEventBoundary(m_frame, [&] {
      if (event.GetId() == kIdExpandAll) ExpandAll();
      if (event.GetId() == kIdAlphabetic) ToggleAlphabetic();
    });
  });
  m_apply->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CatchAtEventBoundary(m_frame, [&] { Apply(); }); });
  m_apply->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) {
    CatchAtEventBoundary(m_frame, [&] {
      if (GetTopRow()) event.Enable(HasModifiedRows());
    });
  });
  // The grid's own events reach the manager that holds it; its window events stay with the grid.
  m_manager->Bind(wxEVT_PG_CHANGED, [this](wxPropertyGridEvent& event) {
    CatchAtEventBoundary(m_frame, [&] {
      wxPGProperty* item = event.GetProperty();
      if (!item || !m_IF) return;
      if (!m_IF->DocPanePropertiesIF_OnPropertyChanged(item)) ResetOriginalValue(item);
    });
  });
  m_manager->Bind(wxEVT_PG_SELECTED, [this](wxPropertyGridEvent& event) {
    event.Skip();
    CatchAtEventBoundary(m_frame, [&] {
      if (event.GetProperty()) Describe(event.GetProperty());
    });
  });
  m_manager->Bind(wxEVT_PG_ITEM_EXPANDED, [this](wxPropertyGridEvent& event) {
    event.Skip();
    CatchAtEventBoundary(m_frame, [&] {
      auto* group = dynamic_cast<CMFCPropertyGridGroupProperty*>(event.GetProperty());
      if (!group) return;
      group->CreateSubItems();
    });
  });
  GetGrid()->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& event) {
    bool shown = false;
    CatchAtEventBoundary(m_frame, [&] {
      const wxPoint point = event.GetPosition() == wxDefaultPosition ? wxGetMousePosition() : event.GetPosition();
      // The menu is the clicked row's: a right click selects it first. A row of the alphabetical list stands
      // outside its groups, where the owner finds what it belongs to: the owner is asked without a row.
      wxPGProperty* row = event.GetPosition() == wxDefaultPosition ? GetGrid()->GetSelection()
                                                                   : SelectRowAtScreenPoint(GetGrid(), point);
      wxPGProperty* selected = m_bAlphabetic ? nullptr : row;
      shown = m_IF && m_IF->DocPanePropertiesIF_OnContextMenu(GetGrid(), point, selected);
    });
    if (!shown) event.Skip();
  });
  // A click on a row gives the grid the keyboard focus, as a click on a list does: the keys pressed next (Delete)
  // act on the clicked row, not in the window that had the focus before. The grid takes the focus by itself only for
  // a row's value editor, which keeps it.
  const auto focusOnClick = [this](wxMouseEvent& event) {
    event.Skip();
    wxPropertyGrid* grid = GetGrid();
    for (wxWindow* focus = wxWindow::FindFocus(); focus; focus = focus->GetParent()) {
      if (focus == grid) return;
    }
    grid->SetFocus();
  };
  GetGrid()->Bind(wxEVT_LEFT_DOWN, focusOnClick);
  GetGrid()->Bind(wxEVT_RIGHT_DOWN, focusOnClick);
  m_panel->Bind(wxEVT_SET_FOCUS, &Imp::OnPanelFocus, this);
  // The description box: three lines, the row's name and two of its description; the rows get the rest. Set once
  // the manager has its height in the pane (before, it is kept to the manager's first small size); the user's
  // later moves of the splitter stay.
  m_manager->Bind(wxEVT_SIZE, &Imp::OnFirstManagerSize, this);
}

void DocPaneProperties::Imp::OnFirstManagerSize(wxSizeEvent& event) {
  event.Skip();
  const int box = m_manager->GetCharHeight() * 3;
  if (event.GetSize().y < box * 3) return;
  m_manager->Unbind(wxEVT_SIZE, &Imp::OnFirstManagerSize, this);
  m_manager->CallAfter([manager = m_manager, box] { manager->SetDescBoxHeight(box); });
}

void DocPaneProperties::Imp::Describe(wxPGProperty* item) {
  if (!item) {
    m_manager->SetDescription(wxEmptyString, wxEmptyString);
    return;
  }
  if (!m_IF) return;
  const wxString description = ToWx(m_IF->DocPanePropertiesIF_GetDescription(item));
  item->SetHelpString(description);
  m_manager->SetDescription(item->GetLabel(), description);
}

void DocPaneProperties::Imp::OnPanelFocus(wxFocusEvent&) {
  if (m_manager) GetGrid()->SetFocus();
}

void DocPaneProperties::Imp::DeleteSets() {
  for (PSET::PropertySet* set : m_psets) delete set;
  m_psets.clear();
}

void DocPaneProperties::Imp::SetPropertySets(std::vector<PSET::PropertySet*> sets) {
  m_manager->GetGrid()->Clear();
  DeleteSets();
  m_psets = std::move(sets);
  RefillComboBox();
  m_panel->Layout();
}

void DocPaneProperties::Imp::RefillComboBox() {
  GetGrid()->Clear();
  Describe(nullptr);
  m_combobox->Clear();
  for (PSET::PropertySet* set : m_psets) m_combobox->Append(ToWx(set->GetName()));
  unsigned selected = 0;
  for (unsigned i = 0; i < m_psets.size(); ++i) {
    if (m_psets[i]->GetName() == m_strSelected) selected = i;  // the last of equal names
  }
  if (!m_psets.empty()) {
    m_combobox->SetSelection(static_cast<int>(selected));
    SetPropListBox(selected);
  }
  GetGrid()->Refresh();
}

void DocPaneProperties::Imp::SetPropListBox(unsigned index) {
  GE3D_ASSERT(index < (unsigned)m_combobox->GetCount());
  m_strSelected = m_psets[index]->GetName();
  ShowRows(m_psets[index], {});
}

void DocPaneProperties::Imp::ShowRows(PSET::PropertySet* set, const std::map<PSET::Property*, RowState>& states) {
  wxPropertyGrid* grid = GetGrid();
  grid->Clear();
  Describe(nullptr);  // the box described a row of the rows just removed
  grid->Freeze();
  if (m_bAlphabetic) {
    // One list sorted by name (ignoring case; equal names in the order of the sets), without the groups.
    std::vector<PSET::Property*> flat;
    CollectFlatProperties(set, flat);
    std::stable_sort(flat.begin(), flat.end(), [](const PSET::Property* a, const PSET::Property* b) {
      return a->GetName().CompareNoCase(b->GetName()) < 0;
    });
    for (PSET::Property* property : flat) grid->Append(MfcPropertyGridProperty().CreatePsetPropSub(property));
  } else {
    wxPGProperty* group = MfcPropertyGridProperty().CreatePsetProp(set);
    grid->Append(group);
    grid->CollapseAll();
    MakeRowsFor(group, states);
    grid->Expand(group);
  }
  for (wxPGProperty* row : AllRows()) {
    const auto state = states.find(GetPsetProperty(row));
    if (state != states.end()) SetRowState(row, state->second);
  }
  grid->Thaw();
  grid->Refresh();
}

std::vector<wxPGProperty*> DocPaneProperties::Imp::AllRows() const {
  std::vector<wxPGProperty*> rows;
  wxPGProperty* root = GetGrid()->GetRoot();
  for (unsigned i = 0; root && i < root->GetChildCount(); ++i) {
    rows.push_back(root->Item(i));
    for (wxPGProperty* row : CollectSubItems(root->Item(i))) rows.push_back(row);
  }
  return rows;
}

std::map<PSET::Property*, RowState> DocPaneProperties::Imp::RowStates() const {
  std::map<PSET::Property*, RowState> states;
  for (wxPGProperty* row : AllRows()) {
    PSET::Property* property = GetPsetProperty(row);
    if (property && row->GetChildCount() == 0 && !dynamic_cast<CMFCPropertyGridGroupProperty*>(row))
      states[property] = GetRowState(row);
  }
  return states;
}

void DocPaneProperties::Imp::ShownSetAgain() {
  const int selection = m_combobox->GetSelection();
  if (selection == wxNOT_FOUND || static_cast<unsigned>(selection) >= m_psets.size()) return;
  const std::map<PSET::Property*, RowState> states = RowStates();
  std::set<void*> expanded;
  if (!m_bAlphabetic) {
    // Back from the alphabetical list: the groups that were open before it are opened again.
    expanded = m_expandedBeforeList;
  } else if (wxPGProperty* top = GetTopRow(); top && top->IsExpanded()) {
    CollectExpanded(top, m_expandedBeforeList);
  }
  ShowRows(m_psets[static_cast<unsigned>(selection)], states);
  if (!m_bAlphabetic) {
    if (wxPGProperty* top = GetTopRow()) ExpandKnown(top, expanded);
  }
}

void DocPaneProperties::Imp::ExpandAll() {
  if (m_bAlphabetic) return;
  wxPGProperty* root = GetGrid()->GetRoot();
  for (unsigned i = 0; i < root->GetChildCount(); ++i) ExpandPropertyTree(root->Item(i), true);
  GetGrid()->Refresh();
}

void DocPaneProperties::Imp::ToggleAlphabetic() {
  if (!m_bAlphabetic) m_expandedBeforeList.clear();
  m_bAlphabetic = !m_bAlphabetic;
  m_toolbar->ToggleTool(kIdAlphabetic, m_bAlphabetic);
  ShownSetAgain();
}

bool DocPaneProperties::Imp::HasModifiedRows() {
  const std::vector<wxPGProperty*> rows = AllRows();
  return std::any_of(rows.begin(), rows.end(), IsModifiedRow);
}

void DocPaneProperties::Imp::Apply() {
  if (!GetTopRow()) return;
  // The owner finds what a row belongs to from the groups above it: the alphabetical list is handed over as the
  // grouped rows, with every value as the user left it, and made again afterwards from what they then hold.
  const bool list = m_bAlphabetic;
  if (list) {
    m_bAlphabetic = false;
    ShownSetAgain();
  }
  try {
    std::vector<wxPGProperty*> modified;
    for (wxPGProperty* row : AllRows()) {
      if (IsModifiedRow(row)) modified.push_back(row);
    }
    if (m_IF) m_IF->DocPanePropertiesIF_Apply(modified);
  } catch (...) {
    if (list) {
      m_bAlphabetic = true;
      ShownSetAgain();
    }
    throw;
  }
  if (list) {
    m_bAlphabetic = true;
    ShownSetAgain();
  }
  GetGrid()->SetFocus();
}

void DocPaneProperties::Imp::UpdatePropertySets() {
  std::set<void*> keys;
  wxPGProperty* top = GetTopRow();
  if (top && top->IsExpanded()) CollectExpanded(top, keys);
  // The selected row by the labels below the top row (whose label is the set's name, which may have changed).
  std::vector<wxString> selectedPath;
  for (wxPGProperty* row = GetGrid()->GetSelection(); row && row != top && row->GetParent(); row = row->GetParent())
    selectedPath.insert(selectedPath.begin(), row->GetLabel());
  if (m_IF) {
    std::vector<PSET::PropertySet*> fresh = m_IF->DocPanePropertiesIF_GetPropertySets(m_psets);
    // Fresh sets of the same objects in the same order: the one shown stays shown when the change that made them
    // again renamed it.
    const auto named = [&](const PSET::PropertySet* set) { return set->GetName() == m_strSelected; };
    const auto shown = std::find_if(m_psets.rbegin(), m_psets.rend(), named);
    if (std::none_of(fresh.begin(), fresh.end(), named) && shown != m_psets.rend() && fresh.size() == m_psets.size())
      m_strSelected = fresh[static_cast<std::size_t>(m_psets.rend() - shown - 1)]->GetName();
    GetGrid()->Clear();
    DeleteSets();
    m_psets = std::move(fresh);
  }
  RefillComboBox();
  m_panel->Layout();
  wxPGProperty* newTop = GetTopRow();
  if (!newTop || m_bAlphabetic) return;
  ExpandKnown(newTop, keys);
  wxPGProperty* row = newTop;
  for (const wxString& label : selectedPath) {
    wxPGProperty* found = nullptr;
    for (unsigned i = 0; row && i < row->GetChildCount() && !found; ++i) {
      if (row->Item(i)->GetLabel() == label) found = row->Item(i);
    }
    row = found;
  }
  if (row && !selectedPath.empty()) {
    GetGrid()->SelectProperty(row, false);
    Describe(row);
  }
}

void DocPaneProperties::Imp::SetFontFromSysVal() {
  const wxFont font = FontFromSysVal(L"Font_PropertyWindow");
  GetGrid()->SetFont(font);
  GetGrid()->Refresh();
}

DocPaneProperties::DocPaneProperties(DocPanePropertiesIF* owner, MFCMainFrameMDI* frame, const CString& caption)
    : DockedPane(frame->GetAuiManager(), MakePanel(frame), RightColumnPaneInfo(L"properties", caption, 1, 350000)),
      m_pImp(std::make_unique<Imp>(owner, frame, m_pWindow, caption)) {}

DocPaneProperties::~DocPaneProperties() { m_pImp.reset(); }

void DocPaneProperties::SetPropertySets(std::vector<PSET::PropertySet*> sets) {
  m_pImp->SetPropertySets(std::move(sets));
}

void DocPaneProperties::UpdatePropertySets() { m_pImp->UpdatePropertySets(); }

void DocPaneProperties::SetFontFromSysVal() { m_pImp->SetFontFromSysVal(); }

wxPropertyGrid* DocPaneProperties::GetGrid() { return m_pImp->GetGrid(); }

}  // namespace MFC
