// The IFC instance explorer and the instance picker.
#include "App/DlgIFCExplore.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/gauge.h>
#include <wx/panel.h>
#include <wx/propgrid/manager.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "App/CAboutDlg.h"
#include "App/DlgCaptions.h"
#include "App/VelaAppAccess.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaDbDatabaseA.h"
#include "App/VelaDbDocument.h"
#include "App/VelaDbDocumentMgr.h"
#include "App/VelaDialogAccess.h"
#include "App/VelaErrorLadder.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaModelChange.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Pset/PropertySet.h"
#include "LibMfc/CommandRecord.h"
#include "LibMfc/DocPanePropertiesIF.h"
#include "LibMfc/MfcPropertyGridProperty.h"
#include "LibMfc/OneLineEdit.h"
#include "LibMfc/PropertyGridItems.h"
#include "LibMfc/WxFont.h"
#include "LibMfc/WxText.h"
#include "LibPlatform/Prompt.h"
#include "LibStepcode/Instance.h"

namespace {

// Template of the explorer, in dialog units.
constexpr int kWidthDu = 330;
constexpr int kHeightDu = 250;

// Group rows never count, even when flagged. HasPendingEdits, UpdateApplyButton and Apply all use
// this test, so the closing question, the button's state and the rows handed to the owner agree.
bool IsModifiedRow(wxPGProperty* row) {
  return row->HasFlag(wxPG_PROP_MODIFIED) && !dynamic_cast<MFC::CMFCPropertyGridGroupProperty*>(row);
}

// A copy of a command parameter for one run; the table keeps its own.
PSET::Property* CopyParameter(const PSET::Property* param) {
  const wchar_t* name = param->GetName().GetString();
  // The casts find the concrete kind, since the copy must be built through that kind's own
  // constructor. Each copy keeps the data and the name; reals and flags carry their null mark too,
  // and a pointer parameter copies the pointer, not what it points at.
  if (auto* number = dynamic_cast<const PSET::PropertyInt*>(param))
    return new PSET::PropertyInt(param->GetData(), name, number->m_value);
  if (auto* text = dynamic_cast<const PSET::PropertyStr*>(param))
    return new PSET::PropertyStr(param->GetData(), name, text->m_value.GetString());
  if (auto* pointer = dynamic_cast<const PSET::PropertyPtr*>(param))
    return new PSET::PropertyPtr(param->GetData(), name, pointer->m_value);
  if (auto* real = dynamic_cast<const PSET::PropertyReal*>(param))
    return new PSET::PropertyReal(param->GetData(), name, real->m_bNull, real->m_value);
  if (auto* flag = dynamic_cast<const PSET::PropertyBool*>(param))
    return new PSET::PropertyBool(param->GetData(), name, flag->m_bNull, flag->m_value);
  // A further property kind needs its own branch above, or it ends here.
  GE3D_ASSERT_FALSE();
  return nullptr;
}

// The two parts of an entry split at "(".
CString PartBeforeParenthesis(const CString& entry) {
  // Exactly one "(" is required. "IfcWall(12)" gives open = 7 and so "IfcWall", while "A(1)(2)"
  // has a second one and fails the assertion. Nothing is trimmed, so a space before the
  // parenthesis would stay in the name.
  const int open = entry.Find(L'(');
  const bool one = open >= 0 && entry.Find(L'(', open + 1) < 0;
  GE3D_ASSERT_IMPL(one, L"strs.size() == 2", L"");
  return entry.Left(open);
}

}  // namespace

// The owner may be null, as it is for the picker, so each use of m_owner tests it first.
DlgIFCExplore::DlgIFCExplore(MFC::DocPanePropertiesIF* owner)
    : DlgVelaResizeableA(kId, 100, 100,
                         {{kIdFileName, 7},
                          {kIdEntities, 7},
                          {kIdProgress, 7},
                          {kIdPlaceholder, 15},
                          {kIdApply, 10},
                          {kIdAddInstance, 8},
                          {wxID_CANCEL, 12}}),
      m_owner(owner) {}

