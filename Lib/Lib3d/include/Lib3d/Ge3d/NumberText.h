// The text forms of rows of numbers: the format that writes them comma-separated and the tokenizer that
// reads them back, both in the C locale whatever the process locale is.
#pragma once

#include <vector>

#include "LibPlatform/CString.h"

// Results of reading a point or a matrix from text.
enum PointParseResult : int { POINT_PARSE_OK = 0, POINT_PARSE_ERR_COUNT = 1 };

namespace GE3D {

// componentCnt items "%.<decimals>f" joined by ","; asserts "componentCnt > 0".
CString getStrFormatT(unsigned componentCnt, int decimals);

// The numbers of a comma-separated text: one value per piece (commas plus one), each piece trimmed and
// read as its leading number, 0.0 where it has none. Never fails.
std::vector<double> ParseDoubles(const CString& text);

// count numbers written with the format of getStrFormatT(count, decimals), for example 1.00,2.00.
CString NumbersToStr(const double* values, unsigned count, int decimals);

}  // namespace GE3D
