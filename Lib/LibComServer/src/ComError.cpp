// The error reporting of the automation members.
#include "LibComServer/ComError.h"

#include <atomic>

#include "LibComServer/AutomationIF.h"

namespace LibComServer {

namespace {
std::atomic<ComRheaApplication*> g_application{nullptr};
// One slot per thread: an error set on one thread can be neither read nor overwritten by a call on
// another.
thread_local std::optional<ComErrorInfo> t_errorInfo;
}  // namespace

void SetComApplication(ComRheaApplication* application) { g_application.store(application); }
ComRheaApplication* GetComApplication() { return g_application.load(); }

void PrintComMessage(const CString& message) {
  // The pointer is loaded once, so the test and the call see the same value. Without an
  // application the message is dropped.
  if (ComRheaApplication* application = GetComApplication()) application->ComPrintMesage(message);
}

// The result is E_FAIL in every case, so a failing member can record its error and return in one
// statement.
HRESULT SetComErrorInfo(REFIID iid, const CString& description) {
  t_errorInfo = ComErrorInfo{iid, description, CString(L"Kestrel"), 0};
  return E_FAIL;
}

std::optional<ComErrorInfo> GetComErrorInfo() {
  // Reading takes the error away. A moved-from optional still counts as filled, so the reset below
  // is what empties the slot; without it a second read would find a hollow error.
  std::optional<ComErrorInfo> info = std::move(t_errorInfo);
  t_errorInfo.reset();
  return info;
}

HRESULT ReportComError(REFIID iid, const CString& message) {
  PrintComMessage(message);
  return SetComErrorInfo(iid, message);
}

namespace {

// The bracketed value of the line "<key>=[...]" of an assertion text; empty when there is none.
CString AssertionPart(const CString& text, const wchar_t* key) {
  // The leading line break ties the key to the start of a line, so the same word inside another
  // value does not match.
  const CString start = CString(L"\r\n") + key + L"=[";
  const int from = text.Find(start.GetString());
  if (from < 0) return CString();
  const int begin = from + start.GetLength();
  int end = text.Find(L"\r\n", begin);
  if (end < 0) end = text.GetLength();
  CString value = text.Mid(begin, end - begin);
  // Just one closing bracket goes: the value "a[0]]" becomes "a[0]".
  if (value.Right(1) == L"]") value = value.Left(value.GetLength() - 1);
  return value;
}

}  // namespace

CString WordsOfAssertion(const CString& text) {
  if (text.Left(16) != L"Assertion Error:") return text;
  const CString message = AssertionPart(text, L"Message");
  if (!message.IsEmpty()) return message;
  const CString expression = AssertionPart(text, L"Expression");
  return L"The call was not carried out: the program's check \"" + expression + L"\" did not hold.";
}

// Call this only from inside a catch handler: the bare throw raises the current exception again to
// sort it by type, and with no exception in flight it would end the process. The first handler
// that matches wins, so their order matters.
CString CurrentErrorMessage() {
  try {
    throw;
  } catch (const EXCEPTION::ExceptionAssert& e) {
    return WordsOfAssertion(e.GetMessage());
  } catch (const CallerTextIF& e) {
    return e.CallerText();
  } catch (const EXCEPTION::ExceptionA& e) {
    return e.GetMessage();
  } catch (const PLATFORM::ComError& e) {
    return e.Description();
  } catch (const std::exception& e) {
    return CString(e.what());
  } catch (const CString& text) {  // the range errors of system variables
    return text;
  } catch (...) {
    return CString(L"An unexpected error occurred.");
  }
}

}  // namespace LibComServer