namespace {

// The explorers that are open, as the windows the context menus name.
std::vector<wxWindow*>& OpenExplorers() {
  // One list serves all explorers and is built on the first call. It holds plain pointers and owns
  // no window, so an explorer has to leave it before it dies.
  static std::vector<wxWindow*> open;
  return open;
}

// Erasing a window that is not listed does nothing, so hiding an explorer and then destroying it
// may both call this.
void LeaveOpenExplorers(wxWindow* explorer) { std::erase(OpenExplorers(), explorer); }

}  // namespace

// Only addresses are compared and the argument is never dereferenced, so a pointer to an explorer
// that has since closed gives null. The address must be that of the wxWindow base, because that is
// what the list stores; a pointer to another base of the same object could differ.
DlgIFCExplore* DlgIFCExplore::FindOpen(const void* window) {
  for (wxWindow* open : OpenExplorers()) {
    if (static_cast<const void*>(open) == window) return static_cast<DlgIFCExplore*>(open);
  }
  return nullptr;
}

bool DlgIFCExplore::Show(bool show) {
  // A hidden explorer can no longer be found by FindOpen. Showing it again does not list it; only
  // OnInitDialog does that.
  if (!show) LeaveOpenExplorers(this);
  return DlgVelaResizeableA::Show(show);
}

DlgIFCExplore::~DlgIFCExplore() {
  // This covers an explorer that is destroyed without having been hidden.
  LeaveOpenExplorers(this);
  // The grid's rows point into the listing's sets: the rows go first.
  if (m_manager) m_manager->GetGrid()->Clear();
}

// Places the controls from top to bottom with a running y, in pixels. The grid's size comes from
// the client area less the margins, not from the space the rows above leave over.
void DlgIFCExplore::BuildControls() {
  SetClientSize(ConvertDialogToPixels(wxSize(kWidthDu, kHeightDu)));
  const wxSize client = GetClientSize();
  // The grid is as much smaller than the client area as the margins say, so everything above and below it
  // shares those 150 pixels: the rows are stacked at the heights the toolkit needs, with small gaps.
  constexpr int kGap = 3;
  constexpr int kLeft = 6;
  const std::pair<int, const char*> menu[] = {{kIdExpandAll, "ExpandAll(&E)"}, {kIdCollapseAll, "CollapseAll(&L)"},
                                              {kIdCloseAll, "CloseAll(&C)"},   {kIdOption, "Option(&O)"},
                                              {kIdAbout, "About(&A)"},         {kIdHelp, "Help(&H)"}};
  // Each button is as wide as its caption needs, so x advances by the real width, and the tallest
  // button sets the height of the row.
  int x = kLeft;
  int y = kGap;
  int rowHeight = 0;
  for (const auto& [id, caption] : menu) {
    auto* item = new wxButton(this, id, caption, wxPoint(x, y), wxDefaultSize, wxBU_EXACTFIT);
    item->SetWindowVariant(wxWINDOW_VARIANT_SMALL);
    item->SetSize(item->GetBestSize());
    x += item->GetSize().x + kGap;
    rowHeight = std::max(rowHeight, item->GetSize().y);
  }
  y += rowHeight + kGap;
  const int labelWidth = ConvertDialogToPixels(wxSize(52, 0)).x;
  const int fieldWidth = client.x - labelWidth - 2 * kLeft;
  auto* fileLabel = new wxStaticText(this, kIdFileLabel, "File name", wxPoint(kLeft, y));
  m_fileName = new wxTextCtrl(this, kIdFileName, wxString(), wxPoint(kLeft + labelWidth, y));
  m_fileName->SetSize(fieldWidth, m_fileName->GetBestSize().y);
  m_fileName->Disable();
  // Centres the label on its field: with a field 24 high and a label 16 high it moves down by 4.
  fileLabel->Move(kLeft, y + (m_fileName->GetSize().y - fileLabel->GetSize().y) / 2);
  y += m_fileName->GetSize().y + kGap;
  auto* entitiesLabel = new wxStaticText(this, kIdEntitiesLabel, "Entity types", wxPoint(kLeft, y));
  m_chooser = new wxChoice(this, kIdEntities, wxPoint(kLeft + labelWidth, y));
  m_chooser->SetSize(fieldWidth, m_chooser->GetBestSize().y);
  entitiesLabel->Move(kLeft, y + (m_chooser->GetSize().y - entitiesLabel->GetSize().y) / 2);
  y += m_chooser->GetSize().y + kGap;
  m_progress = new wxGauge(this, kIdProgress, 100, wxPoint(kLeft, y), wxSize(client.x - 2 * kLeft, 4));
  y += 4 + kGap;
  const wxPoint top(kLeft, y);
  m_placeholder =
      new wxPanel(this, kIdPlaceholder, top, wxSize(client.x - kGridMarginWidth, client.y - kGridMarginHeight));
  m_apply = new wxButton(this, kIdApply, "Apply");
  m_addInstance = new wxButton(this, kIdAddInstance, "Add Instance");
  // Close ends the explorer as Escape does (the dialog base's Cancel).
  m_close = new wxButton(this, wxID_CANCEL, "Close");
  const int buttonHeight = m_apply->GetBestSize().y;
  // The three buttons share the grid's width, less two gaps. A grid 606 wide gives (606 - 6) / 3 =
  // 200 each, at offsets 0, 203 and 406 from the grid's left edge.
  const int buttonWidth = (client.x - kGridMarginWidth - 2 * kGap) / 3;
  const int buttonsY = top.y + client.y - kGridMarginHeight + kGap;
  m_apply->SetSize(top.x, buttonsY, buttonWidth, buttonHeight);
  m_addInstance->SetSize(top.x + buttonWidth + kGap, buttonsY, buttonWidth, buttonHeight);
  m_close->SetSize(top.x + 2 * (buttonWidth + kGap), buttonsY, buttonWidth, buttonHeight);

  m_manager = new wxPropertyGridManager();
  // The grid fills the placeholder exactly. Bold display of changed rows follows the same modified
  // flag that IsModifiedRow reads.
  MFC::CreateWithDescriptionBox(m_manager, m_placeholder, kIdGrid,
                                wxRect(0, 0, client.x - kGridMarginWidth, client.y - kGridMarginHeight),
                                wxPG_DESCRIPTION | wxPG_BOLD_MODIFIED | wxPG_SPLITTER_AUTO_CENTER);
  m_manager->AddPage();
  m_manager->ShowHeader(true);
  m_manager->SetColumnTitle(0, "Property");
  m_manager->SetColumnTitle(1, "Value");
  MFC::MakeGroupRowsOnExpand(m_manager);
  // This comes last because the bindings dereference the chooser, the manager and its grid.
  BindEvents();
}

