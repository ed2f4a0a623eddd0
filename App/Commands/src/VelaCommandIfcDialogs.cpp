// The commands that open the IFC dialogs.
#include "App/VelaCommandIfcDialogs.h"

#include <optional>

#include "App/DlgIFCExplore.h"
#include "App/VelaDialogAccess.h"
#include "LibCommand/CommandMgr.h"

VelaCommandIfcExplore::VelaCommandIfcExplore(MFC::DocPanePropertiesIF* owner) : m_owner(owner) {}

int VelaCommandIfcExplore::QueryEnd() {
  DlgIFCExplore dialog(m_owner);
  // Each action the user takes in the explorer is an operation of its own: one undo step each.
  std::optional<COMMAND::CommandMgr::UserOperations> operations;
  if (COMMAND::CommandMgr* mgr = GetCommandMgr()) operations.emplace(*mgr);
  dialog.DoModal();
  return 0;
}

std::vector<STPIF::Instance*> VelaCommandIfcCreateAddInstance::Execute() { return AddInstancesWithDialog({}, true); }
