// The IFC database: opening and creating the model, its per-instance data and writing it.
#include "App/VelaDbDatabaseIfc.h"

#include <memory>

#include "App/VelaAppAccess.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaAux.h"
#include "App/VelaDbDocument.h"
#include "App/VelaException.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaMVDoc.h"
#include "EntityCache.h"
#include "Lib3d/Base/Assert.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/SysValBool.h"
#include "LibGlobal/SysValInt.h"
#include "LibIFC/Building.h"
#include "LibIFC/LIBIFCCommon.h"
#include "LibStepcode/AttrAggr.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/References.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"

VelaDbDatabaseIfc::VelaDbDatabaseIfc() : m_entityCache(std::make_unique<EntityCache>()) {}

VelaDbDatabaseIfc::~VelaDbDatabaseIfc() {
  // The tree's nodes refer to the instances: the tree goes first.
  ForgetNodesOfInstance();
  SetRootNode(nullptr);
  m_projectNodes.clear();
  delete m_stp;
  m_stp = nullptr;
}

void VelaDbDatabaseIfc::New() { Open(CString()); }

void VelaDbDatabaseIfc::Open(const CString& path) {
  GE3D_ASSERT_IMPL(m_stp == nullptr, L"m_stp == NULL", L"");
  VelaAppContextIF* context = GetVelaAppContext();
  STPIF::STPHelperIF* listener = context ? context->GetModelListener() : nullptr;
  UTIL::ProgressBarIF1* progress = context ? context->GetProgressBar() : nullptr;
  VelaMVDoc* doc = GetDocument() ? GetDocument()->GetVelaDoc() : nullptr;
  UTIL::DocUndoMgr* undoMgr = doc ? doc->GetUndoMgr() : nullptr;
  std::unique_ptr<STPIF::STPHelper> stp;
  if (!path.IsEmpty()) {
    try {
      stp.reset(STPIF::STPHelper::Open(path, listener, undoMgr, progress));
    } catch (const STPIF::ReadCancelled&) {
      // Cancel (the status bar's, or the quit's) stopped the read: the open ends as cancelled.
      throw VelaExceptionCanceled();
    }
  } else {
    const int schema = GLOBAL::_GetSysVal<GLOBAL::SysValInt>(L"IFC_SCHEMA")->GetValue();
    GE3D_ASSERT(-1 < schema && schema < 3);
    stp.reset(STPIF::STPHelper::CreateNew(schema, listener, undoMgr, progress));
  }
  m_stp = stp.release();
  // What the reader could not take is shown; the model holds the rest and the open goes on. A save over the file
  // asks first, since it writes the model as read.
  if (const std::vector<CString> problems = m_stp->GetReadMessages(); !problems.empty()) {
    ReportErrorsOfFile(path, problems);
  }
  // The header's problems are told above but not asked about: the writer writes the header anew.
  if (doc && !path.IsEmpty()) doc->SetFileReadProblems(static_cast<int>(m_stp->GetReadIssues().DataCount()));
  CreateAuxData();
}

void VelaDbDatabaseIfc::CreateAuxData() {
  if (!m_stp) return;
  const LIBIFC::LIBIFCCommon common(m_stp);
  for (const auto& building : common.GetBuildings()) {
    for (const auto& storey : building->m_storeyProducts) {
      for (STPIF::Instance* product : storey->m_products) {
        if (product) product->SetAuxData(new VelaAuxIfcElement());
      }
    }
  }
}

void VelaDbDatabaseIfc::SaveAs(const CString& fileName) {
  GE3D_ASSERT_IMPL(!fileName.IsEmpty(), L"fileName != _T(\"\")", L"");
  GE3D_ASSERT(m_stp);
  const bool validate = GLOBAL::_GetSysVal<GLOBAL::SysValBool>(L"ValidationAsWritingAIFCFile")->GetValue();
  m_stp->Write(fileName, validate);
  // The validated save refuses instances that break the schema; the plain one writes them and says so for the
  // instances the edits since the open left so.
  if (!validate) {
    const std::vector<CString> incomplete = InstancesLeftIncomplete();
    if (!incomplete.empty()) PrintMessages(incomplete);
  }
}

std::vector<CString> VelaDbDatabaseIfc::InstancesLeftIncomplete() const {
  if (!m_stp) return {};
  return STPIF::DescribeLeftByEdits(STPIF::FindLeftByEdits(*m_stp));
}

void VelaDbDatabaseIfc::UnitTest() {
  UnitTestStep(1);
  UnitTestStep(2);
}

void VelaDbDatabaseIfc::UnitTestStep(int step) {
  GE3D_ASSERT(step == 1 || step == 2);
  if (step == 1) {
    STPIF::STPHelper* stp = OpenUnitTestFile(L"door.ifc");
    STPIF::Instance* wall = stp->GetInstance(L"IfcWallstandardcase");
    STPIF::Instance* solid = stp->FindInstanceById(142);
    GE3D_ASSERT(wall);
    GE3D_ASSERT(solid);
    solid->SetReal(L"depth", 8000.0);
    VelaDbDatabaseIfc* database = GetCurrentDbDatabaseIfc();
    GE3D_ASSERT(database);
    database->CreateVisualData({wall});
    return;
  }
  STPIF::STPHelper* stp = OpenUnitTestFile(L"window.ifc");
  STPIF::Instance* window = stp->FindInstanceById(240);
  STPIF::Instance* point = stp->FindInstanceById(214);
  GE3D_ASSERT(window);
  GE3D_ASSERT(point);
  STPIF::AttrAggr* coordinates = point->GetAttrAggr(L"coordinates");
  GE3D_ASSERT(coordinates && coordinates->size() > 0);
  coordinates->GetAggrImp()->SetValueAsReal(0, 3000.0);
  VelaDbDatabaseIfc* database = GetCurrentDbDatabaseIfc();
  GE3D_ASSERT(database);
  database->CreateVisualData({window});
}