// Handlers that do work run inside RunReportingErrors, either here or within the method they call,
// as in AddInstance, RunContextCommand and OnContextMenu. A new handler should do the same.
void DlgIFCExplore::BindEvents() {
  m_chooser->Bind(wxEVT_CHOICE,
                  [this](wxCommandEvent&) { RunReportingErrors([&] { ShowType(m_chooser->GetSelection()); }); });
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { RunReportingErrors([&] { Apply(); }); }, kIdApply);
  // The event is not skipped, so wx's own OK handling does not end the dialog.
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { RunReportingErrors([&] { Apply(); }); }, wxID_OK);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { AddInstance(); }, kIdAddInstance);
  for (int id : {kIdExpandAll, kIdCollapseAll, kIdCloseAll, kIdOption, kIdAbout, kIdHelp}) {
    // The id is captured by value because the handler outlives the loop variable.
    Bind(
        wxEVT_BUTTON, [this, id](wxCommandEvent&) { RunReportingErrors([&] { OnMenuCommand(id); }); }, id);
  }
  // Every other menu command comes from the owner's context menu.
  Bind(wxEVT_MENU, [this](wxCommandEvent& event) { RunContextCommand(static_cast<unsigned>(event.GetId())); });
  m_manager->Bind(wxEVT_PG_CHANGED, [this](wxPropertyGridEvent& event) {
    event.Skip();
    RunReportingErrors([&] { UpdateApplyButton(); });
  });
  m_manager->Bind(wxEVT_PG_SELECTED, [this](wxPropertyGridEvent& event) {
    event.Skip();
    RunReportingErrors([&] { OnGridSelectionChanged(event.GetProperty()); });
  });
  m_manager->GetGrid()->Bind(wxEVT_CONTEXT_MENU, &DlgIFCExplore::OnContextMenu, this);
  // Enter ends nothing: it applies (the picker: selects). Escape presses Close, but while a cell's editor has
  // the keyboard focus it ends only that edit: the editor takes it.
  SetAffirmativeId(wxID_NONE);
  // Escape thus arrives as a button event with the Cancel id and takes the same path through
  // CloseAsking as the Close button.
  SetEscapeId(wxID_CANCEL);
  Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
    // Not skipping the event keeps the dialog from treating Escape as Cancel; DoAllowNextEvent
    // still lets the normal key event follow, so the cell editor receives it.
    if (event.GetKeyCode() == WXK_ESCAPE && IsEditingACell()) {
      event.DoAllowNextEvent();
      return;
    }
    event.Skip();
  });
  // Close (and Escape, the close box) with edits not applied asks first.
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { RunReportingErrors([&] { CloseAsking(); }); }, wxID_CANCEL);
  // The event is neither skipped nor answered by destroying the window, so the explorer stays when
  // the user answers Cancel.
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { RunReportingErrors([&] { CloseAsking(); }); });
}

