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

void ReportException(std::exception_ptr error, const CString& path) {
  if (!error) return;
  // The two rungs' ways of telling: an error report, or a printed line; with a path, the file is named first.
  const auto report = [&path](const CString& text) {
    if (path.IsEmpty()) {
      ReportError(text);
    } else {
      ReportErrorsOfFile(path, {text});
    }
  };
  const auto print = [&path](const CString& text) {
    if (path.IsEmpty()) {
      PrintMessage(text);
    } else {
      PrintMessages({path, text});
    }
  };
  try {
    std::rethrow_exception(error);
  } catch (const CString& message) {
    ReportSafely(message, report);
  } catch (const VelaNotFoundCommand& e) {
    ReportSafely(e.m_msg, print);
  } catch (const VelaException& e) {
    ReportSafely(e.m_msg, print);
  } catch (const GE3D::Exception& e) {
    ReportSafely(e.m_msg, report);
  } catch (const EXCEPTION::ExceptionAssert& e) {
    ReportSafely(e.m_msg, report);
  } catch (const wchar_t* message) {
    ReportSafely(CString(message), report);
  } catch (const PLATFORM::PlatformError& e) {
    // What the system or the desktop refused, with its reason.
    ReportSafely(e.Message(), report);
  } catch (...) {
    ReportSafely(CString(L"An unexpected error occurred."), report);
  }
}

bool RunReportingErrors(const std::function<void()>& work) { return RunReportingErrorsOfFile(CString(), work); }

bool RunReportingErrorsOfFile(const CString& path, const std::function<void()>& work) {
  try {
    work();
    return true;
  } catch (...) {
    ReportException(std::current_exception(), path);
    return false;
  }
}
