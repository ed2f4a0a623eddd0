// The commands that open the IFC dialogs.
#include "App/VelaCommandIfcDialogs.h"

#include "App/DlgIFCExplore.h"
#include "App/VelaDialogAccess.h"

VelaCommandIfcExplore::VelaCommandIfcExplore(MFC::DocPanePropertiesIF* owner) : m_owner(owner) {}

int VelaCommandIfcExplore::QueryEnd() {
  DlgIFCExplore dialog(m_owner);
  dialog.DoModal();
  return 0;
}

std::vector<STPIF::Instance*> VelaCommandIfcCreateAddInstance::Execute() { return AddInstancesWithDialog({}, true); }
