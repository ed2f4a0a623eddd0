// Names of the severities, for messages.
#include "LibSdai/ErrorDescriptor.h"

// Gives the name of the held severity as a string literal, which the caller must not free; a value
// without a case of its own is reported as SEVERITY_MAX.
const char* ErrorDescriptor::severityString() const {
  switch (m_severity) {
    case SEVERITY_NULL:
      return "SEVERITY_NULL";
    case SEVERITY_USERMSG:
      return "SEVERITY_USERMSG";
    case SEVERITY_INCOMPLETE:
      return "SEVERITY_INCOMPLETE";
    case SEVERITY_WARNING:
      return "SEVERITY_WARNING";
    case SEVERITY_INPUT_ERROR:
      return "SEVERITY_INPUT_ERROR";
    case SEVERITY_BUG:
      return "SEVERITY_BUG";
    case SEVERITY_EXIT:
      return "SEVERITY_EXIT";
    case SEVERITY_DUMP:
      return "SEVERITY_DUMP";
    default:
      return "SEVERITY_MAX";
  }
}
