// Answers from the parameters given with a command: each parameter goes to the next query of the chain and
// answers it only when its type fits the query's kind.
#include <gtest/gtest.h>

#include <memory>

#include "Lib3d/Pset/PropertyGeom.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "LibCommand/QueryKinds.h"
#include "LibCommand/QueryOption.h"
#include "LibCommand/QuerySelect.h"
#include "TestCommand.h"

namespace COMMAND {
namespace {

// The order of the members matters: the command is made from the fixture and the outcome, so it is
// declared after them and destroyed before them.
class Parameters : public ::testing::Test {
 protected:
  CommandFixture fixture;
  CommandOutcome outcome;
  std::unique_ptr<TestCommand> command = fixture.MakeCommand(outcome);
  std::vector<std::unique_ptr<PSET::Property>> owned;

  // Builds a property of kind P from the value arguments and returns a plain pointer, while the
  // owned list keeps the property alive until the test ends. The list holds unique_ptr, so its
  // growth does not move properties whose pointers were already handed out.
  template <class P, class... Args>
  PSET::Property* Param(Args&&... args) {
    owned.push_back(std::make_unique<P>(nullptr, L"", std::forward<Args>(args)...));
    return owned.back().get();
  }
};

// Add appends to the chain, so the parameters further down must stand in the same order as the
// queries added here. A pair swapped in one list alone would leave queries unanswered.
TEST_F(Parameters, EachMatchingKindIsAnswered) {
  int target = 0;
  auto* i = command->Add<QueryInt>(L"int");
  auto* p = command->Add<QueryPtr>(L"ptr");
  auto* r = command->Add<QueryReal>(L"real");
  auto* s = command->Add<QueryStr>(L"str");
  auto* b = command->Add<QueryBool>(L"bool");
  auto* p2 = command->Add<QueryPoint2d>(L"point2d");
  auto* p3 = command->Add<QueryPoint3d>(L"point3d");
  auto* m2 = command->Add<QueryMatrix2d>(L"matrix2d");
  auto* m3 = command->Add<QueryMatrix3d>(L"matrix3d");
  GE3D::Matrix3d moved;
  // One entry is changed in each matrix so that the answer can be told from a default matrix.
  moved.entry[0][3] = 7;
  GE3D::Matrix2d turned;
  turned.entry[0][2] = 3;
  command->SetQueriesFromProperties(
      command->GetFirstQuery(),
      {Param<PSET::PropertyInt>(12), Param<PSET::PropertyPtr>(static_cast<void*>(&target)),
       Param<PSET::PropertyReal>(2.5), Param<PSET::PropertyStr>(L"text"), Param<PSET::PropertyBool>(true),
       Param<PSET::PropertyPoint2d>(GE3D::Point2d(1, 2)), Param<PSET::PropertyPoint3d>(GE3D::Point3d(1, 2, 3)),
       Param<PSET::PropertyMatrix2d>(turned), Param<PSET::PropertyMatrix3d>(moved)});
  // Walks the links from the first query, so a query added later is checked here too and needs a
  // parameter of its own.
  for (Query* q = command->GetFirstQuery(); q != nullptr; q = q->GetNext()) {
    EXPECT_TRUE(q->IsAnswered()) << q->GetPrompt().GetString();
  }
  EXPECT_EQ(i->GetValue(), 12);
  EXPECT_EQ(p->GetValue(), &target);
  EXPECT_EQ(r->GetValue(), 2.5);
  EXPECT_EQ(s->GetValue(), CString(L"text"));
  EXPECT_TRUE(b->GetValue());
  EXPECT_EQ(p2->GetValue().y, 2.0);
  EXPECT_EQ(p3->GetValue().z, 3.0);
  EXPECT_EQ(m2->GetValue().entry[0][2], 3.0);
  EXPECT_EQ(m3->GetValue().entry[0][3], 7.0);
}

// The parameter 1.5 is offered to the integer query, does not fit and is used up; it is not tried
// on the real query, which gets 2.5. The third query has no parameter left and stays open.
TEST_F(Parameters, AWrongTypeSkipsItsQueryAndTheNextParameterGoesToTheNextQuery) {
  auto* first = command->Add<QueryInt>(L"first");
  auto* second = command->Add<QueryReal>(L"second");
  auto* third = command->Add<QueryStr>(L"third");
  command->SetQueriesFromProperties(first, {Param<PSET::PropertyReal>(1.5), Param<PSET::PropertyReal>(2.5)});
  EXPECT_FALSE(first->IsAnswered());
  EXPECT_TRUE(second->IsAnswered());
  EXPECT_EQ(second->GetValue(), 2.5);
  EXPECT_FALSE(third->IsAnswered());
}

// The chain ends after one query, so the 2 has nowhere to go and must not overwrite the 1.
TEST_F(Parameters, ExtraParametersAreIgnored) {
  auto* only = command->Add<QueryInt>(L"only");
  command->SetQueriesFromProperties(only, {Param<PSET::PropertyInt>(1), Param<PSET::PropertyInt>(2)});
  EXPECT_EQ(only->GetValue(), 1);
}

// A handle query reads a matrix from typed text but does not take one as a parameter. The 3
// reaching the last query shows that both queries before it used up their parameter.
TEST_F(Parameters, SelectionAndHandleQueriesUseUpAParameterWithoutEffect) {
  auto* select = command->Add<QuerySelect>(L"select");
  auto* handle = command->Add<QueryHandle>(L"handle");
  auto* last = command->Add<QueryInt>(L"last");
  command->SetQueriesFromProperties(
      select,
      {Param<PSET::PropertyInt>(1), Param<PSET::PropertyMatrix3d>(GE3D::Matrix3d()), Param<PSET::PropertyInt>(3)});
  EXPECT_FALSE(select->IsAnswered());
  EXPECT_FALSE(handle->IsAnswered());
  EXPECT_EQ(last->GetValue(), 3);
}

TEST_F(Parameters, AnOptionTakesAKeywordAndTheNextParameterGoesToItsFollowUp) {
  auto* option = command->Add<QueryOption>(L"Mode");
  // The follow-up is built with no previous query, because a query built behind an option fails an
  // assertion. SetKeyword makes the link once the keyword is chosen.
  auto followUp = std::make_unique<QueryReal>(command.get(), nullptr, L"Width.");
  // Taken before the move below, which hands the follow-up to the option and leaves followUp
  // empty.
  auto* width = followUp.get();
  option->AddOption(L"Wire", std::move(followUp));
  command->SetQueriesFromProperties(option, {Param<PSET::PropertyStr>(L"wire"), Param<PSET::PropertyReal>(0.5)});
  // The option keeps the word as given, "wire", not the "Wire" it was registered with.
  EXPECT_EQ(option->GetKeyword(), CString(L"wire"));
  EXPECT_TRUE(width->IsAnswered());
  EXPECT_EQ(width->GetValue(), 0.5);
}

TEST_F(Parameters, AnUnknownKeywordPrintsAndEndsTheChainWalk) {
  auto* option = command->Add<QueryOption>(L"Mode");
  option->AddOption(L"Wire", std::make_unique<QueryReal>(command.get(), nullptr, L"Width."));
  command->SetQueriesFromProperties(option, {Param<PSET::PropertyStr>(L"solid"), Param<PSET::PropertyReal>(0.5)});
  EXPECT_FALSE(option->IsAnswered());
  EXPECT_EQ(fixture.hosts.log, HostLog{L"PrintMessage There'are no option."});
}

}  // namespace
}  // namespace COMMAND
