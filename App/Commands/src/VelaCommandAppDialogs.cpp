// The commands that open the add-in manager, the panes, the display setting and the header dialogs.
#include "App/VelaCommandAppDialogs.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

#include "App/DlgAddInMgr.h"
#include "App/DlgDispDockPane.h"
#include "App/DlgDisplaySetting.h"
#include "App/DlgHeaders.h"
#include "App/VelaAppAccess.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaDbDatabaseIfc.h"
#include "App/VelaDbDocument.h"
#include "App/VelaException.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaMVDoc.h"
#include "LibGL/MeshA.h"
#include "LibGL/Model.h"
#include "LibIFC/Building.h"
#include "LibIFC/LIBIFCCommon.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"

// Opens modal dialogs from commands and, for the display setting, turns the answers into the
// visibility of meshes. The labels of sites and storeys and the entity names of elements and
// spaces are collected from the model, paired with the flags the document kept, edited in the
// dialog, applied to the display model and kept again. A label is the key that joins these steps,
// so collecting and applying must build it with the same function. The other commands hand their
// data to a dialog and return 0 however it closes.
int VelaCommandManageAddInManager::QueryEnd() {
  VelaAppContextIF* context = GetVelaAppContext();
  VelaAddInMgr* manager = context ? context->GetVelaAddInMgr() : nullptr;
  if (!manager) throw VelaException(L"There are no add-ins.");
  DlgAddInMgr dialog(*manager);
  dialog.DoModal();
  return 0;
}

int VelaCommandAppDispDocPane::QueryEnd() {
  VelaAppContextIF* context = GetVelaAppContext();
  // Without an application context the dialog still opens, on a default-constructed pane list,
  // whereas the add-in manager throws in that case.
  DlgDispDockPane dialog(context ? context->GetDockingPanes() : DlgDispDockPane::Panes());
  dialog.DoModal();
  return 0;
}

int VelaCommandIfcHeaders::QueryEnd() {
  DlgHeaders dialog(GetSTPHelper()->GetHeaders());
  dialog.DoModal();
  return 0;
}

CString DisplaySettingStoreyLabel(const STPIF::Instance& structure) {
  if (structure.HasAttr(L"Name") && !structure.IsNull(L"Name")) {
    const CString name = structure.GetStr(L"Name");
    if (!name.IsEmpty()) return name;
  }
  CString label;
  label.Format(L"#%lld", static_cast<long long>(structure.GetId()));
  if (structure.HasAttr(L"Elevation") && !structure.IsNull(L"Elevation")) {
    CString elevation;
    elevation.Format(L" (elevation %g)", structure.GetReal(L"Elevation"));
    label += elevation;
  }
  return label;
}

DisplaySettingNames GetDisplaySettingNames(STPIF::STPHelper& model) {
  DisplaySettingNames names;
  std::vector<STPIF::Instance*> sites;
  // The sets drop duplicates and sort: 200 slabs of one entity type give one entry.
  std::set<CString> elementTypes, spaceTypes;
  for (const auto& [sdai, instance] : model.GetDataInstMgr()->GetInstances()) {
    if (!instance || instance->IsDeleted()) continue;
    if (instance->IsDerivedFrom(L"IfcSite")) sites.push_back(instance);
    if (instance->IsDerivedFrom(L"IfcBuildingElement")) elementTypes.insert(instance->GetEntName());
    if (instance->IsDerivedFrom(L"IfcSpace")) spaceTypes.insert(instance->GetEntName());
  }
  // Ids give the sites a fixed order in the dialog, whatever order the instance manager yields
  // them in.
  std::sort(sites.begin(), sites.end(),
            [](const STPIF::Instance* a, const STPIF::Instance* b) { return a->GetId() < b->GetId(); });
  for (const STPIF::Instance* site : sites) names.storeys.push_back(DisplaySettingStoreyLabel(*site));
  // Storeys follow the sites in the order of their buildings. Labels are not made unique here, so
  // two storeys named "1F" give two entries.
  for (const auto& building : LIBIFC::LIBIFCCommon(&model).GetBuildings()) {
    for (const auto& storey : building->m_storeyProducts)
      names.storeys.push_back(DisplaySettingStoreyLabel(*storey->m_storey));
  }
  names.types.assign(elementTypes.begin(), elementTypes.end());
  // Spaces are no building elements in the IFC schema, so the two sorted groups do not overlap and
  // can simply be joined.
  names.types.insert(names.types.end(), spaceTypes.begin(), spaceTypes.end());
  return names;
}

