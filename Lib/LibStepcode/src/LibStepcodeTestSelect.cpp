// The self-test of the SELECT attribute wrapper: which types a select accepts, how its type is described, typed
// values of several kinds written and read back, references and typed lists. IFC2X3 and IFC4 list the members of
// some selects differently, so several expectations depend on the document's schema.
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Common.h"
#include "Lib3d/Ge3d/Logical.h"
#include "Lib3d/Ge3d/Tolerance.h"
#include "LibStepcode/AttrSelect.h"
#include "LibStepcode/LibStepcodeCommon.h"
#include "LibStepcode/LibStepcodeTestMain.h"
#include "LibStepcode/RegFacade.h"
#include "LibStepcode/SelectText.h"
#include "LibStepcodeTestSub.h"
#include "LibUnitTest/UtilUnitTest.h"

namespace STPIF {
namespace {

using GE3D::_Equal;
using GE3D::LOGICAL_FALSE;
using GE3D::LOGICAL_TRUE;
using GE3D::LOGICAL_UNKNOWN;

// The text of an attribute kind as the checks name it.
const wchar_t* KindName(ATTRTYPE type) {
  switch (type) {
    case ATTRTYPE_INST:
      return L"ATTRTYPE_INST";
    case ATTRTYPE_STR:
      return L"ATTRTYPE_STR";
    case ATTRTYPE_SELECT:
      return L"ATTRTYPE_SELECT";
    default:
      return L"ATTRTYPE_REAL";
  }
}

// One accepted type of a select as the checks expect it.
struct Member {
  const wchar_t* name;
  ATTRTYPE type;
};

// The types the datavalue of IfcMetric accepts: in IFC2X3 the entities of the member select IfcDateTimeSelect stand
// in its place; in IFC4 the last member, IfcValue, is opened into its three member selects.
const Member kMetricIfc2x3[] = {{L"IfcCalendarDate", ATTRTYPE_INST}, {L"IfcLocalTime", ATTRTYPE_INST},
                                {L"IfcDateAndTime", ATTRTYPE_INST},  {L"IfcMeasureWithUnit", ATTRTYPE_INST},
                                {L"IfcTable", ATTRTYPE_INST},        {L"Ifctext", ATTRTYPE_STR},
                                {L"IfcTimeSeries", ATTRTYPE_INST},   {L"IfcCostValue", ATTRTYPE_INST}};
const Member kMetricIfc4[] = {{L"IfcAppliedValue", ATTRTYPE_INST},   {L"IfcMeasureWithUnit", ATTRTYPE_INST},
                              {L"IfcReference", ATTRTYPE_INST},      {L"IfcTable", ATTRTYPE_INST},
                              {L"IfcTimeSeries", ATTRTYPE_INST},     {L"Ifcderivedmeasurevalue", ATTRTYPE_SELECT},
                              {L"Ifcmeasurevalue", ATTRTYPE_SELECT}, {L"Ifcsimplevalue", ATTRTYPE_SELECT}};

// The SELECT attribute of a new instance of the entity; null when it has none.
AttrSelect* NewSelect(STPHelper* pSTPHelper, const wchar_t* entity, const wchar_t* attribute) {
  return NewAttr<AttrSelect>(pSTPHelper, entity, attribute);
}

// The type name of the select's value, upper-cased ("IFCBOOLEAN").
CString CurrentTypeName(const AttrSelect* sel) { return GetSelectTypeName(sel->GetValueText()); }

// The number of a REAL value; an unset select fails as the other typed readers do.
double GetValueAsReal(const AttrSelect* sel) {
  Attr::CheckNotNull(sel->GetImp());
  return __GetValueAsReal(sel->GetValueText());
}

// The text of a STRING value, decoded as SetValueAsStr encoded it (escapes, doubled quotes).
CString GetValueAsStr(const AttrSelect* sel) {
  Attr::CheckNotNull(sel->GetImp());
  const std::string text = sel->GetValueText();
  const std::size_t open = text.find('(');
  const std::size_t close = text.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open + 2) return __GetValueAsStr(text);
  return StepStringValueToCString(std::string_view(text).substr(open + 1, close - open - 1));
}

}  // namespace

