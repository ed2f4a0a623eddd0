// "_CmdFilter": narrows the selection of the main 3D view by entity type and by storey, chosen in the filter
// dialog; CmdFilter is the filtering itself.
#pragma once

#include <vector>

#include "App/VelaCommandFamilies.h"
#include "App/VelaExport.h"
#include "LibCommand/QuerySelect.h"

namespace STPIF {
class Instance;
class STPHelper;
}  // namespace STPIF

// The filter over the current model's selected instances S: the dialog lists the entity types of S (sorted,
// each once) and the storeys that contain any instance of S (one entry per storey, by its name), all ticked.
// After OK every instance of S whose type is unticked, and every element of a storey that is unticked or not
// listed, is deselected in every view of the document (types and storey names compared in upper case); the
// properties pane then shows the one instance of S still selected, or nothing. Any other end changes nothing.
class VELA_EXPORT CmdFilter {
 public:
  explicit CmdFilter(STPIF::STPHelper* helper) : m_helper(helper) {}
  virtual ~CmdFilter() = default;
  virtual void Execute(const std::vector<STPIF::Instance*>& selected);

 private:
  STPIF::STPHelper* m_helper;  // not owned
};

class VELA_EXPORT VelaCommandViewViewFilter : public VelaCommandViewViewA {
 public:
  VelaCommandViewViewFilter();
  COMMAND::Query* GetFirstQuery() override { return &m_query; }
  // The query's STEP instances, in order, through CmdFilter over the current model.
  int QueryEnd() override;

 private:
  COMMAND::QuerySelect m_query;
};
