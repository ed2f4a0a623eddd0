// The check list of given instances (the storeys of the grid dialog): one checked row per instance, shown by its
// display name, with the instance as the row's item data.
#pragma once

#include <vector>

#include "App/VelaExport.h"
#include "LibCtrl/CCheckListBox2.h"

namespace STPIF {
class Instance;
}

class VELA_EXPORT CtIfcCCheckListBox : public CT::CCheckListBox2 {
 public:
  using CT::CCheckListBox2::CCheckListBox2;

  // Replaces the rows: one per instance in order, every row checked, row i's item data the i-th instance.
  void SetInstances(const std::vector<STPIF::Instance*>& instances);
  const std::vector<STPIF::Instance*>& GetInstances() const { return m_instances; }
  // The instance of a row (its item data).
  STPIF::Instance* GetInstanceOfRow(unsigned row) const;

 private:
  std::vector<STPIF::Instance*> m_instances;
};
