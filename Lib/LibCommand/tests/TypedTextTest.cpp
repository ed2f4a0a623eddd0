// Lines typed in the command pane as answers: each query kind reads the text its own way or refuses it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Lib3d/Base/Exception.h"
#include "LibCommand/QueryKinds.h"
#include "LibCommand/QueryOption.h"
#include "LibCommand/QuerySelect.h"
#include "TestCommand.h"

namespace COMMAND {
namespace {

// Typed lines are given straight to CommandMgr::SetQueryValueFromText, with a query made current
// by hand and no command run. Two tables drive most of the checks: a case holds a function that
// builds its chain, the text and what is expected, and Typing keeps the chain alive while the line
// is typed. The result tells three outcomes apart: 1 means answered, 0 means the line was not
// taken, and kRefused means it was used up while the query stays open. The single tests at the end
// cover typing without a query, keywords, commands that refuse points and a distance without a
// direction.
const wchar_t* const kSixteen = L"1,0,0,10, 0,1,0,20, 0,0,1,30, 0,0,0,1";

// Builds the chain of a case and returns the query that the text is typed for.
using MakeQuery = std::function<Query*(TestCommand&)>;
// Checks the answer of an answered query.
using CheckAnswer = std::function<void(Query*)>;

// One row of the first table. The check is called only for result 1, so rows with another result
// carry kNothing.
struct TextCase {
  const char* name;
  MakeQuery make;
  const wchar_t* text;
  int result;  // what SetQueryValueFromText returns; 1 also means answered
  CheckAnswer check;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TextCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

// Returns a recipe and not a query: the table exists before any command does, so the query is made
// only when a Typing calls the recipe with its command. The chain has one query, hence no earlier
// point to measure a distance from.
template <class Q>
MakeQuery Single() {
  return [](TestCommand& command) -> Query* { return command.Add<Q>(L"Input."); };
}

// An integer query that allows one to four only, refusing other numbers with its sentence.
MakeQuery OneToFour() {
  return [](TestCommand& command) -> Query* {
    auto* query = command.Add<QueryInt>(L"Input.");
    // Both bounds are allowed values: in the table 4 is taken and 5 is refused.
    query->SetAllowed(1, 4, L"The number must be between one and four.");
    return query;
  };
}

// A second point query behind an answered first one, with the cursor set.
template <class Q, class P>
MakeQuery SecondPoint(P first, P cursor) {
  // Captures by value, because the recipe is called long after the arguments of SecondPoint are
  // gone.
  return [first, cursor](TestCommand& command) -> Query* {
    // Gives the chain a start point: a distance typed for the second query is measured from here.
    command.Add<Q>(L"First point.")->SetValue(first);
    Q* second = command.Add<Q>(L"Second point.");
    // The cursor gives only the direction of a typed distance; how far it lies from the first
    // point does not matter.
    second->SetCursor(cursor);
    return second;
  };
}

// Compares with a tolerance of a few units in the last place, since a point found from a distance
// goes through a normalised direction and may be rounded.
CheckAnswer Point3dIs(double x, double y, double z) {
  return [x, y, z](Query* query) {
    const GE3D::Point3d& p = dynamic_cast<QueryPoint3d*>(query)->GetValue();
    EXPECT_DOUBLE_EQ(p.x, x);
    EXPECT_DOUBLE_EQ(p.y, y);
    EXPECT_DOUBLE_EQ(p.z, z);
  };
}

CheckAnswer Point2dIs(double x, double y) {
  return [x, y](Query* query) {
    const GE3D::Point2d& p = dynamic_cast<QueryPoint2d*>(query)->GetValue();
    EXPECT_DOUBLE_EQ(p.x, x);
    EXPECT_DOUBLE_EQ(p.y, y);
  };
}

// Q has to be named by the caller, while T follows from the argument. The comparison is exact, so
// for strings the blanks at both ends count too.
template <class Q, class T>
CheckAnswer ValueIs(T value) {
  return [value](Query* query) { EXPECT_EQ(dynamic_cast<Q*>(query)->GetValue(), value); };
}

CheckAnswer TranslationIs(double x, double y, double z) {
  return [x, y, z](Query* query) {
    // Cast to the common base and not to a concrete kind, so that one check serves both
    // QueryMatrix3d and QueryHandle.
    const auto* valued = dynamic_cast<QueryValue<GE3D::Matrix3d>*>(query);
    ASSERT_NE(valued, nullptr);
    // The sixteen numbers are read row by row, so the fourth column holds the 4th, 8th and 12th of
    // them: 10, 20 and 30 in kSixteen.
    EXPECT_EQ(valued->GetValue().entry[0][3], x);
    EXPECT_EQ(valued->GetValue().entry[1][3], y);
    EXPECT_EQ(valued->GetValue().entry[2][3], z);
  };
}

const CheckAnswer kNothing = [](Query*) {};

// A command whose chain a case made, its query current while the typing lasts.
struct Typing {
  // Makes the query current by hand, as a run would while it waits; the manager offers typed text
  // to the current query only.
  explicit Typing(const MakeQuery& make) : command(fixture.MakeCommand(outcome)), query(make(*command)) {
    fixture.mgr.SetCurrentQuery(query);
  }
  // Runs before the members are destroyed, so the manager never holds a pointer to a query that is
  // already gone.
  ~Typing() { fixture.mgr.SetCurrentQuery(nullptr); }
  int Type(const wchar_t* text) { return fixture.mgr.SetQueryValueFromText(text); }

