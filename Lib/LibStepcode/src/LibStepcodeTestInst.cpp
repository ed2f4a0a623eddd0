// The self-tests of the STEP document and of the instance wrapper: the number of entity types of the document's
// schema, and the by-name accessors of instances, entity names and derivation, attribute lists and references
// between instances, two of them on instances the model already held.
#include <vector>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Tolerance.h"
#include "LibStepcode/Attr.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/RegFacade.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"
#include "LibStepcodeTestSub.h"
#include "LibUnitTest/UtilUnitTest.h"

namespace STPIF {
namespace {

// The first live instance of the document whose entity is the named one or derives from it; null when none.
Instance* FirstLive(const STPHelper* pSTPHelper, const wchar_t* entity) {
  for (const auto& pair : pSTPHelper->GetDataInstMgr()->GetInstances())
    if (!pair.second->IsDeleted() && pair.second->IsDerivedFrom(entity)) return pair.second;
  return nullptr;
}

}  // namespace

void HelperTestSub(STPHelper* pSTPHelper) {
  const std::vector<Entity*> ents = pSTPHelper->GetEntities();
  if (pSTPHelper->GetSchema() == kSchemaIFC2X3) {
    GE3D_ASSERT(ents.size() == 653);
  } else {
    GE3D_ASSERT(ents.size() == 766);
  }
}

void InstTestSub(STPHelper* pSTPHelper) {
  {
    Instance* person = pSTPHelper->CreateInstance(L"IfcPerson");
    person->SetStr(L"FamilyName", L"Checkname");
    const CString FamilyName = person->GetStr(L"FamilyName");
    GE3D_ASSERT_IMPL(FamilyName == L"Checkname", LR"(FamilyName == _T("Checkname"))", L"");
  }
  {
    const Instance* person = pSTPHelper->CreateInstance(L"IfcPerson");
    GE3D_ASSERT_IMPL(0 == person->GetEntName().CompareNoCase(L"IfcPerson"),
                     LR"(0 == _tcsicmp(person->GetEntName(), _T("IfcPerson")))", L"");
  }
  {
    const Instance* person = pSTPHelper->CreateInstance(L"IfcVector");
    GE3D_ASSERT_IMPL(person->IsDerivedFrom(L"IfcGeometricRepresentationItem"),
                     LR"(person->IsDerivedFrom(_T("IfcGeometricRepresentationItem")))", L"");
  }
  {
    pSTPHelper->CreateInstance(L"IfcVector");
    const Instance* person = pSTPHelper->CreateInstance(L"IfcPerson");
    GE3D_ASSERT_IMPL(person->HasAttr(L"FamilyName"), LR"(person->HasAttr(_T("FamilyName")))", L"");
  }
  {
    const Attr* a = pSTPHelper->CreateInstance(L"IfcPerson")->GetAttr(L"FamilyName");
    GE3D_ASSERT(a);
  }
  {
    // Orientation and Magnitude: the derived Dim has no wrapper.
    const std::vector<Attr*> attrs = pSTPHelper->CreateInstance(L"IfcVector")->GetAttrs();
    GE3D_ASSERT(attrs.size() == 2);
  }
  {
    const Instance* person = pSTPHelper->CreateInstance(L"IfcPerson");
    const Attr* familyName = person->GetAttr(L"FamilyName");
    GE3D_ASSERT_IMPL(familyName && ATTRTYPE_STR == familyName->GetType(),
                     LR"(ATTRTYPE_STR == person->GetAttrType(_T("FamilyName")))", L"");
  }
  Instance* project = pSTPHelper->CreateInstance(L"IfcProject");
  {
    project->SetInstance(L"OwnerHistory", pSTPHelper->CreateInstance(L"IfcOwnerHistory"));
    Instance* history = project->GetInstance(L"OwnerHistory");
    GE3D_ASSERT(history);
    history->SetInt(L"CreationDate", 23);
    GE3D_ASSERT_IMPL(history->GetInt(L"CreationDate") == 23, LR"(history->GetInt(_T("CreationDate")) == 23)", L"");
  }
  {
    Instance* history = project->GetInstance(L"OwnerHistory");
    GE3D_ASSERT(history);
    history->SetEnum(L"ChangeAction", L"MODIFIED");
    const std::vector<CString> es = history->GetEnums(L"ChangeAction");
    GE3D_ASSERT(es.size() == 1);
    GE3D_ASSERT_IMPL(es[0] == L"MODIFIED", LR"(es[0] == _T("MODIFIED"))", L"");
  }
  {
    Instance* building = pSTPHelper->CreateInstance(L"IfcBuilding");
    building->SetReal(L"ElevationOfRefHeight", 1.11111);
    LIBUNITTEST::_Same1d(building->GetReal(L"ElevationOfRefHeight"), 1.11111, GTOL::kDefault.m_sclTol);
  }
  {
    // The first person of the document: the loaded file's when it has one.
    Instance* person = FirstLive(pSTPHelper, L"IfcPerson");
    GE3D_ASSERT(person);
    person->SetStr(L"FamilyName", L"Testname");
    GE3D_ASSERT_IMPL(person->GetStr(L"FamilyName") == L"Testname",
                     LR"(person->GetStr(_T("FamilyName")) == _T("Testname"))", L"");
  }
  {
    Instance* his = FirstLive(pSTPHelper, L"IfcOwnerHistory");
    GE3D_ASSERT(his);
    Instance* ap = pSTPHelper->CreateInstance(L"IfcApplication");
    his->SetInstance(L"OwningApplication", ap);
    GE3D_ASSERT_IMPL(his->GetInstance(L"OwningApplication") == ap,
                     LR"(his->GetInstance(_T("OwningApplication")) == ap)", L"");
  }
}

}  // namespace STPIF
