// The application's main window.
#include "App/VelaMVMainFrm.h"

#include <wx/menu.h>
#include <wx/utils.h>

#include <memory>

#include "App/TreeNodeInst.h"
#include "App/TreeNodeView.h"
#include "App/VelaApp.h"
#include "App/VelaAppAccess.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaDbDatabaseIfc.h"
#include "App/VelaDbDocument.h"
#include "App/VelaErrorLadder.h"
#include "App/VelaMVDoc.h"
#include "App/VelaMVView3D.h"
#include "App/VelaMVViewIF.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Pset/PropertySet.h"
#include "LibGL/MeshA.h"
#include "LibGL/Model.h"
#include "LibMfc/CommandIds.h"
#include "LibMfc/DocPaneProperties.h"
#include "LibMfc/MFCDocManager.h"
#include "LibMfc/WxText.h"
#include "LibStepcode/Attr.h"
#include "LibStepcode/AttrOwnerIF.h"
#include "LibStepcode/AttributesGet.h"
#include "LibStepcode/Instance.h"

namespace {

VelaMVMainFrm* g_mainFrame = nullptr;

// The framework document of the active window, when it is a model's.
VelaMVDoc* ActiveShellDoc() { return GetActiveVelaMVDoc(); }

}  // namespace

VelaMVMainFrm::VelaMVMainFrm() : MVGL::MVGLMainFrm(this, true, true, true, this, this) {
  g_mainFrame = this;
  m_menuPopup = [this](wxMenu& menu) { return GetPopupMenuSelectionFromUser(menu); };
  Bind(wxEVT_DROP_FILES, &VelaMVMainFrm::OnDropFiles, this);
}

VelaMVMainFrm::~VelaMVMainFrm() {
  if (g_mainFrame == this) g_mainFrame = nullptr;
}

int VelaMVMainFrm::OnCreate() {
  const int result = MVGL::MVGLMainFrm::OnCreate();
  if (result == 0) DragAcceptFiles(true);
  return result;
}

VelaMVMainFrm* VelaMVMainFrm::Get() { return g_mainFrame; }

COMMAND::CommandMgr* VelaMVMainFrm::GetCommandMgr() { return nullptr; }

void VelaMVMainFrm::RunCommand(const CString& name, std::vector<PSET::Property*>&) {
  MFC::MFCMainFrameMDI::RunCommand(name);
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
    std::vector<PSET::PropertySet*> sets;
    m_shownInstance = instance;
    if (instance) {
      STPIF::AttributesGet attributes(instance->GetSTPHelper());
      sets.push_back(attributes.GetPropertySet(instance));
    }
    if (UsesPropertiesPane() && m_pPropertiesPane) {
      GetPropertiesWnd()->SetPropertySets(std::move(sets));
    } else {
      for (PSET::PropertySet* set : sets) delete set;
    }
  });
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
  const std::vector<std::pair<CString, CString>> items = GetInstanceMenuItems(instance);
  if (items.empty()) return;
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
  for (const auto& [caption, command] : items) {
    const unsigned id = TakeFreeCommandId();
    if (id == 0) break;
    CommandRecord record;
    record.name = command;
    record.params.push_back(new PSET::PropertyInt(nullptr, L"id", static_cast<std::int32_t>(instance->GetId())));
    m_commands.emplace(id, std::move(record));
    ids.push_back(id);
    menu.Append(static_cast<int>(id), MFC::ToWx(caption));
  }
  const int chosen = m_menuPopup(menu);
  if (chosen != wxID_NONE && m_commands.count(static_cast<unsigned>(chosen)))
    RunCommandId(static_cast<unsigned>(chosen));
}

void VelaMVMainFrm::RunCommandId(unsigned id) {
  const auto it = m_commands.find(id);
  if (it == m_commands.end()) {
    MFC::MFCMainFrameMDI::OnCommandRange(id);
    return;
  }
  const CString name = it->second.name;
  const std::vector<PSET::Property*> own = it->second.params;
  const bool ran = RunReportingErrors([&] {
    // The run gets copies; the entry keeps its parameters for the next time.
    std::vector<PSET::Property*> params;
    for (PSET::Property* param : own) {
      if (auto* number = dynamic_cast<PSET::PropertyInt*>(param)) {
        params.push_back(new PSET::PropertyInt(nullptr, number->GetName(), number->m_value));
      }
    }
    struct Free {
      std::vector<PSET::Property*>& params;
      ~Free() {
        for (PSET::Property* param : params) delete param;
      }
    } free{params};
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
    CString name = line;
    name.Trim();
    if (name.IsEmpty()) return;
    std::vector<PSET::Property*> params;
    ::RunCommandWithParams(name, params);
  });
}

void VelaMVMainFrm::MFCMainFrameMDIIF_ShowException(GE3D::Exception error) { ReportError(error.GetMessage()); }

bool VelaMVMainFrm::DocPanePropertiesIF_OnContextMenu(wxWindow*, const wxPoint&, wxPGProperty*) { return false; }

CString VelaMVMainFrm::DocPanePropertiesIF_GetDescription(wxPGProperty*) { return CString(); }

bool VelaMVMainFrm::DocPanePropertiesIF_OnPropertyChanged(wxPGProperty*) { return false; }

void VelaMVMainFrm::DocPanePropertiesIF_Apply(const std::vector<wxPGProperty*>&) {}

std::vector<PSET::PropertySet*> VelaMVMainFrm::DocPanePropertiesIF_GetPropertySets(
    const std::vector<PSET::PropertySet*>& current) {
  std::vector<PSET::PropertySet*> sets;
  RunReportingErrors([&] {
    for (const PSET::PropertySet* set : current) {
      if (!m_shownInstance || set->GetData() != m_shownInstance) continue;
      STPIF::AttributesGet attributes(m_shownInstance->GetSTPHelper());
      sets.push_back(attributes.GetPropertySet(m_shownInstance));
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

wxImageList* VelaMVMainFrm::DocPaneTreeIF_GetImageList() { return nullptr; }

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
  VelaDbDatabaseIfc* database = GetCurrentDbDatabaseIfc();
  auto* instance = attr && attr->GetImp() ? dynamic_cast<STPIF::Instance*>(attr->GetImp()->m_inst) : nullptr;
  if (database && instance) database->TreeNodeUpdate({instance});
}

void VelaMVMainFrm::OnDropFiles(wxDropFilesEvent& event) {
  RunReportingErrors([&] {
    const wxString* files = event.GetFiles();
    for (int i = 0; i < event.GetNumberOfFiles(); ++i) VelaApp::Get().OnFileOpen(MFC::FromWx(files[i]));
  });
}
