// Text of REAL values as exchange files write them: locale-free, the shortest text that reads back the same
// double, always with a decimal point ("1.", "0.5", "1.5E-07").
#pragma once

#include <string>

namespace SDAI {

// Longest text WriteReal produces.
constexpr int kMaxRealText = 32;

// Whether the value can be written at all (exchange files have no NaN or infinity).
inline bool IsWritableReal(double value) { return value - value == 0.0; }

// Writes the text at out (room for kMaxRealText characters) and returns the end. A value that cannot be written
// gives "$", the unset value.
char* WriteReal(char* out, double value);

std::string RealToText(double value);
void AppendReal(std::string& out, double value);

}  // namespace SDAI
