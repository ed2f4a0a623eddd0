// The boundary of the controls' own event handlers.
#include "LibCtrl/EventGuard.h"

#include <wx/log.h>

#include <exception>

#include "Lib3d/Base/Exception.h"

namespace CT {

void LogCurrentException() noexcept {
  try {
    try {
      throw;
    } catch (const EXCEPTION::ExceptionA& error) {
      const CString& text = error.GetMessage();
      wxLogError("%s", wxString(text.GetString(), static_cast<size_t>(text.GetLength())));
    } catch (const std::exception& error) {
      wxLogError("%s", wxString::FromUTF8(error.what()));
    } catch (...) {
      wxLogError("An unexpected error occurred.");
    }
  } catch (...) {
  }
}

}  // namespace CT