namespace {

// Name -> flag, the first entry of a name counting.
std::map<CString, bool> FlagsByName(const std::vector<std::pair<CString, bool>>& items) {
  std::map<CString, bool> flags;
  // emplace leaves an existing key alone: ("1F", true) followed by ("1F", false) gives true.
  for (const auto& [name, flag] : items) flags.emplace(name, flag);
  return flags;
}

// The names with the flags the kept entries give them (the first entry of a name), shown when none does.
std::vector<std::pair<CString, bool>> WithKeptFlags(const std::vector<CString>& names,
                                                    const std::vector<std::pair<CString, bool>>* kept) {
  const std::map<CString, bool> flags = kept ? FlagsByName(*kept) : std::map<CString, bool>();
  std::vector<std::pair<CString, bool>> items;
  for (const CString& name : names) {
    const auto flag = flags.find(name);
    // A name the kept setting does not know, such as a storey added since, starts as shown; a
    // known one takes its kept flag.
    items.emplace_back(name, flag == flags.end() || flag->second);
  }
  return items;
}

}  // namespace

// Works in two stages: first it notes a flag for each site and each product of a storey, then it
// walks the meshes and sets their visibility from that flag and from the hidden types. Parts need
// the first stage because a mesh may belong to a part, while the storey lists the whole.
void ApplyDisplaySetting(STPIF::STPHelper& model, GL3D::Model& display,
                         const std::vector<std::pair<CString, bool>>& storeys,
                         const std::vector<std::pair<CString, bool>>& types) {
  const std::map<CString, bool> storeyFlags = FlagsByName(storeys);
  const auto flagOf = [&](const CString& name) {
    const auto flag = storeyFlags.find(name);
    // A label missing from the given list counts as hidden, the opposite of the default used when
    // the dialog is filled. The list passed in must therefore cover the sites and storeys of the
    // model.
    return flag != storeyFlags.end() && flag->second;
  };
  // The parts of each whole (a roof's slabs, a window's members and plates), through aggregation and nesting.
  std::unordered_map<const STPIF::Instance*, std::vector<const STPIF::Instance*>> partsOf;
  for (const wchar_t* relation : {L"IfcRelAggregates", L"IfcRelNests"}) {
    for (const STPIF::Instance* decomposition : model.GetDataInstMgr()->FindInstances(relation, true)) {
      if (!decomposition || decomposition->IsDeleted()) continue;
      const STPIF::Instance* whole = decomposition->GetInstance(L"RelatingObject");
      if (!whole) continue;
      for (const STPIF::Instance* part : decomposition->GetInstances(L"RelatedObjects")) {
        if (part && !part->IsDeleted()) partsOf[whole].push_back(part);
      }
    }
  }
  // The shown flag of each site and contained product with its parts (and theirs), a later storey's over an
  // earlier one's. The parts of a storey or a site are spatial structures of their own, with their own flag.
  std::unordered_map<const ABSTRUCT::OBJECT*, bool> shown;
  const auto setWithParts = [&](const STPIF::Instance* product, bool flag) {
    std::vector<const STPIF::Instance*> pending{product};
    // Remembers what this walk has visited, so that parts which refer back to their whole, or are
    // reached twice, do not keep the loop running.
    std::unordered_map<const STPIF::Instance*, bool> passed;
    while (!pending.empty()) {
      const STPIF::Instance* at = pending.back();
      pending.pop_back();
      if (!passed.emplace(at, true).second) continue;
      shown[at] = flag;
      const auto parts = partsOf.find(at);
      if (parts == partsOf.end()) continue;
      for (const STPIF::Instance* part : parts->second) {
        if (!part->IsDerivedFrom(L"IfcSpatialStructureElement")) pending.push_back(part);
      }
    }
  };
  for (const auto& [sdai, instance] : model.GetDataInstMgr()->GetInstances()) {
    if (instance && !instance->IsDeleted() && instance->IsDerivedFrom(L"IfcSite"))
      shown[instance] = flagOf(DisplaySettingStoreyLabel(*instance));
  }
  for (const auto& building : LIBIFC::LIBIFCCommon(&model).GetBuildings()) {
    for (const auto& storey : building->m_storeyProducts) {
      const bool flag = flagOf(DisplaySettingStoreyLabel(*storey->m_storey));
      // For a roof with two slabs on a hidden storey this notes three entries, all false.
      for (const STPIF::Instance* product : storey->m_products) setWithParts(product, flag);
    }
  }
  std::vector<CString> hiddenTypes;
  for (const auto& [name, flag] : types) {
    if (!flag) hiddenTypes.push_back(name);
  }
  // Whether an instance is of a hidden type, asked once per instance.
  std::unordered_map<const STPIF::Instance*, bool> ofHiddenType;
  const auto isOfHiddenType = [&](const STPIF::Instance* instance) {
    // The first call for an instance inserts a placeholder and works out the answer; later calls
    // find the entry and skip the search. It pays off when several meshes share a parent.
    const auto [entry, added] = ofHiddenType.emplace(instance, false);
    if (added) {
      // The test follows inheritance, so hiding IfcWall also hides an IfcWallStandardCase.
      entry->second =
          !instance->IsDeleted() && std::any_of(hiddenTypes.begin(), hiddenTypes.end(),
                                                [&](const CString& type) { return instance->IsDerivedFrom(type); });
    }
    return entry->second;
  };
  // The storey's flag is set first and a hidden type can then only turn a mesh off, so a wall on a
  // shown storey stays hidden while its type is hidden. A mesh whose parent has no noted flag
  // keeps its visibility unless its type is hidden.
  for (GL3D::MeshA* mesh : display.GetMeshes()) {
    const auto flag = shown.find(mesh->m_parent);
    if (flag != shown.end()) mesh->SetVisible(flag->second);
    if (hiddenTypes.empty()) continue;
    const auto* instance = dynamic_cast<const STPIF::Instance*>(mesh->m_parent);
    if (instance && isOfHiddenType(instance)) mesh->SetVisible(false);
  }
}

