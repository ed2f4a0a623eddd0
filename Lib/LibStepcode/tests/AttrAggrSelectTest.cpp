// Aggregates of a SELECT type: typed values and references appended and read back, the type a value holds, and
// SetSelectValues replacing every element from carriers, with its fall-backs, notices and undo.
#include <gtest/gtest.h>

#include <memory>

#include "AttrTestSupport.h"
#include "LibStepcode/AttrAggr.h"
#include "LibStepcode/SelectText.h"
#include "LibStepcode/SelectValue.h"

namespace {

using STPIF::AttrAggr;
using STPIFTEST::TestModel;

constexpr int kIfc4 = 2;

// A model with a point and one owner instance, whose named attribute is wrapped for the test. The
// attribute need not be a SELECT aggregate: one test wraps the reals of a point to provoke a
// failure.
struct SelectFixture {
  SelectFixture(const char* entity, const char* attr) : model(kIfc4) {
    // The point is created before the owner, and the expected texts count on it being written as
    // #1.
    point = model.Create("IfcCartesianPoint");
    owner = model.Create(entity);
    step = TestModel::AttrOf(owner, attr);
    wrapper = std::make_unique<AttrAggr>(new AttrAggr::Imp(step, &model));
  }
  AttrAggr::Imp& Imp() { return *wrapper->GetAggrImp(); }
  // Reads the attribute itself and not the wrapper, so expectations see what was really stored.
  std::string Text() const { return step->asStr(); }

