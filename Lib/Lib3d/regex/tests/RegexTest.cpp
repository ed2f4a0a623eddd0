// Regular expressions: matches with their groups, the caseless option on the unchanged pattern, a pattern that
// does not compile, and searches of a megabyte that end, with an answer or the bound's error, without a crash.
#include <gtest/gtest.h>

#include <string>

#include "Lib3d/Util/Regex.h"
#include "LibPlatform/TextConv.h"

namespace {

TEST(RegexMatchTest, GivesTheMatchAndItsGroups) {
  EXPECT_EQ(UTIL::RegexMatch(L"Wall-12", L"([A-Za-z]+)-(\\d+)"), (std::vector<CString>{L"Wall-12", L"Wall", L"12"}));
  EXPECT_EQ(UTIL::RegexMatch(L"x Wall-12 y", L"(\\w+)-(\\d+)(z)?"),
            (std::vector<CString>{L"Wall-12", L"Wall", L"12", L""}));
  EXPECT_TRUE(UTIL::RegexMatch(L"Wall", L"\\d+").empty());
  EXPECT_EQ(UTIL::RegexMatch(L"壁-12", L"(.)-(\\d+)"), (std::vector<CString>{L"壁-12", L"壁", L"12"}));
  EXPECT_EQ(UTIL::RegexMatch(L"", L"^$"), (std::vector<CString>{L""}));
  // A code unit that is no character matches nothing and fails nothing.
  const wchar_t lone[] = {L'a', static_cast<wchar_t>(0xD800), L'b', 0};
  EXPECT_EQ(UTIL::RegexMatch(lone, L"b"), (std::vector<CString>{L"b"}));
}

// The caseless option leaves the pattern as it is: \d, \w, \s and \b keep their meaning.
TEST(RegexMatchTest, CaselessKeepsTheEscapes) {
  const struct {
    const wchar_t* text;
    const wchar_t* pattern;
    bool caseless;
    bool matches;
  } cases[] = {
      {L"WIDTH", L"width", true, true},       {L"WIDTH", L"width", false, false},
      {L"Wand 12", L"\\d+", true, true},      {L"Wand", L"\\d+", true, false},
      {L"a b", L"\\s", true, true},           {L"ab", L"\\s", true, false},
      {L"x_1", L"^\\w+$", true, true},        {L"x-1", L"^\\w+$", true, false},
      {L"a wall", L"\\bWALL\\b", true, true}, {L"awall", L"\\bWALL\\b", true, false},
      {L"Äpfel", L"äPFEL", true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.matches, UTIL::Regex(c.pattern, c.caseless).Search(c.text))
        << PLATFORM::WideToUtf8(c.text) << " " << PLATFORM::WideToUtf8(c.pattern) << " " << c.caseless;
  }
}

TEST(RegexMatchTest, BadPatternThrowsItsText) {
  try {
    UTIL::RegexMatch(L"Wall", L"(ab");
    FAIL() << "no exception";
  } catch (const CString& text) {
    EXPECT_EQ(text.Find(L"[(ab]\r\n"), 0) << PLATFORM::WideToUtf8(text.View());
    EXPECT_GT(text.GetLength(), 8) << "the reason follows";
  }
}

// A megabyte of text: a search that would recurse once per character or backtrack without end ends, with an
// answer or with the bound's error.
TEST(RegexMatchTest, AMegabyteNeitherCrashesNorHangs) {
  const CString big(std::wstring(1 << 20, L'a'));
  const CString bigWithX(std::wstring(1 << 20, L'a') + L"x");
  EXPECT_FALSE(UTIL::Regex(L".*x").Search(big));
  EXPECT_TRUE(UTIL::Regex(L".*x").Search(bigWithX));
  const CString tail(std::wstring(1 << 20, L'a') + L"!");
  const struct {
    const wchar_t* pattern;
    const CString* text;
    bool matches;
  } bounded[] = {{L"(a|b)*x", &bigWithX, true}, {L"(a+)+$", &tail, false}};
  for (const auto& c : bounded) {
    try {
      EXPECT_EQ(c.matches, UTIL::Regex(c.pattern).Search(*c.text)) << PLATFORM::WideToUtf8(c.pattern);
    } catch (const UTIL::RegexLimitReached& e) {
      EXPECT_EQ(0, e.GetMessage().Find(CString(L"[") + c.pattern + L"]\r\n"))
          << PLATFORM::WideToUtf8(e.GetMessage().View());
    }
  }
}

}  // namespace
