// Aggregate attributes: element kinds read, set, appended, replaced and removed with undo and one notice per
// operation; live indices after removals and undo; lists of lists as aggregates of inner lists; and every
// aggregate of the shared models wrapped.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "AttrTestSupport.h"
#include "LibSdai/STEPaggregate.h"
#include "LibSdai/STEPfile.h"
#include "LibStepcode/AttrAggr.h"
#include "LibStepcode/SelectText.h"

namespace {

using STPIF::AttrAggr;
using STPIF::ATTRTYPE;
using STPIFTEST::TestModel;

// Given to the TestModel of each fixture below. IfcCartesianPointList3D, which some tests use,
// exists in IFC4 but not in IFC2X3.
constexpr int kIfc4 = 2;

// A model with one instance whose aggregate attribute is set from text, and its wrapper.
struct AggrFixture {
  // The points are created before the text is parsed, so that #1, #2 and #3 in it resolve through
  // m_instances to p1, p2 and p3. Changing the creation order breaks the tests that expect those
  // numbers, such as the polyline row that sets p3 and expects #3. A null text skips the parsing.
  AggrFixture(const char* entity, const char* attr, const char* text, bool withUndo = true, bool withListener = true)
      : model(kIfc4, withUndo, withListener) {
    p1 = model.Create("IfcCartesianPoint");
    p2 = model.Create("IfcCartesianPoint");
    p3 = model.Create("IfcCartesianPoint");
    owner = model.Create(entity);
    model.m_owner = owner;
    step = TestModel::AttrOf(owner, attr);
    if (text != nullptr) {
      // EXPECT rather than ASSERT, because a fatal assertion returns from its function and gtest
      // does not allow one in a constructor. A text that fails to parse is reported and the test
      // runs on.
      EXPECT_EQ(step->StrToVal(text, &model.m_instances), SEVERITY_NULL) << STEPattribute::LastError();
    }
    wrapper = std::make_unique<AttrAggr>(new AttrAggr::Imp(step, &model));
  }
  AttrAggr::Imp& Imp() { return *wrapper->GetAggrImp(); }
  // Reads the underlying attribute and not the wrapper, so a comparison shows what a change really
  // wrote to the data.
  std::string Text() const { return step->asStr(); }
  STPIF::Instance* W(SDAI_Application_instance* i) const { return TestModel::WrapperOf(i); }
  void Undo() { model.m_undo->Undo(); }
  void Redo() { model.m_undo->Redo(); }
  // Begins a user step, so that undo takes back one operation at a time.
  void Step() { model.m_undo->Add(new UTIL::UndoUnitMark()); }

