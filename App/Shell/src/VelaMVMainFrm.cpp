// The application's main window.
#include "App/VelaMVMainFrm.h"

#include <wx/accel.h>
#include <wx/artprov.h>
#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/mstream.h>
#include <wx/panel.h>
#include <wx/propgrid/propgrid.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textentry.h>
#include <wx/utils.h>

#include <memory>
#include <optional>
#include <string_view>

#include "App/CommandInputWx.h"
#include "App/PropertyGridModify.h"
#include "App/PropertyGridPropInfo.h"
#include "App/TreeNodeInst.h"
#include "App/TreeNodeView.h"
#include "App/VelaAddInMgr.h"
#include "App/VelaApp.h"
#include "App/VelaAppAccess.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaAppKey.h"
#include "App/VelaAppTexts.h"
#include "App/VelaDbDatabaseIfc.h"
#include "App/VelaDbDocument.h"
#include "App/VelaErrorLadder.h"
#include "App/VelaException.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaMVDoc.h"
#include "App/VelaMVView3D.h"
#include "App/VelaMVViewIF.h"
#include "App/VelaModelChange.h"
#include "App/VelaTreeAccess.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Pset/PropertySet.h"
#include "Lib3d/Util/Resources.h"
#include "LibCommand/Query.h"
#include "LibGL/Config.h"
#include "LibGL/GLView3d.h"
#include "LibGL/MeshA.h"
#include "LibGL/Model.h"
#include "LibGlobal/SysValHelper.h"
#include "LibIFC/PropertySetGet.h"
#include "LibMfc/CatchAtEventBoundary.h"
#include "LibMfc/CommandIds.h"
#include "LibMfc/DocPaneProperties.h"
#include "LibMfc/FixedTopPane.h"
#include "LibMfc/MFCDocManager.h"
#include "LibMfc/MfcPropertyGridProperty.h"
#include "LibMfc/WxText.h"
#include "LibStepcode/Attr.h"
#include "LibStepcode/AttrAggr.h"
#include "LibStepcode/AttrScalar.h"
#include "LibStepcode/AttrSelect.h"
#include "LibStepcode/AttributesGet.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/TypeDesc.h"

namespace {

// The framework document of the active window, when it is a model's.
VelaMVDoc* ActiveShellDoc() { return GetActiveVelaMVDoc(); }

// The texts of the message bar.
constexpr const wchar_t* kMessageBarButton = L"save";
constexpr const wchar_t* kMessageBarFirstText = L"DEBUG! ENV(DEV_DEBUG)";
// The item that opens the list of the open windows.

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

// The text field that has the keyboard focus, or null: its editing keys stay its own.
wxTextEntry* FocusedTextEntry() {
  for (wxWindow* window = wxWindow::FindFocus(); window; window = window->GetParent()) {
    if (auto* entry = dynamic_cast<wxTextEntry*>(window)) return entry;
    if (window->IsTopLevel()) break;
  }
  return nullptr;
}

}  // namespace

VelaMVMainFrm::VelaMVMainFrm() : MVGL::MVGLMainFrm(this, true, true, true, this, this) {
  SetGuiDefinitionKey(GetVelaAppKey());
  m_pCommandInput = std::make_unique<CommandInputWx>();
  m_pCommandMgr = std::make_unique<VelaCommandMgr>(this, this, this);
  m_pCommandMgr->SetCommandInput(m_pCommandInput.get());
  m_pTreeImages = MakeTreeImages();
  // The grid of the display covers 30 m whatever the stored settings say.
  if (GL3D::Config* config = GetConfig(); config && config->m_pGrid) {
    config->m_pGrid->m_Width = 30000.0;
    config->m_pGrid->m_Height = 30000.0;
  }
  m_menuPopup = [this](wxMenu& menu) { return GetPopupMenuSelectionFromUser(menu); };
  Bind(wxEVT_DROP_FILES, &VelaMVMainFrm::OnDropFiles, this);
}

VelaMVMainFrm::~VelaMVMainFrm() { m_pCommandMgr.reset(); }

