// The base of the application's main window: MDI notebook in the centre, panes docked around it.
#include "LibMfc/MFCMainFrameMDI.h"

#include <wx/display.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/utils.h>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Util/RegHelper.h"
#include "Lib3d/XmlIFXml/Element.h"
#include "LibGlobal/Captions.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/GlobalAppInterface.h"
#include "LibGlobal/GlobalGuiDef.h"
#include "LibGlobal/GlobalSysValContainer.h"
#include "LibMfc/AppContextIF.h"
#include "LibMfc/BuiltInDialogsIF.h"
#include "LibMfc/CatchAtEventBoundary.h"
#include "LibMfc/CommandIds.h"
#include "LibMfc/DocPaneCommand.h"
#include "LibMfc/DocPaneProperties.h"
#include "LibMfc/DocPaneTree.h"
#include "LibMfc/MDIClientWindow.h"
#include "LibMfc/MFCDocManager.h"
#include "LibMfc/MFCMainFrameMDIIF.h"
#include "LibMfc/MFCView.h"
#include "LibMfc/RibbonBuilder.h"
#include "LibMfc/VirtualKeys.h"
#include "LibMfc/WorkArea.h"
#include "LibMfc/WxText.h"
#include "LibPlatform/Prompt.h"

namespace MFC {

namespace {

// The built-in dialogs, or the error that names the one that is missing.
BuiltInDialogsIF& RequireDialogs(BuiltInDialogsIF* dialogs, const wchar_t* name) {
  if (!dialogs) {
    CString text;
    text.Format(L"The dialog \"%s\" is not available.", name);
    throw GE3D::Exception(text);
  }
  return *dialogs;
}

// The least size of the window, in pixels at 96 dots per inch: room for the ribbon, the documents' tabs and every
// pane at its least size.
const wxSize kMinFrameSize(640, 480);

// Nine tenths of the work area of the display under the pointer each way, in its middle.
wxRect FirstStartRect() {
  const int found = wxDisplay::GetFromPoint(wxGetMousePosition());
  const wxRect area = wxDisplay(found == wxNOT_FOUND ? 0u : static_cast<unsigned>(found)).GetClientArea();
  const wxSize size(area.width * 9 / 10, area.height * 9 / 10);
  return wxRect(area.x + (area.width - size.x) / 2, area.y + (area.height - size.y) / 2, size.x, size.y);
}

// Whether any part of the rectangle lies on one of the displays now connected.
bool IsOnSomeDisplay(const wxRect& rect) {
  for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
    if (wxDisplay(i).GetGeometry().Intersects(rect)) return true;
  }
  return false;
}

// The standard file commands that the frame sends to itself by id, or 0 for another name (without regard to case).
int FileCommandId(const CString& name) {
  static const struct {
    const wchar_t* name;
    int id;
  } kCommands[] = {{L"FileNew", kIdFileNew},   {L"FileOpen", kIdFileOpen},     {L"FileClose", kIdFileClose},
                   {L"FileSave", kIdFileSave}, {L"FileSaveAs", kIdFileSaveAs}, {L"FilePrint", kIdFilePrint}};
  for (const auto& command : kCommands) {
    if (name.CompareNoCase(command.name) == 0) return command.id;
  }
  return 0;
}

bool IsWayland() {
#if wxCHECK_VERSION(3, 2, 0)
  return wxGetDisplayInfo().type == wxDisplayWayland;
#else
  return false;
#endif
}

}  // namespace

MFCMainFrameMDI::MFCMainFrameMDI(MFCMainFrameMDIIF* owner, bool usePropWnd, bool useTreeWnd, bool useCommandPane,
                                 DocPanePropertiesIF* propertiesOwner, DocPaneTreeIF* treeOwner)
    : m_pOwner(owner),
      m_pPropertiesOwner(propertiesOwner),
      m_pTreeOwner(treeOwner),
      m_bUsePropWnd(usePropWnd),
      m_bUseTreeWnd(useTreeWnd),
      m_bUseCommandPane(useCommandPane),
      m_sectionName(kSectionName),
      m_entryName(kEntryName) {}

MFCMainFrameMDI::MFCMainFrameMDI()
    : m_bUsePropWnd(true),
      m_bUseTreeWnd(true),
      m_bUseCommandPane(true),
      m_sectionName(kDefaultSectionName),
      m_entryName(kDefaultEntryName) {}