  // First member and therefore destroyed last: the wrapper was given a pointer to this model as
  // its owner and has to go before it.
  TestModel model;
  SDAI_Application_instance* p1;
  SDAI_Application_instance* p2;
  SDAI_Application_instance* p3;
  SDAI_Application_instance* owner;
  STEPattribute* step;
  std::unique_ptr<AttrAggr> wrapper;
};

// One row per kind of element: an attribute holding two elements, a change of element 1, an append, and a
// replacement of everything, each with the text the attribute has afterwards.
struct KindCase {
  // Becomes the last part of the test name, so it must be unique among the rows and consist of
  // letters, digits or underscores.
  const char* name;
  const char* entity;
  const char* attr;
  // Must hold exactly two elements: the test asserts that size, works on index 1 and expects one
  // element to be left after a removal.
  const char* text;
  ATTRTYPE type;
  // Empty in the binary and select rows, where afterSet is null as well.
  std::function<void(AggrFixture&)> set;
  const char* afterSet;
  std::function<void(AggrFixture&)> append;
  const char* afterAppend;
  std::function<void(AggrFixture&)> replace;  // empty when the kind has no whole replacement
  const char* afterReplace;
  // The result of removing index 0 from the starting text, not from the result of the operations
  // above.
  const char* afterRemoveFirst;
  std::size_t appendNotices = 1;  // a typed select value is announced once filled and once appended
};

class AggrElementKinds : public ::testing::TestWithParam<KindCase> {};

// Each operation starts from c.text, because the final undo of the one before restores it, so the
// expected texts do not build on each other. In the int row (2,3) becomes (2,7), is undone, redone
// and undone again, and the append then gives (2,3,4) and not (2,7,4).
TEST_P(AggrElementKinds, SetAppendReplaceAndRemoveWithUndo) {
  const KindCase& c = GetParam();
  AggrFixture f(c.entity, c.attr, c.text);
  ASSERT_EQ(f.wrapper->size(), 2u);
  EXPECT_EQ(f.wrapper->GetValueType(0), c.type);
  EXPECT_EQ(f.wrapper->GetAttrs()[1]->GetType(), c.type);
  // An element reports the name of the attribute that holds it.
  EXPECT_EQ(f.wrapper->GetAttrs()[1]->GetName(), CString(c.attr));

  struct Op {
    const char* what;
    // Refers into the parameter row, which outlives the loop.
    const std::function<void(AggrFixture&)>& run;
    const char* after;
    std::size_t notices;
  };
  for (const Op& op : {Op{"set", c.set, c.afterSet, 1}, Op{"append", c.append, c.afterAppend, c.appendNotices},
                       Op{"replace", c.replace, c.afterReplace, 1}}) {
    // Skipping an empty function also keeps its null expected text from being compared with a
    // std::string.
    if (!op.run) continue;
    SCOPED_TRACE(op.what);
    f.Step();
    // Notices add up over the loop, so each operation is measured against the count just before
    // it.
    const std::size_t notices = f.model.NoticeCount();
    op.run(f);
    EXPECT_EQ(f.Text(), op.after);
    EXPECT_EQ(f.model.NoticeCount(), notices + op.notices) << "one notice per operation";
    // The notice carries the wrapper of the whole aggregate, also when a single element was
    // written.
    EXPECT_EQ(f.model.m_recorder.m_changed.back(), f.wrapper.get());
    f.Undo();
    EXPECT_EQ(f.Text(), c.text);
    EXPECT_EQ(f.wrapper->size(), 2u);
    f.Redo();
    EXPECT_EQ(f.Text(), op.after);
    f.Undo();
    EXPECT_EQ(f.model.NoticeCount(), notices + op.notices) << "undo and redo tell nobody";
  }

  f.Step();
  // The second element moves to the front, as when (2,3) leaves (3), and undo has to put the
  // removed one back before it.
  f.Imp().DeleteByIndices({0}, true);
  EXPECT_EQ(f.Text(), c.afterRemoveFirst);
  EXPECT_EQ(f.wrapper->size(), 1u);
  f.Undo();
  EXPECT_EQ(f.Text(), c.text);
  EXPECT_EQ(f.wrapper->size(), 2u);
}

// The initializers are positional, so a null function and its null text must stay paired; the
// trailing 2 of the select row is appendNotices. References #1 to #3 are the fixture's points.
// Texts are in file notation while the calls take plain values: O'Neil is stored with its
// apostrophe doubled, and the bytes 0x12, 0x34 are stored as "01234", a leading 0 followed by
// their hex digits. The list row replaces two inner lists by one, so a replacement may change the
// length.
INSTANTIATE_TEST_SUITE_P(
    Cases, AggrElementKinds,
    ::testing::Values(
        KindCase{"int", "IfcBSplineCurveWithKnots", "KnotMultiplicities", "(2,3)", STPIF::ATTRTYPE_INT,
                 [](AggrFixture& f) { f.Imp().SetValueAsInt(1, 7); }, "(2,7)",
                 [](AggrFixture& f) { f.wrapper->AddValueAsInt(4); }, "(2,3,4)", nullptr, nullptr, "(3)"},
        KindCase{"real", "IfcCartesianPoint", "Coordinates", "(1.,2.)", STPIF::ATTRTYPE_REAL,
                 [](AggrFixture& f) { f.Imp().SetValueAsReal(1, 2.5); }, "(1.,2.5)",
                 [](AggrFixture& f) { f.wrapper->AddValueAsReal(3.); }, "(1.,2.,3.)",
                 [](AggrFixture& f) { f.Imp().SetValuesAsReal({4., 5., 6.}); }, "(4.,5.,6.)", "(2.)"},
        KindCase{"string", "IfcPerson", "MiddleNames", "('a','b')", STPIF::ATTRTYPE_STR,
                 [](AggrFixture& f) { f.Imp().SetValueAsStr(1, L"O'Neil"); }, "('a','O''Neil')",
                 [](AggrFixture& f) { f.Imp().AddValueAsStr(L"c", true); }, "('a','b','c')", nullptr, nullptr,
                 "('b')"},
        KindCase{"instance", "IfcPolyline", "Points", "(#1,#2)", STPIF::ATTRTYPE_INST,
                 [](AggrFixture& f) { f.Imp().SetValueAsInst(1, f.W(f.p3)); }, "(#1,#3)",
                 [](AggrFixture& f) { f.wrapper->AddValueAsInst(f.W(f.p3)); }, "(#1,#2,#3)",
                 [](AggrFixture& f) { f.Imp().SetValuesAsInst({f.W(f.p3), f.W(f.p1), f.W(f.p2)}); }, "(#3,#1,#2)",
                 "(#2)"},
        KindCase{"binary", "IfcPixelTexture", "Pixel", "(\"0FF\",\"00A\")", STPIF::ATTRTYPE_BINARY, nullptr, nullptr,
                 [](AggrFixture& f) { f.Imp().AddValueAsBinary({0x12, 0x34}, true); }, "(\"0FF\",\"00A\",\"01234\")",
                 nullptr, nullptr, "(\"00A\")"},
        KindCase{"select", "IfcTrimmedCurve", "Trim1", "(IFCPARAMETERVALUE(0.5),#1)", STPIF::ATTRTYPE_SELECT, nullptr,
                 nullptr, [](AggrFixture& f) { f.wrapper->AddParameterValue(0.25); },
                 "(IFCPARAMETERVALUE(0.5),#1,IFCPARAMETERVALUE(0.25))", nullptr, nullptr, "(#1)", 2},
        KindCase{"list", "IfcCartesianPointList3D", "CoordList", "((0.,0.,0.),(1.,1.,1.))", STPIF::ATTRTYPE_AGGR,
                 [](AggrFixture& f) { f.Imp().SetValueAsAggrText(1, L"(4.,5.,6.)"); }, "((0.,0.,0.),(4.,5.,6.))",
                 [](AggrFixture& f) { f.Imp().AddValueAsAggrText(L"(7.,8.,9.)", true); },
                 "((0.,0.,0.),(1.,1.,1.),(7.,8.,9.))",
                 [](AggrFixture& f) { f.Imp().SetValuesAsText(L"((2.,2.,2.))", true); }, "((2.,2.,2.))",
                 "((1.,1.,1.))"}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

// Indices count in the list as it was before the call: {2, 0} takes out 3. and 1. and leaves 2.
// and 4. If index 0 were removed first and index 2 then applied to the shortened list, 4. would go
// instead of 3.
TEST(AggrRemoval, IndicesInAnyOrderLeaveTheOthersAndUndoBringsThemBack) {
  AggrFixture f("IfcCartesianPoint", "Coordinates", "(1.,2.,3.,4.)");
  f.Step();
  f.Imp().DeleteByIndices({2, 0}, true);
  EXPECT_EQ(f.wrapper->GetValuesAsReal(), (std::vector<double>{2., 4.}));
  // The mark added by Step is not part of this count.
  EXPECT_EQ(f.model.UnitCount(), 4) << "two units per element";
  f.Undo();
  EXPECT_EQ(f.wrapper->GetValuesAsReal(), (std::vector<double>{1., 2., 3., 4.}));
  f.Redo();
  EXPECT_EQ(f.wrapper->GetValuesAsReal(), (std::vector<double>{2., 4.}));
  EXPECT_EQ(f.Text(), "(2.,4.)");
}

// The whole index list has to be checked before the first removal. In {0, 3} index 0 is valid and
// 3 is one past the last index of three elements, yet element 0 must stay; {1, 1} names one
// element twice.
TEST(AggrRemoval, RepeatedOrOutOfRangeIndicesChangeNothing) {
  AggrFixture f("IfcCartesianPoint", "Coordinates", "(1.,2.,3.)");
  for (std::vector<std::size_t> bad : {std::vector<std::size_t>{1, 1}, std::vector<std::size_t>{0, 3}}) {
    EXPECT_TRUE(STPIFTEST::CaptureAssert([&] { f.Imp().DeleteByIndices(bad, true); }).thrown);
  }
  EXPECT_EQ(f.Text(), "(1.,2.,3.)");
  EXPECT_EQ(f.model.UnitCount(), 0);
  EXPECT_EQ(f.model.NoticeCount(), 0u);
}

TEST(AggrRemoval, DeleteAllThenAppendsCountFromZero) {
  AggrFixture f("IfcBSplineCurveWithKnots", "KnotMultiplicities", "(2,2,2)");
  f.Imp().DeleteAll(true);
  EXPECT_EQ(f.wrapper->size(), 0u);
  EXPECT_TRUE(f.wrapper->GetAttrs().empty());
  // Three elements removed at two units each.
  EXPECT_EQ(f.model.UnitCount(), 6);
  for (int v : {5, 6, 7}) f.wrapper->AddValueAsInt(v);
  EXPECT_EQ(f.wrapper->GetValuesAsInt(), (std::vector<int>{5, 6, 7}));
  // Index 2 is the third value appended after the clearing, so removed elements must not take part
  // in the counting.
  EXPECT_EQ(f.wrapper->GetValueAsInt(2), 7);
  // One notice for DeleteAll and one for each of the three appends.
  EXPECT_EQ(f.model.NoticeCount(), 4u);
}

TEST(AggrRemoval, KeptElementWrappersFollowUndoAndRedo) {
  AggrFixture f("IfcCartesianPoint", "Coordinates", "(1.,2.)");
  // Taken before the removal, because the test compares pointers: a caller may keep an element
  // wrapper, and it must still stand for the same element after its index has moved from 1 to 0
  // and, with undo, back to 1.
  STPIF::Attr* second = f.wrapper->GetAttrs()[1];
  f.Step();
  f.Imp().DeleteByIndex(0);
  EXPECT_EQ(f.wrapper->GetAttrs(), (std::vector<STPIF::Attr*>{second}));
  EXPECT_EQ(f.model.NoticeCount(), 0u) << "one removal by index tells nobody";
  f.Undo();
  ASSERT_EQ(f.wrapper->size(), 2u);
  EXPECT_EQ(f.wrapper->GetAttrs()[1], second);
}

TEST(AggrReplace, SetValuesAsRealEmptyAndNegativeCount) {
  AggrFixture f("IfcCartesianPoint", "Coordinates", "(1.,2.)");
  // The captured text is that of the failing assertion, so rewording the condition in the setter
  // means changing it here as well.
  EXPECT_EQ(STPIFTEST::CaptureAssert([&] { f.Imp().SetValuesAsReal(nullptr, -1); }).expression, L"count >= 0");
  EXPECT_EQ(f.Text(), "(1.,2.)");
  EXPECT_EQ(f.model.NoticeCount(), 0u);
  const double values[] = {9., 8.};
  // A count of zero clears the list although the array has values, and it still counts as one
  // change with one notice.
  f.Imp().SetValuesAsReal(values, 0);
  EXPECT_EQ(f.wrapper->size(), 0u);
  EXPECT_EQ(f.model.NoticeCount(), 1u);
  f.Imp().SetValuesAsReal(values, 2);
  EXPECT_EQ(f.Text(), "(9.,8.)");
}

// The null comes second, after a valid instance, so a setter that checked while writing would
// already have changed the list. No undo unit may remain either, or undo would take back a change
// that never happened.
TEST(AggrReplace, ANullInstanceIsRefusedBeforeAnythingChanges) {
  AggrFixture f("IfcPolyline", "Points", "(#1,#2)");
  EXPECT_TRUE(STPIFTEST::CaptureAssert([&] { f.Imp().SetValuesAsInst({f.W(f.p3), nullptr}); }).thrown);
  EXPECT_TRUE(STPIFTEST::CaptureAssert([&] { f.wrapper->AddValueAsInst(nullptr); }).thrown);
  EXPECT_EQ(f.Text(), "(#1,#2)");
  EXPECT_EQ(f.model.UnitCount(), 0);
}

// The list holds reals, so both the int setter and the int getter must fail instead of converting.
// Index 2 is the first one past a list of two.
TEST(AggrErrors, ASetterOfAnotherKindChangesNothing) {
  AggrFixture f("IfcCartesianPoint", "Coordinates", "(1.,2.)");
  const auto failure = STPIFTEST::CaptureAssert([&] { f.Imp().SetValueAsInt(0, 3); });
  EXPECT_EQ(failure.expression, L"GetValueType(i) == ATTRTYPE_INT");
  EXPECT_TRUE(STPIFTEST::CaptureAssert([&] { (void)f.Imp().GetValueAsInt(0); }).thrown);
  EXPECT_TRUE(STPIFTEST::CaptureAssert([&] { (void)f.wrapper->GetValueAsReal(2); }).thrown) << "index past the end";
  EXPECT_EQ(f.Text(), "(1.,2.)");
  EXPECT_EQ(f.model.UnitCount(), 0);
}

TEST(AggrReads, StringsAreDecodedAndInstancesLookedUp) {
  // The three names cover an empty string, an encoded character and a doubled apostrophe, which
  // reads back as a single one.
  AggrFixture f("IfcPerson", "MiddleNames", "('','caf\\X2\\00E9\\X0\\','it''s')");
  EXPECT_EQ(f.wrapper->GetValuesAsStr(), (std::vector<CString>{L"", L"caf\u00e9", L"it's"}));
  AggrFixture g("IfcPolyline", "Points", "(#1,#2)");
  EXPECT_EQ(g.wrapper->GetValueAsInst(1), g.W(g.p2));
  // An instance the document has not wrapped gives null.
  SDAI_Application_instance* stray = SDAI_Application_instance::Create(g.p1->eDesc);
  g.Imp().AddValueAsInst(g.W(stray), false);
  EXPECT_EQ(g.wrapper->GetValueAsInst(2), nullptr);
  // The element is removed before the instance it refers to is deleted, so the list does not keep
  // a reference to freed memory.
  g.Imp().DeleteByIndex(2);
  delete stray;
}

// Coordinates is declared as a list of reals, but the empty list takes boolean and logical
// elements, and GetValueType then answers from the element itself. Indices 0 and 1 come from the
// bools and 2 to 4 from the logicals, where 0, 1 and 2 are written as .F., .T. and .U.
TEST(AggrReads, BooleanAndLogicalElements) {
  AggrFixture f("IfcCartesianPoint", "Coordinates", "()");
  f.Imp().SetValuesAsBool({true, false});
  for (int v : {0, 1, 2}) f.Imp().AddValueAsLogical(v, false);
  EXPECT_EQ(f.wrapper->GetValueType(0), STPIF::ATTRTYPE_ENUM);
  EXPECT_EQ(f.wrapper->GetValuesAsBool()[0], true);
  EXPECT_EQ(f.Imp().GetValueAsBool(1), false);
  EXPECT_EQ(f.Imp().GetValueAsLogical(2), GE3D::LOGICAL_FALSE);
  EXPECT_EQ(f.Imp().GetValueAsLogical(3), GE3D::LOGICAL_TRUE);
  EXPECT_EQ(f.Imp().GetValueAsLogical(4), STPIF::__GetValueAsLogical(".U."));
  EXPECT_EQ(f.Text(), "(.T.,.F.,.F.,.T.,.U.)");
}

TEST(AggrDefaults, AddNodeMakesAnElementOfTheElementType) {
  AggrFixture f("IfcPolyline", "Points", "(#1)");
  // The pointer is kept to show that the same wrapper turns from unset to set and back while the
  // element's value changes.
  STPIF::Attr* added = f.Imp().AddNode();
  EXPECT_EQ(added->GetType(), STPIF::ATTRTYPE_INST);
  EXPECT_TRUE(added->IsNull());
  EXPECT_EQ(f.Text(), "(#1,$)");
  // Setting the new element gives it a value that the file gets; undo makes it unset again.
  f.Step();
  f.Imp().SetValueAsInst(1, f.W(f.p3));
  EXPECT_EQ(f.wrapper->GetValueAsInst(1), f.W(f.p3));
  EXPECT_FALSE(added->IsNull());
  EXPECT_EQ(f.Text(), "(#1,#3)");
  f.Undo();
  EXPECT_TRUE(added->IsNull());
  EXPECT_EQ(f.Text(), "(#1,$)");
  AggrFixture g("IfcCartesianPointList3D", "CoordList", "((1.,2.,3.))");
  STPIF::Attr* inner = g.Imp().AddNode();
  // Fatal, because the static_cast below is valid only if the new element really is an aggregate.
  ASSERT_EQ(inner->GetType(), STPIF::ATTRTYPE_AGGR);
  EXPECT_EQ(g.wrapper->size(), 2u);
  EXPECT_EQ(static_cast<AttrAggr*>(inner)->size(), 0u);
}

// The steps give (5.,2.), then (5.,2.,6.), and removing index 1 leaves (5.,6.).
TEST(AggrWithoutDocument, ChangesHappenAndNothingIsRecorded) {
  AggrFixture f("IfcCartesianPoint", "Coordinates", "(1.,2.)", false, false);
  f.Imp().SetValueAsReal(0, 5.);
  f.wrapper->AddValueAsReal(6.);
  f.Imp().DeleteByIndices({1}, true);
  EXPECT_EQ(f.Text(), "(5.,6.)");
}

// Lists of lists

TEST(AggrNested, InnerListsAreAggregatesThatReadAsText) {
  AggrFixture f("IfcCartesianPointList3D", "CoordList", "((0.,0.,0.),(1.,2.,3.))");
  EXPECT_EQ(f.wrapper->GetSubItemType(), STPIF::ATTRTYPE_AGGR);
  ASSERT_EQ(f.wrapper->GetValueType(1), STPIF::ATTRTYPE_AGGR);
  EXPECT_EQ(f.Imp().GetValueAsAggrText(1), L"(1.,2.,3.)");
  EXPECT_EQ(f.wrapper->GetValueAsStr(1), L"(1.,2.,3.)");
  auto* inner = dynamic_cast<AttrAggr*>(f.wrapper->GetAttrs()[1]);
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->GetValuesAsReal(), (std::vector<double>{1., 2., 3.}));
  EXPECT_EQ(inner->GetName(), L"CoordList");
  // A change inside an inner list is one change of the outer attribute.
  inner->GetAggrImp()->SetValueAsReal(2, 9.);
  EXPECT_EQ(f.Text(), "((0.,0.,0.),(1.,2.,9.))");
  // The setter was called on the inner list, but the listener is told about the outer wrapper, the
  // one that stands for the attribute.
  EXPECT_EQ(f.model.m_recorder.m_changed.back(), f.wrapper.get());
  f.Undo();
  EXPECT_EQ(f.Text(), "((0.,0.,0.),(1.,2.,3.))");
}

TEST(AggrNested, ReferencesInsideInnerListsAreSeenAndReplaced) {
  AggrFixture f("IfcBSplineSurfaceWithKnots", "ControlPointsList", "((#1,#2),(#3,#1))");
  auto* second = dynamic_cast<AttrAggr*>(f.wrapper->GetAttrs()[1]);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetValuesAsInst(), (std::vector<STPIF::Instance*>{f.W(f.p3), f.W(f.p1)}));
  // The references in the text are resolved to instances of the model, as in the fixture's own
  // parsing.
  f.Imp().SetValueAsAggrText(0, L"(#2,#3)");
  EXPECT_EQ(f.Text(), "((#2,#3),(#3,#1))");
  // No instance has number 99, so the parse reports an error. The valid #2 before it must not
  // reach the list, which means that the text is parsed completely before the old inner list gives
  // way.
  const auto refused = STPIFTEST::CaptureAssert([&] { f.Imp().SetValueAsAggrText(0, L"(#2,#99)"); });
  EXPECT_EQ(refused.expression, L"err.severity() == SEVERITY_NULL");
  // Reals do not fit an inner list of instances, although the text itself is well formed.
  EXPECT_TRUE(STPIFTEST::CaptureAssert([&] { f.Imp().SetValueAsAggrText(1, L"(1.,2.)"); }).thrown);
  EXPECT_EQ(f.Text(), "((#2,#3),(#3,#1))") << "refused texts change nothing";
}

TEST(AggrNested, ReferenceWalksSeeInnerListsAndSelects) {
  AggrFixture f("IfcBSplineSurfaceWithKnots", "ControlPointsList", "((#1,#2),(#3,#1))");
  // Removing the first inner list must also hide its references from the walk: #1 and #2 go with
  // it, while #3 and #1 of the second list are still found, in list order.
  f.Imp().DeleteByIndex(0);
  std::vector<STPIF::Instance*> seen;
  f.Imp().GetReferencedInstances(seen);
  EXPECT_EQ(seen, (std::vector<STPIF::Instance*>{f.W(f.p3), f.W(f.p1)}));
  // The parameter value refers to nothing, so the walk yields just the instance held by the second
  // select.
  AggrFixture g("IfcTrimmedCurve", "Trim1", "(IFCPARAMETERVALUE(0.5),#2)");
  seen.clear();
  g.Imp().GetReferencedInstances(seen);
  EXPECT_EQ(seen, (std::vector<STPIF::Instance*>{g.W(g.p2)}));
}

// Indexed access and the vector getters stay linear on long lists, also right after a removal.
TEST(AggrLive, LongListsReadInLinearTime) {
  AggrFixture f("IfcCartesianPoint", "Coordinates", "()");
  // No time is measured. Walking from the head for each index would take about 200000 * 200000 / 2
  // = 20 billion steps, so a quadratic getter shows up as a test that hardly finishes.
  std::vector<double> values(200000);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<double>(i);
  f.Imp().SetValuesAsReal(values);
  f.Imp().DeleteByIndices({0}, false);
  const std::vector<double> read = f.wrapper->GetValuesAsReal();
  ASSERT_EQ(read.size(), values.size() - 1);
  // The first value is gone, so the 199999 values left run from 1 to 199999 and the last is
  // unchanged.
  EXPECT_EQ(read.back(), values.back());
  f.Imp().DeleteAll(false);
  EXPECT_EQ(f.wrapper->size(), 0u);
}

TEST(AggrLive, ThreadsReadingAtOnceSeeTheSameLiveList) {
  AggrFixture f("IfcCartesianPoint", "Coordinates", "(0.,1.,2.,3.,4.,5.,6.,7.)");
  // Removing just before the threads start makes their reads the first ones after a removal, so
  // anything the getter prepares on first use is prepared by several threads at once.
  f.Imp().DeleteByIndices({1, 5}, false);
  std::vector<std::vector<double>> seen(8);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < seen.size(); ++t) {
    // t is captured by value because the loop changes it. Each thread writes its own slot, and
    // seen has its full size beforehand, so no slot moves.
    threads.emplace_back([&, t] { seen[t] = f.wrapper->GetValuesAsReal(); });
  }
  // The results may be compared only after the joins, which order the threads' writes before these
  // reads.
  for (std::thread& t : threads) t.join();
  for (const auto& s : seen) EXPECT_EQ(s, (std::vector<double>{0., 2., 3., 4., 6., 7.}));
}

}  // namespace