// The focus may be on a child of the editor control, so the search climbs from the focused window
// through its parents and gives up at the grid. Without an open editor the loop does not run and
// the answer is false.
bool DlgIFCExplore::IsEditingACell() const {
  wxWindow* editor = m_manager ? m_manager->GetGrid()->GetEditorControl() : nullptr;
  for (wxWindow* focus = wxWindow::FindFocus(); editor && focus; focus = focus->GetParent()) {
    if (focus == editor) return true;
    if (focus == m_manager->GetGrid()) break;
  }
  return false;
}

bool DlgIFCExplore::HasPendingEdits() const {
  // The picker has no edits to bring into the model, so it closes without a question.
  if (IsPicker()) return false;
  wxPGProperty* top = GetTopRow();
  if (!top) return false;
  const std::vector<wxPGProperty*> rows = MFC::CollectSubItems(top);
  return std::any_of(rows.begin(), rows.end(), IsModifiedRow);
}

void DlgIFCExplore::CloseAsking() {
  if (HasPendingEdits()) {
    const int answer = VelaMessageBox(GetVelaMsg(L"MSG_APPLY?"), MB_YESNOCANCEL | MB_ICONQUESTION);
    // Cancel keeps the explorer and its edits. No falls through to EndDialog, and the edits are
    // dropped.
    if (answer == IDCANCEL) return;
    if (answer == IDYES) {
      Apply();
      // An edit the model refused stays to be mended: the explorer stays open.
      if (HasPendingEdits()) return;
    }
  }
  EndDialog(wxID_CANCEL);
}

bool DlgIFCExplore::OnInitDialog() {
  DlgVelaResizeableA::OnInitDialog();
  SetDialogCaptions(this, L"IDD_IFCEXPLORE",
                    {{kIdFileLabel, L"IDD_IFCEXPLORE_FILENAME"},
                     {kIdEntitiesLabel, L"IDD_IFCEXPLORE_ENTITIES"},
                     {kIdApply, L"IDD_IFCEXPLORE_APPLY"},
                     {kIdAddInstance, L"IDD_IFCEXPLORE_ADD_INSTANCE"},
                     {wxID_CANCEL, L"IDD_IFCEXPLORE_CLOSE"}});
  m_progress->SetRange(100);
  const wxFont font = MFC::FontFromSysVal(L"Font_PropertyWindow");
  // If no usable font comes back, the controls keep the one they have.
  if (font.IsOk()) {
    m_chooser->SetFont(font);
    m_manager->SetFont(font);
    m_manager->GetGrid()->SetFont(font);
  }
  m_apply->Disable();
  m_addInstance->Enable();
  Reload();
  // SizeGrid does nothing until this is set, so size events that arrive during the set-up are
  // ignored; the call below then makes the first fit.
  m_initialized = true;
  SizeGrid();
  // Pickers are not listed. The FindOpen test keeps an explorer from being entered twice.
  if (!IsPicker() && !FindOpen(static_cast<wxWindow*>(this))) OpenExplorers().push_back(this);
  return true;
}

