// The spatial structure commands: the parent's id, the dialog over its creator, the created instance.
#include "App/VelaCommandIfcSpatial.h"

#include "App/CmdAddInstance.h"
#include "App/DlgAddGrid.h"
#include "App/DlgAddSpatial.h"
#include "App/VelaException.h"
#include "LibCommand/QueryKinds.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"

namespace {

// Runs the dialog; its result once it ended with OK.
template <class Dialog>
int ResultOf(Dialog& dialog) {
  // Every other end of the dialog, Cancel as well as closing it, leaves by this exception, so
  // Execute does not look up an id for a dialog that was not confirmed.
  if (dialog.DoModal() != wxID_OK) throw VelaExceptionCanceled();
  return dialog.GetResult();
}

}  // namespace

// The derived commands differ only in their prompt and their RunDialog. The id entered here goes
// to RunDialog as the parent, and the id that comes back is taken as that of the created instance.
VelaCommandIfcSpatialA::VelaCommandIfcSpatialA(const wchar_t* prompt)
    : m_query(std::make_unique<COMMAND::QueryInt>(this, nullptr, prompt)) {}

VelaCommandIfcSpatialA::~VelaCommandIfcSpatialA() = default;

COMMAND::Query* VelaCommandIfcSpatialA::GetFirstQuery() { return m_query.get(); }

std::vector<STPIF::Instance*> VelaCommandIfcSpatialA::Execute() {
  const int id = RunDialog(m_query->GetValue());
  STPIF::Instance* created = m_pSTPHelper->FindInstanceById(id);
  // An id that finds no instance gives an empty list, so the caller does not get a null pointer
  // inside it.
  if (!created) return {};
  return {created};
}

VelaCommandIfcSite::VelaCommandIfcSite() : VelaCommandIfcSpatialA(L"Input #id of the IfcProject.") {}

int VelaCommandIfcSite::RunDialog(int parentId) {
  // Declared before the dialog, which keeps working with its address: locals go in reverse order,
  // so the creator outlives the dialog. The other RunDialog methods keep the same order.
  CmdAddSite creator;
  DlgAddSite dialog(&creator, parentId);
  return ResultOf(dialog);
}

VelaCommandIfcBuilding::VelaCommandIfcBuilding() : VelaCommandIfcSpatialA(L"Input #id of the IfcSite.") {}

int VelaCommandIfcBuilding::RunDialog(int parentId) {
  CmdAddBuilding creator;
  DlgAddBuilding dialog(&creator, parentId);
  return ResultOf(dialog);
}

VelaCommandIfcBuildingStorey::VelaCommandIfcBuildingStorey()
    : VelaCommandIfcSpatialA(L"Input #id of the IfcBuilding.") {}

int VelaCommandIfcBuildingStorey::RunDialog(int parentId) {
  CmdAddStorey creator;
  DlgAddStorey dialog(&creator, parentId);
  return ResultOf(dialog);
}

VelaCommandIfcCreateGrid::VelaCommandIfcCreateGrid() : VelaCommandIfcSpatialA(L"Input #id of the IfcBuilding.") {}

int VelaCommandIfcCreateGrid::RunDialog(int parentId) {
  CmdAddGrid creator;
  DlgAddGrid dialog(&creator, parentId);
  return ResultOf(dialog);
}
