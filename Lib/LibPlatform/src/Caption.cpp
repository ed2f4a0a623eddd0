// One-line captions: the cut after the most characters a line shows, or inside a run of combining marks.
#include "LibPlatform/Caption.h"

#include <glib.h>

namespace PLATFORM {

namespace {

bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Where the caption's own part of the text ends: text.size() when the text is its own caption, else the number of
// units kept before the ellipsis.
std::size_t CaptionEnd(std::wstring_view text) {
  const std::size_t limit = text.size() <= kMaxCaptionLength ? text.size() : kMaxCaptionLength - 1;
  std::size_t marks = 0;  // the marks just before position i
  for (std::size_t i = 0; i < limit; ++i) {
    const auto c = static_cast<char32_t>(text[i]);
    // Nothing below the combining diacriticals (U+0300) is a mark: plain text is passed at a compare a character.
    if (c < 0x300 || !IsCombiningMark(c)) {
      marks = 0;
      continue;
    }
    if (++marks > kMaxCaptionMarks) return i;
  }
  if (limit == text.size()) return limit;
  // A surrogate pair that came in as two units is not split at the cut.
  if (limit > 0 && IsHighSurrogate(text[limit - 1]) && IsLowSurrogate(text[limit])) return limit - 1;
  return limit;
}

}  // namespace

bool IsCombiningMark(char32_t c) {
  if (c == 0x200C || c == 0x200D) return true;                     // zero-width non-joiner and joiner
  if (c >= 0x1F3FB && c <= 0x1F3FF) return true;                   // emoji skin-tone modifiers
  if (c >= 0xE0020 && c <= 0xE007F) return true;                   // tag characters
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;  // no character: shown as a replacement
  return g_unichar_ismark(static_cast<gunichar>(c)) != FALSE;
}

bool IsItsOwnCaption(std::wstring_view text) { return CaptionEnd(text) == text.size(); }

std::wstring CaptionText(std::wstring_view text) {
  const std::size_t end = CaptionEnd(text);
  if (end == text.size()) return std::wstring(text);
  std::wstring caption;
  caption.reserve(end + 1);
  caption.append(text.substr(0, end)).push_back(L'\u2026');
  return caption;
}

}  // namespace PLATFORM
