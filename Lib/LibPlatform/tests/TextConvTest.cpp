// Conversions between UTF-8, UTF-16 and wide text.
#include <gtest/gtest.h>

#include "LibPlatform/TextConv.h"
#include "LibPlatform/ValidUnicode.h"

namespace {

TEST(TextConv, SurrogatePairsRoundTrip) {
  const std::wstring wide = L"a\x00e9\x65e5\x1F600";  // Latin, CJK and an emoji outside the basic plane
  const std::u16string utf16 = PLATFORM::WideToUtf16(wide);
  ASSERT_EQ(5u, utf16.size());
  EXPECT_EQ(0xD83D, utf16[3]);
  EXPECT_EQ(0xDE00, utf16[4]);
  EXPECT_EQ(wide, PLATFORM::Utf16ToWide(utf16));
  EXPECT_EQ(wide, PLATFORM::Utf8ToWide(PLATFORM::WideToUtf8(wide)));
  EXPECT_EQ("\xf0\x9f\x98\x80", PLATFORM::WideToUtf8(L"\x1F600"));
}

TEST(TextConv, MalformedInputBecomesReplacementCharacters) {
  struct Case {
    std::string bytes;
    std::wstring wide;
  };
  const Case cases[] = {
      {"a\xff"
       "b",
       L"a\xFFFD"
       L"b"},
      {"\xc3", L"\xFFFD"},                      // cut-off sequence
      {"\xc0\xaf", L"\xFFFD\xFFFD"},            // overlong
      {"\xed\xa0\x80", L"\xFFFD\xFFFD\xFFFD"},  // encoded surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(c.wide, PLATFORM::Utf8ToWide(c.bytes)) << c.bytes;
  EXPECT_EQ(
      L"\xFFFD"
      L"x",
      PLATFORM::Utf16ToWide(u"\xD800x"));  // lone high surrogate
  EXPECT_EQ(L"\xFFFD", PLATFORM::Utf16ToWide(u"\xDC00"));
}

// The conversion into a buffer of the caller's gives the characters of the one into a string, counted first.
TEST(TextConv, Utf8IntoABufferGivesWhatTheStringGets) {
  const std::string texts[] = {"",
                               "plain",
                               "caf\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x98\x80",
                               "a\xff"
                               "b",
                               "\xc3",
                               "\xc0\xaf",
                               "\xed\xa0\x80",
                               "\xf0\x9f\x98",
                               std::string(3, '\0') + "x"};
  for (const std::string& text : texts) {
    const std::wstring whole = PLATFORM::Utf8ToWide(text);
    ASSERT_EQ(whole.size(), PLATFORM::Utf8ToWideLength(text)) << text;
    std::wstring buffer(whole.size() + 1, L'#');
    EXPECT_EQ(PLATFORM::Utf8ToWide(text, buffer.data()), buffer.data() + whole.size()) << text;
    EXPECT_EQ(buffer, whole + L"#") << text;
  }
}

// Wide text that no encoder takes as it is (a lone surrogate, a value beyond U+10FFFF or below 0) becomes U+FFFD
// in every conversion, and a surrogate pair held in wide text becomes its one code point: the toolkit, file names
// and the bus all get the same characters.
TEST(TextConv, WideTextBeyondUnicodeBecomesReplacementCharacters) {
  struct Case {
    const char* name;
    std::wstring wide;
    std::wstring valid;
  };
  const Case cases[] = {
      {"plain", L"Wand \x00e4\x1F600", L"Wand \x00e4\x1F600"},
      {"lone high surrogate", std::wstring{L'a', wchar_t(0xD800), L'b'},
       L"a\xFFFD"
       L"b"},
      {"lone low surrogate", std::wstring{wchar_t(0xDC00)}, L"\xFFFD"},
      {"high surrogate at the end", std::wstring{L'a', wchar_t(0xDBFF)}, L"a\xFFFD"},
      {"pair in wide text", std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)}, L"\x1F600"},
      {"beyond U+10FFFF", std::wstring{wchar_t(0x110000)}, L"\xFFFD"},
      {"negative", std::wstring{wchar_t(-3), L'x'},
       L"\xFFFD"
       L"x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.valid, PLATFORM::ValidUnicode(c.wide));
    EXPECT_EQ(c.wide == c.valid, PLATFORM::IsValidUnicode(c.wide));
    EXPECT_EQ(PLATFORM::WideToUtf8(c.valid), PLATFORM::WideToUtf8(c.wide));
    EXPECT_EQ(PLATFORM::WideToUtf16(c.valid), PLATFORM::WideToUtf16(c.wide));
    EXPECT_EQ(c.valid, PLATFORM::Utf8ToWide(PLATFORM::WideToUtf8(c.wide)));
  }
}

}  // namespace
