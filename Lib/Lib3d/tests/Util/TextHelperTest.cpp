// Tests of the small text functions.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "Lib3d/Util/TextHelper.h"

namespace {

// Table-driven checks of the text functions: a character test for numbers, readers of a leading
// number, padding and splitting. The number readers come in two kinds that agree within the type's
// range. Beyond it the plain ones give the nearest value and the in-range ones give no value.
struct NumericCase {
  const wchar_t* text;
  bool numeric;
};

// Found by the test framework through the argument's type; without it a failing case would be
// shown as raw bytes.
void PrintTo(const NumericCase& c, std::ostream* os) { *os << "\"" << PLATFORM::WideToUtf8(c.text) << "\""; }

class IsNumericTest : public ::testing::TestWithParam<NumericCase> {};

TEST_P(IsNumericTest, LooksAtCharactersOnly) {
  EXPECT_EQ(UTIL::IsNumeric(GetParam().text), GetParam().numeric) << PLATFORM::WideToUtf8(GetParam().text);
}

// Digits, a point, a minus, e or E and blanks pass wherever they stand, so "1-2", "e" and the
// empty text count as numeric. A plus, a comma and full-width digits do not.
INSTANTIATE_TEST_SUITE_P(Texts, IsNumericTest,
                         ::testing::Values(NumericCase{L"12.5", true}, NumericCase{L"-1E5", true},
                                           NumericCase{L"", true}, NumericCase{L" 3\t", true},
                                           NumericCase{L"1-2", true}, NumericCase{L"e", true},
                                           NumericCase{L"+1", false}, NumericCase{L"1,5", false},
                                           NumericCase{L"abc", false}, NumericCase{L"１２", false}));

struct LeadingNumberCase {
  const wchar_t* text;
  int intValue;
  double doubleValue;
};

TEST(ReadLeadingNumberTest, ReadsTheLeadingNumberAsTheRunTimeDoes) {
  // The integer reader stops at the point, so "-7.5e1" gives -7 where the real reader gives -75.
  // Blanks before the number and text after it are ignored, and no number at all gives 0.
  for (const LeadingNumberCase& c : {
           LeadingNumberCase{L"42", 42, 42.0},
           LeadingNumberCase{L"  -7.5e1 mm", -7, -75.0},
           LeadingNumberCase{L"\t+3", 3, 3.0},
           LeadingNumberCase{L"abc", 0, 0.0},
           LeadingNumberCase{L"", 0, 0.0},
           LeadingNumberCase{L"+-1", 0, 0.0},
           LeadingNumberCase{L"12,5", 12, 12.0},
           LeadingNumberCase{L".5", 0, 0.5},
           LeadingNumberCase{L"99999999999", INT_MAX, 99999999999.0},
           LeadingNumberCase{L"-99999999999", INT_MIN, -99999999999.0},
       }) {
    EXPECT_EQ(UTIL::ReadLeadingInt(c.text), c.intValue) << PLATFORM::WideToUtf8(c.text);
    EXPECT_DOUBLE_EQ(UTIL::ReadLeadingDouble(c.text), c.doubleValue) << PLATFORM::WideToUtf8(c.text);
  }
}

// A number beyond the type's range is refused by the in-range readers; the plain readers give the nearest value
// as the C run-time does (never 0).
struct RangeCase {
  const wchar_t* text;
  // No value means refused. A text without a number is not refused: "abc" gives 0.
  std::optional<int> intValue;
  std::optional<double> doubleValue;
  double plainDouble;
};

TEST(ReadLeadingNumberTest, InRangeReadersRefuseNumbersBeyondTheType) {
  const double inf = HUGE_VAL;
  // 1e-400 is too small for a double and gives 0 in both readers, while 1e400 is refused.
  // 2147483647 is the largest 32-bit integer, so 2147483648 is the first refused one. The integer
  // reader sees just the 1 of "1e400".
  for (const RangeCase& c : {
           RangeCase{L"1e400", 1, std::nullopt, inf},
           RangeCase{L"-1e400 mm", -1, std::nullopt, -inf},
           RangeCase{L"1e-400", 1, 0.0, 0.0},
           RangeCase{L"inf", 0, std::nullopt, inf},
           RangeCase{L"nan", 0, std::nullopt, std::nan("")},
           RangeCase{L"2147483647", INT_MAX, 2147483647.0, 2147483647.0},
           RangeCase{L"2147483648", std::nullopt, 2147483648.0, 2147483648.0},
           RangeCase{L"-2147483648", INT_MIN, -2147483648.0, -2147483648.0},
           RangeCase{L"-2147483649", std::nullopt, -2147483649.0, -2147483649.0},
           RangeCase{L"abc", 0, 0.0, 0.0},
           RangeCase{L"1.5e3", 1, 1500.0, 1500.0},
       }) {
    SCOPED_TRACE(PLATFORM::WideToUtf8(c.text));
    EXPECT_EQ(UTIL::ReadLeadingIntInRange(c.text), c.intValue);
    EXPECT_EQ(UTIL::ReadLeadingDoubleInRange(c.text), c.doubleValue);
    const double plain = UTIL::ReadLeadingDouble(c.text);
    // NaN is not equal to itself, so it needs a test of its own.
    if (std::isnan(c.plainDouble)) {
      EXPECT_TRUE(std::isnan(plain));
    } else {
      EXPECT_EQ(plain, c.plainDouble);
    }
  }
}

TEST(FormatFixedWidthTest, PadsOnTheRight) {
  EXPECT_EQ(UTIL::FormatFixedWidth(L"ab", 5), CString(L"ab   "));
  // A text longer than the width is kept whole, not cut.
  EXPECT_EQ(UTIL::FormatFixedWidth(L"abcdef", 3), CString(L"abcdef"));
  // The text is data and not a format: %d is padded like other characters.
  EXPECT_EQ(UTIL::FormatFixedWidth(L"%d", 4), CString(L"%d  "));
}

struct SplitCase {
  const wchar_t* text;
  const wchar_t* delimiter;
  std::vector<CString> pieces;
};

void PrintTo(const SplitCase& c, std::ostream* os) {
  *os << "\"" << PLATFORM::WideToUtf8(c.text) << "\" at \"" << PLATFORM::WideToUtf8(c.delimiter) << "\"";
}

class SplitTextTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTextTest, KeepsEmptyPieces) {
  EXPECT_EQ(UTIL::SplitText(GetParam().text, GetParam().delimiter), GetParam().pieces)
      << PLATFORM::WideToUtf8(GetParam().text);
}

// A delimiter at the end gives a last empty piece, and an empty text gives one empty piece. In
// "aXXbXXXc" the search runs from the left, so the third X stays with the c. Case matters, and an
// empty delimiter leaves the text whole.
INSTANTIATE_TEST_SUITE_P(Texts, SplitTextTest,
                         ::testing::Values(SplitCase{L"a,b", L",", {L"a", L"b"}}, SplitCase{L"a,", L",", {L"a", L""}},
                                           SplitCase{L"1,,2", L",", {L"1", L"", L"2"}}, SplitCase{L"", L",", {L""}},
                                           SplitCase{L"aXXbXXXc", L"XX", {L"a", L"b", L"Xc"}},
                                           SplitCase{L"AxB", L"X", {L"AxB"}}, SplitCase{L"a,b", L"", {L"a,b"}}));

}  // namespace
