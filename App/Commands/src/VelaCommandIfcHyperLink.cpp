// "_CmdHyperLink".
#include "App/VelaCommandIfcHyperLink.h"

#include "App/DlgHyperLink.h"
#include "LibStepcode/STPHelper.h"

VelaCommandIfcModifyHyperLink::VelaCommandIfcModifyHyperLink()
    : m_id(this, nullptr, L"Input #id of the IFC element to put Hyperlinks.") {}

int VelaCommandIfcModifyHyperLink::QueryEnd() {
  const std::vector<STPIF::Instance*> touched = Execute();
  if (!touched.empty()) Regen(touched);
  return 0;
}

std::vector<STPIF::Instance*> VelaCommandIfcModifyHyperLink::Execute() {
  const int id = m_id.GetValue();
  DlgHyperLink dialog(id);
  dialog.DoModal();
  if (!dialog.GetLogic().HasWritten()) return {};
  STPIF::Instance* element = m_pSTPHelper->FindInstanceById(id);
  if (!element) return {};
  return {element};
}
