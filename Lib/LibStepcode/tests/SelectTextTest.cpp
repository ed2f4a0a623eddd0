// Typed select value text taken apart: truth letters, numbers, texts, type names, references and lists.
#include <gtest/gtest.h>

#include <string>

#include "AttrTestSupport.h"
#include "LibStepcode/AttrScalar.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/SelectText.h"

namespace {

using STPIFTEST::TestModel;

// Feeds short STEP value texts to the functions that read them as a logical, boolean, number,
// string, instance, list or bytes, and checks the functions that write such texts. The tables pair
// a text with its expected result, and a parameterised test runs once per row, named by the row's
// index, so a row inserted in the middle renames those after it. Malformed numbers, strings and
// lists give a zero or empty result, while a boolean that is neither true nor false raises an
// assertion.
struct TruthCase {
  const char* text;
  GE3D::LOGICAL logical;
  int boolean;  // 1 true, 0 false, -1 fails
};

class TruthText : public ::testing::TestWithParam<TruthCase> {};

TEST_P(TruthText, LogicalAndBoolean) {
  const TruthCase& c = GetParam();
  EXPECT_EQ(STPIF::__GetValueAsLogical(c.text), c.logical) << c.text;
  if (c.boolean < 0) {
    // Unknown is not turned into false: the call asserts. The expected expression and function
    // name are literal text, so rewording the assertion or renaming the function fails this test.
    const STPIFTEST::AssertFailure failure = STPIFTEST::CaptureAssert([&] { STPIF::__GetValueAsBool(c.text); });
    EXPECT_TRUE(failure.thrown) << c.text;
    EXPECT_EQ(failure.expression, L"FALSE");
    EXPECT_EQ(failure.function, L"__GetValueAsBool()");
  } else {
    EXPECT_EQ(STPIF::__GetValueAsBool(c.text), c.boolean == 1) << c.text;
  }
}

// A bare .T. reads the same as one wrapped in a type name; empty parentheses and empty text both
// count as unknown.
INSTANTIATE_TEST_SUITE_P(
    Texts, TruthText,
    ::testing::Values(TruthCase{"IFCBOOLEAN(.T.)", GE3D::LOGICAL_TRUE, 1},
                      TruthCase{"IFCBOOLEAN(.F.)", GE3D::LOGICAL_FALSE, 0},
                      TruthCase{"IFCLOGICAL(.U.)", GE3D::LOGICAL_UNKNOWN, -1},
                      TruthCase{"IFCLOGICAL()", GE3D::LOGICAL_UNKNOWN, -1}, TruthCase{"", GE3D::LOGICAL_UNKNOWN, -1},
                      TruthCase{".T.", GE3D::LOGICAL_TRUE, 1}, TruthCase{".F.", GE3D::LOGICAL_FALSE, 0}),
    [](const auto& info) { return std::to_string(info.index); });

// Both readers get the same text; the two results differ where there is a fraction, an exponent or
// an overflow.
struct NumberCase {
  const char* text;
  int integer;
  double real;
};

class NumberText : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberText, IntegerAndReal) {
  EXPECT_EQ(STPIF::__GetValueAsInt(GetParam().text), GetParam().integer) << GetParam().text;
  EXPECT_DOUBLE_EQ(STPIF::__GetValueAsReal(GetParam().text), GetParam().real) << GetParam().text;
}

