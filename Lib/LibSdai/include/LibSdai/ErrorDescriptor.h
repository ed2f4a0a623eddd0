// Severity scale of the STEP data-access library and the error record that collects a user message and detail.
#pragma once

#include <string>
#include <string_view>

// Lower values are worse; SEVERITY_NULL means no error at all.
enum Severity {
  SEVERITY_MAX = -5,
  SEVERITY_DUMP = -4,
  SEVERITY_EXIT = -3,
  SEVERITY_BUG = -2,
  SEVERITY_INPUT_ERROR = -1,
  SEVERITY_WARNING = 0,
  SEVERITY_INCOMPLETE = 1,
  SEVERITY_USERMSG = 2,
  SEVERITY_NULL = 3
};

enum DebugLevel { DEBUG_OFF = 0, DEBUG_USR = 1, DEBUG_ALL = 2 };

class ErrorDescriptor {
 public:
  explicit ErrorDescriptor(Severity s = SEVERITY_NULL, DebugLevel d = DEBUG_OFF) : m_severity(s), m_debugLevel(d) {}

  Severity severity() const { return m_severity; }
  void severity(Severity s) { m_severity = s; }
  // Keeps the worse of the current and the given severity and returns it.
  Severity GreaterSeverity(Severity s) {
    if (s < m_severity) m_severity = s;
    return m_severity;
  }
  const char* severityString() const;

  DebugLevel debug_level() const { return m_debugLevel; }
  void debug_level(DebugLevel d) { m_debugLevel = d; }

  const std::string& UserMsg() const { return m_userMsg; }
  void UserMsg(std::string_view msg) { m_userMsg.assign(msg); }
  void AppendToUserMsg(std::string_view msg) { m_userMsg.append(msg); }
  void AppendToUserMsg(char c) { m_userMsg.push_back(c); }
  void PrependToUserMsg(std::string_view msg) { m_userMsg.insert(0, msg); }

  const std::string& DetailMsg() const { return m_detailMsg; }
  void DetailMsg(std::string_view msg) { m_detailMsg.assign(msg); }
  void AppendToDetailMsg(std::string_view msg) { m_detailMsg.append(msg); }
  void AppendToDetailMsg(char c) { m_detailMsg.push_back(c); }
  void PrependToDetailMsg(std::string_view msg) { m_detailMsg.insert(0, msg); }

  // Back to no error: severity SEVERITY_NULL and both messages empty.
  void ClearErrorMsg() {
    m_severity = SEVERITY_NULL;
    m_userMsg.clear();
    m_detailMsg.clear();
  }

 private:
  Severity m_severity;
  DebugLevel m_debugLevel;
  std::string m_userMsg;
  std::string m_detailMsg;
};
