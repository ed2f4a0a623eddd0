// The filter command.
#include "App/VelaCommandViewFilter.h"

#include <algorithm>
#include <set>

#include "App/DlgFilter.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaViewAccess.h"
#include "LibGL/MeshA.h"
#include "LibIFC/Building.h"
#include "LibStepcode/Instance.h"

namespace {

// Narrows a selection by entity type and by storey. The selected instances, and the storeys that
// hold them, fill a dialog whose entries all start ticked; what the user unticks is collected into
// one list, broadcast as normal state, and the rest goes to the property pane. Names are compared
// in upper case on both sides, so case never decides a match.
CString Upper(CString text) {
  text.MakeUpper();
  return text;
}

// The upper-case texts of the ticked entries.
std::set<CString> Ticked(const DlgFilter::CheckItems& items) {
  // Entries that differ only in case share one key, so one ticked entry is enough to keep them
  // all.
  std::set<CString> ticked;
  for (const auto& [text, checked] : items) {
    if (checked) ticked.insert(Upper(text));
  }
  return ticked;
}

}  // namespace

void CmdFilter::Execute(const std::vector<STPIF::Instance*>& selected) {
  const auto isSelected = [&](STPIF::Instance* instance) {
    return std::find(selected.begin(), selected.end(), instance) != selected.end();
  };
  std::set<CString> typeNames;
  // The set offers each entity name once and in sorted order, however many instances have it.
  for (STPIF::Instance* instance : selected) typeNames.insert(instance->GetEntName());
  DlgFilter::CheckItems types;
  for (const CString& name : typeNames) types.emplace_back(name, true);
  DlgFilter::CheckItems storeys;
  for (const auto& building : GetIfcBuildings()) {
    for (const auto& storey : building->m_storeyProducts) {
      // A storey is offered only when at least one of its products is selected.
      if (std::any_of(storey->m_products.begin(), storey->m_products.end(), isSelected))
        storeys.emplace_back(storey->m_storey->GetStr(L"Name"), true);
    }
  }
  DlgFilter dialog(std::move(types), std::move(storeys));
  // Leaving here on cancel keeps the selection as it was, since nothing has been broadcast yet.
  if (dialog.DoModal() != wxID_OK) return;
  const std::set<CString> keptTypes = Ticked(dialog.GetTypes());
  const std::set<CString> keptStoreys = Ticked(dialog.GetStoreys());

  std::vector<STPIF::Instance*> deselected;
  const auto deselect = [&](STPIF::Instance* instance) {
    if (std::find(deselected.begin(), deselected.end(), instance) == deselected.end()) deselected.push_back(instance);
  };
  for (const auto& building : GetIfcBuildings()) {
    for (const auto& storey : building->m_storeyProducts) {
      if (keptStoreys.count(Upper(storey->m_storey->GetStr(L"Name")))) continue;
      // This takes all products of the storey, selected or not, so the list can hold instances
      // that were never in the selection.
      for (STPIF::Instance* product : storey->m_products) deselect(product);
    }
  }
  // An instance must pass both tests: a wall in an unticked storey goes even when its type is
  // ticked, while one in no storey is judged by type alone.
  for (STPIF::Instance* instance : selected) {
    if (!keptTypes.count(Upper(instance->GetEntName()))) deselect(instance);
  }
  BroadcastSelection(nullptr, deselected, GL3D::MeshA::kStateNormal);
  // The pane follows what is still selected: nothing, the one instance left, or how many are left.
  std::vector<STPIF::Instance*> left;
  for (STPIF::Instance* instance : selected) {
    if (std::find(deselected.begin(), deselected.end(), instance) == deselected.end() &&
        std::find(left.begin(), left.end(), instance) == left.end())
      left.push_back(instance);
  }
  if (VelaAppContextIF* context = GetVelaAppContext()) context->ShowSelectionProperties(left);
}

VelaCommandViewViewFilter::VelaCommandViewViewFilter()
    : m_query(this, nullptr, L"Select the object to filter in the view.", 0, 0,
              COMMAND::CommandMgrIFDoc::kSelectionMainView) {}

int VelaCommandViewViewFilter::QueryEnd() {
  std::vector<STPIF::Instance*> instances;
  for (ABSTRUCT::OBJECT* object : m_query.GetObjects()) {
    // Picked objects that are not instances are dropped here.
    if (auto* instance = dynamic_cast<STPIF::Instance*>(object)) instances.push_back(instance);
  }
  CmdFilter filter(GetSTPHelper());
  filter.Execute(instances);
  return 0;
}
