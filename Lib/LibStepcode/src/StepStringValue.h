// The stored form of a text as narrow text, for the setters of this library.
#pragma once

#include <string>
#include <string_view>

#include "LibPlatform/CString.h"

namespace STPIF {

// "'" + LibStepcodeCommon::EncodeStepString(text) + "'", made in one buffer (a text may be many megabytes long):
// what CStringToSdaiString stores, for a setter that assigns it into its value without a second copy.
std::string StepStringValue(std::wstring_view text);

}  // namespace STPIF
