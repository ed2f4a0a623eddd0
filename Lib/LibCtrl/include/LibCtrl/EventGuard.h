// The boundary of the controls' own event handlers: nothing a handler throws reaches wxWidgets; the error is
// logged for the user instead (wxLogError, which the application shows).
#pragma once

#include <utility>

namespace CT {

// Logs the exception being handled: the message of the system's own errors and of failed assertions, a general
// text for anything else. Call it only inside a catch block.
void LogCurrentException() noexcept;

// Runs the handler; anything it throws is logged. Returns whether the handler finished normally.
template <class Handler>
bool GuardEvent(Handler&& handler) noexcept {
  try {
    std::forward<Handler>(handler)();
    return true;
  } catch (...) {
    LogCurrentException();
    return false;
  }
}

}  // namespace CT
