// The error this layer throws when the operating system refuses a request.
#pragma once

#include <stdexcept>
#include <string>

#include "LibPlatform/CString.h"

namespace PLATFORM {

class PlatformError : public std::runtime_error {
 public:
  explicit PlatformError(const CString& message) : std::runtime_error(PLATFORM::WideToUtf8(message.View())), m_message(message) {}
  const CString& Message() const { return m_message; }

 private:
  CString m_message;
};

// "<what> [<path>]: <strerror(err)>"
CString DescribeSystemError(const CString& what, const CString& path, int err);

}  // namespace PLATFORM
