// One-line captions of texts of any length.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace PLATFORM {

// The most characters a one-line caption (a tree item's text) shows: a longer text (a client may name an element
// with megabytes) is cut there and ends with an ellipsis, so that the toolkit never lays out more than a line can
// show.
constexpr std::size_t kMaxCaptionLength = 1000;

// The text as a one-line caption shows it: the text itself when it has at most kMaxCaptionLength characters, else
// its first kMaxCaptionLength - 1 characters and an ellipsis. The cut never splits a character: wide text holds
// one a unit, and a surrogate pair that came in as two units stays whole or goes whole. Only the caption's part
// of the text is read.
inline std::wstring CaptionText(std::wstring_view text) {
  if (text.size() <= kMaxCaptionLength) return std::wstring(text);
  std::size_t kept = kMaxCaptionLength - 1;
  const auto isHigh = [](wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; };
  const auto isLow = [](wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; };
  if (isHigh(text[kept - 1]) && isLow(text[kept])) --kept;
  std::wstring caption;
  caption.reserve(kept + 1);
  caption.append(text.substr(0, kept)).push_back(L'\u2026');
  return caption;
}

}  // namespace PLATFORM