int VelaMVMainFrm::OnCreate() {
  const int result = MVGL::MVGLMainFrm::OnCreate();
  GE3D_ASSERT_IMPL(result == 0, L"FALSE", L"");
  CreateMessageBar();
  ApplyWindowStyle(GLOBAL::SysValHelper::GetInt(L"WindowStyle"));
  BindKeys();
  DragAcceptFiles(true);
  // Bound after the framework's own close handler (bound when the window was made), so that it runs first: the
  // framework's closes every document and drops the document templates, which must not happen while a command
  // waits.
  Bind(wxEVT_CLOSE_WINDOW, &VelaMVMainFrm::OnClose, this);
  return 0;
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
      if (m_windowStyle != 2) return;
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
  if (!tabs || m_windowStyle != 2 || tabs->GetPageCount() == 0) return;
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
  if (m_windowStyle == 2 && tabs && tabs->GetSelection() != wxNOT_FOUND) {
    auto* child = dynamic_cast<wxDocChildFrameAnyBase*>(tabs->GetPage(tabs->GetSelection()));
    wxDocument* document = child ? child->GetDocument() : nullptr;
    if (document) title = MFC::FromWx(document->GetUserReadableName()) + L" - " + program;
  }
  if (MFC::FromWx(GetTitle()) != title) SetTitle(MFC::ToWx(title));
}

void VelaMVMainFrm::CreateMessageBar() {
  m_pMessageBar = new wxPanel(this, kIdMessageBar);
  auto* sizer = new wxBoxSizer(wxHORIZONTAL);
  auto* button = new wxButton(m_pMessageBar, kIdMessageBarButton, MFC::ToWx(kMessageBarButton), wxDefaultPosition,
                              wxDefaultSize, wxBU_EXACTFIT);
  button->SetToolTip(MFC::ToWx(VelaAppTexts::Get(VelaAppTexts::kMessageBarButtonTip)));
  auto* image = new wxStaticBitmap(m_pMessageBar, wxID_ANY,
                                   wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_MENU, wxSize(16, 16)));
  image->SetToolTip(MFC::ToWx(VelaAppTexts::Get(VelaAppTexts::kMessageBarImageTipTitle) + L"\n" +
                              VelaAppTexts::Get(VelaAppTexts::kMessageBarImageTip)));
  m_pMessageText = new wxStaticText(m_pMessageBar, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                    wxALIGN_LEFT | wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
  sizer->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 4);
  sizer->Add(image, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
  sizer->Add(m_pMessageText, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
  m_pMessageBar->SetSizer(sizer);
  const int height = m_pMessageBar->GetBestSize().y;
  m_auiManager.AddPane(m_pMessageBar, MFC::FixedTopPane("messagebar", 2, wxSize(-1, height)));
  m_auiManager.Update();
  SetMessageBarText(kMessageBarFirstText);
  // The bar's button has no command of its own.
  Bind(
      wxEVT_BUTTON, [](wxCommandEvent&) {}, kIdMessageBarButton);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { MFC::CatchAtEventBoundary(this, [&] { ToggleMessageBar(); }); },
      kIdMessageBar);
  Bind(
      wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Check(IsMessageBarShown()); }, kIdMessageBar);
}

void VelaMVMainFrm::SetMessageBarText(const CString& text) {
  if (!m_pMessageText) return;
  m_pMessageText->SetLabelText(MFC::ToWx(text));
}

CString VelaMVMainFrm::GetMessageBarText() const {
  return m_pMessageText ? MFC::FromWx(m_pMessageText->GetLabelText()) : CString();
}

bool VelaMVMainFrm::IsMessageBarShown() const {
  return m_pMessageBar && const_cast<wxAuiManager&>(m_auiManager).GetPane(m_pMessageBar).IsShown();
}

void VelaMVMainFrm::ToggleMessageBar() {
  if (!m_pMessageBar) return;
  wxAuiPaneInfo& pane = m_auiManager.GetPane(m_pMessageBar);
  pane.Show(!pane.IsShown());
  m_auiManager.Update();
}

