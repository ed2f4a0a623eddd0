// The text pre-scan of a STEP file's header.
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "Lib3d/Util/FileHelper.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/Files.h"
#include "LibPlatform/PlatformError.h"
#include "LibStepcode/Header.h"

namespace STPIF {

HeaderInfo::HeaderInfo(const CString& fileName) : m_fileName(fileName) {
  UTIL::FileHelper::CheckFileExist(fileName);
  // A folder, a pipe or a device is refused with what it is, and a pipe is never waited on.
  int fd = -1;
  try {
    fd = PLATFORM::OpenRegularFileToRead(fileName);
  } catch (const PLATFORM::PlatformError& e) {
    throw CString(e.Message());
  }
  std::unique_ptr<FILE, int (*)(FILE*)> file(::fdopen(fd, "rb"), &std::fclose);
  if (!file) {
    ::close(fd);
    CString text;
    text.Format(L"The file '%s' cannot be opened.", fileName);
    throw text;
  }
  // The lines are joined without their line ends. Reading stops after the first line and 500 more, or once
  // kMaxBytes have been read, whichever comes first: a file without line breaks is not read whole.
  std::string text;
  int lines = 0;
  std::size_t read = 0;
  for (int c; lines < kMaxLines && read < kMaxBytes && (c = std::fgetc(file.get())) != EOF; ++read) {
    if (c == '\n') {
      ++lines;
    } else if (c != '\r') {
      text.push_back(static_cast<char>(c));
    }
  }
  m_text = CString(text);
}

CString HeaderInfo::GetValue(const CString& key) const {
  if (m_text.Find(L"ISO-10303-21;") < 0) throw CString(L"ISO - 10303 - 21 not found in the file.");
  const int at = m_text.Find(key);
  if (at < 0) {
    CString text;
    text.Format(L"Section name[%s] doesn't exist.", key);
    throw text;
  }
  const int open = m_text.Find(L'(', at);
  const int close = open < 0 ? -1 : m_text.Find(L");", open + 1);
  if (open < 0 || close < 0) {
    CString text;
    text.Format(L"Error found. section name [%s]", key);
    throw text;
  }
  return m_text.Mid(open + 1, close - open - 1);
}

}  // namespace STPIF
