// Reading the leading number of a definition text, as the C run-time's text-to-number functions do.
#pragma once

#include "LibPlatform/CString.h"

namespace GLOBAL {

// Leading blanks are skipped, then an optional sign and the digits; reading stops at the first other
// character. A text without a number gives 0; a number beyond the range of int gives INT_MIN or INT_MAX.
int ReadLeadingInt(const CString& text);
// Leading blanks are skipped and the longest prefix that forms a decimal floating-point number is read,
// in the C locale; a text without a number gives 0.0.
double ReadLeadingDouble(const CString& text);

}  // namespace GLOBAL
