// The main frame's properties pane.
#include "VelaFramePropertiesPane.h"

#include <wx/propgrid/propgrid.h>
#include <wx/textentry.h>

#include <algorithm>
#include <memory>
#include <unordered_set>

#include "App/PropertyGridModify.h"
#include "App/PropertyGridPropInfo.h"
#include "App/VelaAppAccess.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaErrorLadder.h"
#include "App/VelaException.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaMVDoc.h"
#include "App/VelaMVViewIF.h"
#include "App/VelaModelChange.h"
#include "Lib3d/Base/Exception.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Pset/PropertySet.h"
#include "LibGL/MeshA.h"
#include "LibGL/Model.h"
#include "LibIFC/PropertySetGet.h"
#include "LibMfc/DocPaneProperties.h"
#include "LibMfc/MfcPropertyGridProperty.h"
#include "LibMfc/WxText.h"
#include "LibPlatform/Prompt.h"
#include "LibPlatform/Unattended.h"
#include "LibStepcode/Attr.h"
#include "LibStepcode/AttrAggr.h"
#include "LibStepcode/AttrSelect.h"
#include "LibStepcode/AttributesGet.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/TypeDesc.h"

MFC::DocPaneProperties* VelaFramePropertiesPane::Pane() const {
  return m_frame.UsesPropertiesPane() ? m_frame.GetPropertiesWnd() : nullptr;
}

VelaMVDoc* VelaFramePropertiesPane::DocOfPendingEdits() const {
  if (!m_shownInstance || m_shownInstance->IsDeleted()) return nullptr;
  MFC::DocPaneProperties* pane = Pane();
  if (!pane) return nullptr;
  VelaMVDoc* doc = GetVelaMVDocOfModel(m_shownInstance->GetSTPHelper());
  if (!doc || doc->IsClosed()) return nullptr;
  wxPropertyGrid* grid = pane->GetGrid();
  const bool typing = grid && grid->GetEditorControl() && grid->IsEditorsValueModified();
  return typing || pane->GetImp().HasModifiedRows() ? doc : nullptr;
}

bool VelaFramePropertiesPane::SettlePendingEdits(const STPIF::Instance* next, const VelaMVDoc* leaving) {
  VelaMVDoc* doc = DocOfPendingEdits();
  if (!doc || (leaving && leaving != doc)) return true;
  if (!leaving) {
    if (next == m_shownInstance) return true;
    if (VelaCommandMgr* commands = m_frame.GetCommandMgr(); commands && commands->GetCurrentCommand()) return true;
  }
  MFC::DocPaneProperties* pane = Pane();
  // Nobody answers during a program's call: it is refused before anything of the person's is touched (a value
  // being typed stays in its field as it is).
  if (PLATFORM::IsUnattended()) {
    CString what;
    what.Format(L"#%d (%s)", static_cast<int>(m_shownInstance->GetId()), m_shownInstance->GetEntName().GetString());
    throw VelaException((L"The properties pane holds an edit of " + what +
                         L" that is not applied: nothing is done. Apply it or drop it there first.")
                            .GetString());
  }
  // A value typed and not entered is entered now (the row's checks may refuse it).
  if (wxPropertyGrid* grid = pane->GetGrid(); grid && grid->GetEditorControl() && grid->IsEditorsValueModified())
    grid->CommitChangesFromEditor();
  if (!pane->GetImp().HasModifiedRows()) {
    UpdateWindowMarks();
    return true;
  }
  const int answer = VelaMessageBox(GetVelaMsg(L"MSG_APPLY?"), MB_YESNOCANCEL | MB_ICONQUESTION);
  if (answer == IDYES) {
    // The pane's Apply writes into the active model.
    if (GetActiveVelaMVDoc() != doc) {
      const std::vector<wxView*> views = doc->GetViews();
      auto* view = views.empty() ? nullptr : dynamic_cast<VelaMVViewIF*>(views.front());
      if (view) view->VelaMVViewIF_ActivateFrame(false);
    }
    RunReportingErrors([&] { pane->GetImp().Apply(); });
  } else if (answer == IDNO) {
    // The rows made again from the model as it is.
    pane->UpdatePropertySets();
  }
  const bool settled = !pane->GetImp().HasModifiedRows();
  UpdateWindowMarks();
  return settled;
}

