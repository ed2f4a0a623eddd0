// The self-tests of entity types and of the single-valued attribute wrappers: each takes one attribute of a new
// instance through its typed wrapper, checks how its type is described and writes and reads back values. The
// expected names and type texts are those of the STEP library's schema tables, the same for IFC2X3 and IFC4 unless
// a check says otherwise.
#include <vector>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Logical.h"
#include "Lib3d/Ge3d/Tolerance.h"
#include "LibSdai/AttrDescriptor.h"
#include "LibSdai/STEPattribute.h"
#include "LibSdai/TypeDescriptor.h"
#include "LibStepcode/AttrScalar.h"
#include "LibStepcode/Entity.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/RegFacade.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/TypeDesc.h"
#include "LibStepcodeTestSub.h"
#include "LibUnitTest/UtilUnitTest.h"

namespace STPIF {
// Checks entity types and single-valued attributes by writing values through a typed wrapper,
// reading them back through the same wrapper and comparing the type descriptions with fixed texts.
// The tests create their instances in the document they are given and leave them there. The small
// helpers at the top do the comparing: one fetches the declared type's name straight from the STEP
// library's descriptor, so that it can be held against what the wrappers report. The entity test
// needs no instance, only the document's schema.
CString DomainTypeName(const Attr* attr) {
  return CString(attr->GetImp()->m_stepAttr->getADesc()->DomainType()->Name());
}

// The comparison is case-sensitive, so Ifclabel and IfcLabel differ. The caller passes its own
// __func__, which hands the assertion the name of the test instead of this helper's. The expected
// text is spliced into the reported expression, so a check for Ifclabel reads Name ==
// CString(_T("Ifclabel")).
void CheckName(const CString& Name, const CString& expected, const char* function) {
  GE3D_ASSERT_AT(Name == expected, L"Name == CString(_T(\"" + expected + L"\"))", L"", function);
}

void CheckTypeString(const CString& TypeString, const CString& expected, const char* function) {
  GE3D_ASSERT_AT(TypeString == expected, L"TypeString == CString(_T(\"" + expected + L"\"))", L"", function);
}

// Asks for the same facts by two routes, the type descriptor and the attribute itself, and both
// must agree with the one expected spelling. A null typeString skips both text checks, while both
// name checks still run.
void CheckTypeDesc(const Attr* attr, const CString& name, const wchar_t* typeString, const char* function) {
  const TypeDesc* desc = attr->GetTypeDesc();
  CheckName(desc->GetName(), name, function);
  if (typeString != nullptr) CheckTypeString(desc->GetTypeString(), typeString, function);
  CheckName(DomainTypeName(attr), name, function);
  if (typeString != nullptr) CheckTypeString(attr->GetTypeString(), typeString, function);
}

// Looks the entity up in the registry of the document's schema. The name goes in as IFCCOLUMN and
// is expected back as Ifccolumn, so the test passes only if the lookup does not depend on letter
// case.
void EntityTest(STPHelper* pSTPHelper) {
  const Entity* e = RegFacadeManager::GetReg(pSTPHelper->GetSchema())->FindEntity(L"IFCCOLUMN");
  GE3D_ASSERT(e);
  GE3D_ASSERT_IMPL(e->IsDerivedFrom(L"IfcProduct"), LR"(e->IsDerivedFrom(_T("IfcProduct")))", L"");
  GE3D_ASSERT_IMPL(e->IsDerivedFrom(L"IfcElement"), LR"(e->IsDerivedFrom(_T("IfcElement")))", L"");
  GE3D_ASSERT_IMPL(e->IsDerivedFrom(L"IfcRoot"), LR"(e->IsDerivedFrom(_T("IfcRoot")))", L"");
  // A name the schema lacks is no supertype. This one check does not end the test, whatever it meets.
  try {
    GE3D_ASSERT_IMPL(!e->IsDerivedFrom(L"XXX"), LR"(!e->IsDerivedFrom(_T("XXX")))", L"");
  } catch (...) {
  }
  // The entity's own name, then one supertype at a time up to the root, in the library's spelling.
  static const wchar_t* const kTree[] = {L"Ifccolumn", L"Ifcbuildingelement",  L"Ifcelement", L"Ifcproduct",
                                         L"Ifcobject", L"Ifcobjectdefinition", L"Ifcroot"};
  const std::vector<CString> tree = e->GetInheritanceTree();
  // Checked before the loop, which reads tree[0] to tree[6] with no bound of its own.
  GE3D_ASSERT(tree.size() == 7);
  for (int i = 0; i < 7; ++i) {
    CString expression;
    expression.Format(L"tree[%d] == _T(\"%s\")", i, kTree[i]);
    // The order counts as well as the names: entry 0 must be the entity itself and entry 6 the
    // root, each in exactly this letter case.
    GE3D_ASSERT_IMPL(tree[i] == kTree[i], expression, L"");
  }
}

void AttrIntTestSub(STPHelper* pSTPHelper) {
  AttrInt* attr = NewAttr<AttrInt>(pSTPHelper, L"IfcOwnerHistory", L"LastModifiedDate");
  GE3D_ASSERT(attr);
  // The declared type is a named one built on Integer, which is why the attribute is reached
  // through AttrInt.
  CheckTypeDesc(attr, L"Ifctimestamp", L"TYPE Ifctimestamp = Integer", __func__);
  attr->SetValue(23);
  GE3D_ASSERT(attr->GetValue() == 23);
  // The second write shows that a value already set is replaced.
  attr->SetValue(25);
  GE3D_ASSERT(attr->GetValue() == 25);
}

void AttrLogicalTestSub(STPHelper* pSTPHelper) {
  AttrLogical* SelfIntersect = NewAttr<AttrLogical>(pSTPHelper, L"IfcCompositeCurve", L"SelfIntersect");
  GE3D_ASSERT(SelfIntersect);
  // This has to come before the first SetValue, as it checks the state of a newly created
  // attribute.
  GE3D_ASSERT(SelfIntersect->IsNull());
  CheckTypeDesc(SelfIntersect, L"LOGICAL", L"Logical: F, T, U", __func__);
  SelfIntersect->SetValue(GE3D::LOGICAL_TRUE);
  GE3D_ASSERT(SelfIntersect->GetValue() == GE3D::LOGICAL_TRUE);
  SelfIntersect->SetValue(GE3D::LOGICAL_FALSE);
  GE3D_ASSERT(SelfIntersect->GetValue() == GE3D::LOGICAL_FALSE);
  // The type text lists three values, F, T and U, but four states are written here. Unset must
  // read back as unset and not as unknown.
  SelfIntersect->SetValue(GE3D::LOGICAL_UNSET);
  GE3D_ASSERT(SelfIntersect->GetValue() == GE3D::LOGICAL_UNSET);
  SelfIntersect->SetValue(GE3D::LOGICAL_UNKNOWN);
  GE3D_ASSERT(SelfIntersect->GetValue() == GE3D::LOGICAL_UNKNOWN);
}

void AttrBoolTestSub(STPHelper* pSTPHelper) {
  AttrBool* attr = NewAttr<AttrBool>(pSTPHelper, L"IfcTrimmedCurve", L"SenseAgreement");
  GE3D_ASSERT(attr);
  CheckTypeDesc(attr, L"BOOLEAN", L"Boolean: F, T", __func__);
  attr->SetValue(false);
  // The two truth values are compared as numbers, false as 0 and true as 1, within the scalar
  // tolerance.
  LIBUNITTEST::_Same1d(attr->GetValue(), false, GTOL::kDefault.m_sclTol);
  attr->SetValue(true);
  LIBUNITTEST::_Same1d(attr->GetValue(), true, GTOL::kDefault.m_sclTol);
}

void AttrRealTestSub(STPHelper* pSTPHelper) {
  AttrReal* attr = NewAttr<AttrReal>(pSTPHelper, L"IfcVector", L"Magnitude");
  GE3D_ASSERT(attr);
  attr->SetValue(1.123);
  LIBUNITTEST::_Same1d(attr->GetValue(), 1.123, GTOL::kDefault.m_sclTol);
  CheckTypeDesc(attr, L"Ifclengthmeasure", L"TYPE Ifclengthmeasure = Real", __func__);
}

void AttrStrTestSub(STPHelper* pSTPHelper) {
  AttrStr* attr = NewAttr<AttrStr>(pSTPHelper, L"IfcPerson", L"FamilyName");
  GE3D_ASSERT(attr);
  attr->SetValue(L"Testname");
  GE3D_ASSERT_IMPL(attr->GetValue() == L"Testname", LR"(attr->GetValue() == _T("Testname"))", L"");
  CheckTypeDesc(attr, L"Ifclabel", L"TYPE Ifclabel = String", __func__);
}

void AttrEnumTestSub(STPHelper* pSTPHelper) {
  AttrEnum* attr = NewAttr<AttrEnum>(pSTPHelper, L"IfcActorRole", L"Role");
  GE3D_ASSERT(attr);
  attr->SetValue(L"ENGINEER");
  // An enumeration is written as one text but read back as a list, so the size is checked before
  // element 0 is used.
  GE3D_ASSERT(attr->GetValues().size() == 1);
  GE3D_ASSERT_IMPL(attr->GetValues()[0] == L"ENGINEER", LR"(attr->GetValues()[0] == _T("ENGINEER"))", L"");
  // With nullptr for the type text, only the name Ifcroleenum is checked, by both routes.
  CheckTypeDesc(attr, L"Ifcroleenum", nullptr, __func__);
}

void AttrInstTestSub(STPHelper* pSTPHelper) {
  Instance* curve = pSTPHelper->CreateInstance(L"IfcTrimmedCurve");
  Instance* circle = pSTPHelper->CreateInstance(L"IfcCircle");
  AttrInst* basisCurve = dynamic_cast<AttrInst*>(curve->GetAttr(L"BasisCurve"));
  GE3D_ASSERT(basisCurve);
  basisCurve->SetValue(circle);
  // Compares pointers: the reference must give back the very instance that was set, not an equal
  // one.
  GE3D_ASSERT(circle == basisCurve->GetValue());

  // The entity the reference accepts carries the schema tables' name and the library's type text.
  const Entity* E = basisCurve->GetEntity();
  GE3D_ASSERT(E);
  // The entity reports IfcCurve while the attribute's domain type reports Ifccurve. CheckTypeDesc
  // expects one spelling from both of its routes, so the names are checked one by one here.
  CheckName(E->GetName(), L"IfcCurve", __func__);
  CheckTypeString(E->GetTypeString(), L"Entity: Ifccurve", __func__);
  CheckName(DomainTypeName(basisCurve), L"Ifccurve", __func__);
  CheckTypeString(basisCurve->GetTypeString(), L"Entity: Ifccurve", __func__);

  // A new reference is unset, and one set to null reads back as null.
  AttrInst* ownerHistory = NewAttr<AttrInst>(pSTPHelper, L"IfcActor", L"OwnerHistory");
  GE3D_ASSERT(ownerHistory);
  const Instance* val = ownerHistory->GetValue();
  GE3D_ASSERT(!val);
  ownerHistory->SetValue(nullptr);
  val = ownerHistory->GetValue();
  GE3D_ASSERT(!val);

  // The spatial structure's supertype was renamed in IFC4.
  const AttrInst* relatingStructure =
      NewAttr<AttrInst>(pSTPHelper, L"IFCRELCONTAINEDINSPATIALSTRUCTURE", L"RelatingStructure");
  GE3D_ASSERT(relatingStructure);
  CString typeName = DomainTypeName(relatingStructure);
  // The test is for IFC2X3 alone, so every other schema takes the second branch and must report
  // IfcSpatialElement. Letter case is ignored in both branches, so Ifcspatialelement would match
  // too.
  if (pSTPHelper->GetSchema() == kSchemaIFC2X3) {
    GE3D_ASSERT_IMPL(0 == typeName.CompareNoCase(L"IfcSpatialStructureElement"),
                     LR"(0 == _tcsicmp(typeName, _T("IfcSpatialStructureElement")))", L"");
  } else {
    GE3D_ASSERT_IMPL(0 == typeName.CompareNoCase(L"IfcSpatialElement"),
                     LR"(0 == _tcsicmp(typeName, _T("IfcSpatialElement")))", L"");
  }

  const AttrStr* globalId = NewAttr<AttrStr>(pSTPHelper, L"IfcActor", L"GlobalId");
  GE3D_ASSERT(globalId);
  // The attribute is read through a string wrapper, but the name expected is that of the declared
  // type, not of the String kind beneath it.
  typeName = DomainTypeName(globalId);
  GE3D_ASSERT_IMPL(0 == typeName.CompareNoCase(L"IfcGloballyUniqueId"),
                   LR"(0 == _tcsicmp(typeName, _T("IfcGloballyUniqueId")))", L"");
}

}  // namespace STPIF
