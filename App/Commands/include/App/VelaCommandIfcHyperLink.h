// "_CmdHyperLink": the hyperlink dialog for one element, as one edit of the model.
#pragma once

#include <vector>

#include "App/VelaCommandIfcModifyA.h"
#include "LibCommand/QueryKinds.h"

// Asks "Input #id of the IFC element to put Hyperlinks." (the factory answers it with the one selected instance)
// and shows the hyperlink dialog for the element of that STEP file id. Each OK of the dialog is a change of the
// model of its own (ChangeModel: one undo step each), so the command sets no mark around them: a mark of its own
// would be a second, empty step, and a dialog closed without writing leaves no step at all. Execute returns the
// element when the dialog wrote, and its display is made again.
class VelaCommandIfcModifyHyperLink : public VelaCommandIfcModifyA {
 public:
  VelaCommandIfcModifyHyperLink();
  COMMAND::Query* GetFirstQuery() override { return &m_id; }
  // Execute, then Regen of what it returned; 0.
  int QueryEnd() override;
  std::vector<STPIF::Instance*> Execute() override;

 private:
  COMMAND::QueryInt m_id;
};
