// SELECT attributes: the member types, typed values and typed lists written and read back with undo, references,
// writes the select refuses, and SELECT elements of aggregates.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "AttrTestSupport.h"
#include "LibSdai/SDAI_Select.h"
#include "LibStepcode/AttrSelect.h"
#include "LibStepcode/LibStepcodeCommon.h"
#include "LibStepcode/SelectText.h"

namespace {

using STPIFTEST::As;
using STPIFTEST::TestModel;

// Runs each test once per schema; the parameter is the schema number given to the model.
class SelectAttr : public ::testing::TestWithParam<int> {
 protected:
  // Replaces m_inst and m_attr on every call. The wrapper from an earlier call is destroyed then,
  // so a reference returned before must not be used after the next Make.
  STPIF::AttrSelect& Make(const char* entity, const char* attr) {
    m_inst = m_model.Create(entity);
    m_attr = STPIFTEST::MakeAttr(TestModel::AttrOf(m_inst, attr), &m_model);
    return As<STPIF::AttrSelect>(*m_attr);
  }
  // Declared before m_attr, so it is destroyed after the wrapper that holds a pointer to it.
  TestModel m_model{GetParam()};
  SDAI_Application_instance* m_inst = nullptr;
  std::unique_ptr<STPIF::Attr> m_attr;
};

TEST_P(SelectAttr, BooleanThroughTheTextSetter) {
  STPIF::AttrSelect& value = Make("IfcPropertySingleValue", "NominalValue");
  // ATTRTYPE_END is the answer for a select that holds no value yet.
  EXPECT_EQ(value.GetCurrentSelectType(), STPIF::ATTRTYPE_END);
  // Takes the member type and the value as STEP text, so a boolean is written as .T. or .F.
  value.SetValue(L"IfcBoolean", L".T.");
  EXPECT_TRUE(value.GetValueAsBool());
  EXPECT_EQ(value.GetCurrentSelectType(), STPIF::ATTRTYPE_BOOL);
  value.SetValue(L"IfcBoolean", L".F.");
  EXPECT_FALSE(value.GetValueAsBool());
  EXPECT_EQ(m_model.NoticeCount(), 2u);
  // No Mark was called, and still each write adds its own unit; marks only group units into undo
  // steps.
  EXPECT_EQ(m_model.UnitCount(), 2);
}

TEST_P(SelectAttr, LogicalValuesReadBackAndUnknownIsWrittenAsU) {
  STPIF::AttrSelect& value = Make("IfcPropertySingleValue", "NominalValue");
  // As with a plain LOGICAL, unset has its own answer here, while GetValueAsBool throws on an
  // unset select.
  EXPECT_EQ(value.GetValueAsLogical(), GE3D::LOGICAL_UNSET);
  for (GE3D::LOGICAL v : {GE3D::LOGICAL_TRUE, GE3D::LOGICAL_FALSE, GE3D::LOGICAL_UNKNOWN}) {
    value.SetValueAsLogical(L"IfcLogical", v);
    EXPECT_EQ(value.GetValueAsLogical(), v) << v;
  }
  // UNKNOWN is the last value of the loop, so its text is what remains stored.
  EXPECT_EQ(value.GetValueText(), "IFCLOGICAL(.U.)");
  std::string file;
  TestModel::AttrOf(m_inst, "NominalValue")->STEPwrite(file);
  EXPECT_EQ(file, "IFCLOGICAL(.U.)");
}

TEST_P(SelectAttr, RealAndTextValues) {
  STPIF::AttrSelect& value = Make("IfcPropertySingleValue", "NominalValue");
  value.SetValueAsReal(L"IfcMassMeasure", 1.123);
  // GetValueText returns the whole typed text, type name and parentheses included; the helper
  // takes the number out of it.
  EXPECT_DOUBLE_EQ(STPIF::__GetValueAsReal(value.GetValueText()), 1.123);
  EXPECT_EQ(value.GetCurrentSelectType(), STPIF::ATTRTYPE_REAL);
  value.SetValueAsStr(L"IfcLabel", L"ABC");
  EXPECT_EQ(STPIF::__GetValueAsStr(value.GetValueText()), CString(L"ABC"));
  // The type name comes back in upper case as it stands in the stored text, not as IfcLabel was
  // passed in.
  EXPECT_EQ(STPIF::GetSelectTypeName(value.GetValueText()), CString(L"IFCLABEL"));
  // Combines an apostrophe, a character outside ASCII and parentheses, so that taking the value
  // out of its typed text cannot rely on the first delimiter it meets.
  const CString text(L"O'Brien \u00e9(1)");
  value.SetValueAsStr(L"IfcLabel", text);
  // The stored text is in STEP encoding and has to be decoded to get the original characters. The
  // plain ABC above reads the same without this step.
  EXPECT_EQ(STPIF::__GetValueAsStr(STPIF::LibStepcodeCommon::DecodeStepString(value.GetValueText())), text);
}

// Every setter of a plain SELECT tells the listener once, also those that write the whole text themselves.
TEST_P(SelectAttr, EverySetterTellsTheListenerOnce) {
  STPIF::AttrSelect& value = Make("IfcPropertySingleValue", "NominalValue");
  value.SetValueAsStr(L"IfcLabel", L"text");
  EXPECT_EQ(m_model.NoticeCount(), 1u);
  value.SetValueAsReal(L"IfcLengthMeasure", 2.5);
  EXPECT_EQ(m_model.NoticeCount(), 2u);
  STPIF::AttrSelect& upper = Make("IfcPropertyBoundedValue", "UpperBoundValue");
  // Notices add up in the model across wrappers, so the rest is counted from here. The reference
  // value is already dead at this point, because Make replaced its wrapper.
  const std::size_t before = m_model.NoticeCount();
  upper.SetValueAsIntAggrs(L"ifccompoundplaneanglemeasure", {1, 2, 3});
  EXPECT_EQ(m_model.NoticeCount(), before + 1);
  STPIF::AttrSelect& placement = Make("IfcLocalPlacement", "RelativePlacement");
  SDAI_Application_instance* axis = m_model.Create("IfcAxis2Placement3D");
  m_model.m_owner = m_inst;
  placement.SetValueAsInst(TestModel::WrapperOf(axis));
  EXPECT_EQ(m_model.NoticeCount(), before + 2);
  // Clearing a reference must be told just like setting one.
  placement.SetValueAsInst(nullptr);
  EXPECT_EQ(m_model.NoticeCount(), before + 3);
}

TEST_P(SelectAttr, UndoOfTextRestoresThePreviousValue) {
  STPIF::AttrSelect& value = Make("IfcPropertySingleValue", "NominalValue");
  m_model.Mark();
  value.SetValueAsStr(L"IfcLabel", L"first");
  m_model.Mark();
  value.SetValueAsStr(L"IfcLabel", L"second");
  m_model.m_undo->Undo();
  EXPECT_EQ(STPIF::__GetValueAsStr(value.GetValueText()), CString(L"first"));
  m_model.m_undo->Redo();
  EXPECT_EQ(STPIF::__GetValueAsStr(value.GetValueText()), CString(L"second"));
  // After the redo the second text is current again, so one undo leads to the first text and
  // another to the unset state.
  m_model.m_undo->Undo();
  m_model.m_undo->Undo();
  EXPECT_TRUE(value.IsNull());
}

TEST_P(SelectAttr, InstanceReferenceAndClearing) {
  STPIF::AttrSelect& placement = Make("IfcLocalPlacement", "RelativePlacement");
  SDAI_Application_instance* axis = m_model.Create("IfcAxis2Placement3D");
  m_model.m_owner = m_inst;
  placement.SetValueAsInst(TestModel::WrapperOf(axis));
  EXPECT_EQ(placement.GetValueAsInst(), TestModel::WrapperOf(axis));
  EXPECT_EQ(placement.GetCurrentSelectType(), STPIF::ATTRTYPE_INST);
  // The placement may not refer to the instance that holds it. The reference stored before stays,
  // and the unit count remains at the one from the first write.
  EXPECT_THROW(placement.SetValueAsInst(TestModel::WrapperOf(m_inst)), GE3D::Exception);
  EXPECT_EQ(placement.GetValueAsInst(), TestModel::WrapperOf(axis));
  EXPECT_EQ(m_model.UnitCount(), 1);
  m_model.Mark();
  placement.SetValueAsInst(nullptr);
  EXPECT_EQ(placement.GetValueAsInst(), nullptr);
  EXPECT_TRUE(placement.IsNull());
  m_model.m_undo->Undo();  // the saved reference text is resolved against the document's instances
  EXPECT_EQ(placement.GetValueAsInst(), TestModel::WrapperOf(axis));
}

TEST_P(SelectAttr, ClearingRecordsThePreviousText) {
  STPIF::AttrSelect& unit = Make("IfcPropertySingleValue", "Unit");
  SDAI_Application_instance* si = m_model.Create("IfcSIUnit");
  unit.SetValueAsInst(TestModel::WrapperOf(si));
  // Drops the unit of the first write, so that the clearing is the only unit left and stands at
  // index 0.
  m_model.m_undo->Clear();
  unit.SetValueAsInst(nullptr);
  EXPECT_EQ(unit.GetValueAsInst(), nullptr);
  ASSERT_EQ(m_model.UnitCount(), 1);
  // Looks at the concrete unit class to read its saved text, so this test depends on that internal
  // type and its m_text member.
  auto* saved = dynamic_cast<STPIF::AttrSelect::Imp::UndoUnitModSTEPattributeSelect*>(m_model.m_undo->GetUnits()[0]);
  ASSERT_NE(saved, nullptr);
  // The IfcSIUnit was created second, after the property, hence #2. A reference is saved as its
  // text, not as a pointer.
  EXPECT_EQ(saved->m_text, "#2");
}

TEST_P(SelectAttr, TypedListsWrittenAndTakenApart) {
  STPIF::AttrSelect& upper = Make("IfcPropertyBoundedValue", "UpperBoundValue");
  upper.SetValueAsRealAggrs(L"ifccomplexnumber", {1.1, 2.2});
  // Compares the doubles exactly, so the text form must keep enough digits for 1.1 and 2.2 to read
  // back unchanged.
  EXPECT_EQ(upper.GetValueAsRealAggrs(), (std::vector<double>{1.1, 2.2}));
  EXPECT_EQ(upper.GetCurrentSelectType(), STPIF::ATTRTYPE_AGGR);
  // Separates the two lists into two undo steps, so that one Undo returns to the real numbers,
  // including the change of member type.
  m_model.Mark();
  upper.SetValueAsIntAggrs(L"ifccompoundplaneanglemeasure", {1, 2, -3});
  EXPECT_EQ(upper.GetValueAsIntAggrs(), (std::vector<int>{1, 2, -3}));
  EXPECT_EQ(m_model.UnitCount(), 2);
  m_model.m_undo->Undo();
  EXPECT_EQ(upper.GetValueAsRealAggrs(), (std::vector<double>{1.1, 2.2}));
}

TEST_P(SelectAttr, RefusedWritesChangeNothing) {
  STPIF::AttrSelect& value = Make("IfcPropertySingleValue", "NominalValue");
  // A refused write could otherwise pass unnoticed as one that cleared the value; with a label
  // stored, the text before and after can be compared.
  value.SetValueAsStr(L"IfcLabel", L"kept");
  const std::string before = value.GetValueText();
  const int units = m_model.UnitCount();
  const std::size_t notices = m_model.NoticeCount();
  // Runs one call that must fail its assertion, then checks that text, units and notices equal the
  // numbers taken before. The label tells which call failed.
  const auto refused = [&](const char* label, auto&& call) {
    const STPIFTEST::AssertFailure failure = STPIFTEST::CaptureAssert(call);
    EXPECT_TRUE(failure.thrown) << label;
    EXPECT_EQ(failure.expression, L"sel == SEVERITY_NULL") << label;
    EXPECT_EQ(value.GetValueText(), before) << label;
    EXPECT_EQ(m_model.UnitCount(), units) << label;
    EXPECT_EQ(m_model.NoticeCount(), notices) << label;
  };
  refused("not a member", [&] { value.SetValue(L"IfcWall", L"1"); });
  refused("unknown type", [&] { value.SetValue(L"IfcNoSuchType", L"1"); });
  // The type is a member of the select, but the value does not fit it; both parts have to match
  // for a write to pass.
  refused("wrong kind of value", [&] { value.SetValue(L"IfcBoolean", L"'text'"); });
  refused("text for a number", [&] { value.SetValueAsStr(L"IfcReal", L"abc"); });
  refused("list for a single value", [&] { value.SetValueAsIntAggrs(L"IfcInteger", {1, 2}); });
}

TEST_P(SelectAttr, UnsetInALogicalListIsRefusedBeforeAnyChange) {
  STPIF::AttrSelect& value = Make("IfcPropertySingleValue", "NominalValue");
  const STPIFTEST::AssertFailure failure = STPIFTEST::CaptureAssert([&] {
    // The first entry is valid, so the failure comes from the second one. An unset entry has no
    // STEP logical text, and the list must be refused as a whole, not written up to that point.
    value.SetValueAsLogicalAggrs(L"IfcLogical", {GE3D::LOGICAL_TRUE, GE3D::LOGICAL_UNSET});
  });
  EXPECT_TRUE(failure.thrown);
  EXPECT_EQ(failure.expression, L"FALSE");
  EXPECT_TRUE(value.IsNull());
  EXPECT_EQ(m_model.UnitCount(), 0);
}

// Reading an unset select throws where the result type has no spare value, as for bool, int and
// lists of reals. A reference can answer null instead.
TEST_P(SelectAttr, UnsetReadsFailOrGiveNeutralValues) {
  STPIF::AttrSelect& value = Make("IfcPropertySingleValue", "NominalValue");
  EXPECT_THROW(value.GetValueAsBool(), GE3D::Exception);
  EXPECT_THROW(value.GetValueAsInt(), GE3D::Exception);
  EXPECT_THROW(value.GetValueAsRealAggrs(), GE3D::Exception);
  EXPECT_EQ(value.GetValueAsInst(), nullptr);
}

TEST_P(SelectAttr, MeasureWithUnitAcceptsEveryValueType) {
  STPIF::AttrSelect& component = Make("IfcMeasureWithUnit", "ValueComponent");
  const std::vector<STPIF::SelectMember> members = component.CanBe();
  // The counts depend on the loaded schema: a change to the schema or to how CanBe expands nested
  // selects shows up here first.
  EXPECT_EQ(members.size(), GetParam() == STPIF::kSchemaIFC2X3 ? 93u : 101u);
  const auto has = [&](const wchar_t* lowerName, STPIF::ATTRTYPE type) {
    return std::any_of(members.begin(), members.end(), [&](const STPIF::SelectMember& m) {
      // Needs its own copy, since MakeLower changes the string in place and the members are const.
      // Lowering the name makes the lookup independent of the mixed spellings that CanBe returns.
      CString name = m.first;
      name.MakeLower();
      return name == lowerName && m.second == type;
    });
  };
  EXPECT_TRUE(has(L"ifcareameasure", STPIF::ATTRTYPE_REAL));
  if (GetParam() == STPIF::kSchemaIFC4) {
    EXPECT_TRUE(has(L"ifccomplexnumber", STPIF::ATTRTYPE_AGGR));
  }
}

INSTANTIATE_TEST_SUITE_P(BothSchemas, SelectAttr, ::testing::Values(STPIF::kSchemaIFC2X3, STPIF::kSchemaIFC4),
                         [](const auto& info) { return std::string(info.param == 1 ? "IFC2X3" : "IFC4"); });

// Model and wrapper end with this function; the list is returned by value and does not depend on
// them.
std::vector<STPIF::SelectMember> CanBeOf(int scm, const char* entity, const char* attr) {
  TestModel model(scm);
  auto wrapper = STPIFTEST::MakeAttr(TestModel::AttrOf(model.Create(entity), attr), &model);
  return As<STPIF::AttrSelect>(*wrapper).CanBe();
}

TEST(SelectCanBe, MetricDataValueInIfc2x3) {
  const std::vector<STPIF::SelectMember> expected = {
      {L"IfcCalendarDate", STPIF::ATTRTYPE_INST}, {L"IfcLocalTime", STPIF::ATTRTYPE_INST},
      {L"IfcDateAndTime", STPIF::ATTRTYPE_INST},  {L"IfcMeasureWithUnit", STPIF::ATTRTYPE_INST},
      {L"IfcTable", STPIF::ATTRTYPE_INST},        {L"Ifctext", STPIF::ATTRTYPE_STR},
      {L"IfcTimeSeries", STPIF::ATTRTYPE_INST},   {L"IfcCostValue", STPIF::ATTRTYPE_INST}};
  // Vector comparison checks names, kinds and order together. Entity names keep their inner
  // capitals, while a defined type such as Ifctext has only its first letter in upper case.
  EXPECT_EQ(CanBeOf(STPIF::kSchemaIFC2X3, "IfcMetric", "DataValue"), expected);
}

TEST(SelectCanBe, MetricDataValueInIfc4) {
  // Three members are themselves selects and are listed as ATTRTYPE_SELECT, not replaced by the
  // types they contain.
  const std::vector<STPIF::SelectMember> expected = {
      {L"IfcAppliedValue", STPIF::ATTRTYPE_INST},   {L"IfcMeasureWithUnit", STPIF::ATTRTYPE_INST},
      {L"IfcReference", STPIF::ATTRTYPE_INST},      {L"IfcTable", STPIF::ATTRTYPE_INST},
      {L"IfcTimeSeries", STPIF::ATTRTYPE_INST},     {L"Ifcderivedmeasurevalue", STPIF::ATTRTYPE_SELECT},
      {L"Ifcmeasurevalue", STPIF::ATTRTYPE_SELECT}, {L"Ifcsimplevalue", STPIF::ATTRTYPE_SELECT}};
  EXPECT_EQ(CanBeOf(STPIF::kSchemaIFC4, "IfcMetric", "DataValue"), expected);
}

TEST(SelectCanBe, TextStyleAppearanceInIfc2x3) {
  const std::vector<STPIF::SelectMember> expected = {{L"IfcTextStyleForDefinedFont", STPIF::ATTRTYPE_INST}};
  EXPECT_EQ(CanBeOf(STPIF::kSchemaIFC2X3, "IfcTextStyle", "TextCharacterAppearance"), expected);
}

// A SELECT element of an aggregate: the same wrapper over the element variant.
TEST(SelectElement, ChangeRecordsTheElementUnitAndSendsNoNotice) {
  TestModel model(STPIF::kSchemaIFC2X3);
  SDAI_Application_instance* list = model.Create("IfcPropertyListValue");
  STEPattribute* values = TestModel::AttrOf(list, "ListValues");
  // Fills the aggregate directly from STEP text, without the wrapper, so this adds neither a unit
  // nor a notice. It must succeed, since the next line takes the first node.
  ASSERT_EQ(values->StrToVal("(IFCLABEL('a'),IFCREAL(1.))"), SEVERITY_NULL);
  // The cast holds because ListValues is an aggregate of selects, whose nodes are SelectNode
  // objects.
  auto* node = static_cast<SelectNode*>(values->Aggregate()->GetHead());
  STPIF::AttrSelect element(new STPIF::AttrSelectNode(values, &model, nullptr, node));
  EXPECT_EQ(element.GetName(), CString(L"ListValues"));
  EXPECT_EQ(element.GetValueText(), "IFCLABEL('a')");
  model.Mark();
  element.SetValueAsStr(L"IfcLabel", L"b");
  model.Mark();
  // Changes the member type from label to real, so the undo below has to restore the type along
  // with the value.
  element.SetValueAsReal(L"IfcReal", 2.5);
  EXPECT_DOUBLE_EQ(STPIF::__GetValueAsReal(element.GetValueText()), 2.5);
  EXPECT_EQ(model.UnitCount(), 2);
  EXPECT_EQ(model.NoticeCount(), 0u);
  model.m_undo->Undo();
  EXPECT_EQ(element.GetValueText(), "IFCLABEL('b')");
  model.m_undo->Undo();
  EXPECT_EQ(element.GetValueText(), "IFCLABEL('a')");
  std::string file;
  values->STEPwrite(file);
  // Writes the whole list to show that the second element was never touched and that the first is
  // back in its original form.
  EXPECT_EQ(file, "(IFCLABEL('a'),IFCREAL(1.))");
  const STPIFTEST::AssertFailure failure = STPIFTEST::CaptureAssert([&] { element.SetValue(L"IfcWall", L"1"); });
  EXPECT_TRUE(failure.thrown);
  // Still two although both were undone: undone units stay counted, and the refused write added
  // none.
  EXPECT_EQ(model.UnitCount(), 2);
}

}  // namespace