int VelaCommandAppDisplaySetting::QueryEnd() {
  VelaMVDoc* doc = GetActiveVelaMVDoc();
  // Either a missing document or a database of another kind ends up as null here, and both give
  // the same error.
  auto* database =
      doc && doc->m_velaDocument ? dynamic_cast<VelaDbDatabaseIfc*>(doc->m_velaDocument->GetDatabase()) : nullptr;
  if (!database || !database->m_stp) throw VelaException(L"This document is not a IFC file.");
  STPIF::STPHelper& model = *database->m_stp;
  const DisplaySettingNames names = GetDisplaySettingNames(model);
  // Null until a setting has been confirmed for this document; the dialog then starts with
  // everything shown.
  const VelaMVDoc::DisplaySettings* kept = doc->m_displaySettings ? &*doc->m_displaySettings : nullptr;
  DlgDisplaySetting dialog(WithKeptFlags(names.storeys, kept ? &kept->storeys : nullptr),
                           WithKeptFlags(names.types, kept ? &kept->types : nullptr));
  // Anything but OK leaves the meshes and the kept setting as they were.
  if (dialog.DoModal() != wxID_OK) return 0;
  if (doc->GetModel()) ApplyDisplaySetting(model, *doc->GetModel(), dialog.GetStoreys(), dialog.GetTypes());
  // Kept even when the document has no display model, so the next dialog starts from these flags.
  doc->m_displaySettings = VelaMVDoc::DisplaySettings{dialog.GetStoreys(), dialog.GetTypes()};
  doc->UpdateAllViews();
  return 0;
}
