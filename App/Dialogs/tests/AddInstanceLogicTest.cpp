// The add-instance dialog's logic without a window: the offered names, OK's refusals through the message box,
// the count and the instances made with undo; the functions that open the dialogs.
#include <gtest/gtest.h>

#include "App/DlgAddInstanceLogic.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaDbDocument.h"
#include "App/VelaDialogAccess.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaTestContext.h"
#include "DialogsTestSupport.h"
#include "LibPlatform/Prompt.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"

namespace {

using namespace DLGTEST;

// Drives the add-instance logic on the explore.ifc fixture, with message boxes answered from a
// queue so that nothing waits for a user. A test builds the logic, calls Start to load the names,
// then Ok with a text and a count, and judges by the return value, the result, the model's counts
// and the questions asked. Answers have to be queued before the Ok that is refused. The fixed
// counts rely on the fixture's three walls and one column.
class AddInstanceLogic : public ::testing::Test {
 protected:
  void SetUp() override {
    m_document = m_context.OpenDocument(Fixture("explore.ifc"));
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
    // model.
    ASSERT_NE(m_document, nullptr);
    m_helper = GetSTPHelper();
  }
  size_t Count(const wchar_t* type) const { return InstancesOf(m_helper, type).size(); }

  VelaTestContext m_context;
  VelaDbDocument* m_document = nullptr;
  STPIF::STPHelper* m_helper = nullptr;
};

TEST_F(AddInstanceLogic, OffersEverySchemaNameSortedWithoutBaseTypes) {
  DlgAddInstanceLogic logic(m_helper, {}, true);
  logic.Start();
  EXPECT_EQ(logic.GetNames(), GetEntityNamesSorted());
  // Two empty lists would be equal as well; the lower bound rules that out.
  EXPECT_GT(logic.GetNames().size(), 500u);
}

TEST_F(AddInstanceLogic, OffersTheSubtypesOfEachBaseTypeOncePerBaseType) {
  DlgAddInstanceLogic one(m_helper, {L"IfcWall"}, false);
  one.Start();
  EXPECT_EQ(one.GetNames(), (std::vector<CString>{L"IfcWall", L"IfcWallStandardCase"}));
  DlgAddInstanceLogic two(m_helper, {L"IfcWall", L"IfcBuildingElement"}, false);
  two.Start();
  const std::vector<CString>& names = two.GetNames();
  // IfcWall is a subtype of IfcBuildingElement, so it comes in through both bases, while IfcColumn
  // comes in only through the second.
  EXPECT_EQ(std::count(names.begin(), names.end(), CString(L"IfcWall")), 2);
  EXPECT_EQ(std::count(names.begin(), names.end(), CString(L"IfcColumn")), 1);
}

TEST_F(AddInstanceLogic, ATypedNameInAnyCaseMakesThatManyInstancesAsTyped) {
  DlgAddInstanceLogic logic(m_helper, {}, true);
  logic.Start();
  ASSERT_TRUE(logic.Ok(L"ifcwall", 3.0));
  ASSERT_EQ(logic.GetResult().size(), 3u);
  // The typed "ifcwall" only finds the type; the instances carry the schema's spelling.
  for (STPIF::Instance* instance : logic.GetResult()) EXPECT_EQ(instance->GetEntName(), CString(L"IfcWall"));
  // Three walls of the fixture and three new ones.
  EXPECT_EQ(Count(L"IfcWall"), 6u);
  // Each one is a step to undo.
  m_document->GetUndoMgr()->Undo();
  // One undo has to take back at least one wall; how many remain is left open.
  EXPECT_LT(Count(L"IfcWall"), 6u);
}

TEST_F(AddInstanceLogic, TheCountIsOneWhenHiddenAndACountBelowOneIsRefused) {
  // With the count hidden, a typed 5 and a typed 0 both make one instance. With it shown, 0 and -3
  // are refused and 2 makes two.
  const struct {
    bool shown;
    double typed;
    size_t made;  // 0: refused with the count's message
  } cases[] = {{false, 5.0, 1}, {false, 0.0, 1}, {true, 0.0, 0}, {true, -3.0, 0}, {true, 2.0, 2}, {true, 1.0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.shown << " " << c.typed);
    // The cases share one model and the columns add up, starting from 1, 2, 3, 3, 3 and 5, so each
    // case compares with its own start.
    const size_t columns = Count(L"IfcColumn");
    DlgAddInstanceLogic logic(m_helper, {}, c.shown);
    logic.Start();
    const size_t asked = m_context.GetPrompt().GetAsked().size();
    // Only a refusal asks something, so an answer is queued for those cases alone and none is left
    // over for the next one.
    if (c.made == 0) m_context.GetPrompt().Answer(IDOK);
    EXPECT_EQ(logic.Ok(L"IfcColumn", c.typed), c.made > 0);
    EXPECT_EQ(logic.GetResult().size(), c.made);
    EXPECT_EQ(Count(L"IfcColumn"), columns + c.made);
    ASSERT_EQ(m_context.GetPrompt().GetAsked().size(), asked + (c.made == 0 ? 1 : 0));
    if (c.made == 0) {
      EXPECT_EQ(m_context.GetPrompt().GetAsked().back().text,
                CString(L"The number of instances must be from 1 to 10000."));
    }
  }
}

TEST_F(AddInstanceLogic, AnEnormousTypedCountMakesNoMoreThanTheSpinsMaximum) {
  DlgAddInstanceLogic logic(m_helper, {}, true);
  logic.Start();
  ASSERT_TRUE(logic.Ok(L"IfcCartesianPoint", 99999999.0));
  // A count that is too high is cut to the maximum and accepted, unlike one below 1, which is
  // refused.
  EXPECT_EQ(logic.GetResult().size(), static_cast<size_t>(DlgAddInstanceLogic::kCountMax));
}

TEST_F(AddInstanceLogic, EmptyAndUnknownNamesAreRefusedWithTheirMessages) {
  DlgAddInstanceLogic logic(m_helper, {L"IfcWall"}, true);
  logic.Start();
  // One answer for each of the two refusals below.
  m_context.GetPrompt().Answer(IDOK);
  m_context.GetPrompt().Answer(IDOK);
  EXPECT_FALSE(logic.Ok(L"", 1.0));
  EXPECT_FALSE(logic.Ok(L"IfcColumn", 1.0));  // a real entity, but not offered
  ASSERT_EQ(m_context.GetPrompt().GetAsked().size(), 2u);
  EXPECT_EQ(m_context.GetPrompt().GetAsked()[0].text, CString(L"Please specify the entity name."));
  EXPECT_EQ(m_context.GetPrompt().GetAsked()[1].text, CString(L"There's no such an entity name."));
  EXPECT_TRUE(logic.GetResult().empty());
  // This is the fixture's own column; the refused name added none.
  EXPECT_EQ(Count(L"IfcColumn"), 1u);
}

// An ABSTRACT entity type is offered by the schema's list but not created: the refusal names it, the dialog stays.
TEST_F(AddInstanceLogic, AnAbstractTypeIsRefusedWithTheSchemasWord) {
  DlgAddInstanceLogic logic(m_helper, {}, true);
  logic.Start();
  // The count covers live instances of all types, so a context or owner history added before the
  // refusal would show up too.
  const std::size_t before = m_helper->GetDataInstMgr()->GetLiveCount();
  m_context.GetPrompt().Answer(IDOK);
  EXPECT_FALSE(logic.Ok(L"IfcRoot", 2.0));
  ASSERT_EQ(m_context.GetPrompt().GetAsked().size(), 1u);
  EXPECT_EQ(m_context.GetPrompt().GetAsked()[0].text,
            CString(L"\"IfcRoot\" is an ABSTRACT entity type: only instances of its subtypes can be created."));
  EXPECT_TRUE(logic.GetResult().empty());
  EXPECT_EQ(m_helper->GetDataInstMgr()->GetLiveCount(), before);
}

TEST_F(AddInstanceLogic, RefusalsAreSilentWithMessageBoxesOff) {
  // No answer is queued here, because with the boxes off the refusal must not ask anything.
  SetMessageBoxSwitch(false);
  DlgAddInstanceLogic logic(m_helper, {}, true);
  logic.Start();
  EXPECT_FALSE(logic.Ok(L"NoSuchEntity", 1.0));
  EXPECT_TRUE(m_context.GetPrompt().GetAsked().empty());
  // Switched on again so that the setting does not carry over to later tests.
  SetMessageBoxSwitch(true);
}

TEST_F(AddInstanceLogic, OneBaseTypeMustBeNamed) {
  // The assertion comes before the dialog is made, so this needs no window and no answer.
  EXPECT_EQ(FailedAssertion([] { AddInstance(L"", true); }), "bastTypeName != _T(\"\")");
}

// A plain TEST, because the fixture class would open a model. Both functions ask for the model's
// helper first, so they end in the same message before anything is created.
TEST(AddInstanceWithoutModel, SaysThatNoIfcFileIsOpen) {
  VelaTestContext context;
  EXPECT_EQ(ErrorOf([] { AddInstancesWithDialog({}, true); }), CString(L"Open a ifc file."));
  EXPECT_EQ(ErrorOf([] { AddInstancesOfType(L"IfcWall", 1); }), CString(L"Open a ifc file."));
}

}  // namespace
