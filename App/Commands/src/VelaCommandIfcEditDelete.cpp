// The delete command and its worker.
#include "App/VelaCommandIfcEditDelete.h"

#include "App/VelaAppAccess.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaMVDoc.h"
#include "App/VelaModelChange.h"
#include "LibCommand/CommandMgrIFDoc.h"
#include "LibIFC/InstanceDeletion.h"
#include "LibStepcode/Instance.h"

CmdDelete::CmdDelete() : m_pSTPHelper(GetSTPHelper()) {}
CmdDelete::~CmdDelete() = default;

void CmdDelete::DeleteInstances(std::vector<STPIF::Instance*> instances) {
  m_reshaped = LIBIFC::DeleteInstances(m_pSTPHelper, instances).reshaped;
  if (VelaAppContextIF* context = GetVelaAppContext()) context->ShowInstanceProperties(nullptr);
  SetStatusMessage(L"MSG_FINISHED");
  if (VelaMVDoc* doc = GetActiveVelaMVDoc()) doc->UpdateAllViews();
}

VelaCommandIfcModifyDelete::VelaCommandIfcModifyDelete(const std::vector<STPIF::Instance*>& instances)
    : m_query(this, nullptr, L"Select the object to delete in the view.", 0, 0,
              COMMAND::CommandMgrIFDoc::kSelectionMainView) {
  if (instances.empty()) return;
  m_query.SetObjects(std::vector<ABSTRUCT::OBJECT*>(instances.begin(), instances.end()));
  m_query.SetAnswered(true);
}

std::vector<STPIF::Instance*> VelaCommandIfcModifyDelete::Execute() {
  std::vector<STPIF::Instance*> list;
  for (ABSTRUCT::OBJECT* object : m_query.GetObjects()) {
    if (auto* instance = dynamic_cast<STPIF::Instance*>(object)) list.push_back(instance);
  }
  CmdDelete worker;
  worker.DeleteInstances(list);
  m_reshaped = worker.GetReshaped();
  return list;
}

void VelaCommandIfcModifyDelete::Regen(const std::vector<STPIF::Instance*>&) {
  // The deleted instances' meshes went with them; an empty list would make the whole model again.
  if (!m_reshaped.empty()) MeshProductsAgain(m_reshaped);
}