// Reads the current document afresh and shows its first entity type. Callers that want to keep the
// chosen type must select it again afterwards, as PropertyGridSubIF_ShowInstance does. Without a
// context, document or database the file name stays empty.
void DlgIFCExplore::Reload() {
  m_helper = GetSTPHelper();
  CString fileName;
  if (VelaAppContextIF* context = GetVelaAppContext()) {
    VelaDbDocument* document = context->GetVelaDbDocumentMgr()->GetCurrentDocument();
    if (document && document->GetDatabase()) fileName = document->GetDatabase()->GetFileName();
  }
  MFC::ShowInOneLineEdit(*m_fileName, fileName);
  // The rows must go before m_sub is replaced below, because they point into the sets of the old
  // listing.
  m_manager->GetGrid()->Clear();
  m_sub = std::make_unique<StepExploreSub>(m_helper, this);
  m_entries = m_sub->GetEntityTypeList(GetTypeFilter());
  m_chooser->Clear();
  // Item i of the chooser is m_entries[i]; ShowType and GetTypeNameFromComboBox rely on the two
  // keeping the same order.
  for (const CString& entry : m_entries) m_chooser->Append(MFC::ToWx(entry));
  if (!m_entries.empty()) {
    m_chooser->SetSelection(0);
    // Setting the selection in code sends no choice event, so the type has to be shown explicitly.
    ShowType(0);
  }
  m_manager->GetGrid()->SetSplitterPosition(300);
  m_manager->Layout();
  UpdateApplyButton();
}

void DlgIFCExplore::ShowType(int index) {
  // The index may be -1, which the chooser returns when nothing is selected.
  if (index < 0 || index >= static_cast<int>(m_entries.size())) return;
  const CString entry = m_entries[static_cast<size_t>(index)];
  const CString typeName = PartBeforeParenthesis(entry);
  PSET::PropertySet* group = m_sub->GetInstanceList(typeName, entry);
  wxPropertyGrid* grid = m_manager->GetGrid();
  grid->Clear();
  // The grid stays frozen until the new tree is in place and collapsed, so the intermediate states
  // are not painted.
  grid->Freeze();
  // The whole listing hangs under this single row, which is the one GetTopRow returns.
  grid->Append(MFC::MfcPropertyGridProperty().CreatePsetProp(group));
  grid->CollapseAll();
  grid->Thaw();
  grid->SetSplitterPosition(300);
  m_manager->Layout();
  grid->Refresh();
  UpdateApplyButton();
}

// The grid's root is an invisible row of its own, so the type's group is its first child. The
// result is null while the grid is empty, and callers must test for that.
wxPGProperty* DlgIFCExplore::GetTopRow() const {
  wxPGProperty* root = m_manager->GetGrid()->GetRoot();
  return root && root->GetChildCount() > 0 ? root->Item(0) : nullptr;
}

void DlgIFCExplore::UpdateApplyButton() {
  // The picker enables this button by its own rule, from the selected row.
  if (IsPicker()) return;
  bool modified = false;
  if (wxPGProperty* top = GetTopRow()) {
    const std::vector<wxPGProperty*> rows = MFC::CollectSubItems(top);
    modified = std::any_of(rows.begin(), rows.end(), IsModifiedRow);
  }
  m_apply->Enable(modified);
}

void DlgIFCExplore::Apply() {
  wxPGProperty* top = GetTopRow();
  if (!top) return;
  std::vector<wxPGProperty*> modified;
  for (wxPGProperty* row : MFC::CollectSubItems(top)) {
    if (IsModifiedRow(row)) modified.push_back(row);
  }
  // The owner carries out the change. With no owner the rows simply stay modified.
  if (m_owner) m_owner->DocPanePropertiesIF_Apply(modified);
  // The flags are read again, so the button stays enabled if any row is still marked as modified.
  UpdateApplyButton();
}

void DlgIFCExplore::OnGridSelectionChanged(wxPGProperty* selected) {
  if (!selected || !m_owner) return;
  const wxString description = MFC::ToWx(m_owner->DocPanePropertiesIF_GetDescription(selected));
  // The text is kept with the row and also put into the description box directly, so that it shows
  // for the present selection.
  selected->SetHelpString(description);
  m_manager->SetDescription(selected->GetLabel(), description);
}