MFCMainFrameMDI::~MFCMainFrameMDI() {
  if (m_bTextOutputInstalled) {
    GLOBAL::Global* global = GLOBAL::Global::Current();
    if (global && global->m_pAppInterface) global->m_pAppInterface->m_pPrint = nullptr;
  }
  m_pPropertiesPane.reset();
  m_pTreePane.reset();
  m_pCommandPane.reset();
  m_auiManager.UnInit();
}

bool MFCMainFrameMDI::Create(wxDocManager* manager, const CString& title, const wxPoint& pos, const wxSize& size) {
  const wxRect first = FirstStartRect();
  const wxPoint place = size == wxDefaultSize && pos == wxDefaultPosition ? first.GetPosition() : pos;
  if (!MFCMainFrameMDIBase::Create(manager, nullptr, wxID_ANY, ToWx(title), place,
                                   size == wxDefaultSize ? first.GetSize() : size, wxDEFAULT_FRAME_STYLE))
    return false;
  // Below its least size GTK would be asked to lay the panes out at negative sizes (and reports each); window
  // managers keep the window at least this large.
  SetMinSize(FromDIP(kMinFrameSize));
  m_auiManager.SetManagedWindow(this);
  // GTK hands the window a passing size of its decorations alone (nothing inside) when the window manager first
  // tells it their size; laid out then, every pane would be sized below nothing (GTK criticals, pixman's invalid
  // rectangles). The layout waits for a size the panes fit in, which the next size event brings. Bound here, this
  // comes before the manager's own handler.
  m_auiManager.Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    const wxSize least = GetMinSize();
    const wxSize inside = GetClientSize();
    if (inside.x < least.x / 2 || inside.y < least.y / 2) return;
    event.Skip();
  });
  BindEvents();
  int result = -1;
  CatchAtEventBoundary(this, [&] { result = OnCreate(); });
  return result == 0;
}

wxAuiMDIClientWindow* MFCMainFrameMDI::OnCreateClient() { return new MDIClientWindow(this); }

int MFCMainFrameMDI::OnCreate() {
  // Text printed by the global services goes to the command pane, while this frame lives.
  GLOBAL::Global* global = GLOBAL::Global::Current();
  if (global && global->m_pAppInterface) {
    global->m_pAppInterface->m_pPrint = [this](const CString& text) {
      if (m_bUseCommandPane && m_pCommandPane) m_pCommandPane->Print(text);
    };
    m_bTextOutputInstalled = true;
  }
  CreateRibbon();
  if (m_bUsePropWnd) CreatePropertiesPane();
  if (m_bUseTreeWnd) CreateTreePane();
  if (m_bUseCommandPane) CreateCommandPane();
  CreateRibbonStatusBar();
  m_auiManager.AddPane(GetClientWindow(), wxAuiPaneInfo().Name("documents").CenterPane().PaneBorder(false));
  m_auiManager.Update();
  return 0;
}

void MFCMainFrameMDI::BindEvents() {
  Bind(
      wxEVT_MENU,
      [this](wxCommandEvent& event) {
        CatchAtEventBoundary(this, [&] { OnCommandRange(static_cast<unsigned>(event.GetId())); });
      },
      kCommandIdFirst, kCommandIdLast);
  Bind(
      wxEVT_RIBBONBUTTONBAR_CLICKED,
      [this](wxRibbonButtonBarEvent& event) {
        CatchAtEventBoundary(this, [&] { OnCommandRange(static_cast<unsigned>(event.GetId())); });
      },
      kCommandIdFirst, kCommandIdLast);
  Bind(
      wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(true); }, kCommandIdFirst, kCommandIdLast);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { CatchAtEventBoundary(this, [&] { ShowHelp(); }); }, kIdHelp);
  Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_ESCAPE) CatchAtEventBoundary(this, [&] { OnEscape(); });
    // Alt+F opens the application menu, as its key tip does.
    if (event.GetModifiers() == wxMOD_ALT && event.GetKeyCode() == 'F' && m_pApplicationButton) {
      CatchAtEventBoundary(this, [&] { OpenApplicationMenu(); });
      return;
    }
    event.Skip();
  });
  BindRibbonEvents();
}

