// Simple questions and notices to the user, in message boxes of the prompt service.
#pragma once

#include "LibPlatform/CString.h"

namespace UTIL {

// An information box with the text and an empty caption.
void Information(const CString& text);

// A Yes/No/Cancel box with the text and an empty caption: 0 for Yes, 1 for No, 2 for Cancel. Any other
// answer fails the assertion "FALSE".
int YesNoCancel(const CString& text);

}  // namespace UTIL
