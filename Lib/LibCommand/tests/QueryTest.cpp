// Query chains: building head first, the option query's place in a chain, deletion, the first unanswered
// query, the boolean prompt and keywords.
#include <gtest/gtest.h>

#include "Lib3d/Base/Exception.h"
#include "LibCommand/QueryKinds.h"
#include "LibCommand/QueryOption.h"
#include "LibCommand/QuerySelect.h"
#include "TestCommand.h"

namespace COMMAND {
namespace {

// Notes its own destruction, to show that the chain deletes its rest.
class CountedQuery : public QueryInt {
 public:
  // The counter is held by reference and must outlive the query, whose destructor still writes to
  // it.
  CountedQuery(CommandA* owner, Query* previous, const CString& prompt, int& deleted)
      : QueryInt(owner, previous, prompt), m_deleted(deleted) {}
  ~CountedQuery() override { ++m_deleted; }

 private:
  int& m_deleted;
};

// Only the head is held by a smart pointer. The constructor links each new query behind its
// previous one, and the head's destructor deletes the rest, so a second owner for a later query
// would delete it twice.
TEST(QueryChain, IsBuiltHeadFirstAndLinkedBothWays) {
  auto head = std::make_unique<QueryInt>(nullptr, nullptr, L"first");
  auto* second = new QueryReal(nullptr, head.get(), L"second");
  auto* third = new QueryPoint3d(nullptr, second, L"third");
  EXPECT_EQ(head->GetNext(), second);
  EXPECT_EQ(second->GetNext(), third);
  EXPECT_EQ(third->GetPrevious(), second);
  EXPECT_EQ(second->GetPrevious(), head.get());
  EXPECT_EQ(third->GetNext(), nullptr);
  EXPECT_FALSE(head->IsAnswered());
  // An unanswered point query already has a value and a cursor, both at zero, so IsAnswered has to
  // be asked before a value is trusted.
  EXPECT_EQ(third->GetValue().x, 0.0);
  EXPECT_EQ(third->GetCursor().z, 0.0);
}

TEST(QueryChain, DeletingTheHeadDeletesTheRest) {
  int deleted = 0;
  {
    auto head = std::make_unique<CountedQuery>(nullptr, nullptr, L"1", deleted);
    auto* second = new CountedQuery(nullptr, head.get(), L"2", deleted);
    // The result of new is not kept, because the constructor has already linked the query behind
    // the second one. Leaving the block deletes the head, whose destructor deletes the second,
    // which deletes this one: three in all.
    new CountedQuery(nullptr, second, L"3", deleted);
  }
  EXPECT_EQ(deleted, 3);
}

// The assertion stands before the call that links the new query, so the option's next is still
// null after the failure. Queries that follow an option come through AddOption instead.
TEST(QueryChain, AQueryBehindAnOptionFailsSel) {
  QueryOption option(nullptr, nullptr, L"Mode");
  try {
    QueryInt behind(nullptr, &option, L"behind");
    FAIL() << "no assertion";
  } catch (const EXCEPTION::ExceptionAssert& e) {
    // The message carries the text of the asserted expression, so renaming the local sel in the
    // constructor of Query would break this check.
    EXPECT_NE(e.GetMessage().Find(L"Expression=[!sel]"), -1) << e.GetMessage().GetString();
  }
  EXPECT_EQ(option.GetNext(), nullptr);
}

// The search starts at the head each time and moves on by one query per answer: the first, the
// second, the third, then null. A null chain also gives null.
TEST(QueryChain, FindFirstUnansweredSkipsAnsweredQueries) {
  auto head = std::make_unique<QueryInt>(nullptr, nullptr, L"1");
  auto* second = new QueryInt(nullptr, head.get(), L"2");
  auto* third = new QueryInt(nullptr, second, L"3");
  EXPECT_EQ(Query::FindFirstUnanswered(head.get()), head.get());
  head->SetValue(1);
  EXPECT_EQ(Query::FindFirstUnanswered(head.get()), second);
  second->SetValue(2);
  EXPECT_EQ(Query::FindFirstUnanswered(head.get()), third);
  third->SetValue(3);
  EXPECT_EQ(Query::FindFirstUnanswered(head.get()), nullptr);
  EXPECT_EQ(Query::FindFirstUnanswered(nullptr), nullptr);
}

// No space or line break separates the prompt from the rule, and a query of another kind returns
// its prompt unchanged.
TEST(QueryPrompt, BooleanPromptHasTheRuleAppendedDirectly) {
  QueryBool expand(nullptr, nullptr, L"Expand?");
  EXPECT_EQ(expand.GetPrompt(), CString(L"Expand?0 is false, non-zero is true"));
  QueryInt plain(nullptr, nullptr, L"Input #id.");
  EXPECT_EQ(plain.GetPrompt(), CString(L"Input #id."));
}

TEST(QuerySelectDefaults, TakeTheMainViewSelection) {
  QuerySelect select(nullptr, nullptr, L"Select.");
  EXPECT_EQ(select.GetArg1(), 0);
  EXPECT_EQ(select.GetArg2(), 0);
  EXPECT_EQ(select.GetMode(), 1);
  EXPECT_TRUE(select.GetObjects().empty());
}

class QueryOptionKeyword : public ::testing::Test {
 protected:
  CommandFixture fixture;
  CommandOutcome outcome;
  std::unique_ptr<TestCommand> command = fixture.MakeCommand(outcome);
  // Built with the command from the line above, so it must stay declared after it. The command's
  // chain owns the query; this pointer is a plain one.
  QueryOption* option = command->Add<QueryOption>(L"Direction");
  Query* up = nullptr;

  void SetUp() override {
    auto followUp = std::make_unique<QueryReal>(command.get(), nullptr, L"Height.");
    up = followUp.get();
    option->AddOption(L"Up", std::move(followUp));
    option->AddOption(L"Down", std::make_unique<QueryReal>(command.get(), nullptr, L"Depth."));
    // An option may be registered without a follow-up; SetKeyword finds its keyword but refuses
    // it.
    option->AddOption(L"None", nullptr);
  }
};

// Choosing the keyword is what links the follow-up, in both directions. The empty log shows that
// an accepted keyword prints nothing.
TEST_F(QueryOptionKeyword, AnotherCaseIsAcceptedAndStoredAsTyped) {
  EXPECT_EQ(option->SetKeyword(L"uP"), 1);
  EXPECT_TRUE(option->IsAnswered());
  EXPECT_EQ(option->GetKeyword(), CString(L"uP"));
  EXPECT_EQ(option->GetNext(), up);
  EXPECT_EQ(up->GetPrevious(), option);
  EXPECT_TRUE(fixture.hosts.log.empty());
}

// "none" does match the option None without regard to case, but there is no follow-up, so it ends
// in the same refusal as the unknown "Sideways" and the empty word. A refusal leaves the option
// open and unlinked, so the same option can serve all three rounds.
TEST_F(QueryOptionKeyword, UnknownKeywordOrNoFollowUpIsRefusedWithAMessage) {
  for (const wchar_t* word : {L"Sideways", L"none", L""}) {
    // Cleared in each round, because the check below expects exactly one message.
    fixture.hosts.log.clear();
    EXPECT_EQ(option->SetKeyword(word), 0) << word;
    EXPECT_FALSE(option->IsAnswered()) << word;
    EXPECT_EQ(option->GetNext(), nullptr) << word;
    EXPECT_EQ(fixture.hosts.log, HostLog{L"PrintMessage There'are no option."}) << word;
  }
}

}  // namespace
}  // namespace COMMAND
