// Rows of numbers as text: the format, the tokenizer, and their independence of the process locale.
#include <gtest/gtest.h>

#include "LibUnitTest/Prerequisite.h"

#include <clocale>
#include <string>

#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Ge3d/NumberText.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "TestSupport.h"

namespace {

using GE3DTEST::Narrow;

// Checks how rows of numbers are written and read as text: the format string, the tokenizer, and
// both directions under a locale with a decimal comma. That locale is set for one test and
// restored by a scope object.
TEST(NumberText, FormatRepeatsOneItemJoinedByCommas) {
  EXPECT_EQ(Narrow(GE3D::getStrFormatT(3, 6)), "%.6f,%.6f,%.6f");
  EXPECT_EQ(Narrow(GE3D::getStrFormatT(1, 0)), "%.0f");
  EXPECT_EQ(Narrow(GE3D::getStrFormatT(2, 11)), "%.11f,%.11f");
}

TEST(NumberText, FormatOfNoComponentsFails) {
  EXPECT_EQ(GE3DTEST::AssertExpression([] { GE3D::getStrFormatT(0, 2); }), "componentCnt > 0");
}

struct ParseCase {
  const wchar_t* text;
  std::vector<double> values;
  friend void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << Narrow(c.text) << '"'; }
};

class ParseDoubles : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseDoubles, ReadsOneValuePerPiece) {
  EXPECT_EQ(GE3D::ParseDoubles(GetParam().text), GetParam().values) << Narrow(GetParam().text);
}

// Each comma separates two pieces, so there is one value more than commas, even for an empty text.
// A piece without a leading number gives 0, and whatever follows the number is dropped: "2x" gives
// 2 and "1 2" gives 1.
INSTANTIATE_TEST_SUITE_P(Values, ParseDoubles,
                         ::testing::Values(ParseCase{L" 1 , 2 ,3 ", {1, 2, 3}}, ParseCase{L"1,,3", {1, 0, 3}},
                                           ParseCase{L"", {0}}, ParseCase{L"1,2,", {1, 2, 0}},
                                           ParseCase{L"abc,2x", {0, 2}}, ParseCase{L"-2.5e1", {-25}},
                                           ParseCase{L"\t7\n", {7}}, ParseCase{L",", {0, 0}},
                                           ParseCase{L"0.125,+4", {0.125, 4}}, ParseCase{L"1 2", {1}}));

// Restores the process locale after a test that changed it.
class ScopedLocale {
 public:
  // With a null name setlocale only reports the current locale. The string must be copied before
  // the next call, which may overwrite it.
  explicit ScopedLocale(const char* name) : m_old(std::setlocale(LC_ALL, nullptr)) {
    m_ok = std::setlocale(LC_ALL, name) != nullptr;
  }
  // Runs on an early return from the test too, so later tests see the old locale.
  ~ScopedLocale() { std::setlocale(LC_ALL, m_old.c_str()); }
  bool Ok() const { return m_ok; }

 private:
  std::string m_old;
  bool m_ok = false;
};

TEST(NumberText, TextIsTheSameUnderALocaleWithDecimalComma) {
  ScopedLocale locale("de_DE.UTF-8");
  KESTREL_REQUIRE(locale.Ok(), "the de_DE.UTF-8 locale (scripts/setup generates it)");
  // A reader that followed the locale would stop at the point and give 1 and 2; a writer would
  // print commas inside the numbers.
  EXPECT_EQ(GE3D::ParseDoubles(L"1.5,2.25"), (std::vector<double>{1.5, 2.25}));
  EXPECT_EQ(Narrow(GE3D::Point3d(1.5, -2, 0).ToStr(2)), "1.50,-2.00,0.00");
  GE3D::Matrix3d m;
  EXPECT_EQ(m.Parse(GE3D::Matrix3d().setOrigin({0.5, 0, 0}).ToStr(3)), POINT_PARSE_OK);
  EXPECT_EQ(m.entry[0][3], 0.5);
}

TEST(NumberText, NumbersToStr) {
  const double values[] = {1, 2.5, -3};
  EXPECT_EQ(Narrow(GE3D::NumbersToStr(values, 3, 1)), "1.0,2.5,-3.0");
}

}  // namespace
