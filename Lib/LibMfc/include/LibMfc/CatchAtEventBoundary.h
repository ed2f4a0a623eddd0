// The boundary around every event handler of the user interface: nothing a handler throws reaches wxWidgets;
// the error is shown to the user instead.
#pragma once

#include <utility>

#include "LibPlatform/CString.h"

namespace GE3D {
class Exception;
}

namespace MFC {

class AppContextIF;
class MFCMainFrameMDI;

// The text shown for the exception being handled: the message of the system's own errors and of failed
// assertions, "An unexpected error occurred." for anything else. Call it only inside a catch block.
CString DescribeCurrentException() noexcept;

// Shows an error to the user: through the main frame's ShowException when there is a frame, otherwise in a
// message box of the prompt service, and on the standard error stream when no message box can be shown.
void ReportException(MFCMainFrameMDI* frame, const GE3D::Exception& error) noexcept;
// The same with the frame of the application context (none when the context is null).
void ReportException(AppContextIF* context, const GE3D::Exception& error) noexcept;

// For handlers that run again and again (paint, mouse moves): a failure is reported once, and further
// failures are dropped until a call of the handler succeeds again.
class RepeatGuard {
 public:
  bool IsFailing() const { return m_bFailing; }
  // Marks the streak failing; true when this is its first failure (the one to report).
  bool Fail() { return !std::exchange(m_bFailing, true); }
  void Succeed() { m_bFailing = false; }

 private:
  bool m_bFailing = false;
};

// Reports the exception being handled (DescribeCurrentException) through ReportException, once per failing
// streak when a guard is given. Call it only inside a catch block.
void ReportCurrentException(MFCMainFrameMDI* frame, RepeatGuard* guard = nullptr) noexcept;

// Runs the handler; anything it throws is reported. Returns whether the handler finished normally.
template <class Handler>
bool CatchAtEventBoundary(MFCMainFrameMDI* frame, Handler&& handler, RepeatGuard* guard = nullptr) noexcept {
  try {
    std::forward<Handler>(handler)();
    if (guard) guard->Succeed();
    return true;
  } catch (...) {
    ReportCurrentException(frame, guard);
    return false;
  }
}

}  // namespace MFC
