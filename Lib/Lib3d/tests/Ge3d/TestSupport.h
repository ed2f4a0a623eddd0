// Helpers of the geometry tests: the expression of a failed assertion, and comparisons of values.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "Lib3d/Base/Exception.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Ge3d/UnitVector3d.h"
#include "LibPlatform/TextConv.h"

namespace GE3DTEST {

inline std::string Narrow(const CString& text) { return PLATFORM::WideToUtf8(text.View()); }

// The text between "Expression=[" and the following "]" of a failed assertion's message, "(none)" when
// the call returned and "(other exception)" when something else was thrown.
template <class F>
std::string AssertExpression(F&& call) {
  try {
    call();
  } catch (const EXCEPTION::ExceptionAssert& e) {
    const std::string text = Narrow(e.m_msg);
    const std::string key = "Expression=[";
    const auto begin = text.find(key);
    const auto end = text.find("]\r\nMessage=[", begin);
    if (begin == std::string::npos || end == std::string::npos) return "(malformed) " + text;
    return text.substr(begin + key.size(), end - begin - key.size());
  } catch (...) {
    return "(other exception)";
  }
  return "(none)";
}

// The dump text with every identifying number of a header ("Point3d[-123] start") replaced by N. Its replace by a
// short literal is reported falsely by GCC 12 (GCC bug 105329).
#include "LibUnitTest/Gcc12StringCopiesBegin.h"
inline std::string MaskIds(std::string text) {
  const std::string key = "] start";
  for (auto end = text.find(key); end != std::string::npos; end = text.find(key, end + 1)) {
    const auto begin = text.rfind('[', end);
    if (begin == std::string::npos) break;
    text.replace(begin + 1, end - begin - 1, "N");
    end = begin + 2;
  }
  return text;
}
#include "LibUnitTest/Gcc12StringCopiesEnd.h"

// The whole message of a failed assertion, or empty.
template <class F>
std::string AssertMessage(F&& call) {
  try {
    call();
  } catch (const EXCEPTION::ExceptionAssert& e) {
    return Narrow(e.m_msg);
  }
  return {};
}

// Sets an environment variable for the life of the object and restores the old state after.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old = old;
    ::setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (m_old)
      ::setenv(m_name.c_str(), m_old->c_str(), 1);
    else
      ::unsetenv(m_name.c_str());
  }

 private:
  std::string m_name;
  std::optional<std::string> m_old;
};

}  // namespace GE3DTEST

// Readable values in test names and failure messages.
namespace GE3D {
inline void PrintTo(const Vector3d& v, std::ostream* os) { *os << '(' << v.x << ',' << v.y << ',' << v.z << ')'; }
inline void PrintTo(const UnitVector3d& v, std::ostream* os) { PrintTo(static_cast<const Vector3d&>(v), os); }
inline void PrintTo(const Point3d& p, std::ostream* os) { *os << '(' << p.x << ',' << p.y << ',' << p.z << ')'; }
}  // namespace GE3D
