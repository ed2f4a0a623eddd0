// The application's main window.
#include "App/VelaMVMainFrm.h"

#include <wx/aui/auibook.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/mstream.h>

#include <memory>
#include <optional>
#include <string_view>

#include "App/CommandInputWx.h"
#include "App/TreeNodeInst.h"
#include "App/VelaAddInMgr.h"
#include "App/VelaApp.h"
#include "App/VelaAppAccess.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaAppKey.h"
#include "App/VelaAppTexts.h"
#include "App/VelaErrorLadder.h"
#include "App/VelaException.h"
#include "App/VelaMVDoc.h"
#include "App/VelaMVView3D.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Util/RegHelper.h"
#include "Lib3d/Util/Resources.h"
#include "LibCommand/Query.h"
#include "LibGL/Config.h"
#include "LibGL/GLView3d.h"
#include "LibGL/GLViewPortA.h"
#include "LibGlobal/SysValHelper.h"
#include "LibMVGL/MVGLView.h"
#include "LibMfc/CatchAtEventBoundary.h"
#include "LibMfc/CommandIds.h"
#include "LibMfc/DocPaneProperties.h"
#include "LibMfc/ModalWindows.h"
#include "LibMfc/WxText.h"
#include "LibStepcode/Instance.h"
#include "VelaFrameKeys.h"
#include "VelaFramePropertiesPane.h"
#include "VelaFrameSelection.h"

namespace {

// A copy of a command parameter, of the same kind, name and value; null for a kind commands are not given.
PSET::Property* CopyParameter(const PSET::Property* param) {
  PSET::Property* copy = nullptr;
  if (auto* p = dynamic_cast<const PSET::PropertyInt*>(param)) {
    copy = new PSET::PropertyInt(p->m_pData, p->GetName(), p->m_value);
  } else if (auto* p = dynamic_cast<const PSET::PropertyBool*>(param)) {
    copy = new PSET::PropertyBool(p->m_pData, p->GetName(), p->m_value);
  } else if (auto* p = dynamic_cast<const PSET::PropertyReal*>(param)) {
    copy = new PSET::PropertyReal(p->m_pData, p->GetName(), p->m_value);
  } else if (auto* p = dynamic_cast<const PSET::PropertyStr*>(param)) {
    copy = new PSET::PropertyStr(p->m_pData, p->GetName(), p->m_value);
  } else if (auto* p = dynamic_cast<const PSET::PropertyPtr*>(param)) {
    copy = new PSET::PropertyPtr(p->m_pData, p->GetName(), p->m_value);
  }
  if (copy) copy->m_bNull = param->m_bNull;
  return copy;
}

// The index a ribbon combo box gives its command, checked where the command has a fixed number of choices.
void CheckComboIndex(const CString& name, const std::vector<PSET::Property*>& params) {
  const auto* index = params.empty() ? nullptr : dynamic_cast<const PSET::PropertyInt*>(params.front());
  if (!index) return;
  const int i = index->m_value;
  if (name.CompareNoCase(L"_CmdViewChange") == 0) {
    GE3D_ASSERT_IMPL(-1 < i && i < 9, L"-1 < i && i < (int)GL3D::VIEW_DIRECTION_END", L"");
  } else if (name.CompareNoCase(L"_CmdViewDiv") == 0) {
    GE3D_ASSERT_IMPL(-1 < i && i < 5, L"-1 < i && i < 5", L"");
  }
}

// The tree's pictures from the program's resources; a missing or unreadable one fails "hBitmap".
std::unique_ptr<wxImageList> MakeTreeImages() {
  auto images = std::make_unique<wxImageList>(16, 16, true, 0);
  for (int id : VelaMVMainFrm::kTreeIconIds) {
    const std::optional<std::string_view> bytes = UTIL::FindResource(L"BITMAP", id);
    wxImage image;
    if (bytes) {
      wxMemoryInputStream stream(bytes->data(), bytes->size());
      image.LoadFile(stream, wxBITMAP_TYPE_PNG);
    }
    GE3D_ASSERT_IMPL(image.IsOk(), L"hBitmap", L"");
    images->Add(wxBitmap(image));
  }
  return images;
}

}  // namespace