namespace {

TEST(SelectElement, ClearedElementIsUnsetUntilUndone) {
  TestModel model(STPIF::kSchemaIFC2X3);
  SDAI_Application_instance* list = model.Create("IfcPropertyListValue");
  STEPattribute* values = TestModel::AttrOf(list, "ListValues");
  ASSERT_EQ(values->StrToVal("(IFCLABEL('a'))"), SEVERITY_NULL);
  auto* node = static_cast<SelectNode*>(values->Aggregate()->GetHead());
  // Kept in a variable of its own because the checked type query is called on the variant, not on
  // the AttrSelect around it.
  auto* variant = new STPIF::AttrSelectNode(values, &model, nullptr, node);
  STPIF::AttrSelect element(variant);
  EXPECT_EQ(variant->GetCurrentSelectTypeChecked(), STPIF::ATTRTYPE_STR);
  model.Mark();
  // Clears the element even though it holds a label and not a reference.
  element.SetValueAsInst(nullptr);
  EXPECT_TRUE(element.IsNull());
  try {
    // Throws on an unset element and names the aggregate attribute, while GetCurrentSelectType
    // answers ATTRTYPE_END for an unset select.
    variant->GetCurrentSelectTypeChecked();
    FAIL() << "an unset element answered its type";
  } catch (const GE3D::Exception& e) {
    EXPECT_EQ(e.m_msg, CString(L"Its attribute ListValues is not set."));
  }
  model.m_undo->Undo();
  EXPECT_FALSE(element.IsNull());
  EXPECT_EQ(element.GetValueText(), "IFCLABEL('a')");
}

}  // namespace
