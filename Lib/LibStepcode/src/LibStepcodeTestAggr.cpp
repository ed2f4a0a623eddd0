// The self-tests of the aggregate attribute wrapper: elements of LIST and SET attributes of several kinds appended,
// read, changed and removed, the element wrappers as live views of the elements, and a person's non-ASCII names
// written to a file and found again in the document read from it.
#include <memory>
#include <vector>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Common.h"
#include "Lib3d/Ge3d/Tolerance.h"
#include "LibSdai/SingleLinkNode.h"
#include "LibStepcode/AttrAggr.h"
#include "LibStepcode/AttrScalar.h"
#include "LibStepcode/LibStepcodeTestMain.h"
#include "LibStepcode/RegFacade.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPHelperIF.h"
#include "LibStepcode/STPInstMgr.h"
#include "LibStepcode/TypeDesc.h"
#include "LibStepcodeTestSub.h"
#include "LibUnitTest/UnitTestConfig.h"
#include "LibUnitTest/UtilUnitTest.h"

namespace STPIF {
namespace {

const double kTol = GTOL::kDefault.m_sclTol;

// The aggregate attribute of that name, taken afresh through the instance's attribute list.
AttrAggr* AggrOf(const Instance* instance, const wchar_t* name) {
  return dynamic_cast<AttrAggr*>(instance->GetAttr(name));
}

// The element wrapper i as the scalar wrapper asked for; the check names the cast the way the checks read it.
template <class Wrapper>
Wrapper* ElementAs(const std::vector<Attr*>& attrs, std::size_t i, const wchar_t* expression) {
  Wrapper* w = i < attrs.size() ? dynamic_cast<Wrapper*>(attrs[i]) : nullptr;
  GE3D_ASSERT_IMPL(w, expression, L"");
  return w;
}

// The size of the aggregate and of its list of element wrappers, both as the checks write them.
void CheckSizes(const AttrAggr* attrAggr, std::size_t n, const wchar_t* name = L"attrAggr") {
  CString expression;
  expression.Format(L"%s->size() == %d", name, static_cast<int>(n));
  GE3D_ASSERT_IMPL(attrAggr->size() == n, expression, L"");
  expression.Format(L"%s->GetAttrs().size() == %d", name, static_cast<int>(n));
  GE3D_ASSERT_IMPL(attrAggr->GetAttrs().size() == n, expression, L"");
}

void CheckTexts(const AttrAggr* aggr, const std::vector<CString>& texts) {
  for (std::size_t i = 0; i < texts.size(); ++i) _SameStr(aggr->GetValueAsStr(i), texts[i], false);
}

// Appends real nodes made here, as a caller outside the wrapper would, telling the document's listener after each.
void AddRealNodes(STPHelper* pSTPHelper, AttrAggr* attrAggr, const std::vector<double>& values) {
  for (const double v : values) {
    attrAggr->GetAggrImp()->AddNode(new RealNode(v));
    if (STPHelperIF* listener = pSTPHelper->GetListener()) listener->STPHelperIF_OnAttrChanged(attrAggr);
  }
}

// The role texts of the two actor roles of a person, each one of the two the test set.
void CheckRoles(const AttrAggr* attrAggr) {
  for (std::size_t i = 0; i < 2; ++i) {
    const Instance* role = attrAggr->GetValueAsInst(i);
    GE3D_ASSERT(role);
    const std::vector<CString> es = role->GetEnums(L"Role");
    GE3D_ASSERT(es.size() == 1);
    const CString text = es[0];
    if (text != L"ENGINEER" && text != L"CLIENT") GE3D_ASSERT_FALSE();
  }
}

}  // namespace

void AttrAggrTestSub(STPHelper* pSTPHelper) {
  // 1. A list of reals reached through a reference of another instance.
  Instance* axis = pSTPHelper->CreateInstance(L"IFCAXIS2PLACEMENT3D");
  Instance* dir = pSTPHelper->CreateInstance(L"IfcDirection");
  {
    AttrAggr* ratios = dir->FindAttrAggr(L"DirectionRatios");
    GE3D_ASSERT(ratios);
    ratios->AddValueAsReal(1.1);
    ratios->AddValueAsReal(2.2);
    ratios->AddValueAsReal(3.3);
    axis->SetInstance(L"RefDirection", dir);
    const Instance* refDirection = axis->GetInstance(L"RefDirection");
    GE3D_ASSERT(refDirection);
    AttrAggr* attrAggr = AggrOf(refDirection, L"DirectionRatios");
    GE3D_ASSERT(attrAggr);
    GE3D_ASSERT(attrAggr->size() == 3);
    const TypeDesc* D = attrAggr->GetTypeDesc();
    GE3D_ASSERT(D);
    CheckName(D->GetName(), L"", __func__);
    CheckTypeString(D->GetTypeString(), L"LIST [2:3] OF REAL -- Real", __func__);
  }
  AttrAggr* attrAggr = AggrOf(dir, L"DirectionRatios");
  // 2. Element kinds.
  GE3D_ASSERT(attrAggr);
  GE3D_ASSERT(attrAggr->GetValueType(0) == ATTRTYPE_REAL);
  GE3D_ASSERT(attrAggr->GetValueType(1) == ATTRTYPE_REAL);
  GE3D_ASSERT(attrAggr->GetValueType(2) == ATTRTYPE_REAL);
  AttrAggr::Imp* imp = attrAggr->GetAggrImp();

  // 3. Integers by index, on a list declared of reals: the element's kind follows its node.
  imp->DeleteAll(true);
  CheckSizes(attrAggr, 0);
  for (const int v : {1, 2, 3}) attrAggr->AddValueAsInt(v);
  CheckSizes(attrAggr, 3);
  for (int i = 0; i < 3; ++i) LIBUNITTEST::_Same1d(attrAggr->GetValueAsInt(i), i + 1, kTol);
  imp->SetValueAsInt(1, 20);
  LIBUNITTEST::_Same1d(attrAggr->GetValueAsInt(1), 20, kTol);

  // 4. Integers through the element wrappers, which read later changes.
  imp->DeleteAll(true);
  for (const int v : {1, 2, 3}) attrAggr->AddValueAsInt(v);
  {
    const std::vector<Attr*> attrs = attrAggr->GetAttrs();
    GE3D_ASSERT(attrs.size() == 3);
    static const wchar_t* const kCasts[] = {L"dynamic_cast<AttrInt*>(attrs[0])", L"dynamic_cast<AttrInt*>(attrs[1])",
                                            L"dynamic_cast<AttrInt*>(attrs[2])"};
    for (const int scale : {1, 10}) {
      if (scale == 10)
        for (int i = 0; i < 3; ++i) imp->SetValueAsInt(i, (i + 1) * 10);
      for (int i = 0; i < 3; ++i) {
        const AttrInt* a = ElementAs<AttrInt>(attrs, i, kCasts[i]);
        CString expression;
        expression.Format(L"%s->GetValue() == %d", kCasts[i], (i + 1) * scale);
        GE3D_ASSERT_IMPL(a->GetValue() == (i + 1) * scale, expression, L"");
      }
    }
  }

  // 5. Reals by index.
  imp->DeleteAll(true);
  CheckSizes(attrAggr, 0);
  for (const double v : {1.111, 2.111, 3.111}) attrAggr->AddValueAsReal(v);
  CheckSizes(attrAggr, 3);
  LIBUNITTEST::_Same1d(attrAggr->GetValueAsReal(0), 1.111, kTol);
  LIBUNITTEST::_Same1d(attrAggr->GetValueAsReal(1), 2.111, kTol);
  LIBUNITTEST::_Same1d(attrAggr->GetValueAsReal(2), 3.111, kTol);
  imp->SetValueAsReal(1, 22.22);
  LIBUNITTEST::_Same1d(attrAggr->GetValueAsReal(1), 22.22, kTol);

  // 6. Reals through the element wrappers, compared exactly: a double is kept bit for bit.
  imp->DeleteAll(true);
  for (const double v : {1.1, 2.1, 3.1}) attrAggr->AddValueAsReal(v);
  {
    const std::vector<Attr*> attrs = attrAggr->GetAttrs();
    GE3D_ASSERT(attrs.size() == 3);
    static const wchar_t* const kCasts[] = {L"dynamic_cast<AttrReal*>(attrs[0])", L"dynamic_cast<AttrReal*>(attrs[1])",
                                            L"dynamic_cast<AttrReal*>(attrs[2])"};
    static const double kBefore[] = {1.1, 2.1, 3.1};
    static const double kAfter[] = {10.1, 20.1, 30.1};
    static const wchar_t* const kBeforeText[] = {L"1.1", L"2.1", L"3.1"};
    static const wchar_t* const kAfterText[] = {L"10.1", L"20.1", L"30.1"};
    for (const bool after : {false, true}) {
      if (after)
        for (int i = 0; i < 3; ++i) imp->SetValueAsReal(i, kAfter[i]);
      for (int i = 0; i < 3; ++i) {
        const AttrReal* a = ElementAs<AttrReal>(attrs, i, kCasts[i]);
        const double expected = after ? kAfter[i] : kBefore[i];
        CString expression;
        expression.Format(L"%s->GetValue() == %s", kCasts[i], after ? kAfterText[i] : kBeforeText[i]);
        GE3D_ASSERT_IMPL(a->GetValue() == expected, expression, L"");
      }
    }
  }

  // 7. Strings, one of them non-ASCII: encoded and decoded by the STEP layer, unchanged.
  imp->DeleteAll(true);
  CheckSizes(attrAggr, 0);
  const std::vector<CString> texts = {L"1.111", L"2.111", L"3.111", L"試験"};
  for (const CString& t : texts) imp->AddValueAsStr(t, true);
  CheckSizes(attrAggr, 4);
  CheckTexts(attrAggr, texts);
  imp->SetValueAsStr(1, L"222.222");
  _SameStr(attrAggr->GetValueAsStr(1), L"222.222", false);

  // 8. Select elements holding a typed real.
  {
    AttrAggr* aggr = AggrOf(pSTPHelper->CreateInstance(L"IfcTrimmedCurve"), L"Trim1");
    GE3D_ASSERT(aggr);
    GE3D_ASSERT(aggr->size() == 0);
    std::size_t n = 0;
    for (const double v : {1.1, 2.2}) {
      aggr->AddParameterValue(v);
      const std::size_t i = n++;
      CString expression;
      expression.Format(L"aggr->size() == %d", static_cast<int>(n));
      GE3D_ASSERT_IMPL(aggr->size() == n, expression, L"");
      const CString type = aggr->GetCurrentSelectTypeString(i);
      GE3D_ASSERT(0 == type.CompareNoCase(L"IfcParameterValue"));
      CString typeName;
      double value = 0.0;
      aggr->GetSelectValueAsReal(i, typeName, value);
      expression.Format(L"_Equal(value, %s)", v == 1.1 ? L"1.1" : L"2.2");
      GE3D_ASSERT_IMPL(GE3D::_Equal(value, v), expression, L"");
    }
  }

  // 9. A select element holding an instance reports the instance's entity name.
  {
    Instance* point = pSTPHelper->CreateInstance(L"IfcCartesianPoint");
    AttrAggr* aggr = AggrOf(pSTPHelper->CreateInstance(L"IfcTrimmedCurve"), L"Trim1");
    GE3D_ASSERT(aggr);
    GE3D_ASSERT(aggr->size() == 0);
    aggr->AddSelectValueAsInst(0, point);
    GE3D_ASSERT(aggr->size() == 1);
    const CString type = aggr->GetCurrentSelectTypeString(0);
    GE3D_ASSERT(0 == type.CompareNoCase(L"IfcCartesianPoint"));
  }

  // 10. The default element of a list of references refers to nothing and takes an instance.
  {
    AttrAggr* HasProperties = pSTPHelper->CreateInstance(L"IfcPropertySet")->FindAttrAggr(L"HasProperties");
    GE3D_ASSERT(HasProperties);
    GE3D_ASSERT(HasProperties->GetAttrs().size() == 0);
    HasProperties->GetAggrImp()->AddNode();
    GE3D_ASSERT(HasProperties->GetAttrs().size() == 1);
    Instance* inst = HasProperties->GetValueAsInst(0);
    GE3D_ASSERT(inst == nullptr);
    Instance* IfcPropertySingleValue = pSTPHelper->CreateInstance(L"IfcPropertySingleValue");
    HasProperties->GetAggrImp()->SetValueAsInst(0, IfcPropertySingleValue);
    GE3D_ASSERT(HasProperties->GetAttrs().size() == 1);
    inst = HasProperties->GetValueAsInst(0);
    GE3D_ASSERT(inst == IfcPropertySingleValue);
  }

  // 11. Instance elements.
  {
    AttrAggr* roles = AggrOf(pSTPHelper->CreateInstance(L"IfcPerson"), L"Roles");
    GE3D_ASSERT(roles);
    std::size_t n = 0;
    for (const wchar_t* role : {L"ENGINEER", L"CLIENT"}) {
      Instance* actorRole = pSTPHelper->CreateInstance(L"IfcActorRole");
      AttrEnum* Role = dynamic_cast<AttrEnum*>(actorRole->GetAttr(L"Role"));
      GE3D_ASSERT(Role);
      Role->SetValue(role);
      roles->AddValueAsInst(actorRole);
      CheckSizes(roles, ++n);
    }
    CheckRoles(roles);
  }

  // 12. Nodes made by the caller.
  {
    AttrAggr* made = AggrOf(pSTPHelper->CreateInstance(L"IfcDirection"), L"DirectionRatios");
    GE3D_ASSERT_IMPL(made, L"attrAggr", L"");
    AddRealNodes(pSTPHelper, made, {1.0, 2.0, 3.0});
    CheckSizes(made, 3);
    made->GetAggrImp()->DeleteAll(true);
    CheckSizes(made, 0);
  }

  // 13. Removing by index: indices count the live elements at the time of the call.
  {
    AttrAggr* made = AggrOf(pSTPHelper->CreateInstance(L"IfcDirection"), L"DirectionRatios");
    GE3D_ASSERT_IMPL(made, L"attrAggr", L"");
    AddRealNodes(pSTPHelper, made, {1.0, 2.0, 3.0});
    CheckSizes(made, 3);
    for (std::size_t left = 2;; --left) {
      made->GetAggrImp()->DeleteByIndices({0}, true);
      CheckSizes(made, left);
      for (std::size_t i = 0; i < left; ++i)
        LIBUNITTEST::_Same1d(made->GetValueAsReal(i), static_cast<double>(3 - left + i + 1), kTol);
      if (left == 0) break;
    }
  }

  // 14. Element wrappers of caller-made nodes.
  imp->DeleteAll(true);
  CheckSizes(attrAggr, 0);
  AddRealNodes(pSTPHelper, attrAggr, {1.111, 2.111, 3.111});
  LIBUNITTEST::_Same1d(attrAggr->GetValueAsReal(0), 1.111, kTol);
  LIBUNITTEST::_Same1d(attrAggr->GetValueAsReal(1), 2.111, kTol);
  LIBUNITTEST::_Same1d(attrAggr->GetValueAsReal(2), 3.111, kTol);
  {
    const std::vector<Attr*> attrs = attrAggr->GetAttrs();
    GE3D_ASSERT(attrs.size() == 3);
    GE3D_ASSERT(attrAggr->GetAttrs().size() == 3);
    const AttrReal* r1 = dynamic_cast<AttrReal*>(attrs[0]);
    const AttrReal* r2 = dynamic_cast<AttrReal*>(attrs[1]);
    const AttrReal* r3 = dynamic_cast<AttrReal*>(attrs[2]);
    GE3D_ASSERT(r1);
    GE3D_ASSERT(r2);
    GE3D_ASSERT(r3);
    LIBUNITTEST::_Same1d(r1->GetValue(), 1.111, kTol);
    LIBUNITTEST::_Same1d(r2->GetValue(), 2.111, kTol);
    LIBUNITTEST::_Same1d(r3->GetValue(), 3.111, kTol);
  }

  // 15. The element type of an anonymous SET of entities.
  {
    AttrAggr* aggr = AggrOf(pSTPHelper->CreateInstance(L"IFCRELCONTAINEDINSPATIALSTRUCTURE"), L"RelatedElements");
    GE3D_ASSERT(aggr);
    const CString typeName = DomainTypeName(aggr);
    GE3D_ASSERT(0 == typeName.CompareNoCase(L""));
    const CString subItemTypeName = aggr->GetSubItemTypeName();
    GE3D_ASSERT(0 == subItemTypeName.CompareNoCase(L"IfcProduct"));
    const ATTRTYPE subItemType = aggr->GetSubItemType();
    GE3D_ASSERT(subItemType == STPIF::ATTRTYPE_INST);
    aggr->AddValueAsInst(pSTPHelper->CreateInstance(L"IfcBuildingElementProxy"));
    const ATTRTYPE type = aggr->GetValueType(0);
    GE3D_ASSERT(type == STPIF::ATTRTYPE_INST);
  }
}

void AttrAggrWriteTestSub(STPHelper* pSTPHelper) {
  const LIBUNITTEST::UnitTestConfig& config = LIBUNITTEST::GetUnitTestConfig();
  const CString path =
      config.GetDataFolder() + (pSTPHelper->GetSchema() == kSchemaIFC2X3
                                    ? L"/IFC/TestData/STPHelper_Write_IFC2x3_AttrAggrTestSub_column.ifc"
                                    : L"/IFC/TestData/STPHelper_Write_IFC4_AttrAggrTestSub_column.ifc");
  const std::vector<CString> middleNames = {L"aaa", L"bbb", L"試験"};

  Instance* person = pSTPHelper->CreateInstance(L"IfcPerson");
  AttrStr* familyName = dynamic_cast<AttrStr*>(person->GetAttr(L"FamilyName"));
  GE3D_ASSERT(familyName);
  familyName->SetValue(L"見本");
  AttrAggr* MiddleNames = AggrOf(person, L"MiddleNames");
  GE3D_ASSERT(MiddleNames);
  GE3D_ASSERT(MiddleNames->size() == 0);
  for (const CString& name : middleNames) MiddleNames->GetAggrImp()->AddValueAsStr(name, true);
  CheckSizes(MiddleNames, 3, L"MiddleNames");
  CheckTexts(MiddleNames, middleNames);

  pSTPHelper->Write(path, false);

  const std::unique_ptr<STPHelper> document2(STPHelper::Open(path, nullptr, nullptr, config.m_pProgressBar));
  Instance* found = nullptr;
  for (const auto& pair : document2->GetDataInstMgr()->GetInstances()) {
    Instance* instance = pair.second;
    if (instance->IsDeleted() || !instance->IsDerivedFrom(L"IfcPerson")) continue;
    const AttrStr* name = dynamic_cast<AttrStr*>(instance->GetAttr(L"FamilyName"));
    if (name != nullptr && name->GetValue() == L"見本") {
      found = instance;
      break;
    }
  }
  person = found;
  GE3D_ASSERT(person);
  AttrAggr* MiddleNames2 = AggrOf(person, L"MiddleNames");
  GE3D_ASSERT(MiddleNames2);
  CheckSizes(MiddleNames2, 3, L"MiddleNames2");
  CheckTexts(MiddleNames2, middleNames);
}

}  // namespace STPIF
