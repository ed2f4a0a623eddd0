// Adding instances with the add-instance dialog and choosing one with the instance picker.
#include "App/VelaDialogAccess.h"

#include "App/DlgAddInstance.h"
#include "App/DlgIFCExplore.h"
#include "App/VelaAppAccess.h"
#include "App/VelaException.h"
#include "App/VelaIfcAccess.h"
#include "Lib3d/Base/Assert.h"
#include "LibIFC/IFCAddInstance.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"

// Adds instances to the open model, by type name or through the add-instance dialog, and lets the
// user choose one in the explorer. A dialog that is cancelled ends in VelaExceptionCanceled, so a
// normal return means the user confirmed and callers need no code for Cancel.
std::vector<STPIF::Instance*> AddInstancesOfType(const CString& entityType, unsigned count) {
  // Refused before the creator adds a context or an owner history the model may lack.
  GetSTPHelper()->GetDataInstMgr()->CheckCreatable(entityType);
  LIBIFC::IFCAddInstance creator(GetSTPHelper());
  return creator.AddInstances(entityType, count);
}

std::vector<STPIF::Instance*> AddInstancesWithDialog(const std::vector<CString>& baseTypes, bool showCount) {
  DlgAddInstance dialog(GetSTPHelper(), baseTypes, showCount);
  if (dialog.DoModal() != wxID_OK) throw VelaExceptionCanceled();
  return dialog.GetResult();
}

std::vector<STPIF::Instance*> AddInstance(const CString& bastTypeName, bool showCount) {
  // The text repeats the condition with the parameter's spelling, and a test compares it, so
  // renaming the parameter means changing both.
  GE3D_ASSERT_IMPL(bastTypeName != L"", L"bastTypeName != _T(\"\")", L"");
  return AddInstancesWithDialog({bastTypeName}, showCount);
}

int SelectInstanceIdWithExplorer(const std::vector<CString>& typeNames) {
  DlgIFCExploreSelect dialog(typeNames);
  // OK without a chosen instance counts as Cancel, which also keeps the next line from using a
  // null pointer.
  if (dialog.DoModal() != wxID_OK || !dialog.GetChosenInstance()) throw VelaExceptionCanceled();
  return static_cast<int>(dialog.GetChosenInstance()->GetId());
}

void UnitTest1() {
  OpenUnitTestCopy(L"column.ifc", L"CmdIFCAddInstance_column.ifc");
  AddInstancesOfType(L"IfcWall", 10);
  std::vector<STPIF::Instance*> walls;
  for (const auto& [sdai, instance] : GetSTPHelper()->GetDataInstMgr()->GetInstances()) {
    if (instance && !instance->IsDeleted() && instance->IsDerivedFrom(L"IfcWall")) walls.push_back(instance);
  }
  // The loop counts all walls of the model and not just the new ones, so the check relies on
  // column.ifc having none.
  GE3D_ASSERT(walls.size() == 10);
  RunCmdFileSave();
}