VelaMVMainFrm::VelaMVMainFrm() : MVGL::MVGLMainFrm(this, true, true, true, this, this) {
  SetGuiDefinitionKey(GetVelaAppKey());
  m_pCommandInput = std::make_unique<CommandInputWx>();
  m_pCommandMgr = std::make_unique<VelaCommandMgr>(this, this, this);
  m_pCommandMgr->SetCommandInput(m_pCommandInput.get());
  m_pTreeImages = MakeTreeImages();
  m_pProperties = std::make_unique<VelaFramePropertiesPane>(*this);
  m_pSelection = std::make_unique<VelaFrameSelection>(*m_pProperties);
  m_pKeys = std::make_unique<VelaFrameKeys>(*this);
  // The grid of the display covers 30 m whatever the stored settings say.
  if (GL3D::Config* config = GetConfig(); config && config->m_pGrid) {
    config->m_pGrid->m_Width = 30000.0;
    config->m_pGrid->m_Height = 30000.0;
  }
  m_menuPopup = [this](wxMenu& menu) {
    return (m_pMenuWindow ? m_pMenuWindow : this)->GetPopupMenuSelectionFromUser(menu);
  };
  Bind(wxEVT_DROP_FILES, &VelaMVMainFrm::OnDropFiles, this);
}

VelaMVMainFrm::~VelaMVMainFrm() {
  // The program's window going is its exit: what the display settings (the bases' ending), the application's exit
  // and its global objects store is written to the settings file in one go, once main has ended the batch.
  UTIL::RegHelper::BeginExitBatch();
  m_pCommandMgr.reset();
}

int VelaMVMainFrm::OnCreate() {
  const int result = MVGL::MVGLMainFrm::OnCreate();
  GE3D_ASSERT_IMPL(result == 0, L"FALSE", L"");
  m_pKeys->CreateMessageBar();
  ApplyWindowStyle(GLOBAL::SysValHelper::GetInt(L"WindowStyle"));
  m_pKeys->BindKeys();
  m_pProperties->BindKeys();
  DragAcceptFiles(true);
  // Bound after the framework's own close handler (bound when the window was made), so that it runs first: the
  // framework's closes every document and drops the document templates, which must not happen while anything
  // works on them.
  Bind(wxEVT_CLOSE_WINDOW, &VelaMVMainFrm::OnClose, this);
  // A close asked while a modal window is shown, which the toolkit drops: taken by the quit while a long task works
  // under its command's dialog (nobody is asked anything then).
  MFC::TakeCloseUnderModalWindow(*this, [this] {
    bool taken = false;
    MFC::CatchAtEventBoundary(this, [&] { taken = VelaApp::Get().TakeCloseUnderModalWindow(); });
    return taken;
  });
  Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
    MFC::CatchAtEventBoundary(this, [this] { FollowViewDirection(); });
    event.Skip();
  });
  return 0;
}

void VelaMVMainFrm::FollowViewDirection() {
  wxChoice* box = nullptr;
  for (const auto& [id, record] : m_commands) {
    if (record.element && !record.params.empty() && record.name.CompareNoCase(L"_CmdViewChange") == 0)
      box = dynamic_cast<wxChoice*>(FindWindow(static_cast<int>(id)));
  }
  auto* view = dynamic_cast<MVGL::MVGLView*>(GetActiveView());
  GL3D::GLViewPortA* port = view && view->GetEngine() ? view->GetEngine()->GetCurrentViewPort() : nullptr;
  if (!box || !port || port->IsAnimating()) return;
  // The box's entries are the command's codes: Fit (0) is an action, never a direction the view keeps.
  const int code = port->GetViewDirection();
  const int shown = code > 0 && static_cast<unsigned>(code) < box->GetCount() ? code : wxNOT_FOUND;
  if (box->GetSelection() != shown) box->SetSelection(shown);
}