void DlgIFCExplore::OnContextMenu(wxContextMenuEvent& event) {
  bool shown = false;
  if (!IsPicker()) {
    RunReportingErrors([&] {
      // The menu is the clicked row's: a right click selects it first (a menu key keeps the selection).
      const bool byKey = event.GetPosition() == wxDefaultPosition;
      // A menu key brings no position, so the menu opens at the mouse pointer.
      const wxPoint point = byKey ? wxGetMousePosition() : event.GetPosition();
      wxPropertyGrid* grid = m_manager->GetGrid();
      wxPGProperty* row = byKey ? grid->GetSelection() : MFC::SelectRowAtScreenPoint(grid, point);
      shown = m_owner && m_owner->DocPanePropertiesIF_OnContextMenu(this, point, row);
    });
  }
  // The event passes on when this is the picker, when there is no owner, when the owner showed no
  // menu, or when an error came first.
  if (!shown) event.Skip();
}

CString DlgIFCExplore::GetTypeNameFromComboBox() const {
  const int index = m_chooser->GetSelection();
  if (index < 0 || index >= static_cast<int>(m_entries.size())) return CString();
  const CString& entry = m_entries[static_cast<size_t>(index)];
  // An empty entry has no parenthesis and would fail the assertion in PartBeforeParenthesis.
  return entry.IsEmpty() ? CString() : PartBeforeParenthesis(entry);
}

CString DlgIFCExplore::StripSize(const CString& entry) {
  // Unlike GetTypeNameFromComboBox this accepts an entry without a count: "IfcWall" comes back
  // unchanged, and "IfcWall(12)" becomes "IfcWall".
  return entry.Find(L'(') < 0 ? entry : PartBeforeParenthesis(entry);
}

void DlgIFCExplore::RunContextCommand(unsigned id) {
  RunReportingErrors([&] {
    // The type is stored before the command runs, because the command may lead to
    // PropertyGridSubIF_ShowInstance, which reloads the chooser and then looks for this name.
    m_rememberedType = GetTypeNameFromComboBox();
    std::map<unsigned, MFC::CommandRecord>* commands = m_contextCommands;
    // The explorer's own command table goes first, and the application's is used only when none is
    // set.
    if (!commands) {
      VelaAppContextIF* context = GetVelaAppContext();
      commands = context ? context->GetCommandMap() : nullptr;
      if (!commands) return;
    }
    const auto found = commands->find(id);
    // The menu binding takes events of any id, so an id missing from the table is ignored.
    if (found == commands->end()) return;
    std::vector<PSET::Property*> params;
    for (const PSET::Property* param : found->second.params) params.push_back(CopyParameter(param));
    RunCommandWithParams(found->second.name, params);
  });
}

void DlgIFCExplore::AddInstance() {
  // A cancel prints its message through the ladder like any other error; the explorer stays open.
  RunReportingErrors([&] {
    // The instances made are one step to undo.
    ChangeModel({{}, [] { return AddInstancesWithDialog({}, true); }}, [](const std::vector<STPIF::Instance*>&) {});
    // New instances can change the list of types and its counts. An error above leaves before this
    // line, and the present listing then stays.
    Reload();
  });
}

// Works on the selected row and what lies below it, not on the whole grid; with no selection it
// does nothing.
void DlgIFCExplore::ExpandAll(bool expand) {
  wxPGProperty* selected = m_manager->GetGrid()->GetSelection();
  if (!selected || !selected->GetParent()) return;
  Freeze();
  MFC::ExpandPropertyTree(selected, expand);
  Thaw();
  Refresh();
}

// Collapses the selected branch like ExpandAll(false), but falls back to the whole grid when no
// row is selected.
void DlgIFCExplore::CloseAll() {
  wxPropertyGrid* grid = m_manager->GetGrid();
  grid->Freeze();
  if (wxPGProperty* selected = grid->GetSelection()) {
    MFC::ExpandPropertyTree(selected, false);
  } else {
    grid->CollapseAll();
  }
  grid->Thaw();
  Refresh();
}

void DlgIFCExplore::OnMenuCommand(int id) {
  switch (id) {
    case kIdExpandAll:
      ExpandAll(true);
      break;
    case kIdCollapseAll:
      ExpandAll(false);
      break;
    case kIdCloseAll:
      CloseAll();
      break;
    case kIdOption:
      RunCommand(L"_CmdOption");
      break;
    case kIdAbout: {
      CAboutDlg about;
      about.DoModal();
      break;
    }
    case kIdHelp:
      RunCmdHelp();
      break;
    default:
      break;
  }
}

