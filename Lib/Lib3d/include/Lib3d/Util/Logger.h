// Forwarding of log messages to an optional receiver: the receiver interface and the mixin that holds one.
#pragma once

#include <vector>

#include "LibPlatform/CString.h"

namespace UTIL {

// Receivers: the exports, the visual-data step and the self-tests. LoggerUtil adds no locking: callers log
// from the thread that owns the receiver (the mesher collects its lines per pass and logs them afterwards).
class LoggerIF {
 public:
  virtual ~LoggerIF() = default;
  // A hook that no receiver gives an effect; kept so that every receiver has the same operations.
  virtual void LoggerIF_Hook() {}
  // One message.
  virtual void LoggerIF_Log(const CString& message) = 0;
};

// Mixin of the classes that log: every call does nothing while the receiver is null.
class LoggerUtil {
 public:
  explicit LoggerUtil(LoggerIF* logger = nullptr) : m_pLogger(logger) {}
  LoggerUtil(const LoggerUtil&) = default;
  LoggerUtil& operator=(const LoggerUtil&) = default;

  // Forwards to the receiver's hook.
  virtual void Hook();
  // Logs each line in order through Log.
  virtual void LogList(std::vector<CString> lines);
  // Hands one line to the receiver.
  virtual void Log(const CString& line);
  virtual ~LoggerUtil() = default;

  LoggerIF* m_pLogger;  // not owned; may be null
};

}  // namespace UTIL