void VelaMVMainFrm::BindKeys() {
  // The keys of the frame, which hold inside a running command's wait too.
  wxAcceleratorEntry entries[] = {
      {wxACCEL_CTRL, 'N', wxID_NEW},
      {wxACCEL_CTRL, 'O', wxID_OPEN},
      {wxACCEL_CTRL, 'S', wxID_SAVE},
      {wxACCEL_CTRL, 'P', wxID_PRINT},
      {wxACCEL_CTRL, 'Z', kIdUndo},
      {wxACCEL_CTRL, 'Y', kIdRedo},
      {wxACCEL_CTRL, 'C', kIdCopy},
      {wxACCEL_CTRL, 'X', kIdCut},
      {wxACCEL_CTRL, 'V', kIdPaste},
      {wxACCEL_CTRL, 'A', kIdSelectAll},
      {wxACCEL_NORMAL, WXK_DELETE, kIdDelete},
  };
  SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(std::size(entries)), entries));
  auto runByName = [this](int id, const wchar_t* name) {
    Bind(
        wxEVT_MENU, [this, name](wxCommandEvent&) { RunReportingErrors([&] { ::RunCommand(name); }); }, id);
  };
  // A text field with the focus keeps its editing keys: the keys act on its text, not on the model.
  auto textKey = [this](int id, const std::function<void(wxTextEntry&)>& edit, const wchar_t* name) {
    Bind(
        wxEVT_MENU,
        [this, edit, name](wxCommandEvent&) {
          if (wxTextEntry* entry = FocusedTextEntry()) {
            edit(*entry);
          } else if (name) {
            RunReportingErrors([&] { ::RunCommand(name); });
          }
        },
        id);
  };
  // Undo and redo are the model's own (the commands), not the framework's.
  runByName(kIdUndo, L"_CmdUndo");
  runByName(kIdRedo, L"_CmdRedo");
  textKey(
      kIdCopy, [](wxTextEntry& entry) { entry.Copy(); }, nullptr);
  textKey(
      kIdCut, [](wxTextEntry& entry) { entry.Cut(); }, nullptr);
  textKey(
      kIdPaste, [](wxTextEntry& entry) { entry.Paste(); }, nullptr);
  textKey(
      kIdSelectAll, [](wxTextEntry& entry) { entry.SelectAll(); }, L"_CmdEditSelectAll");
  textKey(
      kIdDelete,
      [](wxTextEntry& entry) {
        long from = 0;
        long to = 0;
        entry.GetSelection(&from, &to);
        if (from == to) to = from + 1;
        if (from < entry.GetLastPosition()) entry.Remove(from, std::min(to, entry.GetLastPosition()));
      },
      L"_CmdDelete");
}

void VelaMVMainFrm::OnClose(wxCloseEvent& event) {
  // A command that waits holds the frame's manager and views: it is cancelled first, and the window closes once
  // the command has ended.
  if (m_pCommandInput && m_pCommandInput->IsWaiting() && event.CanVeto()) {
    event.Veto();
    m_pCommandInput->TakeRequest([this] { Close(); });
    return;
  }
  event.Skip();
}

void VelaMVMainFrm::RunCommand(const CString& name, std::vector<PSET::Property*>& params) {
  try {
    m_pCommandMgr->RunCommand(name, params);
  } catch (const VelaCommandNotOpenDocument& e) {
    ::PrintMessage(e.m_msg);
  } catch (const VelaNotFoundCommand&) {
    try {
      MFC::MFCMainFrameMDI::RunCommand(name);
    } catch (const GE3D::ExceptionNotFound&) {
      // Last, the add-ins: their refusal (GE3D::ExceptionNotFound) goes to the caller.
      VelaAppContextIF* context = GetVelaAppContext();
      VelaAddInMgr* addIns = context ? context->GetVelaAddInMgr() : nullptr;
      if (!addIns) throw;
      addIns->RunCommand(name.GetString());
    }
  }
}

void VelaMVMainFrm::RunCommand(const CString& name) {
  std::vector<PSET::Property*> params;
  RunCommand(name, params);
}

void VelaMVMainFrm::BroadcastSelection(VelaMVViewIF* source, const std::vector<STPIF::Instance*>& instances,
                                       int state) {
  if (VelaMVDoc* doc = ActiveShellDoc()) {
    for (wxView* view : doc->GetViewsVector()) {
      auto* target = dynamic_cast<VelaMVViewIF*>(view);
      if (target && target != source) target->VelaMVViewIF_SetSelectState(instances, state);
    }
  }
  ShowInstanceProperties(instances.size() == 1 ? instances.front() : nullptr);
}

