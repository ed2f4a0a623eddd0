// The exception classes of the library layer and the assertion routine.
#include "Lib3d/Base/Exception.h"

#include <cwchar>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Util/EnvHelper.h"

namespace EXCEPTION {

// The whole text is composed before the base is built, so the exception carries a finished
// message.
ExceptionAssert::ExceptionAssert(CString expression, CString message, CString function, CString file, int line,
                                 CString date, CString time)
    : ExceptionA(FormatAssertMessage(std::move(expression), std::move(message), std::move(function), std::move(file),
                                     line, std::move(date), std::move(time))) {}

}  // namespace EXCEPTION

namespace GE3D {

// The base starts with an empty message because the text needs m_fileName, which is set after it.
// A null name becomes an empty string and gives "ExceptionNotFoundFille[]".
ExceptionNotFoundFille::ExceptionNotFoundFille(const wchar_t* fileName)
    : Exception(L""), m_fileName(fileName ? fileName : L"") {
  m_msg.Format(L"ExceptionNotFoundFille[%s]", m_fileName);
}

}  // namespace GE3D

bool IsDevTest() {
  try {
    const CString value = UTIL::EnvHelper::Get(L"DEVTEST");
    // Decimal conversion as the C library reads it: leading blanks and a sign, then digits; else 0.
    const long number = std::wcstol(value.GetString(), nullptr, 10);
    // "1", "-1" and "2x" switch it on; "0" and "abc" read as 0 and leave it off.
    return number != 0;
  } catch (...) {
    // A failed lookup counts as off, so it cannot replace the assertion message being composed.
    return false;
  }
}

CString FormatAssertMessage(CString expression, CString message, CString function, CString file, int line,
                            CString date, CString time) {
  CString text = L"Assertion Error:";
  text.AppendFormat(L"\r\nExpression=[%s]", expression);
  text.AppendFormat(L"\r\nMessage=[%s]", message);
  // The switch is read anew for each message; without it the text ends after the expression and
  // message.
  if (IsDevTest()) {
    text.AppendFormat(L"\r\n__func__=[%s()]", function);
    text.AppendFormat(L"\r\n__FILE__=[%s]", file);
    text.AppendFormat(L"\r\n__LINE__=[%d]", line);
    text.AppendFormat(L"\r\n__DATE__=[%s]", date);
    text.AppendFormat(L"\r\n__TIME__=[%s]", time);
  }
  return text;
}

// The strings are already built when the condition holds; only the formatting waits for a failure.
void AssertOrThrow(bool condition, CString expression, CString message, CString function, CString file, int line,
                   CString date, CString time) {
  if (condition) return;
  throw EXCEPTION::ExceptionAssert(std::move(expression), std::move(message), std::move(function), std::move(file),
                                   line, std::move(date), std::move(time));
}
