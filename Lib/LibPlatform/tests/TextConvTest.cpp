// Conversions between UTF-8, UTF-16 and wide text.
#include <gtest/gtest.h>

#include "LibPlatform/TextConv.h"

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
      {"a\xff" "b", L"a\xFFFD" L"b"},
      {"\xc3", L"\xFFFD"},                   // cut-off sequence
      {"\xc0\xaf", L"\xFFFD\xFFFD"},          // overlong
      {"\xed\xa0\x80", L"\xFFFD\xFFFD\xFFFD"}, // encoded surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(c.wide, PLATFORM::Utf8ToWide(c.bytes)) << c.bytes;
  EXPECT_EQ(L"\xFFFD" L"x", PLATFORM::Utf16ToWide(u"\xD800x"));  // lone high surrogate
  EXPECT_EQ(L"\xFFFD", PLATFORM::Utf16ToWide(u"\xDC00"));
}

}  // namespace