void AttrSelectTestSub(STPHelper* pSTPHelper) {
  const bool ifc2x3 = pSTPHelper->GetSchema() == kSchemaIFC2X3;
  double& tol = GTOL::kDefault.m_sclTol;

  // 1. The kind of a select attribute.
  {
    const Instance* inst = pSTPHelper->CreateInstance(L"IfcPropertySingleValue");
    const Attr* nominalValue = inst->GetAttr(L"NominalValue");
    GE3D_ASSERT(nominalValue);
    GE3D_ASSERT_IMPL(nominalValue->GetType() == ATTRTYPE_SELECT,
                     LR"(inst->GetAttr(_T("NominalValue"))->GetType() == ATTRTYPE_SELECT)", L"");
  }

  // 2. A select of one entity type.
  if (ifc2x3) {
    const AttrSelect* sel = NewSelect(pSTPHelper, L"IfcTextStyle", L"textcharacterappearance");
    GE3D_ASSERT(sel);
    const std::vector<SelectMember> canbe = sel->CanBe();
    GE3D_ASSERT(canbe.size() == 1);
    GE3D_ASSERT_IMPL(canbe[0].first == L"IfcTextStyleForDefinedFont",
                     LR"(canbe[0].first == CString(_T("IfcTextStyleForDefinedFont")))", L"");
    GE3D_ASSERT(canbe[0].second == ATTRTYPE_INST);
  }

  // 3. A defined type among the members of the value select, found whatever its letter case.
  {
    const AttrSelect* sel = NewSelect(pSTPHelper, L"IfcPropertySingleValue", L"NominalValue");
    GE3D_ASSERT(sel);
    const std::vector<SelectMember> canbe = sel->CanBe();
    const auto it = std::find_if(canbe.begin(), canbe.end(), [](const SelectMember& member) {
      return CString(member.first).MakeLower() == L"ifcareameasure";
    });
    const SelectMember* find = it != canbe.end() ? &*it : nullptr;
    GE3D_ASSERT(find);
    GE3D_ASSERT_IMPL(CString(find->first).MakeLower() == L"ifcareameasure",
                     LR"(CString(find->first).MakeLower() == CString(_T("ifcareameasure")))", L"");
    GE3D_ASSERT(find->second == ATTRTYPE_REAL);
  }

  // 4. The members in the schema's order, member selects opened one level.
  {
    const AttrSelect* sel = NewSelect(pSTPHelper, L"IfcMetric", L"datavalue");
    GE3D_ASSERT(sel);
    const std::vector<SelectMember> canbe = sel->CanBe();
    GE3D_ASSERT(canbe.size() == 8);
    const Member* expected = ifc2x3 ? kMetricIfc2x3 : kMetricIfc4;
    for (int i = 0; i < 8; ++i) {
      CString expression;
      expression.Format(L"canbe[%d].first == CString(_T(\"%s\"))", i, expected[i].name);
      GE3D_ASSERT_IMPL(canbe[i].first == expected[i].name, expression, L"");
      expression.Format(L"canbe[%d].second == %s", i, KindName(expected[i].type));
      GE3D_ASSERT_IMPL(canbe[i].second == expected[i].type, expression, L"");
    }
  }

  // 5. A select of selects: their defined types, aggregates among them.
  {
    const AttrSelect* attr = NewSelect(pSTPHelper, L"IfcMeasureWithUnit", L"valuecomponent");
    GE3D_ASSERT_IMPL(attr != nullptr, L"attr != NULL", L"");
    const std::vector<SelectMember> canbe = attr->CanBe();
    if (ifc2x3) {
      GE3D_ASSERT(canbe.size() == 93);
    } else {
      GE3D_ASSERT(canbe.size() == 101);
    }
    for (const auto& [name, type] : canbe) {
      if (name.CompareNoCase(L"Ifccomplexnumber") == 0) GE3D_ASSERT(type == ATTRTYPE_AGGR);
    }
  }

  // 6. The description of a select type.
  Attr* a = pSTPHelper->CreateInstance(L"IfcPropertySingleValue")->GetAttr(L"NominalValue");
  GE3D_ASSERT(a);
  AttrSelect* sel = dynamic_cast<AttrSelect*>(a);
  const wchar_t* const selectText = ifc2x3 ? L"SELECT (Ifcmeasurevalue, Ifcsimplevalue, Ifcderivedmeasurevalue)"
                                           : L"SELECT (Ifcderivedmeasurevalue, Ifcmeasurevalue, Ifcsimplevalue)";
  CheckTypeDesc(a, L"Ifcvalue", selectText, __func__);

  // 7. Typed values written and read back.
  GE3D_ASSERT(sel);
  sel->SetValue(L"IfcBoolean", L".T.");
  GE3D_ASSERT(sel->GetValueAsBool() == true);
  _SameStr(CurrentTypeName(sel), L"IfcBoolean", true);
  GE3D_ASSERT(sel->GetCurrentSelectType() == ATTRTYPE_BOOL);
  sel->SetValue(L"IfcBoolean", L".F.");
  GE3D_ASSERT(sel->GetValueAsBool() == false);

  sel->SetValue(L"IfcInteger", L"123");
  GE3D_ASSERT(sel->GetValueAsInt() == 123);
  _SameStr(CurrentTypeName(sel), L"IfcInteger", true);
  sel->SetValue(L"IfcInteger", L"222");
  GE3D_ASSERT(sel->GetValueAsInt() == 222);

  sel->SetValueAsLogical(L"IfcLogical", LOGICAL_TRUE);
  GE3D_ASSERT(sel->GetValueAsLogical() == LOGICAL_TRUE);
  sel->SetValueAsLogical(L"IfcLogical", LOGICAL_FALSE);
  GE3D_ASSERT(sel->GetValueAsLogical() == LOGICAL_FALSE);
  sel->SetValueAsLogical(L"IfcLogical", LOGICAL_UNKNOWN);
  GE3D_ASSERT(sel->GetValueAsLogical() == LOGICAL_UNKNOWN);

  sel->SetValueAsReal(L"IfcMassMeasure", 1.123);
  LIBUNITTEST::_Same1d(GetValueAsReal(sel), 1.123, tol);
  _SameStr(CurrentTypeName(sel), L"IfcMassMeasure", true);
  sel->SetValueAsReal(L"IfcMassMeasure", 2.123);
  LIBUNITTEST::_Same1d(GetValueAsReal(sel), 2.123, tol);

  sel->SetValueAsStr(L"IfcLabel", L"ABC");
  _SameStr(GetValueAsStr(sel), L"ABC", false);
  _SameStr(CurrentTypeName(sel), L"IfcLabel", true);
  sel->SetValueAsStr(L"IfcLabel", L"DEF");
  _SameStr(GetValueAsStr(sel), L"DEF", false);

  // 8. A reference comes back as the instance that was set.
  {
    AttrSelect* relativePlacement = NewSelect(pSTPHelper, L"IfcLocalPlacement", L"RelativePlacement");
    GE3D_ASSERT(relativePlacement);
    Instance* placement = pSTPHelper->CreateInstance(L"IfcAxis2Placement3D");
    const auto id = placement->GetId();
    relativePlacement->SetValueAsInst(placement);
    const Instance* ret = relativePlacement->GetValueAsInst();
    GE3D_ASSERT(ret);
    const auto id2 = ret->GetId();
    GE3D_ASSERT(id == id2);
  }

  // 9. A reference set to null reads back as none.
  {
    AttrSelect* unit = NewSelect(pSTPHelper, L"IfcPropertySingleValue", L"unit");
    GE3D_ASSERT_IMPL(unit, L"sel", L"");
    unit->SetValueAsInst(nullptr);
    const Instance* ret = unit->GetValueAsInst();
    GE3D_ASSERT_IMPL(ret == nullptr, L"ret == NULL", L"");
  }

  // 10. and 11. Typed lists of a defined aggregate type, named in lower case.
  {
    AttrSelect* upper = NewSelect(pSTPHelper, L"IfcPropertyBoundedValue", L"upperboundvalue");
    GE3D_ASSERT_IMPL(upper, L"sel", L"");
    upper->SetValueAsRealAggrs(L"ifccomplexnumber", {1.1, 2.2});
    const std::vector<double> values2 = upper->GetValueAsRealAggrs();
    GE3D_ASSERT(values2.size() == 2);
    GE3D_ASSERT(_Equal(values2[0], 1.1));
    GE3D_ASSERT(_Equal(values2[1], 2.2));
  }
  {
    AttrSelect* upper = NewSelect(pSTPHelper, L"IfcPropertyBoundedValue", L"upperboundvalue");
    GE3D_ASSERT_IMPL(upper, L"sel", L"");
    upper->SetValueAsIntAggrs(L"ifccompoundplaneanglemeasure", {1, 2});
    const std::vector<int> values2 = upper->GetValueAsIntAggrs();
    GE3D_ASSERT(values2.size() == 2);
    GE3D_ASSERT(_Equal(values2[0], 1));
    GE3D_ASSERT(_Equal(values2[1], 2));
  }

  // 12. New value selects, twice.
  for (int i = 0; i < 2; ++i) {
    const Attr* nominalValue = pSTPHelper->CreateInstance(L"IfcPropertySingleValue")->GetAttr(L"NominalValue");
    GE3D_ASSERT_IMPL(nominalValue, L"a", L"");
  }
}

}  // namespace STPIF
