// The text of a grid or automation value.
#pragma once

#include "LibPlatform/CString.h"
#include "LibPlatform/Variant.h"

namespace LIBIFC {

// The value changed to text by VariantChangeType (numbers in the C locale, booleans as -1 and 0); a null text
// gives the empty text. A value that cannot become text throws PLATFORM::ComError with the HRESULT.
CString ConvVariantAsStr(const VARIANT& value);

}  // namespace LIBIFC
