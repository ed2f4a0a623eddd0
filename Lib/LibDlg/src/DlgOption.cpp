// The options dialog.
#include "LibDlg/DlgOption.h"

#include <wx/button.h>
#include <wx/panel.h>

#include <algorithm>

#include "DlgCaptions.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/XmlIFXml/Element.h"
#include "LibGlobal/Captions.h"
#include "LibGlobal/GlobalSysValContainer.h"
#include "LibMfc/PropertyGridCtrlForSysval.h"
#include "LibMfc/WxFont.h"
#include "LibMfc/WxText.h"

namespace DLG {

namespace {

// Whether a SysVal element lies anywhere below the group.
bool HasSysValBelow(const XMLIF::Element* group) {
  for (const auto& child : group->GetChildren()) {
    if (child->GetTag() == L"SysVal" || (child->GetTag() == L"Group" && HasSysValBelow(child.get()))) return true;
  }
  return false;
}

// Looks at direct children only, unlike HasSysValBelow: a group that merely holds sub-groups gives
// false here.
bool HasOwnSysVal(const XMLIF::Element* group) {
  for (const auto& child : group->GetChildren()) {
    if (child->GetTag() == L"SysVal") return true;
  }
  return false;
}

wxRect ToWxRect(const DlgRect& r) { return wxRect(r.left, r.top, r.width, r.height); }

}  // namespace

// With a client area of 800 x 600, treeRight 250 and buttons of 80 x 25, the tree becomes (10, 10,
// 240, 550), the panel (260, 10, 530, 550), Cancel (710, 570, 80, 25) and OK (620, 570, 80, 25).
std::optional<OptionLayout> LayoutOptionDialog(int clientWidth, int clientHeight, int treeRight, int okWidth,
                                               int cancelWidth, int cancelHeight) {
  if (clientWidth <= 0 || clientHeight <= 0) return std::nullopt;
  OptionLayout layout;
  // The lowest 40 pixels are kept for the button row, which starts 30 pixels above the bottom
  // edge.
  const int bottom = clientHeight - 40;
  layout.tree = {10, 10, treeRight - 10, bottom - 10};
  layout.panel = {treeRight + 10, 10, clientWidth - 10 - (treeRight + 10), bottom - 10};
  layout.cancel = {clientWidth - 10 - cancelWidth, clientHeight - 30, cancelWidth, cancelHeight};
  layout.ok = {layout.cancel.left - 10 - okWidth, layout.cancel.top, okWidth, cancelHeight};
  // A client area smaller than the margins leaves the tree and the grids without size, never a negative one.
  for (DlgRect* r : {&layout.tree, &layout.panel}) {
    r->width = std::max(r->width, 0);
    r->height = std::max(r->height, 0);
  }
  return layout;
}

DlgOptionImp::DlgOptionImp(std::vector<XMLIF::Element*> groups) : DlgCommon(kId, true), m_groups(std::move(groups)) {}

DlgOptionImp::~DlgOptionImp() = default;

long DlgOptionImp::GetDialogStyle() const { return wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER; }

void DlgOptionImp::BuildControls() {
  SetClientSize(ConvertDialogToPixels(wxSize(525, 271)));
  const wxRect ok = DialogUnitsRect(409, 250, 50, 14);
  const wxRect cancel = DialogUnitsRect(468, 250, 50, 14);
  const wxRect tree = DialogUnitsRect(7, 7, 161, 236);
  const wxRect panel = DialogUnitsRect(173, 7, 345, 236);
  auto* okButton = new wxButton(this, wxID_OK, "OK", ok.GetPosition(), ok.GetSize());
  okButton->SetDefault();
  new wxButton(this, wxID_CANCEL, "Cancel", cancel.GetPosition(), cancel.GetSize());
  m_tree = new wxTreeCtrl(this, kIdTree, tree.GetPosition(), tree.GetSize(),
                          wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE);
  m_panel = new wxPanel(this, kIdPanel, panel.GetPosition(), panel.GetSize());
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { RunEndingOnError([this] { OnOK(); }); }, wxID_OK);
  m_tree->Bind(wxEVT_TREE_SEL_CHANGING, &DlgOptionImp::OnSelChanging, this);
  m_tree->Bind(wxEVT_TREE_SEL_CHANGED, &DlgOptionImp::OnSelChanged, this);
  Bind(wxEVT_SIZE, &DlgOptionImp::OnSize, this);
}