void VelaMVMainFrm::ApplyWindowStyle(int style) {
  wxAuiNotebook* tabs = GetNotebook();
  if (!tabs) return;
  if (m_plainTabStyle < 0) {
    m_plainTabStyle = tabs->GetWindowStyleFlag();
    // The title follows the active window; a right click on a tab offers the window list.
    const auto followActiveWindow = [this](wxAuiNotebookEvent& event) {
      event.Skip();
      CallAfter([this] { MFC::CatchAtEventBoundary(this, [&] { UpdateFrameTitle(); }); });
    };
    tabs->Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, followActiveWindow);
    tabs->Bind(wxEVT_AUINOTEBOOK_PAGE_CLOSED, followActiveWindow);
    tabs->Bind(wxEVT_AUINOTEBOOK_TAB_RIGHT_UP, [this](wxAuiNotebookEvent& event) {
      event.Skip();
      wxMenu menu;
      menu.Append(kIdWindowList, MFC::ToWx(VelaAppTexts::Get(VelaAppTexts::kWindowList)));
      if (m_menuPopup(menu) == kIdWindowList) MFC::CatchAtEventBoundary(this, [&] { ShowWindowList(); });
    });
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { MFC::CatchAtEventBoundary(this, [&] { ShowWindowList(); }); },
        kIdWindowList);
  }
  m_windowStyle = style == 2 ? 2 : 1;
  long flags = m_plainTabStyle;
  if (m_windowStyle == 2) {
    flags &= ~static_cast<long>(wxAUI_NB_CLOSE_BUTTON | wxAUI_NB_CLOSE_ON_ALL_TABS);
    flags |= wxAUI_NB_TAB_SPLIT | wxAUI_NB_TAB_MOVE | wxAUI_NB_SCROLL_BUTTONS | wxAUI_NB_CLOSE_ON_ACTIVE_TAB |
             wxAUI_NB_WINDOWLIST_BUTTON;
  }
  tabs->SetWindowStyleFlag(flags);
  tabs->Refresh();
  UpdateFrameTitle();
}

void VelaMVMainFrm::ShowWindowList() {
  wxAuiNotebook* tabs = GetNotebook();
  if (!tabs || tabs->GetPageCount() == 0) return;
  wxMenu menu;
  constexpr int kFirstId = 1;
  for (size_t page = 0; page < tabs->GetPageCount(); ++page) {
    wxMenuItem* item = menu.AppendCheckItem(kFirstId + static_cast<int>(page), tabs->GetPageText(page));
    item->Check(static_cast<int>(page) == tabs->GetSelection());
  }
  const int chosen = m_menuPopup(menu) - kFirstId;
  if (chosen >= 0 && static_cast<size_t>(chosen) < tabs->GetPageCount()) tabs->SetSelection(chosen);
}

void VelaMVMainFrm::UpdateFrameTitle() {
  const CString program = VelaApp::Get().GetMainFrameTitle();
  CString title = program;
  wxAuiNotebook* tabs = GetNotebook();
  if (tabs && tabs->GetSelection() != wxNOT_FOUND) {
    auto* child = dynamic_cast<wxDocChildFrameAnyBase*>(tabs->GetPage(tabs->GetSelection()));
    wxDocument* document = child ? child->GetDocument() : nullptr;
    if (document) {
      // The model's tab is marked by IsModified (edits not applied in the properties pane count): the title follows
      // it, whatever the document's own title text carries.
      CString name = MFC::FromWx(document->GetUserReadableName());
      if (name.GetLength() > 2 && name.Right(2) == L" *") name = name.Left(name.GetLength() - 2);
      if (document->IsModified()) name += L" *";
      title = name + L" - " + program;
    }
  }
  if (MFC::FromWx(GetTitle()) != title) SetTitle(MFC::ToWx(title));
}

