// One-line captions of texts of any length.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace PLATFORM {

// The most characters a one-line caption (a tree item's text, a status line, a line of the command pane) shows: a
// longer text (a client may name an element with megabytes) is cut there and ends with an ellipsis, so that the
// toolkit never lays out more than a line can show.
constexpr std::size_t kMaxCaptionLength = 1000;

// The most combining marks a caption shows on one character. The toolkit lays out a character with its marks as
// one cluster, in time that grows with the square of the marks' number (a name of "a" and 80,000 accents held the
// window for a minute). Thirty is as many as any text of a written language carries (Unicode's stream-safe
// limit), far more than an accent or two of a real name.
constexpr std::size_t kMaxCaptionMarks = 30;

// Whether the character joins the one before it as a combining mark (categories Mn, Mc and Me, the joiners
// U+200C and U+200D, the emoji modifiers and the tag characters): what the toolkit lays out as one cluster with
// the character before it.
bool IsCombiningMark(char32_t c);

// Whether the text is shown as it stands: at most kMaxCaptionLength characters and no run of more than
// kMaxCaptionMarks combining marks. Only the first kMaxCaptionLength + 1 characters are read.
bool IsItsOwnCaption(std::wstring_view text);

// The text as a one-line caption shows it: the text itself when it is its own caption, else the text cut with an
// ellipsis where the first of these comes: after its first kMaxCaptionLength - 1 characters (marks count as
// characters), or after the kMaxCaptionMarks-th mark of a longer run of marks. The caption is thus the beginning of
// the text and at most kMaxCaptionLength characters long. The cut never splits a character: wide text holds one a
// unit, and a surrogate pair that came in as two units stays whole or goes whole. Only the caption's part of the
// text is read.
std::wstring CaptionText(std::wstring_view text);

}  // namespace PLATFORM
