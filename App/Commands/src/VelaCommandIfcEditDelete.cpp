// The delete command and its worker.
#include "App/VelaCommandIfcEditDelete.h"

#include <algorithm>
#include <unordered_set>

#include "App/VelaAppAccess.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaException.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaMVDoc.h"
#include "App/VelaModelChange.h"
#include "App/VelaViewAccess.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Util/ProgressBar.h"
#include "LibCommand/CommandMgrIFDoc.h"
#include "LibGL/MeshA.h"
#include "LibIFC/InstanceDeletion.h"
#include "LibPlatform/Prompt.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"

CmdDelete::CmdDelete() : m_pSTPHelper(GetSTPHelper()) {}
CmdDelete::~CmdDelete() = default;

namespace {

// The frame's progress bar, when there is a frame.
UTIL::ProgressBarIF1* FrameProgress() {
  VelaAppContextIF* context = GetVelaAppContext();
  return context ? context->GetProgressBar() : nullptr;
}

// LIBIFC::DeleteInstances with the frame's progress: the user's Cancel is VelaExceptionCanceled.
LIBIFC::Deletion DeleteWithProgress(STPIF::STPHelper* model, const std::vector<STPIF::Instance*>& instances,
                                    LIBIFC::DeletionKind kind = LIBIFC::DeletionKind::Make) {
  try {
    return LIBIFC::DeleteInstances(model, instances, FrameProgress(), kind);
  } catch (const LIBIFC::DeletionCanceled&) {
    throw VelaExceptionCanceled();
  }
}

}  // namespace

void CmdDelete::DeleteInstances(std::vector<STPIF::Instance*> instances) {
  m_reshaped = DeleteWithProgress(m_pSTPHelper, instances).reshaped;
  if (VelaAppContextIF* context = GetVelaAppContext()) context->ShowInstanceProperties(nullptr);
  SetStatusMessage(L"MSG_FINISHED");
  if (VelaMVDoc* doc = GetActiveVelaMVDoc()) doc->UpdateAllViews();
}

std::vector<STPIF::Instance*> DeleteInstanceForAutomation(STPIF::STPHelper& model, STPIF::Instance& instance) {
  const LIBIFC::Deletion deletion = DeleteWithProgress(&model, {&instance});
  std::vector<STPIF::Instance*> changed{&instance};
  changed.insert(changed.end(), deletion.reshaped.begin(), deletion.reshaped.end());
  return changed;
}

namespace {

// The list a caller agreed to; empty when none.
std::vector<STPIF::Instance*>& AgreedList() {
  static std::vector<STPIF::Instance*> agreed;
  return agreed;
}

std::vector<STPIF::Instance*> Sorted(std::vector<STPIF::Instance*> instances) {
  std::sort(instances.begin(), instances.end());
  instances.erase(std::unique(instances.begin(), instances.end()), instances.end());
  return instances;
}

// How many instances a deletion of the instances takes with it: the deletion's own decisions, made as a trial that
// changes nothing (the views, the tree and the undo history never see it). A deletion that is refused throws its
// refusal; the user's Cancel, VelaExceptionCanceled.
std::size_t CountDeletion(STPIF::STPHelper* model, const std::vector<STPIF::Instance*>& instances) {
  return DeleteWithProgress(model, instances, LIBIFC::DeletionKind::Trial).deleted.size();
}

}  // namespace

bool ArePlainElements(const std::vector<STPIF::Instance*>& instances) {
  return std::all_of(instances.begin(), instances.end(), [](const STPIF::Instance* instance) {
    return instance && instance->IsDerivedFrom(L"IfcElement");
  });
}

