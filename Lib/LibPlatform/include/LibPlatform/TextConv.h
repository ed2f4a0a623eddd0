// Conversions between UTF-8, UTF-16 and wide (UTF-32) text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace PLATFORM {

// Malformed input never fails: a byte or code unit that does not start a valid sequence becomes U+FFFD.
std::wstring Utf8ToWide(std::string_view text);
// Utf8ToWide into a buffer of the caller's (a text of any length converted once, where it is to live): the number
// of characters it gives, and the conversion written at out, which returns the end of what it wrote.
std::size_t Utf8ToWideLength(std::string_view text);
wchar_t* Utf8ToWide(std::string_view text, wchar_t* out);
std::string WideToUtf8(std::wstring_view text);

// UTF-16 code units with surrogate pairs, as STEP \X2\ escapes and Xerces-C carry them.
std::wstring Utf16ToWide(std::u16string_view text);
std::u16string WideToUtf16(std::wstring_view text);

// Appends one code point as UTF-8 (an invalid code point is written as U+FFFD).
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace PLATFORM