bool VelaFramePropertiesPane::HasPendingEdits() {
  MFC::DocPaneProperties* pane = Pane();
  return pane && pane->GetImp().HasModifiedRows();
}

void VelaFramePropertiesPane::UpdateWindowMarks() {
  VelaMVDoc* doc = DocOfPendingEdits();
  if (doc == m_markedDoc) return;
  for (VelaMVDoc* changed : {m_markedDoc, doc}) {
    if (!changed) continue;
    // Only a document still open: the one marked may have gone meanwhile.
    const std::vector<VelaMVDoc*> docs = GetVelaMVDocs();
    if (std::find(docs.begin(), docs.end(), changed) == docs.end()) continue;
    for (wxView* view : changed->GetViews()) {
      if (auto* frame = dynamic_cast<VelaChildFrameIF*>(view->GetFrame())) frame->VelaChildFrameIF_UpdateTitle();
    }
  }
  m_markedDoc = doc;
}

bool VelaFramePropertiesPane::KeepsPendingEdits(const STPIF::Instance* next) {
  // The same instance is shown afresh (a refresh the caller asked for); another one passes the gate first.
  return next != m_shownInstance && !SettlePendingEdits(next);
}

void VelaFramePropertiesPane::Show(STPIF::Instance* instance) {
  if (KeepsPendingEdits(instance)) return;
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
    m_shownCount = 0;
    if (MFC::DocPaneProperties* pane = Pane()) {
      std::vector<PSET::PropertySet*> owned;
      for (auto& set : sets) owned.push_back(set.release());
      pane->SetPropertySets(std::move(owned));
    }
  });
  UpdateWindowMarks();
}

void VelaFramePropertiesPane::ShowSelectionCount(size_t count) {
  if (KeepsPendingEdits(nullptr)) return;
  RunReportingErrors([&] {
    CString text;
    text.Format(GetVelaMsg(L"MSG_ELEMENTS_SELECTED").GetString(), static_cast<int>(count));
    m_shownInstance = nullptr;
    m_shownCount = count;
    // One set of that name and no rows: the pane's list of sets says it.
    if (MFC::DocPaneProperties* pane = Pane())
      pane->SetPropertySets({new PSET::PropertySet(nullptr, text.GetString(), {})});
  });
  UpdateWindowMarks();
}

void VelaFramePropertiesPane::Update() {
  // An edit not applied of another model's instance keeps its rows: an undo or a redo of the active model changes
  // nothing the pane shows (one of the pane's own model settled its edit before it began).
  if (VelaMVDoc* pending = DocOfPendingEdits(); pending && pending != GetActiveVelaMVDoc()) {
    UpdateWindowMarks();
    return;
  }
  // Without an instance of its own the pane shows the selection, which an undo or a redo may have changed; so it
  // does when its instance has gone (deleted, or its creation undone).
  if (!m_shownInstance || m_shownInstance->IsDeleted()) {
    ShowSelectionOf(GetActiveVelaMVDoc());
    return;
  }
  if (MFC::DocPaneProperties* pane = Pane()) pane->UpdatePropertySets();
  UpdateWindowMarks();
}

namespace {

// The live instances whose meshes are selected in the document's model, each once.
std::vector<STPIF::Instance*> SelectedInstancesOf(VelaMVDoc* doc) {
  std::vector<STPIF::Instance*> instances;
  std::unordered_set<const STPIF::Instance*> seen;
  for (GL3D::MeshA* mesh : doc->GetModel()->GetMeshes()) {
    if (mesh->IsDeleted() || mesh->m_state != GL3D::MeshA::kStateSelected) continue;
    auto* instance = dynamic_cast<STPIF::Instance*>(mesh->m_parent);
    if (instance && !instance->IsDeleted() && seen.insert(instance).second) instances.push_back(instance);
  }
  return instances;
}

}  // namespace