void VelaMVMainFrm::SetMessageBarText(const CString& text) { m_pKeys->SetMessageBarText(text); }

CString VelaMVMainFrm::GetMessageBarText() const { return m_pKeys->GetMessageBarText(); }

bool VelaMVMainFrm::IsMessageBarShown() const { return m_pKeys->IsMessageBarShown(); }

void VelaMVMainFrm::ToggleMessageBar() { m_pKeys->ToggleMessageBar(); }

void VelaMVMainFrm::OnClose(wxCloseEvent& event) {
  // Every close of the window (its title bar, Alt+F4, the window manager's, Exit, Ctrl+Q, a forced close) is the
  // program's quit: while anything works (a model being opened, whose threads and nested loop use it; a command, its
  // wait or its question) the work is cancelled and the window closes once it has ended. Only the quit's own close
  // reaches the framework's handler, which closes the documents.
  bool taken = false;
  MFC::CatchAtEventBoundary(this, [&] { taken = VelaApp::Get().TakeWindowClose(event.CanVeto()); });
  if (taken) {
    if (event.CanVeto()) event.Veto();
    return;
  }
  // An edit not applied in the properties pane, of whichever model (the active one or another), is settled before
  // any model closes: Cancel keeps the window and every model open.
  if (event.CanVeto()) {
    bool settled = false;
    MFC::CatchAtEventBoundary(this, [&] { settled = SettlePaneEdits(nullptr); });
    if (!settled) {
      event.Veto();
      return;
    }
  }
  event.Skip();
}

void VelaMVMainFrm::ClearCancelOfNewOperation() {
  // A command runs its action while it is current and waits for no answer; one that waits lets the user start
  // another operation.
  const bool inAction = m_pCommandMgr && m_pCommandMgr->GetCurrentCommand() && !m_pCommandMgr->GetCurrentQuery();
  if (!inAction) ClearCancelFlag();
}

CString VelaMVMainFrm::GetIdleStatusText() const { return GetReadyText(); }

bool VelaMVMainFrm::RunCommand(const CString& name, std::vector<PSET::Property*>& params, VelaCommandMgr::Echo echo) {
  ClearCancelOfNewOperation();
  const UTIL::ProgressOperation operation(this);
  try {
    return m_pCommandMgr->RunCommand(name, params, echo);
  } catch (const VelaCommandNotOpenDocument& e) {
    ::PrintMessage(e.m_msg);
    return false;
  } catch (const VelaNotFoundCommand& notFound) {
    // A command of the table without a class of its own is one of the frame's, under its name or an alias.
    std::vector<CString> names{name};
    if (const COMMAND::CommandMgr::CommandDef* definition = m_pCommandMgr->FindCommandDef(name)) {
      names.push_back(definition->GetName());
      for (const CString& alias : definition->GetAliases()) names.push_back(alias);
    }
    for (const CString& builtIn : names) {
      if (!MFC::MFCMainFrameMDI::IsBuiltInCommand(builtIn)) continue;
      MFC::MFCMainFrameMDI::RunCommand(builtIn);
      return true;
    }
    // Last, the add-ins; a name none of them knows is a command that does not exist.
    VelaAppContextIF* context = GetVelaAppContext();
    VelaAddInMgr* addIns = context ? context->GetVelaAddInMgr() : nullptr;
    if (!addIns) throw;
    try {
      addIns->RunCommand(name.GetString());
    } catch (const GE3D::ExceptionNotFound&) {
      throw notFound;
    }
  }
  return true;
}

void VelaMVMainFrm::RunCommand(const CString& name) {
  std::vector<PSET::Property*> params;
  RunCommand(name, params);
}