bool DlgOptionImp::OnInitDialog() {
  DlgCommon::OnInitDialog();
  // Emptied before the tree is refilled, because an item of the earlier tree must not be used by
  // the selection handlers.
  m_shownItem = wxTreeItemId();
  SetCommonCaptions(this, L"DlgOption");
  m_tree->DeleteAllItems();
  m_itemToGroup.clear();
  m_groupToItem.clear();
  const wxTreeItemId root = m_tree->AddRoot(wxString());
  for (const XMLIF::Element* group : m_groups) {
    GE3D_ASSERT_IMPL(group, L"*g", L"");
    BuildGrids(group);
    BuildTreeItems(group, root);
  }
  // Selecting the item runs the selection handlers, which show the group's grid; that is why the
  // grids and both maps are filled first.
  if (!m_groups.empty()) m_tree->SelectItem(m_groupToItem[m_groups.front()]);
  ApplyFonts();
  // The grids were made after the controls were laid out, so one size pass is run by hand to give
  // them the panel's size.
  wxSizeEvent resized(GetSize());
  OnSize(resized);
  return true;
}

void DlgOptionImp::BuildGrids(const XMLIF::Element* group) {
  // A grid made by an earlier start is kept, as is one for a group listed twice; the tree items,
  // by contrast, are rebuilt at each start.
  if (m_mapGrid.count(group) == 0) {
    auto* grid = new MFC::PropertyGridCtrlForOptionDlg;
    grid->Create(m_panel, group);
    m_mapGrid[group] = grid;
  }
  for (const auto& child : group->GetChildren()) {
    if (child->GetTag() == L"Group") BuildGrids(child.get());
  }
}

// Adds the group's item before its sub-groups', since they hang below it, and records the pair in
// both maps so that handlers can go from item to group and back.
void DlgOptionImp::BuildTreeItems(const XMLIF::Element* group, const wxTreeItemId& parent) {
  const wxTreeItemId item = m_tree->AppendItem(parent, MFC::ToWx(GLOBAL::GetCaptionAttr(group)));
  m_itemToGroup[item.GetID()] = group;
  m_groupToItem[group] = item;
  for (const auto& child : group->GetChildren()) {
    if (child->GetTag() == L"Group") BuildTreeItems(child.get(), item);
  }
}

MFC::PropertyGridCtrlForOptionDlg* DlgOptionImp::GetGrid(const XMLIF::Element* group) const {
  const auto it = m_mapGrid.find(group);
  return it == m_mapGrid.end() ? nullptr : it->second;
}

wxTreeItemId DlgOptionImp::GetItem(const XMLIF::Element* group) const {
  const auto it = m_groupToItem.find(group);
  return it == m_groupToItem.end() ? wxTreeItemId() : it->second;
}

const XMLIF::Element* DlgOptionImp::GetGroup(const wxTreeItemId& item) const {
  const auto it = m_itemToGroup.find(item.GetID());
  return it == m_itemToGroup.end() ? nullptr : it->second;
}

// Checks the grid being left, not the one being entered. Vetoing the event keeps the selection
// where it is; at the first selection no grid is shown yet, so nothing is checked.
void DlgOptionImp::OnSelChanging(wxTreeEvent& event) {
  RunEndingOnError([&] {
    if (!m_shownItem.IsOk()) return;
    MFC::PropertyGridCtrlForOptionDlg* grid = GetGrid(GetGroup(m_shownItem));
    if (grid && !grid->CheckValues()) event.Veto();
  });
}

