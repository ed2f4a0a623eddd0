// Writing a table of texts as a comma- or tab-separated file.
#pragma once

#include <vector>

#include "LibPlatform/CString.h"

namespace UTIL {

// separator: 0 comma, 1 tab, other values none. quote: 0 single quotes, 1 double quotes, other values bare.
// Cells are written byte for byte (UTF-8 by convention), one row per line, each line ended by CRLF.
// A quote character inside a quoted cell is doubled; a bare cell that holds the separator, a double quote or a
// line break is written between double quotes (RFC 4180). The file is replaced in one step; a failure throws
// GE3D::Exception and leaves an existing file as it was.
void WriteTableFile(const CString& path, const std::vector<std::vector<CStringA>>& rows, int separator, int quote);

}  // namespace UTIL
