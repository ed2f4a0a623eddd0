// The mixin that forwards log messages to an optional receiver.
#include "Lib3d/Util/Logger.h"

namespace UTIL {

void LoggerUtil::Hook() {
  if (m_pLogger) m_pLogger->LoggerIF_Hook();
}

void LoggerUtil::LogList(std::vector<CString> lines) {
  for (const CString& line : lines) Log(line);
}

void LoggerUtil::Log(const CString& line) {
  if (m_pLogger) m_pLogger->LoggerIF_Log(line);
}

}  // namespace UTIL
