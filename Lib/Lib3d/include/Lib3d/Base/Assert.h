// The assertion routine through which every failed check of the system is reported.
#pragma once

#include "Lib3d/Base/Exception.h"
#include "LibPlatform/WinTypes.h"

// Throws EXCEPTION::ExceptionAssert when condition is false; returns at once otherwise.
void AssertOrThrow(bool condition, CString expression, CString message, CString function, CString file, int line,
                   CString date, CString time);

// "Assertion Error:", the expression and message lines, and with DEVTEST on the five location lines,
// separated by "\r\n".
CString FormatAssertMessage(CString expression, CString message, CString function, CString file, int line, CString date,
                            CString time);

// True when the environment variable DEVTEST holds a non-zero number; read afresh on every call.
bool IsDevTest();

// Checks a condition; the expression text is the condition as written in the source (not macro-expanded).
#define GE3D_ASSERT(cond) GE3D_ASSERT_IMPL(cond, L"" #cond, L"")
#define GE3D_ASSERT_MSG(cond, msg) GE3D_ASSERT_IMPL(cond, L"" #cond, msg)
// An unsupported operation or a branch that must not be reached.
#define GE3D_ASSERT_FALSE() GE3D_ASSERT_IMPL(false, L"FALSE", L"")

#define GE3D_ASSERT_IMPL(cond, text, msg) GE3D_ASSERT_AT(cond, text, msg, __func__)

// Checks a condition and reports the given expression, message and function name (texts that readers of the
// report expect as they are), with the place in the source.
#define GE3D_ASSERT_AT(cond, expression, message, function)                                                         \
  do {                                                                                                              \
    if (!(cond)) [[unlikely]]                                                                                       \
      ::AssertOrThrow(false, CString(expression), CString(message), CString(function), CString(__FILE__), __LINE__, \
                      CString(__DATE__), CString(__TIME__));                                                        \
  } while (0)