void DlgIFCExplore::SizeGrid() {
  if (!m_initialized || !m_manager) return;
  const wxSize client = GetClientSize();
  // The clamp keeps a small window from giving a negative size: a client height of 120 less the
  // margin of 150 would be -30 and becomes 0.
  m_manager->SetSize(0, 0, std::max(client.x - kGridMarginWidth, 0), std::max(client.y - kGridMarginHeight, 0));
}

void DlgIFCExplore::OnSize(wxSizeEvent& event) {
  DlgVelaResizeableA::OnSize(event);
  // The grid is fitted after the base has handled the new size. The event may come before the grid
  // exists, which SizeGrid checks.
  SizeGrid();
}

void DlgIFCExplore::ProgressBarIF1_SetPos(double& fraction) {
  // The fraction runs from 0 to 1 and is cut to a whole percentage: 0.425 gives 42, and 1.2 is
  // held at 100.
  m_progress->SetValue(std::clamp(static_cast<int>(fraction * 100.0), 0, 100));
}

// Gives the id of the instance that the selected row belongs to, found through the row's root
// property, or -1 when no row is selected or that property carries no data.
int DlgIFCExplore::PropertyGridSubIF_GetStartForExpand() {
  wxPGProperty* selected = m_manager->GetGrid()->GetSelection();
  if (!selected) return -1;
  PSET::Property* prop = MFC::GetPsetProperty(MFC::GetRootProperty(selected));
  GE3D_ASSERT(prop);
  if (!prop->GetData()) return -1;
  // The data is an untyped pointer and the cast checks nothing, so such a property may hold only
  // an instance there.
  auto* inst = static_cast<STPIF::Instance*>(prop->GetData());
  GE3D_ASSERT(inst);
  return static_cast<int>(inst->GetId());
}

wxPropertyGrid* DlgIFCExplore::PropertyGridSubIF_GetPropertyGridCtrl() { return m_manager->GetGrid(); }

// The instance passed in is not used: the view returns to the type remembered by
// RunContextCommand. If no entry has that name, the first type shown by Reload stays.
void DlgIFCExplore::PropertyGridSubIF_ShowInstance(STPIF::Instance*) {
  Reload();
  for (size_t i = 0; i < m_entries.size(); ++i) {
    // The names are compared without their counts, because the command may have changed them:
    // "IfcWall(12)" still matches after it has become "IfcWall(13)".
    if (StripSize(m_entries[i]) == m_rememberedType) {
      m_chooser->SetSelection(static_cast<int>(i));
      ShowType(static_cast<int>(i));
      return;
    }
  }
}

void DlgIFCExplore::PropertyGridSubIF_Redraw() { m_manager->GetGrid()->Refresh(true); }

// With a null owner the inherited code asks for no descriptions.
DlgIFCExploreSelect::DlgIFCExploreSelect(std::vector<CString> typeNames)
    : DlgIFCExplore(nullptr), m_typeNames(std::move(typeNames)) {}

bool DlgIFCExploreSelect::OnInitDialog() {
  // The base must run first: it enables Add Instance and fills the grid, and the lines below then
  // set the picker's own button states.
  DlgIFCExplore::OnInitDialog();
  GetApplyButton()->SetLabel("Select");
  GetApplyButton()->Disable();
  GetAddInstanceButton()->Disable();
  return true;
}

void DlgIFCExploreSelect::OnGridSelectionChanged(wxPGProperty* selected) {
  // The old choice is dropped before the new row is examined, so moving to a row that cannot be
  // chosen leaves nothing to select.
  m_chosen = nullptr;
  GetApplyButton()->Disable();
  PSET::Property* prop = selected ? MFC::GetPsetProperty(selected) : nullptr;
  // Only a direct child of the top set qualifies: it has a parent, and that parent has none. The
  // top set itself and the deeper rows below an instance cannot be chosen.
  if (prop && prop->GetParent() && !prop->GetParent()->GetParent()) {
    m_chosen = static_cast<STPIF::Instance*>(prop->GetData());
    GetApplyButton()->Enable(m_chosen != nullptr);
  }
}

void DlgIFCExploreSelect::Apply() {
  // The OK id also leads here, so the call may come while nothing is chosen; the picker then stays
  // open.
  if (m_chosen) EndDialog(wxID_OK);
}