// As an integer 1.5E3 stops at the decimal point and gives 1, while the real is 1500. A missing
// closing parenthesis gives 0 although digits are there, and an integer too large for int is held
// at 2147483647.
INSTANTIATE_TEST_SUITE_P(Texts, NumberText,
                         ::testing::Values(NumberCase{"IFCINTEGER(123)", 123, 123.0},
                                           NumberCase{"IFCINTEGER(-7)", -7, -7.0},
                                           NumberCase{"IFCREAL(1.5E3)", 1, 1500.0},
                                           NumberCase{"IFCREAL( +2.5)", 2, 2.5}, NumberCase{"IFCINTEGER(12", 0, 0.0},
                                           NumberCase{"IFCREAL(abc)", 0, 0.0}, NumberCase{"", 0, 0.0},
                                           NumberCase{"IFCINTEGER(99999999999)", 2147483647, 99999999999.0}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(RealToStr, FifteenDecimalsInTheCLocale) {
  EXPECT_EQ(STPIF::RealToStr(0.5), CString(L"0.500000000000000"));
  // Written and read back through a typed value: fifteen decimals are enough to restore 1.123.
  EXPECT_DOUBLE_EQ(STPIF::__GetValueAsReal("IFCMASSMEASURE(" + std::string(CStringA(STPIF::RealToStr(1.123))) + ")"),
                   1.123);
}

struct StrCase {
  const char* text;
  const wchar_t* value;
};

class StrText : public ::testing::TestWithParam<StrCase> {};

TEST_P(StrText, BetweenTheQuotes) { EXPECT_EQ(STPIF::__GetValueAsStr(GetParam().text), CString(GetParam().value)); }

// Parentheses inside the quotes belong to the value, and the dots of an enumeration act as its
// quotes. An unclosed quote gives an empty string, and a doubled apostrophe comes back still
// doubled.
INSTANTIATE_TEST_SUITE_P(Texts, StrText,
                         ::testing::Values(StrCase{"IFCLABEL('ABC')", L"ABC"}, StrCase{"IFCLABEL('a(b)c')", L"a(b)c"},
                                           StrCase{"IFCLABEL('')", L""},
                                           StrCase{"IFCROLEENUM(.ENGINEER.)", L"ENGINEER"},
                                           StrCase{"IFCLABEL('x", L""}, StrCase{"IFCLABEL('it''s')", L"it''s"}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(SelectTypeName, BeforeTheParenthesisInCapitals) {
  EXPECT_EQ(STPIF::GetSelectTypeName("IfcLabel('x')"), CString(L"IFCLABEL"));
  // A reference has no parenthesis, hence no type name.
  EXPECT_EQ(STPIF::GetSelectTypeName("#12"), CString());
  EXPECT_EQ(STPIF::GetSelectTypeName(""), CString());
}

// Codes 2 and 3 share one text, so the code cannot be told from it; a code outside the range, such
// as 7, gives empty text.
TEST(LogicalToText, EveryCode) {
  EXPECT_EQ(STPIF::__LogicalToText(0), ".F.");
  EXPECT_EQ(STPIF::__LogicalToText(1), ".T.");
  EXPECT_EQ(STPIF::__LogicalToText(2), ".U.");
  EXPECT_EQ(STPIF::__LogicalToText(3), ".U.");  // unknown is written as the STEP unknown value
  EXPECT_EQ(STPIF::__LogicalToText(7), "");
}

TEST(ValueAsInst, ReferencesResolvedById) {
  TestModel model(STPIF::kSchemaIFC2X3);
  // Takes the first id, so that #2 below names the second point.
  model.Create("IfcCartesianPoint");
  SDAI_Application_instance* second = model.Create("IfcCartesianPoint");
  EXPECT_EQ(STPIF::__GetValueAsInst("#2", &model), TestModel::WrapperOf(second));
  EXPECT_EQ(STPIF::__GetValueAsInst("", &model), nullptr);
  EXPECT_EQ(STPIF::__GetValueAsInst("#999", &model), nullptr);
  // The cast gives the null pointer a type for the call; without an owner to search, the result is
  // null.
  EXPECT_EQ(STPIF::__GetValueAsInst("#2", static_cast<const STPIF::AttrOwnerIF*>(nullptr)), nullptr);
}

TEST(ValueAsInst, ReferencesResolvedInADocument) {
  std::unique_ptr<STPIF::STPHelper> doc(STPIF::STPHelper::CreateNew(STPIF::kSchemaIFC4, nullptr, nullptr, nullptr));
  STPIF::Instance* point = doc->CreateInstance(L"IfcCartesianPoint");
  ASSERT_NE(point, nullptr);
  // The reference is built from the id the document gave, so the test does not depend on how a new
  // document numbers its instances.
  EXPECT_EQ(STPIF::__GetValueAsInst("#" + std::to_string(point->GetId()), doc.get()), point);
  EXPECT_EQ(STPIF::__GetValueAsInst("#99999", doc.get()), nullptr);
  EXPECT_EQ(STPIF::__GetValueAsInst("", doc.get()), nullptr);
}

struct ListCase {
  const char* text;
  std::vector<CString> pieces;
};

class ListText : public ::testing::TestWithParam<ListCase> {};

TEST_P(ListText, Pieces) { EXPECT_EQ(STPIF::SplitSelectList(GetParam().text), GetParam().pieces); }

// An empty place between commas stays as an empty piece, so later pieces keep their positions.
// Commas and parentheses inside quotes do not split, and the quotes stay on the piece. An empty
// list and an unclosed one both give a single empty piece, not an empty vector.
INSTANTIATE_TEST_SUITE_P(
    Texts, ListText,
    ::testing::Values(ListCase{"NAME((1,2))", {L"1", L"2"}}, ListCase{"NAME(( 1 ,,2 ))", {L"1", L"", L"2"}},
                      ListCase{"NAME(())", {L""}}, ListCase{"NAME(('ab','cd'))", {L"'ab'", L"'cd'"}},
                      ListCase{"NAME(('a,b','c)d'))", {L"'a,b'", L"'c)d'"}}, ListCase{"NAME((1,2", {L""}},
                      ListCase{"((#1,#2))", {L"#1", L"#2"}}),
    [](const auto& info) { return std::to_string(info.index); });

}  // namespace

namespace {

TEST(BinaryStepText, ExchangeFormTheLibraryReads) {
  const std::vector<std::uint8_t> bytes{0x0a, 0xff};
  const std::string text = STPIF::BinaryToStepText(bytes);
  // The leading 0 is the number of unused bits, none for whole bytes; then 0A and FF follow as hex
  // digits. Without bytes only that digit remains.
  EXPECT_EQ(text, "\"00AFF\"");
  SDAI_Binary value;
  ASSERT_TRUE(value.Assign(text));
  EXPECT_EQ(STPIF::StrToBinary(value.asStr().c_str()), bytes);
  EXPECT_EQ(STPIF::BinaryToStepText({}), "\"0\"");
}

class BinaryValueText : public ::testing::TestWithParam<const char*> {};

TEST_P(BinaryValueText, ReadsAsTheSameBytes) {
  EXPECT_EQ(STPIF::StepTextToBinary(GetParam()), (std::vector<std::uint8_t>{0x0a, 0xff})) << GetParam();
}

// Only the form in double quotes carries the leading count digit. In 0aff the first 0 is already
// half of the byte 0a, so it must not be dropped.
INSTANTIATE_TEST_SUITE_P(Forms, BinaryValueText, ::testing::Values("\"00AFF\"", "'0aff'", "0aff", "0AFF"),
                         [](const auto& info) { return std::to_string(info.index); });

}  // namespace
