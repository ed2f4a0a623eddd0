// "_CmdHyperLink".
#include "App/VelaCommandIfcHyperLink.h"

#include "App/DlgHyperLink.h"
#include "App/VelaException.h"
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
  // An id that names no element of the model is refused before the dialog, which could store nothing for it.
  if (!m_pSTPHelper->FindInstanceById(id)) {
    CString name;
    name.Format(L"#%d", id);
    throw VelaNotFound(name.GetString());
  }
  DlgHyperLink dialog(id);
  dialog.DoModal();
  if (!dialog.GetLogic().HasWritten()) return {};
  STPIF::Instance* element = m_pSTPHelper->FindInstanceById(id);
  if (!element) return {};
  return {element};
}