void VelaMVMainFrm::BroadcastSelection(VelaMVViewIF* source, const std::vector<STPIF::Instance*>& instances,
                                       int state) {
  m_pSelection->Broadcast(source, instances, state);
}

void VelaMVMainFrm::ShowInstanceProperties(STPIF::Instance* instance) { m_pProperties->Show(instance); }

void VelaMVMainFrm::ShowSelectionProperties(const std::vector<STPIF::Instance*>& selected) {
  m_pProperties->ShowSelection(selected);
}

STPIF::Instance* VelaMVMainFrm::GetShownInstance() const { return m_pProperties->GetShownInstance(); }

void VelaMVMainFrm::UpdatePropertiesPane() { m_pProperties->Update(); }

bool VelaMVMainFrm::HasPaneEditsNotApplied(const VelaMVDoc* doc) const {
  VelaMVDoc* pending = m_pProperties ? m_pProperties->DocOfPendingEdits() : nullptr;
  return pending && (!doc || doc == pending);
}

void VelaMVMainFrm::DropPaneEdits(const VelaMVDoc* doc) {
  if (!m_pProperties || !doc || m_pProperties->DocOfPendingEdits() != doc) return;
  if (UsesPropertiesPane() && GetPropertiesWnd()) GetPropertiesWnd()->UpdatePropertySets();
  m_pProperties->UpdateWindowMarks();
}

void VelaMVMainFrm::LetPaneGoOf(const VelaMVDoc* doc) {
  if (m_pProperties) m_pProperties->LetGoOf(doc);
}

bool VelaMVMainFrm::SettlePaneEdits(const VelaMVDoc* doc) {
  if (!m_pProperties) return true;
  VelaMVDoc* pending = m_pProperties->DocOfPendingEdits();
  if (!pending || (doc && doc != pending)) return true;
  return m_pProperties->SettlePendingEdits(nullptr, pending);
}

void VelaMVMainFrm::OnDocumentActivated(MFC::MFCDoc* doc) { m_pProperties->Follow(dynamic_cast<VelaMVDoc*>(doc)); }

std::vector<std::pair<CString, CString>> VelaMVMainFrm::GetInstanceMenuItems(const STPIF::Instance* instance) const {
  std::vector<std::pair<CString, CString>> items;
  VelaAppContextIF* context = GetVelaAppContext();
  if (!instance || !context) return items;
  for (const auto& [entityType, entries] : context->GetContextMenus().m_ifcMenus) {
    if (!instance->IsDerivedFrom(entityType)) continue;
    for (const auto& entry : entries) items.push_back(entry);
  }
  return items;
}

unsigned VelaMVMainFrm::TakeFreeCommandId() const {
  for (unsigned id = MFC::kCommandIdFirst; id <= static_cast<unsigned>(MFC::kCommandIdLast); ++id) {
    if (!m_commands.count(id)) return id;
  }
  return 0;
}

void VelaMVMainFrm::ShowInstanceContextMenu(STPIF::Instance* instance) {
  std::vector<MenuCommand> items;
  for (const auto& [caption, command] : GetInstanceMenuItems(instance)) {
    MenuCommand& item = items.emplace_back(MenuCommand{caption, command, {}});
    item.params.push_back(
        std::make_unique<PSET::PropertyInt>(nullptr, L"id", static_cast<std::int32_t>(instance->GetId())));
  }
  PopupCommands(items);
}

