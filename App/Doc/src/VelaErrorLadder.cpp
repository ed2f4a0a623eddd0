// The catch ladder of the user-level entry points.
#include "App/VelaErrorLadder.h"

#include <cstdio>
#include <cwchar>

#include "App/VelaAppAccess.h"
#include "App/VelaException.h"
#include "Lib3d/Base/Exception.h"
#include "LibPlatform/PlatformError.h"

namespace {

// A report that fails (no definitions, a prompt nobody answers) must not turn into a second exception at an
// entry point: what is left is standard error.
template <class Report>
void ReportSafely(const CString& text, Report report) {
  try {
    report(text);
  } catch (...) {
    std::fputws(text.GetString(), stderr);
    std::fputws(L"\n", stderr);
  }
}

}  // namespace

void ReportException(std::exception_ptr error) {
  if (!error) return;
  try {
    std::rethrow_exception(error);
  } catch (const CString& message) {
    ReportSafely(message, ReportError);
  } catch (const VelaNotFoundCommand& e) {
    ReportSafely(e.m_msg, PrintMessage);
  } catch (const VelaException& e) {
    ReportSafely(e.m_msg, PrintMessage);
  } catch (const GE3D::Exception& e) {
    ReportSafely(e.m_msg, ReportError);
  } catch (const EXCEPTION::ExceptionAssert& e) {
    ReportSafely(e.m_msg, ReportError);
  } catch (const wchar_t* message) {
    ReportSafely(CString(message), ReportError);
  } catch (const PLATFORM::PlatformError& e) {
    // What the system or the desktop refused, with its reason.
    ReportSafely(e.Message(), ReportError);
  } catch (...) {
    ReportSafely(CString(L"An unexpected error occurred."), ReportError);
  }
}

bool RunReportingErrors(const std::function<void()>& work) {
  try {
    work();
    return true;
  } catch (...) {
    ReportException(std::current_exception());
    return false;
  }
}