void VelaMVMainFrm::ShowInstanceProperties(STPIF::Instance* instance) {
  RunReportingErrors([&] {
    std::vector<std::unique_ptr<PSET::PropertySet>> sets;
    if (instance) {
      STPIF::AttributesGet attributes(instance->GetSTPHelper());
      sets.emplace_back(attributes.GetPropertySet(instance));
      LIBIFC::PropertySetGet::Imp propertySets(instance, instance->GetSTPHelper());
      for (auto& set : propertySets.GetPropertySets()) sets.push_back(std::move(set));
    }
    // The pane keeps what it showed when reading the sets failed.
    m_shownInstance = instance;
    if (MFC::DocPaneProperties* pane = PropertiesPane()) {
      std::vector<PSET::PropertySet*> owned;
      for (auto& set : sets) owned.push_back(set.release());
      pane->SetPropertySets(std::move(owned));
    }
  });
}

MFC::DocPaneProperties* VelaMVMainFrm::PropertiesPane() {
  return UsesPropertiesPane() ? m_pPropertiesPane.get() : nullptr;
}

void VelaMVMainFrm::UpdatePropertiesPane() {
  if (MFC::DocPaneProperties* pane = PropertiesPane()) pane->UpdatePropertySets();
}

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

bool VelaMVMainFrm::PopupCommands(std::vector<MenuCommand>& items) {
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
  const int chosen = m_menuPopup(menu);
  if (chosen != wxID_NONE && m_commands.count(static_cast<unsigned>(chosen)))
    RunCommandId(static_cast<unsigned>(chosen));
  return true;
}

std::vector<VelaMVMainFrm::MenuCommand> VelaMVMainFrm::GetPropertyGridMenuItems(wxWindow* owner,
                                                                                wxPGProperty* selected) const {
  std::vector<MenuCommand> items;
  if (!selected) return items;
  const PropertyGridPropInfo s(selected);
  const PropertyGridPropInfo p(selected->GetParent() && !selected->GetParent()->IsRoot() ? selected->GetParent()
                                                                                         : nullptr);
  // The caption of a command is the explorer menu's, else the command's name; every item names its owner window.
  std::vector<std::pair<CString, CString>> explore;
  if (VelaAppContextIF* context = GetVelaAppContext()) explore = context->GetContextMenus().m_exploreMenus;
  auto add = [&](const wchar_t* command, std::vector<std::unique_ptr<PSET::Property>> params = {}) {
    CString caption = command;
    for (const auto& [name, text] : explore) {
      if (name == command) {
        caption = text;
        break;
      }
    }
    params.push_back(std::make_unique<PSET::PropertyPtr>(nullptr, L"wnd", owner));
    items.push_back(MenuCommand{caption, command, std::move(params)});
  };
  auto str = [](const wchar_t* name, const CString& value) {
    return std::make_unique<PSET::PropertyStr>(nullptr, name, value);
  };
  auto id = [](STPIF::Instance* instance) {
    return std::make_unique<PSET::PropertyInt>(nullptr, L"id", static_cast<std::int32_t>(instance->GetId()));
  };
  auto params = [](auto... made) {
    std::vector<std::unique_ptr<PSET::Property>> list;
    (list.push_back(std::move(made)), ...);
    return list;
  };
  auto expandCollapse = [&] {
    add(L"_CmdPropertyGridNodesExpand", params(std::make_unique<PSET::PropertyBool>(nullptr, L"Expand", true)));
    add(L"_CmdPropertyGridNodesCollapse", params(std::make_unique<PSET::PropertyBool>(nullptr, L"Expand", false)));
  };
  auto newInstance = [&](const CString& typeName) {
    add(L"_CmdPropertyGridGroupPropertyNew",
        params(str(L"typeName", typeName), std::make_unique<PSET::PropertyBool>(nullptr, L"multi", false)));
  };
  const bool inList = p.m_attrAggr != nullptr;
  if (s.m_attrInst) {
    expandCollapse();
    if (inList) {
      const CString elementType = p.m_attrAggr->GetSubItemTypeName();
      add(L"_CmdPropertyGridGroupPropertySelect",
          params(str(L"typeName", elementType), str(L"name", p.m_attrAggr->GetName())));
      newInstance(elementType);
      add(L"_CmdPropertyGridGroupPropertyRemoveFromTheList");
    } else {
      const CString domain = s.m_attrInst->GetTypeDesc()->GetName();
      add(L"_CmdPropertyGridGroupPropertySelect", params(str(L"typeName", domain), str(L"name", s.m_attr->GetName())));
      add(L"_CmdPropertyGridGroupPropertySelectNULL", params(str(L"name", s.m_attr->GetName())));
      newInstance(domain);
    }
    if (STPIF::Instance* referred = s.Referred()) add(L"_CmdPropertyGridGroupPropertyDelete", params(id(referred)));
  } else if (s.m_attrAggr) {
    expandCollapse();
    add(L"_CmdPropertyGridGroupPropertyAddPrimitiveToList");
  } else if (inList && !s.m_attrSelect) {
    add(L"_CmdPropertyGridGroupPropertyRemoveFromTheList");
  } else if (s.m_instance) {
    expandCollapse();
    add(L"_CmdPropertyGridGroupPropertyDelete", params(id(s.m_instance)));
  } else if (p.m_instance && !s.m_attrSelect) {
    expandCollapse();
    add(L"_CmdPropertyGridGroupPropertyDelete", params(id(p.m_instance)));
  } else if (s.m_attrSelect && inList) {
    expandCollapse();
  } else if (s.m_attrSelect && (p.m_attrInst || p.m_instance) && p.Referred()) {
    expandCollapse();
    add(L"_CmdPropertyGridGroupPropertyChangeSelectType",
        params(id(p.Referred()), str(L"name", s.m_attrSelect->GetName())));
    if (STPIF::Instance* held = s.Referred()) {
      add(L"_CmdPropertyGridGroupPropertySelectNULL", params(str(L"name", s.m_attrSelect->GetName())));
      add(L"_CmdPropertyGridGroupPropertyDelete", params(id(held)));
    }
  }
  add(L"_CmdPropertyGridGroupPropertyCopyTypeName", params(str(L"name", MFC::FromWx(selected->GetLabel()))));
  add(L"_CmdPropertyGridGroupPropertyCopyDescription",
      params(str(L"description", MFC::FromWx(selected->GetHelpString()))));
  return items;
}

