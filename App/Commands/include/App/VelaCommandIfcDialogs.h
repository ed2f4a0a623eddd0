// The commands that open the IFC dialogs: the instance explorer (_CmdIFCExplore) and the add-instance dialog
// (_CmdIFCAddInstance).
#pragma once

#include <vector>

#include "App/VelaCommandFamilies.h"
#include "App/VelaCommandIfcModifyA.h"

namespace MFC {
class DocPanePropertiesIF;
}

// Shows the explorer modally; its owner is the main frame's properties-pane interface (none without a frame).
class VelaCommandIfcExplore : public VelaCommandIfcA {
 public:
  explicit VelaCommandIfcExplore(MFC::DocPanePropertiesIF* owner);
  COMMAND::Query* GetFirstQuery() override { return nullptr; }
  int QueryEnd() override;

 private:
  MFC::DocPanePropertiesIF* m_owner;
};

// The add-instance dialog over every entity type with the count shown; a cancel raises VelaExceptionCanceled.
class VelaCommandIfcCreateAddInstance : public VelaCommandIfcCreateA {
 public:
  COMMAND::Query* GetFirstQuery() override { return nullptr; }
  std::vector<STPIF::Instance*> Execute() override;
};