  // Members are initialised in this order whatever the constructor's list says: the command needs
  // the fixture and the outcome, and the query needs the command. Destruction runs the other way,
  // so the command dies while its outcome and manager still exist.
  CommandFixture fixture;
  CommandOutcome outcome;
  std::unique_ptr<TestCommand> command;
  Query* query;
};

class TypedText : public ::testing::TestWithParam<TextCase> {};

TEST_P(TypedText, AnswersOrRefuses) {
  const TextCase& c = GetParam();
  Typing typing(c.make);
  EXPECT_EQ(typing.Type(c.text), c.result);
  // Checked for every row: a line that was not taken or was refused must leave the query
  // unanswered.
  EXPECT_EQ(typing.query->IsAnswered(), c.result == 1);
  if (c.result == 1) c.check(typing.query);
}

// Distances go from the first point towards the cursor: from (100,0,0) towards (100,500,0), 250
// gives (100,250,0). A negative one goes the other way: -1.5e1 with the cursor at (0,0,2) gives z
// = -15. Single numbers are read as far as they go: "42.9" gives the integer 42, "2.5e1 mm" gives
// 25, and letters give 0 or false. Points and matrices are strict about the count: four numbers
// for a point or fifteen for a 4x4 matrix are not taken.
INSTANTIATE_TEST_SUITE_P(Kinds, TypedText,
                         ::testing::Values(
                             TextCase{"int allowed", OneToFour(), L"4", 1, ValueIs<QueryInt>(4)},
                             TextCase{"int not allowed", OneToFour(), L"5", CommandA::kRefused, kNothing},
                             TextCase{"point xy", Single<QueryPoint3d>(), L"10,20", 1, Point3dIs(10, 20, 0)},
                             TextCase{"point xyz trimmed", Single<QueryPoint3d>(), L"10, 20 ,30", 1,
                                      Point3dIs(10, 20, 30)},
                             TextCase{"point four numbers", Single<QueryPoint3d>(), L"1,2,3,4", 0, kNothing},
                             TextCase{"point distance first", Single<QueryPoint3d>(), L"250", 0, kNothing},
                             TextCase{"point distance second",
                                      SecondPoint<QueryPoint3d>(GE3D::Point3d(100, 0, 0), GE3D::Point3d(100, 500, 0)),
                                      L"250", 1, Point3dIs(100, 250, 0)},
                             TextCase{"point distance negative",
                                      SecondPoint<QueryPoint3d>(GE3D::Point3d(0, 0, 0), GE3D::Point3d(0, 0, 2)),
                                      L"-1.5e1", 1, Point3dIs(0, 0, -15)},
                             TextCase{"point letters second",
                                      SecondPoint<QueryPoint3d>(GE3D::Point3d(0, 0, 0), GE3D::Point3d(1, 0, 0)), L"abc",
                                      0, kNothing},
                             TextCase{"point2d xy", Single<QueryPoint2d>(), L"3, 4", 1, Point2dIs(3, 4)},
                             TextCase{"point2d xyz", Single<QueryPoint2d>(), L"3,4,5", 0, kNothing},
                             TextCase{"point2d distance second",
                                      SecondPoint<QueryPoint2d>(GE3D::Point2d(0, 0), GE3D::Point2d(0, 10)), L"5", 1,
                                      Point2dIs(0, 5)},
                             TextCase{"real letters", Single<QueryReal>(), L"abc", 1, ValueIs<QueryReal>(0.0)},
                             TextCase{"real leading number", Single<QueryReal>(), L"  2.5e1 mm", 1,
                                      ValueIs<QueryReal>(25.0)},
                             TextCase{"int letters", Single<QueryInt>(), L"abc", 1, ValueIs<QueryInt>(0)},
                             TextCase{"int stops at the point", Single<QueryInt>(), L"42.9", 1, ValueIs<QueryInt>(42)},
                             TextCase{"int as an instance id", Single<QueryInt>(), L" #70", 1, ValueIs<QueryInt>(70)},
                             TextCase{"bool letters", Single<QueryBool>(), L"abc", 1, ValueIs<QueryBool>(false)},
                             TextCase{"bool two", Single<QueryBool>(), L"2", 1, ValueIs<QueryBool>(true)},
                             TextCase{"bool zero", Single<QueryBool>(), L"0", 1, ValueIs<QueryBool>(false)},
                             TextCase{"string verbatim", Single<QueryStr>(), L" Wall 1 ", 1,
                                      ValueIs<QueryStr>(CString(L" Wall 1 "))},
                             TextCase{"typed pointer refused", Single<QueryPtr>(), L"140737488355328", 0, kNothing},
                             TextCase{"matrix sixteen", Single<QueryMatrix3d>(), kSixteen, 1,
                                      TranslationIs(10, 20, 30)},
                             TextCase{"matrix fifteen", Single<QueryMatrix3d>(), L"1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0", 0,
                                      kNothing},
                             TextCase{"handle sixteen", Single<QueryHandle>(), kSixteen, 1, TranslationIs(10, 20, 30)},
                             TextCase{"matrix2d nine", Single<QueryMatrix2d>(), L"1,0,5, 0,1,6, 0,0,1", 1,
                                      [](Query* query) {
                                        // Nine numbers, again row by row: the third column gets
                                        // the 3rd and the 6th, here 5 and 6.
                                        const GE3D::Matrix2d& m = dynamic_cast<QueryMatrix2d*>(query)->GetValue();
                                        EXPECT_EQ(m.entry[0][2], 5.0);
                                        EXPECT_EQ(m.entry[1][2], 6.0);
                                      }},
                             TextCase{"matrix2d sixteen", Single<QueryMatrix2d>(), kSixteen, 0, kNothing},
                             TextCase{"selection", Single<QuerySelect>(), L"1", 0, kNothing}));

// A number beyond the range of the query's type is refused with a message, the line is used up (not run as a
// command) and the query stays open: never 0, infinity or the nearest value of the type.
struct OutOfRangeCase {
  const char* name;
  MakeQuery make;
  const wchar_t* text;
};

void PrintTo(const OutOfRangeCase& c, std::ostream* os) { *os << c.name; }

class TypedNumberOutOfRange : public ::testing::TestWithParam<OutOfRangeCase> {};

TEST_P(TypedNumberOutOfRange, IsRefusedWithAMessage) {
  const OutOfRangeCase& c = GetParam();
  Typing typing(c.make);
  // kRefused and not 0: with 0 the line would count as not taken and could go on to be run as a
  // command.
  EXPECT_EQ(typing.Type(c.text), CommandA::kRefused);
  EXPECT_FALSE(typing.query->IsAnswered());
  // The whole log is compared, so the message must appear exactly once and nothing else may be
  // written.
  EXPECT_EQ(typing.fixture.hosts.log, HostLog{L"PrintMessage The number is out of range."});
}

// 1e400 lies beyond the largest double, about 1.8e308. -2147483649 and 2147483648 are one step
// outside a 32-bit int on either side; the second is typed for a bool, which is read as an integer
// too. In points and matrices a single number out of range refuses the whole line.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TypedNumberOutOfRange,
    ::testing::Values(OutOfRangeCase{"real", Single<QueryReal>(), L"1e400"},
                      OutOfRangeCase{"real negative", Single<QueryReal>(), L"-1e400 mm"},
                      OutOfRangeCase{"real not finite", Single<QueryReal>(), L"nan"},
                      OutOfRangeCase{"int", Single<QueryInt>(), L"99999999999"},
                      OutOfRangeCase{"int negative", Single<QueryInt>(), L"-2147483649"},
                      OutOfRangeCase{"bool", Single<QueryBool>(), L"2147483648"},
                      OutOfRangeCase{"point coordinates", Single<QueryPoint3d>(), L"1e400,0,0"},
                      OutOfRangeCase{"point distance",
                                     SecondPoint<QueryPoint3d>(GE3D::Point3d(0, 0, 0), GE3D::Point3d(1, 0, 0)),
                                     L"1e400"},
                      OutOfRangeCase{"point2d coordinates", Single<QueryPoint2d>(), L"0,-1e999"},
                      OutOfRangeCase{"matrix2d", Single<QueryMatrix2d>(), L"1,0,1e400, 0,1,0, 0,0,1"},
                      OutOfRangeCase{"matrix", Single<QueryMatrix3d>(), L"1,0,0,1e400, 0,1,0,0, 0,0,1,0, 0,0,0,1"}),
    [](const auto& info) {
      // GoogleTest allows only letters, digits and underscores in the names of cases, so "real not
      // finite" becomes "real_not_finite". The names must also stay unique within the table.
      std::string name = info.param.name;
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

TEST(TypedTextWithoutQuery, IsNotTaken) {
  CommandFixture fixture;
  // With no current query the text is left for others, even though it reads as a point.
  EXPECT_EQ(fixture.mgr.SetQueryValueFromText(L"10,20"), 0);
}

TEST(TypedTextOption, ChoosesTheKeywordOrPrintsThatThereIsNone) {
  CommandFixture fixture;
  CommandOutcome outcome;
  auto command = fixture.MakeCommand(outcome);
  QueryOption* option = command->Add<QueryOption>(L"Mode");
  // The keyword's query is made with no predecessor and handed to the option, which owns it; it is
  // not added to the command's own chain.
  option->AddOption(L"Wire", std::make_unique<QueryInt>(command.get(), nullptr, L"Width."));
  fixture.mgr.SetCurrentQuery(option);
  // An unknown keyword prints a message and still returns 0, unlike a number out of range, which
  // returns kRefused. The option stays open, so the next line can still choose.
  EXPECT_EQ(fixture.mgr.SetQueryValueFromText(L"Solid"), 0);
  EXPECT_EQ(fixture.hosts.log, HostLog{L"PrintMessage There'are no option."});
  // Matches "Wire" whatever the case of the letters, and the keyword is kept as it was typed, not
  // as it was registered.
  EXPECT_EQ(fixture.mgr.SetQueryValueFromText(L"WIRE"), 1);
  EXPECT_EQ(option->GetKeyword(), CString(L"WIRE"));
}

// A command that refuses every point offered to it and notes each.
class RefusingCommand : public TestCommand {
 public:
  using TestCommand::TestCommand;
  // Returning 0 without setting the value is the refusal: the query stays open and the manager's
  // caller gets 0.
  int SetQueryPoint3d(QueryPoint3d*, const GE3D::Point3d& value, const std::vector<ABSTRUCT::OBJECT*>&) override {
    m_offered3d.push_back(value);
    return 0;
  }
  int SetQueryPoint2d(QueryPoint2d*, const GE3D::Point2d& value, const std::vector<ABSTRUCT::OBJECT*>&) override {
    m_offered2d.push_back(value);
    return 0;
  }
  std::vector<GE3D::Point3d> m_offered3d;
  std::vector<GE3D::Point2d> m_offered2d;
};

TEST(TypedTextPoint, GoesThroughTheAskingCommandAsAPickedPointDoes) {
  CommandFixture fixture;
  CommandOutcome outcome;
  RefusingCommand command(&fixture.mgr, outcome);
  // Set on the query itself, so it does not pass through the command: the first point is answered
  // and is not among the noted ones.
  command.Add<QueryPoint3d>(L"First point.")->SetValue(GE3D::Point3d(0, 0, 0));
  auto* second = command.Add<QueryPoint3d>(L"Second point.");
  second->SetCursor(GE3D::Point3d(0, 10, 0));
  fixture.mgr.SetCurrentQuery(second);
  EXPECT_EQ(fixture.mgr.SetQueryValueFromText(L"1,2,3"), 0);
  // The distance is turned into a point before the command is asked: from (0,0,0) towards
  // (0,10,0), 250 is offered as (0,250,0).
  EXPECT_EQ(fixture.mgr.SetQueryValueFromText(L"250"), 0);  // a distance towards the cursor
  EXPECT_FALSE(second->IsAnswered());
  // Must hold before the entries are read by index below, hence the ASSERT.
  ASSERT_EQ(command.m_offered3d.size(), 2u);
  EXPECT_TRUE(command.m_offered3d[0].isEqualTo(GE3D::Point3d(1, 2, 3)));
  EXPECT_TRUE(command.m_offered3d[1].isEqualTo(GE3D::Point3d(0, 250, 0)));
  // Stands behind a query that is still open, which does not matter here: being current is what
  // counts, not the place in the chain.
  auto* flat = command.Add<QueryPoint2d>(L"Plan point.");
  fixture.mgr.SetCurrentQuery(flat);
  EXPECT_EQ(fixture.mgr.SetQueryValueFromText(L"4,5"), 0);
  EXPECT_FALSE(flat->IsAnswered());
  ASSERT_EQ(command.m_offered2d.size(), 1u);
  EXPECT_DOUBLE_EQ(command.m_offered2d[0].y, 5.0);
  // The command is destroyed before the fixture, so the manager has to let go of its query first.
  fixture.mgr.SetCurrentQuery(nullptr);
}

TEST(TypedTextDistance, OnTheFirstPointFailsTheNormalisationAndLeavesTheQueryOpen) {
  CommandFixture fixture;
  CommandOutcome outcome;
  auto command = fixture.MakeCommand(outcome);
  // First point and cursor coincide, so the direction has length zero and cannot be normalised.
  Query* second = SecondPoint<QueryPoint3d>(GE3D::Point3d(5, 5, 5), GE3D::Point3d(5, 5, 5))(*command);
  fixture.mgr.SetCurrentQuery(second);
  // Called directly, the exception reaches the caller; during a run the wait prints such an error
  // and goes on.
  EXPECT_THROW(fixture.mgr.SetQueryValueFromText(L"250"), EXCEPTION::ExceptionAssert);
  EXPECT_FALSE(second->IsAnswered());
}

}  // namespace
}  // namespace COMMAND
