// The check list of instances.
#include "App/CtIfcCCheckListBox.h"

#include "App/VelaIfcAccess.h"

// Shows one checked row per instance, row i carrying the display name of instances[i], and ties
// each row to its instance through client data, which GetInstanceOfRow reads back.
void CtIfcCCheckListBox::SetInstances(const std::vector<STPIF::Instance*>& instances) {
  m_instances = instances;
  std::vector<std::pair<CString, bool>> items;
  items.reserve(instances.size());
  for (STPIF::Instance* instance : instances) items.emplace_back(GetInstanceDisplayName(instance), true);
  SetItems(items);
  // The rows must exist before they can carry data, so this follows SetItems.
  for (unsigned row = 0; row < m_instances.size(); ++row) SetClientData(row, m_instances[row]);
}

STPIF::Instance* CtIfcCCheckListBox::GetInstanceOfRow(unsigned row) const {
  return static_cast<STPIF::Instance*>(GetClientData(row));
}
