// Small text functions: number test and leading numbers, padding and splitting (regular expressions: Regex.h).
#pragma once

#include <optional>
#include <vector>

#include "LibPlatform/CString.h"

namespace UTIL {

// True when every character is one of "-0123456789. Ee" or a tab; the order is not looked at, so "1-2"
// and "e" are numeric and "+1" is not. An empty text is numeric.
bool IsNumeric(const CString& text);

// The leading number of a text as the C run-time's text-to-number functions read it: leading blanks are
// skipped, then an optional sign and the digits; reading stops at the first other character. A text without
// a number gives 0; a number beyond the range of int gives INT_MIN or INT_MAX.
int ReadLeadingInt(const CString& text);
// Leading blanks are skipped and the longest prefix that forms a decimal floating-point number is read, in the
// C locale whatever the process locale is; a text without a number gives 0.0. A number beyond the range of
// double gives -HUGE_VAL or HUGE_VAL; one too small to be told from 0 gives 0.
double ReadLeadingDouble(const CString& text);

// As above, but nothing when the leading number lies beyond the range of the type ("1e400", "99999999999") or,
// for double, is no finite number ("inf", "nan"): for readers that must refuse such a number instead of taking
// the nearest value.
std::optional<int> ReadLeadingIntInRange(const CString& text);
std::optional<double> ReadLeadingDoubleInRange(const CString& text);

// The text padded with blanks on the right to the width; a longer text comes back whole.
CString FormatFixedWidth(const CString& text, int width);

// The pieces between the occurrences of the delimiter (case-sensitive, from the left, without overlap),
// empty pieces included: "1,,2" gives "1", "" and "2"; an empty text gives one empty piece. An empty
// delimiter gives the whole text as the one piece.
std::vector<CString> SplitText(const CString& text, const CString& delimiter);

}  // namespace UTIL
