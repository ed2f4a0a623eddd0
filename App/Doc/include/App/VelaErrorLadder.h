// The catch ladder of the user-level entry points (document creation and saving, commands, pane callbacks,
// dialog handlers): every exception ends here and is reported; none goes further.
#pragma once

#include <exception>
#include <functional>

#include "App/VelaExport.h"
#include "LibPlatform/CString.h"

// Runs the work and reports what it throws, in this order: a CString message (error report), a
// VelaNotFoundCommand and any other VelaException (printed to the command pane as they stand),
// GE3D::Exception, an assertion failure, a wide C string (error report), a PLATFORM::PlatformError (its message,
// error report), anything else (error report "An unexpected error occurred."). True when the work ended without an
// exception. The report itself never throws.
VELA_EXPORT bool RunReportingErrors(const std::function<void()>& work);

// The report for an exception already caught (std::current_exception() inside a catch block), by the same ladder.
// With a path (the file being opened or written), the file's path stands first in every report and printed line,
// in place of the current model's (ReportErrorsOfFile).
VELA_EXPORT void ReportException(std::exception_ptr error, const CString& path = CString());

// RunReportingErrors for work on the file at the path: every failure is reported with the file's path first.
VELA_EXPORT bool RunReportingErrorsOfFile(const CString& path, const std::function<void()>& work);