bool VelaMVMainFrm::PopupCommands(std::vector<MenuCommand>& items, wxWindow* dialog) {
  if (items.empty()) return false;
  wxMenu menu;
  std::vector<unsigned> ids;
  // The menu's ids leave the command map whatever happens, so that they serve the next menu.
  struct Release {
    std::map<unsigned, CommandRecord>& commands;
    std::vector<unsigned>& ids;
    ~Release() {
      for (unsigned id : ids) {
        auto it = commands.find(id);
        if (it == commands.end()) continue;
        for (PSET::Property* param : it->second.params) delete param;
        commands.erase(it);
      }
    }
  } release{m_commands, ids};
  for (MenuCommand& item : items) {
    const unsigned id = TakeFreeCommandId();
    if (id == 0) break;
    CommandRecord record;
    record.name = item.command;
    for (auto& param : item.params) record.params.push_back(param.release());
    m_commands.emplace(id, std::move(record));
    ids.push_back(id);
    menu.Append(static_cast<int>(id), MFC::ToWx(item.caption));
  }
  m_pMenuWindow = dialog;
  int chosen = wxID_NONE;
  try {
    chosen = m_menuPopup(menu);
  } catch (...) {
    m_pMenuWindow = nullptr;
    throw;
  }
  m_pMenuWindow = nullptr;
  if (chosen == wxID_NONE || !m_commands.count(static_cast<unsigned>(chosen))) return true;
  if (dialog) {
    wxCommandEvent run(wxEVT_MENU, chosen);
    run.SetEventObject(dialog);
    dialog->GetEventHandler()->ProcessEvent(run);
  } else {
    RunCommandId(static_cast<unsigned>(chosen));
  }
  return true;
}

std::vector<VelaMVMainFrm::MenuCommand> VelaMVMainFrm::GetPropertyGridMenuItems(wxWindow* owner,
                                                                                wxPGProperty* selected) const {
  return m_pProperties->MenuItems(owner, selected);
}

int VelaMVMainFrm::PropertyGridSubIF_GetStartForExpand() { return m_pProperties->StartForExpand(); }

wxPropertyGrid* VelaMVMainFrm::PropertyGridSubIF_GetPropertyGridCtrl() { return m_pProperties->Grid(); }

void VelaMVMainFrm::PropertyGridSubIF_ShowInstance(STPIF::Instance* instance) { ShowInstanceProperties(instance); }

void VelaMVMainFrm::PropertyGridSubIF_Redraw() { m_pProperties->Redraw(); }

void VelaMVMainFrm::RunCommandId(unsigned id) {
  const auto it = m_commands.find(id);
  if (it == m_commands.end()) {
    MFC::MFCMainFrameMDI::OnCommandRange(id);
    return;
  }
  ClearCancelFlag();
  const CString name = it->second.name;
  const std::vector<PSET::Property*> own = it->second.params;
  RunReportingErrors([&] {
    CheckComboIndex(name, own);
    // The run gets copies; the entry keeps its parameters for the next time.
    std::vector<PSET::Property*> params;
    struct Free {
      std::vector<PSET::Property*>& params;
      ~Free() {
        for (PSET::Property* param : params) delete param;
      }
    } free{params};
    for (const PSET::Property* param : own) {
      if (PSET::Property* copy = CopyParameter(param)) params.push_back(copy);
    }
    RunCommand(name, params);
  });
}

void VelaMVMainFrm::CommandPromptWndIF_OnEnter(const CString& line) {
  RunReportingErrors([&] {
    // The waiting query reads the line first (an answer it refused with its message is used up too); a line it
    // does not take is a command.
    if (m_pCommandMgr->GetCurrentQuery() && m_pCommandMgr->SetQueryValueFromText(line) != 0) return;
    CString name = line;
    name.Trim();
    if (name.IsEmpty()) return;
    std::vector<PSET::Property*> params;
    RunCommand(name, params, VelaCommandMgr::Echo::kAlreadyPrinted);
  });
}

void VelaMVMainFrm::OnCommandEnd(COMMAND::CommandA*) { SetMessageBarText(L" "); }

void VelaMVMainFrm::OnQueryStart(COMMAND::Query* query) { SetMessageBarText(query ? query->GetPrompt() : CString()); }

void VelaMVMainFrm::PrintMessage(const CString& text) { ::PrintMessage(text); }

void VelaMVMainFrm::PrintPrompt(const CString& text) { ::PrintMessage(text); }

