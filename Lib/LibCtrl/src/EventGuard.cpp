// The boundary of the controls' own event handlers.
#include "LibCtrl/EventGuard.h"

#include <wx/log.h>

#include <exception>

#include "CtText.h"
#include "Lib3d/Base/Exception.h"

namespace CT {

// Call it only from inside a catch block: the bare rethrow picks up the exception in flight to
// sort it by type, and with none in flight it ends the program.
void LogCurrentException() noexcept {
  try {
    try {
      throw;
    } catch (const EXCEPTION::ExceptionA& error) {
      wxLogError("%s", ToWxText(error.GetMessage()));
    } catch (const std::exception& error) {
      wxLogError("%s", wxString::FromUTF8(error.what()));
    } catch (...) {
      wxLogError("An unexpected error occurred.");
    }
  } catch (...) {
  }
}

}  // namespace CT
