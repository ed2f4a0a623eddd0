// Wide text as every consumer of Unicode takes it: the rule that the conversions of TextConv.h and the toolkit's
// texts (MFC::ToWx) share.
#pragma once

#include <string>
#include <string_view>

namespace PLATFORM {

// A high surrogate followed by a low one (UTF-16 code units held in wide text) becomes the one code point they
// encode; any other surrogate, and any value beyond U+10FFFF (negative ones included), becomes U+FFFD.
// IsValidUnicode: whether the text is unchanged by it.
bool IsValidUnicode(std::wstring_view text);
std::wstring ValidUnicode(std::wstring_view text);

}  // namespace PLATFORM
