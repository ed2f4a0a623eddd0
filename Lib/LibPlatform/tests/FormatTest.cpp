// Formatting with the Windows meaning of the conversions, in the C locale whatever the process locale is.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <limits>

#include "LibPlatform/CString.h"
#include "LibUnitTest/Prerequisite.h"

namespace {

// Checks CString and CStringA formatting by comparing finished strings with the text expected from
// Windows. The helpers F and FA format into a fresh string on each call, so no case depends on
// another, and the wide conversions sit in a table that one loop compares. The remaining tests
// cover narrow output, formats with more conversions than arguments, null text, appending and
// argument arrays. One of them switches the process-wide numeric locale and has to put it back.
struct WideCase {
  const wchar_t* expected;
  CString actual;
};

// With no arguments both overloads match and this non-template one wins, so Format gets the format
// alone, as for L"[%%]".
CString F(const wchar_t* fmt) {
  CString s;
  s.Format(fmt);
  return s;
}
// Taking the arguments by const reference keeps their types: a literal reaches Format as an array,
// a CString as the object itself.
template <class... A>
CString F(const wchar_t* fmt, const A&... a) {
  CString s;
  s.Format(fmt, a...);
  return s;
}
template <class... A>
CStringA FA(const char* fmt, const A&... a) {
  CStringA s;
  s.Format(fmt, a...);
  return s;
}

TEST(Format, WideConversionsFollowWindowsMeaning) {
  const CString wide = L"wide";
  const CStringA narrow = "narrow";
  // All rows are formatted while the table is built, before the first comparison. 70000 is 65536 +
  // 4464, so %hd keeps 4464; that is 17 * 256 + 112, so %hhd keeps 112.
  const WideCase cases[] = {
      {L"[wide]", F(L"[%s]", wide)},
      {L"[wide]", F(L"[%s]", L"wide")},
      {L"[narrow]", F(L"[%S]", "narrow")},
      {L"[narrow]", F(L"[%hs]", narrow)},
      {L"[wide]", F(L"[%ls]", wide)},
      {L"[narrow]", F(L"[%s]", "narrow")},  // a narrow argument to %s is converted, never misread
      {L"[x]", F(L"[%c]", L'x')},
      {L"[\x65e5\x672c]", F(L"[%s]", "\xe6\x97\xa5\xe6\x9c\xac")},  // UTF-8 to wide
      {L"[   ab]", F(L"[%5s]", L"ab")},
      {L"[ab   ]", F(L"[%-5s]", L"ab")},
      {L"[abc]", F(L"[%.3s]", L"abcdef")},
      {L"[42]", F(L"[%d]", 42)},
      {L"[-7]", F(L"[%i]", -7)},
      {L"[  -7]", F(L"[%4d]", -7)},
      {L"[-7  ]", F(L"[%-4d]", -7)},
      {L"[0042]", F(L"[%04d]", 42)},
      {L"[+42]", F(L"[%+d]", 42)},
      {L"[4294967295]", F(L"[%u]", -1)},
      {L"[ffffffff]", F(L"[%x]", -1)},
      {L"[FF]", F(L"[%X]", 255)},
      {L"[0xff]", F(L"[%#x]", 255)},
      {L"[-1]", F(L"[%ld]", -1L)},
      {L"[9007199254740993]", F(L"[%lld]", 9007199254740993LL)},
      {L"[9007199254740993]", F(L"[%I64d]", int64_t{9007199254740993LL})},
      {L"[18446744073709551615]", F(L"[%llu]", UINT64_MAX)},
      {L"[3.141593]", F(L"[%f]", 3.14159265)},
      {L"[3.14]", F(L"[%.2f]", 3.14159265)},
      {L"[  3.14]", F(L"[%6.2f]", 3.14159265)},
      {L"[1.500000e+07]", F(L"[%e]", 1.5e7)},
      {L"[1.5E-07]", F(L"[%.1E]", 1.5e-7)},
      {L"[0.0001]", F(L"[%g]", 0.0001)},
      {L"[1e+20]", F(L"[%g]", 1e20)},
      {L"[100%]", F(L"[%d%%]", 100)},
      {L"[%]", F(L"[%%]")},
      {L"[   12]", F(L"[%*d]", 5, 12)},
      {L"[12.35]", F(L"[%.*f]", 2, 12.345)},
      {L"[4464]", F(L"[%hd]", 70000)},  // h and hh narrow the argument
      {L"[-1]", F(L"[%hd]", 65535)},
      {L"[4464]", F(L"[%hu]", 70000)},
      {L"[ffff]", F(L"[%hx]", -1)},
      {L"[112]", F(L"[%hhd]", 70000)},
      {L"[-1]", F(L"[%hhi]", 255)},
      {L"[255]", F(L"[%hhu]", -1)},
      {L"[inf]", F(L"[%f]", std::numeric_limits<double>::infinity())},  // infinities and NaNs spelled as on Windows
      {L"[-inf]", F(L"[%e]", -std::numeric_limits<double>::infinity())},
      {L"[INF]", F(L"[%G]", std::numeric_limits<double>::infinity())},
      {L"[+inf]", F(L"[%+f]", std::numeric_limits<double>::infinity())},
      {L"[  inf]", F(L"[%05f]", std::numeric_limits<double>::infinity())},
      {L"[nan]", F(L"[%f]", std::numeric_limits<double>::quiet_NaN())},
      {L"[-nan(ind)]", F(L"[%f]", -std::numeric_limits<double>::quiet_NaN())},
      {L"[-NAN(IND)]", F(L"[%E]", -std::numeric_limits<double>::quiet_NaN())},
      {L"[nan(snan)]", F(L"[%g]", std::numeric_limits<double>::signaling_NaN())},
      {L"[nan      ]", F(L"[%-9.2f]", std::numeric_limits<double>::quiet_NaN())},
      {L"[2.5]", F(L"[%s]", 2.5)},  // a number given to %s is written as a number
      {L"[7]", F(L"[%s]", 7)},
  };
  for (const auto& c : cases) EXPECT_EQ(CString(c.expected), c.actual) << c.expected;
}

TEST(Format, NarrowConversions) {
  EXPECT_EQ(CStringA("[ab|cd|3|1.50]"), FA("[%s|%S|%d|%.2f]", "ab", L"cd", 3, 1.5));
  EXPECT_EQ(CStringA("[\xe6\x97\xa5]"), FA("[%s]", L"\x65e5"));  // wide to UTF-8
  // A single wide character can need several bytes: this one becomes three.
  EXPECT_EQ(CStringA("[\xe6\x97\xa5]"), FA("[%c]", L'\x65e5'));
}

TEST(Format, MissingArgumentsAreNotRead) {
  // A format from a data file may hold more conversions than the caller passes.
  EXPECT_EQ(CString(L"a=1 b=%s c=%d"), F(L"a=%d b=%s c=%d", 1));
  EXPECT_EQ(CString(L"%s"), F(L"%s"));
  EXPECT_EQ(CString(L"tail %"), F(L"tail %"));
  // The text ends inside the conversion, after width and precision but before a letter, and comes
  // out unchanged.
  EXPECT_EQ(CString(L"[%5.2"), F(L"[%5.2"));
  EXPECT_EQ(CString(L"x%yz"), F(L"x%yz", 1));  // unknown conversion stays as it is
}

TEST(Format, NeverWritesThroughPercentN) {
  int target = 5;
  // The standard %n would store 1 in target, the count of characters written before it. Here the
  // conversion yields no text and target keeps its 5.
  EXPECT_EQ(CString(L"ab"), F(L"a%nb", &target));
  EXPECT_EQ(5, target);
}

TEST(Format, NullTextsAndPointers) {
  const wchar_t* none = nullptr;
  EXPECT_EQ(CString(L"(null)"), F(L"%s", none));
  EXPECT_EQ(CString(L"00000000000000FF"), F(L"%p", reinterpret_cast<const void*>(uintptr_t{255})));
}

TEST(Format, NumbersIgnoreTheProcessLocale) {
  // setlocale returns null and changes nothing when the locale is not installed, so a second
  // spelling is tried. Its decimal comma would turn 1.50 into 1,50.
  const char* german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  if (!german) german = std::setlocale(LC_NUMERIC, "de_DE");
  KESTREL_REQUIRE(german != nullptr, "the de_DE.UTF-8 locale (scripts/setup generates it)");
  EXPECT_EQ(CString(L"1.50"), F(L"%.2f", 1.5));
  EXPECT_EQ(CString(L"2.5e+10"), F(L"%g", 2.5e10));
  EXPECT_EQ(CStringA("1.25"), FA("%.2f", 1.25));
  // The locale belongs to the whole process, so later tests would inherit it. A failed EXPECT
  // above does not leave the test, so this line still runs.
  std::setlocale(LC_NUMERIC, "C");
}

TEST(Format, AppendFormatAppends) {
  CString s = L"x=";
  s.AppendFormat(L"%d", 3);
  s.AppendFormat(L", y=%s", L"four");
  EXPECT_EQ(CString(L"x=3, y=four"), s);
}

TEST(Format, RuntimeArgumentList) {
  const PLATFORM::FormatArg args[] = {PLATFORM::MakeFormatArg(L"dist"), PLATFORM::MakeFormatArg(2.5)};
  CString s;
  // Two arguments meet three conversions: the last %s stays as text.
  s.FormatV(L"%s=%.1f %s", args);
  EXPECT_EQ(CString(L"dist=2.5 %s"), s);
}

}  // namespace