  // Members are destroyed in reverse order, so the wrapper goes before the model it was built on.
  // Keep the model first.
  TestModel model;
  SDAI_Application_instance* point;
  SDAI_Application_instance* owner;
  STEPattribute* step;
  std::unique_ptr<AttrAggr> wrapper;
};

TEST(AggrSelect, AParameterValueReadsBackWithItsTypeName) {
  SelectFixture f("IfcTrimmedCurve", "Trim1");
  f.wrapper->AddParameterValue(2.2);
  ASSERT_EQ(f.wrapper->size(), 1u);
  CString type;
  double value = 0;
  f.wrapper->GetSelectValueAsReal(0, type, value);
  EXPECT_EQ(type.CompareNoCase(L"IfcParameterValue"), 0) << PLATFORM::WideToUtf8(type.View());
  EXPECT_DOUBLE_EQ(value, 2.2);
  // This gives the type held inside the select, here a real, whereas GetValueType answers
  // ATTRTYPE_SELECT for an element of such a list.
  EXPECT_EQ(f.Imp().GetCurrentSelectType(0), STPIF::ATTRTYPE_REAL);
  EXPECT_EQ(f.Text(), "(IFCPARAMETERVALUE(2.2))");
}

TEST(AggrSelect, AReferenceReadsBackAsTheInstanceAndItsEntity) {
  SelectFixture f("IfcTrimmedCurve", "Trim1");
  f.wrapper->AddSelectValueAsInst(0, TestModel::WrapperOf(f.point));
  ASSERT_EQ(f.wrapper->size(), 1u);
  EXPECT_EQ(f.Imp().GetCurrentSelectType(0), STPIF::ATTRTYPE_INST);
  EXPECT_EQ(f.wrapper->GetCurrentSelectTypeString(0), L"IfcCartesianPoint");
  CString type;
  STPIF::Instance* inst = nullptr;
  f.Imp().GetSelectValueInst(0, type, inst);
  EXPECT_EQ(inst, TestModel::WrapperOf(f.point));
  EXPECT_EQ(type, L"IfcCartesianPoint");
  EXPECT_EQ(f.Text(), "(#1)");
  // A null instance raises an assertion and appends nothing, so the size stays at 1.
  EXPECT_TRUE(STPIFTEST::CaptureAssert([&] { f.wrapper->AddSelectValueAsInst(0, nullptr); }).thrown);
  EXPECT_EQ(f.wrapper->size(), 1u);
}

// One case: add appends a single value to an empty list, and text is the whole attribute expected
// afterwards. The name becomes part of the test name, so it must be unique and made of letters,
// digits or underscores.
struct TypedAppend {
  const char* name;
  std::function<void(AttrAggr::Imp&)> add;
  const char* text;
};

class AggrSelectTyped : public ::testing::TestWithParam<TypedAppend> {};

TEST_P(AggrSelectTyped, AppendsTheTypedValue) {
  // Each case gets a fresh fixture, so the new element is at index 0 and undoing it must leave the
  // list empty.
  SelectFixture f("IfcPropertyListValue", "ListValues");
  GetParam().add(f.Imp());
  EXPECT_EQ(f.Text(), GetParam().text);
  EXPECT_EQ(f.wrapper->GetValueType(0), STPIF::ATTRTYPE_SELECT);
  // Undo of the append hides the element again.
  f.model.m_undo->Undo();
  EXPECT_EQ(f.wrapper->size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AggrSelectTyped,
    ::testing::Values(
        TypedAppend{"bool", [](AttrAggr::Imp& a) { a.AddSelectValueAsBool(L"IfcBoolean", true); },
                    "(IFCBOOLEAN(.T.))"},
        TypedAppend{"int", [](AttrAggr::Imp& a) { a.AddSelectValueAsInt(L"IfcInteger", -4); }, "(IFCINTEGER(-4))"},
        TypedAppend{"real", [](AttrAggr::Imp& a) { a.AddSelectValueAsReal(L"IfcLengthMeasure", 0.5, true); },
                    "(IFCLENGTHMEASURE(0.5))"},
        TypedAppend{"string", [](AttrAggr::Imp& a) { a.AddSelectValueAsStr(L"IfcLabel", L"abc"); },
                    "(IFCLABEL('abc'))"}),
    [](const ::testing::TestParamInfo<TypedAppend>& info) { return std::string(info.param.name); });

TEST(AggrSelect, ATextTheSelectRefusesAppendsNothing) {
  SelectFixture f("IfcPropertyListValue", "ListValues");
  const auto failure = STPIFTEST::CaptureAssert([&] { f.Imp().AddSelectValueAsInt(L"IfcNoSuchType", 1); });
  // The text of the failed condition is compared, so the test proves which check fired; rewording
  // that condition breaks it.
  EXPECT_EQ(failure.expression, L"err.severity() == SEVERITY_NULL");
  EXPECT_EQ(f.wrapper->size(), 0u);
  // A refused append must leave no undo unit behind either.
  EXPECT_EQ(f.model.UnitCount(), 0);
}

TEST(AggrSelect, GetSelectNodeOfAnotherKindFails) {
  SelectFixture f("IfcCartesianPoint", "Coordinates");
  // An element is added first so that index 0 exists and the failure can only come from its kind.
  f.wrapper->AddValueAsReal(1.);
  EXPECT_EQ(STPIFTEST::CaptureAssert([&] { (void)f.Imp().GetSelectNode(0); }).expression, L"t == ATTRTYPE_SELECT");
}

TEST(AggrSelectValues, ReplaceEverythingWithFallBacksAndOneNoticePerFilledSelect) {
  SelectFixture f("IfcPropertyListValue", "ListValues");
  f.Imp().AddSelectValueAsStr(L"IfcLabel", L"old");
  // Counted after the first append, so notices from that append stay out of the comparison below.
  const std::size_t before = f.model.NoticeCount();
  std::vector<std::unique_ptr<STPIF::SelectValueA>> carriers;
  carriers.push_back(std::make_unique<STPIF::SelectValueStr>(L"IfcLabel", L"abc"));
  carriers.push_back(std::make_unique<STPIF::SelectValueReal>(L"IfcLengthMeasure", 1.5));
  // A number whose type is a LOGICAL is stored as a logical value.
  carriers.push_back(std::make_unique<STPIF::SelectValueInt>(L"IfcLogical", 1));
  // An item the select does not take as an enumeration is stored as a string.
  carriers.push_back(std::make_unique<STPIF::SelectValueEnum>(L"IfcLabel", L"ABC"));
  carriers.push_back(std::make_unique<STPIF::SelectValueBool>(L"IfcBoolean", false));
  carriers.push_back(std::make_unique<STPIF::SelectValueLogical>(L"IfcLogical", GE3D::LOGICAL_FALSE));
  // SetSelectValues takes plain pointers; the carriers vector keeps ownership and outlives the
  // call.
  std::vector<STPIF::SelectValueA*> values;
  for (auto& c : carriers) values.push_back(c.get());
  // Placed after the append of 'old', so the undo stops there and brings that element back instead
  // of emptying the list.
  f.model.m_undo->Add(new UTIL::UndoUnitMark());
  f.Imp().SetSelectValues(values);
  // Six carriers give six elements in the same order and 'old' is gone. The integer 1 typed
  // IfcLogical comes out as .T., and the enumeration item ABC as the string 'ABC'.
  EXPECT_EQ(f.Text(),
            "(IFCLABEL('abc'),IFCLENGTHMEASURE(1.5),IFCLOGICAL(.T.),IFCLABEL('ABC'),IFCBOOLEAN(.F.),IFCLOGICAL(.F.))");
  // At least one notice per value and one more for the list: 6 + 1 = 7.
  EXPECT_GE(f.model.NoticeCount(), before + values.size() + 1);
  // The last change reported is the list's own wrapper, not one of its elements.
  EXPECT_EQ(f.model.m_recorder.m_changed.back(), f.wrapper.get());
  f.model.m_undo->Undo();
  EXPECT_EQ(f.Text(), "(IFCLABEL('old'))");
}

TEST(AggrSelectValues, ThreeCarriersGiveFourNotices) {
  SelectFixture f("IfcPropertyListValue", "ListValues");
  STPIF::SelectValueStr a(L"IfcLabel", L"x");
  STPIF::SelectValueInt b(L"IfcInteger", 2);
  STPIF::SelectValueReal c(L"IfcReal", 0.5);
  f.Imp().SetSelectValues({&a, &b, &c});
  // Starting from an empty list the count is exact: three filled selects and one notice for the
  // aggregate.
  EXPECT_EQ(f.model.NoticeCount(), 4u);
  EXPECT_EQ(f.Text(), "(IFCLABEL('x'),IFCINTEGER(2),IFCREAL(0.5))");
}

TEST(AggrSelectValues, InstancesAndParametersOfATrimmingSelect) {
  SelectFixture f("IfcTrimmedCurve", "Trim1");
  STPIF::SelectValueInst p(L"", TestModel::WrapperOf(f.point));
  STPIF::SelectValueReal t(L"IfcParameterValue", 0.25);
  f.Imp().SetSelectValues({&p, &t});
  EXPECT_EQ(f.Text(), "(#1,IFCPARAMETERVALUE(0.25))");
  // The valid carrier comes before the null one on purpose: storing values one by one while
  // checking them would already have altered the list by the time the null was met.
  STPIF::SelectValueInst none(L"", nullptr);
  EXPECT_TRUE(STPIFTEST::CaptureAssert([&] { f.Imp().SetSelectValues({&t, &none}); }).thrown);
  EXPECT_EQ(f.Text(), "(#1,IFCPARAMETERVALUE(0.25))") << "a null instance is refused before anything changes";
}

}  // namespace
