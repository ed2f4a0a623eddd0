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

// A run of combining marks longer than a caption shows on one character is cut after its last shown mark: the
// toolkit lays out a character with its marks as one cluster, in time that grows with the square of their number.
// Marks count as characters toward the caption's length, and shorter runs (accents, a few stacked marks) stay.
TEST(CaptionText, LongRunsOfCombiningMarksAreCutAndCountTowardTheLength) {
  constexpr std::size_t kMax = PLATFORM::kMaxCaptionLength;
  constexpr std::size_t kMarks = PLATFORM::kMaxCaptionMarks;
  const std::wstring acute(kMarks, L'\u0301');
  const std::wstring acutes = acute + L'\u0301';  // one more than a caption shows
  const struct {
    const char* what;
    std::wstring text;
    std::wstring caption;
  } cases[] = {
      {"accents of a real name", L"Ge\u0301rard Ho\u0308lle\u0301", L"Ge\u0301rard Ho\u0308lle\u0301"},
      {"as many marks as a caption shows", L"a" + acute + L"b", L"a" + acute + L"b"},
      {"one mark more", L"a" + acutes + L"b", L"a" + acute + L"\u2026"},
      {"80,000 marks on one character", L"a" + std::wstring(80000, L'\u0301'), L"a" + acute + L"\u2026"},
      {"a run without a character before it", std::wstring(80000, L'\u20DD'),
       std::wstring(kMarks, L'\u20DD') + L"\u2026"},
      {"marks of several kinds in one run (Mn, Mc, Me, joiners, emoji modifiers, tags)",
       L"x" + std::wstring(10, L'\u0903') + std::wstring(10, L'\u20DD') + std::wstring(5, L'\u200D') +
           std::wstring(3, L'\U0001F3FB') + std::wstring(3, L'\U000E0041') + L"y",
       L"x" + std::wstring(10, L'\u0903') + std::wstring(10, L'\u20DD') + std::wstring(5, L'\u200D') +
           std::wstring(3, L'\U0001F3FB') + std::wstring(2, L'\U000E0041') + L"\u2026"},
      {"many short runs", std::wstring(L"a\u0301\u0302"), L"a\u0301\u0302"},
      {"short runs past the caption's length",
       [] {
         std::wstring text;
         while (text.size() < 3000) text += L"a\u0301\u0302";
         return text;
       }(),
       [] {
         std::wstring text;
         while (text.size() < 3000) text += L"a\u0301\u0302";
         return text.substr(0, kMax - 1) + L"\u2026";
       }()},
      {"a long run past the caption's length is cut at the length", std::wstring(kMax - 5, L'n') + L"a" + acutes,
       std::wstring(kMax - 5, L'n') + L"a" + std::wstring(3, L'\u0301') + L"\u2026"},
      {"letters, digits and symbols above U+0300 are no marks", std::wstring(2000, L'\u05D0'),
       std::wstring(kMax - 1, L'\u05D0') + L"\u2026"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::wstring caption = PLATFORM::CaptionText(c.text);
    EXPECT_EQ(caption, c.caption);
    EXPECT_LE(caption.size(), kMax);
    EXPECT_EQ(PLATFORM::IsItsOwnCaption(c.text), caption == c.text);
    EXPECT_TRUE(PLATFORM::IsItsOwnCaption(caption));
  }
}

}  // namespace