void VelaFramePropertiesPane::ShowSelection(const std::vector<STPIF::Instance*>& selected) {
  if (selected.size() > 1) {
    if (m_shownCount != selected.size()) ShowSelectionCount(selected.size());
    return;
  }
  STPIF::Instance* instance = selected.empty() ? nullptr : selected.front();
  // An empty pane stays as it is; an instance is shown afresh (its sets may have changed).
  if (instance || m_shownInstance || m_shownCount > 0) Show(instance);
}

void VelaFramePropertiesPane::ShowSelectionOf(VelaMVDoc* doc) {
  // A closed document's meshes may still name the instances of its model, which has gone.
  if (!doc || doc->IsClosed() || !doc->GetModel()) return;
  ShowSelection(SelectedInstancesOf(doc));
}

void VelaFramePropertiesPane::LetGoOf(const VelaMVDoc* closing) {
  // Another model's edit not applied waits on with its rows: the close of one model never drops what was typed
  // about another (a road that leaves that model asks about it).
  if (VelaMVDoc* pending = DocOfPendingEdits(); pending && pending != closing) return;
  m_shownInstance = nullptr;
  m_shownCount = 0;
  if (MFC::DocPaneProperties* pane = Pane()) pane->SetPropertySets({});
  UpdateWindowMarks();
}

void VelaFramePropertiesPane::Follow(VelaMVDoc* doc) {
  if (m_shownInstance && GetVelaMVDocOfModel(m_shownInstance->GetSTPHelper()) == doc) return;
  // Edits not applied of another model's instance stay in the pane (its window stays marked) until a road that
  // leaves them asks about them.
  if (DocOfPendingEdits()) return;
  ShowSelectionOf(doc);
}