int VelaMVMainFrm::PropertyGridSubIF_GetStartForExpand() {
  wxPropertyGrid* grid = PropertyGridSubIF_GetPropertyGridCtrl();
  wxPGProperty* selected = grid ? grid->GetSelection() : nullptr;
  const PSET::Property* row = selected ? MFC::GetPsetProperty(MFC::GetRootProperty(selected)) : nullptr;
  auto* instance = row ? static_cast<STPIF::Instance*>(row->GetData()) : nullptr;
  return instance ? static_cast<int>(instance->GetId()) : -1;
}

wxPropertyGrid* VelaMVMainFrm::PropertyGridSubIF_GetPropertyGridCtrl() {
  MFC::DocPaneProperties* pane = GetPropertiesWnd();
  return pane ? pane->GetGrid() : nullptr;
}

void VelaMVMainFrm::PropertyGridSubIF_ShowInstance(STPIF::Instance* instance) { ShowInstanceProperties(instance); }

void VelaMVMainFrm::PropertyGridSubIF_Redraw() {
  if (wxPropertyGrid* grid = PropertyGridSubIF_GetPropertyGridCtrl()) grid->Refresh(true);
}

void VelaMVMainFrm::RunCommandId(unsigned id) {
  const auto it = m_commands.find(id);
  if (it == m_commands.end()) {
    MFC::MFCMainFrameMDI::OnCommandRange(id);
    return;
  }
  ClearCancelFlag();
  const CString name = it->second.name;
  const std::vector<PSET::Property*> own = it->second.params;
  const bool ran = RunReportingErrors([&] {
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
  if (ran) {
    ProgressBarIF1_SetMessage(L"Ready");
    double zero = 0.0;
    ProgressBarIF1_SetPos(zero);
  }
}

void VelaMVMainFrm::CommandPromptWndIF_OnEnter(const CString& line) {
  RunReportingErrors([&] {
    // The waiting query reads the line first; a line it does not take is a command.
    if (m_pCommandMgr->GetCurrentQuery() && m_pCommandMgr->SetQueryValueFromText(line) == 1) return;
    CString name = line;
    name.Trim();
    if (name.IsEmpty()) return;
    std::vector<PSET::Property*> params;
    ::RunCommandWithParams(name, params);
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
    shown = PopupCommands(items);
  });
  return shown;
}

CString VelaMVMainFrm::DocPanePropertiesIF_GetDescription(wxPGProperty* item) {
  CString description;
  RunReportingErrors([&] {
    const PropertyGridPropInfo info(item);
    if (info.m_instance) {
      description = info.m_instance->GetEntName();
    } else if (info.m_attr) {
      description = info.m_attr->GetTypeString();
    }
  });
  return description;
}

bool VelaMVMainFrm::DocPanePropertiesIF_OnPropertyChanged(wxPGProperty*) { return true; }

void VelaMVMainFrm::DocPanePropertiesIF_Apply(const std::vector<wxPGProperty*>& items) {
  RunReportingErrors([&] {
    // The rows are checked (and directions normalised in the grid) before anything is written.
    std::vector<wxPGProperty*> modified = items;
    ChangeModel({[&] { CmdPropertyGridModify(modified); }, [&] { return WritePropertyGridRows(modified); }});
    for (wxPGProperty* row : modified) {
      MFC::SetOriginalValue(row);
      MFC::ResetOriginalValue(row);
    }
  });
}

std::vector<PSET::PropertySet*> VelaMVMainFrm::DocPanePropertiesIF_GetPropertySets(
    const std::vector<PSET::PropertySet*>& current) {
  std::vector<PSET::PropertySet*> sets;
  RunReportingErrors([&] {
    STPIF::STPHelper* model = GetSTPHelper();
    STPIF::AttributesGet attributes(model);
    for (PSET::PropertySet* set : current) {
      // A set of an instance that undo took away is left out.
      auto* instance = dynamic_cast<STPIF::Instance*>(PropertyGridPropInfo::ObjectOf(set));
      if (instance && !instance->IsDeleted()) sets.push_back(attributes.GetPropertySet(instance));
    }
  });
  return sets;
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

void VelaMVMainFrm::DocPaneTreeIF_OnSelChanged(UTIL::TreeNode* node) {
  if (auto* instNode = dynamic_cast<TreeNodeInst*>(node)) {
    STPIF::Instance* instance = instNode->GetInstance();
    ShowInstanceProperties(instance);
    const int state = wxGetKeyState(WXK_SHIFT) ? GL3D::MeshA::kStateNormal : GL3D::MeshA::kStateSelected;
    if (VelaMVDoc* doc = ActiveShellDoc()) {
      for (GL3D::MeshA* mesh : doc->GetModel()->GetMeshes()) {
        if (mesh->m_parent == instance) mesh->m_state = state;
      }
      doc->UpdateAllViews();
    }
    return;
  }
  if (auto* viewNode = dynamic_cast<TreeNodeView*>(node)) {
    if (VelaMVViewIF* view = viewNode->GetView()) view->VelaMVViewIF_ActivateFrame(true);
  }
  ShowInstanceProperties(nullptr);
}

void VelaMVMainFrm::STPHelperIF_OnInstanceDeleted(STPIF::Instance* instance) {
  if (VelaMVDoc* doc = ActiveShellDoc()) {
    for (wxView* view : doc->GetViewsVector()) {
      if (auto* view3D = dynamic_cast<VelaMVView3D*>(view)) view3D->GetEngine()->DeleteMeshes({instance});
    }
  }
  if (VelaDbDatabaseIfc* database = GetCurrentDbDatabaseIfc()) database->TreeNodeUpdate({instance});
}

void VelaMVMainFrm::STPHelperIF_OnInstanceCreated(STPIF::Instance* instance) {
  if (VelaDbDatabaseIfc* database = GetCurrentDbDatabaseIfc()) database->TreeNodeUpdate({instance});
}

void VelaMVMainFrm::STPHelperIF_OnAttrChanged(STPIF::Attr* attr) {
  // The tree follows the instance that holds the attribute (an element's: the one holding its aggregate).
  UpdateTreeNodesOfChangedInstance(attr ? attr->GetInstance() : nullptr);
}

void VelaMVMainFrm::OnDropFiles(wxDropFilesEvent& event) {
  RunReportingErrors([&] {
    const wxString* files = event.GetFiles();
    for (int i = 0; i < event.GetNumberOfFiles(); ++i) VelaApp::Get().OnFileOpen(MFC::FromWx(files[i]));
  });
}