std::vector<DocPaneA*> MFCMainFrameMDI::GetDocPanes() {
  std::vector<DocPaneA*> panes;
  if (m_bUsePropWnd && m_pPropertiesPane) panes.push_back(m_pPropertiesPane.get());
  if (m_bUseTreeWnd && m_pTreePane) panes.push_back(m_pTreePane.get());
  if (m_bUseCommandPane && m_pCommandPane) panes.push_back(m_pCommandPane.get());
  return panes;
}

void MFCMainFrameMDI::CreatePropertiesPane() {
  m_pPropertiesPane = std::make_unique<DocPaneProperties>(m_pPropertiesOwner, this,
                                                          GLOBAL::Global::GetMsgOfLibrary(L"GMSG_PROPERTIES"));
}

void MFCMainFrameMDI::CreateTreePane() {
  m_pTreePane = std::make_unique<DocPaneTree>(m_pTreeOwner, this, GLOBAL::Global::GetMsgOfLibrary(L"GMSG_TREE"));
}

void MFCMainFrameMDI::CreateCommandPane() {
  GLOBAL::Global* global = GLOBAL::Global::Current();
  GE3D_ASSERT(global && global->m_pGuiDef);
  const CString caption = GLOBAL::GetCaptionAttr(global->m_pGuiDef->GetDlgElement(nullptr, L"CommandPromptWnd"));
  m_pCommandPane = std::make_unique<DocPaneCommand>(this, this, caption);
}

void MFCMainFrameMDI::ShowHelp() {
  BuiltInDialogsIF& dialogs = RequireDialogs(m_pBuiltInDialogs, L"Help");
  try {
    dialogs.BuiltInDialogsIF_ShowHelp(this);
  } catch (const GE3D::ExceptionNotFoundFille& e) {
    PLATFORM::MessageBox(e.GetMessage(), CString(), MB_OK);
  }
}

DocPaneProperties* MFCMainFrameMDI::GetPropertiesWnd() {
  GE3D_ASSERT(m_bUsePropWnd);
  return m_pPropertiesPane.get();
}

DocPaneTree* MFCMainFrameMDI::GetTreeWnd() {
  GE3D_ASSERT(m_bUseTreeWnd);
  return m_pTreePane.get();
}

DocPaneCommand* MFCMainFrameMDI::GetCommandPaneWnd() {
  GE3D_ASSERT(m_bUseCommandPane);
  return m_pCommandPane.get();
}

void MFCMainFrameMDI::ShowException(GE3D::Exception error) {
  if (m_pOwner) {
    m_pOwner->MFCMainFrameMDIIF_ShowException(error);
  } else {
    PLATFORM::MessageBox(error.GetMessage(), CString(), MB_OK | MB_ICONERROR);
  }
}

void MFCMainFrameMDI::OnCommandRange(unsigned id) {
  ClearCancelFlag();
  const auto it = m_commands.find(id);
  if (it == m_commands.end()) {
    PLATFORM::MessageBox(GLOBAL::Global::GetMsgOfLibrary(L"GMSG_NOT_FOUND_COMMMAND"), CString(), MB_OK);
    return;
  }
  RunCommand(it->second.name);
}

bool MFCMainFrameMDI::IsBuiltInCommand(const CString& name) {
  for (const wchar_t* builtIn : {L"ChangeLangage", L"Option", L"ClearReg", L"OpenHelpFile"}) {
    if (name.CompareNoCase(builtIn) == 0) return true;
  }
  return FileCommandId(name) != 0;
}