std::vector<VelaMVMainFrm::MenuCommand> VelaFramePropertiesPane::MenuItems(wxWindow* owner,
                                                                           wxPGProperty* selected) const {
  using MenuCommand = VelaMVMainFrm::MenuCommand;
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

void VelaFramePropertiesPane::BindKeys() {
  MFC::DocPaneProperties* pane = Pane();
  wxWindow* window = pane ? pane->GetWindow() : nullptr;
  if (!window) return;
  window->Bind(wxEVT_CHAR_HOOK, [this, window](wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if (event.GetModifiers() != wxMOD_NONE || (key != WXK_DELETE && key != WXK_NUMPAD_DELETE)) {
      event.Skip();
      return;
    }
    // A value being typed keeps its Delete.
    for (wxWindow* focus = wxWindow::FindFocus(); focus && focus != window; focus = focus->GetParent()) {
      if (dynamic_cast<wxTextEntry*>(focus)) {
        event.Skip();
        return;
      }
    }
    DeleteSelectedRow();
  });
}

bool VelaFramePropertiesPane::DeleteSelectedRow() {
  wxPropertyGrid* grid = Grid();
  wxPGProperty* selected = grid ? grid->GetSelection() : nullptr;
  if (!selected) return false;
  std::vector<VelaMVMainFrm::MenuCommand> items;
  RunReportingErrors([&] { items = MenuItems(&m_frame, selected); });
  for (VelaMVMainFrm::MenuCommand& item : items) {
    if (item.command != L"_CmdPropertyGridGroupPropertyDelete") continue;
    // The item keeps its parameters; the run reads them.
    std::vector<PSET::Property*> params;
    for (auto& param : item.params) params.push_back(param.get());
    m_frame.ClearCancelOfNewOperation();
    RunReportingErrors([&] { m_frame.RunCommand(item.command, params); });
    return true;
  }
  return false;
}

CString VelaFramePropertiesPane::Description(wxPGProperty* item) const {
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

void VelaFramePropertiesPane::Apply(const std::vector<wxPGProperty*>& items) {
  m_frame.ClearCancelOfNewOperation();
  bool applied = false;
  bool shownGone = false;
  RunReportingErrors([&] {
    // The change routine writes into the active model: the pane's rows of another model's instance (or of a model
    // that has closed) are not written there. (Other grids, the explorer's, show the active model only.)
    STPIF::STPHelper* model = m_shownInstance ? m_shownInstance->GetSTPHelper() : nullptr;
    const bool paneRows = !items.empty() && items.front()->GetGrid() == Grid();
    if (paneRows && (!model || model != GetSTPHelper() || !GetVelaMVDocOfModel(model)))
      throw GE3D::Exception(L"The properties shown are not of the active model: nothing was written.");
    // An instance deleted (or its creation undone) since the pane showed it is not written into, nor brought
    // back: the pane then shows the selection as it now is.
    if (paneRows) {
      const STPIF::Instance* gone = m_shownInstance->IsDeleted() ? m_shownInstance : nullptr;
      for (wxPGProperty* row : items) {
        const PropertyGridPropInfo info(row);
        const STPIF::Instance* holder = info.m_attr ? info.m_attr->GetInstance() : info.m_instance;
        if (!gone && holder && holder->IsDeleted()) gone = holder;
      }
      if (gone) {
        shownGone = true;
        CString text;
        text.Format(L"#%d (%s) was deleted after the properties pane showed it: the edit is not applied.",
                    static_cast<int>(gone->GetId()), gone->GetEntName().GetString());
        throw GE3D::Exception(text);
      }
    }
    // The rows are checked (and directions normalised in the grid) before anything is written.
    std::vector<wxPGProperty*> modified = items;
    ChangeModel({[&] { CmdPropertyGridModify(modified); }, [&] { return WritePropertyGridRows(modified); }});
    for (wxPGProperty* row : modified) {
      MFC::SetOriginalValue(row);
      MFC::ResetOriginalValue(row);
    }
    applied = true;
  });
  // The sets are made again from the model as written: a set's name (the combo's caption) may have changed.
  if (applied) Update();
  if (shownGone) {
    // The edits of what has gone are dropped with its rows.
    m_shownInstance = nullptr;
    m_shownCount = 0;
    if (MFC::DocPaneProperties* pane = Pane()) pane->SetPropertySets({});
    ShowSelectionOf(GetActiveVelaMVDoc());
  }
  UpdateWindowMarks();
}

std::vector<PSET::PropertySet*> VelaFramePropertiesPane::PropertySets(
    const std::vector<PSET::PropertySet*>& current) const {
  std::vector<PSET::PropertySet*> sets;
  RunReportingErrors([&] {
    for (PSET::PropertySet* set : current) {
      // A set of an instance that undo took away is left out.
      auto* instance = dynamic_cast<STPIF::Instance*>(PropertyGridPropInfo::ObjectOf(set));
      if (instance && !instance->IsDeleted()) {
        sets.push_back(STPIF::AttributesGet(instance->GetSTPHelper()).GetPropertySet(instance));
      } else if (set && !set->GetData() && set->m_props.empty()) {
        // A set that stands for no instance (how many elements are selected) stays as it is.
        sets.push_back(new PSET::PropertySet(nullptr, set->GetName().GetString(), {}));
      }
    }
  });
  return sets;
}

int VelaFramePropertiesPane::StartForExpand() const {
  wxPropertyGrid* grid = Grid();
  wxPGProperty* selected = grid ? grid->GetSelection() : nullptr;
  const PSET::Property* row = selected ? MFC::GetPsetProperty(MFC::GetRootProperty(selected)) : nullptr;
  auto* instance = row ? static_cast<STPIF::Instance*>(row->GetData()) : nullptr;
  return instance ? static_cast<int>(instance->GetId()) : -1;
}

wxPropertyGrid* VelaFramePropertiesPane::Grid() const {
  MFC::DocPaneProperties* pane = m_frame.GetPropertiesWnd();
  return pane ? pane->GetGrid() : nullptr;
}

void VelaFramePropertiesPane::Redraw() const {
  if (wxPropertyGrid* grid = Grid()) grid->Refresh(true);
}