COMMAND::CommandMgrIFDoc* VelaMVMainFrm::ActiveDocument() const {
  VelaAppContextIF* context = GetVelaAppContext();
  return dynamic_cast<COMMAND::CommandMgrIFDoc*>(context ? context->GetActiveVelaMVDoc() : nullptr);
}

std::vector<ABSTRUCT::OBJECT*> VelaMVMainFrm::GetSelection(int arg1, int arg2, int mode) {
  COMMAND::CommandMgrIFDoc* document = ActiveDocument();
  return document ? document->GetSelection(arg1, arg2, mode) : std::vector<ABSTRUCT::OBJECT*>();
}

void VelaMVMainFrm::ReservedOp2(const std::vector<ABSTRUCT::OBJECT*>& objects) {
  if (COMMAND::CommandMgrIFDoc* document = ActiveDocument()) document->ReservedOp2(objects);
}

void VelaMVMainFrm::ReservedOp3(const std::vector<ABSTRUCT::OBJECT*>& objects) {
  if (COMMAND::CommandMgrIFDoc* document = ActiveDocument()) document->ReservedOp3(objects);
}

void VelaMVMainFrm::ReservedOp4(const std::vector<ABSTRUCT::OBJECT*>& objects) {
  if (COMMAND::CommandMgrIFDoc* document = ActiveDocument()) document->ReservedOp4(objects);
}

COMMAND::CommandMgrIFView* VelaMVMainFrm::ActiveViewEngine() const {
  auto* view = dynamic_cast<VelaMVView3D*>(GetActiveView());
  return view ? view->GetEngine() : nullptr;
}

void VelaMVMainFrm::SetRubberBands(const std::vector<const GE3D::Curve3d*>& curves) {
  if (COMMAND::CommandMgrIFView* view = ActiveViewEngine()) view->SetRubberBands(curves);
}

void VelaMVMainFrm::AddRubberBand(const GE3D::Curve3d* curve) {
  if (COMMAND::CommandMgrIFView* view = ActiveViewEngine()) view->AddRubberBand(curve);
}

void VelaMVMainFrm::ZoomToPoints(const GE3D::Point3d& pt1, const GE3D::Point3d& pt2) {
  if (COMMAND::CommandMgrIFView* view = ActiveViewEngine()) view->ZoomToPoints(pt1, pt2);
}

bool VelaMVMainFrm::IsWindowRect(const GE3D::Point3d& pt1, const GE3D::Point3d& pt2) {
  COMMAND::CommandMgrIFView* view = ActiveViewEngine();
  return view && view->IsWindowRect(pt1, pt2);
}

int VelaMVMainFrm::ReservedOp5(const GE3D::Matrix3d& matrix, int value) {
  COMMAND::CommandMgrIFView* view = ActiveViewEngine();
  return view ? view->ReservedOp5(matrix, value) : 0;
}

void VelaMVMainFrm::ReservedOp6(int value) {
  if (COMMAND::CommandMgrIFView* view = ActiveViewEngine()) view->ReservedOp6(value);
}

void VelaMVMainFrm::MFCMainFrameMDIIF_ShowException(GE3D::Exception error) { ReportError(error.GetMessage()); }

bool VelaMVMainFrm::DocPanePropertiesIF_OnContextMenu(wxWindow* window, const wxPoint&, wxPGProperty* selected) {
  bool shown = false;
  RunReportingErrors([&] {
    // A grid of a dialog (the instance explorer) owns its menu's commands; the properties pane's are the frame's.
    wxWindow* owner = window ? wxGetTopLevelParent(window) : nullptr;
    if (!dynamic_cast<wxDialog*>(owner)) owner = this;
    std::vector<MenuCommand> items = GetPropertyGridMenuItems(owner, selected);
    shown = PopupCommands(items, owner != this ? owner : nullptr);
  });
  return shown;
}