bool AgreeToDeletion(STPIF::STPHelper* model, const std::vector<STPIF::Instance*>& instances) {
  std::vector<STPIF::Instance*> live;
  std::unordered_set<const STPIF::Instance*> seen;
  for (STPIF::Instance* instance : instances) {
    if (instance && !instance->IsDeleted() && seen.insert(instance).second) live.push_back(instance);
  }
  if (live.empty() || ArePlainElements(live)) return true;
  const int gone = static_cast<int>(CountDeletion(model, live));
  CString question;
  if (live.size() == 1) {
    question.Format(L"Delete #%d (%s)? %d instances go in all.", static_cast<int>(live.front()->GetId()),
                    live.front()->GetEntName().GetString(), gone);
  } else {
    question.Format(L"Delete %d instances? %d instances go in all.", static_cast<int>(live.size()), gone);
  }
  return PLATFORM::MessageBox(question, CString(), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

DeletionAgreed::DeletionAgreed(std::vector<STPIF::Instance*> instances) : m_previous(AgreedList()) {
  AgreedList() = Sorted(std::move(instances));
}

DeletionAgreed::~DeletionAgreed() { AgreedList() = m_previous; }

bool DeletionAgreed::Covers(const std::vector<STPIF::Instance*>& instances) {
  return !AgreedList().empty() && Sorted(instances) == AgreedList();
}

VelaCommandIfcModifyDelete::VelaCommandIfcModifyDelete(const std::vector<STPIF::Instance*>& instances)
    : m_query(this, nullptr, L"Select the object to delete in the view.", 0, 0,
              COMMAND::CommandMgrIFDoc::kSelectionMainView) {
  if (instances.empty()) return;
  m_query.SetObjects(std::vector<ABSTRUCT::OBJECT*>(instances.begin(), instances.end()));
  m_query.SetAnswered(true);
}

std::vector<STPIF::Instance*> VelaCommandIfcModifyDelete::Chosen() const {
  std::vector<STPIF::Instance*> list;
  for (ABSTRUCT::OBJECT* object : m_query.GetObjects()) {
    if (auto* instance = dynamic_cast<STPIF::Instance*>(object)) list.push_back(instance);
  }
  return list;
}

int VelaCommandIfcModifyDelete::QueryEnd() {
  const std::vector<STPIF::Instance*> list = Chosen();
  if (!DeletionAgreed::Covers(list) && !AgreeToDeletion(m_pSTPHelper, list)) throw VelaExceptionCanceled();
  return VelaCommandIfcModifyA::QueryEnd();
}

std::vector<STPIF::Instance*> VelaCommandIfcModifyDelete::Execute() {
  const std::vector<STPIF::Instance*> list = Chosen();
  CmdDelete worker;
  worker.DeleteInstances(list);
  m_reshaped = worker.GetReshaped();
  return list;
}

void VelaCommandIfcModifyDelete::Regen(const std::vector<STPIF::Instance*>&) {
  // The deleted instances' meshes went with them; an empty list would make the whole model again.
  if (!m_reshaped.empty()) MeshProductsAgain(m_reshaped);
}

namespace {

// Copies the self-test model to the target name in the self-tests' own folder (over an earlier copy), opens the copy
// and answers its STEP document.
STPIF::STPHelper* OpenCopy(const wchar_t* source, const wchar_t* target) { return OpenUnitTestCopy(source, target); }

// The live instances of the entity or a subtype, in model order.
std::vector<STPIF::Instance*> LiveInstancesOf(const STPIF::STPHelper* stp, const wchar_t* entity) {
  std::vector<STPIF::Instance*> found;
  for (const auto& [sdai, instance] : stp->GetDataInstMgr()->GetInstances())
    if (instance && !instance->IsDeleted() && instance->IsDerivedFrom(entity)) found.push_back(instance);
  return found;
}

// A self-test's check: the expression's text, no message, the test's name.
void Check(bool holds, const wchar_t* expression, const wchar_t* test) { GE3D_ASSERT_AT(holds, expression, L"", test); }

void UnitTest1() {
  STPIF::STPHelper* stp = OpenCopy(L"column.ifc", L"cmdDelete_column.ifc");
  BroadcastSelection(nullptr, {stp->GetInstance(L"IfcColumn")}, GL3D::MeshA::kStateSelected);
  RunCmdDelete(GetSelectedInstances());
  RunCmdFileSave();
  Check(stp->GetInstance(L"IfcColumn") == nullptr, L"IfcColumn == NULL", L"UnitTest1");
}

// The self-tests delete as a user who said Yes: their deletions of storeys ask nobody.
void DeleteAgreed(const std::vector<STPIF::Instance*>& instances) {
  const DeletionAgreed agreed(instances);
  RunCmdDelete(instances);
}

// Deletes the first instance of each entity in turn, checking that none is left after each; then saves.
void DeleteInTurn(const wchar_t* source, const wchar_t* target, const std::vector<const wchar_t*>& entities,
                  const wchar_t* test) {
  STPIF::STPHelper* stp = OpenCopy(source, target);
  for (const wchar_t* entity : entities) {
    DeleteAgreed({stp->GetInstance(entity)});
    Check(stp->GetInstance(entity) == nullptr, CString(L"stp->GetInstance(_T(\"") + entity + L"\")) == NULL", test);
  }
  RunCmdFileSave();
}

void UnitTest7() {
  STPIF::STPHelper* stp = OpenCopy(L"beam.ifc", L"cmdDelete_beam3.ifc");
  DeleteAgreed({stp->GetInstance(L"IfcBeam"), stp->GetInstance(L"IfcBuildingStorey")});
  Check(stp->GetInstance(L"IfcBeam") == nullptr, L"stp->GetInstance(_T(\"IfcBeam\")) == NULL", L"UnitTest7");
  Check(stp->GetInstance(L"IfcBuildingStorey") == nullptr, L"stp->GetInstance(_T(\"IfcBuildingStorey\")) == NULL",
        L"UnitTest7");
  RunCmdFileSave();
}

void UnitTest8() {
  STPIF::STPHelper* stp = OpenCopy(L"many_columns.ifc", L"cmdDelete_many_columns.ifc");
  RunCmdDelete(LiveInstancesOf(stp, L"IfcColumn"));
  Check(LiveInstancesOf(stp, L"IfcColumn").empty(), L"stp->GetInstances(_T(\"IfcColumn\")).size() == 0", L"UnitTest8");
  RunCmdFileSave();
}

}  // namespace

std::vector<STPIF::Instance*> VelaCommandIfcModifyDeleteUnitTest::Execute() {
  UnitTest1();
  DeleteInTurn(L"window.ifc", L"cmdDelete_window.ifc", {L"IfcOpeningElement", L"IfcWindow"}, L"UnitTest2");
  DeleteInTurn(L"door.ifc", L"cmdDelete_door.ifc", {L"IfcOpeningElement", L"IfcDoor"}, L"UnitTest3");
  DeleteInTurn(L"wall.ifc", L"cmdDelete_wall.ifc", {L"IfcBuildingStorey"}, L"UnitTest4");
  DeleteInTurn(L"beam.ifc", L"cmdDelete_beam.ifc", {L"IfcBeam"}, L"UnitTest5");
  DeleteInTurn(L"beam.ifc", L"cmdDelete_beam2.ifc", {L"IfcBeam", L"IfcBuildingStorey"}, L"UnitTest6");
  UnitTest7();
  UnitTest8();
  return {};
}
