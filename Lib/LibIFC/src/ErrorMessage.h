// The text of the IFC services' and the mesher's errors: the offending instance's entity name and STEP id in
// front of the message.
#pragma once

#include "LibPlatform/CString.h"

namespace STPIF {
class Instance;
}

namespace LIBIFC {

// "[<entity name>][#<STEP id>]<message>"; a null instance gives "[][#0]<message>".
CString FormatErrorMessage(const CString& message, const STPIF::Instance* instance);

}  // namespace LIBIFC