void MFCMainFrameMDI::RunCommand(const CString& name) {
  ClearCancelFlag();
  auto is = [&name](const wchar_t* builtIn) { return name.CompareNoCase(builtIn) == 0; };
  if (is(L"ChangeLangage")) {
    RequireDialogs(m_pBuiltInDialogs, L"ChangeLangage").BuiltInDialogsIF_ChangeLanguage(this);
  } else if (is(L"Option")) {
    BuiltInDialogsIF& dialogs = RequireDialogs(m_pBuiltInDialogs, L"Option");
    std::vector<XMLIF::Element*> groups;
    GLOBAL::Global* global = GLOBAL::Global::Current();
    GE3D_ASSERT(global && global->m_pSysValContainer);
    for (const auto& def : global->m_pSysValContainer->GetXmlDefs()) {
      for (const auto& child : def.second->GetChildren()) {
        if (child->GetTag() == L"Group") groups.push_back(child.get());
      }
    }
    dialogs.BuiltInDialogsIF_Option(this, groups);
    std::vector<wxDocument*> documents;
    if (AppContextIF* context = GetAppContext()) {
      documents = context->AppContextIF_GetDocuments();
    } else if (GetDocumentManager()) {
      for (wxDocument* document : GetDocumentManager()->GetDocumentsVector()) documents.push_back(document);
    }
    for (wxDocument* document : documents) document->UpdateAllViews();
  } else if (is(L"ClearReg")) {
    if (PLATFORM::MessageBox(GLOBAL::Global::GetMsgOfLibrary(L"GMSG_IS_OK_CLEAR_ALl_SETTINGS"), CString(), MB_YESNO) ==
        IDYES) {
      PLATFORM::MessageBox(GLOBAL::Global::GetMsgOfLibrary(L"GMSG_CLEAR_ALl_SETTINGS_AS_REBOOT"), CString(),
                           MB_OK | MB_ICONINFORMATION);
      UTIL::RegHelper::s_bClearAll = true;
    } else {
      UTIL::RegHelper::s_bClearAll = false;
    }
  } else if (is(L"OpenHelpFile")) {
    ShowHelp();
  } else if (const int id = FileCommandId(name); id != 0) {
    SendFrameCommand(id);
  } else {
    throw GE3D::ExceptionNotFound(name);
  }
}

void MFCMainFrameMDI::SendFrameCommand(int id) {
  wxCommandEvent event(wxEVT_MENU, id);
  event.SetEventObject(this);
  GetEventHandler()->ProcessEvent(event);
}

AppContextIF* MFCMainFrameMDI::GetAppContext() const {
  auto* manager = dynamic_cast<MFCDocManager*>(GetDocumentManager());
  return manager ? manager->GetAppContext() : nullptr;
}

MFCView* MFCMainFrameMDI::GetActiveView() const {
  auto* child = dynamic_cast<wxDocChildFrameAnyBase*>(GetActiveChild());
  return child ? dynamic_cast<MFCView*>(child->GetView()) : nullptr;
}

void MFCMainFrameMDI::OnEscape() {
  if (m_bUseCommandPane && m_pCommandPane) m_pCommandPane->Cancel();
  if (MFCView* view = GetActiveView()) {
    // A view that has the focus gets the key itself.
    wxWindow* window = view->GetViewWindow();
    if (!window || wxWindow::FindFocus() != window) view->PreTranslateKeyDown(VK_ESCAPE);
  }
}

bool MFCMainFrameMDI::Show(bool show) {
  if (show) CatchAtEventBoundary(this, [&] { RestoreWindowRect(); });
  return MFCMainFrameMDIBase::Show(show);
}

bool MFCMainFrameMDI::Destroy() {
  CatchAtEventBoundary(this, [&] { SaveWindowRect(); });
  return MFCMainFrameMDIBase::Destroy();
}

void MFCMainFrameMDI::RestoreWindowRect() {
  const wxRect current = GetRect();
  const CRect fallback(current.x, current.y, current.x + current.width, current.y + current.height);
  const CRect stored = UTIL::RegHelper::GetRect(m_sectionName, m_entryName, fallback);
  if (stored == fallback || stored.IsRectEmpty()) return;
  const wxRect rect(stored.left, stored.top, stored.Width(), stored.Height());
  // The compositor places windows under Wayland: only the size is ours to give, kept within the work area.
  if (IsWayland()) {
    SetSize(FitIntoArea(wxRect(current.GetPosition(), rect.GetSize()), WorkAreaFor(current)).GetSize());
    return;
  }
  // A rectangle on a display that is no longer there would open the window out of sight.
  if (!IsOnSomeDisplay(rect)) return;
  // One remembered on a larger screen (or with a display since moved) would run past the work area's edges, with
  // the panes, Apply and the status bar's Cancel out of reach: it is made to fit.
  SetSize(FitIntoArea(rect, WorkAreaFor(rect)));
}

void MFCMainFrameMDI::SaveWindowRect() {
  const wxRect rect = GetRect();
  UTIL::RegHelper::SetRect(m_sectionName, m_entryName,
                           CRect(rect.x, rect.y, rect.x + rect.width, rect.y + rect.height));
}

}  // namespace MFC