void DlgOptionImp::OnSelChanged(wxTreeEvent& event) {
  const XMLIF::Element* group = GetGroup(event.GetItem());
  // For a group without variables at any depth the previous grid stays visible and m_shownItem
  // still names it, so the next change checks the grid the user actually sees.
  if (!group || !HasSysValBelow(group)) return;
  // The grids lie on top of each other in the panel, so all are hidden before the chosen one is
  // shown.
  for (auto& [element, grid] : m_mapGrid) grid->Hide();
  GE3D_ASSERT_IMPL(m_mapGrid.find(group) != m_mapGrid.end(), L"m_mapGrid.find(elm) != m_mapGrid.end()", L"");
  m_mapGrid[group]->Show();
  m_shownItem = event.GetItem();
}

// Works in separate passes over all grids: take the open edits, check, then save. Because saving
// starts only after the last check has passed, a refusal in one grid leaves the variables of the
// others unwritten too.
void DlgOptionImp::OnOK() {
  // A value still in its field (Enter presses OK before the grid sees it) is the user's last edit: taken first.
  for (auto& [group, grid] : m_mapGrid) {
    if (grid->GetGrid()->GetEditorControl()) grid->GetGrid()->CommitChangesFromEditor();
  }
  for (auto& [group, grid] : m_mapGrid) {
    if (!grid->CheckValues()) return;
  }
  for (auto& [group, grid] : m_mapGrid) {
    // Sub-groups have grids of their own in the map and are saved in their own turn.
    if (!HasOwnSysVal(group)) continue;
    wxPropertyGrid* page = grid->GetGrid();
    wxPGProperty* root = page->GetRoot();
    for (unsigned i = 0; i < root->GetChildCount(); ++i) grid->SaveSysValSub(root->Item(i));
  }
  // Written now, not only at the exit: a crash or a kill keeps what the user confirmed.
  GLOBAL::StoreChangedSysVals();
  ApplyFonts();
  EndDialog(wxID_OK);
}

void DlgOptionImp::ApplyFonts() {
  for (auto& [group, grid] : m_mapGrid) grid->SetFontFromSysVal();
  m_tree->SetFont(MFC::FontFromSysVal(L"Font_TreeWindow"));
}

void DlgOptionImp::OnSize(wxSizeEvent& event) {
  event.Skip();
  wxWindow* ok = FindWindow(wxID_OK);
  wxWindow* cancel = FindWindow(wxID_CANCEL);
  if (!m_tree || !m_panel || !ok || !cancel) return;
  const wxSize client = GetClientSize();
  const wxRect tree = m_tree->GetRect();
  // GetRight is the last pixel inside the tree, hence the 1: a tree at 10 with width 240 gives 249
  // + 1 = 250, and the layout returns width 240 again. Without it the tree would lose a pixel at
  // every size event.
  const std::optional<OptionLayout> layout = LayoutOptionDialog(
      client.x, client.y, tree.GetRight() + 1, ok->GetSize().x, cancel->GetSize().x, cancel->GetSize().y);
  if (!layout) return;
  m_tree->SetSize(ToWxRect(layout->tree));
  m_panel->SetSize(ToWxRect(layout->panel));
  // Hidden grids are sized as well, so a later selection only has to show one. The panel must have
  // its new size by then.
  for (auto& [group, grid] : m_mapGrid) grid->SetSize(m_panel->GetClientSize());
  cancel->SetSize(ToWxRect(layout->cancel));
  ok->SetSize(ToWxRect(layout->ok));
}

DlgOption::DlgOption(std::vector<XMLIF::Element*> groups) : m_imp(std::make_unique<DlgOptionImp>(std::move(groups))) {}

DlgOption::~DlgOption() = default;

// An exception caught while OK or a selection change was handled during the run comes out of this
// call, after the dialog has ended.
int DlgOption::DoModal() { return m_imp->DoModal(); }

}  // namespace DLG
