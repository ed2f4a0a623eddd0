// One-line captions of texts of any length: cut with an ellipsis past the most a caption shows, never inside a
// character.
#include <gtest/gtest.h>

#include <string>

#include "LibPlatform/Caption.h"

namespace {

TEST(CaptionText, LongTextsAreCutWithAnEllipsisAndNeverInsideACharacter) {
  constexpr std::size_t kMax = PLATFORM::kMaxCaptionLength;
  const std::wstring fits(kMax, L'f');
  const std::wstring cut = std::wstring(kMax - 1, L'n') + L"\u2026";
  // A surrogate pair held as two units where the cut falls between them, and a lone high surrogate there.
  const std::wstring pairAtTheCut = std::wstring(kMax - 2, L'p') + L"\xD83D\xDE00" + L"tail";
  const std::wstring loneAtTheCut = std::wstring(kMax - 2, L'p') + L"\xD83Dxtail";
  const struct {
    const char* what;
    std::wstring text;
    std::wstring caption;
  } cases[] = {
      {"empty", L"", L""},
      {"short", L"IfcWall (#1) Wall", L"IfcWall (#1) Wall"},
      {"as long as a caption", fits, fits},
      {"one character longer", std::wstring(kMax + 1, L'n'), cut},
      {"megabytes long", std::wstring(3000000, L'n'), cut},
      {"characters above the basic plane", std::wstring(kMax + 1, L'\U0001F600'),
       std::wstring(kMax - 1, L'\U0001F600') + L"\u2026"},
      {"a pair as two units at the cut", pairAtTheCut, std::wstring(kMax - 2, L'p') + L"\u2026"},
      {"a lone surrogate at the cut", loneAtTheCut, std::wstring(kMax - 2, L'p') + L"\xD83D\u2026"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::wstring caption = PLATFORM::CaptionText(c.text);
    EXPECT_LE(caption.size(), kMax);
    EXPECT_EQ(caption, c.caption);
  }
}

}  // namespace
