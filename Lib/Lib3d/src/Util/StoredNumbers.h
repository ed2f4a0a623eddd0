// Numbers as the settings store writes and reads them: the geometry's number text (fixed notation in the C
// locale), and strict parsing.
#pragma once

#include <span>
#include <vector>

#include "LibPlatform/CString.h"

namespace UTIL::STOREDNUMBERS {

// The number in fixed notation with the given count of decimals, as printf's %.*f writes it in the C locale.
CString FormatFixed(double value, unsigned decimals);
// The numbers, each in fixed notation, joined by "," without blanks.
CString FormatFixedList(std::span<const double> values, unsigned decimals);

// Why a stored text could not be read as numbers.
enum class ParseError { None, NotANumber, OutOfRange, WrongCount };
const wchar_t* DescribeParseError(ParseError error);

// A text that is one finite number and nothing else (blanks around it allowed).
ParseError ParseReal(const CString& text, double& value);
// A comma-separated list of exactly `count` finite numbers (blanks around each allowed).
ParseError ParseRealList(const CString& text, size_t count, std::vector<double>& values);

}  // namespace UTIL::STOREDNUMBERS