CString VelaMVMainFrm::DocPanePropertiesIF_GetDescription(wxPGProperty* item) {
  return m_pProperties->Description(item);
}

bool VelaMVMainFrm::DocPanePropertiesIF_OnPropertyChanged(wxPGProperty*) {
  // The row is marked modified once this returns: its model's windows show the mark a moment later.
  CallAfter([this] { MFC::CatchAtEventBoundary(this, [&] { m_pProperties->UpdateWindowMarks(); }); });
  return true;
}

void VelaMVMainFrm::DocPanePropertiesIF_Apply(const std::vector<wxPGProperty*>& items) { m_pProperties->Apply(items); }

std::vector<PSET::PropertySet*> VelaMVMainFrm::DocPanePropertiesIF_GetPropertySets(
    const std::vector<PSET::PropertySet*>& current) {
  return m_pProperties->PropertySets(current);
}

UTIL::DocUndoMgr* VelaMVMainFrm::DocPaneTreeIF_GetUndoMgr() {
  VelaAppContextIF* context = GetVelaAppContext();
  VelaMVDoc* doc = context ? context->GetActiveVelaMVDoc() : nullptr;
  return doc ? doc->GetUndoMgr() : nullptr;
}

std::vector<PSET::Property*> VelaMVMainFrm::TreeCommandParams(const CString& command, UTIL::TreeNode* node) {
  auto is = [&command](const wchar_t* name) { return command.CompareNoCase(name) == 0; };
  std::vector<PSET::Property*> params;
  if (is(L"_CmdExportAsCSV")) {
    params.push_back(new PSET::PropertyStr(nullptr, L"title", node ? node->m_name : CString()));
  } else if (is(L"_CmdZoom") || is(L"_CmdDelete") || is(L"_CmdRegen") || is(L"_CmdHyperLink") ||
             is(L"_CmdCreateIfcBuildingStorey") || is(L"_CmdCreateIfcGrid") || is(L"_CmdCreateIfcBuilding") ||
             is(L"_CmdCreateIfcSite")) {
    auto* instNode = dynamic_cast<TreeNodeInst*>(node);
    GE3D_ASSERT(instNode);
    params.push_back(
        new PSET::PropertyInt(nullptr, L"id", static_cast<std::int32_t>(instNode->GetInstance()->GetId())));
  } else if (is(L"_CmdViewTreeNodesExpand")) {
    params.push_back(new PSET::PropertyBool(nullptr, L"Expand", true));
  } else if (is(L"_CmdViewTreeNodesCollapse")) {
    params.push_back(new PSET::PropertyBool(nullptr, L"Expand", false));
  }
  return params;
}

void VelaMVMainFrm::DocPaneTreeIF_OnCommand(const CString& command, UTIL::TreeNode* node) {
  RunReportingErrors([&] {
    std::vector<PSET::Property*> params = TreeCommandParams(command, node);
    ::RunCommandWithParams(command, params);
  });
}

void VelaMVMainFrm::DocPaneTreeIF_OnSelChanged(UTIL::TreeNode* node) { m_pSelection->OnTreeSelChanged(node); }

void VelaMVMainFrm::STPHelperIF_OnInstanceDeleted(STPIF::Instance* instance) {
  m_pSelection->OnInstanceDeleted(instance);
}

void VelaMVMainFrm::STPHelperIF_OnInstanceCreated(STPIF::Instance* instance) {
  m_pSelection->OnInstanceCreated(instance);
}

void VelaMVMainFrm::STPHelperIF_OnAttrChanged(STPIF::Attr* attr) { m_pSelection->OnAttrChanged(attr); }

void VelaMVMainFrm::OnDropFiles(wxDropFilesEvent& event) {
  RunReportingErrors([&] {
    const wxString* files = event.GetFiles();
    for (int i = 0; i < event.GetNumberOfFiles(); ++i) VelaApp::Get().OnFileOpen(MFC::FromWx(files[i]));
  });
}
