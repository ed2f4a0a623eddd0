// The plain error of the IFC services: one message and no base class.
#pragma once

#include "LibPlatform/CString.h"

namespace LIBIFC {

// Thrown by value. It derives from nothing, so handlers of the library's exception family do not catch it;
// the mesher's handler list has a clause of its own for it.
class Exception {
 public:
  explicit Exception(CString message) : m_msg(std::move(message)) {}
  CString m_msg;
};

}  // namespace LIBIFC
