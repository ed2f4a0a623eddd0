// What the LibStepcode tests share: the parts of an assertion failure, and the shared data folder.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "Lib3d/Base/Assert.h"
#include "LibPlatform/Environment.h"
#include "LibUnitTest/Prerequisite.h"

// Readable failure messages for the system's text type.
inline void PrintTo(const CString& text, std::ostream* os) { *os << '"' << PLATFORM::WideToUtf8(text.View()) << '"'; }

// The system's text as UTF-8, for comparisons with narrow literals.
inline std::string Text(const CString& text) { return PLATFORM::WideToUtf8(text.View()); }

namespace STPIFTEST {

// The parts of an assertion text written with DEVTEST on.
struct AssertFailure {
  bool thrown = false;
  std::wstring expression;
  std::wstring message;
  std::wstring function;
  std::wstring file;
};

inline std::wstring Field(const std::wstring& text, const std::wstring& label) {
  const std::size_t from = text.find(label + L"=[");
  if (from == std::wstring::npos) return L"<missing>";
  const std::size_t start = from + label.size() + 2;
  const std::size_t end = text.find(L"]\r\n", start);
  return text.substr(start, end == std::wstring::npos ? text.size() - 1 - start : end - start);
}

// Runs the call with DEVTEST on and takes its assertion failure apart; any other exception escapes.
template <class Call>
AssertFailure CaptureAssert(Call&& call) {
  const std::optional<CString> old = PLATFORM::GetEnv(L"DEVTEST");
  PLATFORM::SetEnv(L"DEVTEST", L"1");
  AssertFailure failure;
  try {
    call();
  } catch (const EXCEPTION::ExceptionAssert& e) {
    const std::wstring text = e.m_msg.Str();
    failure.thrown = true;
    failure.expression = Field(text, L"Expression");
    failure.message = Field(text, L"Message");
    failure.function = Field(text, L"__func__");
    failure.file = std::filesystem::path(Field(text, L"__FILE__")).filename().wstring();
  }
  if (old) {
    PLATFORM::SetEnv(L"DEVTEST", *old);
  } else {
    PLATFORM::UnsetEnv(L"DEVTEST");
  }
  return failure;
}

inline std::filesystem::path SharedData() { return LIBUNITTEST::SharedDataFolder(KESTREL_SHARED_DATA_DIR); }

}  // namespace STPIFTEST
