// Writing a table of texts as a comma- or tab-separated file.
#include "Lib3d/Util/TableFile.h"

#include "Lib3d/Base/Exception.h"
#include "LibPlatform/Files.h"
#include "LibPlatform/PlatformError.h"

namespace UTIL {

namespace {
// Builds the whole table in memory, with cells parted by the separator and rows ended by CR LF,
// and then writes it in one step. A quote character inside a quoted cell is doubled, so a"b
// becomes "a""b". A platform error is passed on as a GE3D::Exception.
void AppendQuoted(std::string& line, const std::string& cell, char quote) {
  line += quote;
  for (char c : cell) {
    if (c == quote) line += quote;
    line += c;
  }
  line += quote;
}
}  // namespace

void WriteTableFile(const CString& path, const std::vector<std::vector<CStringA>>& rows, int separator, int quote) {
  const char* sep = separator == 0 ? "," : (separator == 1 ? "\t" : "");
  std::string text;
  for (const auto& row : rows) {
    for (size_t i = 0; i < row.size(); ++i) {
      if (i > 0) text += sep;
      const std::string& cell = row[i].Str();
      if (quote == 0) {
        AppendQuoted(text, cell, '\'');
      } else if (quote == 1) {
        AppendQuoted(text, cell, '"');
      } else {
        // With other quote values only cells that need it are quoted; an empty separator makes
        // *sep the terminating zero, which skips the first test.
        const bool needsQuotes = (*sep && cell.find(*sep) != std::string::npos) ||
                                 cell.find_first_of("\"\r\n") != std::string::npos;
        if (needsQuotes)
          AppendQuoted(text, cell, '"');
        else
          text += cell;
      }
    }
    text += "\r\n";
  }
  try {
    PLATFORM::WriteFileAtomically(path, text);
  } catch (const PLATFORM::PlatformError& e) {
    throw GE3D::Exception(e.Message());
  }
}

}  // namespace UTIL
